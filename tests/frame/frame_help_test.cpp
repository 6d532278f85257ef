// The Help menu: the two web pages, the About box, the manual in the PDF
// viewer and the help file through the desktop.

#include "app/application.h"
#include "dialogs/dynamic_geometry.h"
#include "dialogs/help_box.h"
#include "foundation/build_identity.h"
#include "foundation/text_store.h"
#include "frame/command_table.h"
#include "frame/frame_win.h"
#include "frame/stored_address.h"
#include "foundation/text_store_builder.h"
#include "platform/recording_process_launcher.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QSettings>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Checks the Help menu's commands through the main window, with either a recording launcher or a
// desktop launcher built over a recording process launcher. StoreEntry reads one entry of the
// program's text store, and the web-page tests expect exactly that text as the address opened. The
// fixture's Start stores the chosen launcher before the window starts, then points the program
// folder at the test folder, where Place writes the manual or the help file. TearDown clears the
// settings stored under the build's name once the window is gone.
std::string StoreEntry(std::size_t entry)
{
    RecordingReporter reporter;
    std::string text;
    DoFetchString(SBlowData::Program(), text, entry, reporter);
    return text;
}

class FrameHelpTest : public WindowFixture {
protected:
    FrameHelpTest() : WindowFixture({.folder = "ulmar_help", .size = {}, .recordClipboard = true, .startInSetUp = false}) {}
    void Start(FileLauncher* launcherToUse)
    {
        // Stored before WindowFixture::Start runs; programFolder is set only afterwards, once
        // holder exists.
        fileLauncher = launcherToUse;
        WindowFixture::Start();
        holder->programFolder = folder.string();
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        // Cleared after the window is torn down, so what this run stored there does not reach the
        // next test.
        QSettings("ostravinek", BuildName).clear();
    }
    // Only the file's presence matters to these tests, not its content.
    void Place(const char* name) { std::ofstream(folder / name) << "help"; }
};

TEST_F(FrameHelpTest, TheWebPagesOpenTheStoredAddresses)
{
    Start(&launcher);
    // Both entries must hold text, or the address comparison below could pass on an empty string.
    ASSERT_FALSE(StoreEntry(7).empty());
    ASSERT_FALSE(StoreEntry(8).empty());
    const struct {
        int command;
        std::size_t entry;
    } cases[] = {{Cmd::WebPage, 7}, {Cmd::GameServer, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        launcher.calls.clear();
        // States are refreshed first, since isEnabled reads what the last update left.
        frame().UpdateCommandStates();
        EXPECT_TRUE(frame().Action(c.command)->isEnabled());
        frame().RunCommand(c.command);
        ASSERT_EQ(launcher.calls.size(), 1u);
        EXPECT_EQ(launcher.calls[0].operation, "OpenWithShell");
        EXPECT_EQ(launcher.calls[0].file, StoreEntry(c.entry));
    }
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST(StoredAddress, AnEmptyEntryOpensNothing)
{
    const TextStoreTables tables = BuildTextStore({"", "https://example.org/ulmar"}, 3);
    RecordingLauncher launcher;
    RecordingReporter reporter;
    // Entry 0 is the empty string and gives false without a launch; entry 5 lies past the two
    // built entries; entry 1 opens its text.
    EXPECT_FALSE(OpenStoredAddress(tables.View(), 0, launcher, reporter));
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_FALSE(OpenStoredAddress(tables.View(), 5, launcher, reporter)) << "an entry beyond the last";
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_TRUE(OpenStoredAddress(tables.View(), 1, launcher, reporter));
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].file, "https://example.org/ulmar");
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(FrameHelpTest, F1WithoutAPdfViewerShowsTheHintAndStartsNothing)
{
    RecordingProcessLauncher processes;
    DesktopFileLauncher desktop(processes, reporter);
    Start(&desktop);
    Place("ulmar.pdf");
    // With no viewer set, F1 shows the hint and neither starts a process nor opens a file.
    holder->settings.pdfViewer.clear();
    QAction* help = frame().Action(Cmd::Help);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->shortcuts().contains(QKeySequence("F1")));
    frame().RunCommand(Cmd::Help);
    EXPECT_TRUE(processes.starts.empty());
    EXPECT_TRUE(processes.opened.empty());
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "ViewFile()");
    EXPECT_NE(reporter.boxes[0].text.find("A program to display the PDF file has not been specified."),
              std::string::npos);

    // Without the manual as well, the hint still comes first.
    fs::remove(folder / "ulmar.pdf");
    // With the manual removed the same single hint box appears, so the viewer check comes before
    // the check for the file.
    reporter.boxes.clear();
    frame().RunCommand(Cmd::Help);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "ViewFile()");
    EXPECT_TRUE(processes.starts.empty());
}

TEST_F(FrameHelpTest, F1StartsThePdfViewerWithTheManualAsItsArgument)
{
    RecordingProcessLauncher processes;
    DesktopFileLauncher desktop(processes, reporter);
    Start(&desktop);
    Place("ulmar.pdf");
    // A path with spaces and quotes must reach the process launcher whole as the program, with the
    // manual as its only argument.
    holder->settings.pdfViewer = "/opt/pdf viewer/view \"it\"";
    frame().RunCommand(Cmd::Help);
    ASSERT_EQ(processes.starts.size(), 1u);
    EXPECT_EQ(processes.starts[0].program, QStringLiteral("/opt/pdf viewer/view \"it\"")) << "a program, not a command line";
    EXPECT_EQ(processes.starts[0].arguments, QStringList{QString::fromStdString((folder / "ulmar.pdf").string())});
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(FrameHelpTest, AMissingManualOrHelpFileIsNamedWithItsPath)
{
    Start(&launcher);
    // A viewer is set so F1 gets past the hint; neither file was placed, so each command names its
    // missing path in the box's caption.
    holder->settings.pdfViewer = "/usr/bin/pdfviewer";
    const struct {
        int command;
        const char* file;
    } cases[] = {{Cmd::Help, "ulmar.pdf"}, {Cmd::HelpChm, "morvane.chm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        reporter.boxes.clear();
        frame().RunCommand(c.command);
        EXPECT_TRUE(launcher.calls.empty());
        ASSERT_EQ(reporter.boxes.size(), 1u);
        EXPECT_EQ(reporter.boxes[0].caption, (folder / c.file).string());
        EXPECT_EQ(reporter.boxes[0].text, "The specified file was not found.");
    }
}

TEST_F(FrameHelpTest, TheHelpFileGoesToTheDesktopAsAFile)
{
    RecordingProcessLauncher processes;
    DesktopFileLauncher desktop(processes, reporter);
    Start(&desktop);
    Place("morvane.chm");
    frame().RunCommand(Cmd::HelpChm);
    // The help file goes to the desktop as a local file URL, and no process is started.
    EXPECT_TRUE(processes.starts.empty()) << "no command line is built";
    ASSERT_EQ(processes.opened.size(), 1u);
    EXPECT_EQ(processes.opened[0], QUrl::fromLocalFile(QString::fromStdString((folder / "morvane.chm").string())));
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(FrameHelpTest, AFolderEndingInASlashGetsNoSecondOne)
{
    Start(&launcher);
    const struct {
        const char* folder;
        const char* path;
    } cases[] = {{"/", "/ulmar.pdf"}, {"/opt/ulmar/", "/opt/ulmar/ulmar.pdf"}, {"/opt/ulmar", "/opt/ulmar/ulmar.pdf"}};
    for (const auto& c : cases) {
        holder->programFolder = c.folder;
        EXPECT_EQ(frame().HelpFilePath("ulmar.pdf").string(), c.path) << c.folder;
    }
}

TEST_F(FrameHelpTest, TheAboutBoxReopensWhereItWasClosed)
{
    Start(&launcher);
    QString caption, text;
    // The first opening reads the caption and the filled text, then moves and resizes the box
    // before closing it with its button.
    WhenModal<SDynAbout3>([&](SDynAbout3* box) {
        caption = box->windowTitle();
        text = box->PreparedText();
        box->move(30, 20);
        box->resize(300, 220);
        box->CloseButton()->click();
    });
    frame().RunCommand(Cmd::About);
    EXPECT_EQ(caption, QStringLiteral(" About ") + BuildName);
    EXPECT_TRUE(text.contains(QStringLiteral("Version 18, built Apr  4 2022 at 12:52:13."))) << text.toStdString();
    // A %% left in the text would mean a placeholder was not replaced.
    EXPECT_FALSE(text.contains(QStringLiteral("%%"))) << "every placeholder is filled";

    QPoint reopened;
    QSize resized;
    // The second opening is read before anything moves it and then rejected, so the place checked
    // is the one kept from the first close.
    WhenModal<SDynAbout3>([&](SDynAbout3* box) {
        reopened = box->pos();
        resized = box->size();
        box->reject();
    });
    frame().RunCommand(Cmd::About);
    EXPECT_EQ(reopened, QPoint(30, 20));
    EXPECT_EQ(resized, QSize(300, 220));
    EXPECT_TRUE(reporter.boxes.empty());
}

} // namespace
