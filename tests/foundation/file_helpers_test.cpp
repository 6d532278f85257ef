/*
 * Tests the file helpers on a real file system. It covers loading whole files, with or without a
 * first-bytes test and a lead skipper, and refusing pipes, folders and devices. It also covers
 * folder names, sizes and times, free numbered names and folder checks. Each fixture test works in
 * a fresh temporary folder that is removed afterwards. Failures go to a RecordingReporter, whose
 * boxes are compared with exact captions and texts built from strerror and the errno value. Counts
 * of /proc/self/fd entries check that no descriptor is left open.
 */
#include "foundation/file_helpers.h"
#include "foundation/file_info.h"
#include "foundation/load_file.h"
#include "support/recording_reporter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Builds the text reported for a failed system call: the subject, a newline, strerror's wording, a
// label and the code; FreeNumberedName's label has one more space.
std::string SystemText(const std::string& subject, int code, const char* codeLabel = "\nError Code is ")
{
    return subject + "\n" + std::strerror(code) + codeLabel + std::to_string(code);
}

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// The directory iterator holds a descriptor of its own while counting, so only counts taken the
// same way are compared.
std::size_t OpenDescriptors()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

class FileHelpersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place with a unique name and creates the folder, so the
        // pattern must be a writable string.
        std::string pattern = (fs::temp_directory_path() / "ulmar-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }

    void TearDown() override
    {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of TearDown.
        fs::remove_all(dir, ec);
    }

    fs::path Write(const std::string& name, const std::string& bytes)
    {
        const fs::path p = dir / name;
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before its path is returned; binary mode writes the bytes unchanged.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

    fs::path dir;
    RecordingReporter reporter;
};

// --- Load_File -------------------------------------------------------------

TEST_F(FileHelpersTest, LoadFileReadsEveryByteOfFilesSmallAndLarge)
{
    // One byte, a few hundred bytes and five mebibytes (5 << 20 = 5242880), so both small and
    // large reads are checked.
    for (const std::size_t size : {std::size_t{1}, std::size_t{300}, std::size_t{5} << 20}) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 7 % 256);
        const fs::path p = Write("game.pgn", bytes);

        const LoadedFile loaded = Load_File(p, reporter);
        ASSERT_EQ(loaded.result, LoadResult::Read) << size;
        EXPECT_EQ(loaded.text.size(), size);
        // EXPECT_TRUE on == keeps a failure from printing megabytes of text.
        EXPECT_TRUE(loaded.text == bytes) << size;
    }
    EXPECT_TRUE(reporter.boxes.empty());
}

// The first bytes of a file can refuse the rest before it is read: the text then
// holds only them. A file no longer than them is judged whole, by all its bytes.
TEST_F(FileHelpersTest, LoadFileCanBeRefusedByItsFirstBytes)
{
    std::vector<std::string> seen;
    // The test gets the first four bytes, or the whole file if it is shorter, records them in seen
    // and refuses "STOP" and "NO".
    const FirstBytes first{4, [&](std::string_view bytes) {
                               seen.emplace_back(bytes);
                               return bytes != "STOP" && bytes != "NO";
                           }};
    struct Case {
        const char* bytes;
        LoadResult result;
        const char* text;
        const char* tested;
    } cases[] = {
        {"STOP and the rest", LoadResult::Refused, "STOP", "STOP"},
        {"GOOD and the rest", LoadResult::Read, "GOOD and the rest", "GOOD"},
        {"STOP", LoadResult::Refused, "STOP", "STOP"},
        {"NO", LoadResult::Refused, "NO", "NO"},
        {"OK", LoadResult::Read, "OK", "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        seen.clear();
        const fs::path p = Write("first.pgn", c.bytes);
        const LoadedFile loaded = Load_File(p, reporter, first);
        EXPECT_EQ(loaded.result, c.result);
        EXPECT_EQ(loaded.text, c.text);
        // seen holding a single entry shows that the test ran exactly once per load.
        EXPECT_EQ(seen, std::vector<std::string>{c.tested}) << "the test runs once";
    }
    EXPECT_TRUE(reporter.boxes.empty());
}

// Bytes the lead test counts for nothing are read through, not judged: the first
// bytes tested are those after them, however many there are, and the file is
// then read whole from its start. A file of nothing else is refused with no text.
TEST_F(FileHelpersTest, LoadFileJudgesTheFirstBytesAfterItsLead)
{
    std::vector<std::string> seen;
    // The third callable finds where the lead ends in a piece: the first byte that is not a dot,
    // or npos if the piece is all dots. Its second argument is ignored here.
    const FirstBytes first{4,
                           [&](std::string_view bytes) {
                               seen.emplace_back(bytes);
                               return bytes != "STOP" && bytes != "NO";
                           },
                           [](std::string_view piece, std::size_t) { return piece.find_first_not_of('.'); }};
    // The lead is 200 KiB of dots, 204800 bytes, far longer than the four bytes tested.
    const std::string dots(200 * 1024, '.');
    struct Case {
        std::string bytes;
        LoadResult result;
        std::string text;
        std::vector<std::string> tested;
    } cases[] = {
        {dots + "STOP and the rest", LoadResult::Refused, "STOP", {"STOP"}},
        {dots + "GOOD and the rest", LoadResult::Read, dots + "GOOD and the rest", {"GOOD"}},
        {"..NO", LoadResult::Refused, "NO", {"NO"}},
        {"..OK", LoadResult::Read, "..OK", {"OK"}},
        {"GOOD", LoadResult::Read, "GOOD", {"GOOD"}},
        {dots, LoadResult::Refused, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 8) + " of " + std::to_string(c.bytes.size()));
        seen.clear();
        const fs::path p = Write("lead.pgn", c.bytes);
        const LoadedFile loaded = Load_File(p, reporter, first);
        EXPECT_EQ(loaded.result, c.result);
        // A refused file keeps only the tested bytes and not its lead; a file that is read keeps
        // its lead as well.
        EXPECT_TRUE(loaded.text == c.text);
        EXPECT_EQ(seen, c.tested);
    }
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(FileHelpersTest, LoadFileOfAnEmptyFileFailsWithZeroBytesReadAndClosesTheFile)
{
    const fs::path p = Write("empty.pgn", "");
    // Counted before the load, so the check after it shows the empty file was closed on the
    // failure path.
    const std::size_t before = OpenDescriptors();
    const LoadedFile loaded = Load_File(p, reporter);
    EXPECT_EQ(loaded.result, LoadResult::Failed);
    EXPECT_TRUE(loaded.text.empty());
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "Load_File()");
    EXPECT_EQ(reporter.boxes[0].text, Quoted(p) + "\n\nZero bytes read: the file is empty.");
    EXPECT_EQ(OpenDescriptors(), before);
}

// Only regular files are read: a named pipe would block the open for ever and
// /dev/zero would be read for ever. Each is refused at once, by name and kind.
TEST_F(FileHelpersTest, LoadFileRefusesWhatIsNoRegularFile)
{
    const fs::path fifo = dir / "pipe.pgn";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path folder = dir / "folder.pgn";
    fs::create_directories(folder);
    struct Case {
        fs::path name;
        const char* kind;
    } cases[] = {{fifo, "a named pipe (FIFO)"}, {folder, "a folder"}, {"/dev/zero", "a device"}};
    // A blocked open or an endless read fails the test instead of hanging it.
    ::alarm(60);
    // Counted after the pipe and folder are made and before any load, so each refusal must leave
    // no descriptor open.
    const std::size_t before = OpenDescriptors();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reporter.boxes.clear();
        EXPECT_EQ(Load_File(c.name, reporter).result, LoadResult::Failed);
        ASSERT_EQ(reporter.boxes.size(), 1u);
        EXPECT_EQ(reporter.boxes[0].caption, "Load_File()");
        // The kind names what was found (pipe, folder or device) before the same closing words.
        EXPECT_EQ(reporter.boxes[0].text, Quoted(c.name) + "\n\nThis is " + c.kind +
                                              ", not a file: only files can be opened.");
    }
    ::alarm(0);
    EXPECT_EQ(OpenDescriptors(), before);
}

// A read that fails says which file and why, not that nothing was read.
TEST_F(FileHelpersTest, LoadFileNamesAFailedReadWithItsReason)
{
    // Reading this process's memory from address 0 fails with EIO.
    EXPECT_EQ(Load_File(fs::path("/proc/self/mem"), reporter).result, LoadResult::Failed);
    // The caption names the step inside Load_File that failed; the text names the file and gives
    // strerror's wording for EIO.
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "Load_File(): ReadFile()");
    EXPECT_EQ(reporter.boxes[0].text, SystemText("'/proc/self/mem'", EIO));
}

TEST_F(FileHelpersTest, LoadFileOfAMissingFileShowsTheOpenFailureInEitherForm)
{
    const fs::path p = dir / "missing.pgn";
    EXPECT_EQ(Load_File(p, reporter).result, LoadResult::Failed);
    // The same path given as a C string takes another route, and its caption puts "Load_File(): "
    // before the failing call.
    EXPECT_EQ(Load_File(p.c_str(), reporter).result, LoadResult::Failed);
    ASSERT_EQ(reporter.boxes.size(), 2u);
    EXPECT_EQ(reporter.boxes[0].caption, "CreateFile()");
    EXPECT_EQ(reporter.boxes[0].text, SystemText(Quoted(p), ENOENT));
    EXPECT_EQ(reporter.boxes[1].caption, "Load_File(): CreateFile()");
    EXPECT_EQ(reporter.boxes[1].text, SystemText(Quoted(p), ENOENT));
}

// A pipe is refused even while a writer holds it open with bytes waiting: its
// end may never come, and the editor would wait for it.
TEST_F(FileHelpersTest, LoadFileRefusesAPipeThatHasAWriter)
{
    const fs::path p = dir / "pipe";
    ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
    // A FIFO opened read-write does not wait for a peer, so this one descriptor can act as the
    // writer; O_NONBLOCK makes the write fail rather than wait.
    const int writer = ::open(p.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const std::string waiting(4000, 'a');
    // 4000 bytes are under PIPE_BUF, so on an empty pipe the non-blocking write goes in whole.
    ASSERT_EQ(::write(writer, waiting.data(), waiting.size()), ssize_t(waiting.size()));
    ::alarm(60);
    // The writer stays open with bytes waiting for the whole load, and only then is it closed.
    const LoadedFile loaded = Load_File(p, reporter);
    ::alarm(0);
    ::close(writer);
    EXPECT_EQ(loaded.result, LoadResult::Failed);
    EXPECT_TRUE(loaded.text.empty());
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].text, Quoted(p) + "\n\nThis is a named pipe (FIFO), not a file: only files can be opened.");
}

// --- Names and folders -----------------------------------------------------

TEST(DirectoryOf, IsTheTextBeforeTheLastSlash)
{
    // DirectoryOf keeps the text before the last slash: "games/sub/" loses only its slash,
    // "/a.pgn" gives "", and a name with no slash comes back whole.
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"/games/a.pgn", "/games"}, {"games/sub/a.pgn", "games/sub"}, {"games/sub/", "games/sub"},
        {"a.pgn", "a.pgn"},         {"/a.pgn", ""},                   {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirectoryOf(c.path), c.folder) << c.path;
}

TEST_F(FileHelpersTest, ExistsDirectoryAndReadOnlyTellNamesApart)
{
    Write("plain.pgn", "x");
    const fs::path locked = Write("locked.pgn", "x");
    // Read bits only, for owner, group and others, make locked.pgn the one case where IsReadOnly
    // must be true.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directory(dir / "folder");

    // A name below a plain file, as in plain.pgn/a, counts as absent for all three checks.
    const struct {
        const char* name;
        bool exists, directory, readOnly;
    } cases[] = {
        {"plain.pgn", true, false, false},  {"locked.pgn", true, false, true}, {"folder", true, true, false},
        {"missing.pgn", false, false, false}, {"missing/a.pgn", false, false, false},
        {"plain.pgn/a", false, false, false},
    };
    for (const auto& c : cases) {
        const fs::path p = dir / c.name;
        EXPECT_EQ(FileExists(p), c.exists) << c.name;
        EXPECT_EQ(IsDirectory(p), c.directory) << c.name;
        EXPECT_EQ(IsReadOnly(p), c.readOnly) << c.name;
    }
}

TEST_F(FileHelpersTest, ForceDirectoriesMakesEveryMissingParentAndThenNothing)
{
    const fs::path deep = dir / "a" / "b" / "c";
    // ForceDirectories returns 1 on success, and also when a, b and c already exist; with a
    // trailing empty component, the folder made is y itself.
    EXPECT_EQ(ForceDirectories(deep, reporter), 1);
    EXPECT_TRUE(IsDirectory(deep));
    EXPECT_EQ(ForceDirectories(deep, reporter), 1);
    EXPECT_EQ(ForceDirectories(dir / "x" / "y" / "", reporter), 1);
    EXPECT_TRUE(IsDirectory(dir / "x" / "y"));
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(FileHelpersTest, ForceDirectoriesOfEmptyAndShortPathsMakesNothing)
{
    // Paths with nothing to make return 1 with no box, and the fixture folder stays empty, so
    // nothing was made for "." either.
    for (const char* path : {"", "/", "."})
        EXPECT_EQ(ForceDirectories(path, reporter), 1) << path;
    EXPECT_TRUE(reporter.boxes.empty());
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(FileHelpersTest, ForceDirectoriesUnderAFileReportsTheParentAndThePath)
{
    const fs::path file = Write("file", "x");
    const fs::path path = file / "sub";
    // It returns 0 and reports twice, parent first: making the file's own name fails with EEXIST,
    // then making sub under it fails with ENOTDIR.
    EXPECT_EQ(ForceDirectories(path, reporter), 0);
    ASSERT_EQ(reporter.boxes.size(), 2u);
    EXPECT_EQ(reporter.boxes[0].caption, "ForceDirectories()");
    EXPECT_EQ(reporter.boxes[0].text, SystemText("CreateDirectory( " + Quoted(file) + " )", EEXIST));
    EXPECT_EQ(reporter.boxes[1].caption, "ForceDirectories()");
    EXPECT_EQ(reporter.boxes[1].text, SystemText("CreateDirectory( " + Quoted(path) + " )", ENOTDIR));
}

TEST_F(FileHelpersTest, GetDirectoryNameGivesTheNormalFullPathAndWhereTheNameBegins)
{
    // The ".." is resolved without x existing, giving dir/a.pgn; namePart is the index where the
    // final name begins.
    std::optional<FullPathName> full = GetDirectoryName(dir / "x" / ".." / "a.pgn", reporter);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->path, (dir / "a.pgn").string());
    EXPECT_EQ(full->path.substr(full->namePart), "a.pgn");

    full = GetDirectoryName("b.pgn", reporter);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->path, (fs::current_path() / "b.pgn").string());
    EXPECT_EQ(full->path.substr(full->namePart), "b.pgn");
    EXPECT_TRUE(reporter.boxes.empty());

    // An empty name gives no value and one box. Its text uses CR LF pairs, and substr(1) drops
    // SystemText's leading newline so strerror's words follow the blank line directly.
    EXPECT_FALSE(GetDirectoryName("", reporter));
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "GetDirectoryName()");
    EXPECT_EQ(reporter.boxes[0].text, "GetFullPathName( '' )\r\n\r\n" + SystemText("", EINVAL).substr(1));
}

// --- Helpers no command reaches --------------------------------------------

TEST_F(FileHelpersTest, FileSizeAndTimesComeFromTheFileOrAreReported)
{
    const fs::path p = Write("a.pgn", std::string(1234, 'x'));
    // Access and modification times both get 1000000000 seconds; only the modification time
    // carries 123456789 nanoseconds, which tells the two apart in the stamp.
    const timespec times[2] = {{1000000000, 0}, {1000000000, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);

    EXPECT_EQ(GetFileSize(p, reporter), 1234u);
    std::time_t seconds = 0;
    // GetFileTime returns 1 and whole seconds; both times share those seconds, so this line does
    // not show which time it reads.
    EXPECT_EQ(GetFileTime(p, seconds, reporter), 1);
    EXPECT_EQ(seconds, 1000000000);
    std::int64_t stamp = 0;
    EXPECT_EQ(GetModifiedTime(stamp, p, reporter), 1);
    // The stamp is the modification time in nanoseconds: 1000000000 * 1000000000 + 123456789 =
    // 1000000000123456789.
    EXPECT_EQ(stamp, 1000000000123456789);
    EXPECT_TRUE(reporter.boxes.empty());

    const fs::path missing = dir / "missing.pgn";
    // With false, the missing file gives NoFileSize and no box; the two-argument form reports.
    EXPECT_EQ(GetFileSize(missing, false, reporter), NoFileSize);
    EXPECT_TRUE(reporter.boxes.empty());
    EXPECT_EQ(GetFileSize(missing, reporter), NoFileSize);
    // Each helper signals failure its own way: NoFileSize, -1 and 0.
    EXPECT_EQ(GetFileTime(missing, seconds, reporter), -1);
    EXPECT_EQ(GetModifiedTime(stamp, missing, reporter), 0);
    ASSERT_EQ(reporter.boxes.size(), 3u);
    EXPECT_EQ(reporter.boxes[0].caption, "GetFileSize::CreateFile()");
    EXPECT_EQ(reporter.boxes[0].text, SystemText(Quoted(missing), ENOENT));
    EXPECT_EQ(reporter.boxes[1].caption, "GetFileTime::CreateFile()");
    EXPECT_EQ(reporter.boxes[1].text, SystemText(Quoted(missing), ENOENT));
    EXPECT_EQ(reporter.boxes[2].caption, "GetModifiedTime(): CreateFile()");
    EXPECT_EQ(reporter.boxes[2].text, SystemText("CreateFile( " + Quoted(missing) + " )", ENOENT));
}

TEST_F(FileHelpersTest, FreeNumberedNameSkipsTakenNames)
{
    const std::string base = (dir / "log").string();
    // A free base.txt is returned as it is; once it is taken, the names count up from _0001 with
    // four digits.
    EXPECT_EQ(FreeNumberedName(base, "txt", reporter), base + ".txt");
    Write("log.txt", "x");
    EXPECT_EQ(FreeNumberedName(base, "txt", reporter), base + "_0001.txt");
    Write("log_0001.txt", "x");
    fs::create_symlink(dir / "nowhere", dir / "log_0002.txt");
    EXPECT_EQ(FreeNumberedName(base, "txt", reporter), base + "_0003.txt");
    // An empty extension gives the base alone, with no dot.
    EXPECT_EQ(FreeNumberedName(base, "", reporter), base);
    EXPECT_TRUE(reporter.boxes.empty());

    const std::string underFile = (Write("file", "x") / "log").string();
    // A base under a plain file gives an empty name and one box, whose label has the extra space.
    EXPECT_EQ(FreeNumberedName(underFile, "txt", reporter), "");
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "GetFileAttributes()");
    EXPECT_EQ(reporter.boxes[0].text, SystemText("'" + underFile + ".txt'", ENOTDIR, "\nError Code is  "));
}

TEST_F(FileHelpersTest, CheckValidDirAcceptsOrOffersToMakeAnAbsoluteFolder)
{
    const std::string missing = (dir / "new" / "deeper").string();
    const std::string underFile = (Write("file", "x") / "sub").string();
    // Order matters: the Cancel case runs before the Ok case for the same folder, because after Ok
    // the folder exists and no question is asked.
    const struct {
        std::string folder;
        MsgAnswer answer;
        int result;
        std::vector<std::string> texts;
    } cases[] = {
        {"", MsgAnswer::Ok, 0, {"A NULL directory has been detected\r\nYou will need to specify a directory"}},
        {"relative/folder", MsgAnswer::Ok, 0, {"A full path string needs to be supplied for the directory"}},
        {dir.string(), MsgAnswer::Ok, 1, {}},
        {missing, MsgAnswer::Cancel, 0, {"Directory\n'" + missing + "'\ndoes not exist\n\nCreate ?"}},
        {missing, MsgAnswer::Ok, 1, {"Directory\n'" + missing + "'\ndoes not exist\n\nCreate ?"}},
        {underFile, MsgAnswer::Ok, 0,
         {"Directory\n'" + underFile + "'\ndoes not exist\n\nCreate ?",
          SystemText("CreateDirectory( " + Quoted(DirectoryOf(underFile)) + " )", EEXIST),
          SystemText("CreateDirectory( " + Quoted(underFile) + " )", ENOTDIR),
          "Unable to create directory\n'" + underFile + "'"}},
    };
    for (const auto& c : cases) {
        RecordingReporter boxes;
        // Each case queues one answer for the "Create ?" question, which is asked only when the
        // folder does not exist.
        boxes.answers.push_back(c.answer);
        EXPECT_EQ(CheckValidDir(c.folder, boxes), c.result) << c.folder;
        std::vector<std::string> texts;
        for (const auto& box : boxes.boxes)
            texts.push_back(box.text);
        EXPECT_EQ(texts, c.texts) << c.folder;
        if (!boxes.boxes.empty()) {
            // Only the first and last boxes are checked for the CheckValidDir caption; the
            // ForceDirectories boxes between them are compared by text alone.
            EXPECT_EQ(boxes.boxes.front().caption, "CheckValidDir ( " + c.folder + " )");
            EXPECT_EQ(boxes.boxes.back().caption, "CheckValidDir ( " + c.folder + " )");
        }
        // The folder exists afterwards exactly when the result is 1, so a cancelled or failed case
        // leaves no folder behind.
        EXPECT_EQ(IsDirectory(c.folder), c.result == 1) << c.folder;
    }
}

} // namespace
