/*
 * Checks how a move node is turned into text and labels, plus three text helpers. The fixture
 * enters three moves, a composition and one more move, and keeps each node so a case can format it
 * with a chosen ply, style, long or short form and piece initials. Expected strings are built from
 * SquareName, so they hold for any board size n. The TextRoutines tests feed UnescapeText,
 * LineNumberAt and NextCommandLineFile tables of inputs directly.
 */
#include "game_test_support.h"

#include "game/move_text.h"
#include "game/text_routines.h"

namespace {

// Black's man d1-d3 (a capture, rated), White's king from the centre, Black's
// man d3-b3 (across columns), then a composition.
class MoveTextTest : public GameTest {
protected:
    void SetUp() override
    {
        game = &NewGame();
        // Each node is read from Current() right after its Enter, because the next entry moves
        // Current on. ASSERT_TRUE ends SetUp at the first entry that fails.
        ASSERT_TRUE(Enter(*game, Sq(3, n - 1), Sq(3, n - 3), EntryPgn, {}, "a1"));
        man = game->Current();
        ASSERT_TRUE(Enter(*game, Sq(Centre, Centre), Sq(Centre, 2), EntryPgn));
        king = game->Current();
        ASSERT_TRUE(Enter(*game, Sq(3, n - 3), Sq(1, n - 3), EntryPgn));
        across = game->Current();
        // Compose returns the composition node itself. The 3 is the move the composition starts
        // at, which is why the label test numbers the next move 3 with Black to move.
        composed = Compose(*game, DrawnBoard("A"), Side::Black, 3);
        ASSERT_TRUE(Enter(*game, Sq(0, 0), Sq(0, 1), EntryPgn));
        afterComposition = game->Current();
    }

    // The defaults give the long form, padded numbers and the usual initials, so most cases only
    // state node, ply and style.
    std::string Text(const SMoveNode* node, int ply, int style, bool shortForm = false, bool plainNumbers = false,
                     const std::string& initials = "KQRBNP", bool rtfManBlank = false)
    {
        return MoveText(MoveTextOptions{initials, rtfManBlank}, *game, node, ply, style, shortForm, plainNumbers);
    }

    SGridFrame* game = nullptr;
    SMoveNode *man = nullptr, *king = nullptr, *across = nullptr, *composed = nullptr, *afterComposition = nullptr;
};

TEST_F(MoveTextTest, LongAndShortFormsInEachStyle)
{
    const std::string d1d3 = SquareName(3, n - 1) + "-" + SquareName(3, n - 3) + "+";
    const std::string d3 = SquareName(3, n - 3);
    const std::string kingMove = SquareName(Centre, Centre) + "-" + SquareName(Centre, 2);
    const std::string b3 = SquareName(1, n - 3);
    struct Case {
        const SMoveNode* node;
        int ply, style;
        bool shortForm, plainNumbers;
        std::string expected;
    };
    // Rating the man adds the " !?" suffix in every style except Bare, as the cases below show.
    SetMoveRating(model, man, MoveRating::Interesting);
    // The move number is (ply + 1) / 2: ply 1997 gives 999 and ply 1999 gives 1000. The padding
    // shrinks as digits grow, from "999.   " to "1000.  ", so moves stay aligned. Ply 0 prints no
    // number, only a leading blank. RTF puts \tab after the number unless plainNumbers is set. The
    // short form of the man keeps only its destination, and the move across columns becomes "dx"
    // plus its destination. The king keeps its long form either way.
    const Case cases[] = {
        {man, 0, MoveStylePlain, false, false, " " + d1d3 + " !?"},
        {man, 0, MoveStylePane, false, false, " " + d1d3 + " !?"},
        {man, 0, MoveStyleBare, false, false, " " + d1d3},
        {man, 0, MoveStyleRTF, false, false, d1d3 + " !?"},
        {man, 1, MoveStylePlain, false, false, "  1.   " + d1d3 + " !?"},
        {man, 1, MoveStylePane, true, false, "  1.    " + d3 + " !?"},
        {man, 1, MoveStyleRTF, false, false, "1.\\tab " + d1d3 + " !?"},
        {man, 1, MoveStyleRTF, true, true, "  1.  " + d3 + " !?"},
        {man, 1997, MoveStylePlain, false, false, "999.   " + d1d3 + " !?"},
        {man, 1999, MoveStylePlain, false, false, "1000.  " + d1d3 + " !?"},
        {man, 19999, MoveStylePane, false, false, "10000.  " + d1d3 + " !?"},
        {king, 2, MoveStylePlain, false, false, "K" + kingMove},
        {king, 2, MoveStylePlain, true, false, "K" + kingMove},
        {across, 3, MoveStylePlain, true, false, "  2.    dx" + b3},
        {across, 3, MoveStylePlain, false, false, "  2.   " + d3 + "-" + b3},
        {composed, 0, MoveStylePlain, false, false, " ( composed )"},
        {composed, 5, MoveStylePlain, false, false, "       ( composed )"},
        {composed, 5, MoveStyleRTF, false, false, "( compose )"},
        {composed, 0, MoveStylePane, true, false, "--c"},
        {composed, 0, MoveStyleBare, false, false, "   --c "},
    };
    // Only on the 11-wide board can the text be spelled out literally, which pins SquareName's
    // output for that size.
    if constexpr (n == 11) {
        EXPECT_EQ(cases[0].expected, " d1-d3+ !?");
    }
    for (const Case& c : cases) {
        // The table has no case names, so the expected string tags any failure.
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Text(c.node, c.ply, c.style, c.shortForm, c.plainNumbers), c.expected);
    }
}

TEST_F(MoveTextTest, SuffixesPieceInitialsAndTheRTFBlank)
{
    SetMoveRating(model, king, MoveRating::Brilliant);
    SetAssessment(model, king, Assessment::BlackClear);
    const std::string kingMove = SquareName(Centre, Centre) + "-" + SquareName(Centre, 2);
    // The rating comes before the assessment, each after a single blank: " !! +/-".
    EXPECT_EQ(Text(king, 0, MoveStylePlain), "K" + kingMove + " !! +/-");
    // The first initial is the king's letter, so "XQRBNY" prints X in place of K.
    EXPECT_EQ(Text(king, 0, MoveStylePlain, false, false, "XQRBNY"), "X" + kingMove + " !! +/-");
    // Bare drops both the rating and the assessment suffix.
    EXPECT_EQ(Text(king, 0, MoveStyleBare), "K" + kingMove);
    // With rtfManBlank set, the man move gets a leading blank in RTF, where the d1d3 case shows
    // RTF otherwise starts with no space.
    EXPECT_EQ(Text(across, 0, MoveStyleRTF, false, false, "KQRBNP", true), " " + SquareName(3, n - 3) + "-" +
                                                                              SquareName(1, n - 3));

    // A code outside its range adds nothing.
    SetMoveRating(model, king, MoveRating(7));
    SetAssessment(model, king, Assessment(6));
    // Rating 7 and assessment 6 lie past the codes the loops below use, and the text shows no
    // suffix for them.
    EXPECT_EQ(Text(king, 0, MoveStylePlain), "K" + kingMove);
    SetMoveRating(model, king, MoveRating::None);
    SetAssessment(model, king, Assessment::None);

    // Both tables are indexed by code. Index 0 is never read because both loops start at 1.
    const char* const ratings[] = {"", " !", " !!", " ?", " ??", " !?", " ?!"};
    const char* const assessments[] = {"", " +/-", " +/=", " =", " =/+", " -/+"};
    for (int code = 1; code <= 6; ++code) {
        SetMoveRating(model, king, RatingOfCode(code));
        // Bare plus the expected suffix must equal Plain, so the suffix is the only difference
        // between the two styles here.
        EXPECT_EQ(Text(king, 0, MoveStyleBare) + ratings[code], Text(king, 0, MoveStylePlain));
    }
    // The rating is cleared so the assessment loop sees only the assessment suffix.
    SetMoveRating(model, king, MoveRating::None);
    for (int code = 1; code <= 5; ++code) {
        SetAssessment(model, king, AssessmentOfCode(code));
        EXPECT_EQ(Text(king, 0, MoveStyleBare) + assessments[code], Text(king, 0, MoveStylePlain));
    }
    SetAssessment(model, king, Assessment::None);
    EXPECT_SOUND(*game);
}

TEST_F(MoveTextTest, LabelsNumberBlackThenWhite)
{
    const std::string d1d3 = SquareName(3, n - 1) + "-" + SquareName(3, n - 3) + "+";
    const std::string kingMove = "K" + SquareName(Centre, Centre) + "-" + SquareName(Centre, 2);
    // Black's move is numbered "1. " and White's reply "1... ". Setting the last argument to true
    // does not shorten the king move.
    EXPECT_EQ(MoveLabel("KQRBNP", *game, man, false), "1. " + d1d3);
    EXPECT_EQ(MoveLabel("KQRBNP", *game, king, false), "1... " + kingMove);
    EXPECT_EQ(MoveLabel("KQRBNP", *game, king, true), "1... " + kingMove);
    EXPECT_EQ(MoveLabel("KQRBNP", *game, across, true), "2. dx" + SquareName(1, n - 3));
    EXPECT_EQ(MoveLabel("KQRBNP", *game, composed, false), "( composed )");
    EXPECT_EQ(MoveLabel("KQRBNP", *game, afterComposition, false),
              "3. " + SquareName(0, 0) + "-" + SquareName(0, 1)) << "Black moves first after a move 3 composition";
    // The root is no move, and its label gives SquareName(0, 0) as both ends.
    EXPECT_EQ(MoveLabel("KQRBNP", *game, game->Root(), false), SquareName(0, 0) + "-" + SquareName(0, 0));
    if constexpr (n == 11) {
        EXPECT_EQ(MoveLabel("KQRBNP", *game, man, false), "1. d1-d3+");
        EXPECT_EQ(MoveLabel("KQRBNP", *game, king, false), "1... Kf6-f9");
    }
}

TEST(TextRoutinesTest, UnescapeText)
{
    struct Case {
        std::string text;
        std::size_t length;
        std::string expected;
    };
    // A backslash is dropped and keeps the character after it, and a lone "\n" becomes "\r\n"
    // while an existing "\r\n" stays. The length cuts the input, so "ab\\c" at 3 loses its
    // dangling backslash. A length past the end just takes the whole text.
    const Case cases[] = {
        {"plain", 5, "plain"},
        {"a\\nb", 4, "anb"},
        {"a\\\\b", 4, "a\\b"},
        {"a\\]b", 4, "a]b"},
        {"x\r\ny\n", 5, "x\r\ny\r\n"},
        {"a\\\nb", 4, "a\nb"},
        {"abcdef", 3, "abc"},
        {"ab\\c", 3, "ab"},
        {"short", 99, "short"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UnescapeText(c.text, c.length), c.expected);
    }

    // Texts longer than one 2,500-character piece come out whole, escapes across the seam included.
    std::string text(6000, 'x');
    // The escape sits at 2499 with its character at 2500, so the pair straddles the piece
    // boundary.
    text[2499] = '\\';
    text[2500] = 'y';
    text[5000] = '\n';
    std::string expected(6000, 'x');
    // Removing the backslash shifts everything left by one: y lands at 2499 and the newline from
    // 5000 lands at 4999, where it widens to "\r\n".
    expected.erase(2499, 1);
    expected[2499] = 'y';
    expected.replace(4999, 1, "\r\n");
    EXPECT_EQ(UnescapeText(text, text.size()), expected);
}

TEST(TextRoutinesTest, LineNumberAt)
{
    const std::string text = "a\nb\n\nc";
    struct Case {
        std::size_t position, line;
    };
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{4, 3}, Case{5, 4}, Case{6, 4}, Case{600, 4}}) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(LineNumberAt(text, c.position), c.line);
    }
    EXPECT_EQ(LineNumberAt("", 3), 1u);
}

TEST(TextRoutinesTest, NextCommandLineFile)
{
    // A quoted name may hold spaces, and the cursor stops on the character after the closing
    // quote. The empty quoted name returns "", just as the call at the end of the line does.
    const std::string line = "  \"my games.pgn\" second   \"\" last";
    std::size_t cursor = 0;
    EXPECT_EQ(NextCommandLineFile(line, cursor), "my games.pgn");
    EXPECT_EQ(line[cursor], ' ');
    EXPECT_EQ(NextCommandLineFile(line, cursor), "second");
    EXPECT_EQ(NextCommandLineFile(line, cursor), "");
    EXPECT_EQ(NextCommandLineFile(line, cursor), "last");
    EXPECT_EQ(cursor, line.size());
    EXPECT_EQ(NextCommandLineFile(line, cursor), "");

    const std::string open = " \"unclosed name";
    cursor = 0;
    // An unclosed quote runs to the end of the line.
    EXPECT_EQ(NextCommandLineFile(open, cursor), "unclosed name");
    EXPECT_EQ(cursor, open.size());
}

} // namespace
