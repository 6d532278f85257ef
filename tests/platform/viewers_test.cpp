/*
 * Tests the viewer and diff helpers against recording doubles of the process launcher and message
 * reporter, then tests the real system launcher against a shell. ViewFile and DiffFiles take a
 * program path, file names, a launcher and a reporter. On success the launcher records one start,
 * with the program and each file as separate arguments. With an empty program, a hint box
 * captioned with the function's name appears and nothing starts. When the launcher reports a
 * failed start, the box shows the quoted command line, the error text and the code.
 * DesktopFileLauncher is built on a launcher and a reporter and answers its own ViewFile and
 * OpenWithShell calls through them.
 */
#include "platform/desktop_file_launcher.h"
#include "platform/viewers.h"

#include "recording_process_launcher.h"
#include "support/recording_reporter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// A name with blanks and both kinds of quote, so the tests fail if any step splits, quotes or
// strips it instead of passing it on as one argument.
const QString QuotedName = QStringLiteral("/tmp/my games/\"best\" of 'Ulmar'.pgn");

TEST(ViewFile, HandsProgramAndFileOverAsAnArgumentList)
{
    RecordingProcessLauncher launcher;
    RecordingReporter reporter;
    // The program path holds a blank too, and it must still arrive whole as the program.
    EXPECT_TRUE(ViewFile(ViewerKind::GameFile, "/opt/my viewer/view", QuotedName, launcher, reporter));
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0].program, "/opt/my viewer/view");
    // Exactly one argument: the file name, with its quotes and blanks unchanged.
    EXPECT_EQ(launcher.starts[0].arguments, QStringList{QuotedName});
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST(ViewFile, WithoutAProgramShowsTheKindsHintAndStartsNothing)
{
    // Kind numbers and the hint each must show; kind 7 is expected to give the same text as kind
    // 0.
    const std::vector<std::pair<int, std::string>> hints = {
        {0, "A viewer for the game files has not been specified.\r\n\r\nGo to the Others dialog ( Shift+Ctrl+O ) "
            "and set the viewer of your choice ( e.g. Wordpad, Notepad )"},
        {1, "A program to display the RTF file has not been specified.\r\n\r\nGo to the Others dialog ( Shift+Ctrl+O ) "
            "and set the program of your choice ( e.g. WinWord )"},
        {2, "A program to display the PDF file has not been specified.\r\n\r\nGo to the Others dialog ( Shift+Ctrl+O ) "
            "and set the program of your choice ( e.g. SumatraPDF, Adobe )"},
        {3, "A program to display the file has not been specified.\r\n\r\nGo to the Others dialog ( Shift+Ctrl+O ) "
            "and set the program of your choice"},
        {7, "A viewer for the game files has not been specified.\r\n\r\nGo to the Others dialog ( Shift+Ctrl+O ) "
            "and set the viewer of your choice ( e.g. Wordpad, Notepad )"},
    };
    // A fresh launcher and reporter for each kind, so each hint is checked on its own.
    for (const auto& [kind, hint] : hints) {
        RecordingProcessLauncher launcher;
        RecordingReporter reporter;
        // The file name plays no part here; the empty program alone decides the outcome.
        EXPECT_FALSE(ViewFile(static_cast<ViewerKind>(kind), "", "ulmar.pdf", launcher, reporter));
        EXPECT_TRUE(launcher.starts.empty());
        ASSERT_EQ(reporter.boxes.size(), 1u);
        EXPECT_EQ(reporter.boxes[0].caption, "ViewFile()");
        EXPECT_EQ(reporter.boxes[0].text, hint) << "kind " << kind;
    }
}

TEST(ViewFile, AProgramThatCannotStartIsReportedWithItsCommandLine)
{
    RecordingProcessLauncher launcher;
    // The double is told to fail the start with code 2 and this text, and ViewFile must carry both
    // into the box.
    launcher.startResult = {false, 2, "No such file or directory"};
    RecordingReporter reporter;
    EXPECT_FALSE(ViewFile(ViewerKind::Rtf, "/no/editor", "/tmp/a b.rtf", launcher, reporter));
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "ViewFile()");
    // Program and file are each wrapped in double quotes in the reported command line, so 'a
    // b.rtf' reads as one name.
    EXPECT_EQ(reporter.boxes[0].text,
              "CreateProcess( '\"/no/editor\" \"/tmp/a b.rtf\"' )\n\nNo such file or directory\nError Code is 2");
}

TEST(DiffFiles, StartsTheProgramOnBothFilesOrExplains)
{
    RecordingProcessLauncher launcher;
    RecordingReporter reporter;
    // Two files become two arguments, in the order given.
    EXPECT_TRUE(DiffFiles("meld", "/tmp/a.pgn", QuotedName, launcher, reporter));
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0].arguments, (QStringList{"/tmp/a.pgn", QuotedName}));

    // The same doubles are reused, so this empty-program call adds the first box.
    EXPECT_FALSE(DiffFiles("", "/tmp/a.pgn", "/tmp/b.pgn", launcher, reporter));
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "DiffFiles()");
    EXPECT_EQ(reporter.boxes[0].text, "A program for the files has not been specified.\r\n\r\nGo to the Others dialog "
                                      "( Shift+Ctrl+O ) and set the program of your choice ( e.g. ExamDiff )");

    // From here the double fails every start with code 13; the box must quote the program and both
    // files.
    launcher.startResult = {false, 13, "Permission denied"};
    EXPECT_FALSE(DiffFiles("/etc/passwd", "a", "b", launcher, reporter));
    // back() is used because the box from the empty-program call is still stored first.
    EXPECT_EQ(reporter.boxes.back().text,
              "CreateProcess( '\"/etc/passwd\" \"a\" \"b\"' )\n\nPermission denied\nError Code is 13");
}

TEST(DesktopFileLauncher, ServesTheCoresRequests)
{
    RecordingProcessLauncher launcher;
    RecordingReporter reporter;
    // The test reads the doubles' records after calling through the desktop launcher.
    DesktopFileLauncher desktop(launcher, reporter);
    EXPECT_TRUE(desktop.ViewFile(ViewerKind::Pdf, "/usr/bin/viewer", "/opt/ulmar/ulmar.pdf"));
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0].arguments, QStringList{"/opt/ulmar/ulmar.pdf"});

    // OpenWithShell starts no program; it shows up in the launcher's opened list as a URL.
    EXPECT_TRUE(desktop.OpenWithShell("https://example.org/page"));
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0], QUrl("https://example.org/page"));
}

// The system launcher, for real: the name arrives whole, quotes and blanks
// included, because no shell ever parses it.
TEST(SystemLauncher, PassesEveryArgumentWholeAndNamesWhyAStartFailed)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString out = folder.filePath("seen.txt");
    // A double blank, a semicolon and a command substitution: any shell parse on the way would
    // change or split this name.
    const QString name = "a \"quoted\" 'name' with  blanks; $(true).pgn";
    SystemLauncher launcher;
    // The script writes $1, the name, to $2.part and then renames it to $2, so the output file
    // only appears once it is complete; "sh" fills $0.
    const auto started =
        launcher.StartDetached("/bin/sh", {"-c", "printf '%s' \"$1\" > \"$2.part\" && mv \"$2.part\" \"$2\"", "sh", name, out});
    ASSERT_TRUE(started.started);
    // The start is detached, so the test polls for the output file every 10 ms, for up to ten
    // seconds.
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(out) && clock.elapsed() < 10000)
        QThread::msleep(10);
    QFile seen(out);
    ASSERT_TRUE(seen.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(seen.readAll()), name);

    // A path that does not exist must fail with ENOENT and the standard text for it.
    const auto missing = launcher.StartDetached(folder.filePath("no such program"), {});
    EXPECT_FALSE(missing.started);
    EXPECT_EQ(missing.errorCode, ENOENT);
    EXPECT_EQ(missing.errorText, "No such file or directory");

    // A freshly created empty file, which has no execute permission, so starting it must fail with
    // EACCES.
    QFile plain(folder.filePath("not a program"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const auto refused = launcher.StartDetached(plain.fileName(), {});
    EXPECT_FALSE(refused.started);
    EXPECT_EQ(refused.errorCode, EACCES);
}

} // namespace
