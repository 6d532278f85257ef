/*
 * Checks how a board becomes text. DiagramGlyph picks a glyph index from a square's colour and
 * piece byte, BoardDiagramText appends a whole diagram in ASCII or a font style, and DiagramOfNode
 * draws the position at a move node. The ASCII expectations are built by AsciiRow from TestBoard
 * and compared after Split cuts the output into lines, so they hold for any board size n; fixed
 * strings are checked only when n is 11 or 7. The last test expects DiagramOfNode to give what
 * BoardDiagramText gives for PositionAt of the node, with the last flag set by whether the game is
 * shown reversed.
 */
#include "notation_support.h"

#include "notation/diagram_text.h"

namespace notation_test {
namespace {

TEST(DiagramGlyphTest, TheTable)
{
    // Each piece byte has one expected index for a light square and one for a dark square: 0..4
    // light, 5..9 dark, so an empty square (byte 0) gives 0 or 5.
    struct Case {
        std::uint8_t piece;
        int light, dark;
    };
    const Case cases[] = {
        {0, 0, 5},          {AttackerMan, 1, 6}, {King, 2, 7},  {34, 3, 8} /* white rook */, {DefenderMan, 4, 9},
        // Bytes no tafl board holds, which only FEN brings in: still an index 0..9.
        {129, 1, 6} /* black king */, {65, 1, 6} /* black queen */, {2, 4, 9}, {66, 4, 9} /* white queen */,
        {10, 4, 9} /* white knight */, {18, 4, 9} /* white bishop */, {255, 4, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.piece));
        EXPECT_EQ(DiagramGlyph(0, 0, c.piece), c.dark) << "row + column even is dark";
        EXPECT_EQ(DiagramGlyph(0, 1, c.piece), c.light);
        EXPECT_EQ(DiagramGlyph(3, 5, c.piece), c.dark);
        // The last row's colour depends on n: for n = 11, row 10 plus column 2 is even, so the
        // dark index is expected.
        EXPECT_EQ(DiagramGlyph(n - 1, 2, c.piece), (n - 1 + 2) % 2 == 0 ? c.dark : c.light);
    }
}

// The board of the tests: the king in the top-left corner, a black man to its
// right, a white man below it, and a white man in the bottom-right corner.
Board TestBoard()
{
    Board board = DrawnBoard("Kp\n"
                             "P.\n");
    // SquareCount - 1 is the bottom-right square, where the ASCII test expects this white man.
    board[SquareCount - 1] = DefenderMan;
    return board;
}

std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
        lines.push_back(text.substr(start, at - start));
    // The piece after the last separator is always pushed, so text ending in the separator yields
    // a trailing empty string, the extra line the ASCII tests count.
    lines.push_back(text.substr(start));
    return lines;
}

// The expected ASCII row: "| " and for each square its character and a blank, then "| ".
std::string AsciiRow(int row, const std::string& pieces)
{
    std::string text = "| ";
    for (int column = 0; column < n; ++column) {
        // Patterns shorter than n are padded with empty squares, so "" stands for a whole empty
        // row.
        const char piece = column < int(pieces.size()) ? pieces[column] : '.';
        // An empty square shows '-' where row + column is even and a blank otherwise, matching
        // DiagramGlyph's dark parity; row 0 with "Kp" gives "| K p -   - ...".
        text += piece != '.' ? piece : (row + column) % 2 == 0 ? '-' : ' ';
        text += ' ';
    }
    return text + "| ";
}

TEST(BoardDiagramTextTest, TheAsciiDiagram)
{
    // The text starts non-empty so the test proves the diagram is appended, not written over it.
    std::string text = "kept ";
    BoardDiagramText("KQRBNP", TestBoard(), DiagramStyleAscii, false, false, false, text);
    const std::vector<std::string> lines = Split(text, "\r\n");
    ASSERT_EQ(lines.size(), std::size_t(n + 3)) << "border, n rows, border, and a last CRLF";
    const std::string border = " " + std::string(2 * n + 1, '-');
    EXPECT_EQ(lines[0], "kept " + border) << "the diagram is appended";
    EXPECT_EQ(lines[1], AsciiRow(0, "Kp"));
    EXPECT_EQ(lines[2], AsciiRow(1, "P."));
    for (int row = 2; row < n - 1; ++row)
        EXPECT_EQ(lines[row + 1], AsciiRow(row, ""));
    EXPECT_EQ(lines[n], AsciiRow(n - 1, std::string(n - 1, '.') + "P"));
    EXPECT_EQ(lines[n + 1], border);
    EXPECT_EQ(lines[n + 2], "");
    // "| ", two characters per square and "| " make 2n + 4 characters, 26 when n is 11.
    EXPECT_EQ(lines[1].size(), std::size_t(2 * n + 4));
    if constexpr (n == 11) {
        EXPECT_EQ(lines[0], "kept  -----------------------");
        EXPECT_EQ(lines[1], "| K p -   -   -   -   - | ");
        EXPECT_EQ(lines[1].size(), 26u);
    }
    if constexpr (n == 7) {
        EXPECT_EQ(text, "kept  ---------------\r\n"
                        "| K p -   -   - | \r\n"
                        "| P -   -   -   | \r\n"
                        "| -   -   -   - | \r\n"
                        "|   -   -   -   | \r\n"
                        "| -   -   -   - | \r\n"
                        "|   -   -   -   | \r\n"
                        "| -   -   -   P | \r\n"
                        " ---------------\r\n");
    }
}

TEST(BoardDiagramTextTest, PrefixFlipAndPieceInitials)
{
    std::string text;
    // With the first and third flags set, every line before the trailing empty one carries "%  "
    // and the board is turned half a turn; the given initials replace "KQRBNP", and the black man
    // shows in lower case.
    BoardDiagramText("XQRBNY", TestBoard(), DiagramStyleAscii, true, false, true, text);
    const std::vector<std::string> lines = Split(text, "\r\n");
    ASSERT_EQ(lines.size(), std::size_t(n + 3));
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].substr(0, 3), "%  ") << "line " << i;
    // Half a turn: the bottom-right man is now top-left; the shading still starts dark.
    EXPECT_EQ(lines[1], "%  " + AsciiRow(0, "Y"));
    EXPECT_EQ(lines[n - 1], "%  " + AsciiRow(n - 2, std::string(n - 1, '.') + "Y"));
    EXPECT_EQ(lines[n], "%  " + AsciiRow(n - 1, std::string(n - 2, '.') + "yX"));
    // The border itself starts with a blank, so behind the prefix it reads "%" and three blanks.
    EXPECT_EQ(lines[n + 1], "%   " + std::string(2 * n + 1, '-'));
}

TEST(BoardDiagramTextTest, FontRows)
{
    std::string alpha;
    BoardDiagramText("KQRBNP", TestBoard(), DiagramStyleAlpha, true, false, false, alpha);
    const std::vector<std::string> rows = Split(alpha, "\r\n");
    // Unlike ASCII, this style leaves no CRLF after the bottom border, so Split gives only the top
    // border, n rows and the bottom border.
    ASSERT_EQ(rows.size(), std::size_t(n + 2));
    EXPECT_EQ(rows[0], "1" + std::string(n, '2') + "3") << "no prefix outside the ASCII style";
    std::string first = " 4Ko";
    // Here an empty dark square is '+' and a light one a blank, and a piece's letter depends on
    // its square's colour, as 'P' and 'p' for the white man.
    for (int column = 2; column < n; ++column)
        first += column % 2 == 0 ? '+' : ' ';
    EXPECT_EQ(rows[1], first + "5");
    std::string second = " 4p+";
    for (int column = 2; column < n; ++column)
        second += column % 2 == 1 ? '+' : ' ';
    EXPECT_EQ(rows[2], second + "5");
    EXPECT_EQ(rows[n].back(), '5');
    // Each row is " 4", n squares and "5", so index n + 1 is the last column; row n - 1 plus
    // column n - 1 is even, hence dark.
    EXPECT_EQ(rows[n][n + 1], 'P') << "the bottom-right square is dark";
    EXPECT_EQ(rows[n + 1], " 6" + std::string(n, '7') + "8");
    if constexpr (n == 11) {
        EXPECT_EQ(rows[0], "1222222222223");
        EXPECT_EQ(rows[n + 1], " 6777777777778");
    }

    std::string other;
    BoardDiagramText("KQRBNP", TestBoard(), 3, false, true, true, other);
    const std::vector<std::string> rtf = Split(other, "\\par");
    // Style 3 separates rows with "\par" and holds no CRLF at all.
    ASSERT_EQ(rtf.size(), std::size_t(n + 2));
    EXPECT_EQ(rtf[0], "!" + std::string(n, '"') + "#");
    EXPECT_EQ(rtf[1].front(), '$');
    EXPECT_EQ(rtf[1][1], 'P') << "flipped: the bottom-right white man on a dark square";
    // Turned, the king and black man of the top-left corner close the last row, just before its
    // end character '%'.
    EXPECT_EQ(rtf[n].substr(n - 1), "oK%");
    EXPECT_EQ(rtf[n + 1], "/" + std::string(n, '(') + ")");
    EXPECT_EQ(other.find("\r\n"), std::string::npos);
}

class DiagramOfNodeTest : public NotationTest {};

TEST_F(DiagramOfNodeTest, ThePositionAtTheNodeTurnedWhenTheGameIsShownReversed)
{
    SGridFrame& game = NewGame();
    SMoveNode* move = Enter(game, SquareOf("a1"), SquareOf("a2"), EntryPgn);
    ASSERT_NE(move, nullptr);
    std::string expected;
    BoardDiagramText("XQRBNY", PositionAt(game, move), DiagramStyleAscii, true, false, false, expected);
    std::string text;
    DiagramOfNode("XQRBNY", game, move, DiagramStyleAscii, true, false, text);
    EXPECT_EQ(text, expected);

    // Once the game is shown reversed, DiagramOfNode is expected to turn the board itself,
    // matching BoardDiagramText called with its third flag set.
    game.SetShownReversed(true);
    expected.clear();
    BoardDiagramText("XQRBNY", PositionAt(game, move), DiagramStyleAlpha, false, true, true, expected);
    text.clear();
    DiagramOfNode("XQRBNY", game, move, DiagramStyleAlpha, false, true, text);
    EXPECT_EQ(text, expected);
}

} // namespace
} // namespace notation_test
