/*
 * Tests the backup helpers: the stamp and numbered name a backup gets, the cutting of long titles,
 * the listing of a folder newest first, pruning to the newest files, the backup's time, and
 * ReplaceFileSafely, which writes the new content, keeps the old file as the backup and renames
 * the new content into place. Failing system calls are simulated by replacing single functions of
 * FileOps::System(), and RemoveSaveLeftovers must remove only what a killed save of the same file
 * left. Messages land in RecordingReporter boxes, whose caption names the step that reported.
 */
#include "gamefile/backups.h"

#include "collection_support.h"

#include <cerrno>
#include <fcntl.h>
#include <chrono>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace collection_test {
namespace {

class BackupsTest : public ::testing::Test {
protected:
    // Makes the parent folders first and returns the path, so a call can be passed straight to
    // SetTime.
    fs::path Write(const fs::path& file, const std::string& bytes)
    {
        fs::create_directories(file.parent_path());
        WriteBytes(file, bytes);
        return file;
    }

    // Sets a file's modification time `seconds` (and `nanoseconds`) after a fixed moment.
    static void SetTime(const fs::path& file, long seconds, long nanoseconds = 0)
    {
        // Access and modification times are set alike; AT_SYMLINK_NOFOLLOW sets a link's own time
        // rather than its target's, which the pruning test uses on a link.
        const timespec times[2] = {{1600000000 + seconds, nanoseconds}, {1600000000 + seconds, nanoseconds}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << file;
    }

    TempFolder temp;
    RecordingReporter reporter;
};

TEST_F(BackupsTest, TheStampIsTheLocalDateAndTime)
{
    EXPECT_EQ(BackupTimeStamp(FixedTime()), FixedStamp);
    // The stamp is always 15 characters long for this fixed time.
    EXPECT_EQ(BackupTimeStamp(FixedTime()).size(), 15u);
}

TEST_F(BackupsTest, TheNameTakesTheFirstNumberThatNamesNothing)
{
    const fs::path folder = temp / "data/Ulmar/Backup";
    // Every name is the title, three spaces, the stamp, then "_N" and the extension.
    const std::string base = (folder / ("nordic.pgn   " + FixedStamp)).string();

    // The folder and its parents are made by the first name asked for.
    EXPECT_EQ(GetBackupName(folder, "/games/nordic.pgn", "pgn", FixedTime(), reporter), base + "_1.pgn");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(GetBackupName(folder.string() + "//", "nordic.pgn", "ech", FixedTime(), reporter), base + "_1.ech")
        << "trailing slashes go, a name without a folder is its own title";

    // Any entry makes a name taken: a file, a folder, a link to nothing.
    Write(base + "_1.pgn", "old");
    // A file at number 1 moves the name on to 2; a folder and a dangling link take their numbers
    // the same way.
    EXPECT_EQ(GetBackupName(folder, "/games/nordic.pgn", "pgn", FixedTime(), reporter), base + "_2.pgn");
    fs::create_directory(base + "_2.pgn");
    EXPECT_EQ(GetBackupName(folder, "/games/nordic.pgn", "pgn", FixedTime(), reporter), base + "_3.pgn");
    fs::create_symlink(temp / "nowhere", base + "_3.pgn");
    EXPECT_EQ(GetBackupName(folder, "/games/nordic.pgn", "pgn", FixedTime(), reporter), base + "_4.pgn");

    // True for numbers 1 to 3, whose names are taken, false for the free 4 and for an extension
    // nothing uses; none of these lookups reports anything.
    EXPECT_TRUE(NextFreeBackupName(base, 1, "pgn"));
    EXPECT_TRUE(NextFreeBackupName(base, 2, "pgn"));
    EXPECT_TRUE(NextFreeBackupName(base, 3, "pgn"));
    EXPECT_FALSE(NextFreeBackupName(base, 4, "pgn"));
    EXPECT_FALSE(NextFreeBackupName(base, 1, "ech"));
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(BackupsTest, ALongTitleIsCutTo121CharactersAndThreeDots)
{
    const fs::path folder = temp / "Backup";
    struct Case {
        std::size_t length;
        std::string title;
    };
    const std::string letters = std::string(200, 'a');
    // Titles up to 136 characters are kept whole; from 137 on only the first 121 stay, followed by
    // "...".
    const Case cases[] = {
        {10, letters.substr(0, 10)},
        {136, letters.substr(0, 136)},
        {137, letters.substr(0, 121) + "..."},
        {140, letters.substr(0, 121) + "..."},
    };
    for (const Case& c : cases) {
        const std::string name = "/games/" + letters.substr(0, c.length);
        EXPECT_EQ(GetBackupName(folder, name, "pgn", FixedTime(), reporter),
                  (folder / (c.title + "   " + FixedStamp + "_1.pgn")).string())
            << c.length;
    }
}

TEST_F(BackupsTest, AFolderThatCannotBeMadeGivesNoNameAndSaysSo)
{
    Write(temp / "plain", "a file where a folder should be");
    const fs::path folder = temp / "plain/Ulmar/Backup";
    // A plain file stands where a folder of the path must go, so no name comes back: the first box
    // comes from ForceDirectories, the last from GetBackupName with the folder it could not make.
    EXPECT_EQ(GetBackupName(folder, "/games/nordic.pgn", "pgn", FixedTime(), reporter), "");
    ASSERT_FALSE(reporter.boxes.empty());
    EXPECT_EQ(reporter.boxes.back().caption, "GetBackupName()");
    EXPECT_EQ(reporter.boxes.back().text, "Unable to create directory\n'" + folder.string() + "'");
    EXPECT_EQ(reporter.boxes.front().caption, "ForceDirectories()");
}

TEST_F(BackupsTest, AFolderThatCannotBeSearchedStillGivesAName)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop root";
    const fs::path folder = temp / "Backup";
    fs::create_directories(folder);
    // Without the search bit no lookup inside the folder succeeds, yet a name numbered 1 is still
    // returned.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_write);
    // The lookups fail; the name is given and the exclusive link that follows will say why.
    EXPECT_EQ(GetBackupName(folder, "nordic.pgn", "pgn", FixedTime(), reporter),
              (folder / ("nordic.pgn   " + FixedStamp + "_1.pgn")).string());
}

TEST_F(BackupsTest, TheListingHoldsRegularFilesNewestFirst)
{
    const fs::path folder = temp / "Backup";
    SetTime(Write(folder / "b", "b"), 10);
    SetTime(Write(folder / "a", "aa"), 30);
    SetTime(Write(folder / "late in the second", "c"), 20, 900000000);
    SetTime(Write(folder / "early in the second", "d"), 20, 100000000);
    fs::create_directories(folder / "sub");
    fs::create_symlink(folder / "a", folder / "link");

    std::vector<SFileData> listing;
    // The subfolder and the link are left out; the order goes by nanoseconds, so the two files of
    // the same second come 0.9 before 0.1, and the listing returns 1.
    ASSERT_EQ(DirectoryFound(folder, listing, reporter), 1);
    std::vector<std::string> names;
    for (const SFileData& data : listing)
        names.push_back(data.path.filename().string());
    EXPECT_THAT(names, ::testing::ElementsAre("a", "late in the second", "early in the second", "b"));
    EXPECT_EQ(listing[0].path, folder / "a") << "full paths: the current folder never changes";
    EXPECT_EQ(listing[0].size, 2u);

    // A missing folder returns 0 and reports one box naming it.
    EXPECT_EQ(DirectoryFound(temp / "missing", listing, reporter), 0);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "DirectoryFound()");
    EXPECT_EQ(reporter.boxes[0].text, "Unable to FindFirstFile() in '" + (temp / "missing").string() + "'");
}

// Many files sharing a few times: newest first, and within one time in the
// order the folder lists them.
TEST_F(BackupsTest, AListingOfManyFilesIsNewestFirstAndStableForEqualTimes)
{
    const fs::path folder = temp / "Backup";
    for (int i = 0; i < 600; ++i)
        SetTime(Write(folder / ("file" + std::to_string(i)), "x"), (i * 7) % 5, (i % 2) * 500);

    std::vector<std::pair<std::int64_t, std::string>> expected;
    for (const auto& entry : fs::directory_iterator(folder)) {
        struct stat info {};
        ASSERT_EQ(::lstat(entry.path().c_str(), &info), 0);
        expected.emplace_back(std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                              entry.path().filename().string());
    }
    // A stable sort of the folder's own order keeps tied files in the order the folder lists them,
    // which the listing must match.
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    std::vector<SFileData> listing;
    ASSERT_EQ(DirectoryFound(folder, listing, reporter), 1);
    ASSERT_EQ(listing.size(), expected.size());
    for (std::size_t i = 0; i < listing.size(); ++i) {
        EXPECT_EQ(listing[i].time, expected[i].first) << i;
        EXPECT_EQ(listing[i].path.filename().string(), expected[i].second) << i;
    }
}

TEST_F(BackupsTest, PruningKeepsTheNewestFilesAndLeavesFoldersAndLinksAlone)
{
    const auto before = fs::current_path();
    // A negative keep acts like 0 and a keep above the five files keeps all five.
    for (int keep : {-1, 0, 1, 3, 5, 9}) {
        SCOPED_TRACE(keep);
        const fs::path folder = temp / ("Backup" + std::to_string(keep));
        const fs::path outside = Write(temp / ("outside" + std::to_string(keep)), "not a backup");
        for (int i = 1; i <= 5; ++i)
            SetTime(Write(folder / ("file" + std::to_string(i)), "x"), i);
        Write(folder / "sub/inner", "in a sub-folder");
        fs::create_symlink(outside, folder / "link to a file");
        fs::create_symlink(temp / "nowhere", folder / "dangling link");
        // The link is made the oldest entry, yet it stays: only regular files are pruned.
        SetTime(folder / "link to a file", 0);

        EXPECT_EQ(BackupDelete(folder, keep, reporter), 1);

        std::vector<std::string> expected = {"dangling link", "link to a file", "sub"};
        // Expects the newest min(keep, 5) files, counting down from file5, beside the folder and
        // both links.
        for (int i = 5; i > 5 - std::max(keep, 0) && i >= 1; --i)
            expected.push_back("file" + std::to_string(i));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Entries(folder), expected);
        EXPECT_EQ(Bytes(outside), "not a backup");
        EXPECT_TRUE(fs::exists(folder / "sub/inner"));
    }
    // Pruning must leave the process's current folder where it was.
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(BackupsTest, TheBackupGetsTheTimeOfTheSave)
{
    const fs::path file = Write(temp / "backup.pgn", "x");
    SetTime(file, 0);
    // Two seconds of slack allow for the file system's coarser clock.
    const auto start = fs::file_time_type::clock::now() - std::chrono::seconds(2);
    EXPECT_EQ(SetBackupFileTime(file, reporter), 1);
    EXPECT_GE(fs::last_write_time(file), start);

    EXPECT_EQ(SetBackupFileTime(temp / "missing", reporter), 0);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "SetBackupFileTime()");
    EXPECT_THAT(reporter.boxes[0].text, ::testing::StartsWith("'" + (temp / "missing").string() + "'\n"));
    // The text names the missing path and ends with the error number of ENOENT.
    EXPECT_THAT(reporter.boxes[0].text, ::testing::EndsWith("\nError Code is " + std::to_string(ENOENT)));
}

class ReplaceFileTest : public BackupsTest {
protected:
    fs::path target = temp / "games/nordic.pgn";
    fs::path backup = temp / "Backup/nordic.pgn   b_1.pgn";

    // Only the backup folder exists at first; each test makes the target's folder itself.
    void SetUp() override { fs::create_directories(backup.parent_path()); }

    // Writes of a disk that is full after the first.
    static std::function<long(int, const char*, std::size_t)> FullAfterFirstWrite()
    {
        // The counter lives in the mutable lambda: the first write goes through, every later one
        // fails with ENOSPC.
        return [writes = 0](int fd, const char* data, std::size_t size) mutable -> long {
            if (++writes > 1) {
                errno = ENOSPC;
                return -1;
            }
            return long(::write(fd, data, size));
        };
    }
};

TEST_F(ReplaceFileTest, ANewFileIsWrittenAndAnOldOneKeptAsTheBackupWithItsModeBits)
{
    fs::create_directories(target.parent_path());
    // With no old target there is nothing to back up, so no backup file appears.
    ASSERT_TRUE(ReplaceFileSafely(target, "first", backup.string(), reporter));
    EXPECT_EQ(Bytes(target), "first");
    EXPECT_FALSE(fs::exists(backup)) << "nothing to keep";

    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(ReplaceFileSafely(target, "second", backup.string(), reporter));
    EXPECT_EQ(Bytes(target), "second");
    EXPECT_EQ(Bytes(backup), "first");
    // The new file takes the old file's mode bits, and no temporary file stays beside it.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entries(target.parent_path()), std::vector<std::string>{"nordic.pgn"});
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(ReplaceFileTest, ALinkIsWrittenThrough)
{
    const fs::path real = Write(temp / "elsewhere/real.pgn", "old");
    fs::create_directories(target.parent_path());
    fs::create_symlink(real, target);
    // The link stays a link: the file it points to is rewritten, its old bytes become the backup,
    // and nothing is left beside it.
    ASSERT_TRUE(ReplaceFileSafely(target, "new", backup.string(), reporter));
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_EQ(Bytes(real), "new");
    EXPECT_EQ(Bytes(backup), "old");
    EXPECT_EQ(Entries(real.parent_path()), std::vector<std::string>{"real.pgn"});
}

TEST_F(ReplaceFileTest, ABackupNameTakenMeanwhileIsNeverReplaced)
{
    Write(target, "old");
    Write(backup, "someone else's");
    // The backup name is already taken, so the save fails and both files keep their bytes.
    EXPECT_FALSE(ReplaceFileSafely(target, "new", backup.string(), reporter));
    EXPECT_EQ(Bytes(target), "old");
    EXPECT_EQ(Bytes(backup), "someone else's");
    EXPECT_EQ(Entries(target.parent_path()), std::vector<std::string>{"nordic.pgn"});
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "SwapBackupFiles_1(): MoveFile()");
}

TEST_F(ReplaceFileTest, AcrossFileSystemsTheBackupIsAnExclusiveCopy)
{
    Write(target, std::string(200000, 'o'));
    FileOps ops = FileOps::System();
    // EXDEV makes the hard link fail, so the backup has to be copied.
    ops.link = [](const char*, const char*) {
        errno = EXDEV;
        return -1;
    };
    ASSERT_TRUE(ReplaceFileSafely(target, "new", backup.string(), reporter, ops));
    EXPECT_EQ(Bytes(target), "new");
    EXPECT_EQ(Bytes(backup), std::string(200000, 'o'));

    // A copy that cannot be written leaves neither a part of it nor a changed target.
    const fs::path second = temp / "Backup/second.pgn";
    ops.write = FullAfterFirstWrite();
    // The full disk fails the copy: no second backup appears, the target keeps "new", and one box
    // reports it.
    EXPECT_FALSE(ReplaceFileSafely(target, "newer", second.string(), reporter, ops));
    EXPECT_EQ(Bytes(target), "new");
    EXPECT_FALSE(fs::exists(second));
    EXPECT_EQ(Entries(target.parent_path()), std::vector<std::string>{"nordic.pgn"});
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "SwapBackupFiles_1(): MoveFile()");
}

// A file system without hard links (FAT, exFAT, some network shares) and
// without unnamed files: the backup is a copy made under its own name, which
// never replaces a file of that name, and the save goes on.
TEST_F(ReplaceFileTest, WithoutHardLinksTheBackupIsACopyUnderItsOwnName)
{
    FileOps ops = FileOps::System();
    ops.link = [](const char*, const char*) {
        errno = EPERM;
        return -1;
    };
    // The test is against the whole O_TMPFILE value, since it shares bits with O_DIRECTORY and a
    // plain folder open must still go through.
    ops.open = [](const char* path, int flags, int mode) {
        if ((flags & O_TMPFILE) == O_TMPFILE) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return ::open(path, flags, mode);
    };
    for (const bool acrossFileSystems : {false, true}) {
        SCOPED_TRACE(acrossFileSystems ? "the backup folder elsewhere" : "the backup folder beside");
        fs::remove(backup);
        Write(target, std::string(200000, 'o'));
        FileOps tried = ops;
        if (acrossFileSystems)
            tried.link = [](const char* from, const char* to) {
                // A link within one folder fails with EPERM and a link to another folder with
                // EXDEV, so both the copy's own name and the cross-folder backup are refused.
                errno = fs::path(from).parent_path() == fs::path(to).parent_path() ? EPERM : EXDEV;
                return -1;
            };
        ASSERT_TRUE(ReplaceFileSafely(target, "new", backup.string(), reporter, tried));
        EXPECT_EQ(Bytes(target), "new");
        EXPECT_EQ(Bytes(backup), std::string(200000, 'o'));
        EXPECT_EQ(Entries(target.parent_path()), std::vector<std::string>{"nordic.pgn"});
        // The backup folder holds only the backup: no copy under a temporary name stays.
        EXPECT_EQ(Entries(backup.parent_path()), std::vector<std::string>{backup.filename().string()});
        EXPECT_TRUE(reporter.boxes.empty());
    }

    // A backup name taken meanwhile is never replaced.
    Write(backup, "someone else's");
    EXPECT_FALSE(ReplaceFileSafely(target, "newer", backup.string(), reporter, ops));
    EXPECT_EQ(Bytes(target), "new");
    EXPECT_EQ(Bytes(backup), "someone else's");
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "SwapBackupFiles_1(): MoveFile()");

    // A copy that cannot be written whole leaves no part of it.
    reporter.boxes.clear();
    const fs::path second = temp / "Backup/second.pgn";
    ops.write = FullAfterFirstWrite();
    Write(target, std::string(200000, 'o'));
    EXPECT_FALSE(ReplaceFileSafely(target, "newer", second.string(), reporter, ops));
    // This time the old content stays in the target, since the save stops before the rename.
    EXPECT_EQ(Bytes(target), std::string(200000, 'o'));
    EXPECT_FALSE(fs::exists(second));
    ASSERT_EQ(reporter.boxes.size(), 1u);
}

// Opening a collection that has a second name of its own (a hard link the user
// made) leaves its backups alone: only a backup that is a second name of the
// collection itself, which a killed save leaves, becomes a copy of its own.
TEST_F(ReplaceFileTest, OpeningACollectionWithASecondNameLeavesItsOwnBackupsAlone)
{
    Write(target, "now");
    fs::create_hard_link(target, temp / "games/another name.pgn");
    const fs::path older = temp / "Backup/nordic.pgn   20220404 125213_1.pgn";
    const fs::path killed = temp / "Backup/nordic.pgn   20220404 125213_2.pgn";
    Write(older, "older");
    SetTime(older, 0);
    // A hard link from the backup folder to the target, as a save killed before its end leaves
    // one.
    fs::create_hard_link(target, killed);
    struct stat before {};
    ASSERT_EQ(::stat(older.c_str(), &before), 0);

    RemoveSaveLeftovers(target, backup.parent_path());
    struct stat after {};
    ASSERT_EQ(::stat(older.c_str(), &after), 0);
    // The unrelated backup keeps its inode and times; the killed one now holds its own copy of the
    // bytes.
    EXPECT_EQ(after.st_ino, before.st_ino) << "not copied anew";
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(Bytes(older), "older");
    ASSERT_TRUE(fs::exists(killed));
    EXPECT_FALSE(fs::equivalent(killed, target)) << "no longer a second name of the collection";
    EXPECT_EQ(Bytes(killed), "now");
}

// Names cut to fit are cut between characters, never inside one.
TEST_F(BackupsTest, LongTitlesAreCutBetweenCharacters)
{
    const fs::path folder = temp / "Backup";
    auto times = [](const std::string& text, int count) {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += text;
        return out;
    };
    struct Case {
        std::string title;
        std::string kept; // before "..."; the whole title when it is not cut
    };
    const Case cases[] = {
        {times("\xC3\xA9", 68), times("\xC3\xA9", 68)},               // 136 bytes: not cut
        {times("\xC3\xA9", 70), times("\xC3\xA9", 60)},               // 121 would split the 61st
        {"a" + times("\xC3\xA9", 70), "a" + times("\xC3\xA9", 60)},   // 121 falls between two
        {times("\xE2\x82\xAC", 50), times("\xE2\x82\xAC", 40)},       // three-byte characters
        {times("\xF0\x9D\x84\x9E", 40), times("\xF0\x9D\x84\x9E", 30)}, // four-byte characters
    };
    // "..." is added only when the kept part differs from the title.
    for (const Case& c : cases) {
        const bool cut = c.kept != c.title;
        EXPECT_EQ(GetBackupName(folder, "/games/" + c.title, "pgn", FixedTime(), reporter),
                  (folder / (c.kept + (cut ? "..." : "") + "   " + FixedStamp + "_1.pgn")).string())
            << c.title.size();
    }
}

// The old file, and every other name it has, keeps its times whether the save
// fails or succeeds; only the backup takes the time of the save.
TEST_F(ReplaceFileTest, TheOldFileKeepsItsTimes)
{
    const fs::path other = temp / "games/another name.pgn";
    for (bool renameFails : {true, false}) {
        SCOPED_TRACE(renameFails ? "a failed save" : "a save");
        fs::remove(backup);
        fs::remove(other);
        Write(target, "old");
        // A second name of the target, which must keep the old bytes and time in both rounds.
        fs::create_hard_link(target, other);
        SetTime(target, 0);
        const auto old = fs::last_write_time(target);
        FileOps ops = FileOps::System();
        if (renameFails)
            ops.rename = [](const char*, const char*) {
                errno = EACCES;
                return -1;
            };
        const auto start = fs::file_time_type::clock::now() - std::chrono::seconds(2);

        // The save succeeds exactly when the rename is allowed.
        EXPECT_EQ(ReplaceFileSafely(target, "new", backup.string(), reporter, ops), !renameFails);
        EXPECT_EQ(fs::last_write_time(other), old);
        EXPECT_EQ(Bytes(other), "old");
        if (renameFails) {
            EXPECT_EQ(fs::last_write_time(target), old);
            EXPECT_EQ(Bytes(target), "old");
        } else {
            EXPECT_EQ(Bytes(target), "new");
            EXPECT_EQ(Bytes(backup), "old");
            // In the successful round only the backup takes the time of the save.
            EXPECT_GE(fs::last_write_time(backup), start);
        }
    }
}

// A backup copied across file systems keeps the old file's mode; once the new
// file has its name, its folder is flushed so that the rename survives a power cut.
TEST_F(ReplaceFileTest, ACopiedBackupKeepsTheModeAndTheFolderIsFlushedAfterTheRename)
{
    Write(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The folder's inode tells its fsync apart from that of any other folder.
    struct stat folder {};
    ASSERT_EQ(::stat(target.parent_path().c_str(), &folder), 0);

    std::vector<std::string> steps;
    FileOps ops = FileOps::System();
    ops.link = [](const char*, const char*) {
        errno = EXDEV;
        return -1;
    };
    ops.rename = [&steps](const char* from, const char* to) {
        steps.push_back("rename");
        return ::rename(from, to);
    };
    // Records each fsync as a file, the target's folder, or another folder, by the inode of the
    // descriptor.
    ops.fsync = [&steps, &folder](int fd) {
        struct stat info {};
        ::fstat(fd, &info);
        const bool isFolder = S_ISDIR(info.st_mode);
        steps.push_back(!isFolder ? "file" : info.st_ino == folder.st_ino ? "target's folder" : "other folder");
        return ::fsync(fd);
    };

    ASSERT_TRUE(ReplaceFileSafely(target, "new", backup.string(), reporter, ops));
    EXPECT_EQ(Bytes(backup), "old");
    EXPECT_EQ(fs::status(backup).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const auto rename = std::find(steps.begin(), steps.end(), "rename");
    ASSERT_NE(rename, steps.end());
    EXPECT_NE(std::find(rename, steps.end(), "target's folder"), steps.end()) << ::testing::PrintToString(steps);
    // The target's folder must be flushed after the rename and not before it.
    EXPECT_EQ(std::find(steps.begin(), rename, "target's folder"), rename) << "flushed after the rename";
    EXPECT_TRUE(reporter.boxes.empty());
}

// The temporary file is named by the first three characters of the target's
// name, whole characters however many bytes they take.
TEST_F(ReplaceFileTest, TheTemporaryNameStartsWithTheFirstThreeCharacters)
{
    struct Case {
        std::string name, prefix;
    };
    const Case cases[] = {
        {"nordic.pgn", "nor"},
        {"\xC3\xA9t\xC3\xA9.pgn", "\xC3\xA9t\xC3\xA9"},
        {"a\xE2\x82\xAC" "b.pgn", "a\xE2\x82\xAC" "b"},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.pgn", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
        {"ab", "ab"},
    };
    FileOps ops = FileOps::System();
    // A failing rename makes the box text name the temporary file, which the cases read.
    ops.rename = [](const char*, const char*) {
        errno = EACCES;
        return -1;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = Write(temp / "games" / c.name, "old");
        reporter.boxes.clear();
        EXPECT_FALSE(ReplaceFileSafely(file, "new", "", reporter, ops));
        ASSERT_EQ(reporter.boxes.size(), 1u);
        EXPECT_THAT(reporter.boxes[0].text, ::testing::StartsWith("'" + (temp / "games" / c.prefix).string()));
        const std::string text = reporter.boxes[0].text;
        // The text between the first two quotes is the temporary path; after the prefix must come
        // an ASCII byte or nothing, never a byte of a multi-byte character.
        const std::size_t end = text.find('\'', 1);
        const std::string tail = text.substr(1 + (temp / "games" / c.prefix).string().size(), end - 1);
        EXPECT_TRUE(tail.empty() || static_cast<unsigned char>(tail[0]) < 0x80) << "no piece of a character";
        EXPECT_EQ(Bytes(file), "old");
    }
    // One entry per case: only the targets stay, no temporary file.
    EXPECT_EQ(Entries(temp / "games").size(), std::size(cases)) << "no temporary file stays";
}

// While the new content is written no named file stands beside the target, so
// that a save killed then leaves nothing behind.
TEST_F(ReplaceFileTest, NoNamedFileStandsBesideTheTargetWhileTheContentIsWritten)
{
    fs::create_directories(target.parent_path());
    // Probes whether the folder's file system supports O_TMPFILE at all.
    const int probe = ::open(target.parent_path().c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0)
        GTEST_SKIP() << "the file system has no unnamed files";
    ::close(probe);
    Write(target, "old");

    std::vector<std::vector<std::string>> seen;
    FileOps ops = FileOps::System();
    ops.write = [&](int fd, const char* data, std::size_t size) -> long {
        seen.push_back(Entries(target.parent_path()));
        // Each write is capped at 1000 bytes, so 10000 bytes take ten writes, and the folder is
        // listed before each.
        return long(::write(fd, data, std::min<std::size_t>(size, 1000)));
    };
    ASSERT_TRUE(ReplaceFileSafely(target, std::string(10000, 'n'), backup.string(), reporter, ops));
    ASSERT_EQ(seen.size(), 10u);
    for (const auto& entries : seen)
        EXPECT_EQ(entries, std::vector<std::string>{"nordic.pgn"});
    EXPECT_EQ(Bytes(target), std::string(10000, 'n'));
}

// A collection saved from many pieces (games copied from the kept text, renewed
// headers, the blank lines between games) is written in few calls, each piece
// in its place, whatever the mix of small and large pieces.
TEST_F(ReplaceFileTest, ManySmallPiecesAreGatheredIntoFewWrites)
{
    fs::create_directories(target.parent_path());
    const std::string large(3 << 20, 'L');
    std::vector<std::string> texts;
    for (int i = 0; i < 20000; ++i)
        texts.push_back("game " + std::to_string(i) + "\r\n\r\n");
    std::vector<std::string_view> pieces;
    std::string expected;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        pieces.emplace_back(texts[i]);
        if (i == 7000 || i == 7001 || i == 15000)
            pieces.emplace_back(large.data() + i % 3, large.size() - i % 3);
    }
    for (std::string_view piece : pieces)
        expected += piece;

    int writes = 0;
    FileOps ops = FileOps::System();
    ops.write = [&](int fd, const char* data, std::size_t size) -> long {
        ++writes;
        return long(::write(fd, data, size));
    };
    ASSERT_TRUE(ReplaceFileSafely(target, pieces, backup.string(), reporter, ops));
    EXPECT_EQ(Bytes(target), expected);
    // 20003 pieces in fewer than twenty writes.
    EXPECT_LT(writes, 20) << "not a write per piece";
    EXPECT_TRUE(reporter.boxes.empty());
}

// Without /proc and the privilege to name an unnamed file, the content (and a
// copied backup) is written again under a temporary name, which goes in the end.
TEST_F(ReplaceFileTest, WithoutAWayToNameUnnamedFilesTheyAreWrittenUnderAName)
{
    Write(target, "old");
    FileOps ops = FileOps::System();
    int refused = 0;
    // Naming an unnamed file fails, so the content has to go under a temporary name.
    ops.linkFile = [&refused](int, const char*) {
        ++refused;
        errno = ENOENT;
        return -1;
    };
    ops.link = [](const char* from, const char* to) {
        // The backup across file systems; the copy's own name lies in the backup folder.
        if (fs::path(from).parent_path() != fs::path(to).parent_path()) {
            errno = EXDEV;
            return -1;
        }
        return ::link(from, to);
    };
    ASSERT_TRUE(ReplaceFileSafely(target, "new", backup.string(), reporter, ops));
    EXPECT_EQ(Bytes(target), "new");
    EXPECT_EQ(Bytes(backup), "old");
    EXPECT_EQ(Entries(target.parent_path()), std::vector<std::string>{"nordic.pgn"});
    EXPECT_EQ(Entries(backup.parent_path()), std::vector<std::string>{backup.filename().string()});
    // The naming was tried at least once before the fallback.
    EXPECT_GE(refused, 1);
    EXPECT_TRUE(reporter.boxes.empty());
}

// A save removes only what a killed save of the same file left: never the
// temporary file of a save still running, nor files that merely look alike.
TEST_F(ReplaceFileTest, ASaveRunningBesideAnotherLeavesItsTemporaryFileAlone)
{
    Write(target, "old");
    Write(temp / "games/nordic.pgn.tmp", "mine");
    Write(temp / "games/nor12345678.tmp", "mine too");
    FileOps ops = FileOps::System();
    bool inner = false;
    // Runs a whole second save just before the outer save's first rename; the outer save's
    // temporary file must still exist afterwards.
    ops.rename = [&](const char* from, const char* to) {
        if (!inner) {
            inner = true;
            RecordingReporter other;
            EXPECT_TRUE(ReplaceFileSafely(target, "inner", "", other, FileOps::System()));
            EXPECT_TRUE(fs::exists(from)) << "the outer save's file is still there";
        }
        return ::rename(from, to);
    };
    ASSERT_TRUE(ReplaceFileSafely(target, "outer", "", reporter, ops));
    EXPECT_EQ(Bytes(target), "outer");
    // The outer save renames last, and both look-alike files stay.
    EXPECT_EQ(Entries(target.parent_path()),
              (std::vector<std::string>{"nor12345678.tmp", "nordic.pgn", "nordic.pgn.tmp"}));
}

// Opening a file again removes what killed saves of it left, beside it and in
// the backup folder: files of exactly the save's temporary names for this file
// that no running save holds. Look-alikes and other files' leftovers stay.
TEST_F(ReplaceFileTest, WhatKilledSavesLeftGoesAndNothingElse)
{
    Write(target, "old");
    // The temporary name a save of the target uses, as its failed rename names it.
    FileOps ops = FileOps::System();
    ops.rename = [](const char*, const char*) {
        errno = EACCES;
        return -1;
    };
    ASSERT_FALSE(ReplaceFileSafely(target, "new", "", reporter, ops));
    ASSERT_EQ(reporter.boxes.size(), 1u);
    const std::string& text = reporter.boxes[0].text;
    // The temporary file's name, taken between the first two quotes of the box text.
    const std::string used = fs::path(text.substr(1, text.find('\'', 1) - 1)).filename().string();
    // The name ends in eight characters and ".tmp"; the tag is everything before them.
    const std::size_t digits = used.size() - std::string_view("01234567.tmp").size();
    const std::string tag = used.substr(0, digits);
    ASSERT_EQ(tag.substr(0, 4), "nor~");
    std::string otherTag = tag;
    // Flipping the sixth character gives the tag of some other file.
    otherTag[5] = otherTag[5] == '0' ? '1' : '0';

    const fs::path games = target.parent_path(), backups = backup.parent_path();
    Write(backup, "older");
    // The exact used name and two others of the same tag with eight lowercase hexadecimal
    // characters, beside the target and in the backup folder.
    const std::vector<fs::path> leftovers = {games / used, games / (tag + "0123abcd.tmp"),
                                             backups / (tag + "89abcdef.tmp")};
    for (const fs::path& file : leftovers)
        Write(file, "left");
    // Upper-case letters, seven or nine characters, a further suffix, a non-hexadecimal letter,
    // another tag and a plain ".tmp" name must all stay.
    const std::vector<std::string> kept = {
        tag + "0123ABCD.tmp", tag + "0123abc.tmp", tag + "0123abcde.tmp", tag + "0123abcd.tmp.bak",
        tag + "0123abcg.tmp", otherTag + "0123abcd.tmp", "nordic.pgn.tmp"};
    for (const std::string& name : kept) {
        Write(games / name, "mine");
        Write(backups / name, "mine");
    }
    fs::create_directories(games / (tag + "fedcba98.tmp"));
    // A save still running holds its file.
    const fs::path running = games / (tag + "76543210.tmp");
    Write(running, "running");
    // An exclusive lock marks this file as held by a running save, so it must stay.
    const int held = ::open(running.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    RemoveSaveLeftovers(target, backups);
    ::close(held);
    for (const fs::path& file : leftovers)
        EXPECT_FALSE(fs::exists(file)) << file;
    for (const std::string& name : kept) {
        EXPECT_TRUE(fs::exists(games / name)) << name;
        EXPECT_TRUE(fs::exists(backups / name)) << name;
    }
    EXPECT_TRUE(fs::is_directory(games / (tag + "fedcba98.tmp")));
    EXPECT_EQ(Bytes(running), "running");
    EXPECT_EQ(Bytes(target), "old");
    EXPECT_EQ(Bytes(backup), "older");
}

} // namespace
} // namespace collection_test
