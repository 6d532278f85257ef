// Game information and the collection browser with its statistics, and what
// the browser asks of the main window.

#include "settings/editor_services.h"
#include "dialogs/browser_host.h"
#include "dialogs/collection_browser.h"
#include "dialogs/dialog_infrastructure.h"
#include "dialogs/game_details_dialog.h"
#include "frame/command_table.h"
#include "dialogs/help_box.h"
#include "frame/frame_win.h"
#include "game/grid_frame.h"

#include <QAction>

#include <algorithm>

namespace {

// Answers each BrowserHost request by passing it to the frame window or to the shared services. It
// holds only references, so it must not outlive the FrameWin and EditorServices it was built with;
// each command below keeps it on its own stack for the whole exec.
class FrameBrowserHost : public BrowserHost {
public:
    FrameBrowserHost(FrameWin& frame, EditorServices& app) : frame_(frame), app_(app) {}

    GameModel& Model() override { return app_.model; }
    SGridFrame* CurrentGame() override { return frame_.CurrentGame(); }
    const GameTextCodec& TextCodec() override { return frame_.TextCodec(); }
    Reporter& Messages() override { return app_.reporter; }
    AppSettings& Settings() override { return app_.settings; }
    void GoToGame(std::size_t index) override { frame_.OnGoToGame(index); }
    void DeleteMarkedGames() override { frame_.OnDeleteMarkedGames(); }
    void MoveGame(SGridFrame* game, int k) override { frame_.MoveGame(game, k); }
    bool EditGameDetails(SGridFrame* game) override { return frame_.EditGameDetails(game); }
    // The window's own import and export, with its file choices.
    void ImportAtGame(QWidget*, std::size_t index) override { frame_.OnImportAt(long(index)); }
    void ExportMarked(QWidget*) override { frame_.OnExportSelected(); }
    void PlayerNamesChanged() override { frame_.OnPlayerNamesChanged(); }
    void ShowHelp(QWidget* owner) override { frame_.ShowHelpBox(BrowserHelpBox, owner); }

private:
    FrameWin& frame_;
    EditorServices& app_;
};

} // namespace

// Returns true only when the user accepts the dialog and the tags differ from the game's. A null
// game, a cancel or unchanged tags return false and leave the game as it was. The caption and
// board are redrawn only when the edited game is the one shown.
bool FrameWin::EditGameDetails(SGridFrame* game)
{
    if (!game)
        return false;
    SDlgGameDetails dialog(game->Tags(), textCodec_, app_.reporter, this);
    if (RunWithUserDialogFont(dialog, app_.settings.doModalFontSize) != QDialog::Accepted)
        return false;
    if (dialog.Tags().IsEqual(game->Tags()))
        return false;
    game->EditTags(dialog.Tags());
    if (game == CurrentGame()) {
        SetCaption();
        DrawBoard();
        BlitBoard();
    }
    return true;
}

// The board text and board are drawn again after the browser closes, whatever was done in it.
void FrameWin::CmDisplayCollection()
{
    FrameBrowserHost host(*this, app_);
    SDlgFolders browser(host, nullptr, BrowserMode::Games);
    browser.exec();
    DrawBoardText();
    BlitBoard();
}

void FrameWin::CmOpenings()
{
    const auto& games = app_.model.GameList;
    // std::none_of is true on an empty range, so an empty collection also gets the message and no
    // browser.
    if (std::none_of(games.begin(), games.end(), [](const auto& g) { return !g->Tags()[SSGFDetails::Opening].empty(); })) {
        app_.reporter.Report("FrameWin::CmOpenings()",
                             "No openings could be found for any of the games in the collection.", MsgButtons::Ok,
                             MsgIcon::Information);
        return;
    }
    FrameBrowserHost host(*this, app_);
    SDlgFolders browser(host, nullptr, BrowserMode::Openings);
    browser.exec();
}

void FrameWin::CmPlayers()
{
    const auto& games = app_.model.GameList;
    // A game counts when either its Black or its White tag is non-empty.
    if (std::none_of(games.begin(), games.end(), [](const auto& g) {
            return !g->Tags()[SSGFDetails::Black].empty() || !g->Tags()[SSGFDetails::White].empty();
        })) {
        app_.reporter.Report("FrameWin::CmPlayers()", "No players could be found", MsgButtons::Ok,
                             MsgIcon::Information);
        return;
    }
    FrameBrowserHost host(*this, app_);
    SDlgFolders browser(host, nullptr, BrowserMode::Players);
    browser.exec();
}

void FrameWin::RegisterBrowserHandlers()
{
    // EditGameDetails returns false at once when there is no current game.
    handlers_[Cmd::GameInformation] = [this] { EditGameDetails(CurrentGame()); };
    handlers_[Cmd::CollectionDetails] = [this] { CmDisplayCollection(); };
    handlers_[Cmd::OpeningStatistics] = [this] { CmOpenings(); };
    handlers_[Cmd::PlayerStatistics] = [this] { CmPlayers(); };
}
