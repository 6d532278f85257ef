/*
 * Forwards the core's viewer and shell-open requests to the free functions, with the stored
 * launcher and reporter.
 */
#include "platform/desktop_file_launcher.h"

#include "platform/shell_open.h"
#include "platform/viewers.h"

#include <QFile>

bool DesktopFileLauncher::ViewFile(ViewerKind kind, const std::string& program, const std::filesystem::path& file)
{
    // The path's bytes are decoded as Qt decodes file names.
    return ::ViewFile(kind, QString::fromStdString(program), QFile::decodeName(file.c_str()), launcher_, reporter_);
}

bool DesktopFileLauncher::OpenWithShell(const std::string& name)
{
    return ::OpenWithShell(QString::fromStdString(name), launcher_, reporter_);
}
