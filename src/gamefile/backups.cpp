#include "gamefile/backups.h"

#include "foundation/file_helpers.h"
#include "foundation/reporter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t LongestTitle = 136;
constexpr std::size_t StampLength = 15;

std::string SystemText(int code) { return std::strerror(code); }

std::string ErrorCode(int code) { return "\nError Code is " + std::to_string(code); }

std::string Quoted(const std::string& name) { return std::string(1, '\'').append(name).append(1, '\''); }

// A temporary name beside the target: the first three characters of its name and a random tail.
std::string TemporaryNameFor(const fs::path& target, std::mt19937_64& random)
{
    const std::string name = target.filename().string();
    char tail[24];
    std::snprintf(tail, sizeof tail, "%08llx.tmp", static_cast<unsigned long long>(random() & 0xFFFFFFFFull));
    return (target.parent_path() / (name.substr(0, 3) + tail)).string();
}

// Copies a file into a name that must not exist yet (for a backup on another file system).
bool CopyExclusively(const fs::path& from, const fs::path& to, const FileOps& ops, int& code)
{
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) {
        code = errno;
        return false;
    }
    const int fd = ops.open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        code = errno;
        std::fclose(in);
        return false;
    }
    char buffer[1 << 16];
    bool good = true;
    for (std::size_t got; good && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        for (std::size_t done = 0; good && done < got;) {
            const long wrote = ops.write(fd, buffer + done, got - done);
            good = wrote > 0;
            done += wrote > 0 ? std::size_t(wrote) : 0;
        }
    good = good && !std::ferror(in) && ops.fsync(fd) == 0;
    if (!good)
        code = errno ? errno : EIO;
    std::fclose(in);
    if (::close(fd) != 0 && good) {
        good = false;
        code = errno;
    }
    if (!good)
        ::unlink(to.c_str());
    return good;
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
    const std::size_t slash = fileName.find_last_of('/');
    std::string title = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    if (title.size() > LongestTitle)
        title = title.substr(0, LongestTitle - StampLength) + "...";
    const std::string base = folder + "/" + title + "   " + BackupTimeStamp(now);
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
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        reporter.Report("DirectoryFound()", "Unable to FindFirstFile() in '" + folder.string() + "'");
        return 0;
    }
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        // Nanoseconds, so that backups made within one second keep their order.
        const std::int64_t time = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        SFileData data{time, it->path(), std::uintmax_t(info.st_size)};
        auto at = std::find_if(listing.begin(), listing.end(), [&](const SFileData& d) { return d.time < data.time; });
        listing.insert(at, std::move(data));
    }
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
    // A link is saved through to the file it points to.
    std::error_code error;
    fs::path target = requested;
    if (fs::is_symlink(requested, error)) {
        const fs::path resolved = fs::canonical(requested, error);
        if (!error)
            target = resolved;
    }
    struct stat old {};
    const bool targetExists = ::stat(target.c_str(), &old) == 0;

    static std::mt19937_64 random{std::random_device{}()};
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = TemporaryNameFor(target, random);
        fd = ops.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, targetExists ? int(old.st_mode & 07777) : 0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int code = errno;
        reporter.Report("GetTempFileName()", "Directory '" + target.parent_path().string() + "'\nFile '" +
                                                 target.filename().string() + "'\n\n" + SystemText(code) +
                                                 ErrorCode(code));
        return false;
    }
    auto abandon = [&]() { ::unlink(temporary.c_str()); };

    bool written = true;
    for (std::size_t done = 0; written && done < content.size();) {
        const long wrote = ops.write(fd, content.data() + done, content.size() - done);
        written = wrote > 0;
        done += wrote > 0 ? std::size_t(wrote) : 0;
    }
    written = written && ops.fsync(fd) == 0;
    if (targetExists)
        ::fchmod(fd, old.st_mode & 07777);
    written = (::close(fd) == 0) && written;
    if (!written) {
        abandon();
        reporter.Report("FrameWin::Save_File()", "WriteFile failed");
        return false;
    }

    if (targetExists && !backup.empty()) {
        if (ops.link(target.c_str(), backup.c_str()) != 0) {
            int code = errno;
            const bool copied = (code == EXDEV || code == EPERM || code == ENOTSUP) &&
                                CopyExclusively(target, backup, ops, code);
            if (!copied) {
                abandon();
                reporter.Report("SwapBackupFiles_1(): MoveFile()", Quoted(target.string()) +
                                                                        "\n\nUnable to rename file to '" + backup +
                                                                        "'\n\n" + SystemText(code) + ErrorCode(code));
                return false;
            }
        }
        SetBackupFileTime(backup, reporter);
    }

    if (ops.rename(temporary.c_str(), target.c_str()) != 0) {
        const int code = errno;
        abandon();
        reporter.Report("SwapBackupFiles_2(): MoveFile()", "'" + temporary + "'\n\nUnable to rename file to '" +
                                                               target.string() + "'\n\n" + SystemText(code) +
                                                               ErrorCode(code));
        return false;
    }
    return true;
}
