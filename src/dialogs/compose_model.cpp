/*
 * Holds the position composer's state and edits without a window. Keys and commands act on a
 * rectangle spanned by the cursor and the selection corner, both kept in screen coordinates and
 * mapped to board squares through the reversed flag. The FEN fields after the placement live as
 * texts the dialog edits. TakeTexts copies them into the position, and is meant to run only after
 * CheckMoveNumbers has passed. TextsFromPosition makes the texts again after a FEN is read. The
 * game is held by reference for the start layout and as the game ReadFEN is given.
 */
#include "dialogs/compose_model.h"

#include "foundation/ascii.h"
#include "game/grid_frame.h"
#include "notation/fen.h"

#include <algorithm>
#include <sstream>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string SquareName(int square)
{
    // Ranks count from the bottom: a board square in row 0 is named with rank n, one in the last
    // row with rank 1.
    return std::string(1, AsciiUpper(char('a' + ColumnOf(square)))) + std::to_string(n - RowOf(square));
}

// A decimal number without sign between the bounds, blanks around it allowed.
bool ReadBounded(const std::string& text, int lowest, int highest, int& value)
{
    std::size_t i = 0, end = text.size();
    while (i < end && IsBlank(text[i]))
        ++i;
    while (end > i && IsBlank(text[end - 1]))
        --end;
    // An empty text, or one of blanks only, is no number.
    if (i == end)
        return false;
    long long number = 0;
    for (; i < end; ++i) {
        if (!IsAsciiDigit(text[i]))
            return false;
        number = number * 10 + (text[i] - '0');
        // Checked after every digit, so long digit runs stop before they can overflow: with a
        // highest of 99999, "123456" is refused at its sixth digit.
        if (number > highest)
            return false;
    }
    // The lower bound is checked only at the end: "0" against a lowest of 1 is refused.
    if (number < lowest)
        return false;
    value = int(number);
    return true;
}

} // namespace

ComposeModel::ComposeModel(SGridFrame& game, const Board& board, Side sideToMove, std::string pieceInitials)
    : reversed(game.ShownReversed()), game_(game), pieceInitials_(std::move(pieceInitials))
{
    position.board = board;
    position.sideToMove = sideToMove;
}

int ComposeModel::BoardSquare(int column, int row) const
{
    const int square = column + row * n;
    // The reversed view turns the board half round: with the view reversed, screen square 0 (top
    // left) shows board square SquareCount - 1.
    return reversed ? SquareCount - 1 - square : square;
}

bool ComposeModel::IsSelected(int column, int row) const
{
    // Inclusive on both sides, whichever corner the cursor is.
    return column >= std::min(cursorColumn, selectionColumn) && column <= std::max(cursorColumn, selectionColumn) &&
           row >= std::min(cursorRow, selectionRow) && row <= std::max(cursorRow, selectionRow);
}

std::vector<int> ComposeModel::SelectedSquares() const
{
    std::vector<int> squares;
    // Rows outside and columns inside give reading order; the list always holds at least the
    // cursor's square.
    for (int row = std::min(cursorRow, selectionRow); row <= std::max(cursorRow, selectionRow); ++row)
        for (int column = std::min(cursorColumn, selectionColumn); column <= std::max(cursorColumn, selectionColumn);
             ++column)
            squares.push_back(BoardSquare(column, row));
    return squares;
}

std::string ComposeModel::SelectionText() const
{
    const int left = std::min(cursorColumn, selectionColumn), top = std::min(cursorRow, selectionRow);
    const int right = std::max(cursorColumn, selectionColumn), bottom = std::max(cursorRow, selectionRow);
    // The names follow the screen corners, so in the reversed view the first name is the higher
    // board square.
    std::string text = SquareName(BoardSquare(left, top));
    if (left != right || top != bottom)
        text += " - " + SquareName(BoardSquare(right, bottom));
    return text;
}

bool ComposeModel::BoardEmpty() const
{
    return std::all_of(position.board.begin(), position.board.end(), [](std::uint8_t piece) { return piece == 0; });
}

void ComposeModel::TakeInitialFEN(const std::string& fen)
{
    std::istringstream words(fen);
    std::string placement, side, castling, enPassant, halfMove, fullMove;
    // Words missing from the end stay empty strings.
    words >> placement >> side >> castling >> enPassant >> halfMove >> fullMove;
    // Cleared first, so a short or missing field leaves zeros behind the copied characters.
    position.enPassant = {};
    for (std::size_t i = 0; i < 2 && i < enPassant.size(); ++i)
        position.enPassant[i] = enPassant[i];
    enPassantText = position.enPassant.data();
    // The texts keep what was read even when it is no number; the numeric fields change only for
    // numbers in range.
    halfMoveText = halfMove;
    fullMoveText = fullMove;
    int value = 0;
    if (!halfMove.empty() && ReadBounded(halfMove, 0, HighestMoveNumber, value))
        position.halfMove = value;
    if (!fullMove.empty() && ReadBounded(fullMove, 1, HighestMoveNumber, value))
        position.fullMove = value;
}

bool ComposeModel::PlacePiece(char letter, bool shift)
{
    const char typed = AsciiUpper(letter);
    const char king = pieceInitials_.empty() ? 'K' : AsciiUpper(pieceInitials_[0]);
    // The king's letter is the first initial and the man's the sixth; shorter initials fall back
    // to K and P. Both are compared upper-cased, so either case of key works.
    const char man = pieceInitials_.size() < 6 ? 'P' : AsciiUpper(pieceInitials_[5]);
    std::uint8_t piece = 0;
    // Checked before the king, so a man letter equal to the king letter places a man; Black places
    // attacker men, White defender men.
    if (typed == man)
        piece = position.sideToMove == Side::Black ? AttackerMan : DefenderMan;
    else if (typed == king && position.sideToMove == Side::White)
        piece = King;
    else
        return false;
    // Every selected square gets the same piece, over whatever stood there.
    for (int square : SelectedSquares())
        position.board[square] = piece;
    // With shift the rectangle stays, so the next letter fills the same squares.
    if (!shift)
        CollapseSelection();
    return true;
}

void ComposeModel::EraseSelection()
{
    for (int square : SelectedSquares())
        position.board[square] = 0;
}

void ComposeModel::ClearBoard() { position.board.fill(0); }

void ComposeModel::AdvanceCursor()
{
    // At the bottom-right square neither branch moves the cursor.
    if (cursorColumn < n - 1) {
        ++cursorColumn;
    } else if (cursorRow < n - 1) {
        cursorColumn = 0;
        ++cursorRow;
    }
    CollapseSelection();
}

void ComposeModel::MoveCursor(int columnStep, int rowStep, bool shift)
{
    // The double remainder keeps a negative step in range: column 0 with step -1 gives (-1 % n +
    // n) % n = n - 1, the last column.
    MoveCursorTo(((cursorColumn + columnStep) % n + n) % n, ((cursorRow + rowStep) % n + n) % n, shift);
}

void ComposeModel::MoveCursorTo(int column, int row, bool shift)
{
    cursorColumn = column;
    cursorRow = row;
    if (!shift)
        CollapseSelection();
}

void ComposeModel::CollapseSelection()
{
    selectionColumn = cursorColumn;
    selectionRow = cursorRow;
}

void ComposeModel::StartPosition()
{
    // Only the texts are reset here; the numeric half-move and full-move fields change when
    // TakeTexts runs.
    game_.GetStartBoard(position.board);
    // The attackers move first in every variant, as in a new game.
    position.sideToMove = Side::Black;
    enPassantText = "-";
    halfMoveText = "0";
    fullMoveText = "1";
    CollapseSelection();
}

void ComposeModel::ToggleSide() { position.sideToMove = Opponent(position.sideToMove); }

std::string ComposeModel::FEN() const
{
    std::string text = BoardToFEN(position.board);
    text += position.sideToMove == Side::Black ? " b" : " w";
    // The castling field is always '-'; the move-number texts go in as typed, unchecked.
    text += " - ";
    text += enPassantText.empty() ? "-" : enPassantText;
    text += " " + halfMoveText + " " + fullMoveText;
    return text;
}

std::string ComposeModel::CheckMoveNumbers() const
{
    int value = 0;
    // The half-move text is checked first, so only the first bad field is named.
    if (!ReadBounded(halfMoveText, 0, HighestMoveNumber, value))
        return "Half moves: '" + halfMoveText + "' is not a number from 0 to 99999.";
    if (!ReadBounded(fullMoveText, 1, HighestMoveNumber, value))
        return "Full moves: '" + fullMoveText + "' is not a number from 1 to 99999.";
    return std::string();
}

void ComposeModel::TakeTexts()
{
    position.enPassant = {};
    std::size_t k = 0;
    // Blanks are skipped and only the first two other characters kept: " e 3x" gives "e3".
    for (char c : enPassantText)
        if (!IsBlank(c) && k < 2)
            position.enPassant[k++] = c;
    int value = 0;
    // A text out of range leaves the old value, which CheckMoveNumbers keeps from happening when
    // it runs first.
    if (ReadBounded(halfMoveText, 0, HighestMoveNumber, value))
        position.halfMove = value;
    if (ReadBounded(fullMoveText, 1, HighestMoveNumber, value))
        position.fullMove = value;
}

bool ComposeModel::ReadFENText(const std::string& text, std::string& message)
{
    // With a target given the game is only named: nothing of it is read or changed.
    const FENResult read = ReadFEN(game_, text, &position);
    message = read.message;
    // Done even when reading fails, so the fields show the position as ReadFEN left it.
    TextsFromPosition();
    return read.good;
}

void ComposeModel::TextsFromPosition()
{
    enPassantText = position.enPassant.data();
    halfMoveText = std::to_string(position.halfMove);
    fullMoveText = std::to_string(position.fullMove);
}
