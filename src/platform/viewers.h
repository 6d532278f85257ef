#pragma once

#include "foundation/file_launcher.h"

#include <QString>
#include <QStringList>

class ProcessLauncher;
class Reporter;

// Starts the program on the file (an argument list: names with blanks or
// quotes reach it whole), or explains that no program is set; the kind picks
// the hint. Nothing is waited for. Messages are captioned "ViewFile()". Returns
// whether the program was started.
bool ViewFile(ViewerKind kind, const QString& program, const QString& file, ProcessLauncher& launcher,
              Reporter& reporter);

// The same for a program that compares two files; captioned "DiffFiles()".
bool DiffFiles(const QString& program, const QString& first, const QString& second, ProcessLauncher& launcher,
               Reporter& reporter);

// How a start is named in a failure message: each part in double quotes, one
// blank between them. Only shown, never run.
QString CommandLineText(const QString& program, const QStringList& arguments);
