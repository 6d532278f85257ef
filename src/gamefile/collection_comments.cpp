#include "game/annotation_edits.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "gamefile/collection.h"

int GameCollection::RemoveCommentsAllGames()
{
    modified = true;
    model_.ErrorList.Clear();
    int count = 0;
    for (std::size_t i = 0; i < model_.GameList.size(); ++i) {
        SGridFrame& game = *model_.GameList[i];
        // A game never read would keep its comments in the text a save copies.
        LoadGrid(game, int(i + 1));
        count += RemoveAllComments(game);
    }
    OfferErrors();
    return count;
}
