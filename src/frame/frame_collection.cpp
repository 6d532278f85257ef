// The collection commands: new collection and new games, deleting games, moving
// between games, the loaded file in the viewer, the recent files, and what the
// collection browser calls.

#include "settings/editor_services.h"
#include "dialogs/choice_dialog.h"
#include "frame/command_table.h"
#include "frame/frame_win.h"
#include "game/grid_frame.h"

#include <QAction>

#include <algorithm>

namespace {

constexpr std::size_t EightGames = 8;

} // namespace

SGridFrame& FrameWin::AddGameBeforeCurrent()
{
    const std::size_t place = collection_.InsertNewGame(collection_.currentIndex);
    return *collection_.Game(place);
}

void FrameWin::OnGoToGame(std::size_t index) { SelectGame(index, true); }

void FrameWin::OnDeleteMarkedGames()
{
    bool currentRemoved = false;
    if (!collection_.DeleteMarkedGames(currentRemoved))
        return;
    if (currentRemoved)
        clickedNode_ = nullptr;
    SelectGame(collection_.currentIndex, !currentRemoved);
}

void FrameWin::MoveGame(const SGridFrame* game, long k)
{
    collection_.MoveGame(game, k);
    SetCaption();
}

void FrameWin::SetModified() { collection_.modified = true; }

int FrameWin::GetGameNumber(const SGridFrame* game) const
{
    const int number = collection_.GetGameNumber(game);
    return number ? number : int(collection_.GameCount());
}

void FrameWin::From_MRU(std::size_t entry)
{
    const std::string name = app_.settings.recentFiles.At(entry);
    if (name.empty())
        return;
    if (name == collection_.loadedFileName &&
        app_.reporter.Report("From_MRU()",
                             "The file '" + name + "' is currently loaded\n\nDo you wish to reload from disk?",
                             MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
        return;
    collection_.ReLoad(name);
    AfterCollectionChanged();
}

void FrameWin::RegisterCollectionHandlers()
{
    GameCollection& c = collection_;
    handlers_[Cmd::NewCollection] = [this, &c] {
        const char* question = c.modified
                                   ? "Unsaved changes will be lost.\r\nDo you wish to create an empty collection?"
                                   : "Create an empty collection?";
        if (app_.reporter.Report("CmCollEmpty()", question, MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
            return;
        c.StartEmptyCollection();
        AfterCollectionChanged();
    };
    handlers_[Cmd::AddGame] = [this] {
        const SGridFrame& from = *CurrentGame();
        SGridFrame& game = AddGameBeforeCurrent();
        game.CopyRulesFrom(from);
        game.rules.SetupVariant();
        SelectGame(collection_.GetGameNumber(&game) - 1, true);
    };
    if (CommandOffered(Cmd::AddGameNewVariant)) {
        handlers_[Cmd::AddGameNewVariant] = [this] {
            int variant = 0;
            if (!AskAnnotationChoice(n == 11 ? ChoiceMode::Game11 : ChoiceMode::Game9, variant))
                return;
            SGridFrame& game = AddGameBeforeCurrent();
            game.rules.variant = variant;
            game.rules.SetupVariant();
            SelectGame(collection_.GetGameNumber(&game) - 1, true);
        };
    }
    handlers_[Cmd::DeleteGame] = [this, &c] {
        if (c.GameCount() < 2 ||
            app_.reporter.Report("CmCollDelete()",
                                 "Warning.\nAbout to remove the current game from the collection.\n\nDo you wish to "
                                 "continue?",
                                 MsgButtons::YesNo, MsgIcon::Warning) != MsgAnswer::Yes)
            return;
        clickedNode_ = nullptr;
        if (c.DeleteGame(c.currentIndex))
            SelectGame(c.currentIndex, false);
    };
    updaters_[Cmd::DeleteGame] = [&c](QAction& a) { a.setEnabled(c.GameCount() > 1); };

    // Each move between games keeps the scroll place of the game it leaves.
    auto goTo = [this, &c](std::size_t index) {
        if (index < c.GameCount() && index != c.currentIndex)
            SelectGame(index, true);
    };
    handlers_[Cmd::FirstGame] = [goTo] { goTo(0); };
    handlers_[Cmd::LastGame] = [goTo, &c] { goTo(c.GameCount() - 1); };
    handlers_[Cmd::PreviousGame] = [goTo, &c] {
        if (c.currentIndex > 0)
            goTo(c.currentIndex - 1);
    };
    handlers_[Cmd::NextGame] = [goTo, &c] { goTo(c.currentIndex + 1); };
    handlers_[Cmd::UpEightGames] = [goTo, &c] { goTo(c.currentIndex - std::min(c.currentIndex, EightGames)); };
    handlers_[Cmd::DownEightGames] = [goTo, &c] {
        goTo(std::min(c.currentIndex + EightGames, c.GameCount() - 1));
    };
    auto notFirst = [&c](QAction& a) { a.setEnabled(c.currentIndex > 0); };
    auto notLast = [&c](QAction& a) { a.setEnabled(c.currentIndex + 1 < c.GameCount()); };
    for (int command : {Cmd::FirstGame, Cmd::PreviousGame, Cmd::UpEightGames})
        updaters_[command] = notFirst;
    for (int command : {Cmd::LastGame, Cmd::NextGame, Cmd::DownEightGames})
        updaters_[command] = notLast;

    handlers_[Cmd::ViewGameFile] = [this, &c] {
        app_.launcher.ViewFile(ViewerKind::GameFile, app_.settings.fileViewer, c.loadedFileName);
    };
    updaters_[Cmd::ViewGameFile] = [&c](QAction& a) { a.setEnabled(!c.loadedFileName.empty()); };

    for (int command = Cmd::RecentFirst; command <= Cmd::RecentLast; ++command)
        handlers_[command] = [this, command] { From_MRU(std::size_t(command - Cmd::RecentFirst)); };
}
