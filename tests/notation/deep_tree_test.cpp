// Trees deeper than any stack: long lines with a junction at every node,
// variations nested a hundred thousand levels and a million brackets. Every
// reader, writer and tree walk keeps its own list of open lines, so these read,
// write, lay out and free whole in every build.

#include "notation_support.h"

#include "gamefile/preview.h"
#include "notation/ech_reader.h"
#include "notation/ech_writer.h"

namespace notation_test {
namespace {

class DeepTreeTest : public NotationTest {
protected:
    // A PGN main line of `junctions` moves, each with an alternative: a man of
    // each side (Black's on a1, White's on b<n>) steps to and fro, the
    // alternative goes one square further.
    static std::string MainLineWithAlternatives(int junctions)
    {
        const std::string a1 = "a1", a2 = "a2", a3 = "a3";
        const std::string top = std::to_string(n), below = std::to_string(n - 1), two = std::to_string(n - 2);
        std::string text = Placed({"a1"}, {"b" + top});
        text.reserve(std::size_t(junctions) * 40);
        for (int ply = 1; ply <= junctions; ++ply) {
            const bool black = ply % 2 == 1;
            const bool out = (ply + 1) / 2 % 2 == 1; // the men go out on odd moves and back on even ones
            const std::string column = black ? "a" : "b";
            const std::string home = black ? "1" : top, away = black ? "2" : below, far = black ? "3" : two;
            const std::string move = out ? column + home + "-" + column + away : column + away + "-" + column + home;
            const std::string alternative =
                out ? column + home + "-" + column + far : column + away + "-" + column + far;
            const std::string number = std::to_string((ply + 1) / 2) + (black ? ". " : "... ");
            text += (black ? number : std::string()) + move + " ( " + number + alternative + " ) ";
        }
        return text + "*\r\n";
    }

    static std::size_t CountNodes(GameModel& model)
    {
        return std::size_t(game_invariants::UsedSlots(model.MoveNodePool) +
                           game_invariants::UsedSlots(model.BoardNodePool));
    }

    static std::string WriteECHText(const SGridFrame& game)
    {
        std::string file;
        WriteECH(game, file, false);
        return file;
    }
};

TEST_F(DeepTreeTest, AHundredThousandJunctionsReadAndWriteWholeInBothFormats)
{
    constexpr int Junctions = 100000;
    SGridFrame& read = Read(MainLineWithAlternatives(Junctions));
    ASSERT_TRUE(model.ErrorList.Empty());
    const std::size_t nodes = CountNodes(model);
    ASSERT_EQ(nodes, std::size_t(2 * Junctions + 1)) << "the root, the main line and one alternative a move";
    const std::string pgn = Write(read, SaveOptions(true));

    // ECH puts the rest of a line inside the brackets of each junction: a
    // hundred thousand levels deep.
    const std::string ech = WriteECHText(read);
    EXPECT_GE(std::count(ech.begin(), ech.end(), '('), Junctions);
    SGridFrame& fromECH = ReadECH(ech);
    EXPECT_TRUE(model.ErrorList.Empty());
    EXPECT_EQ(CountNodes(model), 2 * nodes);
    EXPECT_EQ(WriteECHText(fromECH), ech);
    EXPECT_EQ(Write(fromECH, SaveOptions(true)), pgn);

    cursor = 0;
    SGridFrame& fromPGN = Read(pgn);
    EXPECT_EQ(Write(fromPGN, SaveOptions(true)), pgn);
    EXPECT_EQ(CountNodes(model), 3 * nodes);

    // The routines that walk a whole tree: layout, turning it, the check, freeing it.
    SPreview document(model, PreviewRTF);
    document.Build(fromECH, {}, false);
    EXPECT_GT(document.LineCount(), Junctions / 10);
    fromECH.FlipAllLines();
    fromECH.FlipAllLines();
    EXPECT_EQ(WriteECHText(fromECH), ech);
    EXPECT_SOUND(fromECH);
    fromECH.DeleteNodes(fromECH.Root()->Next(), true);
    EXPECT_EQ(CountNodes(model), 2 * nodes + 2) << "the root and the alternative of the first move stay";
}

TEST_F(DeepTreeTest, VariationsNestedAHundredThousandDeep)
{
    // Each variation holds the next: one move, then an alternative to it.
    constexpr int Depth = 100000;
    std::string text = Placed({"a1"}, {}) + "1. a1-a2";
    text.reserve(std::size_t(Depth) * 24);
    for (int level = 0; level < Depth; ++level)
        text += level % 2 ? " ( 1. a1-a3" : " ( 1. a1-a4";
    text += std::string(Depth, ')') + " *\r\n";
    Read(text);
    ASSERT_TRUE(model.ErrorList.Empty());
    ASSERT_TRUE(reporter.boxes.empty());
    // Alternatives of one junction that repeat a move are followed, never made twice.
    EXPECT_EQ(CountNodes(model), 4u);

    // Nested for real: a variation inside each variation, one move deeper each
    // time. Black's man (a1) and White's (b1) take turns; each move's
    // alternative leaves its man where the next move of that side starts.
    std::string deep = Placed({"a1"}, {"b1"}) + "1. a1-a2";
    const char* const levels[] = {" b1-b2 ( b1-b3", " a2-a1 ( a2-a3", " b3-b4 ( b3-b1", " a3-a4 ( a3-a2"};
    for (int level = 0; level < Depth; ++level)
        deep += levels[level % 4];
    deep += std::string(Depth, ')') + " *\r\n";
    cursor = 0;
    SGridFrame& nested = Read(deep);
    ASSERT_TRUE(model.ErrorList.Empty());
    const std::string pgn = Write(nested, SaveOptions(true));
    const std::string ech = WriteECHText(nested);
    cursor = 0;
    EXPECT_EQ(Write(Read(pgn), SaveOptions(true)), pgn);
    EXPECT_EQ(WriteECHText(ReadECH(ech)), ech);
    SPreview document(model, PreviewRTF);
    document.Build(nested, {}, false);
    EXPECT_GE(document.LineCount(), 1);
}

TEST_F(DeepTreeTest, AMillionBracketsReadInOnePass)
{
    constexpr std::size_t Brackets = 1000000;
    const std::string pgn =
        Placed({"a1"}, {}) + "1. a1-a2 " + std::string(Brackets, '(') + std::string(Brackets, ')') + " *\r\n";
    SGridFrame& fromPGN = Read(pgn);
    EXPECT_TRUE(model.ErrorList.Empty()) << "the brackets balance";
    EXPECT_EQ(fromPGN.Root()->Next()->Next(), nullptr);

    std::string variant;
    fromPGN.Rules().GetVariantTagName(variant);
    const std::string ech = "(GM[" + variant + "]FN[" + PlacedFEN({"a1"}, {}) + "]XC[]B[aaab]" +
                            std::string(Brackets, '(') + std::string(Brackets, ')') + ")";
    SGridFrame& fromECH = ReadECH(ech);
    EXPECT_TRUE(model.ErrorList.Empty());
    EXPECT_EQ(fromECH.Root()->Next()->Next(), nullptr);

    // Unbalanced: every bracket left open, and every one closed too often.
    cursor = 0;
    auto bracketFaults = [&] {
        const auto& faults = model.ErrorList.Faults();
        return std::count_if(faults.begin(), faults.end(), [](const ReadFault& fault) {
            return fault.kind == ReadFaultKind::UnbalancedBrackets;
        });
    };
    Read(Placed({"a1"}, {"b1"}) + "1. a1-a2 " + std::string(Brackets, '(') + " a1-a3 *\r\n");
    EXPECT_EQ(bracketFaults(), 1);
    cursor = 0;
    Read(Placed({"a1"}, {"b1"}) + "1. a1-a2 " + std::string(Brackets, ')') + " b1-b2 *\r\n");
    EXPECT_EQ(bracketFaults(), 2);
    EXPECT_TRUE(reporter.boxes.empty()) << "in the list, not in boxes";
}

} // namespace
} // namespace notation_test
