#pragma once

// The legal moves of a side that go one square: the tests that need "some legal
// move" take the first of these, which never passes over anything.

#include "rules/legal_moves.h"

#include <cstdlib>
#include <vector>

inline std::vector<BoardMove> OneSquareSteps(const SUlmar& rules, const Board& board, Side side)
{
    std::vector<BoardMove> steps;
    for (const BoardMove& move : LegalMoves(rules, board, side))
        if (std::abs(ColumnOf(move.to) - ColumnOf(move.from)) + std::abs(RowOf(move.to) - RowOf(move.from)) == 1)
            steps.push_back(move);
    return steps;
}
