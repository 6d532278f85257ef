/*
 * Starts an external viewer or comparison program on files through a ProcessLauncher. When no
 * program is set, the user gets a hint chosen by the ViewerKind. Otherwise Start launches the
 * program detached, with each file as its own argument. If the start fails, the report holds the
 * quoted command line, the launcher's error text and its number, captioned with the calling
 * function's name.
 */
#include "platform/viewers.h"

#include "foundation/reporter.h"
#include "platform/process_launcher.h"

namespace {

std::string NoProgramHint(ViewerKind kind)
{
    switch (kind) {
    case ViewerKind::Rtf:
        return "A program to display the RTF file has not been specified.\r\n\r\n"
               "Go to the Others dialog ( Shift+Ctrl+O ) and set the program of your choice ( e.g. WinWord )";
    case ViewerKind::Pdf:
        return "A program to display the PDF file has not been specified.\r\n\r\n"
               "Go to the Others dialog ( Shift+Ctrl+O ) and set the program of your choice ( e.g. SumatraPDF, Adobe )";
    case ViewerKind::AnyFile:
        return "A program to display the file has not been specified.\r\n\r\n"
               "Go to the Others dialog ( Shift+Ctrl+O ) and set the program of your choice";
    // Any kind not listed above falls back to the hint for the game-file viewer.
    default:
        return "A viewer for the game files has not been specified.\r\n\r\n"
               "Go to the Others dialog ( Shift+Ctrl+O ) and set the viewer of your choice ( e.g. Wordpad, Notepad )";
    }
}

bool Start(const char* caption, const QString& program, const QStringList& arguments, ProcessLauncher& launcher,
           Reporter& reporter)
{
    const ProcessLauncher::StartResult result = launcher.StartDetached(program, arguments);
    if (result.started)
        return true;
    // The message reads CreateProcess( '"prog" "a b"' ), then the launcher's error text, then
    // "Error Code is" followed by its number.
    reporter.Report(caption, "CreateProcess( '" + CommandLineText(program, arguments).toStdString() + "' )\n\n" +
                                 result.errorText.toStdString() + "\nError Code is " +
                                 std::to_string(result.errorCode));
    return false;
}

} // namespace

QString CommandLineText(const QString& program, const QStringList& arguments)
{
    // Quotes inside a part are not escaped, because the text only names the start in a message.
    QString text = '"' + program + '"';
    for (const QString& argument : arguments)
        text += " \"" + argument + '"';
    return text;
}

bool ViewFile(ViewerKind kind, const QString& program, const QString& file, ProcessLauncher& launcher,
              Reporter& reporter)
{
    // An empty program is caught here, so the launcher is never asked to run an empty name.
    if (program.isEmpty()) {
        reporter.Report("ViewFile()", NoProgramHint(kind));
        return false;
    }
    return Start("ViewFile()", program, {file}, launcher, reporter);
}

bool DiffFiles(const QString& program, const QString& first, const QString& second, ProcessLauncher& launcher,
               Reporter& reporter)
{
    if (program.isEmpty()) {
        reporter.Report("DiffFiles()",
                        "A program for the files has not been specified.\r\n\r\n"
                        "Go to the Others dialog ( Shift+Ctrl+O ) and set the program of your choice ( e.g. ExamDiff )");
        return false;
    }
    // first and second reach the program in that order, as its two arguments.
    return Start("DiffFiles()", program, {first, second}, launcher, reporter);
}
