/*
 * Reads a file's size and last-write time by opening it read-only and measuring the open
 * descriptor with fstat, and stamps a name with stat alone. GetFileSize, GetFileTime and
 * GetModifiedTime share StatFile, which says whether opening or measuring failed and hands back
 * that step's errno. Each of them names the failed step in the report title and returns its own
 * failure value. StampOf reports nothing and gives no stamp when stat fails.
 */
#include "foundation/file_info.h"

#include "foundation/file_helpers.h"
#include "foundation/reporter.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class StatStep { Done, Open, Stat };

// Opens and measures the file, the two steps whose failures are told apart.
// O_NONBLOCK keeps a pipe without a writer from stopping the program.
StatStep StatFile(const std::string& name, struct stat& info, int& code)
{
    // O_CLOEXEC keeps the descriptor from passing into any program started while it is open.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        code = errno;
        return StatStep::Open;
    }
    const bool measured = ::fstat(fd, &info) == 0;
    // errno is taken before close, which could overwrite it; on success the value is not used.
    code = errno;
    ::close(fd);
    return measured ? StatStep::Done : StatStep::Stat;
}

} // namespace

std::size_t GetFileSize(const std::filesystem::path& name, Reporter& reporter)
{
    return GetFileSize(name, true, reporter);
}

std::size_t GetFileSize(const std::filesystem::path& name, bool report, Reporter& reporter)
{
    struct stat info {};
    int code = 0;
    const StatStep step = StatFile(name.string(), info, code);
    if (step == StatStep::Done)
        return static_cast<std::size_t>(info.st_size);
    // With report false a failure is silent, and NoFileSize alone tells of it.
    if (report)
        reporter.Report(step == StatStep::Open ? "GetFileSize::CreateFile()" : "GetFileSize()",
                        FileErrorText(name.string(), code), MsgButtons::Ok, MsgIcon::None);
    return NoFileSize;
}

int GetFileTime(const std::filesystem::path& name, std::time_t& time, Reporter& reporter)
{
    struct stat info {};
    int code = 0;
    const StatStep step = StatFile(name.string(), info, code);
    if (step == StatStep::Done) {
        time = info.st_mtim.tv_sec;
        return 1;
    }
    reporter.Report(step == StatStep::Open ? "GetFileTime::CreateFile()" : "GetFileTime()",
                    FileErrorText(name.string(), code), MsgButtons::Ok, MsgIcon::None);
    return -1;
}

int GetModifiedTime(std::int64_t& stamp, const std::filesystem::path& name, Reporter& reporter)
{
    struct stat info {};
    int code = 0;
    const StatStep step = StatFile(name.string(), info, code);
    if (step == StatStep::Done) {
        // Seconds and nanoseconds join into one count: 2 s and 5 ns give 2000000005. A signed
        // 64-bit count holds about 292 years either side of 1970.
        stamp = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
        return 1;
    }
    const bool opening = step == StatStep::Open;
    // Unlike the other two readers, this one builds its message here, naming the step and the file
    // in parentheses before the system's text.
    reporter.Report(opening ? "GetModifiedTime(): CreateFile()" : "GetModifiedTime(): GetFileTime()",
                    std::string(opening ? "CreateFile( '" : "GetFileTime( '") + name.string() + "' )\n" +
                        std::strerror(code) + "\nError Code is " + std::to_string(code),
                    MsgButtons::Ok, MsgIcon::None);
    return 0;
}

std::optional<FileStamp> StampOf(const std::filesystem::path& name)
{
    struct stat info {};
    // stat needs no read permission on the file itself, only search permission on its folders, so
    // an unreadable file still gets a stamp.
    if (::stat(name.c_str(), &info) != 0)
        return std::nullopt;
    FileStamp stamp;
    stamp.device = std::uint64_t(info.st_dev);
    stamp.inode = std::uint64_t(info.st_ino);
    stamp.size = std::int64_t(info.st_size);
    stamp.modified = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}
