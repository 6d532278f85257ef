#include "platform/process_launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// QProcess tells that a start failed but not the error number; the usual causes
// are found again by looking at the program file.
int StartErrorCode(const QString& program)
{
    const QString path = program.contains('/') ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return ENOENT;
    const QFileInfo info(path);
    if (!info.exists())
        return ENOENT;
    if (info.isDir())
        return EACCES;
    if (::access(QFile::encodeName(path).constData(), X_OK) != 0)
        return errno;
    return ENOEXEC;
}

} // namespace

ProcessLauncher::StartResult SystemLauncher::StartDetached(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    StartResult result;
    result.started = process.startDetached();
    if (!result.started) {
        result.errorCode = StartErrorCode(program);
        result.errorText = QString::fromLocal8Bit(std::strerror(result.errorCode));
    }
    return result;
}

bool SystemLauncher::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }
