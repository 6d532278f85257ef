#include "gamefile/backups.h"

#include "collection_support.h"

#include <cerrno>
#include <fcntl.h>
#include <chrono>
#include <sys/stat.h>

namespace collection_test {
namespace {

class BackupsTest : public ::testing::Test {
protected:
    fs::path Write(const fs::path& file, const std::string& bytes)
    {
        fs::create_directories(file.parent_path());
        WriteBytes(file, bytes);
        return file;
    }

    // Sets a file's modification time `seconds` (and `nanoseconds`) after a fixed moment.
    static void SetTime(const fs::path& file, long seconds, long nanoseconds = 0)
    {
        const timespec times[2] = {{1600000000 + seconds, nanoseconds}, {1600000000 + seconds, nanoseconds}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << file;
    }

    TempFolder temp;
    RecordingReporter reporter;
};

TEST_F(BackupsTest, TheStampIsTheLocalDateAndTime)
{
    EXPECT_EQ(BackupTimeStamp(FixedTime()), FixedStamp);
    EXPECT_EQ(BackupTimeStamp(FixedTime()).size(), 15u);
}

TEST_F(BackupsTest, TheNameTakesTheFirstNumberThatNamesNothing)
{
    const fs::path folder = temp / "data/Ulmar/Backup";
    const std::string base = (folder / ("nordic.pgn   " + FixedStamp)).string();

    // The folder and its parents are made by the first name asked for.
    EXPECT_EQ(GetBackupName(folder, "/games/nordic.pgn", "pgn", FixedTime(), reporter), base + "_1.pgn");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(GetBackupName(folder.string() + "//", "nordic.pgn", "ech", FixedTime(), reporter), base + "_1.ech")
        << "trailing slashes go, a name without a folder is its own title";

    // Any entry makes a name taken: a file, a folder, a link to nothing.
    Write(base + "_1.pgn", "old");
    EXPECT_EQ(GetBackupName(folder, "/games/nordic.pgn", "pgn", FixedTime(), reporter), base + "_2.pgn");
    fs::create_directory(base + "_2.pgn");
    EXPECT_EQ(GetBackupName(folder, "/games/nordic.pgn", "pgn", FixedTime(), reporter), base + "_3.pgn");
    fs::create_symlink(temp / "nowhere", base + "_3.pgn");
    EXPECT_EQ(GetBackupName(folder, "/games/nordic.pgn", "pgn", FixedTime(), reporter), base + "_4.pgn");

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
    ASSERT_EQ(DirectoryFound(folder, listing, reporter), 1);
    std::vector<std::string> names;
    for (const SFileData& data : listing)
        names.push_back(data.path.filename().string());
    EXPECT_THAT(names, ::testing::ElementsAre("a", "late in the second", "early in the second", "b"));
    EXPECT_EQ(listing[0].path, folder / "a") << "full paths: the current folder never changes";
    EXPECT_EQ(listing[0].size, 2u);

    EXPECT_EQ(DirectoryFound(temp / "missing", listing, reporter), 0);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "DirectoryFound()");
    EXPECT_EQ(reporter.boxes[0].text, "Unable to FindFirstFile() in '" + (temp / "missing").string() + "'");
}

TEST_F(BackupsTest, PruningKeepsTheNewestFilesAndLeavesFoldersAndLinksAlone)
{
    const auto before = fs::current_path();
    for (int keep : {-1, 0, 1, 3, 5, 9}) {
        SCOPED_TRACE(keep);
        const fs::path folder = temp / ("Backup" + std::to_string(keep));
        const fs::path outside = Write(temp / ("outside" + std::to_string(keep)), "not a backup");
        for (int i = 1; i <= 5; ++i)
            SetTime(Write(folder / ("file" + std::to_string(i)), "x"), i);
        Write(folder / "sub/inner", "in a sub-folder");
        fs::create_symlink(outside, folder / "link to a file");
        fs::create_symlink(temp / "nowhere", folder / "dangling link");
        SetTime(folder / "link to a file", 0);

        EXPECT_EQ(BackupDelete(folder, keep, reporter), 1);

        std::vector<std::string> expected = {"dangling link", "link to a file", "sub"};
        for (int i = 5; i > 5 - std::max(keep, 0) && i >= 1; --i)
            expected.push_back("file" + std::to_string(i));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Entries(folder), expected);
        EXPECT_EQ(Bytes(outside), "not a backup");
        EXPECT_TRUE(fs::exists(folder / "sub/inner"));
    }
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(BackupsTest, TheBackupGetsTheTimeOfTheSave)
{
    const fs::path file = Write(temp / "backup.pgn", "x");
    SetTime(file, 0);
    const auto start = fs::file_time_type::clock::now() - std::chrono::seconds(2);
    EXPECT_EQ(SetBackupFileTime(file, reporter), 1);
    EXPECT_GE(fs::last_write_time(file), start);

    EXPECT_EQ(SetBackupFileTime(temp / "missing", reporter), 0);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "SetBackupFileTime()");
    EXPECT_THAT(reporter.boxes[0].text, ::testing::StartsWith("'" + (temp / "missing").string() + "'\n"));
    EXPECT_THAT(reporter.boxes[0].text, ::testing::EndsWith("\nError Code is " + std::to_string(ENOENT)));
}

class ReplaceFileTest : public BackupsTest {
protected:
    fs::path target = temp / "games/nordic.pgn";
    fs::path backup = temp / "Backup/nordic.pgn   b_1.pgn";

    void SetUp() override { fs::create_directories(backup.parent_path()); }
};

TEST_F(ReplaceFileTest, ANewFileIsWrittenAndAnOldOneKeptAsTheBackupWithItsModeBits)
{
    fs::create_directories(target.parent_path());
    ASSERT_TRUE(ReplaceFileSafely(target, "first", backup.string(), reporter));
    EXPECT_EQ(Bytes(target), "first");
    EXPECT_FALSE(fs::exists(backup)) << "nothing to keep";

    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(ReplaceFileSafely(target, "second", backup.string(), reporter));
    EXPECT_EQ(Bytes(target), "second");
    EXPECT_EQ(Bytes(backup), "first");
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
    ops.link = [](const char*, const char*) {
        errno = EXDEV;
        return -1;
    };
    ASSERT_TRUE(ReplaceFileSafely(target, "new", backup.string(), reporter, ops));
    EXPECT_EQ(Bytes(target), "new");
    EXPECT_EQ(Bytes(backup), std::string(200000, 'o'));

    // A copy that cannot be written leaves neither a part of it nor a changed target.
    const fs::path second = temp / "Backup/second.pgn";
    int writes = 0;
    ops.write = [&writes](int fd, const char* data, std::size_t size) -> long {
        if (++writes > 1) {
            errno = ENOSPC;
            return -1;
        }
        return long(::write(fd, data, size));
    };
    EXPECT_FALSE(ReplaceFileSafely(target, "newer", second.string(), reporter, ops));
    EXPECT_EQ(Bytes(target), "new");
    EXPECT_FALSE(fs::exists(second));
    EXPECT_EQ(Entries(target.parent_path()), std::vector<std::string>{"nordic.pgn"});
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "SwapBackupFiles_1(): MoveFile()");
}

} // namespace
} // namespace collection_test
