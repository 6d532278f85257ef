/*
 * Tests FEN reading and writing against the build's board size n. Each variant's start position
 * must be written and read back unchanged, and composed positions must keep either side to move.
 * The full-move number counts from the nearest composition. CheckFEN's messages and field parsing
 * are pinned case by case. ReadFEN must leave the game and any record it was given untouched on a
 * fatal error, and otherwise register its record as the node's composition. Placement builds n-row
 * placements from one special top row, and Printf formats the checker's expected messages.
 */
#include "notation_support.h"

#include <cstdio>

namespace notation_test {
namespace {

// Formats one or two ints into a 128-byte buffer. The second defaults to 0 and is always passed,
// and printf ignores it when the format uses only one.
std::string Printf(const char* format, int a, int b = 0)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

// n rows of "n" (empty), with `first` as the top row.
std::string Placement(const std::string& first, const std::string& rest = std::to_string(n))
{
    // Starts with the caller's top row and appends n-1 more rows, each after a '/'. For n=7 and
    // first "K6" the result is "K6/7/7/7/7/7/7".
    std::string text = first;
    for (int row = 1; row < n; ++row)
        text += "/" + rest;
    return text;
}

// Adds nothing to NotationTest; it only gives the FEN tests their own suite name.
class FENTest : public NotationTest {};

// Round-trips every variant's start. The root's FEN is the placement plus a fixed tail. Reading
// that text into a fresh game gives Black to move and the same board, with a record registered as
// the root's composition that writes the same FEN again.
TEST_F(FENTest, EveryVariantsStartReadsAndWritesTheSame)
{
    for (const VariantRow& variantRow : VariantTable) {
        const Variant variant = variantRow.variant;
        SCOPED_TRACE(variant);
        SGridFrame& game = NewGame();
        game.SetVariant(variant);
        const Board start = PositionAt(game, game.Root());
        const std::string fen = FENOfNode(game, game.Root(), start);
        // The fixed tail shows that a fresh root has Black to move, no castling or en-passant
        // square, half-move 0 and full move 1.
        EXPECT_EQ(fen, BoardToFEN(start) + " b - - 0 1");

        SGridFrame& read = NewGame();
        const FENResult result = ReadFEN(read, fen);
        EXPECT_TRUE(result.good) << result.message;
        EXPECT_FALSE(result.fatal);
        EXPECT_EQ(result.side, Side::Black);
        FENExtras* extras = result.extras;
        ASSERT_NE(extras, nullptr);
        EXPECT_EQ(extras->board, start);
        EXPECT_EQ(GetComposition(model, read.Root()), extras) << "registered for the current node";
        // Writing from the read game with the stored board must reproduce the text exactly,
        // closing the round trip.
        EXPECT_EQ(FENOfNode(read, read.Root(), extras->board), fen);
    }

    // The builds' own layouts, as text.
    struct Case {
        Variant variant;
        const char* fen;
    };
    std::vector<Case> cases;
    // Pins the start layouts as literal text. The branches are chosen at compile time, so only the
    // variants listed for this build's n are checked.
    if constexpr (n == 11) {
        cases = {{Variant::Tawlbwrdd, "4ppp4/4p1p4/5p5/5P5/pp2PPP2pp/p1pPPKPPp1p/pp2PPP2pp/5P5/5p5/4p1p4/4ppp4"},
                 {Variant::Hnefatafl, "3ppppp3/5p5/11/p4P4p/p3PPP3p/pp1PPKPP1pp/p3PPP3p/p4P4p/11/5p5/3ppppp3"},
                 {Variant::Trondheim, "3ppppp3/11/11/p4P4p/p4P4p/p2PPKPP2p/p4P4p/p4P4p/11/11/3ppppp3"}};
    } else if constexpr (n == 9) {
        cases = {{Variant::Tablut, "3ppp3/4p4/4P4/p3P3p/ppPPKPPpp/p3P3p/4P4/4p4/3ppp3"},
                 {Variant::Ealdfaeder, "3ppp3/4p4/9/p2PPP2p/pp1PKP1pp/p2PPP2p/9/4p4/3ppp3"}};
    } else {
        cases = {{Variant::Brandubh, "3p3/3p3/3P3/ppPKPpp/3P3/3p3/3p3"}};
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        // Writes the layout straight from a rules object rather than through a game, so the layout
        // itself is checked apart from SetVariant.
        EXPECT_EQ(BoardToFEN(SUlmar(c.variant).startLayout.Get()), c.fen);
    }
}

// A drawn position in the top three rows is written with each of four tails, read back and written
// again. The side follows the tail's second character, and the numbers are kept as given, so ' w -
// - 0 17' is written back with 17.
TEST_F(FENTest, ComposedPositionsWithEitherSideToMove)
{
    const Board composed = DrawnBoard("p.....P\n"
                                      ".K.....\n"
                                      "......p\n");
    for (const char* tail : {" b - - 0 1", " w - - 0 1", " w - - 0 17", " b - - 0 9"}) {
        SCOPED_TRACE(tail);
        const std::string fen = BoardToFEN(composed) + tail;
        SGridFrame& game = NewGame();
        const FENResult result = ReadFEN(game, fen);
        ASSERT_TRUE(result.good) << result.message;
        const Side side = result.side;
        FENExtras* extras = result.extras;
        EXPECT_EQ(side, tail[1] == 'b' ? Side::Black : Side::White);
        EXPECT_EQ(extras->sideToMove, side);
        EXPECT_EQ(extras->board, composed);
        EXPECT_EQ(FENOfNode(game, game.Root(), extras->board), fen);
    }
    // Counts of zero are dropped. On n=7 the top row is "p5P" with no trailing digit, while on
    // n=11 it gets "4"; the second row is "1K" plus n-2.
    auto rest = [](int count) { return count > 0 ? std::to_string(count) : std::string(); };
    std::string expected = "p5P" + rest(n - 7) + "/1K" + rest(n - 2) + "/6p" + rest(n - 7);
    // Rows 3 to n-1 are empty, each written as the single count n.
    for (int row = 3; row < n; ++row)
        expected += "/" + std::to_string(n);
    EXPECT_EQ(BoardToFEN(composed), expected);
}

// Black moves first from a fresh root, so the number stays 1 after Black's move and becomes 2 only
// after White's reply.
TEST_F(FENTest, TheFullMoveNumberCountsWhiteMovesFromTheNearestComposition)
{
    SGridFrame& game = NewGame();
    SMoveNode* black = Enter(game, SquareOf("a1"), SquareOf("a2"), EntryPgn);
    ASSERT_NE(black, nullptr);
    SMoveNode* white = Enter(game, SquareOf("b1"), SquareOf("b2"), EntryPgn);
    ASSERT_NE(white, nullptr);
    // Keeps only the text from the first space on, so the side and numbers are compared without
    // the board.
    auto fen = [&](SMoveNode* node) {
        const std::string text = FENOfNode(game, node, PositionAt(game, node));
        return text.substr(text.find(' '));
    };
    EXPECT_EQ(fen(game.Root()), " b - - 0 1");
    EXPECT_EQ(fen(black), " w - - 0 1");
    EXPECT_EQ(fen(white), " b - - 0 2");
    // A null node gives empty text rather than a FEN.
    EXPECT_EQ(FENOfNode(game, nullptr, Board{}), "");

    // A composition inside the line restarts the count from its own number.
    ASSERT_NE(game.EnterComposedPosition(false), nullptr);
    SMoveNode* composition = game.Current();
    FENExtras extras;
    extras.board = DrawnBoard("p......\n");
    extras.sideToMove = Side::White;
    extras.fullMove = 30;
    StoreComposition(model, composition, extras);
    composition->flags &= std::uint8_t(~FlagWhiteMoved);
    SMoveNode* after = Enter(game, SquareOf("c1"), SquareOf("c2"), EntryPgn);
    ASSERT_NE(after, nullptr);
    SMoveNode* next = Enter(game, SquareOf("d1"), SquareOf("d2"), EntryPgn);
    EXPECT_EQ(fen(composition), " w - - 0 30");
    // Counting restarts from the stored number: White's move after the composition raises 30 to
    // 31, and Black's reply keeps 31.
    EXPECT_EQ(fen(after), " b - - 0 31");
    EXPECT_EQ(fen(next), " w - - 0 31");

    // GetFEN writes the current node's FEN, so it must match FENOfNode at the node made current.
    // The root is made current again afterwards.
    game.SetCurrent(white);
    std::string text;
    GetFEN(game, text);
    EXPECT_EQ(text, FENOfNode(game, white, PositionAt(game, white)));
    game.SetCurrent(game.Root());
}

// Pins CheckFEN's result for each malformed input: wrong row counts, rows not summing to n,
// letters other than K, P and p, and bad fields after the placement. Placement errors and an
// unknown side letter are fatal. A second side letter, a bad castling letter and an over-long
// en-passant field are reported without being fatal.
TEST_F(FENTest, CheckFENMessages)
{
    const std::string good = Placement("K" + std::to_string(n - 1));
    const std::string shortRow = Placement(std::to_string(n - 1));
    const std::string full = Placement(std::to_string(n));
    // Keeps the first n-1 full rows and makes only the last row n-1 wide, so the width check must
    // reach the final row.
    const std::string lastShort = full.substr(0, full.rfind('/') + 1) + std::to_string(n - 1);
    // A run of 23 digits, far past the range of an int, is expected to be reported as counting
    // n+1.
    const std::string huge = Placement("99999999999999999999999");
    // Two men around a run of n sum to n+2 squares; for example, n=7 gives "p7p".
    const std::string sum = Placement("p" + std::to_string(n) + "p");
    struct Case {
        std::string text;
        std::string message;
        int fatal;
        bool good;
    };
    // The int fatal column is compared as a bool below. Messages must match byte for byte,
    // including their double spaces and "\r\n".
    const Case cases[] = {
        {good + " b - - 3 12", "", 0, true},
        {good, "", 0, true},
        {"p/p b", Printf("Program has counted %d FEN lines.  Should be %d.", 2, n), 1, false},
        {" " + good, Printf("Program has counted %d FEN lines.  Should be %d.", 1, n), 1, false},
        {good + "/" + std::to_string(n), Printf("Program has counted %d FEN lines.  Should be %d.", n + 1, n), 1,
         false},
        {shortRow + " b", Printf("Program has counted %d inside a line.\r\nShould be %d.", n - 1, n), 1, false},
        {lastShort + " b", Printf("Program has counted %d inside a line.\r\nShould be %d.", n - 1, n), 1, false},
        {huge, Printf("Program has counted %d inside a line.\r\nShould be %d.", n + 1, n), 1, false},
        {sum, Printf("Program has counted %d inside a line.\r\nShould be %d.", n + 2, n), 1, false},
        {Placement("k" + std::to_string(n - 1)), "FEN string contains invalid character 'k'", 1, false},
        {Placement("Q" + std::to_string(n - 1)), "FEN string contains invalid character 'Q'", 1, false},
        {good + " x", "Invalid whose go parameter 'x'", 1, false},
        {good + " bx", "Invalid whose go parameter 'x'", 1, false},
        {good + " bw - - 0 1", "Invalid whose go parameter", 0, false},
        {good + " b KQ - 0 1", "Invalid castling parameter 'K'", 0, false},
        {good + " b - abc 0 1", "The FEN en-passant string has too many characters", 0, false},
        {good + " b x abc", "Invalid castling parameter 'x'", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FENExtras extras;
        const FENResult result = CheckFEN(c.text, extras);
        EXPECT_EQ(result.good, c.good);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.fatal, c.fatal != 0);
    }
    // The string has ten '/' and one '\\', eleven rows in all, so it reads as good only if the
    // backslash separates rows and "10" is read as one run.
    if constexpr (n == 11) {
        FENExtras extras;
        const FENResult result = CheckFEN("11/10p/p10/11/11/11/11/11/11/11\\11 b", extras);
        EXPECT_TRUE(result.good) << "two-digit runs and '\\\\' as a row separator";
        EXPECT_EQ(result.message, "");
    }
}

// Pins how CheckFEN fills the record from the fields after the placement. Missing fields give
// White, empty en passant, 0 and 1, and fields may be split by several spaces. Non-numbers fall
// back to the defaults and a full move of 0 becomes 1. Digits are read up to the first non-digit
// ("12abc" gives 12), huge values become 100000, and an en-passant field is cut to two characters.
TEST_F(FENTest, TheFieldsAfterThePlacement)
{
    const std::string good = Placement("K" + std::to_string(n - 1));
    struct Case {
        std::string tail;
        Side side;
        std::string enPassant;
        int halfMove, fullMove;
    };
    const Case cases[] = {
        {"", Side::White, "", 0, 1},
        {" b", Side::Black, "", 0, 1},
        {" w - e3 5 40", Side::White, "e3", 5, 40},
        {"  b  --  -  7  12", Side::Black, "-", 7, 12},
        {" b - - x y", Side::Black, "-", 0, 1},
        {" b - - 0 0", Side::Black, "-", 0, 1},
        {" b - - 12abc 9z", Side::Black, "-", 12, 9},
        {" b - - 99999999999999999999 99999999999999999999", Side::Black, "-", 100000, 100000},
        {" bw", Side::Black, "", 0, 1},
        {" b - abc 3 4", Side::Black, "ab", 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        FENExtras extras;
        // Only non-fatality is required here; a tail such as " bw" reports an error yet still
        // fills the record.
        EXPECT_FALSE(CheckFEN(good + c.tail, extras).fatal);
        EXPECT_EQ(extras.sideToMove, c.side);
        // enPassant is built into a string up to its first NUL.
        EXPECT_EQ(std::string(extras.enPassant.data()), c.enPassant);
        EXPECT_EQ(extras.halfMove, c.halfMove);
        EXPECT_EQ(extras.fullMove, c.fullMove);
    }
}

// A fatal parse returns no record, leaves the root unmarked and leaves a given record as it was. A
// non-fatal error still reads every field into the given record and returns it. Fields the FEN
// does not carry, such as castling, are kept, and the root is not marked as composed.
TEST_F(FENTest, ReadFENChangesNothingOnAFatalErrorAndTakesThePositionOtherwise)
{
    SGridFrame& game = NewGame();
    FENResult result = ReadFEN(game, "bad");
    EXPECT_FALSE(result.good);
    EXPECT_TRUE(result.fatal);
    EXPECT_EQ(result.extras, nullptr);
    EXPECT_FALSE(game.Root()->marks & MarkComposition);

    FENExtras given;
    given.board = DrawnBoard("K\n");
    given.castling = 7;
    const FENExtras before = given;
    // A P followed by n empties is one square too wide, which is a fatal placement error.
    result = ReadFEN(game, Placement("P" + std::to_string(n)), &given);
    EXPECT_FALSE(result.good);
    EXPECT_TRUE(result.fatal);
    EXPECT_EQ(given.board, before.board) << "a given record is untouched by a fatal error";

    // Not fatal: the position is read, into the given record (castling kept).
    const std::string placement = Placement("pP" + std::to_string(n - 2));
    result = ReadFEN(game, placement + " bw - abc 4 6", &given);
    EXPECT_FALSE(result.good);
    EXPECT_FALSE(result.fatal);
    EXPECT_EQ(result.message, "Invalid whose go parameter");
    EXPECT_EQ(result.extras, &given);
    EXPECT_EQ(given.board, DrawnBoard("pP\n"));
    EXPECT_EQ(given.castling, 7);
    EXPECT_EQ(given.sideToMove, Side::Black);
    EXPECT_EQ(result.side, Side::Black);
    EXPECT_EQ(std::string(given.enPassant.data()), "ab");
    EXPECT_EQ(given.halfMove, 4);
    EXPECT_EQ(given.fullMove, 6);
    EXPECT_FALSE(game.Root()->marks & MarkComposition);

    // Read twice into the same node: one composed position, the newer.
    EXPECT_TRUE(ReadFEN(game, placement + " w").good);
    result = ReadFEN(game, Placement("K" + std::to_string(n - 1)) + " b");
    EXPECT_TRUE(result.good);
    FENExtras* second = result.extras;
    EXPECT_EQ(GetComposition(model, game.Root()), second);
    EXPECT_EQ(second->board, DrawnBoard("K\n"));
    EXPECT_EQ(model.CompositionIndex.ValuesUnder(game.Root()).size(), 1u);
    game.Root()->flags |= FlagWhiteMoved;
    EXPECT_SOUND(game);
}

// Puts twelve piece codes on a board and checks the letters BoardToFEN writes for them. CheckFEN
// then refuses that same text at 'k', its first letter outside K, P and p.
TEST_F(FENTest, TheWriterNamesEveryPieceItKnows)
{
    // Twelve pieces from the top-left square on, running into the second row on the smaller boards.
    const std::uint8_t pieces[] = {5, 6, 130, 129, 65, 33, 9, 17, 66, 34, 10, 18};
    Board board{};
    for (std::size_t i = 0; i < std::size(pieces); ++i)
        board[i] = pieces[i];
    board[SquareIndex(2, 2)] = 7; // no letter: it only ends the run of empty squares
    // The third row reads as 2 then n-3. The letterless square splits the run of empties without
    // adding a character, so that row's digits sum to n-1.
    const std::string odd = "/2" + std::to_string(n - 3) + "/";
    std::string expected;
    if constexpr (n == 11)
        expected = "pPKkqrnbQRN/B10" + odd;
    else if constexpr (n == 9)
        expected = "pPKkqrnbQ/RNB6" + odd;
    else
        expected = "pPKkqrn/bQRNB2" + odd;
    // Compares only the prefix through the third row; the rows after it are plain empty counts.
    EXPECT_EQ(BoardToFEN(board).substr(0, expected.size()), expected);

    FENExtras extras;
    const FENResult result = CheckFEN(BoardToFEN(board), extras);
    EXPECT_FALSE(result.good) << "the checker takes only K, P and p";
    EXPECT_EQ(result.message, "FEN string contains invalid character 'k'");
}

} // namespace
} // namespace notation_test
