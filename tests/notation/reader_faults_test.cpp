// Faults of text that must not reach a file again, and numbers that must follow
// the text: capture lists that are no squares, the root's own annotations in
// ECH, the number of a composition, line numbers of messages.

#include "foundation/build_identity.h"
#include "notation_support.h"

#include "game/text_routines.h"
#include "notation/ech_reader.h"
#include "notation/ech_writer.h"
#include "support/other_layout_variant.h"

namespace notation_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class ReaderFaultsTest : public NotationTest {
protected:
    static std::string ECH(const SGridFrame& game)
    {
        std::string text;
        WriteECH(game, text, false);
        return text;
    }
};

// A capture list is only squares: "]C[injected]XS[]" after ':' must not become
// properties of the ECH file the game is saved into.
TEST_F(ReaderFaultsTest, ACaptureListIsReadOnlyAsSquares)
{
    SGridFrame& read = Read(Placed({"a4"}, {"f4"}) + "1. a4-c4:]C[injected]XS[] f4-f3 *\r\n");
    ASSERT_EQ(model.ErrorList.Faults().size(), 1u);
    EXPECT_EQ(model.ErrorList.Faults()[0].kind, ReadFaultKind::BadCaptureList);
    EXPECT_EQ(model.ErrorList.Faults()[0].kept, ReadFaultKept::All) << "the move is kept without its captures";
    EXPECT_EQ(model.ErrorList.Faults()[0].subject, "a4-c4:]C[injected]XS[]") << "as the file holds it";
    const std::string ech = ECH(read);
    EXPECT_THAT(ech, Not(HasSubstr("injected")));
    SGridFrame& again = ReadECH(ech);
    EXPECT_EQ(marked, nullptr);
    ASSERT_NE(again.Root()->Next(), nullptr);
    ASSERT_NE(again.Root()->Next()->Next(), nullptr) << "White's move is kept";
    EXPECT_EQ(NameOf(again.Root()->Next()->Next()->to), "f3");
    EXPECT_FALSE(GetComment(model, again.Root()->Next()));

    struct Case {
        const char* text;
        bool good;
        const char* pairs;
    } cases[] = {
        {"", true, ""},          {"e6", true, "ef"},       {"e6f5", true, "effe"}, {"eefe", true, "eefe"},
        {"a1", true, "aa"},      {"e0", false, ""},        {"e", false, ""},       {"6e", false, ""},
        {"E6", false, ""},       {"e6]", false, ""},       {"e$16", false, ""},    {"e99999999999", false, ""},
    };
    for (const Case& c : cases) {
        std::string pairs;
        EXPECT_EQ(ParseCaptureText(c.text, pairs), c.good) << c.text;
        if (c.good) {
            EXPECT_EQ(pairs, c.pairs) << c.text;
        }
    }
    std::string pairs;
    EXPECT_FALSE(ParseCaptureText(std::string(1, char('a' + n)) + "1", pairs)) << "a column off the board";
    EXPECT_FALSE(ParseCaptureText("a" + std::to_string(n + 1), pairs)) << "a row off the board";
    EXPECT_EQ(BoardCapturePairs("ef]Caa" + std::string(1, char('a' + n)) + "a"), "efaa");
}

TEST_F(ReaderFaultsTest, AnECHCaptureListThatIsNoSquaresIsDropped)
{
    std::string variant;
    NewGame().Rules().GetVariantTagName(variant);
    SGridFrame& read =
        ReadECH("(GM[" + variant + "]FN[" + PlacedFEN({"a1"}, {"c3"}) + "]XC[]B[aaab:c\\]C[x\\]XS[\\]] W[cccd])");
    EXPECT_EQ(marked, nullptr);
    EXPECT_THAT(ECH(read), Not(HasSubstr("C[x")));
    ASSERT_NE(read.Root()->Next()->Next(), nullptr);
    ASSERT_EQ(model.ErrorList.Faults().size(), 1u);
    EXPECT_EQ(model.ErrorList.Faults()[0].kind, ReadFaultKind::BadCaptureList);
    EXPECT_EQ(model.ErrorList.Faults()[0].reader, ReadFaultReader::ECH);
    EXPECT_EQ(model.ErrorList.Faults()[0].subject, "aaab:c\\]C[x\\]XS[\\]");
}

TEST_F(ReaderFaultsTest, TheRootKeepsItsRatingAndAssessmentInECH)
{
    SGridFrame& game = NewGame();
    SetMoveRating(model, game.Root(), MoveRating::Interesting);
    SetAssessment(model, game.Root(), Assessment::BlackSlight);
    const std::string text = ECH(game);
    EXPECT_THAT(text, HasSubstr("XG[!?]\r\nXG[+/=]\r\nXC[]"));
    SGridFrame& again = ReadECH(text);
    EXPECT_EQ(GetMoveRating(model, again.Root()), MoveRating::Interesting);
    EXPECT_EQ(GetAssessment(model, again.Root()), Assessment::BlackSlight);
    const std::string once = ECH(again);
    EXPECT_EQ(ECH(ReadECH(once)), once);
}

// A composition inside a line stands where the move its position awaits would:
// its number is the full-move number of its FEN.
TEST_F(ReaderFaultsTest, ACompositionInAPGNLineIsNumberedByItsFEN)
{
    struct Case {
        Side side;
        int fullMove;
        const char* number;
    } cases[] = {{Side::Black, 2, " 2. --"}, {Side::Black, 7, " 7. --"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        cursor = 0;
        SGridFrame& game = Read(Placed({"a1"}, {"b1"}) + "1. a1-a2 b1-b2 *\r\n");
        SMoveNode* last = game.Root()->Next()->Next();
        game.StandAtLineEnd(game.RootLineRecord());
        game.SetCurrent(last);
        ASSERT_NE(game.EnterComposedPosition(true), nullptr);
        FENExtras extras;
        extras.board = PositionAt(game, last);
        extras.sideToMove = c.side;
        extras.fullMove = c.fullMove;
        StoreComposition(model, game.Current(), extras);
        game.Current()->flags |= FlagWhiteMoved;
        EXPECT_THAT(Write(game, SaveOptions(false)), HasSubstr(c.number));
    }
}

// Messages name the line of the fault however many faults a file holds.
TEST_F(ReaderFaultsTest, LineNumbersAreCountedOnAsTheReaderMovesOn)
{
    LineCounter counter;
    const std::string text = "a\nb\r\nc\n\nd";
    EXPECT_EQ(counter.At(text, 0), 1u);
    EXPECT_EQ(counter.At(text, 2), 2u);
    EXPECT_EQ(counter.At(text, 9), 5u);
    EXPECT_EQ(counter.At(text, 5), 3u) << "a step back counts again";
    EXPECT_EQ(counter.At(text, 100), 5u);
    const std::string other = "\n\n";
    EXPECT_EQ(counter.At(other, 2), 3u) << "another text counts from its start";

    std::string file;
    for (int game = 1; game <= 50; ++game)
        file += "[Event \"" + std::to_string(game) + "\"]\r\n" + Placed({"a1"}, {"b1"}) +
                "\r\n1. a1-a2 b1-b2:zz *\r\n\r\n";
    cursor = 0;
    gameNumber = 0;
    for (;;) {
        Board board{};
        const GameReadResult result = Do_FilePGN(
            {.game = NewGame(), .board = board, .text = file, .cursor = cursor, .fileName = "x.pgn", .gameNumber = gameNumber + 1});
        if (!result.read)
            break;
        cursor = result.cursor;
        ++gameNumber;
    }
    const auto& faults = model.ErrorList.Faults();
    ASSERT_EQ(faults.size(), 50u);
    EXPECT_EQ(faults[0].game, 1);
    EXPECT_EQ(faults[0].line, 4u);
    EXPECT_EQ(faults[49].game, 50);
    EXPECT_EQ(faults[49].line, 249u);
    for (const ReadFault& fault : faults)
        EXPECT_EQ(fault.kind, ReadFaultKind::BadCaptureList) << "the fault of each game is its capture list";
    EXPECT_EQ(model.ErrorList.Keys().size(), 50u);
}

// Comments that grow by many pieces keep every piece in order.
TEST_F(ReaderFaultsTest, CommentsGrowPieceByPiece)
{
    SGridFrame& game = Read(Placed({"a1"}, {}) + "1. a1-a2 {one} {two} {three} ( 1. b5 ) ( 1. c5 ) *\r\n");
    const auto comment = GetComment(model, game.Root()->Next());
    ASSERT_TRUE(comment);
    EXPECT_EQ(*comment, "one\r\n\r\ntwo\r\n\r\nthree");
    const auto skipped = GetComment(model, game.Root());
    ASSERT_TRUE(skipped);
    const std::string bad = std::string(BuildName) + ": bad PGN -\r\n\r\n[ ";
    EXPECT_EQ(*skipped, bad + "b5 ]\r\n--\r\n" + bad + "c5 ]");
    EXPECT_SOUND(game);
}

} // namespace
} // namespace notation_test

namespace notation_test {
namespace {

// Texts the readers accept are written so that they read back to the same
// bytes: a lone CR or LF in an ECH value, a comment of line ends alone in PGN.
TEST_F(ReaderFaultsTest, WrittenTextReadsBackToItself)
{
    struct Case {
        const char* name;
        std::string text;
        bool ech;        // the text is ECH, else PGN
        bool writeECH;   // written as ECH, else PGN
    };
    std::string variant;
    NewGame().Rules().GetVariantTagName(variant);
    const std::string header = "(GM[" + variant + "]XC[]";
    // The men the moves take: Black's on a1 (and b1), White's on c3 (ECH) or c1 and d1 (PGN).
    const std::string placed = "(GM[" + variant + "]FN[" + PlacedFEN({"a1"}, {"c3"}) + "]XC[]";
    const std::string men = Placed({"a1", "b1"}, {"c1", "d1"});
    // A variant whose start layout is not that of a new game.
    const std::string other = OtherLayoutVariantName(NewGame());
    const Case cases[] = {
        {"a lone CR in a PGN tag", "[Black \"\r\"]\r\n" + men + "\r\n1. a1-a2 *\r\n", false, true},
        {"a lone LF in a PGN tag", "[Black \"a\nb\"]\r\n" + men + "\r\n1. a1-a2 *\r\n", false, true},
        {"a CR at a comment's end", men + "1. a1-a2 {x\r} *\r\n", false, true},
        {"an ECH comment of a line break alone", placed + "B[aaab]C[\r\n])", true, false},
        {"an ECH comment that starts with blanks", placed + "B[aaab]C[  \r\n x])", true, false},
        {"an ECH tag that starts with blanks", placed + "TC[ b]PB[\t]B[aaab])", true, false},
        {"an ECH game whose primary node is its root", placed + "XV[]B[aaab]W[cccd])", true, false},
        {"a reversed ECH game with a diagram", "(XF[]FN[" + PlacedFEN({"a1"}, {"c3"}) + "]W[cccd]FG[])", true, false},
        {"an ECH comment that ends with blanks", placed + "B[aaab]C[White \r\n])", true, false},
        {"a comment line that begins as a tag pair", placed + "B[aaab]C[x\r\n[Event \"a\"\\]])", true, false},
        {"a comment line whose braces make a tag pair", placed + "B[aaab]C[x\n{Event \"a\"}])", true, false},
        {"a variation's variation that goes back to the continuation",
         men + "1. a1-a2 ( 1. b1-b2 ( 1. a1-a2 c1-c2 ) ( 1. a1-a2 d1-d2 ) ) *\r\n", false, false},
        {"an ECH game of another variant after its moves", header + "W[]FG[]GM[" + other + "])", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = [&](const std::string& text, bool ech) -> SGridFrame& {
            cursor = 0;
            gameNumber = 0;
            return ech ? ReadECH(text) : Read(text);
        };
        auto write = [&](const SGridFrame& game) {
            std::string out;
            if (c.writeECH)
                WriteECH(game, out, false);
            else
                WritePGN(game, out, SaveOptions(true));
            return out;
        };
        const std::string first = write(read(c.text, c.ech));
        const std::string second = write(read(first, c.writeECH));
        EXPECT_EQ(second, first);
    }
}

} // namespace
} // namespace notation_test
