#pragma once

#include "rules/ulmar.h"

#include <vector>

// One move on the board: the piece on `from` goes to `to`.
struct BoardMove {
    int from = 0;
    int to = 0;
    bool operator==(const BoardMove&) const = default;
};

// Every move the rules allow the pieces of a side (the pieces with its colour
// bit, the king with the defenders). The rules' own move test decides each one.
// In board order of the source square, then right, left, down and up, nearest
// target first.
std::vector<BoardMove> LegalMoves(const SUlmar& rules, const Board& board, Side side);
