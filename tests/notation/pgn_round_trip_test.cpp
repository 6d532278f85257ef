#include "random_game.h"

#include "game/tree_walk.h"

namespace notation_test {
namespace {

// Whether any node of the tree from `start`, on every line, holds what `holds` asks.
template <class Holds>
bool AnyNodeIn(GameModel& model, const SMoveNode* start, Holds holds)
{
    struct Search final : TreeVisitor {
        explicit Search(Holds& test) : holds(test) {}
        WalkStep BeginVariation(const WalkLine&) override { return WalkStep::Go; }
        WalkStep Node(SMoveNode* node, const WalkLine&) override
        {
            found = holds(node);
            return found ? WalkStep::Stop : WalkStep::Go;
        }
        void EndVariation(const WalkLine&, SMoveNode*) override {}
        Holds& holds;
        bool found = false;
    } search(holds);
    WalkTree(model, start, {BranchPlace::AfterJunction, BranchOrder::OldestFirst, true}, search);
    return search.found;
}

class PGNRoundTripTest : public NotationTest {
protected:
    // Write, read, write: the same bytes, the same tree and a sound game.
    void ExpectRoundTrip(SGridFrame& original, const PGNExportOptions& options)
    {
        SCOPED_TRACE(::testing::Message() << "format " << int(options.format) << " extensions " << options.extensions
                                          << " symbols " << options.symbols << " oneLine " << options.oneLine);
        const std::string first = Write(original, options);
        cursor = 0;
        SGridFrame& read = Read(first);
        EXPECT_EQ(returned, 1);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(cursor, first.size());
        EXPECT_SOUND(read);
        EXPECT_EQ(Tree(read, options.extensions != 0), Tree(original, options.extensions != 0));
        EXPECT_EQ(Write(read, options), first);
        games.pop_back(); // the read game goes; the model's check then covers fewer games
    }
};

// Legal moves under every variant, alternatives inside alternatives, and every
// annotation: the long formats read back exactly.
TEST_F(PGNRoundTripTest, SeededRandomGames)
{
    const PGNExportOptions optionSets[] = {
        Options(PGNFormat::Long, true), Options(PGNFormat::Long, false), Options(PGNFormat::LongColumned, true), Options(PGNFormat::LongColumned, false, true),
        Options(PGNFormat::Long, true, true, true), Options(PGNFormat::LongColumned, true, false, true),
    };
    for (const VariantRow& variantRow : VariantTable) {
        const Variant variant = variantRow.variant;
        for (unsigned seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(::testing::Message() << "variant " << variant << " seed " << seed);
            SGridFrame& game = NewGame();
            game.SetVariant(variant);
            RandomGameBuilder builder(game, seed * 100 + unsigned(variant));
            if (seed % 2 == 0)
                builder.ComposeRoot();
            builder.MainLine(20 + builder.Below(60));
            builder.Alternatives(4 + builder.Below(12), 12);
            builder.Annotate(true);
            game.SetCurrent(game.Root());
            ASSERT_THAT(Violations(game), ::testing::IsEmpty());
            for (const PGNExportOptions& options : optionSets)
                ExpectRoundTrip(game, options);
            games.pop_back();
        }
    }
    EXPECT_TRUE(model.ErrorList.Empty());
    EXPECT_TRUE(reporter.boxes.empty());
}

// Several games in one text read back one after the other.
TEST_F(PGNRoundTripTest, ACollectionReadsBackGameByGame)
{
    std::vector<SGridFrame*> originals;
    std::string collection;
    for (unsigned seed = 1; seed <= 5; ++seed) {
        SGridFrame& game = NewGame();
        RandomGameBuilder builder(game, seed);
        if (seed == 3)
            builder.ComposeRoot();
        builder.MainLine(int(seed) * 7);
        builder.Alternatives(3, 5);
        builder.Annotate(true);
        game.SetCurrent(game.Root());
        originals.push_back(&game);
        WritePGN(game, collection, SaveOptions(true));
    }
    cursor = 0;
    for (SGridFrame* original : originals) {
        SGridFrame& read = Read(collection);
        EXPECT_EQ(returned, 1);
        EXPECT_EQ(Tree(read), Tree(*original));
        EXPECT_SOUND(read);
    }
    EXPECT_EQ(gameNumber, 5);
    SGridFrame& none = Read(collection);
    EXPECT_EQ(returned, 0);
    EXPECT_EQ(none.Root()->Next(), nullptr);
}

// Damaged text never stops the load: each fault is reported and the game read so
// far is sound, and writes and reads back cleanly.
// Every character of a tag value reads back as the editor wrote it; a tag pair
// stays one line, so a line break in a value (a tag read from ECH) is a blank.
TEST_F(PGNRoundTripTest, TagValuesReadBackAsWritten)
{
    struct Case {
        std::string value, read;
    };
    const Case cases[] = {
        {"path\\", "path\\"},   {"\\", "\\"},         {"\\\\", "\\\\"},     {"\"", "\""},
        {"\"\"", "\"\""},       {"a\"]", "a\"]"},     {"\"]\\", "\"]\\"},   {"[x]", "[x]"},
        {"]", "]"},             {"[", "["},           {"x\\\"]", "x\\\"]"}, {"\\\"", "\\\""},
        {"a \"b\" c", "a \"b\" c"}, {"C:\\games\\", "C:\\games\\"},     {"\"] [White \"x", "\"] [White \"x"},
        {"trailing  ", "trailing  "},                 {"a\r\nb", "a b"},    {"a\r\n\r\n[Site \"x\"]\n", "a [Site \"x\"] "},
        {"\r\nlead", "lead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        SGridFrame& game = NewGame();
        for (int tag : {SSGFDetails::Event, SSGFDetails::Black, SSGFDetails::ECO})
            game.EditTag(tag, c.value);
        game.EditTag(SSGFDetails::White, "Wname");
        const std::string first = Write(game, SaveOptions(true));
        cursor = 0;
        SGridFrame& read = Read(first);
        for (int tag : {SSGFDetails::Event, SSGFDetails::Black, SSGFDetails::ECO})
            EXPECT_EQ(read.Tags()[tag], c.read) << tag;
        EXPECT_EQ(read.Tags()[SSGFDetails::White], "Wname");
        EXPECT_EQ(cursor, first.size());
        EXPECT_EQ(Write(read, SaveOptions(true)), first);
    }
}

TEST_F(PGNRoundTripTest, DamagedInputs)
{
    const std::string off = std::string(1, char('a' + n)) + "1";
    std::string huge(400, '9');
    std::string binary = "1. a1-a2 ";
    for (int byte = 0; byte < 256; ++byte)
        binary += char(byte);
    binary += " ( 1. b1\xff-b2 ) *\r\n";
    struct Case {
        const char* name;
        std::string text;
        bool box;        // the bracket message
        bool errorEntry; // an entry in the error list
    };
    const Case cases[] = {
        {"unclosed brace swallowing a bracket", "1. a1-a2 ( 1. b1-b2 {never closed ) 1... c1-c2", true, false},
        {"unclosed bracket", "1. a1-a2 ( 1. b1-b2 ( 1. d1-d2 a3-a4 *", true, false},
        {"extra closing bracket", "1. a1-a2 ) a3-a4 ) *", true, false},
        {"square off the board in a variation", "1. a1-a2 ( 1. b1-" + off + " b3-b4 ) a3-a4 *", false, true},
        {"row off the board", "1. a1-a2 ( 1. a1-a" + std::to_string(n + 1) + " ) *", false, true},
        {"a token with one square", "1. a1-a2 ( 1. b5 c1-c2 ) a3-a4 *", false, true},
        {"a huge digit run in a move", "1. a1-a2 ( 1. a" + huge + "-a1 ) *", false, true},
        {"a huge digit run in the FEN", "[FEN \"" + huge + "\"]\r\n1. a1-a2 *", false, true},
        {"a huge digit run elsewhere", "1. a1-a2 $" + huge + " {" + huge + "}\r\n%BM[" + huge + "]\r\n%XN[" + huge +
                                           "]\r\n a3-a4:a" + huge + " ( 1... " + huge + " ) ( 1... a3-a5",
         true, true},
        {"binary bytes", binary, false, true},
        {"a FEN error", "[FEN \"" + std::to_string(n) + "/x\"]\r\n1. a1-a2 ( 1. b1-b2 ) *", false, true},
        {"an unclosed tag (the file cut short)", "[Event \"E", false, true},
        {"nothing but tokens", "( ( ) ] . . . $ ! ? } ; x\r\n [ ( never a tag", true, false},
    };
    // The men the moves take; the cases with a FEN of their own stop at it.
    const std::string men = Placed({"a1", "b1", "d1"}, {"a3", "b3", "c1"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.ErrorList.Clear();
        reporter.boxes.clear();
        cursor = 0;
        gameNumber = 0;
        const std::string text = c.text.starts_with("[FEN") ? c.text : men + c.text;
        SGridFrame& game = Read(text);
        EXPECT_EQ(returned, 1);
        EXPECT_LE(cursor, text.size());
        // The bracket count is one entry of the list like any other fault, never a box of its own.
        EXPECT_TRUE(reporter.boxes.empty());
        const auto& faults = model.ErrorList.Faults();
        EXPECT_EQ(std::any_of(faults.begin(), faults.end(),
                              [](const ReadFault& fault) { return fault.kind == ReadFaultKind::UnbalancedBrackets; }),
                  c.box);
        EXPECT_EQ(!model.ErrorList.Empty(), c.errorEntry || c.box);
        EXPECT_EQ(error, c.box || c.text.find("[FEN") != std::string::npos ? 1 : 0);
        EXPECT_SOUND(game);

        model.ErrorList.Clear();
        reporter.boxes.clear();
        const std::string written = Write(game, SaveOptions(true));
        cursor = 0;
        SGridFrame& again = Read(written);
        EXPECT_EQ(Tree(again), Tree(game));
        EXPECT_EQ(Write(again, SaveOptions(true)), written);
        EXPECT_TRUE(model.ErrorList.Empty());
        EXPECT_TRUE(reporter.boxes.empty());
    }
}

// Variations nest as deep as the text goes: no level is cut.
TEST_F(PGNRoundTripTest, DeeplyNestedVariations)
{
    // Each level is an alternative to the move before it and one move after
    // it. The alternatives take turns: White's man goes c1-c2 and back, Black's
    // a2-a3 and back; the move after is Black's d1-d2 or White's b1-b2.
    auto nested = [](int depth) {
        std::string text = Placed({"a1", "d1"}, {"b1", "c1"}) + "1. a1-a2 b1-b2";
        for (int level = 1; level <= depth; ++level) {
            const bool white = level % 2 == 1;
            const bool out = (level - 1) / 2 % 2 == 0;
            text += white ? std::string(" ( 1... ") + (out ? "c1-c2" : "c2-c1") + " 2. d1-d2"
                          : std::string(" ( 2. ") + (out ? "a2-a3" : "a3-a2") + " 2... b1-b2";
        }
        return text + std::string(std::size_t(depth), ')') + " *\r\n";
    };
    auto deepest = [this](SGridFrame& game) {
        int depth = 0;
        // Each level is an alternative to the move after the junction: c1-c2 to b1-b2, then to d1-d2.
        for (SMoveNode* node = game.Root()->Next()->Next(); node && (node->Prev()->flags & FlagJunction); ++depth)
            node = model.VariationIndex.ValuesUnder(node->Prev())[0]->first->Next();
        return depth;
    };

    for (int depth : {500, 520, 5000}) {
        SCOPED_TRACE(depth);
        model.ErrorList.Clear();
        cursor = 0;
        SGridFrame& read = Read(nested(depth));
        EXPECT_TRUE(model.ErrorList.Empty());
        EXPECT_TRUE(reporter.boxes.empty()) << "the brackets balance";
        EXPECT_EQ(deepest(read), depth);
        EXPECT_SOUND(read);

        const std::string written = Write(read, SaveOptions(true));
        cursor = 0;
        SGridFrame& again = Read(written);
        EXPECT_TRUE(model.ErrorList.Empty());
        EXPECT_EQ(deepest(again), depth);
        EXPECT_EQ(Write(again, SaveOptions(true)), written);
    }
}

// A position composed inside a line ends that line in PGN ("--", then the lines
// beside the composition). Read back, the composition and what follows it are
// gone, and every other move stands where it stood, played by its own side: the
// lines beside the composition go on from the move before it.
TEST_F(PGNRoundTripTest, TheLinesBesideAComposedPositionKeepTheirPlaceAndSide)
{
    for (int plies : {3, 4}) { // composed after a Black move, after a White move
        SCOPED_TRACE(::testing::Message() << "composed after ply " << plies);
        SGridFrame& game = NewGame();
        // Legal moves of the start layout, entered as the board clicks enter them.
        std::vector<SMoveNode*> line{game.Root()};
        for (int ply = 0; ply < 7; ++ply) {
            const Board position = PositionAt(game, game.Current());
            const Side side = SideAfter(game.Current());
            const std::vector<BoardMove> moves = LegalMoves(game.Rules(), position, side);
            ASSERT_FALSE(moves.empty());
            ASSERT_NE(Enter(game, moves[0].from, moves[0].to, EntryUser), nullptr);
            line.push_back(game.Current());
        }
        SMoveNode* const junction = line[std::size_t(plies)];
        // A second line beside the continuation, made before the composition.
        const Board atJunction = PositionAt(game, junction);
        const std::vector<BoardMove> others = LegalMoves(game.Rules(), atJunction, SideAfter(junction));
        ASSERT_GE(others.size(), 2u);
        ASSERT_NE(Branch(game, junction, others.back().from, others.back().to), nullptr);

        // The composer's Modification at the junction: a piece removed.
        game.DisplayLine(junction);
        game.SetCurrent(junction);
        ASSERT_NE(game.EnterComposedPosition(true), nullptr);
        SMoveNode* const composed = game.Current();
        FENExtras extras;
        extras.board = atJunction;
        extras.board[std::size_t(others.front().from)] = 0;
        extras.sideToMove = SideAfter(junction);
        extras.fullMove = plies / 2 + 1;
        StoreComposition(model, composed, extras);
        if (extras.sideToMove == Side::Black)
            composed->flags |= FlagWhiteMoved;
        else
            composed->flags &= std::uint8_t(~FlagWhiteMoved);
        game.SetCurrent(game.Root());
        game.SetPrimary(game.Root(), false);
        ASSERT_THAT(Violations(game), ::testing::IsEmpty());

        // The lines after the junction (each "from>to", side, ...), without the composition's.
        const TreeText original{game, false};
        auto linesAfter = [](const TreeText& tree, const SMoveNode* at) {
            std::vector<std::string> lines;
            if (at->Next() && !(at->Next()->marks & MarkComposition))
                lines.push_back(tree.Line(at->Next()));
            for (const SBranchDetails* record : tree.game.Model().VariationIndex.ValuesUnder(at))
                if (record->first != at->Next())
                    lines.push_back(tree.Line(record->first));
            std::sort(lines.begin(), lines.end());
            return lines;
        };
        std::string before;
        for (std::size_t i = 1; i <= std::size_t(plies); ++i)
            before += original.Node(line[i]) + " ";
        const std::vector<std::string> beside = linesAfter(original, junction);
        ASSERT_EQ(beside.size(), 2u);

        const std::string written = Write(game, SaveOptions(true));
        ASSERT_NE(written.find("--"), std::string::npos) << written;
        cursor = 0;
        model.ErrorList.Clear();
        SGridFrame& read = Read(written);
        EXPECT_TRUE(model.ErrorList.Empty()) << written;
        EXPECT_SOUND(read);
        const TreeText back{read, false};
        std::string readBefore;
        const SMoveNode* at = read.Root();
        for (int i = 0; i < plies && at; ++i) {
            at = at->Next();
            if (at)
                readBefore += back.Node(at) + " ";
        }
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(readBefore, before);
        EXPECT_EQ(linesAfter(back, at), beside) << written;
        EXPECT_FALSE(AnyNodeIn(model, read.Root(), [](const SMoveNode* node) { return (node->marks & MarkComposition) != 0; }));
    }
}

} // namespace
} // namespace notation_test
