/*
 * Tests the board's square names and its path geometry for whatever size n this build has. Square
 * indices run row by row from the top, so index = row * n + column. Names and capture letters
 * count rows from the bottom: row 0 is rank n, and the row letter 'a' is the bottom row. Letters
 * must map back to their own square on every square, and any letter outside the board gives -1.
 * LineStep and PathBlocked are checked for straight, diagonal and uneven moves, including walks
 * that leave the board.
 */
#include "rules/board.h"
#include "ascii_board.h"

#include <gtest/gtest.h>

namespace {

using ascii::Anchor;

TEST(SquareNames, ColumnLetterAndRowFromTheBottom)
{
    // Row 0, the top row, carries the number n.
    const std::string top = std::to_string(n);
    const std::string lastColumn(1, char('a' + n - 1));
    EXPECT_EQ(SquareName(0, 0), "a" + top);
    EXPECT_EQ(SquareName(n - 1, 0), lastColumn + top);
    EXPECT_EQ(SquareName(0, n - 1), "a1");
    EXPECT_EQ(SquareName(n - 1, n - 1), lastColumn + "1");
    EXPECT_EQ(SquareName(2, n - 3), "c3");
    // A worked case for the 11 board: column 5 of the top row is f11.
    if constexpr (n == 11) {
        EXPECT_EQ(SquareName(5, 0), "f11");
    }
}

TEST(SquareNames, CaptureLettersCountRowsFromTheBottom)
{
    const char top = char('a' + n - 1);
    // Capture letters are column then row; index 0 is the top-left square, so its row letter is
    // the n-th letter, 'k' on the 11 board.
    EXPECT_EQ(SquareLetters(0), std::string({'a', top}));
    EXPECT_EQ(SquareLetters(n - 1), std::string({top, top}));
    // n * (n - 1) is the first square of the bottom row, hence "aa".
    EXPECT_EQ(SquareLetters(n * (n - 1)), "aa");
    EXPECT_EQ(SquareLetters(n * n - 1), std::string({top, 'a'}));
    // The throne is at (n-1)/2 both ways; on the 11 board that is 5, letter 'f', giving "ff".
    EXPECT_EQ(SquareLetters(ThroneSquare), std::string(2, char('a' + (n - 1) / 2)));
}

TEST(SquareNames, LettersNameTheirSquareBackOnEverySquare)
{
    for (int square = 0; square < SquareCount; ++square) {
        const std::string letters = SquareLetters(square);
        ASSERT_EQ(letters.size(), 2u);
        EXPECT_EQ(SquareOfLetters(letters[0], letters[1]), square) << letters;
    }
}

TEST(SquareNames, CcIsTheThirdColumnOfTheThirdRowFromTheBottom)
{
    // Column c is 2, and row c is third from the bottom, row index n - 3; on the 11 board that is
    // 8 * 11 + 2 = 90.
    EXPECT_EQ(SquareOfLetters('c', 'c'), (n - 3) * n + 2);
    if constexpr (n == 11) {
        EXPECT_EQ(SquareOfLetters('c', 'c'), 90);
    }
}

TEST(SquareNames, LettersOffTheBoardNameNoSquare)
{
    // The first letter past the last column or row.
    const char past = char('a' + n);
    const struct {
        char column, row;
    } cases[] = {
        {past, 'a'}, {'a', past}, {'`', 'a'}, {'a', '`'}, {'A', 'A'}, {'z', 'z'}, {'3', 'c'}, {char(0xE9), 'a'},
    };
    // Past the end, the character just before 'a', upper case, a digit, and a byte above 127 must
    // each give -1.
    for (const auto& c : cases)
        EXPECT_EQ(SquareOfLetters(c.column, c.row), -1) << c.column << c.row;
}

TEST(SquareNames, CornersAreTheFourCornerSquares)
{
    // Counting over every square shows there are exactly four corners and no more.
    int corners = 0;
    for (int square = 0; square < SquareCount; ++square)
        corners += IsCorner(square);
    EXPECT_EQ(corners, 4);
    EXPECT_TRUE(IsCorner(0) && IsCorner(n - 1) && IsCorner(n * (n - 1)) && IsCorner(n * n - 1));
    EXPECT_EQ(ThroneSquare, SquareIndex((n - 1) / 2, (n - 1) / 2));
}

TEST(LineStep, UnitStepsAlongRowsColumnsAndDiagonalsOnly)
{
    const struct {
        int fromColumn, fromRow, toColumn, toRow;
        bool along;
        int column, row; // the step when along
    } cases[] = {
        {1, 1, 5, 1, true, 1, 0},  {5, 1, 2, 1, true, -1, 0},  {1, 1, 1, 6, true, 0, 1},     {1, 6, 1, 0, true, 0, -1},
        {0, 0, 5, 5, true, 1, 1},  {5, 6, 2, 3, true, -1, -1}, {2, 0, 0, 2, true, -1, 1},    {3, 3, 3, 3, true, 0, 0},
        {1, 1, 2, 3, false, 0, 0}, {0, 0, 3, 1, false, 0, 0},  {0, 0, -4, -4, true, -1, -1},
    };
    // The step is the sign of the difference on each axis. Equal ends give (0,0) and still count
    // as along. Column and row differences that are both non-zero and differ in size give no step.
    // The last case runs off the board, which LineStep accepts.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.fromColumn << "," << c.fromRow << " to " << c.toColumn << "," << c.toRow);
        const std::optional<BoardStep> step = LineStep(c.fromColumn, c.fromRow, c.toColumn, c.toRow);
        ASSERT_EQ(step.has_value(), c.along);
        if (step) {
            EXPECT_EQ(step->column, c.column);
            EXPECT_EQ(step->row, c.row);
        }
    }
}

TEST(PathBlocked, StraightAndDiagonalPathsLookOnlyBetweenTheEnds)
{
    // The mover's own square and the target are not examined.
    const Board board = ascii::BoardOf(R"(
        . . . . . . .
        . A . D . A .
        . . . . . . .
        . D . . . . .
        . . . D . . .
        . . . . . . .
        . A . . . . .
    )", Anchor::TopLeft);
    // Blocked is 1 when a square strictly between the ends holds a piece, and also for any move
    // off a row, column or diagonal.
    const struct {
        const char* name;
        int fromColumn, fromRow, toColumn, toRow;
        bool blocked;
    } cases[] = {
        {"adjacent square", 1, 1, 2, 1, 0},
        {"same square", 1, 1, 1, 1, 0},
        {"along a row over a piece", 1, 1, 5, 1, 1},
        {"along a row up to a piece", 1, 1, 3, 1, 0},
        {"along a row from the right", 5, 1, 2, 1, 1},
        {"along a column over a piece", 1, 1, 1, 6, 1},
        {"along a column up to a piece", 1, 1, 1, 3, 0},
        {"along a column upwards over a piece", 1, 6, 1, 0, 1},
        {"clear diagonal", 1, 1, 2, 2, 0},
        {"diagonal passing beside pieces", 1, 1, 4, 4, 0},
        {"diagonal down and right over a piece", 0, 0, 5, 5, 1},
        {"diagonal up and left over a piece", 5, 6, 2, 3, 1},
        {"knight-like step", 1, 1, 2, 3, 1},
        {"long uneven step", 0, 0, 3, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathBlocked(board, c.fromColumn, c.fromRow, c.toColumn, c.toRow), c.blocked) << c.name;
}

TEST(PathBlocked, AWalkLeavingTheBoardIsClear)
{
    Board board{};
    // Of the squares between column n-2 and n+2, only n-1 is on the board, and it is empty, so the
    // path is clear.
    EXPECT_FALSE(PathBlocked(board, n - 2, 0, n + 2, 0));
    EXPECT_FALSE(PathBlocked(board, 0, 0, -4, -4));
    // A piece on n-1 blocks the same kind of walk: squares off the board are skipped, but those on
    // it still count.
    board[SquareIndex(n - 1, 0)] = AttackerMan;
    EXPECT_TRUE(PathBlocked(board, n - 3, 0, n + 2, 0)) << "the last square on the board is occupied";
    EXPECT_FALSE(PathBlocked(board, -3, 2, -1, 2)) << "both ends off the board";
}

} // namespace
