#pragma once

#include "game/move_node.h"
#include "rules/board.h"

class GameModel;

// One step of the replay of positions: the node's move and its stored captures
// applied to the position before it. A node that holds a whole position (a board
// node, a composition with its entry) replaces the board instead.
void StepPosition(GameModel& model, Board& board, const SMoveNode* node);

namespace position_step_detail {
// StepPly for a composition, which may hold its own move number.
int StepComposedPly(GameModel& model, const SMoveNode* node, int previousPly);
} // namespace position_step_detail

// The ply of a node from the ply of the node before it (see PlyOfNode).
inline int StepPly(GameModel& model, const SMoveNode* node, int previousPly)
{
    if (node->marks & MarkComposition)
        return position_step_detail::StepComposedPly(model, node, previousPly);
    return previousPly + 1;
}
