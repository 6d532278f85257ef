/*
 * Turns a composed position into game content, either as the root of a new game placed after the
 * current one or as a node entered in the current game. CompositionDiffers lets a caller skip an
 * entry that would change nothing. Both paths set the side to move on the node before
 * EditComposition places the pieces.
 */
#include "gamefile/composition_entry.h"

#include "game/annotation_edits.h"
#include "game/annotations.h"
#include "game/fen_extras.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "gamefile/collection.h"

bool CompositionDiffers(const FENExtras& position, const Board& shown, Side sideToMove)
{
    return position.sideToMove != sideToMove || position.board != shown;
}

std::optional<std::size_t> NewGameFromComposition(GameCollection& collection, const FENExtras& position)
{
    const SGridFrame* current = collection.CurrentGame();
    // With no current game, the new game goes at the end. Otherwise it goes just after the current
    // one, e.g. a current index of 3 asks for slot 4.
    const std::optional<std::size_t> at =
        collection.InsertNewGame(current ? collection.CurrentIndex() + 1 : collection.GameCount());
    if (!at)
        return std::nullopt;
    SGridFrame& game = *collection.Game(*at);
    if (current) {
        game.CopyRulesFrom(*current);
        game.SetShownReversed(current->ShownReversed());
    }
    SetSideAfter(game.Root(), position.sideToMove);
    EditComposition(game, game.Root(), position);
    return at;
}

bool ApplyComposition(GameCollection& collection, const FENExtras& position)
{
    SGridFrame* game = collection.CurrentGame();
    if (!game)
        return false;
    SMoveNode* const node = game->EnterComposedPosition(true);
    if (!node)
        return false;
    SetSideAfter(node, position.sideToMove);
    EditComposition(*game, node, position);
    return true;
}
