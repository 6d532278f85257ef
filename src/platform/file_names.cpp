/*
 * Converts file names between file-system bytes and Qt text through QFile's decode and encode.
 */
#include "platform/file_names.h"

#include <QFile>

QString FileNameText(const std::string& name) { return QFile::decodeName(QByteArray::fromStdString(name)); }

std::string FileNameBytes(const QString& name) { return QFile::encodeName(name).toStdString(); }

std::string ChosenFileName(const QString& chosen, const std::string& shown)
{
    // An empty shown name never matches, so a dialog shown without a name always gives encoded
    // text.
    if (!shown.empty() && chosen == FileNameText(shown))
        return shown;
    return FileNameBytes(chosen);
}
