// The copy commands' texts: what reaches the clipboard or the viewer, and that
// each game text pastes back through the program's own readers.

#include "rtf_structure_check.h"

#include "gamefile/game_copies.h"
#include "gamefile/rtf_export.h"
#include "notation/diagram_text.h"
#include "notation/ech_reader.h"
#include "notation/ech_writer.h"
#include "notation/notation_support.h"
#include "support/recording_clipboard.h"
#include "support/recording_launcher.h"

#include <unistd.h>

namespace notation_test {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh recording clipboard and launcher and its own temporary folder for files
// the copies write.
class GameCopiesTest : public NotationTest {
protected:
    void SetUp() override
    {
        // The process id keeps folders of test processes running at once apart; remove_all first
        // clears what an earlier run with the same id left behind.
        folder = fs::temp_directory_path() / ("ulmar_copies_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    // Removes every file the previews and ECH copies wrote.
    void TearDown() override { fs::remove_all(folder); }

    // A copy the tests may change, for example the piece letters, the system-text conversion, the
    // viewer or the temporary folder, without touching the fixture; the last member is
    // value-initialized.
    CopyTargets Targets() { return CopyTargets{clipboard, reporter, launcher, folder, "viewer", {}}; }

    // A first move with a comment and an alternative: the leftmost top-row
    // attacker steps left, the rightmost one steps right.
    SGridFrame& SampleGame()
    {
        Board start;
        DefaultStartLayout(start);
        int left = -1, right = -1;
        // Scans the top row for attacker men: left ends as the first found, right as the last.
        for (int column = 0; column < n; ++column)
            if (start[SquareIndex(column, 0)] == AttackerMan) {
                right = column;
                if (left < 0)
                    left = column;
            }
        // Both men need a free neighbour outside them, so left - 1 and right + 1 must be squares
        // of the row.
        EXPECT_GT(left, 0);
        EXPECT_LT(right, n - 1);
        SGridFrame& game = NewGame();
        // Both moves start at the root, so the game gets two alternatives for its first move.
        SMoveNode* second = Play(game, game.Root(), NameOf(SquareIndex(right, 0)), NameOf(SquareIndex(right + 1, 0)));
        SMoveNode* first = Play(game, game.Root(), NameOf(SquareIndex(left, 0)), NameOf(SquareIndex(left - 1, 0)));
        EXPECT_NE(second, nullptr);
        EXPECT_NE(first, nullptr);
        // Puts braces, PGN's comment delimiters, inside the comment the copies must carry.
        game.SetComment(first, "a {braced} note", true);
        game.DisplayLine(first);
        // The position copies (ASCII, FEN) show the board after this move.
        game.SetCurrent(first);
        return game;
    }

    RecordingClipboard clipboard;
    RecordingLauncher launcher;
    fs::path folder;
};

TEST_F(GameCopiesTest, AsciiDiagramIsTheCurrentPositionWithItsMessage)
{
    SGridFrame& game = SampleGame();
    CopyTargets targets = Targets();
    GetASCII(game, targets);
    ASSERT_EQ(clipboard.form, RecordingClipboard::Form::Text);
    std::string expected;
    DiagramOfNode(targets.pieceInitials, game, game.Current(), DiagramStyleAscii, false, false, expected);
    EXPECT_EQ(clipboard.text, expected);
    // The border is a blank and 2 * n + 1 dashes: with n = 9 that is 19 dashes.
    const std::string border = " " + std::string(2 * n + 1, '-') + "\r\n";
    EXPECT_EQ(clipboard.text.substr(0, border.size()), border);
    // The diagram has n + 2 line ends, n board rows plus two more lines, one of them the border
    // above.
    EXPECT_EQ(std::count(clipboard.text.begin(), clipboard.text.end(), '\n'), n + 2);
    EXPECT_EQ(clipboard.text.find('%'), std::string::npos) << "no line prefix";
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "GetASCII()");
    EXPECT_EQ(reporter.boxes[0].text, "ASCII text has been copied to the clipboard");
}

// The diagrams of the ASCII copy and of the PGN copy's '%' lines draw the
// pieces with the letters the copy is given: the user's, not the defaults.
TEST_F(GameCopiesTest, DiagramsDrawThePiecesWithTheGivenLetters)
{
    SGridFrame& game = SampleGame();
    // Makes the PGN copy hold a diagram, the "%FG[]" block with its '%' lines.
    game.Current()->marks |= MarkPrintDiagram;
    CopyTargets targets = Targets();
    targets.pieceInitials = "XQRBNY";
    GetASCII(game, targets);
    std::string expected;
    DiagramOfNode("XQRBNY", game, game.Current(), DiagramStyleAscii, false, false, expected);
    EXPECT_EQ(clipboard.text, expected);
    EXPECT_NE(expected.find('X'), std::string::npos) << "the king";
    EXPECT_NE(expected.find('y'), std::string::npos) << "an attacker";
    // No default king letter may leak into a diagram drawn with the given letters.
    EXPECT_EQ(expected.find_first_of("Kk"), std::string::npos);

    ASSERT_TRUE(GetPGN(game, Options(PGNFormat::Long, true), targets));
    EXPECT_NE(clipboard.text.find("%FG[]"), std::string::npos);
    EXPECT_NE(clipboard.text.find(" X "), std::string::npos) << "the diagram's king";
    EXPECT_EQ(clipboard.text, Write(game, Options(PGNFormat::Long, true), "XQRBNY"));
    EXPECT_NE(clipboard.text, Write(game, Options(PGNFormat::Long, true))) << "the default letters differ";
}

TEST_F(GameCopiesTest, RtfDiagramDeclaresTheFontItsBodyUses)
{
    // An empty board: dark squares '+', light ones blank, in the Merida rows.
    const Board empty{};
    // Top border "!" plus n '"' and "#", then each row "$", its squares and "%", then bottom
    // border "/" plus n '(' and ")": the layout WriteGridRTF must emit for the font chosen by 3.
    std::string rows = "!" + std::string(n, '"') + "#";
    for (int r = 0; r < n; ++r) {
        rows += "\\par$";
        for (int c = 0; c < n; ++c)
            rows += (r + c) % 2 == 0 ? '+' : ' ';
        rows += "%";
    }
    rows += "\\par/" + std::string(n, '(') + ")";
    const std::string expected = "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f5\\fswiss\\fprq2\\fcharset2 Chess "
                                 "Merida;}}{\\colortbl\\red0\\green0\\blue0;}\\deflang2057\\pard\\cf0{\\qc\\f5\\fs48 " +
                                 rows + "\\par}}";
    EXPECT_EQ(WriteGridRTF(empty, false, 3), expected);

    CopyTargets targets = Targets();
    // With font choice 0 the clipboard copy declares Chess Alpha in its font table.
    CmGridRTF(empty, false, 0, targets);
    ASSERT_EQ(clipboard.form, RecordingClipboard::Form::Rtf);
    EXPECT_NE(clipboard.rtf.find("{\\f5\\fswiss\\fprq2\\fcharset2 Chess Alpha;}"), std::string::npos);
    std::string ascii;
    BoardDiagramText(std::string(), empty, DiagramStyleAscii, false, false, false, ascii);
    EXPECT_EQ(clipboard.Text(), ascii) << "a plain-text program pastes the same diagram";
    // Equal brace counts are a quick check that each RTF group is closed.
    EXPECT_EQ(std::count(clipboard.rtf.begin(), clipboard.rtf.end(), '{'),
              std::count(clipboard.rtf.begin(), clipboard.rtf.end(), '}'));
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "FrameWin::CmGridRTF()");
    EXPECT_EQ(reporter.boxes[0].text, "Diagram ( in MS Word format ) has been copied to the clipboard.");

    // Reversed, the first row shows the last row of the board.
    Board oneMan{};
    // The only man stands on the last square; reversed, it must show in the first cell of the top
    // row.
    oneMan[SquareCount - 1] = AttackerMan;
    const std::string turned = WriteGridRTF(oneMan, true, 3);
    // The first cell follows the five characters of "\\par$".
    const std::size_t firstRow = turned.find("\\par$") + 5;
    EXPECT_NE(turned[firstRow], '+') << "the man stands top left";
    EXPECT_EQ(WriteGridRTF(oneMan, false, 3)[firstRow], '+');

    // Glyphs of the chess font alone, in 7-bit text: the diagram reads alike in every code page.
    Board start;
    DefaultStartLayout(start);
    // Each font choice from 0 to 4, odd ones reversed, must give RTF the structure scan finds no
    // error in.
    for (int type = 0; type <= 4; ++type)
        EXPECT_EQ(ScanRTF(WriteGridRTF(start, type % 2 == 1, type)).error, "") << type;
}

TEST_F(GameCopiesTest, FenOnTheClipboardReadsBackAsThePosition)
{
    SGridFrame& game = SampleGame();
    CopyTargets targets = Targets();
    std::string text;
    GetFEN(game, true, text, targets);
    EXPECT_EQ(clipboard.text, text);
    // The FEN ends in " w - - 0 1", ten characters: white to move and zeroed counters.
    EXPECT_EQ(text.substr(text.size() - 10), " w - - 0 1");
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "SGridFrame()::GetFEN()");
    EXPECT_EQ(reporter.boxes[0].text, "FEN string has been copied to the clipboard\r\n\r\n" + text);

    SGridFrame& pasted = NewGame();
    const FENResult read = ReadFEN(pasted, clipboard.text);
    ASSERT_TRUE(read.good) << read.message;
    EXPECT_EQ(read.extras->board, PositionAt(game, game.Current()));
    EXPECT_EQ(read.side, Side::White);

    // Without the clipboard only the text is made.
    clipboard.sets = 0;
    std::string again;
    GetFEN(game, false, again, targets);
    EXPECT_EQ(again, text);
    EXPECT_EQ(clipboard.sets, 0);
}

TEST_F(GameCopiesTest, PgnCopyIsAlwaysLongAndPastesBackAsTheSameTree)
{
    SGridFrame& game = SampleGame();
    // Short forms are written in their long counterpart, and an out-of-range form falls back to
    // Long.
    const struct {
        PGNFormat asked, written;
    } cases[] = {{PGNFormat::Short, PGNFormat::Long},
                 {PGNFormat::ShortColumned, PGNFormat::LongColumned},
                 {PGNFormat::Long, PGNFormat::Long},
                 {PGNFormat::LongColumned, PGNFormat::LongColumned},
                 {PGNFormat(-1), PGNFormat::Long}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.asked));
        reporter.boxes.clear();
        CopyTargets targets = Targets();
        ASSERT_TRUE(GetPGN(game, Options(c.asked, true), targets));
        EXPECT_EQ(clipboard.text, Write(game, Options(c.written, true)));
        ASSERT_EQ(reporter.boxes.size(), 1u);
        EXPECT_EQ(reporter.boxes[0].caption, "GetPGN()");
        // The box names the size of the copied text, so it changes with each form.
        EXPECT_EQ(reporter.boxes[0].text, "PGN text ( " + std::to_string(clipboard.text.size()) +
                                              " characters ) has been copied to the clipboard\r\n");
        cursor = 0;
        SGridFrame& pasted = Read(clipboard.text);
        EXPECT_EQ(Tree(pasted, false), Tree(game, false));
    }
}

TEST_F(GameCopiesTest, PgnPreviewGoesToAFreshFileInTheViewer)
{
    SGridFrame& game = SampleGame();
    PGNExportOptions options = Options(PGNFormat::Long, false);
    options.preview = 1;
    // A file planted under the old fixed prefix is never written through.
    const fs::path planted = folder / "PG0000.pgn";
    WriteBytes(planted, "planted");
    std::vector<std::string> shown;
    // Two previews of the same game must go to two different files in the temporary folder, each
    // holding the written game.
    for (int run = 0; run < 2; ++run) {
        CopyTargets targets = Targets();
        ASSERT_TRUE(GetPGN(game, options, targets));
        ASSERT_EQ(launcher.calls.size(), std::size_t(run + 1));
        const RecordingLauncher::Call& call = launcher.calls.back();
        EXPECT_EQ(call.operation, "ViewFile");
        EXPECT_EQ(call.program, "viewer");
        EXPECT_EQ(fs::path(call.file).parent_path(), folder);
        std::string bytes;
        ASSERT_TRUE(ReadBytes(call.file, bytes));
        EXPECT_EQ(bytes, Write(game, options));
        shown.push_back(call.file);
    }
    EXPECT_NE(shown[0], shown[1]);
    std::string kept;
    ReadBytes(planted, kept);
    EXPECT_EQ(kept, "planted");
    EXPECT_EQ(clipboard.sets, 0) << "the preview replaces the clipboard";
}

TEST_F(GameCopiesTest, IrregularMovesAskFirstAndNoWritesNothing)
{
    SGridFrame& game = SampleGame();
    // A composition mark makes GetPGN warn and ask before copying; the queued No answers it.
    game.Current()->marks |= MarkComposition;
    reporter.answers.push_back(MsgAnswer::No);
    CopyTargets targets = Targets();
    EXPECT_FALSE(GetPGN(game, Options(PGNFormat::Long, false), targets));
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "GetPGN()");
    EXPECT_EQ(reporter.boxes[0].text.rfind("Warning.", 0), 0u);
    EXPECT_EQ(clipboard.sets, 0);
    // Clears the mark again so the shared game is left as it was.
    game.Current()->marks &= std::uint8_t(~MarkComposition);
}

TEST_F(GameCopiesTest, EchCopyGoesToTheClipboardAndTheViewerAndReadsBack)
{
    SGridFrame& game = SampleGame();
    CopyTargets targets = Targets();
    // Appending '#' shows where the conversion runs: both the clipboard and the viewer file get
    // the converted text, while the box counts characters before it.
    targets.toSystemText = [](const std::string& text) { return text + "#"; };
    GetECH(game, true, targets);
    std::string expected;
    WriteECH(game, expected, true);
    EXPECT_EQ(clipboard.text, expected + "#") << "the text goes out as the system reads it";
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "GetECH()");
    EXPECT_EQ(reporter.boxes[0].text, "ECH text ( " + std::to_string(expected.size()) +
                                          " characters ) has been copied to the clipboard\r\n");
    ASSERT_EQ(launcher.calls.size(), 1u);
    std::string bytes;
    ASSERT_TRUE(ReadBytes(launcher.calls[0].file, bytes));
    EXPECT_EQ(bytes, expected + "#");

    SGridFrame& pasted = NewGame();
    Board working;
    pasted.GetStartBoard(working);
    std::size_t at = 0;
    // The unconverted text is read back into a new game, whose tree and current move must match
    // the original.
    ASSERT_TRUE(Do_FileECH({.game = pasted, .board = working, .text = expected, .cursor = at}).read);
    EXPECT_EQ(Tree(pasted, false), Tree(game, false));
    EXPECT_EQ(pasted.Current()->from, game.Current()->from);
}

// Without a viewer the copy's own box is the only one: no hint after it, and no
// file that nothing would show.
TEST_F(GameCopiesTest, EchCopyWithoutAViewerShowsOneBoxAndWritesNoFile)
{
    SGridFrame& game = SampleGame();
    CopyTargets targets = Targets();
    // An empty viewer name means no file and no launch.
    targets.fileViewer.clear();
    GetECH(game, true, targets);
    EXPECT_EQ(clipboard.sets, 1);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "GetECH()");
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(GameCopiesTest, AnUnwritableFolderIsReportedAndNothingIsShown)
{
    SGridFrame& game = SampleGame();
    CopyTargets targets = Targets();
    // A folder that does not exist makes the file write fail; the second box reports it and the
    // viewer is not started.
    targets.temporaryFolder = folder / "missing";
    GetECH(game, false, targets);
    ASSERT_EQ(reporter.boxes.size(), 2u);
    EXPECT_EQ(reporter.boxes[1].caption, "GetECH(): CreateFile()");
    EXPECT_TRUE(launcher.calls.empty());
}

} // namespace
} // namespace notation_test
