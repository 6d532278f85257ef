#pragma once

#include "foundation/board_size.h"
#include "rules/side.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// n×n bytes, row 0 at the top; square = row × n + column.
using Board = std::array<std::uint8_t, SquareCount>;

// Piece bits. Tafl play makes only AttackerMan, DefenderMan and King; the chess
// bits come in through FEN and the start tables.
enum PieceBits : std::uint8_t {
    PieceBlack = 1,
    PieceWhite = 2,
    PieceMan = 4,
    PieceKnight = 8,
    PieceBishop = 16,
    PieceRook = 32,
    PieceQueen = 64,
    PieceKing = 128,
};
constexpr std::uint8_t AttackerMan = PieceMan | PieceBlack;  // 5
constexpr std::uint8_t DefenderMan = PieceMan | PieceWhite;  // 6
constexpr std::uint8_t King = PieceKing | PieceWhite;        // 130

static_assert(ColourBit(Side::Black) == PieceBlack && ColourBit(Side::White) == PieceWhite);

constexpr bool OnBoard(int column, int row) { return column >= 0 && column < n && row >= 0 && row < n; }
constexpr int SquareIndex(int column, int row) { return row * n + column; }
constexpr int ColumnOf(int square) { return square % n; }
constexpr int RowOf(int square) { return square / n; }
constexpr bool IsCorner(int square)
{
    return square == 0 || square == n - 1 || square == n * (n - 1) || square == n * n - 1;
}

// The chess letter of a piece's kind: 'K', 'Q', 'R', 'N' or 'B'; 0 for a man.
constexpr char PieceKindLetter(std::uint8_t piece)
{
    if (piece & PieceKing)
        return 'K';
    if (piece & PieceQueen)
        return 'Q';
    if (piece & PieceRook)
        return 'R';
    if (piece & PieceKnight)
        return 'N';
    if (piece & PieceBishop)
        return 'B';
    return 0;
}

// "c3": column letter and the row counted from the bottom (messages, PGN).
std::string SquareName(int column, int row);
// "cc": column letter and row letter from the bottom (capture lists, ECH moves).
std::string SquareLetters(int square);
// The square a capture-list letter pair names, or -1 when it names none.
int SquareOfLetters(char columnLetter, char rowLetter);

// Reads the capture text a file gives with a move: squares of this board, each
// a column letter followed by a row letter or a row number ("eefe", "e6f5",
// "e10"). The squares go to `pairs` as letter pairs; false when anything else
// stands in the text, so that no stray character is ever stored or written.
bool ParseCaptureText(std::string_view text, std::string& pairs);

// The letter pairs of a stored capture list that name squares of the board.
std::string BoardCapturePairs(std::string_view captures);

// One square's step along a row, column or diagonal: each part -1, 0 or 1.
struct BoardStep {
    int column = 0;
    int row = 0;
};

// The unit step from the source towards the target (0, 0 for the same square);
// none when the target is not along a row, column or diagonal from the source.
// Inline: the move rules ask it for every path.
constexpr std::optional<BoardStep> LineStep(int fromColumn, int fromRow, int toColumn, int toRow)
{
    const int dx = toColumn - fromColumn;
    const int dy = toRow - fromRow;
    if (dx != 0 && dy != 0 && (dx < 0 ? -dx : dx) != (dy < 0 ? -dy : dy))
        return std::nullopt;
    return BoardStep{(dx > 0) - (dx < 0), (dy > 0) - (dy < 0)};
}

// True when the move is not along a row, column or diagonal, or a square strictly
// between source and target is occupied; false when the path is clear.
bool PathBlocked(const Board& board, int fromColumn, int fromRow, int toColumn, int toRow);
