#include "gamefile/composition_entry.h"

#include "game/annotation_edits.h"
#include "game/annotations.h"
#include "game/fen_extras.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "gamefile/collection.h"

#include <memory>

namespace {

// The position's side to move on its node: the White-moved bit says Black moves next.
void SetSideBit(SMoveNode* node, int sideToMove)
{
    if (sideToMove == SideBlack)
        node->flags |= FlagWhiteMoved;
    else
        node->flags &= std::uint8_t(~FlagWhiteMoved);
}

} // namespace

bool CompositionDiffers(const GameCollection& collection, const FENExtras& position)
{
    return position.sideToMove != collection.sideToMove || position.board != collection.workingBoard;
}

std::size_t NewGameFromComposition(GameCollection& collection, const FENExtras& position)
{
    GameModel& model = collection.Model();
    SGridFrame* current = collection.CurrentGame();
    auto game = std::make_unique<SGridFrame>(model);
    if (current) {
        game->CopyRulesFrom(*current);
        game->shownReversed = current->shownReversed;
    }
    game->rules.SetupVariant();
    SetSideBit(game->root, position.sideToMove);
    EditComposition(*game, game->root, position);

    const std::size_t at = current ? collection.currentIndex + 1 : model.GameList.size();
    model.GameList.insert(model.GameList.begin() + std::ptrdiff_t(at), std::move(game));
    collection.modified = true;
    return at;
}

bool ApplyComposition(GameCollection& collection, const FENExtras& position)
{
    SGridFrame* game = collection.CurrentGame();
    if (!game)
        return false;
    SMoveNode* const before = game->current;
    std::int16_t modified = 0;
    game->EnterComposedPosition(modified, true);
    if (game->current == before)
        return false;
    SetSideBit(game->current, position.sideToMove);
    EditComposition(*game, game->current, position);
    collection.workingBoard = position.board;
    collection.sideToMove = position.sideToMove;
    return true;
}
