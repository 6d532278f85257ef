/*
 * Builds both node pools on one reporter, allocator and shortage record, and passes node-freeing
 * and game-change news to the callbacks when set.
 */
#include "game/game_model.h"

#include "game/grid_frame.h"

GameModel::GameModel(Reporter& reporter, BlockAllocator allocate)
    : reporter(reporter), BoardNodePool(NodesPerBlock, BoardNodeSlotSize, &reporter, allocate, &memoryShortage),
      MoveNodePool(NodesPerBlock, MoveNodeSlotSize, &reporter, allocate, &memoryShortage)
{
}

GameModel::~GameModel()
{
    // Cleared first, so that the games' destructors, which free their nodes, notify no one.
    nodesFreed = nullptr;
    GameList.clear();
}

void GameModel::NodesFreed()
{
    if (nodesFreed)
        nodesFreed();
}

void GameModel::GameChanged()
{
    if (quietChanges_ == 0 && gameChanged)
        gameChanged();
}
