#pragma once

// Positions for the rules tests drawn as text, one board row a line:
//   'A' attacker man, 'D' defender man, 'K' king, '.' empty;
//   a lower-case letter is that piece on the square it has just moved to;
//   '*' an empty square a move goes to.
// Blanks are ignored, so the tables may be drawn spaced out. A picture of n lines
// is the whole board; a smaller one is laid centred on the throne or against the
// top-left corner, so that one picture serves all three board sizes. A centred
// picture is square: the empty rows at its bottom may be left out.

#include "rules/board.h"
#include "support/drawn_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ascii {

enum class Anchor { Centre, TopLeft };

struct Position {
    Board board{};
    int moverColumn = -1, moverRow = -1;
    int targetColumn = -1, targetRow = -1;
    // Where the picture lies on the board, and its height.
    int left = 0, top = 0, height = 0;

    int Mover() const { return SquareIndex(moverColumn, moverRow); }

    // A capture text that names squares as if the picture were a board of its own
    // (columns from 'a' at its left, rows from 'a' at its bottom), named on the real board.
    std::string Letters(std::string_view pictureLetters) const
    {
        std::string text(pictureLetters);
        const int rowShift = n - height - top;
        for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
            text[i] = char(text[i] + left);
            text[i + 1] = char(text[i + 1] + rowShift);
        }
        return text;
    }
};

inline std::uint8_t PieceOf(char c)
{
    switch (c) {
    case 'A': case 'a': return AttackerMan;
    case 'D': case 'd': return DefenderMan;
    case 'K': case 'k': return King;
    default: return 0;
    }
}

inline Position Parse(std::string_view picture, Anchor anchor = Anchor::Centre)
{
    Position p;
    const std::vector<std::string> rows = PictureRows(picture);
    const int width = rows.empty() ? 0 : int(rows.front().size());
    const int height = anchor == Anchor::Centre ? std::max(int(rows.size()), width) : int(rows.size());
    EXPECT_LE(height, n) << "picture taller than the board";
    EXPECT_LE(width, n) << "picture wider than the board";
    if (anchor == Anchor::Centre && height != n) {
        EXPECT_EQ((n - height) % 2, 0) << "a centred picture needs an odd height";
        EXPECT_EQ((n - width) % 2, 0) << "a centred picture needs an odd width";
        p.left = (n - width) / 2;
        p.top = (n - height) / 2;
    }
    p.height = height;
    for (int r = 0; r < int(rows.size()) && r < n; ++r) {
        EXPECT_EQ(int(rows[r].size()), width) << "row " << r << " of the picture";
        for (int c = 0; c < int(rows[r].size()) && c < n; ++c) {
            const char ch = rows[r][c];
            EXPECT_NE(std::string_view("ADKadk.*").find(ch), std::string_view::npos) << "'" << ch << "'";
            const int column = c + p.left, row = r + p.top;
            p.board[SquareIndex(column, row)] = PieceOf(ch);
            if (ch >= 'a' && ch <= 'z') {
                p.moverColumn = column;
                p.moverRow = row;
            } else if (ch == '*') {
                p.targetColumn = column;
                p.targetRow = row;
            }
        }
    }
    return p;
}

inline Board BoardOf(std::string_view picture, Anchor anchor = Anchor::Centre)
{
    return Parse(picture, anchor).board;
}

// The whole board in the same letters, for readable failures.
inline std::string Draw(const Board& board)
{
    std::string text;
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            const std::uint8_t piece = board[SquareIndex(column, row)];
            text += piece == 0              ? '.'
                    : piece == AttackerMan ? 'A'
                    : piece == DefenderMan ? 'D'
                    : piece == King        ? 'K'
                                           : '?';
        }
        text += '\n';
    }
    return text;
}

// (column, row) of a square name such as "f11" (row counted from the bottom).
inline std::pair<int, int> Coords(std::string_view name)
{
    return {name[0] - 'a', n - std::stoi(std::string(name.substr(1)))};
}

} // namespace ascii
