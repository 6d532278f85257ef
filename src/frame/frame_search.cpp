/*
 * Searches comments across the games in a modal dialog and moves to the chosen node, switching
 * games first when it lies in another one.
 */
#include "settings/editor_services.h"
#include "dialogs/search_comments_dialog.h"
#include "frame/frame_win.h"
#include "game/node_owner.h"

void FrameWin::CmSearchComments()
{
    OverManyGames([this] {
        SDlgSearchComments dialog(app_.model, textCodec_, app_.settings.dlgSearchComments, this);
        if (dialog.DoModal(app_.settings.doModalFontSize) == QDialog::Accepted)
            GoToNodeInAnyGame(dialog.ChosenNode());
    });
}

bool FrameWin::GoToNodeInAnyGame(SMoveNode* node)
{
    // An empty index means no game holds the node, so nothing happens.
    const auto index = GameIndexOfNode(app_.model, node);
    if (!index)
        return false;
    if (*index != collection_.CurrentIndex())
        SelectGame(*index, true);
    GoToNode(node);
    return true;
}
