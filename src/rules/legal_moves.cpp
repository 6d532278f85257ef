#include "rules/legal_moves.h"

std::vector<BoardMove> LegalMoves(const SUlmar& rules, const Board& board, Side side)
{
    static constexpr int Steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    std::vector<BoardMove> moves;
    for (int from = 0; from < SquareCount; ++from) {
        if (!OfSide(board[from], side))
            continue;
        const int column = ColumnOf(from), row = RowOf(from);
        for (const auto& step : Steps) {
            // Every target up to the first piece: a square the rules refuse (the
            // throne for a man) may still be passed over to one further on.
            for (int c = column + step[0], r = row + step[1]; OnBoard(c, r) && board[SquareIndex(c, r)] == 0;
                 c += step[0], r += step[1])
                if (rules.IsLegalMove(board, column, row, c, r))
                    moves.push_back({from, SquareIndex(c, r)});
        }
    }
    return moves;
}
