#include "foundation/load_file.h"

#include "foundation/file_helpers.h"
#include "foundation/reporter.h"

#include <cerrno>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { ::close(fd_); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// A large file is read into huge pages where the system offers them: touching
// a hundred megabytes page by page costs more than reading them.
void AdviseLargeBlock(std::string& block)
{
    constexpr std::uintptr_t Page = 4096;
    if (block.capacity() < (std::size_t(4) << 20))
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(block.data());
    const std::uintptr_t first = (start + Page - 1) & ~(Page - 1);
    const std::uintptr_t end = (start + block.capacity()) & ~(Page - 1);
    if (end > first)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

// The refusal of a name that is no regular file, saying what it is.
std::string NotAFileText(const std::string& name, mode_t mode)
{
    const char* what = S_ISDIR(mode)    ? "a folder"
                       : S_ISFIFO(mode) ? "a named pipe (FIFO)"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                       : S_ISSOCK(mode) ? "a socket"
                                        : "no regular file";
    return "'" + name + "'\n\nThis is " + std::string(what) + ", not a file: only files can be opened.";
}

int LoadWhole(std::string& text, std::size_t& count, const std::string& name, const char* openCaption,
              Reporter& reporter)
{
    text.clear();
    count = 0;
    // Opened without waiting: a named pipe with no writer would block the open
    // for ever. What it is, is asked of the open file, never of the name.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int code = errno;
        struct stat named {};
        // A socket cannot be opened at all: it is named for what it is.
        if (code == ENXIO && ::stat(name.c_str(), &named) == 0 && S_ISSOCK(named.st_mode)) {
            reporter.Report("Load_File()", NotAFileText(name, named.st_mode), MsgButtons::Ok, MsgIcon::None);
            return 0;
        }
        reporter.Report(openCaption, FileErrorText(name, code), MsgButtons::Ok, MsgIcon::None);
        return 0;
    }
    const FileDescriptor file(fd);

    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        reporter.Report("Load_File(): GetFileSize()", FileErrorText(name, errno), MsgButtons::Ok, MsgIcon::None);
        return 0;
    }
    // A folder, a pipe or a device holds no game text, and /dev/zero never ends.
    if (!S_ISREG(info.st_mode)) {
        reporter.Report("Load_File()", NotAFileText(name, info.st_mode), MsgButtons::Ok, MsgIcon::None);
        return 0;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

    std::string block;
    const auto size = static_cast<unsigned long long>(info.st_size > 0 ? info.st_size : 0);
    try {
        if (size >= block.max_size())
            throw std::bad_alloc();
        block.reserve(static_cast<std::size_t>(size));
        AdviseLargeBlock(block);
        block.resize(static_cast<std::size_t>(size));

        // The size is only where reading starts: a pipe, a growing file or a
        // /proc file can hold more, and one read may return fewer bytes.
        char probe[16 * 1024];
        std::size_t got = 0;
        for (;;) {
            const bool inBlock = got < block.size();
            const ssize_t r = inBlock ? ::read(fd, block.data() + got, block.size() - got)
                                      : ::read(fd, probe, sizeof probe);
            if (r == 0)
                break;
            if (r < 0) {
                if (errno == EINTR)
                    continue;
                reporter.Report("Load_File(): ReadFile()", FileErrorText(name, errno), MsgButtons::Ok,
                                MsgIcon::None);
                return 0;
            }
            if (!inBlock)
                block.append(probe, static_cast<std::size_t>(r));
            got += static_cast<std::size_t>(r);
        }
        if (got == 0) {
            reporter.Report("Load_File()", "'" + name + "'\n\nZero bytes read: the file is empty.", MsgButtons::Ok,
                            MsgIcon::None);
            return 0;
        }
        block.resize(got);
    } catch (const std::bad_alloc&) {
        reporter.Report("Load_File()", "GlobalAlloc failed!", MsgButtons::Ok, MsgIcon::None);
        return 0;
    } catch (const std::length_error&) {
        reporter.Report("Load_File()", "GlobalAlloc failed!", MsgButtons::Ok, MsgIcon::None);
        return 0;
    }

    count = block.size();
    text = std::move(block);
    return 1;
}

} // namespace

int Load_File(std::string& text, std::size_t& count, const std::filesystem::path& name, Reporter& reporter)
{
    return LoadWhole(text, count, name.string(), "CreateFile()", reporter);
}

int Load_File(std::string& text, std::size_t& count, const char* name, Reporter& reporter)
{
    return LoadWhole(text, count, name ? name : "", "Load_File(): CreateFile()", reporter);
}
