#pragma once

#include <QString>

class QSettings;

// Read-only string values of the system-wide settings
// (QSettings(SystemScope, "ostravinek", build name)), standing in for values under
// HKEY_LOCAL_MACHINE. A key path's backslashes separate groups. Returns 1 with the
// value, or 0 with a description of the failure ("RegOpenKeyEx: ..." when the
// key path does not exist, "RegQueryValueEx: ..." when the value does not or is
// longer than 259 bytes).
int ReadRegistryString(const QString& keyPath, const QString& valueName, QString& text);
int ReadRegistryString(const QSettings& store, const QString& keyPath, const QString& valueName, QString& text);

// A Linux desktop gets the newer colour palette on its first run.
constexpr bool IsWindows10OrLater() { return true; }
constexpr bool IsWindowsXP() { return false; }
constexpr bool IsWindows7() { return false; }
