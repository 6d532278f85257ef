/*
 * Reads a registry-style string from a QSettings store. The backslash key path becomes a
 * slash-separated group, and that group must hold at least one key. The value must exist and be
 * under ValueBuffer bytes in UTF-8, and the result is cut at its first NUL. Each failure leaves a
 * message prefixed with the name of the registry call it stands for.
 */
#include "platform/system_registry.h"

#include "foundation/build_identity.h"

#include <QSettings>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr qsizetype ValueBuffer = 260;

QString SystemText(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

} // namespace

int ReadRegistryString(const QSettings& store, const QString& keyPath, const QString& valueName, QString& text)
{
    QString group = keyPath;
    group.replace('\\', '/');
    // Trailing separators are dropped, so "Soft\\App\\" and "Soft\\App" give the same group.
    while (group.endsWith('/'))
        group.chop(1);

    // QSettings reads through a group without changing the store, by full key.
    const QStringList keys = store.allKeys();
    const QString prefix = group.isEmpty() ? QString() : group + '/';
    // An empty key path means the store's top level, which always counts as existing.
    const bool groupExists =
        group.isEmpty() || std::any_of(keys.begin(), keys.end(), [&](const QString& key) { return key.startsWith(prefix); });
    if (!groupExists) {
        text = "RegOpenKeyEx: " + SystemText(ENOENT);
        return 0;
    }
    const QString key = prefix + valueName;
    if (!store.contains(key)) {
        text = "RegQueryValueEx: " + SystemText(ENOENT);
        return 0;
    }
    const QString value = store.value(key).toString();
    // A UTF-8 length of 260 bytes or more fails, so 259 bytes is the longest value accepted.
    if (value.toUtf8().size() >= ValueBuffer) {
        text = "RegQueryValueEx: " + SystemText(EOVERFLOW);
        return 0;
    }
    const qsizetype end = value.indexOf(QChar(0));
    text = end < 0 ? value : value.left(end);
    return 1;
}

int ReadRegistryString(const QString& keyPath, const QString& valueName, QString& text)
{
    const QSettings store(QSettings::SystemScope, QStringLiteral("ostravinek"), QString::fromLatin1(BuildName));
    return ReadRegistryString(store, keyPath, valueName, text);
}
