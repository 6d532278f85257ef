#include "gamefile/rtf_file.h"

#include "foundation/file_helpers.h"
#include "foundation/file_launcher.h"
#include "foundation/reporter.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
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


} // namespace

std::optional<std::filesystem::path> SaveRTFDocument(std::string_view document, const RTFFileTarget& target,
                                                     Reporter& reporter, FileLauncher& launcher)
{
    std::filesystem::path name = target.file;
    const int fd = target.temporary ? CreateTemporary(target, name)
                                    : ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        reporter.Report("CreateFile()", FileErrorText(name.string(), errno));
        return std::nullopt;
    }
    const bool written = WriteAllBytes(fd, document);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        reporter.Report(Caption, "WriteFile failed");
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
