#include "rules/board.h"

#include <cstdlib>

char PieceKindLetter(std::uint8_t piece)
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

std::string SquareName(int column, int row)
{
    return std::string(1, char('a' + column)) + std::to_string(n - row);
}

std::string SquareLetters(int square)
{
    return {char('a' + ColumnOf(square)), char('a' + (n - 1 - RowOf(square)))};
}

int SquareOfLetters(char columnLetter, char rowLetter)
{
    const int column = columnLetter - 'a';
    const int row = n - 1 - (rowLetter - 'a');
    return OnBoard(column, row) ? SquareIndex(column, row) : -1;
}

bool LineStep(int fromColumn, int fromRow, int toColumn, int toRow, int& stepColumn, int& stepRow)
{
    const int dx = toColumn - fromColumn;
    const int dy = toRow - fromRow;
    if (dx != 0 && dy != 0 && std::abs(dx) != std::abs(dy))
        return false;
    stepColumn = (dx > 0) - (dx < 0);
    stepRow = (dy > 0) - (dy < 0);
    return true;
}

int PathBlocked(const Board& board, int fromColumn, int fromRow, int toColumn, int toRow)
{
    int sx = 0, sy = 0;
    if (!LineStep(fromColumn, fromRow, toColumn, toRow, sx, sy))
        return 1;
    int column = fromColumn + sx;
    int row = fromRow + sy;
    while (column != toColumn || row != toRow) {
        if (!OnBoard(column, row))
            return 0;
        if (board[SquareIndex(column, row)] != 0)
            return 1;
        column += sx;
        row += sy;
    }
    return 0;
}
