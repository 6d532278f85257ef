/*
 * Connects the help menu's commands to their actions: two web pages whose addresses are read from
 * the program's stored data and opened by the shell, the about box, and two help files kept in the
 * program folder. Each help file is checked before launch, and a missing one is reported with the
 * shell's file-not-found message and its path. The PDF manual is the exception when no viewer is
 * set: the launcher is then called without the check.
 */
#include "settings/editor_services.h"
#include "dialogs/help_box.h"
#include "frame/command_table.h"
#include "frame/frame_win.h"
#include "frame/stored_address.h"
#include "foundation/text_store.h"
#include "platform/shell_open.h"

#include <string>
#include <system_error>

namespace {

// Entry indexes into the program's stored data for the two page addresses.
constexpr std::size_t ProjectPageEntry = 7;
constexpr std::size_t ServerPageEntry = 8;
constexpr const char* ManualName = "ulmar.pdf";
constexpr const char* HelpFileName = "morvane.chm";

} // namespace

void FrameWin::RegisterHelpHandlers()
{
    handlers_[Cmd::WebPage] = [this] { CmWebPage(); };
    handlers_[Cmd::GameServer] = [this] { CmGameServerPage(); };
    handlers_[Cmd::About] = [this] { CmAbout(); };
    handlers_[Cmd::Help] = [this] { CmHelpPDF(); };
    handlers_[Cmd::HelpChm] = [this] { CmHelpCHM(); };
}

// True only when a non-empty address was fetched and the shell opened it; both page commands
// ignore the result.
bool OpenStoredAddress(const SBlowData& store, std::size_t entry, FileLauncher& launcher, Reporter& reporter)
{
    std::string address;
    DoFetchString(store, address, entry, reporter);
    // A build without an address has no page to show.
    return !address.empty() && launcher.OpenWithShell(address);
}

void FrameWin::CmWebPage() { OpenStoredAddress(SBlowData::Program(), ProjectPageEntry, app_.launcher, app_.reporter); }

void FrameWin::CmGameServerPage()
{
    OpenStoredAddress(SBlowData::Program(), ServerPageEntry, app_.launcher, app_.reporter);
}

void FrameWin::CmAbout() { ShowHelpBox(AboutHelpBox, nullptr); }

void FrameWin::ShowHelpBox(const HelpBoxKind& kind, QWidget* parent)
{
    SDynAbout3 box(SBlowData::Program(), kind, parent, app_.store, app_.reporter);
    box.DoModal(app_.settings.doModalFontSize);
}

// Help files are looked up in the program folder, not the working folder.
std::filesystem::path FrameWin::HelpFilePath(const char* name) const
{
    return std::filesystem::path(app_.programFolder) / name;
}

namespace {

// The shell's own words for a missing file, captioned with its path; true when the file is there.
bool HelpFileThere(const std::filesystem::path& file, Reporter& reporter)
{
    std::error_code error;
    // With an error_code this does not throw: a missing path, a folder or an access error all
    // count as no file.
    if (std::filesystem::is_regular_file(file, error))
        return true;
    ShowShellExecuteError(ShellFileNotFound, QString::fromStdString(file.string()), reporter);
    return false;
}

} // namespace

void FrameWin::CmHelpPDF()
{
    const std::filesystem::path manual = HelpFilePath(ManualName);
    const std::string& viewer = app_.settings.pdfViewer;
    // Without a viewer the hint to set one comes first: the manual cannot be shown either way.
    if (!viewer.empty() && !HelpFileThere(manual, app_.reporter))
        return;
    app_.launcher.ViewFile(ViewerKind::Pdf, viewer, manual);
}

// The compiled help file is opened with the shell's default handler, and only when it exists.
void FrameWin::CmHelpCHM()
{
    const std::filesystem::path helpFile = HelpFilePath(HelpFileName);
    if (HelpFileThere(helpFile, app_.reporter))
        app_.launcher.OpenWithShell(helpFile.string());
}
