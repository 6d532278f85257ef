#pragma once

#include <QString>

// Shortcuts are symbolic links here. Gives the link's target as an absolute
// path and returns 0, or an error number (EINVAL when no path is given or the
// file is not a link; the path is then empty).
int ResolveShortcut(const QString& shortcutFile, QString* path);
