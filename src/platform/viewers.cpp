#include "platform/viewers.h"

#include "foundation/reporter.h"
#include "platform/process_launcher.h"

namespace {

std::string NoProgramHint(ViewerKind kind)
{
    switch (kind) {
    case ViewerKind::Rtf:
        return "A program to display the RTF file has not been specified.\r\n\r\n"
               "Go to the Others dialog ( Shift+Ctrl+O ) and set the program of your choice ( e.g. LibreOffice Writer, AbiWord )";
    case ViewerKind::Pdf:
        return "A program to display the PDF file has not been specified.\r\n\r\n"
               "Go to the Others dialog ( Shift+Ctrl+O ) and set the program of your choice ( e.g. Evince, Okular )";
    case ViewerKind::AnyFile:
        return "A program to display the file has not been specified.\r\n\r\n"
               "Go to the Others dialog ( Shift+Ctrl+O ) and set the program of your choice";
    default:
        return "A viewer for the game files has not been specified.\r\n\r\n"
               "Go to the Others dialog ( Shift+Ctrl+O ) and set the viewer of your choice ( e.g. gedit, Kate, Mousepad )";
    }
}

bool Start(const char* caption, const QString& program, const QStringList& arguments, ProcessLauncher& launcher,
           Reporter& reporter)
{
    const ProcessLauncher::StartResult result = launcher.StartDetached(program, arguments);
    if (result.started)
        return true;
    reporter.Report(caption, "CreateProcess( '" + CommandLineText(program, arguments).toStdString() + "' )\n\n" +
                                 result.errorText.toStdString() + "\nError Code is " +
                                 std::to_string(result.errorCode));
    return false;
}

} // namespace

QString CommandLineText(const QString& program, const QStringList& arguments)
{
    QString text = '"' + program + '"';
    for (const QString& argument : arguments)
        text += " \"" + argument + '"';
    return text;
}

bool ViewFile(ViewerKind kind, const QString& program, const QString& file, ProcessLauncher& launcher,
              Reporter& reporter)
{
    if (program.isEmpty()) {
        // No program chosen: the desktop's own program for the file, and the hint only when there is none.
        if (launcher.StartDetached(QStringLiteral("xdg-open"), {file}).started)
            return true;
        reporter.Report("ViewFile()", NoProgramHint(kind), MsgButtons::Ok, MsgIcon::Information);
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
                        "Go to the Others dialog ( Shift+Ctrl+O ) and set the program of your choice ( e.g. Meld, KDiff3 )");
        return false;
    }
    return Start("DiffFiles()", program, {first, second}, launcher, reporter);
}
