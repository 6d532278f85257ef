#pragma once

#include "rules/board.h"

class GameModel;
struct SMoveNode;

// One step of the replay of positions: the node's move and its stored captures
// applied to the position before it. A node that holds a whole position (a board
// node, a composition with its entry) replaces the board instead.
void StepPosition(GameModel& model, Board& board, const SMoveNode* node);

// The ply of a node from the ply of the node before it (see PlyOfNode).
int StepPly(GameModel& model, const SMoveNode* node, int previousPly);
