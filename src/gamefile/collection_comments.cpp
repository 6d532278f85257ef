#include "game/annotation_edits.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "gamefile/collection.h"

std::optional<int> GameCollection::RemoveCommentsAllGames()
{
    model_.ErrorList.Clear();
    // A game never read would keep its comments in the text a save copies: every
    // game is read first, and a shortage of memory stops before anything changed.
    if (!LoadEveryGrid())
        return std::nullopt;
    modified_ = true;
    int count = 0;
    for (auto& game : model_.GameList)
        count += RemoveAllComments(*game);
    OfferErrors();
    return count;
}
