#include "game/game_model.h"

#include "game/grid_frame.h"

GameModel::GameModel(Reporter& reporter, BlockAllocator allocate)
    : reporter(reporter), BoardNodePool(NodesPerBlock, BoardNodeSlotSize, &reporter, allocate),
      MoveNodePool(NodesPerBlock, MoveNodeSlotSize, &reporter, allocate)
{
}

GameModel::~GameModel() { GameList.clear(); }
