/*
 * Tests MoveText and MoveLabel on a fixture game: one move per mover kind from a composed root,
 * followed by a stored composition. The initials string given in the options picks each mover's
 * letter. The number field keeps its width up to 9999. Compositions and a plain root get their own
 * text. A capture mark and rating suffix follow the long form.
 */
#include "notation_support.h"

#include "game/move_text.h"

namespace notation_test {
namespace {

// Moves of every mover kind from a composed position holding the chess pieces
// that FEN can bring in, then a composition.
class MoveTextStylesTest : public NotationTest {
protected:
    // The root holds queen, rook, bishop, knight, king and a man in columns a to f of rank n, with
    // Black to move. Each piece moves from rank n to rank n-2 in column order, and then a
    // composition is stored at move 40 with Black to move and FlagWhiteMoved set.
    void SetUp() override
    {
        game = &NewGame();
        ComposeRoot(*game,
                    DrawnBoard("QRBNKp\n"
                               "......\n"
                               "......\n"),
                    Side::Black);
        for (int column = 0; column < 6; ++column) {
            const std::string file(1, char('a' + column));
            SMoveNode* node = Enter(*game, SquareOf(file + std::to_string(n)), SquareOf(file + std::to_string(n - 2)),
                                    EntryPgn);
            ASSERT_NE(node, nullptr);
            moves.push_back(node);
        }
        ASSERT_NE(game->EnterComposedPosition(false), nullptr);
        composition = game->Current();
        FENExtras extras;
        extras.fullMove = 40;
        extras.sideToMove = Side::Black;
        StoreComposition(model, composition, extras);
        composition->flags |= FlagWhiteMoved;
    }

    // Passes "KabcdP" as the initials with the second option false, so each mover's letter in the
    // output is unique to it.
    std::string Text(const SMoveNode* node, int ply, int style, bool shortForm = false, bool plainNumbers = false)
    {
        return MoveText(MoveTextOptions{"KabcdP", false}, *game, node, ply, style, shortForm, plainNumbers);
    }

    // The long-form body: the from and to square names joined by '-'.
    static std::string Squares(const SMoveNode* node) { return NameOf(node->from) + "-" + NameOf(node->to); }

    SGridFrame* game = nullptr;
    std::vector<SMoveNode*> moves;
    SMoveNode* composition = nullptr;
};

TEST_F(MoveTextStylesTest, EachMoverKindTakesItsInitial)
{
    // Queen initial 2, rook 3, bishop 4, knight 5, king 1; a man none.
    const char* const initials[] = {"a", "b", "c", "d", "K", " "};
    // The index matches the column, so initials[i] is the initial expected for the piece drawn in
    // that column.
    for (std::size_t i = 0; i < moves.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Text(moves[i], 0, MoveStylePlain), initials[i] + Squares(moves[i]));
        EXPECT_EQ(Text(moves[i], 0, MoveStylePlain, true), moves[i] == moves.back()
                                                              ? NameOf(moves[i]->to)
                                                              : initials[i] + Squares(moves[i]))
            << "only a man has the short form";
    }
    // Labels add the move number. It rises every two moves and "..." marks the second move of each
    // pair, so index 4 is "3." and index 1 is "1...".
    EXPECT_EQ(MoveLabel("KabcdP", *game, moves[4], false), "3. K" + Squares(moves[4]));
    EXPECT_EQ(MoveLabel("KabcdP", *game, moves[1], false), "1... b" + Squares(moves[1]));
}

// Odd plies get the number (ply+1)/2 and a dot, and even plies none: ply 1999 gives 1000, ply
// 19997 gives 9999. Plain and pane styles pad the field to a fixed width, while RTF follows it
// with \tab.
TEST_F(MoveTextStylesTest, NumbersKeepTheirFieldUpTo9999)
{
    SMoveNode* man = moves.back();
    const std::string body = " " + Squares(man);
    struct Case {
        int ply, style;
        bool shortForm;
        std::string prefix;
    };
    const Case cases[] = {
        {1, MoveStylePlain, false, "  1.  "},      {1997, MoveStylePlain, false, "999.  "},
        {1999, MoveStylePlain, false, "1000. "},   {19997, MoveStylePane, false, "9999. "},
        {1999, MoveStylePane, true, "1000.   "},   {1999, MoveStyleRTF, true, "1000.\\tab "},
        {1999, MoveStyleRTF, false, "1000.\\tab "}, {2, MoveStylePlain, false, ""},
        {0, MoveStylePlain, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ply);
        // In RTF the long form has no leading space before the squares, unlike the plain body.
        const std::string expected =
            c.prefix + (c.shortForm ? NameOf(man->to) : (c.style == MoveStyleRTF ? Squares(man) : body));
        EXPECT_EQ(Text(man, c.ply, c.style, c.shortForm), expected);
    }
    EXPECT_EQ(Text(man, 1999, MoveStyleRTF, false, true), "1000. " + Squares(man)) << "plain numbers in RTF";
    EXPECT_EQ(Text(man, 19997, MoveStylePlain).size(), 6 + body.size());
}

// A composition's text carries its rating and assessment suffixes. Plain style writes it as "(
// composed )", RTF as "( compose )", and pane and bare styles as "--c", with padding that depends
// on ply and style.
TEST_F(MoveTextStylesTest, CompositionsAndTheRoot)
{
    SetMoveRating(model, composition, MoveRating::Good);
    SetAssessment(model, composition, Assessment::Level);
    struct Case {
        int ply, style;
        bool shortForm;
        std::string expected;
    };
    const Case cases[] = {
        {0, MoveStylePlain, false, " ( composed ) ! ="},
        {79, MoveStylePlain, false, "       ( composed ) ! ="},
        {79, MoveStyleRTF, false, "( compose ) ! ="},
        {79, MoveStylePane, true, "      --c ! ="},
        {0, MoveStylePane, false, "   --c  ! ="},
        {0, MoveStyleBare, false, "   --c "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Text(composition, c.ply, c.style, c.shortForm), c.expected);
    }
    // A composition's label has no move number, only its text and suffixes.
    EXPECT_EQ(MoveLabel("KabcdP", *game, composition, false), "( composed ) ! =");

    // A root with an odd ply gets the blank number field; its text is its null move.
    SGridFrame& plain = NewGame();
    // corner is the name of the root's square on this board size: "a" followed by n.
    const std::string corner = "a" + std::to_string(n);
    EXPECT_EQ(MoveText(MoveTextOptions{}, plain, plain.Root(), 1, MoveStylePane, true, false), "      " + corner);
    EXPECT_EQ(MoveText(MoveTextOptions{}, plain, plain.Root(), 1, MoveStyleRTF, false, false), corner + "-" + corner);
    EXPECT_EQ(MoveLabel("KQRBNP", plain, plain.Root(), false), corner + "-" + corner);
}

// With MarkCapture set and a capture list stored, the long form gains '+' before the rating
// suffix. This holds in plain text, in the label, and in RTF with the second option true.
TEST_F(MoveTextStylesTest, CaptureMarkAndSuffixesInTheLongForm)
{
    SMoveNode* man = moves.back();
    man->marks |= MarkCapture;
    ReplaceCaptureList(model, man, "aa");
    SetMoveRating(model, man, MoveRating::Interesting);
    EXPECT_EQ(Text(man, 0, MoveStylePlain), " " + Squares(man) + "+ !?");
    EXPECT_EQ(Text(man, 0, MoveStylePlain, true), NameOf(man->to) + " !?") << "the short form has no capture mark";
    EXPECT_EQ(MoveLabel("KabcdP", *game, man, false), "3... " + Squares(man) + "+ !?");
    EXPECT_EQ(MoveText(MoveTextOptions{"KabcdP", true}, *game, man, 0, MoveStyleRTF, false, false),
              " " + Squares(man) + "+ !?");
    // The hand-edited marks and lists must still leave the game passing the suite's soundness
    // check.
    EXPECT_SOUND(*game);
}

} // namespace
} // namespace notation_test
