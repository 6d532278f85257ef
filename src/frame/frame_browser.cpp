#include "settings/editor_services.h"
#include "dialogs/dialog_infrastructure.h"
#include "dialogs/game_details_dialog.h"
#include "frame/command_table.h"
#include "frame/frame_win.h"
#include "game/grid_frame.h"

#include <QAction>

bool FrameWin::EditGameDetails(SGridFrame* game)
{
    if (!game)
        return false;
    SDlgGameDetails dialog(game->tags, textCodec_, app_.reporter, this);
    if (RunWithUserDialogFont(dialog, app_.settings.doModalFontSize) != QDialog::Accepted)
        return false;
    if (dialog.Tags().IsEqual(game->tags))
        return false;
    game->tags.Assign(dialog.Tags());
    game->stateFlags |= StateTagsChanged;
    collection_.modified = true;
    if (game == CurrentGame()) {
        SetCaption();
        DrawBoard();
        BlitBoard();
    }
    return true;
}

void FrameWin::RegisterBrowserHandlers()
{
    handlers_[Cmd::GameInformation] = [this] { EditGameDetails(CurrentGame()); };
}
