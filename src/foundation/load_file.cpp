#include "foundation/load_file.h"

#include "foundation/file_helpers.h"
#include "foundation/huge_pages.h"
#include "foundation/reporter.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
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

// Named, so that the player learns which file was left unread.
std::string NoMemoryText(const std::string& name)
{
    return "'" + name + "'\n\nGlobalAlloc failed!\nThere is not enough memory to read the file.";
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

// Sets the file's position. False after reporting why it could not be set.
bool SeekTo(int fd, std::size_t offset, const std::string& name, Reporter& reporter)
{
    if (::lseek(fd, static_cast<off_t>(offset), SEEK_SET) >= 0)
        return true;
    reporter.Report("Load_File(): SetFilePointer()", FileErrorText(name, errno), MsgButtons::Ok, MsgIcon::None);
    return false;
}

// Reads from the file into block from `got` on until block is full, then on
// past its end while the file gives more (a pipe, a growing file or a /proc file
// can hold more than its size said, and one read may return fewer bytes), or
// only until `limit` bytes are in. False after reporting a failed read.
bool ReadInto(int fd, std::string& block, std::size_t& got, std::size_t limit, const std::string& name,
              Reporter& reporter)
{
    char probe[16 * 1024];
    while (got < limit) {
        const bool inBlock = got < block.size();
        const std::size_t wanted = inBlock ? block.size() - got : sizeof probe;
        const ssize_t r = ::read(fd, inBlock ? block.data() + got : probe, std::min(wanted, limit - got));
        if (r == 0)
            break;
        if (r < 0) {
            if (errno == EINTR)
                continue;
            reporter.Report("Load_File(): ReadFile()", FileErrorText(name, errno), MsgButtons::Ok, MsgIcon::None);
            return false;
        }
        if (!inBlock)
            block.append(probe, static_cast<std::size_t>(r));
        got += static_cast<std::size_t>(r);
    }
    return true;
}

// Reads through the bytes at the file's start that the lead test says count for
// nothing, keeping none of them, and sets the file's position back to its start.
// `lead` receives how many they are, `allLead` whether the file holds nothing
// else. False after reporting a failed read.
bool ReadLead(int fd, const FirstBytes& first, std::size_t& lead, bool& allLead, const std::string& name,
              Reporter& reporter)
{
    char piece[64 * 1024];
    lead = 0;
    allLead = false;
    for (std::size_t offset = 0;;) {
        const ssize_t r = ::read(fd, piece, sizeof piece);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            reporter.Report("Load_File(): ReadFile()", FileErrorText(name, errno), MsgButtons::Ok, MsgIcon::None);
            return false;
        }
        if (r == 0) {
            allLead = true;
            break;
        }
        const auto got = static_cast<std::size_t>(r);
        const std::size_t blank = std::min(first.lead(std::string_view(piece, got), offset), got);
        lead += blank;
        offset += got;
        if (blank < got)
            break;
    }
    return SeekTo(fd, 0, name, reporter);
}

LoadedFile LoadWhole(const std::string& name, const char* openCaption, Reporter& reporter, const FirstBytes* first)
{
    // Opened without waiting: a named pipe with no writer would block the open
    // for ever. What it is, is asked of the open file, never of the name.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int code = errno;
        struct stat named {};
        // A socket cannot be opened at all: it is named for what it is.
        if (code == ENXIO && ::stat(name.c_str(), &named) == 0 && S_ISSOCK(named.st_mode)) {
            reporter.Report("Load_File()", NotAFileText(name, named.st_mode), MsgButtons::Ok, MsgIcon::None);
            return {};
        }
        reporter.Report(openCaption, FileErrorText(name, code), MsgButtons::Ok, MsgIcon::None);
        return {};
    }
    const FileDescriptor file(fd);

    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        reporter.Report("Load_File(): GetFileSize()", FileErrorText(name, errno), MsgButtons::Ok, MsgIcon::None);
        return {};
    }
    // A folder, a pipe or a device holds no game text, and /dev/zero never ends.
    if (!S_ISREG(info.st_mode)) {
        reporter.Report("Load_File()", NotAFileText(name, info.st_mode), MsgButtons::Ok, MsgIcon::None);
        return {};
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

    std::string block;
    const auto size = static_cast<unsigned long long>(info.st_size > 0 ? info.st_size : 0);
    std::size_t got = 0;
    bool firstSeen = false;
    std::size_t lead = 0;
    if (first && first->lead) {
        bool allLead = false;
        if (!ReadLead(fd, *first, lead, allLead, name, reporter))
            return {};
        if (allLead && lead > 0)
            return {LoadResult::Refused, {}};
    }
    try {
        // The first bytes alone first, when they may decide that the rest is not wanted.
        if (first && first->length < size && lead < size - first->length) {
            if (lead > 0 && !SeekTo(fd, lead, name, reporter))
                return {};
            block.resize(first->length);
            if (!ReadInto(fd, block, got, first->length, name, reporter))
                return {};
            block.resize(got);
            firstSeen = got == first->length;
            if (firstSeen && !first->wanted(block))
                return {LoadResult::Refused, std::move(block)};
            if (lead > 0) {
                // Wanted: the whole file, from its start.
                if (!SeekTo(fd, 0, name, reporter))
                    return {};
                block.clear();
                got = 0;
            }
        }
        if (size >= block.max_size())
            throw std::bad_alloc();
        std::string whole;
        // A large file is read into large pages where the system offers them:
        // touching a hundred megabytes page by page costs more than reading them.
        ReserveText(whole, static_cast<std::size_t>(size));
        whole = block;
        whole.resize(std::max(static_cast<std::size_t>(size), got));
        block = std::move(whole);
        if (!ReadInto(fd, block, got, block.max_size(), name, reporter))
            return {};
        if (got == 0) {
            reporter.Report("Load_File()", "'" + name + "'\n\nZero bytes read: the file is empty.", MsgButtons::Ok,
                            MsgIcon::None);
            return {};
        }
        block.resize(got);
    } catch (const std::bad_alloc&) {
        reporter.Report("Load_File()", NoMemoryText(name), MsgButtons::Ok, MsgIcon::None);
        return {};
    } catch (const std::length_error&) {
        reporter.Report("Load_File()", NoMemoryText(name), MsgButtons::Ok, MsgIcon::None);
        return {};
    }
    // A file no longer than the first bytes is judged whole, as a longer one is by its start.
    if (first && !firstSeen) {
        const std::string_view judged = std::string_view(block).substr(std::min(lead, block.size()), first->length);
        if (!first->wanted(judged))
            return {LoadResult::Refused, std::string(judged)};
    }
    return {LoadResult::Read, std::move(block)};
}

} // namespace

LoadedFile Load_File(const std::filesystem::path& name, Reporter& reporter)
{
    return LoadWhole(name.string(), "CreateFile()", reporter, nullptr);
}

LoadedFile Load_File(const std::filesystem::path& name, Reporter& reporter, const FirstBytes& first)
{
    return LoadWhole(name.string(), "CreateFile()", reporter, &first);
}

LoadedFile Load_File(const char* name, Reporter& reporter)
{
    return LoadWhole(name ? name : "", "Load_File(): CreateFile()", reporter, nullptr);
}
