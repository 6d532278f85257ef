/*
 * Converts between square indexes and square names, and parses capture lists written as pairs of
 * squares. A name takes one of two forms: a column letter with a row number, where row 0 is
 * numbered n and each later row one less, or two letters, where the row letter stands for that
 * number ('a' for 1). PathBlocked walks the squares strictly between two squares and reports
 * whether any of them is occupied.
 */
#include "rules/board.h"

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

namespace {

bool IsBoardLetter(char c) { return c >= 'a' && c < 'a' + n; }

} // namespace

bool ParseCaptureText(std::string_view text, std::string& pairs)
{
    pairs.clear();
    for (std::size_t i = 0; i < text.size();) {
        const char column = text[i++];
        if (!IsBoardLetter(column) || i >= text.size())
            return false;
        char row = text[i];
        if (IsBoardLetter(row)) {
            ++i;
        } else {
            int number = 0;
            // Digits stop being read once the number passes n, so a long run cannot overflow and
            // still fails the range check. For example, "b2" gives the pair "bb".
            for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && number <= n; ++i)
                number = number * 10 + (text[i] - '0');
            if (number < 1 || number > n)
                return false;
            row = char('a' + number - 1);
        }
        pairs += column;
        pairs += row;
    }
    return true;
}

std::string BoardCapturePairs(std::string_view captures)
{
    std::string pairs;
    // Reads two characters at a time. A pair holding anything but board letters is dropped, and an
    // odd last character is ignored.
    for (std::size_t i = 0; i + 1 < captures.size(); i += 2)
        if (IsBoardLetter(captures[i]) && IsBoardLetter(captures[i + 1]))
            pairs.append(captures.substr(i, 2));
    return pairs;
}

bool PathBlocked(const Board& board, int fromColumn, int fromRow, int toColumn, int toRow)
{
    const std::optional<BoardStep> step = LineStep(fromColumn, fromRow, toColumn, toRow);
    // When LineStep gives no step, the path counts as blocked.
    if (!step)
        return true;
    const int sx = step->column, sy = step->row;
    int column = fromColumn + sx;
    int row = fromRow + sy;
    while (column != toColumn || row != toRow) {
        if (!OnBoard(column, row))
            return false;
        if (board[SquareIndex(column, row)] != 0)
            return true;
        column += sx;
        row += sy;
    }
    return false;
}
