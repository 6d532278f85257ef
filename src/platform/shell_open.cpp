/*
 * Opens a name through the desktop. ShellAddress turns the name into a URL. OpenWithShell checks
 * that a local file exists, then hands the URL to the launcher's OpenUrl, and reports any failure
 * through the Reporter captioned with the name. ShellErrorText keeps the shell's numbering, so
 * ShellFileNotFound and ShellPathNotFound select their own messages.
 */
#include "platform/shell_open.h"

#include "foundation/reporter.h"
#include "platform/process_launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

const char* const ShellOpenFailedText = "There is no program to open this file or address, or it could not be started.";

namespace {

std::string ShellErrorText(int code)
{
    switch (code) {
    case 0: return "The system is out of memory or resources.";
    case 2: return "The specified file was not found.";
    case 3: return "The specified path was not found.";
    case 5: return "The operating system denied access to the specified file.";
    case 8: return "Out of memory.";
    case 11: return "The .EXE file is invalid ( non-Win32 .EXE or error in .EXE image ).";
    case 26: return "A sharing violation occurred.";
    case 27: return "The filename association is incomplete or invalid.";
    case 28: return "The DDE transaction could not be completed because the request timed out.";
    case 29: return "The DDE transaction failed.";
    case 30: return "The DDE transaction could not be completed because other DDE transactions were being processed.";
    case 31:
        return "This file does not have a program associated with it for performing this action.  Create an "
               "association in My Computer by clicking View and then clicking Options.";
    case 32: return "The specified dynamic-link library (DLL) was not found.";
    // A code outside the table, such as 4, gets a generic text that carries the number.
    default: return "ShellExecute().  Unkown error return code " + std::to_string(code);
    }
}

bool HasScheme(const QString& name)
{
    // Only mailto:, file:, or letters followed by "://" count as a scheme. So "C:/x", "news:x" and
    // "readme.txt" are all treated as file names.
    static const QRegularExpression scheme(QStringLiteral("^(mailto:|file:|[A-Za-z][A-Za-z0-9+.-]*://)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return scheme.match(name).hasMatch();
}

} // namespace

QUrl ShellAddress(const QString& name, const QString& baseFolder)
{
    if (HasScheme(name))
        return QUrl(name, QUrl::TolerantMode);
    // A relative name resolves against baseFolder; absoluteFilePath leaves an absolute name as it
    // is.
    return QUrl::fromLocalFile(QDir(baseFolder).absoluteFilePath(name));
}

void ShowShellExecuteError(int code, const QString& caption, Reporter& reporter)
{
    reporter.Report(caption.toStdString(), ShellErrorText(code), MsgButtons::Ok, MsgIcon::Error);
}

bool OpenWithShell(const QString& name, ProcessLauncher& launcher, Reporter& reporter)
{
    const QUrl address = ShellAddress(name, QCoreApplication::applicationDirPath());
    if (address.isLocalFile()) {
        const QFileInfo file(address.toLocalFile());
        if (!file.exists()) {
            // A missing file in an existing folder reports code 2's text; a missing folder reports
            // code 3's.
            ShowShellExecuteError(file.dir().exists() ? ShellFileNotFound : ShellPathNotFound, name, reporter);
            return false;
        }
    }
    // Any URL that is not a local file goes straight to the desktop without a check.
    if (launcher.OpenUrl(address))
        return true;
    reporter.Report(name.toStdString(), ShellOpenFailedText, MsgButtons::Ok, MsgIcon::Error);
    return false;
}
