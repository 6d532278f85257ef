/*
 * Reads a symbolic link's target one level only. A relative target is joined to the folder holding
 * the link and normalised, so "../x" beside /a/b/link gives /a/x.
 */
#include "platform/shortcut.h"

#include <QFile>

#include <cerrno>
#include <filesystem>

int ResolveShortcut(const QString& shortcutFile, QString* path)
{
    if (!path)
        return EINVAL;
    path->clear();
    const std::filesystem::path link(QFile::encodeName(shortcutFile).toStdString());
    std::error_code error;
    std::filesystem::path target = std::filesystem::read_symlink(link, error);
    if (error)
        return error.value();
    if (target.is_relative())
        target = std::filesystem::absolute(link, error).parent_path() / target;
    *path = QFile::decodeName(QByteArray::fromStdString(target.lexically_normal().string()));
    return 0;
}
