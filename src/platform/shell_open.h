#pragma once

#include <QString>
#include <QUrl>

class ProcessLauncher;
class Reporter;

// The shell's failure codes that have a meaning here.
constexpr int ShellFileNotFound = 2;
constexpr int ShellPathNotFound = 3;

// Opens a file or a web address with the program the desktop associates with
// it. A missing file is reported as the shell would ("The specified file was not
// found."); an address the desktop cannot open gets one message, captioned with
// the name. Returns whether the desktop took it.
bool OpenWithShell(const QString& name, ProcessLauncher& launcher, Reporter& reporter);

// The message for a failure code of the shell's "open", captioned with the name
// that failed.
void ShowShellExecuteError(int code, const QString& caption, Reporter& reporter);

// What OpenWithShell opens: a name with a scheme ("https://...", "mailto:...",
// "file:...") as it stands, a file name as a local file; a relative file name is
// found in baseFolder (the program's folder).
QUrl ShellAddress(const QString& name, const QString& baseFolder);

// The text shown when the desktop has no program for a file or address.
extern const char* const ShellOpenFailedText;
