// The ECH and WTF reader: properties, branches, modes, and damaged text, which
// gives error-list entries and a sound game, never a crash.

#include "ech_squares.h"
#include "game/game_test_support.h"
#include "notation/ech_reader.h"
#include "notation/ech_writer.h"
#include "notation/fen.h"
#include "support/other_layout_variant.h"

#include <random>

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Joins the letter names of two squares into a move value as B[...] and W[...] take it,
// from-square first; the tests treat each move value as four letters.
std::string M(int from, int to) { return SquareLetters(from) + SquareLetters(to); }

// GM and SZ both follow n, so the variant name and the size written here always agree and the
// reader raises no board-size entry for the prologue.
const std::string Prologue = "(\r\nGM[" + std::string(n == 11 ? "Tawlbwrdd" : n == 9 ? "Tablut" : "Brandubh") +
                            "]\r\nSZ[" + std::to_string(n) + "]\r\n";
// XC[] closes the header: an FN after it is read as a composition node, and capture lists after
// ':' in move values are taken from the text only when it is present.
const std::string Header = Prologue + "XC[]\r\n";

// Where the moves of the tests start: a Black man on a1 and a White man on b1
// unless a test names other squares, Black to move. A move is read only from a
// piece of the side to move onto an empty square, and the start layouts of the
// board sizes share no such square.
std::string Placement(std::initializer_list<int> black = {A(1)}, std::initializer_list<int> white = {B(1)})
{
    // Value-initialised, so every square starts at zero, which the start-layout checks further
    // down treat as empty.
    Board board{};
    for (int square : black)
        board[std::size_t(square)] = AttackerMan;
    for (int square : white)
        board[std::size_t(square)] = DefenderMan;
    // The side field " b" leaves Black to move at the root; the trailing fields are the usual FEN
    // counters.
    return "FN[" + BoardToFEN(board) + " b - - 0 1]\r\n";
}
// A header whose position (FN) holds the men the moves take.
const std::string Placed = Prologue + Placement() + "XC[]\r\n";

// A FEN placement of the empty board.
std::string EmptyPlacement()
{
    // Each row is written as a single run count, joined by '/'; if n were 9, the result would be
    // "9/9/9/9/9/9/9/9/9".
    std::string text = std::to_string(n);
    for (int row = 1; row < n; ++row)
        text += "/" + std::to_string(n);
    return text;
}

// Read and ReadInto share the cursor field, so calls in a row walk through a text holding several
// games; a test that starts a new text sets cursor back to 0 first.
class EchReaderTest : public GameTest {
protected:
    // Reads the game at the cursor into a new game, as loading does.
    SGridFrame& Read(const std::string& text, GameReadMode mode = GameReadFull, const std::string& fileName = "",
                     int number = 1)
    {
        // Each call makes a fresh game, so earlier references stay valid and comparable, as in the
        // round-trip tests.
        SGridFrame& game = NewGame();
        ReadInto(game, text, mode, fileName, number);
        return game;
    }

    int ReadInto(SGridFrame& game, const std::string& text, GameReadMode mode = GameReadFull, const std::string& fileName = "",
                 int number = 1)
    {
        // The working board starts from the game's own start board, and the reader moves it along
        // as it enters moves.
        Board working;
        game.GetStartBoard(working);
        const GameReadResult result = Do_FileECH({.game = game, .board = working, .mode = mode, .text = text,
                                                  .cursor = cursor, .fileName = fileName, .gameNumber = number});
        // returned starts at -1 in the field, so a test can tell that no read has run yet.
        returned = result.read ? 1 : 0;
        cursor = result.cursor;
        // currentGame is overwritten only when the reader marks a game, so it keeps its earlier
        // value across reads of unmarked games.
        if (result.marked)
            currentGame = result.marked;
        // A header-only read leaves the moves unparsed, so the working-board check runs only once
        // moves have been read.
        if (returned && game.MovesParsed()) {
            EXPECT_EQ(working, PositionAt(game, game.Current())) << "the working board is the current position";
        }
        return returned;
    }

    static std::string Write(const SGridFrame& game)
    {
        std::string file;
        WriteECH(game, file, false);
        return file;
    }

    // The error list lives in the model and is never reset by a read, so loops clear it before
    // each case.
    std::vector<std::string> Errors() const { return model.ErrorList.Texts(); }
    const std::vector<ReadFault>& Faults() const { return model.ErrorList.Faults(); }

    std::size_t cursor = 0;
    SGridFrame* currentGame = nullptr;
    int returned = -1;
};

// None of these texts holds a named property, so none gives a game; "( [value] )" has a value but
// no name before it.
TEST_F(EchReaderTest, NothingToReadGivesZero)
{
    for (const char* text : {"", "  \r\n", "no game here", "( )", "(\r\n;\r\n)", "( [value] )"}) {
        cursor = 0;
        SGridFrame& game = NewGame();
        Board working{};
        EXPECT_FALSE(Do_FileECH({.game = game, .board = working, .text = text, .cursor = cursor}).read) << text;
    }
    // "(GM[x])" is seven bytes long, so a cursor of 7 is already at the end of the text and
    // nothing is read.
    cursor = 7;
    EXPECT_EQ(ReadInto(NewGame(), "(GM[x])"), 0) << "at the end of the text";
}

TEST_F(EchReaderTest, GamesOneAfterAnother)
{
    const std::string first = Placed + "PB[One]\r\nB[" + M(A(1), A(2)) + "])\r\n\r\n";
    const std::string text = first + Placed + "PB[Two]\r\nXS[]\r\n)\r\n";
    SGridFrame& one = Read(text);
    EXPECT_EQ(returned, 1);
    // first ends with ")\r\n\r\n", so minus 4 puts the cursor just after ')', and the blank lines
    // are left for the next read.
    EXPECT_EQ(cursor, first.size() - 4) << "behind the closing bracket";
    EXPECT_EQ(one.Tags()[SSGFDetails::Black], "One");
    // The first game has no XS[], so nothing is marked; the second has XS[], so it becomes
    // currentGame.
    EXPECT_EQ(currentGame, nullptr);
    SGridFrame& two = Read(text);
    EXPECT_EQ(two.Tags()[SSGFDetails::Black], "Two");
    EXPECT_EQ(currentGame, &two);
    // The cursor now stands behind the second game, and with no text left the read returns 0.
    EXPECT_EQ(ReadInto(NewGame(), text), 0);
}

TEST_F(EchReaderTest, WhiteMoveFirstEntersAPassByBlack)
{
    // The moves must alternate sides, so a White move with no Black move before it makes the
    // reader put a Black pass in first.
    SGridFrame& game = Read(Placed + "W[" + M(B(1), B(2)) + "])");
    const std::vector<SMoveNode*> line = DisplayedLine(game);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_TRUE(IsNullMove(line[0]));
    EXPECT_FALSE(WhiteMoved(line[0])) << "Black passed";
    EXPECT_EQ(line[1]->from, B(1));
    EXPECT_TRUE(WhiteMoved(line[1]));
    EXPECT_THAT(Violations(game), IsEmpty());
}

TEST_F(EchReaderTest, EmptyMoveValueIsAPass)
{
    // Both an empty value and one of blanks only are passes, one for each side, and neither gives
    // an entry.
    SGridFrame& game = Read(Placed + "B[] W[ ] B[" + M(A(1), A(2)) + "])");
    const std::vector<SMoveNode*> line = DisplayedLine(game);
    ASSERT_EQ(line.size(), 3u);
    EXPECT_TRUE(IsNullMove(line[0]) && IsNullMove(line[1]));
    EXPECT_FALSE(WhiteMoved(line[0]));
    EXPECT_TRUE(WhiteMoved(line[1]));
    EXPECT_EQ(line[2]->to, A(2));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(EchReaderTest, BlanksInsideAMoveValueAreDropped)
{
    // The blanks before, between and after the two square names are skipped, so the value reads as
    // a move from A(1) to A(3).
    SGridFrame& game = Read(Placed + "B[ " + SquareLetters(A(1)) + " " + SquareLetters(A(3)) + " ])");
    ASSERT_EQ(DisplayedLine(game).size(), 1u);
    EXPECT_EQ(game.Current()->from, A(1));
    EXPECT_EQ(game.Current()->to, A(3));
}

TEST_F(EchReaderTest, BlanksInsideAMoveWithCapturesAreDropped)
{
    const std::string squares = SquareLetters(A(1)) + " " + SquareLetters(A(2));
    // Blanks around ':' are skipped too, and the squares after it are stored as the move's capture
    // list.
    SGridFrame& game = Read(Placed + "B[ " + squares + " : " + SquareLetters(B(5)) + " ])");
    ASSERT_EQ(DisplayedLine(game).size(), 1u);
    EXPECT_EQ(game.Current()->to, A(2));
    std::string captures;
    ASSERT_TRUE(GetCaptureList(model, game.Current(), captures));
    EXPECT_EQ(captures, SquareLetters(B(5)));
}

// What a comment's value holds that is not written as it stands, at every place
// of a long value: an escaped or a bare ']', a backslash, a lone CR.
TEST_F(EchReaderTest, ACommentKeepsItsEscapesWhereverTheyStand)
{
    struct Case {
        std::string value, comment;
    };
    // Each pair is the value as it stands in the file and the comment stored for it: an escaped
    // ']' loses its backslash, a bare ']' not at the end is kept, a doubled backslash becomes one,
    // and a lone CR becomes CRLF, also at the very end.
    const Case cases[] = {
        {"a\\]b", "a]b"},     {"a]b", "a]b"},   {"a\\\\b", "a\\b"}, {"a\rb", "a\r\nb"},
        {"a\r\nb", "a\r\nb"}, {"a\r", "a\r\n"}, {"a\\\\", "a\\"},
    };
    for (const Case& c : cases)
        for (std::size_t filler = 0; filler <= 20; ++filler) {
            const std::string before(filler, 'x');
            cursor = 0;
            // Errors pile up across reads, so each pass clears them before checking for none.
            model.ErrorList.Clear();
            SGridFrame& game = Read(Placed + "C[" + before + c.value + "]\r\n)");
            EXPECT_EQ(GetComment(model, game.Root()).value_or("none"), before + c.comment)
                << c.value << " after " << filler;
            EXPECT_THAT(Errors(), IsEmpty()) << c.value << " after " << filler;
        }
}

TEST_F(EchReaderTest, AnnotationValues)
{
    struct Case {
        const char* values;
        int rating;
        int assessment;
    } cases[] = {
        {"XG[!]XG[+/-]", 1, 1}, {"XG[!!]", 2, 0},         {"XG[?]", 3, 0},   {"XG[??]", 4, 0},
        {"XG[!?]", 5, 0},       {"XG[?!]", 6, 0},         {"XG[+-]", 0, 1},  {"XG[+/=]XG[+=]", 0, 2},
        {"XG[=]", 0, 3},        {"XG[=/+]", 0, 4},        {"XG[=+]", 0, 4},  {"XG[-/+]", 0, 5},
        {"XG[-+]", 0, 5},       {"XG[!]XG[??]", 4, 0},    {"XG[good]", 0, 0}, {"XG[]XG[ !]", 0, 0},
    };
    for (const Case& c : cases) {
        cursor = 0;
        SGridFrame& game = Read(Placed + "B[" + M(A(1), A(2)) + "]" + c.values + ")");
        EXPECT_EQ(int(GetMoveRating(model, game.Current())), c.rating) << c.values;
        EXPECT_EQ(int(GetAssessment(model, game.Current())), c.assessment) << c.values;
        EXPECT_THAT(Violations(game), IsEmpty());
    }
}

TEST_F(EchReaderTest, ResultsCommentsMarksAndTags)
{
    // The text covers escaped brackets and line breaks in PB, BO followed by BN, an escaped
    // backslash in EV, an unknown ZZ, results at the root and on moves, two comments on one move,
    // stored-position slots, bookmarks, XP[] and XF[].
    const std::string text = Placed + "PB[A\\]n\r\nn]\r\nBO[board]\r\nBN[bn]\r\nEV[x\\\\y]\r\nZZ[unknown]\r\n"
                                      "RS[1/2-1/2 agreed]\r\nC[at the root]\r\nXN[]\r\n"
                                      "B[" + M(A(1), A(2)) + "]\r\nRS[1-0]\r\nC[a\\]b]\r\nC[more\r\nlines]\r\n"
                                      "FG[]\r\nBM[3]\r\nXN[7]\r\nXP[]\r\nXN[12]\r\n"
                                      "W[" + M(B(1), B(2)) + "]\r\nRS[0-1]\r\nBM[]\r\nXF[])";
    SGridFrame& game = Read(text);
    const std::vector<SMoveNode*> line = DisplayedLine(game);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(game.Tags()[SSGFDetails::Black], "A]n\r\nn");
    EXPECT_EQ(game.Tags()[SSGFDetails::Board], "bn") << "BN is BO";
    EXPECT_EQ(game.Tags()[SSGFDetails::Event], "x\\y");
    EXPECT_EQ(GetResultMark(model, game.Root()), GameResult::Draw);
    // RS after a move marks that node, so each side's result lands on its own move.
    EXPECT_EQ(GetResultMark(model, line[0]), GameResult::BlackWins);
    EXPECT_EQ(GetResultMark(model, line[1]), GameResult::WhiteWins);
    EXPECT_EQ(*GetComment(model, game.Root()), "at the root");
    // The second C is joined to the first with a blank line between them.
    EXPECT_EQ(*GetComment(model, line[0]), "a]b\r\n\r\nmore\r\nlines") << "a second C extends the comment";
    EXPECT_TRUE(line[0]->marks & MarkPrintDiagram);
    EXPECT_EQ(game.GetStoredPosition('0'), game.Root()) << "XN[] is slot 0";
    // Slots are single characters, so XN[7] stores line[0] and the two-digit XN[12] stores
    // nothing.
    EXPECT_EQ(game.GetStoredPosition('7'), line[0]) << "XN[12] is ignored";
    ASSERT_EQ(game.Bookmarks().size(), 2u);
    // BM[] takes the lowest number not in use, 4 here, because 3 is taken; in the list the BM[]
    // entry comes first and the BM[3] entry last.
    EXPECT_EQ(game.Bookmarks().front().bookmarkNumber, 4) << "BM[] takes the next free number";
    EXPECT_EQ(game.Bookmarks().back().bookmarkNumber, 3);
    // XP[] stands after the first move, so that move is primary, while the current node is the end
    // of the displayed line.
    EXPECT_EQ(game.Primary(), line[0]);
    EXPECT_EQ(game.Current(), line[1]);
    EXPECT_TRUE(game.ShownReversed());
    EXPECT_TRUE(game.MovesParsed());
    // BN gives the board a second time: the later value is kept, and both are named.
    ASSERT_EQ(model.ErrorList.Faults().size(), 1u);
    EXPECT_EQ(model.ErrorList.Faults()[0].kind, ReadFaultKind::RepeatedTag);
    EXPECT_EQ(model.ErrorList.Faults()[0].subject, "BN");
    EXPECT_EQ(model.ErrorList.Faults()[0].dropped, "board");
    // Violations checks the game that was built, and every test here expects it to find nothing.
    EXPECT_THAT(Violations(game), IsEmpty());
}

TEST_F(EchReaderTest, VariantFromGM)
{
    struct Case {
        const char* name;
        Variant variant; // a name of none keeps the default
    } cases[] = {{"Brandubh", Variant::Brandubh},   {"Tablut", Variant::Tablut},
                 {"Tawlbwrdd", Variant::Tawlbwrdd}, {"Hnefatafl", Variant::Hnefatafl},
                 {"Trondheim", Variant::Trondheim}, {"Foteviken9", Variant::Foteviken9},
                 {"Foteviken", Variant::Foteviken}, {"Ealdfaeder", Variant::Ealdfaeder},
                 {"hnefatafl", DefaultVariant},     {"Chess", DefaultVariant}};
    // Names are matched exactly, so the lower-case name and an unknown one both leave
    // DefaultVariant.
    for (const Case& c : cases) {
        cursor = 0;
        SGridFrame& game = Read(std::string("(GM[") + c.name + "])");
        EXPECT_EQ(game.Rules().GetVariant(), c.variant) << c.name;
    }
}

TEST_F(EchReaderTest, CaptureListsFromTheTextOnlyWithXC)
{
    const std::string move = "B[" + M(A(1), A(2)) + ":" + SquareLetters(B(5)) + "]";
    SGridFrame& with = Read(Placed + move + ")");
    std::string captures;
    ASSERT_TRUE(GetCaptureList(model, with.Current(), captures));
    EXPECT_EQ(captures, SquareLetters(B(5)));

    cursor = 0;
    // Without XC[] the text after ':' is not used; the capture list comes from the rules, and with
    // nothing on B(5) they find nothing.
    SGridFrame& without = Read("(GM[x]" + Placement() + move + ")");
    EXPECT_FALSE(GetCaptureList(model, without.Current(), captures)) << "the rules find nothing to take";

    // Row numbers in a capture list are made letters.
    cursor = 0;
    // A capture square written with a digit row is stored in the letter form SquareLetters gives.
    SGridFrame& digits = Read(Placed + "B[" + M(A(1), A(2)) + ":b5]" + ")");
    ASSERT_TRUE(GetCaptureList(model, digits.Current(), captures));
    EXPECT_EQ(captures, SquareLetters(B(5)));
}

TEST_F(EchReaderTest, CurrentNodeIsTheViewNodeOnlyOnTheDisplayedLine)
{
    // The cases read b1 with two replies for White: w1 followed by b2, and w1x; the first
    // variation becomes the displayed line.
    const std::string b1 = "B[" + M(A(1), A(2)) + "]", w1 = "W[" + M(B(1), B(2)) + "]",
                      b2 = "B[" + M(A(2), A(3)) + "]", w1x = "W[" + M(B(1), B(3)) + "]";
    struct Case {
        std::string moves;
        int currentDepth; // 0 the root
    } cases[] = {
        {b1 + "\r\n( " + w1 + " " + b2 + " )\r\n( " + w1x + " ))", 3},
        {b1 + "XV[]\r\n( " + w1 + " " + b2 + " )\r\n( " + w1x + " ))", 1},
        {b1 + "\r\n( " + w1 + "XV[] " + b2 + " )\r\n( " + w1x + " ))", 2},
        {b1 + "\r\n( " + w1 + " " + b2 + " )\r\n( " + w1x + "XV[] ))", 3},
        {"XV[]" + b1 + " " + w1 + ")", 0},
        {b1 + " " + w1 + ")", 2},
    };
    for (const Case& c : cases) {
        cursor = 0;
        SGridFrame& game = Read(Placed + c.moves);
        EXPECT_EQ(NodeDepth(game.Current()), c.currentDepth) << c.moves;
        // With no XP[] in the text, the primary node follows the current node.
        EXPECT_EQ(game.Primary(), game.Current()) << "no XP[]: the current node is the primary one";
        EXPECT_THAT(Violations(game), IsEmpty()) << c.moves;
    }
}

TEST_F(EchReaderTest, HeaderOnlyModeReadsTagsAndStopsAtTheFirstMove)
{
    const std::string body = "PB[Ann]\r\nFG[]\r\nXP[]\r\nC[root]\r\nBM[2]\r\nXN[1]\r\n\r\nB[" + M(A(1), A(2)) +
                             "]\r\nC[not read]\r\n( W[" + M(B(1), B(2)) + "] )\r\n( W[" + M(B(1), B(3)) + "] ))";
    // In header-only mode the reader stops at the first move, so the root has no next node and the
    // moves stay unparsed.
    SGridFrame& headerOnly = Read(Placed + body, GameReadHeaderOnly);
    EXPECT_EQ(headerOnly.Root()->Next(), nullptr);
    EXPECT_FALSE(headerOnly.MovesParsed());
    EXPECT_EQ(headerOnly.Tags()[SSGFDetails::Black], "Ann");
    EXPECT_TRUE(headerOnly.Root()->marks & MarkPrintDiagram);
    // FG[] is applied in the header, while the root comment, BM and XN are left for the full read.
    EXPECT_FALSE(GetComment(model, headerOnly.Root())) << "comments, bookmarks and stored positions wait";
    EXPECT_TRUE(headerOnly.Bookmarks().empty());
    EXPECT_FALSE(headerOnly.HasStoredPositions());
    // headerLength runs up to and including the line break before "B[", so the first move is the
    // first byte after the header.
    EXPECT_EQ(headerOnly.LazyRead().headerLength, Placed.size() + body.find("\r\nB[") + 2);
    EXPECT_EQ(currentGame, nullptr);
    EXPECT_THAT(Violations(headerOnly), IsEmpty());

    cursor = 0;
    // An XS[] game is read in full even in header-only mode, so its moves, comment, bookmark and
    // slot are all present.
    SGridFrame& marked = Read(Placed + "XS[]\r\n" + body, GameReadHeaderOnly);
    EXPECT_EQ(currentGame, &marked);
    EXPECT_TRUE(marked.MovesParsed());
    EXPECT_EQ(DisplayedLine(marked).size(), 2u);
    // The two replies after the first move give a displayed line of two moves and one alternative.
    EXPECT_EQ(Alternatives(marked.Root()->Next()).size(), 1u);
    EXPECT_EQ(*GetComment(model, marked.Root()), "root");
    EXPECT_EQ(marked.Bookmarks().size(), 1u);
    EXPECT_EQ(marked.GetStoredPosition('1'), marked.Root());
    EXPECT_THAT(Violations(marked), IsEmpty());
}

// A value that lost its ']' runs over the next property's line; it ends at its
// own line end with an entry, and the next property is read as itself.
// Comments keep their line breaks whatever follows them.
TEST_F(EchReaderTest, AValueThatLostItsBracketEndsAtItsLine)
{
    const std::string move = "B[" + M(A(1), A(2)) + "]";
    struct Case {
        const char* what;
        std::string text;
        const char* black;
        const char* white;
        std::size_t moves;
        // Each case gives the expected Black and White tags, the number of displayed moves, and
        // the property as its entry should end, or empty when no entry is expected.
        std::string entry; // the property as the entry shows it, or empty for no entry
    };
    const Case cases[] = {
        {"a player's name",
         Prologue + "PB[Black player 1500\r\nPW[White player 1500]\r\n" + Placement() + "XC[]\r\n\r\n" + move + ")",
         "Black player 1500", "White player 1500", 1, "\r\n\r\nPB[Black player 1500"},
        {"over a blank line and blanks", Prologue + "PB[Ann\n\n  PW[Bob]" + Placement() + "XC[]" + move + ")", "Ann",
         "Bob", 1, "PB[Ann"},
        {"over a no-break space and a form feed",
         Prologue + "PB[Ann\r\n\xC2\xA0\fPW[Bob]" + Placement() + "XC[]" + move + ")", "Ann", "Bob", 1, "PB[Ann"},
        {"a later line of a value", Prologue + "GC[first\r\nsecond\r\nPW[Bob]" + Placement() + "XC[]" + move + ")", "",
         "Bob", 1, "GC[first\r\nsecond"},
        {"a move", Placed + "B[" + M(A(1), A(2)) + "\r\nW[" + M(B(1), B(2)) + "])", "", "", 2,
         "\r\n\r\nB[" + M(A(1), A(2))},
        {"a comment keeps its lines", Placed + "PB[Ann]C[x\r\nPW[y]" + move + ")", "Ann", "", 1, ""},
        {"a line of a value that is no property",
         Prologue + "PB[Ann\r\nLee]\r\nPW[b[1\\]]" + Placement() + "XC[]" + move + ")", "Ann\r\nLee", "b[1]", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.ErrorList.Clear();
        cursor = 0;
        // Game number 3 is passed so the test can check that the entry carries it.
        SGridFrame& game = Read(c.text, GameReadFull, "", 3);
        EXPECT_EQ(game.Tags()[SSGFDetails::Black], c.black);
        EXPECT_EQ(game.Tags()[SSGFDetails::White], c.white);
        EXPECT_EQ(DisplayedLine(game).size(), c.moves);
        // Only the comment case has "C[x", and its comment keeps the next line, PW included, so
        // that PW is not read as a tag.
        if (c.text.find("C[x") != std::string::npos) {
            EXPECT_EQ(GetComment(model, game.Root()).value_or(""), "x\r\nPW[y");
        }
        if (c.entry.empty()) {
            EXPECT_THAT(Errors(), IsEmpty());
            continue;
        }
        ASSERT_EQ(Faults().size(), 1u);
        const ReadFault& fault = Faults()[0];
        EXPECT_EQ(fault.kind, ReadFaultKind::PropertyNotClosed);
        EXPECT_EQ(fault.kept, ReadFaultKept::All);
        EXPECT_EQ(fault.game, 3);
        // subject, '[' and extract rebuild the property as it stood; the fixed prefix lets an
        // expected entry that starts with blank lines match through EndsWith.
        EXPECT_THAT("\r\n\r\n" + fault.subject + "[" + fault.extract, ::testing::EndsWith(c.entry));
        EXPECT_THAT(Violations(game), IsEmpty());
    }
}

// What the writer puts into a value reads back whole, lines that look like
// properties included.
TEST_F(EchReaderTest, ValuesWithLinesLikePropertiesReadBackAsWritten)
{
    SGridFrame& written = NewGame();
    // Each value holds a line break followed by text shaped like a property, brackets, or
    // backslashes, which the writer must escape for them to read back as values.
    written.EditTag(SSGFDetails::Black, "Ann\r\nPW[Bob]");
    written.EditTag(SSGFDetails::Description, "notes\r\n\r\n  XC[]\r\nB[aaab] (\r\nGM[x]");
    written.EditTag(SSGFDetails::Event, "\\\r\nEV[\\]");
    written.SetComment(written.Root(), "x\r\nPW[y]", false);
    written.SetPrimary(written.Root(), false); // as a read game without moves has it
    const std::string text = Write(written);
    model.ErrorList.Clear();
    SGridFrame& read = Read(text);
    for (int tag : {SSGFDetails::Black, SSGFDetails::Description, SSGFDetails::Event})
        EXPECT_EQ(read.Tags()[tag], written.Tags()[tag]) << tag;
    EXPECT_EQ(GetComment(model, read.Root()).value_or(""), "x\r\nPW[y]");
    EXPECT_THAT(Errors(), IsEmpty());
    // Writing the read game again gives the same bytes, so no escape is lost or added on the round
    // trip.
    EXPECT_EQ(Write(read), text);
}

TEST_F(EchReaderTest, MovesOnlyModeKeepsTheTags)
{
    SGridFrame& game = NewGame();
    game.EditTag(SSGFDetails::Black, "Kept");
    // In moves-only mode PB[Ann] in the text is skipped and the tag set before the read stays.
    ReadInto(game, Placed + "PB[Ann]\r\nB[" + M(A(1), A(2)) + "])", GameReadMovesOnly);
    EXPECT_EQ(game.Tags()[SSGFDetails::Black], "Kept");
    EXPECT_EQ(DisplayedLine(game).size(), 1u);
}

TEST_F(EchReaderTest, HeaderLength)
{
    // A move of the start layout, four letters like any other.
    const OpeningSquares opening = Opening(NewGame());
    const std::string move = M(opening.BlackFrom(), opening.BlackTo());
    struct Case {
        std::string text;
        std::size_t length;
    } cases[] = {
        {"(\r\nPB[a]\r\nB[" + move + "])", 10},
        {"(\r\nPB[a] ;B[" + move + "])", 10},
        {"(PB[a]\r\n(;B[" + move + "]))", 8},
        {"(PB[a])", 6},
        {"(PB[a]", 6},
        // Text before the opening bracket belongs to the game's slice, and so to its header.
        {"; note\r\n(PB[a]B[" + move + "])", 14},
    };
    // Counted from where the reading starts, as the slice a save copies is.
    for (const Case& c : cases) {
        cursor = 0;
        SGridFrame& game = Read(c.text);
        EXPECT_EQ(game.LazyRead().headerLength, c.length) << c.text;
        cursor = 0;
        // Four leading bytes of blank text add exactly 4 to the header length.
        SGridFrame& after = Read("\r\n  " + c.text);
        EXPECT_EQ(after.LazyRead().headerLength, c.length + 4) << c.text;
    }
}

TEST_F(EchReaderTest, FenInTheHeaderIsTheRoot)
{
    Board position{};
    position[ThroneSquare] = King;
    position[A(1)] = AttackerMan;
    // The side field " w" sets White to move and the last field gives full move 5, which the root
    // composition keeps.
    const std::string fen = BoardToFEN(position) + " w - - 0 5";
    const std::string text = Prologue + "FN[" + fen + "]\r\nXC[]\r\n\r\nW[" + M(Sq(Centre, Centre), Sq(Centre, 0)) +
                             "] B[" + M(A(1), A(2)) + "])";
    SGridFrame& game = Read(text);
    const FENExtras* root = GetComposition(model, game.Root());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->board, position);
    EXPECT_EQ(root->fullMove, 5);
    // The root counts as a Black move, so the first move in the text belongs to White and needs no
    // pass in front of it.
    EXPECT_FALSE(WhiteMoved(game.Root())) << "White moves first";
    const std::vector<SMoveNode*> line = DisplayedLine(game);
    ASSERT_EQ(line.size(), 2u) << "no pass before White's move";
    EXPECT_TRUE(WhiteMoved(line[0]));
    EXPECT_THAT(Violations(game), IsEmpty());
    // The writer puts FN after SZ and the application property, then XC[] and a blank line before
    // the first move, as the reader expects for a root position.
    EXPECT_THAT(Write(game), HasSubstr("SZ[" + std::to_string(n) + "]\r\nAP[Ulmar" + std::to_string(n) +
                                       ":18]\r\nFN[" + fen + "]\r\nXC[]\r\n\r\nW["));
}

// After the header's XC[] an FN is a composition node of the move text, so that
// a game whose first node is a composition keeps it.
TEST_F(EchReaderTest, FenAfterTheHeaderIsACompositionNode)
{
    Board position{};
    position[ThroneSquare] = King;
    position[A(1)] = AttackerMan;
    const std::string fen = BoardToFEN(position) + " b - - 0 3";
    const std::string text = Header + "\r\nFN[" + fen + "]\r\nC[composed]\r\nB[" + M(A(1), A(2)) + "])";
    SGridFrame& game = Read(text);
    // The FN after XC[] leaves the root untouched and opens the move text with a node of its own.
    EXPECT_EQ(GetComposition(model, game.Root()), nullptr);
    const std::vector<SMoveNode*> line = DisplayedLine(game);
    ASSERT_EQ(line.size(), 2u);
    ASSERT_NE(GetComposition(model, line[0]), nullptr);
    EXPECT_EQ(*GetComment(model, line[0]), "composed");
    // The composition's " b" reads as White having moved, so Black's move follows it directly.
    EXPECT_TRUE(WhiteMoved(line[0])) << "Black to move";
    // The header ends after XC[] and its line break plus the blank line before FN.
    EXPECT_EQ(game.LazyRead().headerLength, Header.size() + 2) << "the FN starts the move text";
    EXPECT_THAT(Violations(game), IsEmpty());
}

TEST_F(EchReaderTest, RefusedMoveTruncatesItsBranch)
{
    // The second variation starts with W[zzzz], which names no playable move, followed by a
    // comment and a nested variation that must go with it.
    const std::string text = "\r\n" + Placed + "B[" + M(A(1), A(2)) + "]\r\n( W[" + M(B(1), B(2)) + "] B[" +
                             M(A(2), A(3)) + "] )\r\n( W[zzzz] B[" + M(A(2), A(4)) + "]\r\nC[dropped]\r\n( W[" +
                             M(B(2), B(4)) + "] ) )\r\n( W[" + M(B(1), B(4)) + "] ))";
    SGridFrame& game = Read(text, GameReadFull, "games.ech", 3);
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_EQ(Errors()[0], "\r\ngames.ech");
    // The line count starts at the leading CRLF, so the variation with zzzz stands on the text's
    // ninth line.
    EXPECT_EQ(Errors()[1], "Error in game number 3 of the ECH collection, on line number 9.\r\nThe following move "
                           "caused the error.\r\n\r\nzzzz\r\n\r\nThe game branch was truncated at this point.");
    // Entries are keyed by game number.
    EXPECT_EQ(model.ErrorList.Keys(), (std::vector<std::uintptr_t>{3}));
    ASSERT_EQ(DisplayedLine(game).size(), 3u);
    const std::vector<SBranchDetails*> alternatives = Alternatives(game.Root()->Next());
    // Everything after the refused move in its variation, comment and nested variation included,
    // is dropped.
    ASSERT_EQ(alternatives.size(), 1u) << "the refused branch added nothing; the next one is read";
    EXPECT_EQ(alternatives[0]->first->to, B(4));
    EXPECT_THAT(Violations(game), IsEmpty());
}

// A move is entered only when it can be played: from a square holding a piece
// of the side to move, onto an empty square; otherwise its branch is truncated
// with the entry of any refused move, and the other branches and the next game
// are read. A move of no squares is a pass and is read. ECH with its capture
// lists, and WTF text (no XC[], ';' between properties) alike.
TEST_F(EchReaderTest, AMoveThatCannotBePlayedIsRefused)
{
    Board start;
    NewGame().GetStartBoard(start);
    const OpeningSquares opening = Opening(NewGame());
    // Scans the start board from square 0 for the first defender man, whose move onto the throne
    // is one of the refused cases.
    int defender = 0;
    while (start[std::size_t(defender)] != DefenderMan)
        ++defender;
    ASSERT_EQ(start[std::size_t(A(1))], 0);
    ASSERT_EQ(start[std::size_t(A(3))], 0);
    ASSERT_EQ(start[std::size_t(ThroneSquare)], King);
    const std::string black = M(opening.BlackFrom(), opening.BlackTo());
    const std::string white = M(opening.WhiteFrom(), opening.WhiteTo());
    // From and to are the same square, a move of no squares, which reads as a pass whatever stands
    // on A(1).
    const std::string pass = M(A(1), A(1));
    const std::string gm = "GM[" + std::string(n == 11 ? "Tawlbwrdd" : n == 9 ? "Tablut" : "Brandubh") + "]SZ[" +
                           std::to_string(n) + "]";
    // White's moves after Black's first.
    struct Case {
        const char* what;
        std::string move;
    };
    const Case cases[] = {
        {"from an empty square", M(A(1), A(3))},
        {"a man onto the king", M(defender, ThroneSquare)},
        {"onto the man Black moved", M(opening.WhiteFrom(), opening.BlackTo())},
        {"White moves a Black man", M(opening.BlackTo(), A(3))},
    };
    // Each case is run once as ECH, with CRLF, XC[] and spaces, and once as WTF, with ';' before
    // each node, LF and no XC[].
    for (bool wtf : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(wtf ? "WTF, " : "ECH, ") + c.what);
            model.ErrorList.Clear();
            cursor = 0;
            const std::string back = M(opening.BlackTo(), opening.BlackFrom());
            const std::string text =
                wtf ? "(;" + gm + "\n;B[" + black + "]\n(;W[" + white + "])\n(;W[" + c.move + "];B[" + back +
                          "])\n(;W[" + pass + "])\n)\n(;" + gm + "PB[Next]\n;B[" + black + "]\n)"
                    : Header + "B[" + black + "]\r\n( W[" + white + "] )\r\n( W[" + c.move + "] B[" + back +
                          "] )\r\n( W[" + pass + "] ))\r\n\r\n" + Header + "PB[Next]\r\nB[" + black + "])";
            SGridFrame& game = Read(text, GameReadFull, "games.ech", 2);
            ASSERT_EQ(Errors().size(), 2u);
            EXPECT_EQ(Errors()[0], "\r\ngames.ech");
            // The refused move stands on the seventh line in ECH and on the fourth in WTF, where
            // the variations are one per line.
            EXPECT_EQ(Errors()[1], "Error in game number 2 of the ECH collection, on line number " +
                                       std::string(wtf ? "4" : "7") +
                                       ".\r\nThe following move caused the error.\r\n\r\n" + c.move +
                                       "\r\n\r\nThe game branch was truncated at this point.");
            const std::vector<SMoveNode*> line = DisplayedLine(game);
            ASSERT_EQ(line.size(), 2u);
            EXPECT_EQ(line[1]->from, opening.WhiteFrom());
            EXPECT_EQ(PositionAt(game, line[1])[std::size_t(ThroneSquare)], King) << "the king stays";
            const std::vector<SBranchDetails*> alternatives = Alternatives(line[0]);
            ASSERT_EQ(alternatives.size(), 1u) << "the refused branch added nothing; the next one is read";
            EXPECT_EQ(alternatives[0]->first, alternatives[0]->last);
            EXPECT_TRUE(IsNullMove(alternatives[0]->first)) << "a pass";
            EXPECT_TRUE(WhiteMoved(alternatives[0]->first));
            EXPECT_THAT(Violations(game), IsEmpty());

            // The cursor stands behind the first game, so this read takes the second one; it is
            // numbered 3 and adds no entry.
            SGridFrame& next = Read(text, GameReadFull, "games.ech", 3);
            EXPECT_EQ(returned, 1);
            EXPECT_EQ(next.Tags()[SSGFDetails::Black], "Next");
            EXPECT_EQ(DisplayedLine(next).size(), 1u);
            EXPECT_EQ(Errors().size(), 2u);
        }
    }
}

TEST_F(EchReaderTest, FenErrors)
{
    Board position{};
    position[ThroneSquare] = King;
    position[A(2)] = AttackerMan;
    const std::string good = BoardToFEN(position);
    // The first FN has the side field "bw", which gives a warning and keeps the position; the
    // second has only two rows, which refuses the node and ends its variation.
    const std::string text = Placed + "B[" + M(A(1), A(2)) + "]\r\n( W[" + M(B(1), B(2)) + "]\r\nFN[" + good +
                             " bw - - 0 4]\r\nB[" + M(A(2), A(3)) + "] )\r\n( W[" + M(B(1), B(3)) +
                             "]\r\nFN[8/8 b]\r\nB[" + M(A(2), A(4)) + "] )\r\n( W[" + M(B(1), B(4)) + "] ))";
    SGridFrame& game = Read(text, GameReadFull, "", 4);
    ASSERT_EQ(Faults().size(), 2u);
    // The warning stands on the eighth line: Placed takes five lines, then b1 and "( W" take two
    // more.
    EXPECT_THAT(Errors()[0], StartsWith("Warning.\r\nError in game number 4 of the collection, on line number 8.\r\n"
                                        "The FEN string is invalid.\r\n( Invalid whose go parameter ).\r\n\r\n"
                                        "The error occurred within the following extract from the file.\r\n\r\n"));
    EXPECT_EQ(Faults()[0].kept, ReadFaultKept::All);
    EXPECT_EQ(Faults()[0].line, 8u);
    EXPECT_EQ(Faults()[1].kept, ReadFaultKept::UpToFault);
    EXPECT_EQ(Faults()[1].line, 11u);
    // The subject reports how many rows were counted against the count expected.
    EXPECT_EQ(Faults()[1].subject, "Program has counted 2 FEN lines.  Should be " + std::to_string(n) + ".");
    for (const ReadFault& fault : Faults()) {
        EXPECT_EQ(fault.kind, ReadFaultKind::BadFEN);
        EXPECT_EQ(fault.reader, ReadFaultReader::ECH);
        EXPECT_EQ(fault.game, 4);
        // Each extract is at most 180 bytes, taken straight from the text, and includes the FN
        // property.
        EXPECT_LE(fault.extract.size(), 180u);
        EXPECT_NE(text.find(fault.extract), std::string::npos) << "an extract of the text";
        EXPECT_THAT(fault.extract, HasSubstr("FN["));
    }

    // The non-fatal error still takes the position, Black to move.
    SMoveNode* w1 = game.Root()->Next()->Next();
    ASSERT_TRUE(w1->Next() && (w1->Next()->marks & MarkComposition));
    EXPECT_EQ(GetComposition(model, w1->Next())->board, position);
    // A side field of "bw" is still read as Black to move.
    EXPECT_TRUE(WhiteMoved(w1->Next()));
    ASSERT_NE(w1->Next()->Next(), nullptr);
    // The fatal one makes no node, and its branch goes no further.
    const std::vector<SBranchDetails*> alternatives = Alternatives(game.Root()->Next());
    // The variation with the bad FN keeps only its White move, and the last variation has one
    // move, so each record's first and last nodes match.
    ASSERT_EQ(alternatives.size(), 2u);
    for (SBranchDetails* record : alternatives)
        EXPECT_EQ(record->first, record->last) << "one move each";
    EXPECT_THAT(Violations(game), IsEmpty());
}

TEST_F(EchReaderTest, FatalFenInTheHeaderTruncatesTheGame)
{
    // With no XC[], FN belongs to the header; one that cannot be read ends the game before any
    // move.
    SGridFrame& game = Read(Prologue + "FN[xyz]\r\nB[" + M(A(1), A(2)) + "])");
    ASSERT_EQ(Faults().size(), 1u);
    EXPECT_EQ(Faults()[0].kind, ReadFaultKind::BadFEN);
    EXPECT_EQ(Faults()[0].kept, ReadFaultKept::UpToFault);
    EXPECT_EQ(game.Root()->Next(), nullptr);
    EXPECT_EQ(GetComposition(model, game.Root()), nullptr);
    EXPECT_THAT(Violations(game), IsEmpty());
}

TEST_F(EchReaderTest, OtherBoardSizeIsReportedOnceAndTheMovesAreRead)
{
    const int other = n == 11 ? 9 : 11;
    SGridFrame& game = Read("(GM[x]SZ[" + std::to_string(other) + "]" + Placement() + "XC[]\r\nB[" + M(A(1), A(2)) +
                                "]B[" + M(A(2), A(3)) + "])",
                            GameReadFull, "", 2);
    ASSERT_EQ(Faults().size(), 1u);
    EXPECT_EQ(Faults()[0].kind, ReadFaultKind::BoardSize);
    EXPECT_EQ(Faults()[0].game, 2);
    EXPECT_EQ(Faults()[0].subject, std::to_string(other));
    EXPECT_EQ(Faults()[0].boardSize, n);
    // Black's two moves in a row get a White pass between them, giving three nodes.
    EXPECT_EQ(DisplayedLine(game).size(), 3u) << "a pass by White between Black's moves";
    EXPECT_THAT(Violations(game), IsEmpty());
}

// A GM property after a move keeps the working board at the current position:
// a pass after it stores that position, not the start layout.
TEST_F(EchReaderTest, VariantAfterAMoveKeepsTheWorkingBoard)
{
    SGridFrame& probe = NewGame();
    const int from = Opening(probe).BlackFrom();
    const int to = Sq(Centre - 1, RowOf(from));
    std::string variant;
    // The GM value is this game's own variant name, so the property names no other variant.
    probe.Rules().GetVariantTagName(variant);
    SGridFrame& game = Read(Header + "B[" + M(from, to) + "]GM[" + variant + "]W[]B[" + M(to, from) + "])");
    const std::vector<SMoveNode*> line = DisplayedLine(game);
    ASSERT_EQ(line.size(), 3u);
    // Black's move changed the board, the pass changes nothing, and moving back gives the root
    // position again, which holds only if the working board followed the moves across the GM.
    EXPECT_NE(PositionAt(game, line[0]), PositionAt(game, game.Root()));
    EXPECT_EQ(PositionAt(game, line[1]), PositionAt(game, line[0])) << "a pass changes nothing";
    EXPECT_EQ(PositionAt(game, line[2]), PositionAt(game, game.Root()));
    EXPECT_THAT(Violations(game), IsEmpty());
}

// The moves of a game stand on its variant's board: a GM property after a move
// changes neither the variant nor the positions already entered.
TEST_F(EchReaderTest, VariantOfAnotherLayoutAfterAMoveIsNotTaken)
{
    Board start;
    NewGame().GetStartBoard(start);
    const std::string other = OtherLayoutVariantName(NewGame());
    if (other.empty())
        GTEST_SKIP() << "every variant starts from the same layout on this board";
    // W[] first gets a Black pass in front of it, so with the last B[] the line holds three
    // passes.
    SGridFrame& game = Read(Header + "W[]GM[" + other + "]B[])");
    EXPECT_EQ(game.Rules().GetVariant(), DefaultVariant);
    const std::vector<SMoveNode*> line = DisplayedLine(game);
    ASSERT_EQ(line.size(), 3u);
    for (SMoveNode* node : line)
        EXPECT_EQ(PositionAt(game, node), start) << "passes change nothing";
    EXPECT_THAT(Violations(game), IsEmpty());
}

// A branch that repeats a move of the displayed line and goes on from it extends
// the displayed line, whatever line was read just before.
TEST_F(EchReaderTest, BranchRepeatingAMoveExtendsItsLine)
{
    const std::string b1 = "B[" + M(A(1), A(2)) + "]", w1 = "W[" + M(B(1), B(2)) + "]",
                      w1x = "W[" + M(B(1), B(3)) + "]", b2 = "B[" + M(A(2), A(3)) + "]";
    // The third variation repeats w1 and adds b2; it continues the displayed line from w1 and adds
    // no alternative.
    SGridFrame& game = Read(Placed + b1 + "\r\n( " + w1 + " )\r\n( " + w1x + " )\r\n( " + w1 + " " + b2 + " ))");
    const std::vector<SMoveNode*> line = DisplayedLine(game);
    ASSERT_EQ(line.size(), 3u);
    EXPECT_EQ(line[2]->to, A(3));
    EXPECT_EQ(line[2]->Prev(), line[1]);
    const std::vector<SBranchDetails*> alternatives = Alternatives(line[0]);
    ASSERT_EQ(alternatives.size(), 1u);
    EXPECT_EQ(alternatives[0]->first, alternatives[0]->last);
    EXPECT_EQ(alternatives[0]->first->to, B(3));
    EXPECT_THAT(Violations(game), IsEmpty());
}

// Damaged text: the reader reports what the format gives a message for, keeps a
// sound game and never reads outside the text.
TEST_F(EchReaderTest, DamagedInput)
{
    const std::string b1 = "B[" + M(A(1), A(2)) + "]", w1 = "W[" + M(B(1), B(2)) + "]";
    struct Case {
        const char* name;
        std::string text;
        std::size_t errors;
        // The expected counts are the entries in the error list and the moves on the displayed
        // line.
        std::size_t displayed; // moves on the displayed line
    } cases[] = {
        {"unclosed brackets", Placed + b1 + "\r\n( " + w1 + "\r\n( (", 1, 2},
        {"unclosed value (the text cut short)", Placed + b1 + "\r\nC[never closed", 1, 1},
        {"value ending in a backslash", Placed + b1 + "\r\nC[x\\", 1, 1},
        {"short move value", Placed + "B[ab] W[" + M(B(1), B(2)) + "]\r\nXP[]\r\n)", 1, 0},
        {"short move before its capture list", Placed + "B[a:bc]" + w1 + ")", 1, 0},
        {"one letter", Placed + "B[a])", 1, 0},
        {"move off the board", Placed + b1 + " W[" + std::string(1, char('a' + n)) + "aab])", 1, 1},
        {"row letter off the board", Placed + "B[a" + std::string(1, char('a' + n)) + "ab])", 1, 0},
        {"bytes as letters", Placed + "B[\x80\xff\x01\x7f])", 1, 0},
        {"illegal but on the board (trusted)", Placed + "B[" + M(A(1), Sq(2, n - 1)) + "])", 0, 1},
        {"fatal FN", Placed + b1 + "\r\nFN[p/p]\r\n" + w1 + ")", 1, 1},
        {"non-fatal FN", Placed + b1 + "\r\nFN[" + EmptyPlacement() + " bw])", 1, 2},
        {"FN with a bad letter", Placed + "FN[" + std::string(std::size_t(n), 'x') + "])", 1, 0},
        {"XN[12]", Placed + b1 + "XN[12]XN[-1]XN[x])", 0, 1},
        {"other board size", "(SZ[" + std::to_string(n + 2) + "]" + Placement() + b1 + ")", 1, 1},
        {"size not a number", "(SZ[big]" + Placement() + b1 + ")", 1, 1},
        {"huge numbers", Placed + b1 + "BM[99999999999999999999]XN[99999999999]SZ[]C[])", 1, 1},
        {"stray brackets", Placed + b1 + "] ]] ) ) )", 0, 1},
        {"binary bytes", std::string("\x00\xff\xfe(", 4) + "GM[\x01\x02]\x80\x81[\x7f]" + Placement() + b1 +
                             std::string("C[\x00\x80\xff]", 6) + w1 + "\xfe)",
         0, 2},
        {"nothing but brackets", "(((((((((())))))))))" + Header + ")", 0, 0},
        {"a long property name",
         "(ABCDEFGHIJKLMNOPQRSTUVWXYZB[" + M(A(1), A(2)) + "]" + Placement() + "XC[]" + b1 + ")", 0, 1},
        {"lower-case names", "(gm[x]" + Placement() + "b[aaab]pb[y]" + b1 + ")", 0, 1},
        {"capture list off the board", Placed + "B[" + M(A(1), A(2)) + ":zz{{a0]" + w1 + ")", 1, 2},
        {"a move onto a piece is refused", Placed + b1 + "W[" + M(B(1), A(2)) + "])", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cursor = 0;
        model.ErrorList.Clear();
        SGridFrame& game = Read(c.text);
        EXPECT_EQ(returned, 1);
        // Whatever the damage, the cursor never passes the end of the text.
        EXPECT_LE(cursor, c.text.size());
        EXPECT_EQ(Errors().size(), c.errors);
        EXPECT_EQ(DisplayedLine(game).size(), c.displayed);
        EXPECT_THAT(Violations(game), IsEmpty());

        // What was kept is written and read back as it stands.
        const std::string written = Write(game);
        cursor = 0;
        SGridFrame& again = Read(written);
        // Writing, reading and writing again must give the same bytes, so what the reader kept can
        // be written back as it stands.
        EXPECT_EQ(Write(again), written);
        EXPECT_THAT(Violations(again), IsEmpty());
    }
}

// Seeded damage to a good text: cut, doubled and changed bytes at random
// places. Every game read is sound and the reading ends inside the text.
TEST_F(EchReaderTest, RandomlyDamagedTextStaysSound)
{
    Board position{};
    position[ThroneSquare] = King;
    // White's first reply takes Black's man on a2; Black goes on with the man on c1.
    const int c1 = Sq(2, n - 1);
    // Two variations cover a capture list, a bookmark, a composition with a slot, an XP[] with
    // nested variations, an escaped bracket in the root comment and passes; the whole game is then
    // doubled so damage can fall in either game.
    const std::string good = Prologue + Placement({A(1), c1}, {B(1)}) +
                             "XC[]\r\nPB[Ann]\r\nXV[]\r\nC[root \\] comment]\r\n\r\nB[" + M(A(1), A(2)) +
                             "]\r\nXG[!]\r\n( W[" + M(B(1), B(2)) + ":" + SquareLetters(A(2)) + "]\r\nBM[2]\r\nB[" +
                             M(c1, Sq(2, n - 2)) + "]\r\nFN[" + BoardToFEN(position) +
                             " w - - 0 3]\r\nXN[4]\r\nW[] )\r\n( W[" +
                             M(B(1), B(3)) + "]\r\nXP[]\r\n( B[" + M(A(2), A(4)) + "] )\r\n( B[] ) ))\r\n\r\n";
    const std::string text = good + good;
    // A fixed seed gives the same damage on every run, so a failure repeats.
    std::mt19937 rng(2024);
    // The inserted bytes are those the format uses for structure or property names, so inserts
    // tend to change how the text parses.
    const char inserts[] = "()[]\\;: \r\nBWFNXC";
    for (int round = 0; round < 300; ++round) {
        std::string damaged = text;
        // Between one and four changes per round: remove up to 8 bytes, insert one byte from the
        // pool, replace one byte with any value, or copy up to 11 bytes from elsewhere in the
        // text.
        for (int k = 1 + int(rng() % 4); k > 0; --k) {
            const std::size_t at = rng() % damaged.size();
            switch (rng() % 4) {
            case 0: damaged.erase(at, 1 + rng() % 8); break;
            // sizeof minus 1 leaves out the string literal's closing NUL.
            case 1: damaged.insert(at, 1, inserts[rng() % (sizeof inserts - 1)]); break;
            case 2: damaged[at] = char(rng() % 256); break;
            default: damaged.insert(at, damaged.substr(rng() % damaged.size(), rng() % 12)); break;
            }
        }
        SCOPED_TRACE(damaged);
        cursor = 0;
        model.ErrorList.Clear();
        // Up to four games are read while text remains; the second read is header-only, so
        // skipping a game body is also tried on damaged text.
        for (int number = 1; number <= 4 && cursor < damaged.size(); ++number) {
            const std::size_t before = cursor;
            SGridFrame& game = Read(damaged, number == 2 ? GameReadHeaderOnly : GameReadFull, "", number);
            // Once a read returns 0 nothing more can be read, and the cursor may not have moved.
            if (!returned)
                break;
            EXPECT_GT(cursor, before) << "each game moves the cursor on";
            EXPECT_LE(cursor, damaged.size());
            EXPECT_THAT(Violations(game), IsEmpty());
        }
        // Clearing the fixture's games keeps the 300 rounds from piling up games.
        games.clear();
    }
}


// A header-only read passes the rest of a game without reading it: it must end
// where a full read ends, with the same header, whatever brackets the values
// and the variations hold.
TEST_F(EchReaderTest, AHeaderOnlyReadEndsWhereAFullReadEnds)
{
    const std::string first = "B[" + M(A(1), A(2)) + "]";
    const std::string reply = "W[" + M(B(1), B(2)) + "]";
    const std::string answer = "B[" + M(A(2), A(3)) + "]";
    const std::string next = Prologue + "PB[Next]\r\n" + Placement() + "XC[]\r\n\r\n" + first + ")\r\n\r\n";
    const std::string bodies[] = {
        first + "\r\nC[a ( b ) c]\r\n" + reply + ")",
        first + "\r\nC[an escaped \\] and ( in it]\r\n" + reply + ")",
        first + "\r\n( " + reply + "\r\n( " + answer + " ) )\r\n" + reply + ")",
        "( " + first + " )\r\n" + first + "\r\n" + reply + ")",
        first + " \\ ; " + reply + "\r\nC[two \\\\] ( " + answer + " ))",
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        const std::string text = Placed + body + "\r\n\r\n" + next;
        cursor = 0;
        SGridFrame& full = Read(text, GameReadFull);
        const std::size_t fullEnd = cursor;
        cursor = 0;
        SGridFrame& headerOnly = Read(text, GameReadHeaderOnly);
        EXPECT_EQ(cursor, fullEnd);
        // Both reads stop just after the body's own closing ')', before the blank lines in front
        // of the next game.
        EXPECT_EQ(cursor, Placed.size() + body.size());
        EXPECT_EQ(headerOnly.LazyRead().headerLength, full.LazyRead().headerLength);
        EXPECT_FALSE(headerOnly.MovesParsed());
        // The cursor left by the header-only read is where the next game begins, so it reads as
        // its own game.
        SGridFrame& after = Read(text, GameReadHeaderOnly);
        EXPECT_EQ(after.Tags()[SSGFDetails::Black], "Next");
    }
}

} // namespace
