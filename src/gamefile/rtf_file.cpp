#include "gamefile/rtf_file.h"

#include "foundation/file_helpers.h"
#include "foundation/file_launcher.h"
#include "foundation/reporter.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* Caption = "FrameWin::CmSaveRTF()";
// Numbers tried after the time before giving up on the temporary folder.
constexpr int TemporaryNameTries = 10000;

// The next free "<number>.rtf", made exclusively so that no other file or link is overwritten.
int CreateTemporary(const RTFFileTarget& target, std::filesystem::path& name)
{
    int fd = -1;
    for (int k = 1; k <= TemporaryNameTries; ++k) {
        name = target.temporaryFolder / (std::to_string(target.time + k) + ".rtf");
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            break;
    }
    return fd;
}

// A new file beside the chosen one, to be renamed over it once it is whole, so
// that a failed write never leaves the chosen file cut short.
int CreateBeside(const std::filesystem::path& target, std::filesystem::path& name)
{
    int fd = -1;
    for (int k = 1; k <= TemporaryNameTries; ++k) {
        name = target;
        name += "." + std::to_string(::getpid()) + "-" + std::to_string(k) + ".tmp";
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            break;
    }
    return fd;
}

bool IsRegularOrAbsent(const std::filesystem::path& target)
{
    struct stat info {};
    return ::lstat(target.c_str(), &info) != 0 ? errno == ENOENT : S_ISREG(info.st_mode);
}

} // namespace

std::optional<std::filesystem::path> SaveRTFDocument(std::string_view document, const RTFFileTarget& target,
                                                     Reporter& reporter, FileLauncher& launcher)
{
    std::filesystem::path name = target.file;
    // A chosen file is written beside itself and renamed into place; a device,
    // a pipe or a link the user chose is written into as it stands.
    const bool beside = !target.temporary && IsRegularOrAbsent(target.file);
    std::filesystem::path written = name;
    int fd = -1;
    if (target.temporary) {
        fd = CreateTemporary(target, name);
        written = name;
    } else if (beside) {
        // The chosen file must take writing as it would have taken it directly.
        if (::access(name.c_str(), F_OK) == 0 && ::access(name.c_str(), W_OK) != 0) {
            reporter.Report("CreateFile()", FileErrorText(name.string(), errno));
            return std::nullopt;
        }
        fd = CreateBeside(target.file, written);
    } else {
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    }
    if (fd < 0) {
        reporter.Report("CreateFile()", FileErrorText(name.string(), errno));
        return std::nullopt;
    }
    const bool whole = WriteAllBytes(fd, document) && (!beside || ::fsync(fd) == 0);
    int code = whole ? 0 : errno;
    const bool closed = ::close(fd) == 0;
    if (!closed && !code)
        code = errno;
    const bool placed = whole && closed && (!beside || ::rename(written.c_str(), name.c_str()) == 0);
    if (!placed && !code)
        code = errno;
    if (!placed) {
        if (beside)
            ::unlink(written.c_str());
        reporter.Report(Caption, FileErrorText(name.string(), code ? code : EIO));
        return std::nullopt;
    }

    if (target.temporary) {
        if (!target.rtfEditor.empty())
            launcher.ViewFile(ViewerKind::Rtf, target.rtfEditor, name);
        else
            launcher.OpenWithShell(name.string());
    } else {
        reporter.Report(Caption,
                        "File '" + name.string() + "' saved\r\n\r\n( " + std::to_string(document.size()) + "  bytes )",
                        MsgButtons::Ok, MsgIcon::Information);
    }
    return name;
}
