// A save killed at any moment loses nothing: the target holds the old or the
// new collection whole, every backup is a whole old file, and the next save
// leaves no stray file behind.

#include "collection_support.h"

#include "gamefile/file_format.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <set>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace collection_test {
namespace {

// Every system call of a save is one step; the child stops before step `stopAt`
// (0: never), says so through the pipe and waits to be killed.
struct StepCounter {
    int stopAt = 0;
    int steps = 0;
    int toParent = -1;

    void Step()
    {
        ++steps;
        const char byte = 's';
        if (stopAt == 0) {
            [[maybe_unused]] const auto wrote = ::write(toParent, &byte, 1);
        } else if (steps == stopAt) {
            [[maybe_unused]] const auto wrote = ::write(toParent, &byte, 1);
            for (;;)
                ::pause();
        }
    }
};

// The system's calls, each counted as a step, with writes of 128 KB at most so
// that a kill lands in the middle of the content.
FileOps CountedOps(const FileOps& base, StepCounter& counter)
{
    FileOps ops = base;
    ops.open = [&counter, base](const char* path, int flags, int mode) {
        counter.Step();
        return base.open(path, flags, mode);
    };
    ops.write = [&counter, base](int fd, const char* data, std::size_t size) {
        counter.Step();
        return base.write(fd, data, std::min<std::size_t>(size, 128 * 1024));
    };
    ops.fsync = [&counter, base](int fd) {
        counter.Step();
        return base.fsync(fd);
    };
    ops.link = [&counter, base](const char* from, const char* to) {
        counter.Step();
        return base.link(from, to);
    };
    ops.rename = [&counter, base](const char* from, const char* to) {
        counter.Step();
        return base.rename(from, to);
    };
    ops.linkFile = [&counter, base](int fd, const char* to) {
        counter.Step();
        return base.linkFile(fd, to);
    };
    return ops;
}

class KilledSaveTest : public CollectionTest {
protected:
    KilledSaveTest()
    {
        // About 6 MB of games, each with a long comment.
        const std::string comment(100000, 'c');
        for (int i = 0; i < 60; ++i)
            oldBytes += "[Event \"Game " + std::to_string(i) + "\"]\r\n[Black \"Ann\"]\r\n" + Placed({"a1"}, {"b3"}) +
                        "\r\n{" + comment + "} 1. a1-a2 b3-b4 *\r\n\r\n";
        target = Write("games/big.pgn", oldBytes);
        pristine = Write("pristine.pgn", oldBytes);
        EXPECT_TRUE(coll.ReLoad(target.string()));
        coll.Game(0)->EditTag(SSGFDetails::Site, "new");
        newBytes = coll.Save_File(false, FormatPGN).value().text;
    }

    // Saves in a child process that is killed before its step `stopAt` (0: a
    // whole save); returns the number of steps the child reported.
    int SaveInChild(const FileOps& base, int stopAt)
    {
        int pipeEnds[2];
        EXPECT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeEnds[0]);
            StepCounter counter{stopAt, 0, pipeEnds[1]};
            coll.fileOps = CountedOps(base, counter);
            coll.MarkModified();
            ::_exit(coll.CmSave() ? 0 : 1);
        }
        ::close(pipeEnds[1]);
        int steps = 0;
        char byte;
        while (::read(pipeEnds[0], &byte, 1) == 1) {
            ++steps;
            if (stopAt != 0)
                break;
        }
        if (stopAt != 0)
            ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeEnds[0]);
        if (stopAt == 0) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a whole save succeeds";
        }
        return steps;
    }

    // Kills saves at steps spread over a whole save, and at each of its last steps.
    void KillAtManyMoments(const FileOps& base, int spread)
    {
        const int steps = SaveInChild(base, 0);
        ASSERT_GT(steps, 20) << "the content is written in pieces";
        std::set<int> moments;
        for (int i = 1; i <= spread; ++i)
            moments.insert(steps * i / (spread + 1));
        for (int last = steps - 6; last <= steps; ++last)
            moments.insert(last);
        moments.insert(1);
        for (const int moment : moments) {
            SCOPED_TRACE("killed before step " + std::to_string(moment) + " of " + std::to_string(steps));
            fs::copy_file(pristine, target, fs::copy_options::overwrite_existing);
            fs::remove_all(coll.settings.backupFolder);
            SaveInChild(base, moment);

            EXPECT_NE(Content(target), Holds::Neither) << "whole, old or new";
            for (const std::string& entry : Entries(coll.settings.backupFolder))
                EXPECT_EQ(Content(coll.settings.backupFolder / entry), Holds::Old) << entry;

            // The next save finds what the killed one left and removes it.
            coll.fileOps = base;
            coll.MarkModified();
            ASSERT_TRUE(coll.CmSave());
            EXPECT_EQ(Content(target), Holds::New);
            EXPECT_EQ(Entries(target.parent_path()), std::vector<std::string>{"big.pgn"}) << "no stray file";
            const auto backups = Entries(coll.settings.backupFolder);
            EXPECT_FALSE(backups.empty());
            for (const std::string& entry : backups)
                EXPECT_NE(Content(coll.settings.backupFolder / entry), Holds::Neither) << entry;
        }
    }

    // Whether a file holds the old or the new bytes, read in pieces: whole copies
    // of big files would cost more than the saves under test.
    enum class Holds { Old, New, Neither };
    Holds Content(const fs::path& file) const
    {
        std::FILE* in = std::fopen(file.c_str(), "rb");
        if (!in)
            return Holds::Neither;
        bool isOld = true, isNew = true;
        std::size_t at = 0;
        char buffer[1 << 16];
        for (std::size_t got; (isOld || isNew) && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0; at += got) {
            const std::string_view piece(buffer, got);
            isOld = isOld && oldBytes.compare(std::min(at, oldBytes.size()), got, piece) == 0;
            isNew = isNew && newBytes.compare(std::min(at, newBytes.size()), got, piece) == 0;
        }
        std::fclose(in);
        return isOld && at == oldBytes.size() ? Holds::Old : isNew && at == newBytes.size() ? Holds::New : Holds::Neither;
    }

    std::string oldBytes, newBytes;
    fs::path target, pristine;
};

// Flushes to the disk are left out: they guard against power cuts, not kills,
// and would only make the test slow.
FileOps Unflushed()
{
    FileOps ops = FileOps::System();
    ops.fsync = [](int) { return 0; };
    return ops;
}

TEST_F(KilledSaveTest, AKilledSaveLosesNothingAndLeavesNothing)
{
    KillAtManyMoments(Unflushed(), 4);
}

// Where the file system makes no unnamed files the temporary file has a name
// from the start; the next save knows it and removes it.
TEST_F(KilledSaveTest, WithoutUnnamedFilesTheNextSaveRemovesWhatAKilledOneLeft)
{
    FileOps ops = Unflushed();
    ops.open = [](const char* path, int flags, int mode) {
        if ((flags & O_TMPFILE) == O_TMPFILE) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return ::open(path, flags, mode);
    };
    KillAtManyMoments(ops, 2);
}

// The backup on another file system: it is copied, the longest step of a save.
FileOps BackupElsewhere(FileOps ops)
{
    ops.link = [](const char* from, const char* to) {
        if (fs::path(from).parent_path() != fs::path(to).parent_path()) {
            errno = EXDEV;
            return -1;
        }
        return ::link(from, to);
    };
    return ops;
}

// A save killed at each of its steps leaves the collection old or new and
// whole; once it is opened again nothing of that save stands beside it or in
// the backup folder, and a new collection has the old one among its backups.
class KilledSaveOpenedAgainTest : public KilledSaveTest {
protected:
    KilledSaveOpenedAgainTest()
    {
        // Small enough to be killed at every step, large enough to be written and copied in pieces.
        oldBytes.clear();
        const std::string comment(30000, 'c');
        for (int i = 0; i < 12; ++i)
            oldBytes += "[Event \"Game " + std::to_string(i) + "\"]\r\n[Black \"Ann\"]\r\n" + Placed({"a1"}, {"b3"}) +
                        "\r\n{" + comment + "} 1. a1-a2 b3-b4 *\r\n\r\n";
        Write("pristine.pgn", oldBytes);
        Prepare();
        newBytes = coll.Save_File(false, FormatPGN).value().text;
    }

    // The collection as it was loaded, with one tag changed, and no backups yet.
    void Prepare()
    {
        fs::copy_file(pristine, target, fs::copy_options::overwrite_existing);
        fs::remove_all(coll.settings.backupFolder);
        ASSERT_TRUE(coll.ReLoad(target.string(), true));
        coll.Game(0)->EditTag(SSGFDetails::Site, "new");
    }

    void KillAtEveryStep(const FileOps& base)
    {
        Prepare();
        const int steps = SaveInChild(base, 0);
        ASSERT_GT(steps, 10) << "the content and the backup are written in pieces";
        int leftNew = 0;
        for (int moment = 1; moment <= steps; ++moment) {
            SCOPED_TRACE("killed before step " + std::to_string(moment) + " of " + std::to_string(steps));
            Prepare();
            SaveInChild(base, moment);
            const Holds holds = Content(target);
            EXPECT_NE(holds, Holds::Neither) << "whole, old or new";
            leftNew += holds == Holds::New;

            ASSERT_TRUE(coll.ReLoad(target.string(), true));
            EXPECT_EQ(Entries(target.parent_path()), std::vector<std::string>{"big.pgn"}) << "nothing beside it";
            const auto backups = Entries(coll.settings.backupFolder);
            for (const std::string& entry : backups) {
                EXPECT_EQ(Content(coll.settings.backupFolder / entry), Holds::Old) << entry;
                EXPECT_FALSE(fs::equivalent(coll.settings.backupFolder / entry, target))
                    << entry << " is a second name of the collection";
            }
            if (holds == Holds::New) {
                EXPECT_EQ(backups.size(), 1u) << "the old collection is kept";
            }
        }
        EXPECT_GE(leftNew, 1) << "the last steps come after the rename";
    }
};

// On the same file system the backup is a second name of the old file until the
// new one takes the collection's name: a save killed in between must not leave
// the collection its own backup, which an edit in place would change with it.
TEST_F(KilledSaveOpenedAgainTest, WithTheBackupLinkedNoBackupIsTheCollectionOnceItIsOpenedAgain)
{
    KillAtEveryStep(Unflushed());
}

TEST_F(KilledSaveOpenedAgainTest, WithTheBackupCopiedNothingOfTheSaveOutlivesTheNextOpen)
{
    KillAtEveryStep(BackupElsewhere(Unflushed()));
}

// Without unnamed files the temporary files have names from the start.
TEST_F(KilledSaveOpenedAgainTest, WithoutUnnamedFilesNothingOfTheSaveOutlivesTheNextOpen)
{
    FileOps ops = BackupElsewhere(Unflushed());
    ops.open = [](const char* path, int flags, int mode) {
        if ((flags & O_TMPFILE) == O_TMPFILE) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return ::open(path, flags, mode);
    };
    KillAtEveryStep(ops);
}

} // namespace
} // namespace collection_test
