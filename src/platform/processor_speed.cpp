/*
 * Reads the first line of the form "cpu MHz : value" from a cpuinfo-style file and rounds its
 * value to whole MHz. On any failure it returns 0 and puts the system's error text in text; on
 * success text is left untouched.
 */
#include "platform/processor_speed.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cmath>
#include <cstring>

std::uint32_t GetProcessorMHz(QString& text, const QString& cpuInfo)
{
    QFile file(cpuInfo);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // A file that does not exist gives the ENOENT text; any other open failure gives the
        // EACCES text.
        text = QString::fromLocal8Bit(std::strerror(file.error() == QFileDevice::OpenError && !file.exists() ? ENOENT : EACCES));
        return 0;
    }
    static const QRegularExpression line(QStringLiteral("^cpu MHz\\s*:\\s*([0-9]+(\\.[0-9]*)?)\\s*$"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(file.readAll()));
    if (!match.hasMatch()) {
        text = QString::fromLocal8Bit(std::strerror(ENODATA));
        return 0;
    }
    // Rounds to the nearest whole number, so 2399.998 gives 2400.
    return static_cast<std::uint32_t>(std::lround(match.captured(1).toDouble()));
}
