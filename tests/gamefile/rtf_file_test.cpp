/*
 * Tests of SaveRTFDocument, which writes a rendered RTF document either to a numbered temporary
 * file that is then opened, or to a chosen file that is replaced and reported. Each test gets a
 * fresh folder from mkdtemp, removed in TearDown. SetUp renders one document whose comment holds
 * braces and a backslash. The fixture's reporter and RecordingLauncher record message boxes and
 * open requests, so the tests check those calls instead of showing or launching anything.
 */
#include "game/game_test_support.h"
#include "rtf_structure_check.h"
#include "support/recording_launcher.h"

#include "foundation/file_helpers.h"
#include "gamefile/rtf_export.h"
#include "gamefile/rtf_file.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The file is read in binary mode, so line ends come back byte for byte for exact comparison with
// the document.
std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class RTFFileTest : public GameTest {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the six X characters in place, which needs the string's writable
        // buffer. It returns null when it cannot create the folder.
        std::string pattern = (fs::temp_directory_path() / "ulmar-rtf-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        SGridFrame& game = NewGame();
        const OpeningSquares opening = Opening(game);
        ASSERT_TRUE(Enter(game, opening.BlackFrom(), Sq(Centre - 1, opening.attackerRow), EntryPgn));
        game.SetComment(game.Current(), "a {comment} with a \\ backslash", true);
        document = RenderRTF(game, PrintOptions{}, RTFExportSettings{}, "");
        EXPECT_TRUE(CheckedRTF(document).text.find("a {comment} with a \\ backslash") != std::string::npos);
    }

    void TearDown() override
    {
        std::error_code ec;
        // The error_code overload does not throw, so a failed cleanup cannot throw out of
        // TearDown.
        fs::remove_all(folder, ec);
    }

    // Temporary names start at time + 1 and count up past taken names: 42 gives 43.rtf, and 7
    // gives 8.rtf.
    RTFFileTarget Temporary(std::int64_t time = 1700000000)
    {
        RTFFileTarget target;
        target.temporary = true;
        target.temporaryFolder = folder;
        target.time = time;
        return target;
    }

    fs::path folder;
    std::string document;
    RecordingLauncher launcher;
};

TEST_F(RTFFileTest, TemporaryFileTakesTheNextFreeNumberAndOpens)
{
    // Name 1700000001 is taken by a regular file and 1700000002 by a link to a file that does not
    // exist. The writer must skip both and leave each untouched.
    std::ofstream(folder / "1700000001.rtf") << "someone else's";
    fs::create_symlink(folder / "elsewhere.rtf", folder / "1700000002.rtf");

    const auto written = SaveRTFDocument(document, Temporary(), reporter, launcher);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, folder / "1700000003.rtf");
    EXPECT_EQ(Read(*written), document);
    EXPECT_EQ(Read(folder / "1700000001.rtf"), "someone else's");
    // The link's target would exist if the writer had opened the name through the link.
    EXPECT_FALSE(fs::exists(folder / "elsewhere.rtf")) << "a link in the way is not followed";
    ASSERT_EQ(launcher.calls.size(), 1u);
    // Without an RTF editor, the file is handed to OpenWithShell, and a temporary save shows no
    // message box.
    EXPECT_EQ(launcher.calls[0].operation, "OpenWithShell");
    EXPECT_EQ(launcher.calls[0].file, written->string());
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(RTFFileTest, TemporaryFileGoesToTheRTFEditorWhenOneIsSet)
{
    RTFFileTarget target = Temporary(42);
    target.rtfEditor = "/usr/bin/some-editor";
    const auto written = SaveRTFDocument(document, target, reporter, launcher);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, folder / "43.rtf");
    ASSERT_EQ(launcher.calls.size(), 1u);
    // With an editor set, ViewFile gets the RTF viewer kind, the editor's path and the written
    // file.
    EXPECT_EQ(launcher.calls[0].operation, "ViewFile");
    EXPECT_EQ(launcher.calls[0].kind, ViewerKind::Rtf);
    EXPECT_EQ(launcher.calls[0].program, "/usr/bin/some-editor");
    EXPECT_EQ(launcher.calls[0].file, written->string());
}

TEST_F(RTFFileTest, ChosenFileIsReplacedAndReported)
{
    RTFFileTarget target;
    target.file = folder / "game.rtf";
    // The old content is far longer than the document, so an exact read-back also shows that the
    // file was truncated.
    std::ofstream(target.file) << std::string(100000, 'x');
    const auto written = SaveRTFDocument(document, target, reporter, launcher);
    ASSERT_TRUE(written);
    EXPECT_EQ(Read(target.file), document);
    EXPECT_TRUE(launcher.calls.empty());
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "FrameWin::CmSaveRTF()");
    // The report names the file and the byte count, with two spaces before "bytes".
    EXPECT_EQ(reporter.boxes[0].text, "File '" + target.file.string() + "' saved\r\n\r\n( " +
                                          std::to_string(document.size()) + "  bytes )");
}

// A chosen file that exists is replaced whole: the document is written beside it
// and renamed into place, and nothing is left beside it.
TEST_F(RTFFileTest, AChosenFileIsReplacedWholeAndNothingIsLeftBesideIt)
{
    RTFFileTarget target;
    target.file = folder / "game.rtf";
    {
        std::ofstream old(target.file, std::ios::binary);
        old << std::string(100000, 'o');
    }
    ASSERT_TRUE(SaveRTFDocument(document, target, reporter, launcher));
    EXPECT_EQ(Read(target.file), document);
    // Only the chosen name may remain in the folder, so no temporary sibling from the
    // write-then-rename is left behind.
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<fs::path>{"game.rtf"});
}

TEST_F(RTFFileTest, FailuresAreReportedAndNothingOpens)
{
    struct Case {
        const char* what;
        RTFFileTarget target;
        std::string caption, text;
    };
    // A missing parent folder, a missing temporary folder and a full device each have to fail with
    // one box and no launch.
    RTFFileTarget missingFolder;
    missingFolder.file = folder / "no" / "game.rtf";
    RTFFileTarget missingTemporary = Temporary(7);
    missingTemporary.temporaryFolder = folder / "no";
    RTFFileTarget full;
    full.file = "/dev/full";
    const Case cases[] = {
        {"no such folder", missingFolder, "CreateFile()", FileErrorText(missingFolder.file.string(), ENOENT)},
        {"no temporary folder", missingTemporary, "CreateFile()",
         FileErrorText((folder / "no" / "8.rtf").string(), ENOENT)},
        {"disk full", full, "FrameWin::CmSaveRTF()", FileErrorText("/dev/full", ENOSPC)},
    };
    for (const Case& c : cases) {
        // The disk-full case runs only where the /dev/full device exists.
        if (c.target.file == "/dev/full" && !fs::exists("/dev/full"))
            continue;
        reporter.boxes.clear();
        EXPECT_FALSE(SaveRTFDocument(document, c.target, reporter, launcher)) << c.what;
        ASSERT_EQ(reporter.boxes.size(), 1u) << c.what;
        EXPECT_EQ(reporter.boxes[0].caption, c.caption) << c.what;
        EXPECT_EQ(reporter.boxes[0].text, c.text) << c.what;
    }
    // No failing case may open anything.
    EXPECT_TRUE(launcher.calls.empty());
}

} // namespace
