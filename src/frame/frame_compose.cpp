// The compose command: the composer on the displayed position, and the new
// game or the changed game it ends with.

#include "settings/editor_services.h"
#include "dialogs/compose_dialog.h"
#include "dialogs/composition_options_dialog.h"
#include "dialogs/dialog_infrastructure.h"
#include "dialogs/help_box.h"
#include "dialogs/text_import_dialog.h"
#include "frame/command_table.h"
#include "frame/compose_prompts.h"
#include "frame/frame_win.h"
#include "game/fen_extras.h"
#include "game/grid_frame.h"
#include "gamefile/composition_entry.h"
#include "gamefile/game_copies.h"

#include <QAction>
#include <QPlainTextEdit>

#include <functional>

namespace {

// Answers the composer's questions with the window's own modal dialogs, each run at the user's
// dialog font size; Compose creates one only when SetComposePrompts has not supplied another.
class WindowComposePrompts : public ComposePrompts {
public:
    // The factory makes a fresh FEN dialog on every AskFEN call, so nothing typed at an earlier
    // prompt carries over.
    WindowComposePrompts(EditorServices& app, const GameTextCodec& codec,
                         std::function<std::unique_ptr<SDlgComment>()> fenDialog)
        : app_(app), codec_(codec), fenDialog_(std::move(fenDialog))
    {
    }

    int RunComposer(SDlgCompose& composer) override
    {
        return RunWithUserDialogFont(composer, app_.settings.doModalFontSize);
    }
    int AskCompositionChoice(QWidget& parent) override
    {
        SDlgBoardComposition question(&parent);
        return question.DoModal(app_.settings.doModalFontSize);
    }
    // The text import dialog in its FEN mode, the same that makes a game from a FEN string.
    bool AskFEN(QWidget&, std::string& text) override
    {
        const std::unique_ptr<SDlgComment> dialog = fenDialog_();
        // An empty string leaves the edit as the factory made it; otherwise the current FEN is put
        // in for editing.
        if (!text.empty())
            dialog->edit->setPlainText(codec_.ToQt(text));
        // On cancel the caller's text is left as it was.
        if (dialog->DoModal(app_.settings.doModalFontSize) != QDialog::Accepted)
            return false;
        text = dialog->text;
        return true;
    }

private:
    EditorServices& app_;
    const GameTextCodec& codec_;
    std::function<std::unique_ptr<SDlgComment>()> fenDialog_;
};

} // namespace

void FrameWin::SetComposePrompts(std::unique_ptr<ComposePrompts> prompts) { composePrompts_ = std::move(prompts); }

// Runs the composer on the shown board and side to move; on acceptance it either starts a new game
// or changes the current one, or it reports that nothing changed.
void FrameWin::Compose()
{
    SGridFrame* game = CurrentGame();
    if (!game)
        return;
    if (!composePrompts_)
        composePrompts_ = std::make_unique<WindowComposePrompts>(app_, textCodec_,
                                                                 [this] { return TextImportDialog(TextImportFEN); });
    ComposePrompts& prompts = *composePrompts_;
    ComposeServices services{app_.reporter, app_.clipboard, app_.gridAttr, app_.settings.pieceInitials,
                             app_.settings.doModalFontSize, textCodec_, {}, {}, {}, {}, {}};
    // Declared before the services so that their lambdas can capture it by reference; they
    // dereference it only while the composer runs, after it is made below.
    std::unique_ptr<SDlgCompose> composer;
    services.askFEN = [&](std::string& text) { return prompts.AskFEN(*composer, text); };
    services.askChoice = [&] { return prompts.AskCompositionChoice(*composer); };
    services.help = [&] { ShowHelpBox(ComposerHelpBox, composer.get()); };
    // Images asked for from inside the composer go through ExportBoardImageOf, so they are drawn
    // without arrows.
    services.exportImage = [this](bool toGif, const Board& board, bool reversed) {
        ExportBoardImageOf(toGif, board, reversed);
    };
    services.copyRtf = [this](const Board& board, bool reversed) {
        CopyTargets targets{app_.clipboard, app_.reporter, app_.launcher, app_.tempFolder, app_.settings.fileViewer,
                            {}};
        CmGridRTF(board, reversed, app_.settings.chessFontType, targets);
    };
    composer = std::make_unique<SDlgCompose>(services, *game, ShownBoard(), SideToMove(), 0, 0, this);
    if (prompts.RunComposer(*composer) != QDialog::Accepted)
        return;
    // Copied out because the composer is destroyed two lines on.
    const FENExtras position = composer->Model().position;
    const bool newGame = composer->NewGame();
    // Once reset, the lambdas above that refer to the composer must not be called again.
    composer.reset();
    // When the composed position matches the shown board and side to move, the game is left
    // untouched and the user is told so.
    if (newGame)
        NewGameFromComposition(position);
    else if (CompositionDiffers(position, ShownBoard(), SideToMove()))
        ApplyComposition(position);
    else
        app_.reporter.Report("Compose()", "No changes were detected", MsgButtons::Ok, MsgIcon::Information);
}

void FrameWin::NewGameFromComposition(const FENExtras& position)
{
    // An empty result means no game was added, and the selection stays where it was.
    if (const std::optional<std::size_t> at = ::NewGameFromComposition(collection_, position))
        SelectGame(*at, true);
}

void FrameWin::ApplyComposition(const FENExtras& position)
{
    // The board selection belongs to the old position, so it is dropped even when applying fails.
    ClearSelection();
    if (!::ApplyComposition(collection_, position))
        return;
    BranchEndWalk().clear(); // the composition ends a line
    RedrawAfterTreeChange();
    SetCaption();
}

void FrameWin::RegisterComposeHandlers()
{
    handlers_[Cmd::Compose] = [this] { Compose(); };
    // The same game check gates the command's menu item and toolbar state.
    updaters_[Cmd::Compose] = [this](QAction& a) { a.setEnabled(CurrentGame() != nullptr); };
}
