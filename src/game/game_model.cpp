#include "game/game_model.h"

#include "game/grid_frame.h"

GameModel::GameModel(Reporter& reporter)
    : reporter(reporter), BoardNodePool(NodesPerBlock, BoardNodeSlotSize, &reporter),
      MoveNodePool(NodesPerBlock, MoveNodeSlotSize, &reporter)
{
}

GameModel::~GameModel() { GameList.clear(); }
