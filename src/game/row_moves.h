#pragma once

#include <utility>
#include <vector>

// Moving the selected rows of a list by d places together (negative: towards
// the head). The first selected row met in the walk sets how far they all go:
// nothing moves when it is already at the end it moves to, and d is cut so
// that it stays within the rows. The moves come in the order they are made
// (from the head for d < 0, from the tail for d > 0), each as (from, to) in the
// rows as they stand at that moment; nothing moves when no row or every row is
// selected. `selected` is in ascending order.
std::vector<std::pair<int, int>> SelectedRowMoves(int rowCount, const std::vector<int>& selected, int d);

// The moves applied to a list, as the rows follow the games.
template <class T> void ApplyRowMoves(std::vector<T>& rows, const std::vector<std::pair<int, int>>& moves)
{
    for (const auto& [from, to] : moves) {
        T row = std::move(rows[std::size_t(from)]);
        rows.erase(rows.begin() + from);
        rows.insert(rows.begin() + to, std::move(row));
    }
}
