/*
 * Advances a board and its ply by one node of a replay: a node holding a whole position replaces
 * the board, and any other node moves its piece and clears its captured squares.
 */
#include "game/position_step.h"

#include "game/annotations.h"
#include "game/fen_extras.h"
#include "game/game_model.h"

#include <cstring>
#include <span>

void StepPosition(GameModel& model, Board& board, const SMoveNode* node)
{
    if (IsBoardNode(node)) {
        std::memcpy(board.data(), NodeBoardBytes(node), SquareCount);
        return;
    }
    if (node->marks & MarkComposition) {
        if (const FENExtras* composed = GetComposition(model, node)) {
            board = composed->board;
            return;
        }
    }
    if (node->from != node->to && node->from < SquareCount && node->to < SquareCount) {
        board[node->to] = board[node->from];
        board[node->from] = 0;
    }
    if (!(node->marks & MarkCapture))
        return;
    // Read where the index keeps it: a copy per move would cost more than the step.
    const std::span<const char> captures = CaptureListLetters(model, node);
    // Letters come in pairs, one square each. A trailing odd letter is ignored, and a pair that
    // reads as no square (negative) clears nothing.
    for (std::size_t i = 0; i + 1 < captures.size(); i += 2) {
        const int square = SquareOfLetters(captures[i], captures[i + 1]);
        if (square >= 0)
            board[square] = 0;
    }
}

int position_step_detail::StepComposedPly(GameModel& model, const SMoveNode* node, int previousPly)
{
    // With fullMove 5, this gives 8 when White moved and 9 otherwise.
    if (const FENExtras* composed = GetComposition(model, node))
        return 2 * composed->fullMove - (WhiteMoved(node) ? 2 : 1);
    return previousPly + 1;
}
