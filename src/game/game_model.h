#pragma once

#include "foundation/memory_pool.h"
#include "game/move_node.h"

class Reporter;

// The shared state of the game model: the node pools (and, as they come, the
// node indexes, the game list and the reader error list). The application owns
// one; each test makes a fresh one.
class GameModel {
public:
    explicit GameModel(Reporter& reporter)
        : reporter(reporter),
          BoardNodePool(NodesPerBlock, BoardNodeSlotSize, &reporter),
          MoveNodePool(NodesPerBlock, MoveNodeSlotSize, &reporter)
    {
    }
    GameModel(const GameModel&) = delete;
    GameModel& operator=(const GameModel&) = delete;

    // Gives the memory of empty blocks back, board pool first.
    void ReleaseEmptyBlocks()
    {
        BoardNodePool.ReleaseEmptyBlocks();
        MoveNodePool.ReleaseEmptyBlocks();
    }

    Reporter& reporter;
    SMemoryManager BoardNodePool;
    SMemoryManager MoveNodePool;
};
