/*
 * Writes the golden game in every combination of format and options and compares the bytes with
 * the golden files, then reads the readable files back. The shared GoldenCases table drives both
 * tests, and each test builds its own copy of the game. ExpectGolden rewrites a file only when
 * ULMAR_UPDATE_GOLDEN is set, and the test then fails.
 */
#include "golden_game.h"

namespace notation_test {
namespace {

// One golden file and the writer options that produce it; Options leaves variations on for each
// case.
struct GoldenCase {
    const char* file;
    PGNFormat format;
    bool extensions, symbols, oneLine;
};

// Each format with and without the extension lines, then symbols and one-line text.
const GoldenCase GoldenCases[] = {
    {"pgn_format0.pgn", PGNFormat::Short, false, false, false},
    {"pgn_format0_ext.pgn", PGNFormat::Short, true, false, false},
    {"pgn_format1.pgn", PGNFormat::ShortColumned, false, false, false},
    {"pgn_format1_ext.pgn", PGNFormat::ShortColumned, true, false, false},
    {"pgn_format2.pgn", PGNFormat::Long, false, false, false},
    {"pgn_format2_ext.pgn", PGNFormat::Long, true, false, false},
    {"pgn_format3.pgn", PGNFormat::LongColumned, false, false, false},
    {"pgn_format3_ext.pgn", PGNFormat::LongColumned, true, false, false},
    {"pgn_format2_symbols.pgn", PGNFormat::Long, true, true, false},
    {"pgn_format2_oneline.pgn", PGNFormat::Long, true, false, true},
    {"pgn_format3_symbols_oneline.pgn", PGNFormat::LongColumned, true, true, true},
};

TEST_F(GoldenGameTest, TheWriterMatchesTheGoldenFiles)
{
    // n is fixed for the build, so on other boards the whole test is skipped.
    if constexpr (n != 11)
        GTEST_SKIP() << "the golden game is played on the 11x11 board";
    SGridFrame& game = BuildGoldenGame();
    EXPECT_SOUND(game);
    for (const GoldenCase& c : GoldenCases) {
        SCOPED_TRACE(c.file);
        ExpectGolden(c.file, Write(game, Options(c.format, c.extensions, c.symbols, c.oneLine)));
    }
}

// The long formats read back into the same tree and write the same bytes again.
TEST_F(GoldenGameTest, TheGoldenFilesReadBackIntoTheSameGame)
{
    if constexpr (n != 11)
        GTEST_SKIP() << "the golden game is played on the 11x11 board";
    SGridFrame& original = BuildGoldenGame();
    for (const GoldenCase& c : GoldenCases) {
        if (IsShort(c.format))
            continue; // the short formats are not readable
        SCOPED_TRACE(c.file);
        std::string golden;
        ASSERT_TRUE(ReadBytes(DataFile(c.file), golden));
        // Read starts at the cursor, which the case before left at the end of its own file.
        cursor = 0;
        SGridFrame& read = Read(golden);
        EXPECT_EQ(returned, 1);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(cursor, golden.size());
        EXPECT_SOUND(read);
        // The extension flag is passed on because a file without '%' lines keeps no diagram marks,
        // bookmarks, stored slots or primary node.
        EXPECT_EQ(Tree(read, c.extensions), Tree(original, c.extensions));
        EXPECT_EQ(Write(read, Options(c.format, c.extensions, c.symbols, c.oneLine)), golden);
    }
    // The error list is not cleared between cases, so this checks that every read was free of
    // faults.
    EXPECT_TRUE(model.ErrorList.Empty());
    EXPECT_TRUE(reporter.boxes.empty());
}

} // namespace
} // namespace notation_test
