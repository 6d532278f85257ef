/*
 * Tests SErrorList, which collects read faults, renders each as report text, counts faults and
 * games, and writes a report file that a launcher then opens. The fixture makes a private
 * directory with mkdtemp and fills the list with three faults from two games. Store passes the
 * fixture's recording reporter and launcher, so each test can read which boxes were shown and
 * which launches were asked for. Display asks through the reporter first and stores only on Yes.
 * The last test checks ErrorExtract, which cuts a window of text around a fault.
 */
#include "foundation/build_identity.h"
#include "game/error_list.h"
#include "support/recording_launcher.h"
#include "support/recording_reporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Goes between two messages in the report and never before the first or after the last, as the
// expected file First + Separator + Second + Separator + Third shows.
const std::string Separator = "\r\n\r\n--------------------------------------------------\r\n";
// The question Display puts for the fixture's list: three faults, but only two distinct games,
// because two faults share game 1.
const std::string Question =
    "Warning.\nSome errors have been detected in the game file.\n3 errors in 2 games.\n\nSome games might not have "
    "been loaded.\n"
    "Some games might have been truncated at the error points.\n\nDo you wish to view the errors?";

// The three faults of the list, as the report shows them.
const std::string First = "Error in game number 1 of the ECH collection, on line number 2.\r\nThe game's closing bracket "
                          "is missing; the game was ended at the end of the file.";
// This fault names no reader and gives an offset, not a line, so its text says "of the collection"
// and "at offset".
const std::string Second = "Error in game number 4 of the collection, at offset 10.\r\nNo further game could be read "
                           "from this point; the rest of the file was not loaded.";
// The board-size fault opens with its own warning line and carries the subject 9 and the fault's
// boardSize 11.
const std::string Third = "Warning.\r\nError in game number 1 of the ECH collection, on line number 3.\r\nThe game is "
                          "for a board of size 9; this program plays on a board of size 11.";

// Reads the whole file in binary mode so CR LF pairs reach the comparisons unchanged; if the file
// cannot be opened the stream fails and the result is an empty string.
std::string Contents(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ErrorListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the trailing XXXXXX in place, so it needs the string's writable buffer;
        // a failed ASSERT in SetUp ends the test before anything is stored.
        std::string pattern = (fs::temp_directory_path() / "ulmar-errors-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        temp = pattern;
        // Faults one and three both belong to game 1, which is why Keys later holds each game
        // number once.
        list.Add({.kind = ReadFaultKind::GameNotClosed, .reader = ReadFaultReader::ECH,
                  .kept = ReadFaultKept::UpToEndOfText, .game = 1, .line = 2});
        list.Add({.kind = ReadFaultKind::NoFurtherGame, .kept = ReadFaultKept::NoMoreGames, .game = 4, .offset = 10});
        list.Add({.kind = ReadFaultKind::BoardSize, .reader = ReadFaultReader::ECH, .game = 1, .line = 3,
                  .subject = "9", .boardSize = 11});
    }

    void TearDown() override
    {
        // remove_all takes an error_code, so a directory that cannot be removed does not throw
        // during teardown.
        std::error_code ec;
        fs::remove_all(temp, ec);
    }

    // Used to count the report files; directory order is unspecified, so the tests only compare
    // sizes.
    std::vector<fs::path> Files() const
    {
        std::vector<fs::path> files(fs::directory_iterator(temp), {});
        return files;
    }

    // An empty viewer makes Store open the report through the shell; a non-empty one is handed to
    // the launcher as the program.
    fs::path Store(const std::string& viewer = "")
    {
        return list.Store(reporter, launcher, BuildName, viewer, temp);
    }

    fs::path temp;
    SErrorList list;
    RecordingReporter reporter;
    RecordingLauncher launcher;
};

TEST_F(ErrorListTest, KeepsFaultsInOrderAndEachGameKeyOnce)
{
    EXPECT_EQ(list.Texts(), (std::vector<std::string>{First, Second, Third}));
    // Game numbers come out once each, in the order first seen: 1 from the first fault, 4 from the
    // second, and the third fault's 1 is dropped.
    EXPECT_EQ(list.Keys(), (std::vector<std::uintptr_t>{1, 4}));
    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_TRUE(list.Keys().empty());
    EXPECT_TRUE(list.Texts().empty());
}

// A list whose first fault names its file starts with the name; a name that
// comes only with a later fault is not shown, and no heading counts as a fault.
TEST_F(ErrorListTest, TheFileOfTheFirstFaultHeadsTheReport)
{
    // Starts from an empty list so that the first fault added is the one carrying a file name.
    list.Clear();
    list.Add({.kind = ReadFaultKind::NoFurtherGame, .game = 2, .offset = 7, .file = "/g/club.pgn"});
    list.Add({.kind = ReadFaultKind::NoFurtherGame, .game = 3, .offset = 9, .file = "/g/other.pgn"});
    const std::vector<std::string> texts = list.Texts();
    // Three entries for two faults: the heading "\r\n/g/club.pgn" comes first, and the second
    // fault's file is not shown.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "\r\n/g/club.pgn");
    EXPECT_THAT(texts[2], ::testing::StartsWith("Error in game number 3 of the collection, at offset 9."));
    reporter.answers = {MsgAnswer::No};
    list.Display(reporter, launcher, BuildName, "", temp);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    // The question still counts 2 errors, so the heading entry is not counted as a fault.
    EXPECT_THAT(reporter.boxes[0].text, ::testing::HasSubstr("\n2 errors in 2 games.\n"));

    list.Clear();
    list.Add({.kind = ReadFaultKind::UnplacedText, .kept = ReadFaultKept::AsComment, .game = 1});
    list.Add({.kind = ReadFaultKind::NoFurtherGame, .game = 2, .offset = 7, .file = "/g/club.pgn"});
    // The first fault has no file, so no heading is added even though the second fault names one.
    EXPECT_EQ(list.Texts().size(), 2u) << "the save's fault names no file";
}

TEST_F(ErrorListTest, ReportHoldsTheMessagesWithSeparatorsBetweenAndOpensWithTheShell)
{
    // The two clock readings bracket Store so the number in the file name can be checked against
    // them.
    const std::time_t before = std::time(nullptr);
    const fs::path file = Store();
    const std::time_t after = std::time(nullptr);

    ASSERT_FALSE(file.empty());
    EXPECT_EQ(Contents(file), First + Separator + Second + Separator + Third);
    EXPECT_EQ(file.parent_path(), temp);
    const std::string name = file.filename().string();
    const std::string prefix = std::string(BuildName) + "_";
    ASSERT_EQ(name.rfind(prefix, 0), 0u) << name;
    ASSERT_EQ(name.substr(name.size() - 4), ".txt");
    // stoll reads the digits after the prefix and stops at ".txt".
    const long long number = std::stoll(name.substr(prefix.size()));
    // The number is one past the current second: if both readings give 1000, the file must be
    // BuildName_1000 + 1, that is BuildName_1001.txt.
    EXPECT_GE(number, before + 1);
    EXPECT_LE(number, after + 1);

    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].operation, "OpenWithShell");
    EXPECT_EQ(launcher.calls[0].file, file.string());
    // A launch that succeeds shows no message box.
    EXPECT_TRUE(reporter.boxes.empty());
    // Storing does not empty the list.
    EXPECT_EQ(list.Faults().size(), 3u);
}

// Extracts copied from files with LF, CR LF or lone CR line ends: the report
// holds CR LF alone, as its own lines are.
TEST_F(ErrorListTest, TheReportHasOneLineEndStyleWhateverTheFileHad)
{
    // The same extract with each of the three line-end styles.
    const struct {
        const char* name;
        std::string extract;
    } cases[] = {
        {"LF", "[Event \"x\"]\n\n1. e2-e4 e7-e5\n2. zz\n"},
        {"CR LF", "[Event \"x\"]\r\n\r\n1. e2-e4 e7-e5\r\n2. zz\r\n"},
        {"CR", "[Event \"x\"]\r\r1. e2-e4 e7-e5\r2. zz\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list.Clear();
        list.Add({.kind = ReadFaultKind::MoveRefused, .game = 1, .line = 4, .file = "/g/club.pgn", .subject = "zz",
                  .extract = c.extract});
        const std::string report = Contents(Store());
        // Whatever style went in, the extract's lines come out ending in CR LF.
        ASSERT_THAT(report, ::testing::HasSubstr("e7-e5\r\n2. zz\r\n"));
        // Checks every byte of the report: each LF must follow a CR and each CR must precede an
        // LF.
        for (std::size_t i = 0; i < report.size(); ++i) {
            if (report[i] == '\n') {
                ASSERT_TRUE(i > 0 && report[i - 1] == '\r') << "a lone LF at " << i;
            }
            if (report[i] == '\r') {
                ASSERT_TRUE(i + 1 < report.size() && report[i + 1] == '\n') << "a lone CR at " << i;
            }
        }
    }
}

TEST_F(ErrorListTest, ReportWithAViewerSetStartsThatViewer)
{
    // A viewer path with a space in it must reach the launcher unchanged as the program.
    const fs::path file = Store("/opt/my viewer/view");
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].operation, "ViewFile");
    EXPECT_EQ(launcher.calls[0].kind, ViewerKind::GameFile);
    EXPECT_EQ(launcher.calls[0].program, "/opt/my viewer/view");
    EXPECT_EQ(launcher.calls[0].file, file.string());
}

TEST_F(ErrorListTest, AReportNothingCouldShowIsNamedByItsPath)
{
    // Every launch now fails; with and without a viewer the report file still exists and one box
    // names its path.
    launcher.result = false;
    for (const std::string viewer : {"", "/opt/missing/view"}) {
        reporter.boxes.clear();
        const fs::path file = Store(viewer);
        ASSERT_FALSE(file.empty());
        ASSERT_EQ(reporter.boxes.size(), 1u) << viewer;
        EXPECT_EQ(reporter.boxes[0].caption, "SErrorList::Store()");
        EXPECT_EQ(reporter.boxes[0].text,
                  "No program could show the error report.\n\nIt is kept in the file\n'" + file.string() + "'");
    }
    // With launches succeeding again, Store shows no box.
    launcher.result = true;
    reporter.boxes.clear();
    Store();
    EXPECT_TRUE(reporter.boxes.empty()) << "a report on the screen needs no word";
}

TEST_F(ErrorListTest, ReportsInTheSameSecondNeverReuseANameOrTouchAFileAlreadyThere)
{
    // Names the next reports would try first, planted by someone else.
    const long long now = std::time(nullptr);
    std::set<fs::path> planted;
    // Plants files under the names for now+1 and now+2, the names the next two reports would try
    // first if they are stored within this second.
    for (long long number = now + 1; number <= now + 2; ++number) {
        const fs::path p = temp / (std::string(BuildName) + "_" + std::to_string(number) + ".txt");
        std::ofstream(p) << "planted";
        planted.insert(p);
    }

    const fs::path first = Store();
    const fs::path second = Store();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    // Neither report took a planted name; the planted files keep their text, and the directory
    // ends with four files: two planted and two reports.
    EXPECT_EQ(planted.count(first) + planted.count(second), 0u);
    // The same list stored twice gives the same contents.
    EXPECT_EQ(Contents(first), Contents(second));
    for (const auto& p : planted)
        EXPECT_EQ(Contents(p), "planted");
    EXPECT_EQ(Files().size(), 4u);
}

TEST_F(ErrorListTest, DisplayStoresOnlyWhenTheUserSaysYes)
{
    // On No only the question box appears; nothing is written, nothing is launched and the faults
    // stay.
    reporter.answers = {MsgAnswer::No};
    list.Display(reporter, launcher, BuildName, "", temp);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "SErrorList::Display()");
    EXPECT_EQ(reporter.boxes[0].text, Question);
    EXPECT_EQ(reporter.boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_EQ(list.Faults().size(), 3u);

    reporter.answers = {MsgAnswer::Yes};
    list.Display(reporter, launcher, BuildName, "", temp);
    // The second box is the question of this call; answering Yes stores one file and launches it
    // once.
    EXPECT_EQ(reporter.boxes.size(), 2u);
    EXPECT_EQ(Files().size(), 1u);
    EXPECT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(list.Faults().size(), 3u);
}

TEST_F(ErrorListTest, AnEmptyListStoresNothing)
{
    list.Clear();
    // An empty list returns an empty path without writing, launching or showing anything.
    EXPECT_TRUE(Store().empty());
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(ErrorListTest, AReportThatCannotBeCreatedIsShownAndNotOpened)
{
    // This directory does not exist, so creating the report file fails with ENOENT.
    const fs::path missing = temp / "missing";
    EXPECT_TRUE(list.Store(reporter, launcher, BuildName, "", missing).empty());
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "CreateFile()");
    const std::string& text = reporter.boxes[0].text;
    // The box starts with the quoted attempted path and ends with strerror's text and the error
    // number.
    const std::string start = "'" + (missing / BuildName).string() + "_";
    const std::string end = std::string(".txt'\n") + std::strerror(ENOENT) + "\nError Code is " +
                            std::to_string(ENOENT);
    // rfind with position 0 tests whether the text starts with start.
    EXPECT_EQ(text.rfind(start, 0), 0u) << text;
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
    EXPECT_TRUE(launcher.calls.empty());
}

// The extract starts 90 bytes before the fault but not before the game start, holds at most 180
// bytes, and stops early at the end of the text or at a zero byte. For example, a fault at 300
// gives from 210 and 180 bytes, and a fault at 480 gives from 390 with only 110 bytes left.
TEST(ErrorExtract, StartsNinetyBeforeTheFaultWithinTheGameAndHoldsAtMost180)
{
    std::string text;
    // 500 letters cycling through a to z, with no zero byte.
    for (int i = 0; i < 500; ++i)
        text += static_cast<char>('a' + i % 26);
    std::string withZero = text;
    // The zero byte at 150 cuts the extract that starts at 110 down to 40 bytes.
    withZero[150] = '\0';

    const struct {
        const std::string* text;
        std::size_t gameStart, position, from, length;
    } cases[] = {
        {&text, 100, 120, 100, 180},     // fault 20 into the game: starts at the game
        {&text, 0, 300, 210, 180},       // well inside: 90 before the fault
        {&text, 0, 50, 0, 180},          // near the start of the text
        {&text, 0, 480, 390, 110},       // near the end of the text
        {&text, 450, 460, 450, 50},      // a short last game
        {&text, 500, 500, 500, 0},       // at the very end
        {&withZero, 0, 200, 110, 40},    // a zero byte ends the text
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorExtract(*c.text, c.gameStart, c.position), c.text->substr(c.from, c.length))
            << c.gameStart << " " << c.position;
}

} // namespace
