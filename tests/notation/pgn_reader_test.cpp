#include "foundation/build_identity.h"
#include "notation_support.h"

#include "notation/diagram_text.h"
#include "notation/pgn_scanner.h"
#include "notation/pgn_token.h"

#include <optional>

namespace notation_test {
namespace {

// Squares named a1..g7 lie on every board; a fixture places the pieces its moves
// take (Placed), since the start layouts of the three boards share no square.
class PGNReaderTest : public NotationTest {
protected:
    SMoveNode* Nth(SGridFrame& game, int plies) const
    {
        SMoveNode* node = game.Root();
        for (int i = 0; i < plies && node; ++i)
            node = node->Next();
        return node;
    }

    static std::string Move(const SMoveNode* node) { return NameOf(node->from) + "-" + NameOf(node->to); }

    // The first node of the newest alternative at the junction.
    SMoveNode* Alternative(const SMoveNode* junction)
    {
        return model.VariationIndex.ValuesUnder(junction)[0]->first;
    }

    // The displayed line as move texts, one blank between.
    std::string MainLine(SGridFrame& game) const
    {
        std::string text;
        for (SMoveNode* node = game.Root()->Next(); node; node = node->Next())
            text += (text.empty() ? "" : " ") + Move(node);
        return text;
    }

    // Every game of a text, read one after the other from its start with a fresh error list.
    std::vector<SGridFrame*> ReadEvery(const std::string& text)
    {
        model.ErrorList.Clear();
        cursor = 0;
        gameNumber = 0;
        std::vector<SGridFrame*> games;
        for (SGridFrame* game = &Read(text); returned; game = &Read(text))
            games.push_back(game);
        return games;
    }
};

TEST_F(PGNReaderTest, ResultTokensMarkTheNodeAndSetThePrimaryNode)
{
    struct Case {
        const char* token;
        GameResult result;
    };
    const Case cases[] = {{"1-0", GameResult::BlackWins},
                          {"0-1", GameResult::WhiteWins},
                          {"1/2-1/2", GameResult::Draw},
                          {"*", GameResult::None}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        cursor = 0;
        SGridFrame& game = Read("[Event \"E\"]\r\n" + Placed({"a1"}, {"a3"}) + "\r\n 1. a1-a2 a3-a4 " + c.token + "\r\n\r\n");
        EXPECT_EQ(returned, 1);
        SMoveNode* last = Nth(game, 2);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(GetResultMark(model, last), c.result);
        EXPECT_EQ(game.Primary(), last);
        EXPECT_EQ(game.Tags()[SSGFDetails::Event], "E");
        EXPECT_SOUND(game);
    }
}

TEST_F(PGNReaderTest, ThePrimaryNodeComesFromXPThenTheFirstResultThenTheLastNode)
{
    SGridFrame& marked = Read(Placed({"a1"}, {"a3"}) + "1. a1-a2\r\n%XP[]\r\n a3-a4 1-0\r\n");
    EXPECT_EQ(marked.Primary(), Nth(marked, 1)) << "a later result leaves the marked node";
    EXPECT_EQ(GetResultMark(model, Nth(marked, 2)), GameResult::BlackWins);

    cursor = 0;
    SGridFrame& firstResult = Read(Placed({"a1", "b1"}, {"a3"}) + "1. a1-a2 ( 1. b1-b2 0-1 ) a3-a4 1-0\r\n");
    ASSERT_NE(Nth(firstResult, 1), nullptr);
    ASSERT_TRUE(firstResult.Root()->flags & FlagJunction);
    const SMoveNode* variation = Alternative(firstResult.Root());
    EXPECT_EQ(firstResult.Primary(), variation) << "the first result token, even in a variation";

    cursor = 0;
    SGridFrame& none = Read(Placed({"a1", "a5"}, {"a3"}) + "1. a1-a2 a3-a4 2. a5-a6\r\n");
    EXPECT_EQ(none.Primary(), Nth(none, 3));
    EXPECT_EQ(MainLine(none), "a1-a2 a3-a4 a5-a6");
    for (SGridFrame* game : {&marked, &firstResult, &none})
        EXPECT_SOUND(*game);
}

TEST_F(PGNReaderTest, MovesCapturesNumbersAndAnnotations)
{
    // Black's capture of two men, a number glued to a move, NAGs and symbols.
    SGridFrame& game = Read(Placed({"e1", "b1", "d1"}, {"e6", "f5", "a2", "c1"}) + "1. e1-e5:e6,f5 $1 $17 12...a2-a3 -/+ 13. b1-b2!? -- c1-c2 = 14. Kd1-d2?? +=\r\n");
    ASSERT_EQ(MainLine(game), "e1-e5 a2-a3 b1-b2 c1-c2 d1-d2");
    SMoveNode* capture = Nth(game, 1);
    std::string captures;
    ASSERT_TRUE(GetCaptureList(model, capture, captures));
    EXPECT_EQ(captures, SquareLetters(SquareOf("e6")) + SquareLetters(SquareOf("f5")));
    EXPECT_EQ(CodeList(model, capture), " r1 a1");
    EXPECT_EQ(CodeList(model, Nth(game, 2)), " a5");
    EXPECT_EQ(CodeList(model, Nth(game, 3)), " r5") << "the composition marker -- sets nothing";
    EXPECT_EQ(CodeList(model, Nth(game, 4)), " a3");
    EXPECT_EQ(CodeList(model, Nth(game, 5)), " r4 a2");
    EXPECT_FALSE(WhiteMoved(Nth(game, 1)));
    EXPECT_TRUE(WhiteMoved(Nth(game, 2)));
    EXPECT_SOUND(game);
}

TEST_F(PGNReaderTest, EveryAnnotationText)
{
    struct Case {
        const char* text;
        const char* codes;
    };
    const Case cases[] = {
        {"!", " r1"},    {"$1", " r1"},   {"!!", " r2"},   {"$3", " r2"},  {"?", " r3"},   {"$2", " r3"},
        {"??", " r4"},   {"$4", " r4"},   {"!?", " r5"},   {"$5", " r5"},  {"?!", " r6"},  {"$6", " r6"},
        {"+/-", " a1"},  {"+-", " a1"},   {"$17", " a1"},  {"+/=", " a2"}, {"+=", " a2"},  {"$15", " a2"},
        {"=", " a3"},    {"$11", " a3"},  {"$12", " a3"},  {"=/+", " a4"}, {"=+", " a4"},  {"$14", " a4"},
        {"-/+", " a5"},  {"-+", " a5"},   {"$16", " a5"},  {"$7", ""},     {"$", ""},      {"!!!", ""},
        {"+", ""},       {"$0017", ""},   {"=/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        cursor = 0;
        SGridFrame& game = Read(Placed({"a1"}, {}) + "1. a1-a2 " + c.text + "\r\n");
        ASSERT_NE(Nth(game, 1), nullptr);
        EXPECT_EQ(CodeList(model, Nth(game, 1)), c.codes);
    }
}

TEST_F(PGNReaderTest, CommentsAttachToTheCurrentNode)
{
    SGridFrame& game = Read(Placed({"a1", "a5"}, {"a3", "b1"}) + "{Root} 1. a1-a2 {first} {second} ; line\r\n"
                           "a3-a4 {multi\r\n%line} ( { dropped before the first move } 1... b1-b2 {in variation} )"
                           " {after the variation} 2. a5-a6 {open");
    ASSERT_EQ(MainLine(game), "a1-a2 a3-a4 a5-a6");
    auto comment = [&](const SMoveNode* node) {
        const auto text = GetComment(model, node);
        return text ? std::string(*text) : std::string("(none)");
    };
    EXPECT_EQ(comment(game.Root()), "Root");
    EXPECT_EQ(comment(Nth(game, 1)), "first\r\n\r\nsecond\r\n\r\nline");
    EXPECT_EQ(comment(Nth(game, 2)), "multi\r\n%line\r\n\r\nafter the variation")
        << "a comment line beginning with % is kept; a comment after a closed variation goes to the node before it";
    const SMoveNode* variation = Alternative(Nth(game, 1));
    EXPECT_EQ(comment(variation), "in variation");
    EXPECT_EQ(comment(Nth(game, 3)), "open") << "a comment the text ends in is kept";
    EXPECT_SOUND(game);
}

TEST_F(PGNReaderTest, ExtensionLinesApplyToTheCurrentNode)
{
    const std::string text = "%XF[]\r\n" + Placed({"a1"}, {"a3"}) +
                             "1. a1-a2\r\n"
                             "%FG[]\r\n"
                             "%  | - diagram lines are skipped |\r\n"
                             "%BM[7]\r\n"
                             "%XN[4]\r\n"
                             " a3-a4\r\n"
                             "%XN[10]\r\n"
                             "%XN[x]\r\n"
                             "%BM[99999999999999999999]\r\n"
                             "%BM[]\r\n"
                             "%AP[Ulmar11:18]\r\n"
                             "%XP[]\r\n"
                             "%XF[]\r\n";
    SGridFrame& game = Read(text);
    EXPECT_TRUE(game.ShownReversed()) << "only the second %XF[] is an extension line";
    ASSERT_EQ(MainLine(game), "a1-a2 a3-a4");
    SMoveNode* first = Nth(game, 1);
    SMoveNode* second = Nth(game, 2);
    EXPECT_TRUE(first->marks & MarkPrintDiagram);
    EXPECT_EQ(game.GetBookmarkNumber(first), 7);
    EXPECT_EQ(game.Bookmarks().size(), 1u) << "a bookmark number out of range is ignored";
    EXPECT_EQ(game.StoredPositionSlot(first), 4);
    EXPECT_EQ(game.StoredPositionSlot(second), -1) << "%XN[d] with d outside 0..9 is ignored";
    EXPECT_EQ(game.Primary(), second);
    EXPECT_SOUND(game);

    cursor = 0;
    SGridFrame& startsWithXF = Read("%XF[]\r\n" + Placed({"a1"}, {}) + "1. a1-a2\r\n");
    EXPECT_FALSE(startsWithXF.ShownReversed()) << "the first line of a game is no extension line";
    EXPECT_EQ(MainLine(startsWithXF), "a1-a2");
}

TEST_F(PGNReaderTest, BookmarkNumberZeroTakesTheNextFreeNumber)
{
    SGridFrame& game = Read(Placed({"a1"}, {"a3"}) + "1. a1-a2\r\n%BM[4]\r\n a3-a4\r\n%BM[0]\r\n");
    EXPECT_EQ(game.GetBookmarkNumber(Nth(game, 2)), 5);
    EXPECT_SOUND(game);
}

TEST_F(PGNReaderTest, TagsAreReadByNameInAnyCase)
{
    SGridFrame& game = Read("[ event   \"  Spaced value  \"]\r\n"
                           "[WHITE \"W \\\"quoted\\\" \\\\ back\"]\r\n"
                           "[Black \"B\"][Site \"S\"][EventDate \"ED\"][Result \"R\"][Date \"D\"][Round \"Rd\"]\r\n"
                           "[Opening \"O\"][ECO \"E\"][BlackELO \"1\"][WhiteELO \"2\"]\r\n"
                           "[Board \"Bd\"][TimeControl \"T\"]\r\n" + Placed({"a1"}, {}) +
                           "[Annotator \"not read\"][TimeControlAndMoreXYZ \"cut name\"][Unknown \"x\"]\r\n"
                           "\r\n1. a1-a2 *\r\n");
    EXPECT_EQ(game.Tags()[SSGFDetails::Event], "Spaced value  ") << "leading blanks dropped, trailing kept";
    EXPECT_EQ(game.Tags()[SSGFDetails::White], "W \"quoted\" \\ back");
    EXPECT_EQ(game.Tags()[SSGFDetails::Black], "B");
    EXPECT_EQ(game.Tags()[SSGFDetails::Site], "S");
    EXPECT_EQ(game.Tags()[SSGFDetails::EventDate], "ED");
    EXPECT_EQ(game.Tags()[SSGFDetails::Result], "R");
    EXPECT_EQ(game.Tags()[SSGFDetails::Date], "D");
    EXPECT_EQ(game.Tags()[SSGFDetails::Round], "Rd");
    EXPECT_EQ(game.Tags()[SSGFDetails::Opening], "O");
    EXPECT_EQ(game.Tags()[SSGFDetails::ECO], "E");
    EXPECT_EQ(game.Tags()[SSGFDetails::BlackELO], "1");
    EXPECT_EQ(game.Tags()[SSGFDetails::WhiteELO], "2");
    EXPECT_EQ(game.Tags()[SSGFDetails::Board], "Bd");
    EXPECT_EQ(game.Tags()[SSGFDetails::TimeControl], "T") << "a name cut to 15 characters is no known name";
    EXPECT_EQ(game.Tags()[SSGFDetails::Annotator], "");
    EXPECT_EQ(MainLine(game), "a1-a2");
}

// A tag pair is one line: a value that ends in a backslash, or that is not
// closed as the editor closes it, takes neither the next line's tag pair nor
// the move text.
// A tag pair not written whole keeps what was read and is named in the error
// list, once, where the tags are read: by its name, what it lacks and the value
// read. Pairs written otherwise but closed (older files) read without a word.
TEST_F(PGNReaderTest, ATagValueEndsOnItsLine)
{
    struct Case {
        const char* what;
        std::string tags;
        const char* black;
        std::optional<TagBreak> broken; // the entry of the pair, none for a pair read without one
        const char* name = "Black";
    };
    const Case cases[] = {
        {"a value that ends in a backslash", "[Black \"path\\\"]\r\n", "path\\", {}},
        {"the same after blanks", "[Black \"path\\\"]  \t\n", "path\\", {}},
        {"a quote left unescaped", "[Black \"He said \"hi\"\"]\r\n", "He said \"hi\"", {}},
        {"no ']'", "[Black \"abc\"\r\n", "abc", TagBreak::ClosingBracket},
        {"no closing quote", "[Black \"abc]\r\n", "abc", TagBreak::ClosingQuote},
        {"neither", "[Black \"abc\r\n", "abc", TagBreak::ClosingQuoteAndBracket},
        {"an empty value left open", "[Black \"\r\n", "", TagBreak::ClosingQuoteAndBracket},
        {"a line break in an older file's value", "[Black \"a\r\nb\"]\r\n", "a\r\nb", {}},
        {"an older value over two line breaks", "[Black \"a\nb\nc\\\"]\n", "a\nb\nc\\", {}},
        {"a tag pair without a value", "[Black \"B\"]\r\n[Annotator]\r\n", "B", TagBreak::Value, "Annotator"},
        {"a tag name alone on its line", "[Black \"B\"]\r\n[ Site \r\n", "B", TagBreak::Value, "Site"},
        {"two pairs on a line", "[Black \"x\\\\\"] [Site \"S\"]\r\n", "x\\", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cursor = 0;
        gameNumber = 0;
        model.ErrorList.Clear();
        const std::string text = c.tags + "[White \"Wname\"]\r\n" + Placed({"a1"}, {}) + "\r\n1. a1-a2 *\r\n";
        SGridFrame& game = Read(text);
        EXPECT_EQ(game.Tags()[SSGFDetails::Black], c.black);
        EXPECT_EQ(game.Tags()[SSGFDetails::White], "Wname");
        EXPECT_EQ(MainLine(game), "a1-a2");
        if (!c.broken) {
            EXPECT_TRUE(model.ErrorList.Empty());
            continue;
        }
        ASSERT_EQ(model.ErrorList.Faults().size(), 1u);
        const ReadFault& fault = model.ErrorList.Faults()[0];
        EXPECT_EQ(fault.kind, ReadFaultKind::BrokenTag);
        EXPECT_EQ(fault.kept, ReadFaultKept::All);
        EXPECT_EQ(fault.game, 1);
        EXPECT_EQ(fault.line, c.name == std::string("Black") ? 1u : 2u);
        EXPECT_EQ(fault.tagBreak, *c.broken);
        EXPECT_EQ(fault.subject, c.name);
        EXPECT_EQ(fault.value, *c.broken == TagBreak::Value ? "" : c.black);
        EXPECT_THAT(ReadFaultText(fault), ::testing::HasSubstr("The tag pair \"" + std::string(c.name) + "\""));

        // Read header first and moves later, as a load does: named once.
        model.ErrorList.Clear();
        cursor = 0;
        gameNumber = 0;
        SGridFrame& lazy = Read(text, GameReadHeaderOnly);
        cursor = 0;
        ReadInto(lazy, text, GameReadMovesOnly);
        EXPECT_EQ(model.ErrorList.Faults().size(), 1u);
        EXPECT_EQ(MainLine(lazy), "a1-a2");
    }
    // An unclosed value stops at an empty line: the moves stay moves.
    cursor = 0;
    model.ErrorList.Clear();
    SGridFrame& open = Read(Placed({"a1"}, {}) + "[Black \"abc\r\n\r\n1. a1-a2 *\r\n");
    EXPECT_EQ(open.Tags()[SSGFDetails::Black], "abc");
    EXPECT_EQ(MainLine(open), "a1-a2");
    ASSERT_EQ(model.ErrorList.Faults().size(), 1u);
    EXPECT_EQ(model.ErrorList.Faults()[0].tagBreak, TagBreak::ClosingQuoteAndBracket);
}

TEST_F(PGNReaderTest, TheVariantTagSetsUpTheRulesAndAFENTagComposesTheRoot)
{
    struct Case {
        const char* name;
        Variant variant;
    };
    const Case cases[] = {
        {"Brandubh", Variant::Brandubh},   {"Tablut", Variant::Tablut},         {"Tawlbwrdd", Variant::Tawlbwrdd},
        {"Hnefatafl", Variant::Hnefatafl}, {"Trondheim", Variant::Trondheim},   {"Foteviken9", Variant::Foteviken9},
        {"Foteviken", Variant::Foteviken}, {"Ealdfaeder", Variant::Ealdfaeder}, {"hnefatafl", DefaultVariant}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cursor = 0;
        SGridFrame& game = Read(std::string("[Variant \"") + c.name + "\"]\r\n\r\n*\r\n");
        EXPECT_EQ(game.Rules().GetVariant(), c.variant);
        EXPECT_EQ(PositionAt(game, game.Root()), SUlmar(c.variant).startLayout.Get());
        EXPECT_FALSE(game.Root()->marks & MarkComposition);
    }

    // White to move in a composed position; a Variant tag after the FEN keeps its board.
    const Board composed = DrawnBoard("p.....P\n.......\n...K...\n");
    const std::string fen = BoardToFEN(composed) + " w - - 0 7";
    cursor = 0;
    const std::string top = std::to_string(n), below = std::to_string(n - 1);
    SGridFrame& game = Read("[FEN \"" + fen + "\"]\r\n[Variant \"Tablut\"]\r\n\r\n1... g" + top + "-g" + below + " 2. a" +
                            top + "-a" + below + "\r\n");
    EXPECT_EQ(game.Rules().GetVariant(), Variant::Tablut);
    EXPECT_EQ(PositionAt(game, game.Root()), composed);
    EXPECT_FALSE(WhiteMoved(game.Root())) << "White moves first";
    EXPECT_TRUE(WhiteMoved(Nth(game, 1)));
    EXPECT_FALSE(WhiteMoved(Nth(game, 2)));
    EXPECT_EQ(PlyOfNode(model, Nth(game, 1)), 14);
    EXPECT_EQ(error, 0);
    EXPECT_SOUND(game);
}

TEST_F(PGNReaderTest, AHeaderOnlyReadThenAMovesOnlyReadGiveTheWholeGame)
{
    const Board composed = DrawnBoard("p.....P\n.......\n...K...\n");
    const std::string top = std::to_string(n), below = std::to_string(n - 1);
    const std::string text = "[Event \"First\"]\r\n"
                             "[Variant \"Tablut\"]\r\n"
                             "[FEN \"" + BoardToFEN(composed) + " b - - 0 3\"]\r\n"
                             "\r\n"
                             "{Root comment}\r\n"
                             "3. a" + top + "-a" + below + " {c} g" + top + "-g" + below + " 1-0\r\n"
                             "\r\n"
                             "[Event \"Second\"]\r\n\r\n*\r\n";
    SGridFrame& game = NewGame();
    ReadInto(game, text, GameReadHeaderOnly);
    const std::size_t secondGame = text.find("[Event \"Second\"]");
    EXPECT_EQ(cursor, secondGame) << "the cursor runs to the next game";
    EXPECT_EQ(gameNumber, 1);
    EXPECT_EQ(game.Tags()[SSGFDetails::Event], "First");
    EXPECT_EQ(game.Rules().GetVariant(), Variant::Tablut);
    EXPECT_EQ(game.Root()->Next(), nullptr) << "no moves in header-only mode";
    EXPECT_FALSE(GetComment(model, game.Root()));
    EXPECT_EQ(game.LazyRead().headerLength, text.find("{Root"));
    EXPECT_EQ(PositionAt(game, game.Root()), composed);
    EXPECT_SOUND(game);

    // The tags changed since: the moves-only read keeps them and reuses the root's composition.
    game.EditTag(SSGFDetails::Event, "Renamed");
    game.SetVariant(Variant::Ealdfaeder);
    cursor = 0;
    gameNumber = 0;
    ReadInto(game, text, GameReadMovesOnly);
    EXPECT_EQ(cursor, secondGame);
    EXPECT_EQ(game.Tags()[SSGFDetails::Event], "Renamed");
    EXPECT_EQ(game.Rules().GetVariant(), Variant::Ealdfaeder);
    EXPECT_EQ(MainLine(game), "a" + top + "-a" + below + " g" + top + "-g" + below);
    EXPECT_EQ(*GetComment(model, game.Root()), "Root comment");
    EXPECT_EQ(PositionAt(game, game.Root()), composed);
    EXPECT_EQ(PlyOfNode(model, Nth(game, 1)), 5);
    EXPECT_EQ(model.CompositionIndex.ValuesUnder(game.Root()).size(), 1u);
    EXPECT_SOUND(game);
}

TEST_F(PGNReaderTest, TheHeaderEndsWhereTheTagSectionEnds)
{
    // A move of the start layout: a FEN tag would be part of the header.
    const std::string move = OpeningMove(NewGame());
    struct Case {
        std::string text;
        std::size_t header;
    };
    const Case cases[] = {
        {"[Event \"E\"]\r\n\r\n1. " + move + " *\r\n", 15},
        {"[Event \"E\"]\r\n\r\n%AP[Ulmar11:18]\r\n {c} 1. " + move + " *\r\n", 15},
        {"[Event \"E\"]\r\n[Round \"2\"]\r\n\r\n{Root} 1. " + move + " *\r\n", 28},
        {"1. " + move + " *\r\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        cursor = 0;
        SGridFrame& game = Read("\r\n  " + c.text);
        EXPECT_EQ(game.LazyRead().headerLength, c.header);
        EXPECT_EQ(cursor, c.text.size() + 4);
    }
}

// A save that renews only the tags puts a new header in front of the old text
// from the header length on: the root's comment and extension lines stay.
TEST_F(PGNReaderTest, ARenewedHeaderKeepsTheRootsCommentAndExtensionLines)
{
    SGridFrame& original = NewGame();
    original.EditTag(SSGFDetails::Event, "Old");
    original.SetComment(original.Root(), "Root comment", true);
    original.AddBookmark(original.Root(), 3);
    original.SetStoredPosition('2', original.Root());
    Board men{};
    men[SquareOf("a1")] = AttackerMan;
    ComposeRoot(original, men, Side::Black);
    original.SetPrimary(Enter(original, SquareOf("a1"), SquareOf("a2"), EntryPgn), false);
    ASSERT_NE(original.Primary(), nullptr);
    const std::string text = Write(original, SaveOptions(true));

    SGridFrame& read = Read(text, GameReadHeaderOnly);
    read.EditTag(SSGFDetails::Event, "New");
    std::string renewed;
    WritePGNHeader(read, renewed, false);
    renewed += text.substr(read.LazyRead().headerLength);

    cursor = 0;
    SGridFrame& again = Read(renewed);
    EXPECT_EQ(again.Tags()[SSGFDetails::Event], "New");
    original.EditTag(SSGFDetails::Event, "New");
    EXPECT_EQ(Tree(again), Tree(original));
    EXPECT_SOUND(again);
}

TEST_F(PGNReaderTest, GamesFollowEachOtherInOneText)
{
    const std::string text = "[Event \"1\"]\r\n" + Placed({"a1"}, {}) +
                             "\r\n1. a1-a2 *\r\n\r\n"
                             "[Event \"2\"]\r\n[Event \"2b\"]\r\n\r\n{tags only, no move}\r\n\r\n"
                             "[Event \"3\"]\r\n[Round \"3\"]\r\n" +
                             Placed({"b1"}, {}) + "\r\n1. b1-b2 1-0\r\n\r\n \t\r\n";
    SGridFrame& first = Read(text);
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(text.compare(cursor, 13, "[Event \"2\"]\r\n"), 0);
    // A tag given twice in one tag section stays in its game, which keeps the later value and names both
    // (a section that begins again with the game's first tag would be the next game's); a tag section after
    // an empty line begins the next game.
    SGridFrame& second = Read(text);
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(gameNumber, 2);
    EXPECT_EQ(text.compare(cursor, 13, "[Event \"3\"]\r\n"), 0);
    SGridFrame& third = Read(text);
    EXPECT_EQ(gameNumber, 3);
    Read(text);
    EXPECT_EQ(returned, 0) << "only white space is left";
    EXPECT_EQ(gameNumber, 3);
    EXPECT_EQ(cursor, text.size());

    EXPECT_EQ(first.Tags()[SSGFDetails::Event], "1");
    EXPECT_EQ(second.Tags()[SSGFDetails::Event], "2b");
    ASSERT_TRUE(GetComment(model, second.Root()));
    EXPECT_EQ(*GetComment(model, second.Root()), "tags only, no move");
    EXPECT_EQ(third.Tags()[SSGFDetails::Event], "3");
    EXPECT_EQ(third.Tags()[SSGFDetails::Round], "3");
    EXPECT_EQ(MainLine(third), "b1-b2");
    ASSERT_EQ(model.ErrorList.Faults().size(), 1u);
    const ReadFault& repeated = model.ErrorList.Faults()[0];
    EXPECT_EQ(repeated.kind, ReadFaultKind::RepeatedTag);
    EXPECT_EQ(repeated.game, 2);
    EXPECT_EQ(repeated.subject, "Event");
    EXPECT_EQ(repeated.dropped, "2");
    EXPECT_EQ(repeated.value, "2b");
}

// A file of tag sections without moves holds a game for each section: a tag the
// game holds already, or a tag section after an empty line, begins the next
// game. Where only the empty line says so (the section repeats none of the
// game's tags), the two may be one game split by the line: an entry says which
// tag began the next game.
TEST_F(PGNReaderTest, TagSectionsWithoutMovesAreGamesOfTheirOwn)
{
    // Nine games: tags apart by `between`, each game ended by `end`, every third with a note.
    auto sections = [](const std::string& between, const std::string& end) {
        std::string text;
        for (int i = 1; i <= 9; ++i)
            text += "[Event \"E" + std::to_string(i) + "\"]" + between + "[Black \"B" + std::to_string(i) + "\"]" +
                    between + (i % 3 == 0 ? "{a note}" + between : "") + end;
        return text;
    };
    const struct {
        const char* name;
        std::string text;
        std::size_t games;
        std::vector<std::string> undecided; // the tags named by an entry
    } cases[] = {
        {"sections apart by empty lines", sections("\r\n", "\r\n\r\n"), 9, {}},
        {"a section to a line", sections(" ", "\r\n"), 9, {}},
        {"all on one line", sections(" ", " "), 9, {}},
        {"LF line ends", sections("\n", "\n\n"), 9, {}},
        {"CR line ends", sections("\r", "\r\r"), 9, {}},
        {"a section that repeats no tag after an empty line", "[Event \"E1\"]\r\n\r\n[Site \"S\"]\r\n", 2, {"Site"}},
        {"the same, with a move after it",
         "[Event \"E1\"]\n\n[Site \"S\"]\n" + Placed({"a1"}, {}) + "\n1. a1-a2 *\n",
         2,
         {"Site"}},
        {"one game's sections on one line", "[Event \"E1\"] [Black \"B1\"] [Site \"S\"]\r\n", 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SGridFrame*> games = ReadEvery(c.text);
        EXPECT_EQ(games.size(), c.games);
        for (std::size_t i = 0; c.undecided.empty() && games.size() == c.games && i < games.size(); ++i) {
            EXPECT_EQ(games[i]->Tags()[SSGFDetails::Event], "E" + std::to_string(i % 9 + 1)) << i;
            EXPECT_EQ(games[i]->Tags()[SSGFDetails::Black], "B" + std::to_string(i % 9 + 1)) << i;
        }
        std::vector<std::string> named;
        for (const ReadFault& fault : model.ErrorList.Faults()) {
            EXPECT_EQ(fault.kind, ReadFaultKind::TagsOnlyGameEnded);
            EXPECT_EQ(fault.game, 1);
            EXPECT_EQ(fault.line, 3u);
            EXPECT_THAT(ReadFaultText(fault), ::testing::HasSubstr("The tag pair \"" + fault.subject + "\""));
            named.push_back(fault.subject);
        }
        EXPECT_EQ(named, c.undecided);
    }
}

// A byte-order mark is blank space wherever it stands between tokens: two at
// the start, one where `cat` joined two files (behind a last line with or
// without its end), one before a '%' line. Games read as without them.
TEST_F(PGNReaderTest, ByteOrderMarksReadAsBlankSpace)
{
    const std::string mark = "\xEF\xBB\xBF";
    const std::string men = Placed({"a1", "b1"}, {});
    const std::string game1 = "[Event \"1\"]\r\n" + men + "\r\n1. a1-a2";
    const std::string game2 = "[Event \"2\"]\r\n" + men + "\r\n1. b1-b2 *\r\n";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"two marks at the start", mark + mark + game1 + " 1-0\r\n\r\n" + game2},
        {"marks on lines of their own", mark + "\r\n" + mark + "\r\n" + game1 + " 1-0\r\n\r\n" + game2},
        {"a mark before game 2", game1 + " 1-0\r\n\r\n" + mark + game2},
        {"a mark after a result without a line end", game1 + " 1-0" + mark + game2},
        {"a mark after a move and a result", game1 + mark + " 1-0\r\n" + mark + mark + game2},
        {"a mark between the tags", "[Event \"1\"]" + mark + "\r\n" + mark + men + "\r\n1. a1-a2 1-0\r\n\r\n" + game2},
        {"a mark before a '%' line", game1 + "\r\n" + mark + "%XP[]\r\n 1-0\r\n\r\n" + game2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SGridFrame*> games = ReadEvery(c.text);
        EXPECT_EQ(games.size(), 2u);
        if (games.size() != 2u)
            continue;
        EXPECT_EQ(games[0]->Tags()[SSGFDetails::Event], "1");
        EXPECT_EQ(games[1]->Tags()[SSGFDetails::Event], "2");
        EXPECT_EQ(MainLine(*games[0]), "a1-a2");
        EXPECT_EQ(MainLine(*games[1]), "b1-b2");
        EXPECT_EQ(GetResultMark(model, games[0]->Root()->Next()), GameResult::BlackWins);
        EXPECT_TRUE(model.ErrorList.Empty());
        // Read header first, as a load does, each game ends where it ended read whole.
        const std::size_t end = cursor;
        cursor = 0;
        Read(c.text, GameReadHeaderOnly);
        const std::size_t firstEnd = cursor;
        cursor = 0;
        Read(c.text);
        EXPECT_EQ(cursor, firstEnd);
        Read(c.text, GameReadHeaderOnly);
        EXPECT_EQ(cursor, end);
    }
}

// A result run on into the next game's '[' (pasted on one line, or a file's
// last line without a line end followed by another game) ends there: the next
// game and its tags are not lost. Anything else keeps its '[' as it did.
TEST_F(PGNReaderTest, ATokenRunOnIntoABracketEndsWhereTheNextGameBegins)
{
    const std::string men = Placed({"a1", "b1", "c1", "d1"}, {});
    const std::string text = "[Event \"1\"][Black \"A\"]" + men + "1. a1-a2 0-1[Event \"2\"]" + men + "1. b1-b2 *[Event \"3\"]" +
                             men + "1. c1-c2!? 1/2-1/2[Event \"4\"]" + men + "1. d1-d2 $1 1.1-0[Event \"5\"]";
    std::vector<SGridFrame*> games;
    while (true) {
        SGridFrame& game = Read(text);
        if (!returned)
            break;
        games.push_back(&game);
    }
    ASSERT_EQ(games.size(), 5u);
    for (std::size_t i = 0; i < games.size(); ++i)
        EXPECT_EQ(games[i]->Tags()[SSGFDetails::Event], std::to_string(i + 1));
    EXPECT_EQ(games[0]->Tags()[SSGFDetails::Black], "A");
    EXPECT_EQ(MainLine(*games[0]), "a1-a2");
    EXPECT_EQ(GetResultMark(model, games[0]->Root()->Next()), GameResult::WhiteWins);
    EXPECT_EQ(GetMoveRating(model, games[2]->Root()->Next()), MoveRating::Interesting);
    EXPECT_EQ(GetMoveRating(model, games[3]->Root()->Next()), MoveRating::Good);
    EXPECT_TRUE(model.ErrorList.Empty());

    // Read header first, as loading does, the games end at the same places.
    for (std::size_t start : {std::size_t(0), text.find("[Event \"2\"]"), text.find("[Event \"4\"]")}) {
        cursor = start;
        Read(text, GameReadFull);
        const std::size_t fullEnd = cursor;
        cursor = start;
        Read(text, GameReadHeaderOnly);
        EXPECT_EQ(cursor, fullEnd) << "from " << start;
    }
}

// A token without two squares (the short form) or with squares off the board is
// refused: the line stops at it, its text is kept as a comment of the node
// before, the reader goes on after the line's closing bracket.
TEST_F(PGNReaderTest, ARefusedMoveStopsItsLineAndIsReported)
{
    const std::string offBoard = std::string(1, char('a' + n)) + "1-a1";
    struct Case {
        std::string bad;
    };
    const Case cases[] = {{"a5"}, {"Kf2"}, {offBoard}, {"a1-a" + std::to_string(n + 1)}, {"z9-z8"}, {"a0-a1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bad);
        cursor = 0;
        gameNumber = 0;
        model.ErrorList.Clear();
        const std::string text = "[Event \"Ev\"]\r\n[White \"Wh\"]\r\n" + Placed({"a1", "b1", "a5"}, {"a3", "b3"}) +
                                 "\r\n1. a1-a2 ( 1. b1-b2 b3-b4 2. " + c.bad +
                                 "  c1-c2 ( 2. d1-d2 ) c3-c4 ) a3-a4 2. a5-a6 *\r\n";
        SGridFrame& game = Read(text);
        EXPECT_EQ(MainLine(game), "a1-a2 a3-a4 a5-a6") << "later moves of the main line are entered where they belong";
        ASSERT_TRUE(game.Root()->flags & FlagJunction);
        SMoveNode* variation = Alternative(game.Root());
        ASSERT_EQ(Move(variation), "b1-b2");
        ASSERT_NE(variation->Next(), nullptr);
        EXPECT_EQ(variation->Next()->Next(), nullptr) << "the variation stops at the refused move";
        const auto kept = GetComment(model, variation->Next());
        ASSERT_TRUE(kept);
        EXPECT_EQ(*kept, std::string(BuildName) + ": bad PGN -\r\n\r\n[ " + c.bad + " c1-c2 ( 2. d1-d2 ) c3-c4 ]");

        ASSERT_EQ(model.ErrorList.Faults().size(), 1u);
        const ReadFault& fault = model.ErrorList.Faults()[0];
        EXPECT_EQ(fault.kind, ReadFaultKind::MoveRefused);
        EXPECT_EQ(fault.kept, ReadFaultKept::UpToFault);
        EXPECT_EQ(fault.file, "test.pgn");
        EXPECT_EQ(fault.game, 1);
        EXPECT_EQ(fault.line, 5u);
        EXPECT_EQ(fault.subject, c.bad) << "the move as the file holds it";
        EXPECT_THAT(fault.extract, ::testing::EndsWith(c.bad + "  c1-c2 ( 2. d1-d2 ) c3-c4 ) a3-a4 2. a5-a6 *\r\n"));
        EXPECT_EQ(fault.event, "Ev");
        EXPECT_EQ(fault.white, "Wh");
        EXPECT_EQ(fault.black, "");
        EXPECT_EQ(error, 0);
        EXPECT_SOUND(game);
    }

    // Without "Bad Continuation" the skipped text is dropped.
    model.badContinuation = false;
    cursor = 0;
    SGridFrame& game = Read(Placed({"a1"}, {"a3"}) + "1. a1-a2 a5 a3-a4\r\n");
    EXPECT_EQ(MainLine(game), "a1-a2");
    EXPECT_FALSE(GetComment(model, Nth(game, 1)));
    EXPECT_SOUND(game);
}

// A move is entered only when it can be played: from a square holding a piece
// of the side to move, onto an empty square. Otherwise it is refused like a move
// that cannot be read, and the rest of the line is kept as text. The path and
// the variant's finer rules stay trusted; a move of no squares is a pass.
TEST_F(PGNReaderTest, AMoveThatCannotBePlayedIsRefused)
{
    Board start;
    NewGame().GetStartBoard(start);
    const int throne = SquareIndex((n - 1) / 2, (n - 1) / 2);
    int attacker = 0, defender = 0;
    while (start[std::size_t(attacker)] != AttackerMan)
        ++attacker;
    while (start[std::size_t(defender)] != DefenderMan)
        ++defender;
    const int empty = SquareIndex(0, n - 3); // a3 on every board
    ASSERT_EQ(start[std::size_t(empty)], 0);
    struct Case {
        const char* what;
        std::string move;
    };
    const Case cases[] = {
        {"from an empty square", "a1-a3"},
        {"a man onto the king", NameOf(attacker) + "-" + NameOf(throne)},
        {"a man onto a White man", NameOf(attacker) + "-" + NameOf(defender)},
        {"Black moves a White man", NameOf(defender) + "-" + NameOf(empty)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cursor = 0;
        gameNumber = 0;
        model.ErrorList.Clear();
        SGridFrame& game = Read("[Event \"Ev\"]\r\n\r\n1. " + c.move + " a2-a3 *\r\n");
        EXPECT_EQ(game.Root()->Next(), nullptr) << "nothing entered";
        Board position;
        PositionAtNode(game, game.Root(), position);
        EXPECT_EQ(position, start) << "the king stays";
        const auto kept = GetComment(model, game.Root());
        ASSERT_TRUE(kept);
        EXPECT_EQ(*kept, std::string(BuildName) + ": bad PGN -\r\n\r\n[ " + c.move + " a2-a3 * ]");
        ASSERT_EQ(model.ErrorList.Faults().size(), 1u);
        const ReadFault& fault = model.ErrorList.Faults()[0];
        EXPECT_EQ(fault.kind, ReadFaultKind::MoveRefused);
        EXPECT_EQ(fault.kept, ReadFaultKept::UpToFault);
        EXPECT_EQ(fault.game, 1);
        EXPECT_EQ(fault.line, 3u);
        EXPECT_EQ(fault.subject, c.move) << "as the file holds it, to be searched for";
        EXPECT_THAT(model.ErrorList.Texts()[1],
                    ::testing::StartsWith("Error in game number 1 of the collection, on line number 3.\r\nThe move '" +
                                          c.move + "' could not be entered."));
        EXPECT_SOUND(game);
    }

    // A move number glued to the move is no part of its name; a capture list is.
    cursor = 0;
    model.ErrorList.Clear();
    Read("[Event \"Ev\"]\r\n\r\n1...a1-a3:b3 *\r\n");
    ASSERT_EQ(model.ErrorList.Faults().size(), 1u);
    EXPECT_EQ(model.ErrorList.Faults()[0].subject, "a1-a3:b3");

    // A pass (the same square twice) is entered, and so is a White man's move off its line: the path is trusted.
    cursor = 0;
    model.ErrorList.Clear();
    const std::string pass = NameOf(0) + "-" + NameOf(0);
    SGridFrame& game = Read("1. " + pass + " " + NameOf(defender) + "-" + NameOf(empty) + " *\r\n");
    EXPECT_EQ(MainLine(game), pass + " " + NameOf(defender) + "-" + NameOf(empty));
    EXPECT_TRUE(model.ErrorList.Empty());
    EXPECT_SOUND(game);
}

// A variation that follows an alternative read before and opens one of its own:
// the moves after it continue the followed alternative, not the new one.
TEST_F(PGNReaderTest, AfterANestedVariationMovesGoOnInTheLineItClosed)
{
    SGridFrame& game = Read(Placed({"a1", "b1", "d1", "e1"}, {"c1"}) + "1. a1-a2 ( 1. b1-b2 c1-c2 ) ( 1. b1-b2 ( 1. d1-d2 ) c1-c2 2. e1-e2 ) *\r\n");
    EXPECT_SOUND(game);
    EXPECT_EQ(MainLine(game), "a1-a2");
    auto alternatives = model.VariationIndex.ValuesUnder(game.Root());
    ASSERT_EQ(alternatives.size(), 2u);
    std::vector<std::string> lines;
    for (SBranchDetails* record : alternatives) {
        std::string line;
        for (SMoveNode* node = record->first; node; node = node->Next())
            line += (line.empty() ? "" : " ") + Move(node);
        lines.push_back(line);
    }
    EXPECT_THAT(lines, ::testing::UnorderedElementsAre("b1-b2 c1-c2 e1-e2", "d1-d2"));
}

// A variation inside an alternative that takes back the alternative's first move
// and repeats the continuation: the moves after it go on from the continuation.
TEST_F(PGNReaderTest, AVariationRepeatingTheContinuationGoesOnFromIt)
{
    SGridFrame& game = Read(Placed({"a1", "b1"}, {"c1"}) + "1. a1-a2 ( 1. b1-b2 ( 1. a1-a2 c1-c2 ) ) *\r\n");
    EXPECT_SOUND(game);
    EXPECT_EQ(MainLine(game), "a1-a2 c1-c2");
    auto alternatives = model.VariationIndex.ValuesUnder(game.Root());
    ASSERT_EQ(alternatives.size(), 1u);
    EXPECT_EQ(alternatives[0]->first, alternatives[0]->last);
    EXPECT_EQ(Move(alternatives[0]->first), "b1-b2");
}

// Reported in the error list, not in a box of its own: a damaged file would
// otherwise stop its load once for every game.
TEST_F(PGNReaderTest, UnbalancedBracketsAreReportedOnceAndTheGameIsKept)
{
    SGridFrame& game = Read(Placed({"a1", "b1", "b3"}, {"a3"}) + "1. a1-a2 ( 1. b1-b2 ( 1... b3-b4 a3-a4\r\n");
    EXPECT_EQ(error, 1);
    EXPECT_TRUE(reporter.boxes.empty());
    ASSERT_EQ(model.ErrorList.Texts().size(), 2u);
    EXPECT_EQ(model.ErrorList.Texts()[0], "\r\ntest.pgn");
    EXPECT_EQ(model.ErrorList.Texts()[1],
              "'test.pgn'\r\n\r\nWarning.\r\nBad PGN formatting detected.\r\nThere are an irregular number of "
              "variation brackets in game number 1 of the collection.\r\nNumbers of '(', ')' are 2 0");
    EXPECT_EQ(MainLine(game), "a1-a2");
    EXPECT_EQ(game.Current(), Nth(game, 1)) << "the outermost saved node is current again";
    EXPECT_SOUND(game);

    model.ErrorList.Clear();
    cursor = 0;
    SGridFrame& closes = Read(Placed({"a1"}, {"a3"}) + "1. a1-a2 ) ) a3-a4\r\n");
    EXPECT_EQ(MainLine(closes), "a1-a2 a3-a4");
    ASSERT_EQ(model.ErrorList.Faults().size(), 1u);
    EXPECT_EQ(model.ErrorList.Faults()[0].kind, ReadFaultKind::UnbalancedBrackets);
    EXPECT_EQ(model.ErrorList.Faults()[0].opens, 0);
    EXPECT_EQ(model.ErrorList.Faults()[0].closes, 2);
    EXPECT_TRUE(reporter.boxes.empty());
    EXPECT_SOUND(closes);
}

TEST_F(PGNReaderTest, FENErrorsAreReportedWithTheExtract)
{
    const std::string fatalText = "[Event \"Ev\"]\r\n[Black \"?\"]\r\n[FEN \"bad\"]\r\n\r\n1. a1-a2 *\r\n\r\n"
                                  "[Event \"Next\"]\r\n" + Placed({"b1"}, {}) + "\r\n1. b1-b2 *\r\n";
    SGridFrame& fatal = Read(fatalText);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(fatal.Root()->Next(), nullptr) << "a fatal FEN error stops the entering of moves";
    EXPECT_EQ(fatal.Tags()[SSGFDetails::Event], "Ev") << "the tags are still taken";
    EXPECT_EQ(fatalText.compare(cursor, 15, "[Event \"Next\"]\r"), 0) << "the move token still ends the header";
    ASSERT_EQ(model.ErrorList.Texts().size(), 2u);
    char expected[512];
    std::snprintf(expected, sizeof expected, "Program has counted 1 FEN lines.  Should be %d.", n);
    EXPECT_EQ(model.ErrorList.Texts()[1],
              "Error in game number 1 of the collection, on line number 3.\r\nThe FEN string is invalid.\r\n( " +
                  std::string(expected) +
                  " ).\r\nThe error occurred within the following extract from the file.\r\n\r\n" +
                  fatalText.substr(0, 180) + "\r\n\r\nThe variation was truncated at this point.\r\nEvent    \t= Ev");
    EXPECT_SOUND(fatal);
    SGridFrame& next = Read(fatalText);
    EXPECT_EQ(next.Tags()[SSGFDetails::Event], "Next");
    EXPECT_EQ(MainLine(next), "b1-b2");

    // A warning: the position is still taken (Black to move from "bw").
    model.ErrorList.Clear();
    cursor = 0;
    gameNumber = 0;
    const Board composed = DrawnBoard("p.....P\n.......\n...K...\n");
    const std::string warningText = "[FEN \"" + BoardToFEN(composed) + " bw\"]\r\n1. a" + std::to_string(n) + "-a" + std::to_string(n - 1) + " *\r\n";
    SGridFrame& warned = Read(warningText, GameReadFull, "");
    EXPECT_EQ(error, 1);
    EXPECT_EQ(PositionAt(warned, warned.Root()), composed);
    EXPECT_TRUE(WhiteMoved(warned.Root()));
    EXPECT_EQ(MainLine(warned), "a" + std::to_string(n) + "-a" + std::to_string(n - 1));
    ASSERT_EQ(model.ErrorList.Texts().size(), 1u) << "no file name line without a file name";
    EXPECT_EQ(model.ErrorList.Faults()[0].kept, ReadFaultKept::All) << "the position is taken";
    EXPECT_EQ(model.ErrorList.Texts()[0],
              "Warning.\r\nError in game number 1 of the collection, on line number 1.\r\nThe FEN string is "
              "invalid.\r\n( Invalid whose go parameter ).\r\nThe error occurred within the following extract "
              "from the file.\r\n\r\n" +
                  warningText);
    EXPECT_SOUND(warned);
}

// The game ends with the text wherever the text ends: in a tag, a token or a comment.
TEST_F(PGNReaderTest, TextEndingAnywhereLeavesTheCursorAtItsEnd)
{
    const std::string texts[] = {
        "[Event \"E\"",        "[Event \"E",     "[Ev",          "1. a1-a2",        "1. a1-a2 {open",
        "1. a1-a2 $1",         "1. a1-a2 ; line", "1. a1-a2 %x", "1. a1-a2\r\n%BM[3", "1. a1-a2 (",
        "1. a1-a2:",           "1. a1-a2 !",
    };
    for (const std::string& ending : texts) {
        SCOPED_TRACE(ending);
        const std::string text = Placed({"a1"}, {}) + ending;
        cursor = 0;
        SGridFrame& game = Read(text);
        EXPECT_EQ(returned, 1);
        EXPECT_EQ(cursor, text.size());
        EXPECT_LE(game.LazyRead().headerLength, text.size());
        EXPECT_SOUND(game);
    }
}


// A header-only read passes the moves of a game without reading them: it must
// end where a full read ends, with the same header, whatever the comments,
// extension lines and tokens hold.
TEST_F(PGNReaderTest, AHeaderOnlyReadEndsWhereAFullReadEnds)
{
    const std::string men = Placed({"a1", "d1", "e1"}, {"b1", "c1"});
    const std::string head = "[Event \"E\"]\r\n[White \"W\"]\r\n" + men + "\r\n";
    const std::string next = "[Event \"Next\"]\r\n" + men + "\r\n1. a1-a2 *\r\n";
    const std::string moves[] = {
        "1. a1-a2 {a comment with [Event \"x\"] in it} b1-b2 *",
        "1. a1-a2 ; a line comment [Event\r\n b1-b2 *",
        "1. a1-a2\r\n%XP[]\r\n%BM[3]\r\n2. b1-b2 *",
        "1. a1-a2 (1. d1-d2 (1. e1-e2) c1-c2) b1-b2 x[y *",
        "1. a1-a2 ( d1-d2 *",
        "1. a1-a2 {open comment [Event \"y\"]",
    };
    for (const std::string& body : moves) {
        SCOPED_TRACE(body);
        const std::string text = head + body + "\r\n\r\n" + next;
        cursor = 0;
        SGridFrame& full = Read(text, GameReadFull);
        const std::size_t fullEnd = cursor;
        cursor = 0;
        SGridFrame& headerOnly = Read(text, GameReadHeaderOnly);
        EXPECT_EQ(cursor, fullEnd);
        EXPECT_EQ(headerOnly.LazyRead().headerLength, full.LazyRead().headerLength);
        EXPECT_EQ(headerOnly.Tags()[SSGFDetails::White], "W");
    }
}

// After a variation of the last move read, the next move goes on from that move,
// not from the variation's end.
TEST_F(PGNReaderTest, AfterAVariationTheNextMoveGoesOnFromTheMoveItReplaced)
{
    SGridFrame& game = Read(Placed({"a1", "d1", "e1", "f1"}, {"b1", "c1"}) + "1. a1-a2 b1-b2 ( 1... c1-c2 d1-d2 ( 2. e1-e2 ) ) 2. f1-f2 *\r\n");
    EXPECT_SOUND(game);
    EXPECT_EQ(MainLine(game), "a1-a2 b1-b2 f1-f2");
    auto alternatives = model.VariationIndex.ValuesUnder(game.Root()->Next());
    ASSERT_EQ(alternatives.size(), 1u);
    EXPECT_EQ(Move(alternatives[0]->first), "c1-c2");
    EXPECT_EQ(Move(alternatives[0]->last), "d1-d2");
}

} // namespace
} // namespace notation_test

namespace notation_test {
namespace {

// The scanner's tokens, with what each carries.
TEST(PgnScannerTest, TakesTheTextApartIntoTokens)
{
    using Kind = PgnToken::Kind;
    const std::string text = "[ Event \"a\\\"b\\\\\" ]\r\n[Site]\r\n%XF[]\r\n{root}\r\n1. a1-a2!?:b3,c4{glued} "
                             "$12x +- -- ( 2... b1-b2 ; line\r\n) }bad{after} 12 1-0[Event \"next\"]";
    PgnScanner scanner(text, 0);
    struct Expected {
        Kind kind;
        std::string_view text; // the name, word or text the token carries
        bool betweenTokens = false;
    };
    const Expected expected[] = {
        {Kind::TagPair, "EVENT"}, {Kind::TagPair, "SITE"},   {Kind::Extension, "%XF[]"},
        {Kind::Comment, "root", true}, {Kind::MoveNumber, ""}, {Kind::Move, "a1a2!?"},
        {Kind::Comment, "glued"}, {Kind::Nag, "$12"},       {Kind::Symbol, "+-"},
        {Kind::NoMove, "--"},     {Kind::Open, ""},          {Kind::MoveNumber, ""},
        {Kind::Move, "b1b2"},     {Kind::Comment, " line"}, {Kind::Close, ""},
        {Kind::Other, ""},        {Kind::Comment, "after"},  {Kind::Move, "12"},
        {Kind::Result, "10"},     {Kind::NextGame, ""},
    };
    for (const Expected& e : expected) {
        const PgnToken& token = scanner.Next();
        ASSERT_EQ(token.kind, e.kind) << e.text << " at " << token.start;
        std::string_view carried;
        switch (token.kind) {
        case Kind::TagPair: carried = scanner.Name(); break;
        case Kind::Move:
        case Kind::Result: carried = scanner.Word(); break;
        case Kind::Extension:
        case Kind::Comment:
        case Kind::Nag:
        case Kind::Symbol:
        case Kind::NoMove: carried = scanner.Text(); break;
        default: break;
        }
        EXPECT_EQ(carried, e.text);
        if (token.kind == Kind::Comment) {
            EXPECT_EQ(token.betweenTokens, e.betweenTokens) << e.text;
        }
        if (e.text == "EVENT") {
            EXPECT_EQ(scanner.Value(), "a\"b\\") << "the escapes undone";
            EXPECT_TRUE(token.hasValue);
            EXPECT_EQ(token.sectionEnd, text.find("\r\n"));
        }
        if (e.text == "a1a2!?") {
            EXPECT_EQ(scanner.Captures(), "b3c4");
        }
    }
    EXPECT_EQ(scanner.Position(), text.rfind('['));
    EXPECT_TRUE(scanner.MovesBegun());
}

// A comment that never closes is cut where the next game's tags begin, and
// that '[' is the next game; one that closes holds its tag-like lines.
TEST(PgnScannerTest, ACommentLeftOpenEndsWhereTheNextGameBegins)
{
    using Kind = PgnToken::Kind;
    const std::string closed = "{a\r\n[Event \"x\"]\r\nb} *";
    PgnScanner one(closed, 0);
    EXPECT_EQ(one.Next().kind, Kind::Comment);
    EXPECT_EQ(one.Text(), "a\r\n[Event \"x\"]\r\nb");
    EXPECT_EQ(one.Next().kind, Kind::Result);

    const std::string open = "{a\r\n\r\n[Event \"x\"]\r\n\r\n1. a1-a2 *";
    PgnScanner two(open, 0);
    const PgnToken& comment = two.Next();
    EXPECT_EQ(comment.kind, Kind::Comment);
    EXPECT_TRUE(comment.cut);
    EXPECT_EQ(comment.end, open.find('['));
    EXPECT_EQ(two.Next().kind, Kind::NextGame);
    EXPECT_EQ(two.Position(), open.find('['));
}

// The skip over the rest of a game counts the brackets that stand between tokens
// and stops at the next game's '[', wherever in the text they stand: inside a
// long run of plain bytes, after dots, after a result glued to the '['. Brackets
// inside comments and extension lines, and a '[' inside a token, are passed.
TEST(PgnScannerTest, SkipRestOfGameCountsBracketsAndStopsAtTheNextGame)
{
    struct Case {
        std::string body; // what follows a first move
        int opens, closes;
        bool nextGame;
    };
    std::vector<Case> cases = {
        {" x;y x[y b1-b2 ( c ) 1-0\r\n[Event \"n\"]", 1, 1, true},
        {" b1-b2 1-0[Event \"n\"]", 0, 0, true},
        {" b1-b2 ..[Event \"n\"]", 0, 0, true},
        {" b1-b2 a.[Event \"n\"] ( *", 1, 0, false},
        {"\r\n%XP[(]\r\n\xEF\xBB\xBF%BM[(]\r\n b1-b2 50%( *", 1, 0, false},
        {" \xC2\xA0%x( *", 1, 0, false},
        {"\r\n\xC2\xA0%x( *", 1, 0, false},
        {"\r\n\xEF\xBB\xBF%x( *", 0, 0, false},
        {" \xC3\xA9( \xC3\xA9[Event \"n\"] *", 1, 0, false},
        {" b1\xE2\x80\x8B[Event \"n\"]", 0, 0, true},
        {" ( b1-b2", 1, 0, false},
        {" ; ( [Event\r\n b1-b2 ) *", 0, 1, false},
        {" {a ( [Event \"x\"] )} ) *\r\n\r\n[Event \"n\"]", 0, 1, true},
        {" [ 1 ( *", 1, 0, false},
    };
    // A bracket after every length of a run of plain bytes.
    for (std::size_t length = 0; length <= 40; ++length) {
        cases.push_back({" " + std::string(length, 'b') + "(" + std::string(length, '-') + ")" + std::string(length, '.') +
                             "\r\n[Event \"n\"]",
                         1, 1, true});
        cases.push_back({" " + std::string(length, '1') + "%[Event \"n\"] ;(\r\n" + std::string(length, ' ') + "[Event \"n\"]",
                         0, 0, true});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.body));
        const std::string text = "a1-a2" + c.body;
        PgnScanner scanner(text, 0);
        ASSERT_EQ(scanner.Next().kind, PgnToken::Kind::Move);
        const PgnSkipped skipped = scanner.SkipRestOfGame();
        EXPECT_EQ(skipped.opens, c.opens);
        EXPECT_EQ(skipped.closes, c.closes);
        EXPECT_EQ(skipped.nextGame, c.nextGame);
        EXPECT_FALSE(skipped.cut);
        EXPECT_EQ(scanner.Position(), c.nextGame ? text.rfind("[Event \"n\"]") : text.size());
    }
}

// A move word is read from its end: the target square, then the source square.
// A row number of two digits is read when a letter stands before it.
TEST(PgnSquareFromEnd, ReadsSquaresBackwardsAndStopsAtAnythingElse)
{
    const struct {
        const char* word;
        bool found;
        int column, number;
        std::size_t end; // where the cursor stands after the read
    } cases[] = {
        {"e2e4", true, 4, 4, 2}, {"Ka10", true, 0, 10, 1}, {"a1", true, 0, 1, 0},  {"C3", true, 2, 3, 0},
        {"e", false, 0, 0, 1},   {"e4x", false, 0, 0, 3},  {"44", false, 0, 0, 1}, {"", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const std::string_view word = c.word;
        std::size_t end = word.size();
        const std::optional<PgnSquare> square = PgnSquareFromEnd(word, end);
        ASSERT_EQ(square.has_value(), c.found);
        EXPECT_EQ(end, c.end);
        if (square) {
            EXPECT_EQ(square->column, c.column);
            EXPECT_EQ(square->number, c.number);
        }
    }
    // Two squares in a row, as a move token names them.
    const std::string_view move = "b3c10";
    std::size_t end = move.size();
    const std::optional<PgnSquare> to = PgnSquareFromEnd(move, end);
    const std::optional<PgnSquare> from = PgnSquareFromEnd(move, end);
    ASSERT_TRUE(to && from);
    EXPECT_EQ(to->column, 2);
    EXPECT_EQ(to->number, 10);
    EXPECT_EQ(from->column, 1);
    EXPECT_EQ(from->number, 3);
    EXPECT_EQ(end, 0u);
}

} // namespace
} // namespace notation_test

namespace {

// Where the first game of a PGN text begins behind text that holds none.
TEST(PgnTextBeforeFirstGame, ANoteEndsWhereTheFirstTagSectionBegins)
{
    const std::string game = "[Event \"E\"]\r\n[Black \"B\"]\r\n\r\n1. a1-a2 *\r\n";
    const struct {
        const char* name;
        std::string text;
        std::optional<std::size_t> first;
    } cases[] = {
        {"a title with a word in brackets", "Club games 2024 [final]\r\n\r\n" + game, 27},
        {"the same without the empty line", "Club games 2024 [final]\r\n" + game, 25},
        {"a '%' line", "% from the club\r\n" + game, 17},
        {"a line holding only a byte-order mark is an empty line",
         "A note\r\n\xEF\xBB\xBF\r\n[Event \"E\"]\r\n1. a1-a2 *\r\n", 13},
        {"moves before the first tag section are a game", "1. a1-a2 *\r\n\r\n" + game, std::nullopt},
        {"a text that begins with its game", game, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PgnTextBeforeFirstGame(c.text, 0), c.first);
    }
}

} // namespace
