/*
 * Tests how OpenWithShell turns a name into an address and reports failures. ShellAddress keeps
 * text that has a scheme as a URL, and it makes every other name a local file URL, resolving
 * relative names against the given program folder. OpenWithShell checks that a local file exists,
 * passes the address to the launcher's OpenUrl, and shows each failure through the reporter. That
 * message uses the name as caption and ShowShellExecuteError's texts.
 */
#include "platform/shell_open.h"

#include "recording_process_launcher.h"
#include "support/recording_reporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ShellOpen, AddressesKeepTheirSchemeAndFilesBecomeLocal)
{
    // A colon inside a path must not be read as a scheme, and a # in a relative name stays part of
    // the file name instead of starting a fragment. Quotes and spaces are kept as well.
    const std::vector<std::pair<QString, QUrl>> cases = {
        {"https://example.org/a?b=c", QUrl("https://example.org/a?b=c")},
        {"http://example.org/", QUrl("http://example.org/")},
        {"mailto:someone@example.org", QUrl("mailto:someone@example.org")},
        {"file:///tmp/x.pgn", QUrl("file:///tmp/x.pgn")},
        {"/tmp/my games/a \"b\".pgn", QUrl::fromLocalFile("/tmp/my games/a \"b\".pgn")},
        {"/tmp/a:b.pgn", QUrl::fromLocalFile("/tmp/a:b.pgn")},
        {"README.md", QUrl::fromLocalFile("/opt/ulmar/README.md")},
        {"docs/page #1.html", QUrl::fromLocalFile("/opt/ulmar/docs/page #1.html")},
    };
    for (const auto& [name, url] : cases)
        EXPECT_EQ(ShellAddress(name, "/opt/ulmar"), url) << name.toStdString();
}

TEST(ShellOpen, HandsExistingFilesAndAddressesToTheDesktop)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("a \"quoted\" name.rtf");
    QFile made(file);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();

    RecordingProcessLauncher launcher;
    RecordingReporter reporter;
    // A file name with quotes must arrive whole in the local file URL.
    EXPECT_TRUE(OpenWithShell(file, launcher, reporter));
    EXPECT_TRUE(OpenWithShell("https://example.org/server", launcher, reporter));
    ASSERT_EQ(launcher.opened.size(), 2u);
    EXPECT_EQ(launcher.opened[0].toLocalFile(), file);
    EXPECT_EQ(launcher.opened[1], QUrl("https://example.org/server"));
    // Neither open starts a process, and a success shows no message.
    EXPECT_TRUE(launcher.starts.empty());
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST(ShellOpen, AMissingFileIsReportedAsTheShellWould)
{
    QTemporaryDir folder;
    RecordingProcessLauncher launcher;
    RecordingReporter reporter;
    const QString missing = folder.filePath("morvane.chm");
    // A missing file in an existing folder and a file in a missing folder get different texts, the
    // same ones codes 2 and 3 give in ShellErrorTexts.
    EXPECT_FALSE(OpenWithShell(missing, launcher, reporter));
    const QString noFolder = folder.filePath("gone/morvane.chm");
    EXPECT_FALSE(OpenWithShell(noFolder, launcher, reporter));
    EXPECT_TRUE(launcher.opened.empty());
    ASSERT_EQ(reporter.boxes.size(), 2u);
    EXPECT_EQ(reporter.boxes[0].caption, missing.toStdString());
    EXPECT_EQ(reporter.boxes[0].text, "The specified file was not found.");
    EXPECT_EQ(reporter.boxes[1].caption, noFolder.toStdString());
    EXPECT_EQ(reporter.boxes[1].text, "The specified path was not found.");
}

TEST(ShellOpen, WhatTheDesktopCannotOpenGetsOneMessage)
{
    RecordingProcessLauncher launcher;
    // The launcher answers false, so the address reaches OpenUrl and fails there.
    launcher.openResult = false;
    RecordingReporter reporter;
    EXPECT_FALSE(OpenWithShell("https://example.org/", launcher, reporter));
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "https://example.org/");
    // The caption is the name as passed, the text is ShellOpenFailedText, and only one box is
    // shown.
    EXPECT_EQ(reporter.boxes[0].text, ShellOpenFailedText);
    EXPECT_TRUE(launcher.starts.empty());
}

TEST(ShellOpen, RelativeNamesAreFoundBesideTheProgram)
{
    RecordingProcessLauncher launcher;
    RecordingReporter reporter;
    // The file is made beside the test executable because relative names are looked up in that
    // folder. It is removed before the checks so that a failed check leaves nothing behind.
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("ulmar_shell_test.txt");
    QFile made(beside);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    EXPECT_TRUE(OpenWithShell("ulmar_shell_test.txt", launcher, reporter));
    QFile::remove(beside);
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0].toLocalFile(), beside);
}

TEST(ShellOpen, ShellErrorTexts)
{
    // Each listed code maps to a fixed text. Codes not in the table, such as 4 and 33, fall back
    // to a message that names the code.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "The system is out of memory or resources."},
        {2, "The specified file was not found."},
        {3, "The specified path was not found."},
        {5, "The operating system denied access to the specified file."},
        {8, "Out of memory."},
        {11, "The .EXE file is invalid ( non-Win32 .EXE or error in .EXE image )."},
        {26, "A sharing violation occurred."},
        {27, "The filename association is incomplete or invalid."},
        {28, "The DDE transaction could not be completed because the request timed out."},
        {29, "The DDE transaction failed."},
        {30, "The DDE transaction could not be completed because other DDE transactions were being processed."},
        {31, "This file does not have a program associated with it for performing this action.  Create an "
             "association in My Computer by clicking View and then clicking Options."},
        {32, "The specified dynamic-link library (DLL) was not found."},
        {4, "ShellExecute().  Unkown error return code 4"},
        {33, "ShellExecute().  Unkown error return code 33"},
    };
    for (const auto& [code, text] : cases) {
        RecordingReporter reporter;
        // The path appears only as the caption.
        ShowShellExecuteError(code, "C:/x.chm", reporter);
        ASSERT_EQ(reporter.boxes.size(), 1u);
        EXPECT_EQ(reporter.boxes[0].caption, "C:/x.chm");
        EXPECT_EQ(reporter.boxes[0].text, text) << code;
    }
}

} // namespace
