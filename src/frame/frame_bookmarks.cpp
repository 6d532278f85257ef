/*
 * Shows the current game's bookmarks in a modal dialog and moves to the node the user picks. A
 * runner set through SetBookmarkDialogRunner takes the place of the normal modal run. The Display
 * Bookmarks command is enabled only while the current game has bookmarks.
 */
#include "dialogs/bookmark_dialog.h"
#include "dialogs/dialog_infrastructure.h"
#include "frame/command_table.h"
#include "dialogs/help_box.h"
#include "frame/frame_win.h"
#include "game/grid_frame.h"
#include "settings/editor_services.h"

#include <QAction>

void FrameWin::SetBookmarkDialogRunner(std::function<int(SDlgBookmark&)> run)
{
    bookmarkDialogRunner_ = std::move(run);
}

void FrameWin::CmBMDisplay()
{
    SGridFrame* game = CurrentGame();
    if (!game)
        return;
    if (game->Bookmarks().empty()) {
        app_.reporter.Report("CmBMDisplay()", "There are no bookmarks in the game tree", MsgButtons::Ok,
                             MsgIcon::Information);
        return;
    }
    // The count before the dialog opens is compared afterwards. Annotations are redrawn only when
    // the dialog left a different number of bookmarks.
    const std::size_t before = game->Bookmarks().size();
    int result = QDialog::Rejected;
    SMoveNode* chosen = nullptr;
    {
        SDlgBookmark dialog(app_, *game, TreePaneLook(), this);
        dialog.SetHelp([this, &dialog] { ShowHelpBox(BookmarksHelpBox, &dialog); });
        result = bookmarkDialogRunner_ ? bookmarkDialogRunner_(dialog)
                                       : RunWithUserDialogFont(dialog, app_.settings.doModalFontSize);
        chosen = dialog.ChosenNode();
    }
    if (game->Bookmarks().size() != before)
        RedrawAnnotations(false);
    if (result == QDialog::Accepted && chosen)
        GoToNode(chosen);
    UpdateCommandStates();
}

void FrameWin::RegisterBookmarkHandlers()
{
    handlers_[Cmd::DisplayBookmarks] = [this] { CmBMDisplay(); };
    updaters_[Cmd::DisplayBookmarks] = [this](QAction& a) {
        a.setEnabled(CurrentGame() && !CurrentGame()->Bookmarks().empty());
    };
}
