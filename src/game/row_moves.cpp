/*
 * Turns a shift of the selected rows by d into single-row moves that ApplyRowMoves replays in
 * order.
 */
#include "game/row_moves.h"

std::vector<std::pair<int, int>> SelectedRowMoves(int rowCount, const std::vector<int>& selected, int d)
{
    std::vector<std::pair<int, int>> moves;
    if (d == 0 || selected.empty() || int(selected.size()) >= rowCount)
        return moves;
    const int first = d < 0 ? selected.front() : selected.back();
    if ((d < 0 && first == 0) || (d > 0 && first == rowCount - 1))
        return moves;
    if (first + d < 0)
        d = -first;
    // For example, 10 rows with {6,8} selected and d = 4: first is 8, d is cut to 1, and the moves
    // are (8,9) then (6,7).
    if (first + d > rowCount - 1)
        d = rowCount - 1 - first;
    if (d < 0) {
        for (int row : selected)
            moves.emplace_back(row, row + d);
    } else {
        for (auto it = selected.rbegin(); it != selected.rend(); ++it)
            moves.emplace_back(*it, *it + d);
    }
    return moves;
}
