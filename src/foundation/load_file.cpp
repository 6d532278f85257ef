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

int LoadWhole(std::string& text, std::size_t& count, const std::string& name, const char* openCaption,
              Reporter& reporter)
{
    text.clear();
    count = 0;
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reporter.Report(openCaption, FileErrorText(name, errno), MsgButtons::Ok, MsgIcon::None);
        return 0;
    }
    const FileDescriptor file(fd);

    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        reporter.Report("Load_File()", "'" + name + "'\nLoad_File(): GetFileSize failed", MsgButtons::Ok,
                        MsgIcon::None);
        return 0;
    }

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
                got = 0;
                break;
            }
            if (!inBlock)
                block.append(probe, static_cast<std::size_t>(r));
            got += static_cast<std::size_t>(r);
        }
        if (got == 0) {
            reporter.Report("Load_File()", "Zero bytes read", MsgButtons::Ok, MsgIcon::None);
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
