#pragma once

// Boards drawn as text in the tests: one board row a line, top row first. Blanks
// are ignored and empty lines skipped, so pictures may be drawn spaced out and
// indented in raw strings.

#include "rules/board.h"

#include <string>
#include <string_view>
#include <vector>

inline std::vector<std::string> PictureRows(std::string_view picture)
{
    std::vector<std::string> rows;
    std::string row;
    for (char c : picture) {
        if (c == '\n') {
            if (!row.empty())
                rows.push_back(row);
            row.clear();
        } else if (c != ' ') {
            row += c;
        }
    }
    if (!row.empty())
        rows.push_back(row);
    return rows;
}

// The picture laid against the top-left corner, `pieceOf` giving the piece byte of
// each character; the rest of the board, and what would lie off it, stays empty.
template <class PieceOf>
Board BoardFromPicture(std::string_view picture, PieceOf pieceOf)
{
    Board board{};
    const std::vector<std::string> rows = PictureRows(picture);
    for (int row = 0; row < int(rows.size()) && row < n; ++row)
        for (int column = 0; column < int(rows[row].size()) && column < n; ++column)
            board[SquareIndex(column, row)] = pieceOf(rows[row][column]);
    return board;
}
