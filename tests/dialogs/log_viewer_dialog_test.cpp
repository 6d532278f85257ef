// The log viewer: its rows, what a click, Return and Delete do, its buttons,
// and the rectangle and column widths it keeps.

#include "dialogs/dynamic_geometry.h"
#include "dialogs/log_viewer_dialog.h"
#include "foundation/message_log.h"
#include "settings/settings_codecs.h"
#include "settings/settings_store.h"
#include "support/fixed_time.h"
#include "support/qt_application.h"
#include "support/recording_clipboard.h"
#include "support/recording_reporter.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each test gets its own folder under the temp directory, named by process id and removed before
// and after. The log starts with three entries, numbered 1 to 3 in the order added.
class LogViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureQtApplication();
        folder = fs::temp_directory_path() / ("ulmar_log_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const char* text : {"Opened the file", "Read 3 games", "Saved"})
            log.Add(text);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The copy flag decides whether a double click also copies the entry's text. The viewer is
    // shown and events are processed, so geometry and column widths are settled before a test
    // reads them.
    std::unique_ptr<SDynLog> Viewer(bool copy)
    {
        auto viewer = std::make_unique<SDynLog>(log, copy, std::nullopt, folder, settings, reporter, clipboard,
                                                nullptr);
        viewer->OnInitDialog();
        viewer->show();
        QApplication::processEvents();
        return viewer;
    }
    static void Key(QWidget& target, int key)
    {
        // Only a key press is sent, straight to the target; no release follows.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&target, &press);
    }
    // Texts reads the log itself rather than the list, so tests can see that a deletion reached
    // the log.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const SLogData& entry : log.Entries())
            texts.push_back(entry.text);
        return texts;
    }

    fs::path folder;
    SLog log{fs::path(), false};
    MemorySettingsStore settings;
    RecordingReporter reporter;
    RecordingClipboard clipboard;
};

TEST(LogTimeStamp, LocalTimeThenDayMonthAndTwoDigitYear)
{
    // The format is hours:minutes:seconds, two spaces, then day/month/two-digit year.
    EXPECT_EQ(LogTimeStamp(FixedTime()), QStringLiteral("12:52:13  04/04/22"));
}

TEST_F(LogViewerTest, EveryEntryIsARowOfTextNumberTimingAndTime)
{
    auto viewer = Viewer(false);
    SListLogCtrl_09& list = viewer->List();
    ASSERT_EQ(list.ColumnCount(), 4);
    const QStringList titles{"Messages", "Number", "Timing", "Timestamp"};
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(list.model()->headerData(column, Qt::Horizontal).toString(), titles[column]);
    // The four columns take 15, 3, 3 and 9 thirty-secondths of the list's contents width.
    const std::vector<int> shares = ColumnWidthsFromShares(list.contentsRect().width(), {15, 3, 3, 9});
    EXPECT_EQ(list.ColumnWidths(), shares);
    ASSERT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.GetCellText(1, 0), QStringLiteral("Read 3 games"));
    // The Number column shows the entry's own number, here 2 for the second entry added.
    EXPECT_EQ(list.GetCellText(1, 1), QStringLiteral("2"));
    // Timing is one or more digits, a point and exactly two decimals.
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d\\d$").match(list.GetCellText(1, 2)).hasMatch());
    EXPECT_EQ(list.GetCellText(1, 3), LogTimeStamp(log.Entries()[1].time));
    EXPECT_EQ(list.FocusedRow(), 0);
    EXPECT_TRUE(viewer->LogBox()->isChecked());
    EXPECT_FALSE(viewer->ReverseBox()->isChecked());
}

TEST_F(LogViewerTest, ADoubleClickOrReturnShowsTheEntryAndOnlyACopyingViewerCopies)
{
    for (bool copy : {false, true}) {
        SCOPED_TRACE(copy);
        reporter.boxes.clear();
        // The reporter and clipboard are reset on each pass, so each pass's counts start at zero.
        clipboard = RecordingClipboard();
        auto viewer = Viewer(copy);
        SListLogCtrl_09& list = viewer->List();
        // The double click goes to the viewport at the centre of row 2's first cell, since the
        // view's mouse events are delivered there.
        const QPoint at = list.visualRect(list.model()->index(2, 0)).center();
        QMouseEvent click(QEvent::MouseButtonDblClick, at, list.viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &click);
        ASSERT_EQ(reporter.boxes.size(), 1u);
        EXPECT_EQ(reporter.boxes[0].caption, "Log entry 3");
        EXPECT_EQ(reporter.boxes[0].text, "Saved");
        EXPECT_EQ(clipboard.text, copy ? "Saved" : "");

        // Return shows the focused entry but never copies, so the clipboard still holds what the
        // double click left.
        list.FocusRow(1);
        Key(list, Qt::Key_Return);
        ASSERT_EQ(reporter.boxes.size(), 2u);
        EXPECT_EQ(reporter.boxes[1].caption, "Log entry 2");
        EXPECT_EQ(clipboard.text, copy ? "Saved" : "") << "Return does not copy";

        // With two rows selected, Return shows nothing.
        list.SelectRow(0, true);
        Key(list, Qt::Key_Return);
        EXPECT_EQ(reporter.boxes.size(), 2u) << "two rows selected: nothing shown";
        viewer->reject();
    }
}

TEST_F(LogViewerTest, DeleteRemovesTheSelectedEntriesFromTheLog)
{
    auto viewer = Viewer(false);
    SListLogCtrl_09& list = viewer->List();
    // Row 0 is focused and row 2 added to the selection; Delete removes both from the log, leaving
    // only the middle entry, which takes focus at row 0.
    list.FocusRow(0);
    list.SelectRow(2, true);
    Key(list, Qt::Key_Delete);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Read 3 games"});
    ASSERT_EQ(list.RowCount(), 1);
    EXPECT_EQ(list.GetCellText(0, 0), QStringLiteral("Read 3 games"));
    EXPECT_EQ(list.FocusedRow(), 0);

    list.SelectRow(0, false);
    // With nothing selected, ExcludeSelected returns -1 and raises the box; with one row selected
    // it returns 1 and empties the log.
    EXPECT_EQ(list.ExcludeSelected(), -1);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "ExcludeSelected()");
    EXPECT_EQ(reporter.boxes[0].text, "No records have been selected");

    list.SelectRow(0, true);
    EXPECT_EQ(list.ExcludeSelected(), 1);
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(LogViewerTest, EraseLogLeavesOneEntryAndTheSwitchesAct)
{
    auto viewer = Viewer(false);
    viewer->EraseButton()->click();
    // Erasing leaves a single notice entry, and numbering starts again from 1.
    ASSERT_EQ(Texts(), std::vector<std::string>{"No messages have been logged"});
    EXPECT_EQ(log.Entries()[0].number, 1u);
    EXPECT_EQ(viewer->List().RowCount(), 1);

    // Unchecking the box switches logging off, so the Add below is dropped.
    viewer->LogBox()->click();
    EXPECT_FALSE(log.Enabled()) << "logging is off";
    log.Add("not kept");
    EXPECT_EQ(log.Entries().size(), 1u);
    viewer->LogBox()->click();
    EXPECT_TRUE(log.Enabled());

    log.Add("second");
    viewer->ReverseBox()->click();
    EXPECT_TRUE(viewer->Reverse());
    // With reverse on, printing writes LOG_.LST in the folder, newest entry first, each line
    // ending in CR LF. The printing then logs an entry of its own, the third row.
    viewer->PrintButton()->click();
    std::ifstream printed(folder / "LOG_.LST", std::ios::binary);
    std::stringstream text;
    text << printed.rdbuf();
    EXPECT_EQ(text.str(), "second\r\nNo messages have been logged\r\n") << "newest first";
    EXPECT_EQ(viewer->List().RowCount(), 3) << "the print's own entry is listed";
    viewer->reject();
}

TEST_F(LogViewerTest, ClosingKeepsTheRectangleAndColumnWidthsForTheNextViewer)
{
    {
        auto viewer = Viewer(false);
        viewer->move(40, 30);
        viewer->resize(520, 330);
        viewer->List().header()->resizeSection(0, 210);
        viewer->List().header()->resizeSection(3, 95);
        QApplication::processEvents();
        // F10 sent to the list closes the viewer, which stores its rectangle and widths.
        Key(viewer->List(), Qt::Key_F10);
        EXPECT_FALSE(viewer->isVisible()) << "F10 closes";
    }
    const auto record = ReadDynamicRecord(settings, "SDlgLog_Dims", 52);
    ASSERT_TRUE(record.has_value());
    // The rectangle fills the first 16 bytes as left, top, right, bottom: 40+520 = 560 and 30+330
    // = 360.
    EXPECT_EQ(UnpackRect(*record), (RectRecord{40, 30, 560, 360}));
    // Column widths follow as 32-bit values four bytes apart, column 0 at offset 16 and column 3
    // at 28. The remaining bytes up to 52 are zero.
    EXPECT_EQ(GetInt32(*record, 16), 210);
    EXPECT_EQ(GetInt32(*record, 28), 95);
    for (std::size_t at = 32; at < 52; ++at)
        EXPECT_EQ((*record)[at], 0) << at;

    auto again = Viewer(false);
    EXPECT_EQ(again->pos(), QPoint(40, 30));
    EXPECT_EQ(again->size(), QSize(520, 330));
    EXPECT_EQ(again->List().ColumnWidths()[0], 210);
    EXPECT_EQ(again->List().ColumnWidths()[3], 95);
    again->CancelButton()->click();
    EXPECT_EQ(again->result(), QDialog::Accepted);
}

} // namespace
