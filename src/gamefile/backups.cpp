#include "gamefile/backups.h"

#include "foundation/file_helpers.h"
#include "foundation/md5.h"
#include "foundation/reporter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t LongestTitle = 136;
constexpr std::size_t StampLength = 15;

std::string SystemText(int code) { return std::strerror(code); }

std::string ErrorCode(int code) { return "\nError Code is " + std::to_string(code); }

std::string Quoted(const std::string& name) { return std::string(1, '\'').append(name).append(1, '\''); }

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// At most `bytes` bytes of a name, never ending inside a UTF-8 character. Names
// in another encoding lose at most three bytes more.
std::string CutAtCharacter(const std::string& text, std::size_t bytes)
{
    if (text.size() <= bytes)
        return text;
    std::size_t end = bytes;
    for (int back = 0; end > 0 && back < 3 && IsContinuation(text[end]); ++back)
        --end;
    return text.substr(0, end);
}

// The first `count` characters of a UTF-8 name.
std::string FirstCharacters(const std::string& text, int count)
{
    std::size_t end = 0;
    for (int i = 0; i < count && end < text.size(); ++i) {
        ++end;
        for (int more = 0; more < 3 && end < text.size() && IsContinuation(text[end]); ++more)
            ++end;
    }
    return text.substr(0, end);
}

// How the temporary files of one target begin: its first three characters and
// a digest of its whole name, so that the next save of that file, and only
// that one, knows what a killed save left behind.
std::string TemporaryTag(const std::string& name)
{
    return FirstCharacters(name, 3) + "~" + MD5HexOfText(name).substr(0, 16) + "-";
}

constexpr std::size_t RandomDigits = 8;
constexpr const char* TemporaryEnd = ".tmp";

std::string TemporaryName(const fs::path& folder, const std::string& tag)
{
    static std::mt19937_64 random{std::random_device{}()};
    char tail[24];
    std::snprintf(tail, sizeof tail, "%08llx%s", static_cast<unsigned long long>(random() & 0xFFFFFFFFull),
                  TemporaryEnd);
    return (folder / (tag + tail)).string();
}

// The folder to create files in: a bare name lives in the current one.
fs::path FolderOf(const fs::path& file) { return file.parent_path().empty() ? fs::path(".") : file.parent_path(); }

// Calls `visit` with the folder's descriptor and each of its entries' names;
// false when the folder cannot be read. The system's own calls: the library's
// walk ends the program where memory runs short (its error-code steps may not
// throw), and a save must still be able to say that it ran short.
template <class Visit>
bool ForEachEntry(const fs::path& folder, Visit&& visit)
{
    DIR* const listing = ::opendir(folder.c_str());
    if (!listing)
        return false;
    const std::unique_ptr<DIR, int (*)(DIR*)> closer(listing, ::closedir);
    while (const dirent* entry = ::readdir(listing))
        visit(::dirfd(listing), entry->d_name);
    return true;
}

// Whether a name is one that TemporaryName gives for the tag, and nothing else.
bool IsTemporaryName(std::string_view name, const std::string& tag)
{
    if (name.size() != tag.size() + RandomDigits + std::strlen(TemporaryEnd) || !name.starts_with(tag) ||
        !name.ends_with(TemporaryEnd))
        return false;
    const std::string_view digits = name.substr(tag.size(), RandomDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Removes the temporary files of a tag that no running save holds: a save
// locks its file from creation to the end, and a killed one's lock is gone.
void RemoveLeftovers(const fs::path& folder, const std::string& tag)
{
    ForEachEntry(folder, [&](int at, const char* entry) {
        if (!IsTemporaryName(entry, tag))
            return;
        const int fd = ::openat(at, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(at, entry, 0);
        ::close(fd);
    });
}

// A file being written: unnamed (O_TMPFILE) until it is complete, or under a
// tagged temporary name where the file system has no unnamed files.
struct Temporary {
    int fd = -1;
    std::string name;

    Temporary() = default;
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary() { Discard(); }

    void Discard()
    {
        if (!name.empty())
            ::unlink(name.c_str());
        name.clear();
        Close();
    }
    void Close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

bool CreateTemporary(const fs::path& folder, const std::string& tag, int mode, const FileOps& ops, bool unnamed,
                     Temporary& file, int& code)
{
    file.Discard();
    if (unnamed) {
        file.fd = ops.open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        // Kernels and file systems without unnamed files say so in one of these ways.
        if (file.fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            code = errno;
            return false;
        }
    }
    for (int attempt = 0; attempt < 100 && file.fd < 0; ++attempt) {
        const std::string name = TemporaryName(folder, tag);
        file.fd = ops.open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (file.fd >= 0)
            file.name = name;
        else if (errno != EEXIST)
            break;
    }
    if (file.fd < 0) {
        code = errno;
        return false;
    }
    ::flock(file.fd, LOCK_EX | LOCK_NB);
    return true;
}

// Gives a complete unnamed file its tagged temporary name; false when this
// system cannot name it (no /proc and no privilege), so that it is written again
// under a name.
bool NameTemporary(const fs::path& folder, const std::string& tag, const FileOps& ops, Temporary& file)
{
    for (int attempt = 0; attempt < 100 && file.name.empty(); ++attempt) {
        const std::string name = TemporaryName(folder, tag);
        if (ops.linkFile(file.fd, name.c_str()) == 0)
            file.name = name;
        else if (errno != EEXIST)
            return false;
    }
    return !file.name.empty();
}

bool WriteAll(int fd, const char* data, std::size_t size, const FileOps& ops)
{
    for (std::size_t done = 0; done < size;) {
        const long wrote = ops.write(fd, data + done, size - done);
        if (wrote <= 0)
            return false;
        done += std::size_t(wrote);
    }
    return true;
}

// Small pieces (a renewed header, a game written afresh, the blank line
// between games) are gathered into large writes: a write call per piece made
// a save of 100,000 games twenty times slower than a copy of the file.
bool WritePieces(int fd, const std::vector<std::string_view>& pieces, const FileOps& ops)
{
    constexpr std::size_t Gather = std::size_t(1) << 20;
    std::string staged;
    for (std::string_view piece : pieces) {
        if (staged.size() + piece.size() <= Gather) {
            if (staged.capacity() < Gather)
                staged.reserve(Gather);
            staged.append(piece);
            continue;
        }
        if (!staged.empty() && !WriteAll(fd, staged.data(), staged.size(), ops))
            return false;
        staged.clear();
        if (piece.size() >= Gather / 2) {
            if (!WriteAll(fd, piece.data(), piece.size(), ops))
                return false;
        } else {
            staged.append(piece);
        }
    }
    return staged.empty() || WriteAll(fd, staged.data(), staged.size(), ops);
}

// Copies a file from its first byte; false with errno set.
bool CopyContent(int from, int to, const FileOps& ops)
{
    char buffer[1 << 16];
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(from, buffer, sizeof buffer, offset);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!WriteAll(to, buffer, std::size_t(got), ops)) {
            if (errno == 0)
                errno = EIO;
            return false;
        }
        offset += got;
    }
}

// File systems without hard links (FAT, exFAT, some network shares) refuse
// them in one of these ways.
bool NoHardLinks(int code) { return code == EPERM || code == EOPNOTSUPP || code == ENOSYS; }

// A copy made under its final name where no hard link can give it one: O_EXCL
// never takes the name from another file, and a copy that fails goes again.
bool CopyUnderItsName(int in, const fs::path& to, int mode, const FileOps& ops, int& code)
{
    const int out = ops.open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (out < 0) {
        code = errno;
        return false;
    }
    errno = 0;
    // A file system without hard links may have no modes either: the copy keeps what it can.
    ::fchmod(out, mode);
    const bool copied = CopyContent(in, out, ops) && ops.fsync(out) == 0;
    if (!copied)
        code = errno ? errno : EIO;
    ::close(out);
    if (!copied)
        ::unlink(to.c_str());
    return copied;
}

// Copies a file into a name that must not exist yet (for a backup on another
// file system), with the file's mode; the copy takes the name only when whole,
// except where the file system has no hard links to give it one (`linksRefused`
// when that is known already).
bool CopyExclusively(const fs::path& from, const fs::path& to, const std::string& tag, int mode, const FileOps& ops,
                     int& code, bool linksRefused = false)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        code = errno;
        return false;
    }
    Temporary copy;
    bool copied = false;
    if (linksRefused) {
        copied = CopyUnderItsName(in, to, mode, ops, code);
        ::close(in);
        return copied;
    }
    for (bool unnamed : {true, false}) {
        errno = 0;
        if (!CreateTemporary(FolderOf(to), tag, mode, ops, unnamed, copy, code))
            break;
        ::fchmod(copy.fd, mode);
        if (!CopyContent(in, copy.fd, ops) || ops.fsync(copy.fd) != 0) {
            code = errno ? errno : EIO;
            break;
        }
        if (copy.name.empty()) {
            if (ops.linkFile(copy.fd, to.c_str()) == 0) {
                copied = true;
                break;
            }
            code = errno;
            if (code == EEXIST)
                break;
            continue; // no way to name an unnamed file here: copy again under a name
        }
        copied = ops.link(copy.name.c_str(), to.c_str()) == 0;
        code = errno;
        if (!copied && NoHardLinks(code)) {
            copy.Discard();
            copied = CopyUnderItsName(in, to, mode, ops, code);
        }
        break;
    }
    copy.Discard();
    ::close(in);
    return copied;
}

// Flushes a folder's entries to the disk. A file system that cannot flush a
// folder does not undo what was renamed in it.
void FlushFolder(const fs::path& folder, const FileOps& ops)
{
    const int fd = ops.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return;
    ops.fsync(fd);
    ::close(fd);
}

// How the backup names of a file begin: its name, cut when long, and three blanks.
std::string BackupTitle(const std::string& fileName)
{
    const std::size_t slash = fileName.find_last_of('/');
    std::string title = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    if (title.size() > LongestTitle)
        title = CutAtCharacter(title, LongestTitle - StampLength) + "...";
    return title + "   ";
}

} // namespace

FileOps FileOps::System()
{
    FileOps ops;
    ops.open = [](const char* path, int flags, int mode) { return ::open(path, flags, mode); };
    ops.write = [](int fd, const char* data, std::size_t size) { return long(::write(fd, data, size)); };
    ops.fsync = [](int fd) { return ::fsync(fd); };
    ops.link = [](const char* from, const char* to) { return ::link(from, to); };
    ops.rename = [](const char* from, const char* to) { return ::rename(from, to); };
    ops.linkFile = [](int fd, const char* to) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        const int linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to, AT_SYMLINK_FOLLOW);
        if (linked == 0 || errno != ENOENT)
            return linked;
        // Without /proc: the direct form, which needs the privilege to open files by handle.
        return ::linkat(fd, "", AT_FDCWD, to, AT_EMPTY_PATH);
    };
    return ops;
}

std::string BackupTimeStamp(std::time_t time)
{
    std::tm local{};
    localtime_r(&time, &local);
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%02d%02d%02d %02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return stamp;
}

bool NextFreeBackupName(const std::string& base, int number, const std::string& extensionWord)
{
    const std::string name = base + "_" + std::to_string(number) + "." + extensionWord;
    // Anything at that name, even a dangling link or a folder, makes it taken. A
    // name that cannot be looked up is left to the exclusive link, which never
    // replaces anything and says why it failed; counting on would never end.
    struct stat info {};
    return ::lstat(name.c_str(), &info) == 0;
}

std::string GetBackupName(const fs::path& backupFolder, const std::string& fileName, const std::string& extensionWord,
                          std::time_t now, Reporter& reporter)
{
    std::string folder = backupFolder.string();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (!IsDirectory(folder) && !ForceDirectories(folder, reporter)) {
        reporter.Report("GetBackupName()", "Unable to create directory\n'" + folder + "'");
        return "";
    }
    const std::string base = folder + "/" + BackupTitle(fileName) + BackupTimeStamp(now);
    int number = 1;
    while (NextFreeBackupName(base, number, extensionWord))
        ++number;
    return base + "_" + std::to_string(number) + "." + extensionWord;
}

int SetBackupFileTime(const fs::path& name, Reporter& reporter)
{
    const int fd = ::open(name.c_str(), O_WRONLY | O_NOFOLLOW);
    if (fd < 0) {
        reporter.Report("SetBackupFileTime()", FileErrorText(name.string(), errno));
        return 0;
    }
    const int result = ::futimens(fd, nullptr);
    const int code = errno;
    ::close(fd);
    if (result != 0) {
        reporter.Report("SetBackupFileTime()",
                        "SetFileTime( '" + name.string() + "' )\n" + SystemText(code) + ErrorCode(code));
        return 0;
    }
    return 1;
}

int DirectoryFound(const fs::path& folder, std::vector<SFileData>& listing, Reporter& reporter)
{
    listing.clear();
    const bool read = ForEachEntry(folder, [&](int at, const char* name) {
        struct stat info {};
        if (::fstatat(at, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            return;
        // Nanoseconds, so that backups made within one second keep their order.
        const std::int64_t time = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        listing.push_back({time, folder / name, std::uintmax_t(info.st_size)});
    });
    if (!read) {
        reporter.Report("DirectoryFound()", "Unable to FindFirstFile() in '" + folder.string() + "'");
        return 0;
    }
    std::stable_sort(listing.begin(), listing.end(),
                     [](const SFileData& a, const SFileData& b) { return a.time > b.time; });
    return 1;
}

int BackupDelete(const fs::path& folder, int keep, Reporter& reporter)
{
    std::vector<SFileData> listing;
    if (!DirectoryFound(folder, listing, reporter))
        return 1;
    const std::size_t kept = keep > 0 ? std::size_t(keep) : 0;
    for (std::size_t i = kept; i < listing.size(); ++i) {
        if (::unlink(listing[i].path.c_str()) != 0) {
            const int code = errno;
            reporter.Report("BackupDelete(): DeleteFile()", Quoted(listing[i].path.filename().string()) +
                                                                "\n\nUnable to delete file\nError Code is " +
                                                                std::to_string(code));
        }
    }
    return 1;
}

bool ReplaceFileSafely(const fs::path& requested, const std::string& content, const std::string& backup,
                       Reporter& reporter, const FileOps& ops)
{
    return ReplaceFileSafely(requested, std::vector<std::string_view>{content}, backup, reporter, ops);
}

namespace {

// The file a save writes: a link is saved through to the file it points to.
fs::path SavedFileOf(const fs::path& requested)
{
    std::error_code error;
    if (fs::is_symlink(requested, error)) {
        const fs::path resolved = fs::canonical(requested, error);
        if (!error)
            return resolved;
    }
    return requested;
}

// The new content in a temporary file of its own, whole and flushed: unnamed
// where the file system allows it and `unnamed` is asked, else under a tagged
// name. False after the step's message.
bool WriteTemporary(const fs::path& target, const std::vector<std::string_view>& pieces, const std::string& tag,
                    int mode, bool fixMode, bool unnamed, const FileOps& ops, Reporter& reporter,
                    Temporary& temporary)
{
    int code = 0;
    if (!CreateTemporary(FolderOf(target), tag, mode, ops, unnamed, temporary, code)) {
        reporter.Report("GetTempFileName()", "Directory '" + target.parent_path().string() + "'\nFile '" +
                                                 target.filename().string() + "'\n\n" + SystemText(code) +
                                                 ErrorCode(code));
        return false;
    }
    // The step that failed and the system's reason: a full disk and a
    // failing device are not the same fault to the user.
    const char* failed = nullptr;
    code = 0;
    if (!WritePieces(temporary.fd, pieces, ops)) {
        failed = "FrameWin::Save_File(): WriteFile()";
        code = errno;
    }
    if (fixMode)
        ::fchmod(temporary.fd, mode);
    if (!failed && ops.fsync(temporary.fd) != 0) {
        failed = "FrameWin::Save_File(): FlushFileBuffers()";
        code = errno;
    }
    if (failed) {
        temporary.Discard();
        reporter.Report(failed, FileErrorText(target.string(), code ? code : EIO));
        return false;
    }
    return true;
}

} // namespace

namespace {

// A save killed between its two steps leaves the backup a second name of the
// file itself, which an edit of the file in place would change with it. Each
// such backup becomes a copy of its own with the same times; where no copy can
// be made its name goes, as it holds nothing the file does not.
void SeparateBackupsOf(const fs::path& target, const std::string& fileName, const fs::path& backupFolder,
                       const std::string& tag)
{
    struct stat live {};
    if (::stat(target.c_str(), &live) != 0 || live.st_nlink < 2)
        return;
    const std::string title = BackupTitle(fileName);
    std::vector<std::string> shared;
    ForEachEntry(backupFolder, [&](int at, const char* entry) {
        struct stat info {};
        if (std::string_view(entry).starts_with(title) && ::fstatat(at, entry, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_dev == live.st_dev && info.st_ino == live.st_ino)
            shared.push_back(entry);
    });
    const FileOps ops = FileOps::System();
    for (const std::string& entry : shared) {
        const fs::path backup = backupFolder / entry;
        const std::string copy = TemporaryName(backupFolder, tag);
        int code = 0;
        const timespec times[2] = {live.st_atim, live.st_mtim};
        const bool copied = CopyExclusively(backup, copy, tag, int(live.st_mode & 07777), ops, code) &&
                            ::utimensat(AT_FDCWD, copy.c_str(), times, 0) == 0 &&
                            ::rename(copy.c_str(), backup.c_str()) == 0;
        if (!copied) {
            ::unlink(copy.c_str());
            ::unlink(backup.c_str());
        }
    }
}

} // namespace

void RemoveSaveLeftovers(const fs::path& file, const fs::path& backupFolder)
{
    const fs::path target = SavedFileOf(file);
    const std::string tag = TemporaryTag(target.filename().string());
    RemoveLeftovers(FolderOf(target), tag);
    if (backupFolder.empty())
        return;
    RemoveLeftovers(backupFolder, tag);
    SeparateBackupsOf(target, file.string(), backupFolder, tag);
}

bool ReplaceFileSafely(const fs::path& requested, const std::vector<std::string_view>& pieces,
                       const std::string& backup, Reporter& reporter, const FileOps& ops)
{
    const fs::path target = SavedFileOf(requested);
    struct stat old {};
    const bool targetExists = ::stat(target.c_str(), &old) == 0;
    const int mode = targetExists ? int(old.st_mode & 07777) : 0644;
    const bool keepBackup = targetExists && !backup.empty();
    const fs::path folder = FolderOf(target);
    const std::string tag = TemporaryTag(target.filename().string());
    RemoveLeftovers(folder, tag);
    if (keepBackup)
        RemoveLeftovers(FolderOf(backup), tag);

    Temporary temporary;
    if (!WriteTemporary(target, pieces, tag, mode, targetExists, true, ops, reporter, temporary))
        return false;

    bool backedUp = false;
    if (keepBackup) {
        int code = 0;
        // A backup that shares the old file's inode would change the times of its
        // other names when it gets the time of the save: those are copied.
        if (old.st_nlink <= 1) {
            backedUp = ops.link(target.c_str(), backup.c_str()) == 0;
            code = errno;
        }
        if (!backedUp && (old.st_nlink > 1 || code == EXDEV || NoHardLinks(code)))
            backedUp = CopyExclusively(target, backup, tag, mode, ops, code, NoHardLinks(code));
        if (!backedUp) {
            temporary.Discard();
            reporter.Report("SwapBackupFiles_1(): MoveFile()", Quoted(target.string()) +
                                                                    "\n\nUnable to rename file to '" + backup +
                                                                    "'\n\n" + SystemText(code) + ErrorCode(code));
            return false;
        }
        FlushFolder(FolderOf(backup), ops);
    }

    // Named only now, one step before it takes the target's name: a save killed
    // while the content was written or the backup copied leaves nothing beside
    // the target. A system that cannot name it has it written again under a name.
    if (temporary.name.empty() && !NameTemporary(folder, tag, ops, temporary) &&
        !WriteTemporary(target, pieces, tag, mode, targetExists, false, ops, reporter, temporary)) {
        if (backedUp)
            ::unlink(backup.c_str());
        return false;
    }

    if (ops.rename(temporary.name.c_str(), target.c_str()) != 0) {
        const int code = errno;
        const std::string name = temporary.name;
        temporary.Discard();
        if (backedUp)
            ::unlink(backup.c_str());
        reporter.Report("SwapBackupFiles_2(): MoveFile()", "'" + name + "'\n\nUnable to rename file to '" +
                                                               target.string() + "'\n\n" + SystemText(code) +
                                                               ErrorCode(code));
        return false;
    }
    temporary.name.clear(); // it is the target now
    FlushFolder(folder, ops);
    // Only now is the backup no longer the live file, whose times it must not change.
    if (backedUp)
        SetBackupFileTime(backup, reporter);
    return true;
}
