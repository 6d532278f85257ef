#include "game/error_list.h"

#include "foundation/file_helpers.h"
#include "foundation/file_launcher.h"
#include "foundation/reporter.h"

#include <cerrno>
#include <ctime>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::string_view Separator = "\r\n\r\n--------------------------------------------------\r\n";

// The extracts keep the line ends of the file they were read from (LF, CR LF or
// a lone CR): written as CR LF like every other line, so that no viewer shows a stray CR.
void AppendWithCrLf(std::string& report, std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            report += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            report += text[i];
        }
    }
}

} // namespace

void SErrorList::Add(ReadFault fault)
{
    const auto key = std::uintptr_t(fault.game);
    faults_.push_back(std::move(fault));
    if (keySet_.insert(key).second)
        keys_.push_back(key);
}

std::vector<std::string> SErrorList::Texts() const
{
    std::vector<std::string> texts;
    texts.reserve(faults_.size() + 1);
    if (!faults_.empty() && !faults_.front().file.empty())
        texts.push_back("\r\n" + faults_.front().file);
    for (const ReadFault& fault : faults_)
        texts.push_back(ReadFaultText(fault));
    return texts;
}

void SErrorList::Clear()
{
    faults_.clear();
    keys_.clear();
    keySet_.clear();
}

void SErrorList::Display(Reporter& reporter, FileLauncher& launcher, const std::string& buildName,
                         const std::string& viewerProgram, const std::filesystem::path& tempFolder) const
{
    // One question for the whole operation, with the size of what it offers.
    const std::size_t faults = faults_.size();
    const std::size_t games = keys_.size();
    const std::string counts = std::to_string(faults) + (faults == 1 ? " error in " : " errors in ") +
                               std::to_string(games) + (games == 1 ? " game." : " games.");
    const MsgAnswer answer = reporter.Report(
        "SErrorList::Display()",
        "Warning.\nSome errors have been detected in the game file.\n" + counts +
            "\n\nSome games might not have been loaded.\n"
            "Some games might have been truncated at the error points.\n\nDo you wish to view the errors?",
        MsgButtons::YesNo, MsgIcon::None);
    if (answer == MsgAnswer::Yes)
        Store(reporter, launcher, buildName, viewerProgram, tempFolder);
}

std::filesystem::path SErrorList::Store(Reporter& reporter, FileLauncher& launcher, const std::string& buildName,
                                        const std::string& viewerProgram,
                                        const std::filesystem::path& tempFolder) const
{
    if (faults_.empty())
        return {};

    const std::vector<std::string> texts = Texts();
    std::string report;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            report += Separator;
        AppendWithCrLf(report, texts[i]);
    }

    // Created exclusively, so that a name taken by an earlier report (or planted
    // by someone else) is never opened; the next number is tried instead.
    std::filesystem::path file;
    int fd = -1;
    for (long long number = static_cast<long long>(std::time(nullptr)) + 1;; ++number) {
        file = tempFolder / (buildName + "_" + std::to_string(number) + ".txt");
        fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            break;
        if (errno != EEXIST) {
            reporter.Report("CreateFile()", FileErrorText(file.string(), errno), MsgButtons::Ok, MsgIcon::None);
            return {};
        }
    }

    const bool written = WriteAllBytes(fd, report);
    int code = written ? 0 : errno;
    const bool closed = ::close(fd) == 0;
    if (!closed && !code)
        code = errno;
    if (!written || !closed) {
        reporter.Report("SErrorList::Store()", FileErrorText(file.string(), code ? code : EIO), MsgButtons::Ok,
                        MsgIcon::None);
        return {};
    }

    const bool shown = !viewerProgram.empty() ? launcher.ViewFile(ViewerKind::GameFile, viewerProgram, file)
                                               : launcher.OpenWithShell(file.string());
    // The user can still open the report by hand when nothing could show it.
    if (!shown)
        reporter.Report("SErrorList::Store()",
                        "No program could show the error report.\n\nIt is kept in the file\n'" + file.string() + "'",
                        MsgButtons::Ok, MsgIcon::Information);
    return file;
}
