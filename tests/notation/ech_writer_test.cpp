// The ECH writer's layout: header, separators, brackets, per-move properties;
// the server record and the property scan the reader starts with.

#include "ech_squares.h"
#include "game/game_test_support.h"
#include "notation/ech_properties.h"
#include "notation/ech_writer.h"
#include "notation/fen.h"

namespace {

// The game name the writer uses by default for the board size n: 11 gives Tawlbwrdd, 9 gives
// Tablut and any other size gives Brandubh.
const std::string DefaultTagName = n == 11 ? "Tawlbwrdd" : n == 9 ? "Tablut" : "Brandubh";

std::string Head()
{
    // Every written game starts with '(' and then GM, SZ and AP, each on its own line ended by CR
    // LF.
    return "(\r\nGM[" + DefaultTagName + "]\r\nSZ[" + std::to_string(n) + "]\r\nAP[Ulmar" + std::to_string(n) +
           ":18]\r\n";
}

class EchWriterTest : public GameTest {
protected:
    // current is passed straight to WriteECH. Both tests that pass true expect XS[] at the root
    // right after XP[].
    static std::string Write(const SGridFrame& game, bool current = false)
    {
        std::string file;
        WriteECH(game, file, current);
        return file;
    }

    // A trusted move with the given capture list.
    SMoveNode* Move(SGridFrame& game, int from, int to, const std::string& captures = "")
    {
        EXPECT_TRUE(Enter(game, from, to, EntryEchWithCaptures, {}, captures));
        return game.Current();
    }

    // The move is entered while the reader stands at `at`, so it continues `at` or becomes an
    // alternative there. The node it made is taken before ReaderDone.
    SMoveNode* MoveAt(SGridFrame& game, SMoveNode* at, int from, int to)
    {
        ReaderAt(game, at);
        Move(game, from, to);
        SMoveNode* node = game.Current();
        ReaderDone(game);
        return node;
    }
};

TEST_F(EchWriterTest, GameWithoutMoves)
{
    SGridFrame& game = NewGame();
    // The root is current in a new game, so it carries XV[]. XC[] ends the root's properties, and
    // ")" is followed by a blank line.
    EXPECT_EQ(Write(game), Head() + "XV[]\r\nXC[]\r\n\r\n)\r\n\r\n") << "a new game stands at its root";
    game.SetPrimary(game.Root(), false);
    EXPECT_EQ(Write(game, true), Head() + "XP[]\r\nXS[]\r\nXV[]\r\nXC[]\r\n\r\n)\r\n\r\n");
}

TEST_F(EchWriterTest, HeaderPropertiesInTheirOrder)
{
    SGridFrame& game = NewGame();
    const char* const names[] = {"PB", "PW", "BR", "WR", "DT", "RE", "PC", "EV",
                                 "ED", "RO", "BO", "TC", "OP", "EC", "AN", "GC"};
    // These tags line up index for index with names. The loop below runs to TagCount, which
    // assumes sixteen tags.
    const int tags[] = {SSGFDetails::Black,     SSGFDetails::White,     SSGFDetails::BlackELO, SSGFDetails::WhiteELO,
                        SSGFDetails::Date,      SSGFDetails::Result,    SSGFDetails::Site,     SSGFDetails::Event,
                        SSGFDetails::EventDate, SSGFDetails::Round,     SSGFDetails::Board,    SSGFDetails::TimeControl,
                        SSGFDetails::Opening,   SSGFDetails::ECO,       SSGFDetails::Annotator,
                        SSGFDetails::Description};
    std::string expected = Head();
    for (int i = 0; i < SSGFDetails::TagCount; ++i) {
        // Only the Description value (index 15) holds ']' and '\'. The writer escapes each one
        // with a backslash, so " a]b\c" comes out as " a\]b\\c".
        game.EditTag(tags[i], std::string("v") + names[i] + (i == 15 ? " a]b\\c" : ""));
        expected += std::string(names[i]) + "[v" + names[i] + (i == 15 ? " a\\]b\\\\c" : "") + "]\r\n";
    }
    SMoveNode* root = game.Root();
    game.AddBookmark(root, 4);
    root->marks |= MarkPrintDiagram;
    game.SetShownReversed(true);
    game.SetCurrent(root);
    game.SetPrimary(root, false);
    game.SetStoredPosition('6', root);
    SetResultMark(model, root, GameResult::BlackWins);
    game.SetComment(root, "Root [x] \\ y", true);
    // Root properties in this order: BM from the bookmark, FG from the diagram mark, XF from the
    // reversed view, XP, XS, XV from being current, XN from the stored position, RS, and XC. Then
    // a blank line, the escaped root comment and another blank line come before ')'.
    expected += "BM[4]\r\nFG[]\r\nXF[]\r\nXP[]\r\nXS[]\r\nXV[]\r\nXN[6]\r\nRS[1-0]\r\nXC[]\r\n\r\n"
                "C[Root [x\\] \\\\ y]\r\n\r\n)\r\n\r\n";
    EXPECT_EQ(Write(game, true), expected);
}

// The root is written as a FEN whenever its board, side or move number is not the start's.
TEST_F(EchWriterTest, RootCompositionIsWrittenWhenItDiffersFromTheStart)
{
    struct Case {
        bool sameBoard;
        Side side;
        int fullMove;
        bool written;
    } cases[] = {{true, Side::Black, 1, false},
                 {true, Side::White, 1, true},
                 {true, Side::Black, 2, true},
                 {false, Side::Black, 1, true}};
    for (const Case& c : cases) {
        SGridFrame& game = NewGame();
        FENExtras extras;
        game.GetStartBoard(extras.board);
        if (!c.sameBoard)
            extras.board[ThroneSquare] = 0;
        extras.sideToMove = c.side;
        extras.fullMove = c.fullMove;
        StoreComposition(model, game.Root(), extras);
        const std::string fen =
            BoardToFEN(extras.board) + (c.side == Side::Black ? " b" : " w") + " - - 0 " + std::to_string(c.fullMove);
        // FN must come right after the AP line.
        EXPECT_EQ(Write(game).find("AP[Ulmar" + std::to_string(n) + ":18]\r\nFN[" + fen + "]\r\n") !=
                      std::string::npos,
                  c.written)
            << fen << "\n" << Write(game);
    }
}

TEST_F(EchWriterTest, MovesCapturesAndSeparators)
{
    SGridFrame& game = NewGame();
    // Black moves first. A(1) to A(5) is a1 to a5, written as B[aaae].
    Move(game, A(1), A(5));                   // a Black move from a1 to a5: B[aaae]
    SMoveNode* w = Move(game, B(1), B(3), "ae");
    SetMoveRating(model, w, MoveRating::Brilliant);
    SetAssessment(model, w, Assessment::Level);
    Move(game, A(5), A(2));
    SMoveNode* last = Move(game, B(3), B(2));
    SetResultMark(model, last, GameResult::BlackWins);
    // w->Prev() is the first Black move, so its RS[0-1] comes right after B[aaae]. WhiteWins is
    // written 0-1 and BlackWins 1-0.
    SetResultMark(model, w->Prev(), GameResult::WhiteWins);
    game.SetComment(last, "done", true);
    game.SetCurrent(last);
    // W[babc:ae] carries XG[!!] for the rating, then XG[=] for the assessment, each on its own
    // line. Moves with no properties share a line, separated by a space. C[done] on the last move
    // is followed by ')' with no line break.
    EXPECT_EQ(Write(game), Head() + "XC[]\r\n\r\n" +
                               "B[aaae]\r\nRS[0-1]\r\nW[babc:ae]\r\nXG[!!]\r\nXG[=]\r\nB[aeab] W[bcbb]\r\n"
                               "RS[1-0]\r\nXV[]\r\nC[done])\r\n\r\n");
}

TEST_F(EchWriterTest, EveryAnnotationValue)
{
    const char* const ratings[] = {"!", "!!", "?", "??", "!?", "?!"};
    const char* const assessments[] = {"+/-", "+/=", "=", "=/+", "-/+"};
    const char* const results[] = {"0-1", "1-0", "1/2-1/2"};
    // Codes 1-6 give ratings in the order of the table above, codes 1-5 give assessments and codes
    // 1-3 give results. For example, value 2 expects XG[!!], XG[+/=] and RS[1-0]. Value 6 only has
    // a rating.
    for (int value = 1; value <= 6; ++value) {
        SGridFrame& game = NewGame();
        SMoveNode* node = Move(game, A(1), A(2));
        SetMoveRating(model, node, RatingOfCode(value));
        if (value <= 5)
            SetAssessment(model, node, AssessmentOfCode(value));
        if (value <= 3)
            SetResultMark(model, node, ResultOfCode(value));
        std::string expected = Head() + "XC[]\r\n\r\nB[aaab]\r\nXG[" + ratings[value - 1] + "]";
        if (value <= 5)
            expected += std::string("\r\nXG[") + assessments[value - 1] + "]";
        if (value <= 3)
            expected += std::string("\r\nRS[") + results[value - 1] + "]";
        EXPECT_EQ(Write(game), expected + "\r\nXV[])\r\n\r\n");
    }
}

TEST_F(EchWriterTest, PerMovePropertiesInTheirOrder)
{
    SGridFrame& game = NewGame();
    SMoveNode* node = Move(game, A(1), A(2));
    SetMoveRating(model, node, MoveRating::Interesting);
    SetAssessment(model, node, Assessment::WhiteSlight);
    SetResultMark(model, node, GameResult::Draw);
    game.SetPrimary(node, false);
    game.AddBookmark(node, 12);
    game.SetStoredPosition('2', node);
    node->marks |= MarkPrintDiagram;
    game.SetComment(node, "a]b\\c\r\nd", true);
    Move(game, B(1), B(2));
    game.SetCurrent(node);
    // Per-move order: rating, assessment, RS, XP, BM, XN, XV, FG, and the comment last. In the
    // comment ']' and '\' are escaped but CR LF stays. The next move then starts on its own line.
    EXPECT_EQ(Write(game), Head() + "XC[]\r\n\r\nB[aaab]\r\nXG[!?]\r\nXG[=/+]\r\nRS[1/2-1/2]\r\nXP[]\r\n"
                                    "BM[12]\r\nXN[2]\r\nXV[]\r\nFG[]\r\nC[a\\]b\\\\c\r\nd]\r\nW[babb])\r\n\r\n");
}

// The displayed continuation first, then the alternatives oldest first, each in
// brackets on its own line; a blank before ')' only after a move.
TEST_F(EchWriterTest, JunctionsAndNestedAlternatives)
{
    SGridFrame& game = NewGame();
    SMoveNode* b1 = Move(game, A(1), A(2));
    SMoveNode* w1 = Move(game, B(1), B(2));
    Move(game, A(2), A(3));
    SMoveNode* older = MoveAt(game, b1, B(1), B(3));
    SMoveNode* newer = MoveAt(game, b1, B(1), B(4));
    game.SetComment(newer, "newer", true);
    SMoveNode* nested = MoveAt(game, w1, A(2), A(4));
    MoveAt(game, nested, B(2), B(3));
    MoveAt(game, nested, B(2), B(4));
    // Alternatives lists the newest first, while the writer puts the oldest first.
    EXPECT_EQ(Alternatives(b1).front(), game.FindLineRecord(newer)) << "the index gives the newest first";
    ASSERT_NE(older, nullptr);
    game.SetCurrent(b1);

    // Each move with alternatives opens a junction in which every continuation, the displayed one
    // first, is bracketed. At b1 the order is W[babb] (main), then W[babc] (older), then W[babd]
    // (newer). Inside W[babb], B[abac] is followed by B[abad], whose own junction holds W[bbbc]
    // and W[bbbd]. A ')' right after a move gets a space before it, while closing brackets that
    // follow each other do not.
    EXPECT_EQ(Write(game), Head() + "XC[]\r\n\r\nB[aaab]\r\nXV[]\r\n"
                                    "( W[babb]\r\n"
                                    "( B[abac] )\r\n"
                                    "( B[abad]\r\n"
                                    "( W[bbbc] )\r\n"
                                    "( W[bbbd] ))"
                                    ")\r\n"
                                    "( W[babc] )\r\n"
                                    "( W[babd]\r\nC[newer]))\r\n\r\n");
}

TEST_F(EchWriterTest, AlternativesToTheFirstMoveFollowTheHeader)
{
    SGridFrame& game = NewGame();
    Move(game, A(1), A(2));
    MoveAt(game, game.Root(), A(1), A(3));
    game.SetCurrent(game.Root());
    // At the root the junction follows the header's blank line after one more line end, and each
    // alternative sits on its own line.
    EXPECT_EQ(Write(game), Head() + "XV[]\r\nXC[]\r\n\r\n\r\n( B[aaab] )\r\n( B[aaac] ))\r\n\r\n");
}

// A composition inside a line is always its position, even one equal to the
// position before it: a pass would lose its side to move and move number.
TEST_F(EchWriterTest, InnerCompositionIsAlwaysAFen)
{
    SGridFrame& game = NewGame();
    SMoveNode* b1 = Move(game, A(1), A(2));
    const Board same = PositionAt(game, b1);
    // The same board as after b1 but with White to move and move 1 is still written as FN,
    // followed by its comment.
    SMoveNode* composed = Compose(game, same, Side::White, 1, false);
    game.SetComment(composed, "c", true);
    Move(game, B(1), B(2));
    // A board with only a king on the throne, composed with Black to move at move 9.
    Board other{};
    other[ThroneSquare] = King;
    Compose(game, other, Side::Black, 9, false);
    game.SetCurrent(b1);
    EXPECT_EQ(Write(game), Head() + "XC[]\r\n\r\nB[aaab]\r\nXV[]\r\nFN[" + BoardToFEN(same) +
                               " w - - 0 1]\r\nC[c]\r\nW[babb]\r\nFN[" + BoardToFEN(other) + " b - - 0 9])\r\n\r\n");
}

TEST_F(EchWriterTest, PassesAreWrittenAsTheirSquares)
{
    SGridFrame& game = NewGame();
    // Entering 0 to 0 makes a pass. It is written as square 0's letters twice and shares its line
    // with the next move.
    EXPECT_TRUE(Enter(game, 0, 0, EntryEchWithCaptures));
    Move(game, B(1), B(2));
    const std::string corner = SquareLetters(0);
    game.SetCurrent(game.Root());
    EXPECT_EQ(Write(game), Head() + "XV[]\r\nXC[]\r\n\r\nB[" + corner + corner + "] W[babb])\r\n\r\n");
}

TEST_F(EchWriterTest, WriteECHMovesTellsWhetherItEndedOnAPropertyLine)
{
    SGridFrame& game = NewGame();
    SMoveNode* b1 = Move(game, A(1), A(2));
    game.SetCurrent(game.Root());
    std::string text;
    // The result is false because the text ends on a move. With a comment after the move, it ends
    // on a property line, and the result is true.
    EXPECT_FALSE(WriteECHMoves(game, text, b1));
    EXPECT_EQ(text, "B[aaab]");
    game.SetComment(b1, "x", true);
    text.clear();
    EXPECT_TRUE(WriteECHMoves(game, text, b1));
    EXPECT_EQ(text, "B[aaab]\r\nC[x]");
}

TEST_F(EchWriterTest, EscapeECHValue)
{
    EXPECT_EQ(EscapeECHValue(""), "");
    // Only ']' and '\' are escaped here. '[' stays as it is on a line that does not start with a
    // name.
    EXPECT_EQ(EscapeECHValue("plain [text]"), "plain [text\\]");
    EXPECT_EQ(EscapeECHValue("a\\]b"), "a\\\\\\]b");
    // Parentheses and CR LF pass through unchanged.
    EXPECT_EQ(EscapeECHValue("\r\n)("), "\r\n)(");
    // Every line end as CR LF, however it came.
    EXPECT_EQ(EscapeECHValue("a\rb\nc\n\rd"), "a\r\nb\r\nc\r\n\r\nd");
    EXPECT_EQ(EscapeECHValue("]\\\r"), "\\]\\\\\r\n");
    // A line that would read as the start of the next property keeps its '[' in the value.
    EXPECT_EQ(EscapeECHValue("a\r\n  PW[b]"), "a\r\n  PW\\[b\\]");
    EXPECT_EQ(EscapeECHValue("a\n\nXY[\nB["), "a\r\n\r\nXY\\[\r\nB\\[");
    EXPECT_EQ(EscapeECHValue("a\n\xC2\xA0\fPW[b]"), "a\r\n\xC2\xA0\fPW\\[b\\]") << "blank space of every kind";
    // A line starting with a small letter gets no escapes, nor does PW[ in the middle of a line.
    EXPECT_EQ(EscapeECHValue("a\r\nb[ PW[ [x"), "a\r\nb[ PW[ [x") << "only a name in capitals at the line's start";
}

TEST_F(EchWriterTest, ServerRecordOfTheDisplayedLine)
{
    SGridFrame& game = NewGame();
    SMoveNode* b1 = Move(game, A(1), A(3));
    Move(game, B(1), B(2), "ac");
    MoveAt(game, b1, B(1), B(4)); // an alternative: not in the record
    const std::string kind = n == 11 ? "2" : n == 9 ? "1" : "0"; // the default variants
    // Rows are lettered from the top here.
    const char top1 = char('a' + n - 1), top2 = char('a' + n - 2), top3 = char('a' + n - 3);
    std::string record;
    WriteServerRecord(game, record);
    // Only the displayed line appears, as four letters per move. The capture "ac" and the
    // alternative at b1 do not appear.
    const std::string moves = std::string{'a', top1, 'a', top3} + std::string{'b', top1, 'b', top2};
    EXPECT_EQ(record, "tf/" + kind + "/somebody/nobody/C[%5B+Demonstration+Game+%5D]" + moves + "8TacT");
    // The kind: on 11x11 2 for Tawlbwrdd and 3 for any other number, the smaller boards one kind each.
    SGridFrame& other = NewGame();
    // Running from -1 to VariantCount inclusive also covers numbers outside the named variants.
    // For those, and for any variant other than Tawlbwrdd, an 11x11 board gives '3'.
    for (int number = -1; number <= VariantCount; ++number) {
        const Variant variant = Variant(number);
        other.SetVariant(variant);
        record.clear();
        WriteServerRecord(other, record);
        const char expected = n == 11 ? (variant == Variant::Tawlbwrdd ? '2' : '3') : n == 9 ? '1' : '0';
        // A game with no moves ends right after the C[...] part.
        EXPECT_EQ(record, std::string("tf/") + expected + "/somebody/nobody/C[%5B+Demonstration+Game+%5D]") << variant;
    }
}

TEST(ECHHasProperties, Cases)
{
    struct Case {
        const char* text;
        std::size_t start;
        bool expected;
    } cases[] = {
        {"", 0, false},
        {"no bracket at all", 0, false},
        {"(", 0, false},
        {"( )", 0, false},
        {"(\r\n\t ;;\\ ()\r\n)", 0, false},
        {"( [value only] )", 0, false},
        {"(GM[x])", 0, true},
        {"(\r\n;B[aaab])", 0, true},
        {"(;x)", 0, true},
        {"GM[x] (\r\n)", 0, false},
        {"(GM[x]) (\r\n)", 7, false},
        {"(GM[x]) (\r\nPB[y])", 7, true},
        {"( [a\\]GM[b] )", 0, false},
        {"( [unclosed value", 0, false},
        {"( [ends in a backslash\\", 0, false},
    };
    // The check looks at the game that opens at or after start. In "GM[x] (\r\n)", text before
    // that '(' does not count. Blanks, ';', '\' and parentheses are passed over. A bracketed value
    // with no name is passed over too, and a "\]" inside it does not end it. Any other character,
    // even the 'x' in "(;x)", counts as a property. An unclosed value counts as none.
    for (const Case& c : cases)
        EXPECT_EQ(ECHHasProperties(c.text, c.start), c.expected) << c.text;
}

} // namespace
