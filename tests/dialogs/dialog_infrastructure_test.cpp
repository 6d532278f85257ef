/*
 * Tests the shared dialog helpers: a margin worked out from the font's vertical base unit, the
 * user dialog font and its size limits, captions with a leading blank, and saving and restoring a
 * dialog's window and column widths through GeometryRecord. The geometry tests build a ListDialog,
 * which is a QDialog holding a three-column tree, and apply a stored record to it. Some then take
 * the geometry back, directly or through a settings store, to check that it comes back unchanged.
 * Others check that a record that cannot be shown is ignored, in whole or in part. The fixture
 * makes sure a QApplication exists before any widget is built.
 */
#include "settings/app_settings.h"
#include "support/qt_application.h"
#include "settings/settings_store.h"
#include "dialogs/dialog_infrastructure.h"

#include <QDialog>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

class DialogInfrastructureTest : public ::testing::Test {
protected:
    // Widgets need a QApplication, so every test in the fixture gets one before it runs.
    void SetUp() override { EnsureQtApplication(); }
};

// A dialog with a list of three columns, as the bookmarks dialog has.
struct ListDialog {
    ListDialog()
    {
        auto* layout = new QVBoxLayout(&dialog);
        list = new QTreeWidget(&dialog);
        list->setColumnCount(3);
        // Without this, the last column would stretch to fill the list, and a stored width such as
        // 90 for column 2 would not survive.
        list->header()->setStretchLastSection(false);
        layout->addWidget(list);
    }
    QHeaderView* Header() { return list->header(); }

    QDialog dialog;
    QTreeWidget* list;
};

GeometryRecord StoredGeometry()
{
    GeometryRecord record;
    // The window is stored as left, top, right and bottom, so its size is 520-100 by 390-80, which
    // is 420 by 310.
    record.window = {100, 80, 520, 390};
    record.stored = 1;
    // Thirteen widths are stored, but the list has only three columns, so only the first three are
    // used.
    record.columnWidths = {120, 60, 90, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40};
    return record;
}

TEST(DialogMarginTest, FromTheVerticalBaseUnit)
{
    const struct {
        int baseUnit;
        int margin;
    } cases[] = {{16, 18}, {13, 14}, {8, 8}, {20, 22}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(DialogMarginFor(c.baseUnit), c.margin) << c.baseUnit;
}

TEST_F(DialogInfrastructureTest, MarginSetOnceForEveryDialog)
{
    // The dialog margin is process-wide state, so the test saves it and restores it at the end for
    // later tests.
    const int before = DialogMargin();
    const int margin = DialogMarginFor(VerticalBaseUnit(UserDialogFont(8)));
    EXPECT_GT(margin, 0);
    SetDialogMargin(margin);
    EXPECT_EQ(DialogMargin(), margin);
    // A larger font never gives a smaller margin, checked here between 7 and 12 points.
    EXPECT_LE(DialogMarginFor(VerticalBaseUnit(UserDialogFont(7))),
              DialogMarginFor(VerticalBaseUnit(UserDialogFont(12))));
    SetDialogMargin(before);
}

TEST_F(DialogInfrastructureTest, UserDialogFontFaceAndSize)
{
    const QFont font = UserDialogFont(11);
    EXPECT_EQ(font.pointSize(), 11);
    EXPECT_FALSE(font.family().isEmpty());
    // The expected family depends on which fonts are installed. The preferred face is used when
    // present, and otherwise the system's default sans-serif face.
    if (QFontDatabase::hasFamily(QStringLiteral("Microsoft Sans Serif"))) {
        EXPECT_EQ(font.family(), QStringLiteral("Microsoft Sans Serif"));
    } else {
        QFont sans;
        sans.setStyleHint(QFont::SansSerif);
        EXPECT_EQ(font.family(), sans.defaultFamily()) << "the system's sans-serif face stands in";
    }
    // Sizes outside the allowed range are clamped: 20 comes out as 12 and 2 as 7.
    EXPECT_EQ(UserDialogFont(20).pointSize(), 12);
    EXPECT_EQ(UserDialogFont(2).pointSize(), 7);
}

TEST_F(DialogInfrastructureTest, EveryControlOfTheDialogTakesTheFont)
{
    QDialog dialog;
    auto* label = new QLabel(QStringLiteral("Move"), &dialog);
    dialog.setFont(QFont(QStringLiteral("Serif"), 14));
    // The zero-delay timer queues accept, so the modal run inside RunWithUserDialogFont ends as
    // soon as its event loop starts.
    QTimer::singleShot(0, &dialog, &QDialog::accept);
    EXPECT_EQ(RunWithUserDialogFont(dialog, 11), QDialog::Accepted);
    // The 14-point serif font set earlier is replaced on the dialog and its child alike.
    EXPECT_EQ(dialog.font().pointSize(), 11);
    EXPECT_EQ(label->font().pointSize(), 11);
    EXPECT_EQ(label->font().family(), UserDialogFont(11).family());
}

TEST_F(DialogInfrastructureTest, CaptionsBeginWithABlank)
{
    EXPECT_EQ(DialogCaption(QStringLiteral("Bookmarks")), QStringLiteral(" Bookmarks"));
    // A caption that already starts with a blank does not get a second one.
    EXPECT_EQ(DialogCaption(QStringLiteral(" Game Information")), QStringLiteral(" Game Information"));
}

TEST_F(DialogInfrastructureTest, GeometryRoundTrip)
{
    const GeometryRecord stored = StoredGeometry();
    ListDialog shown;
    ApplyGeometry(stored, shown.dialog, shown.Header());
    EXPECT_EQ(shown.dialog.size(), QSize(420, 310));
    EXPECT_EQ(shown.Header()->sectionSize(0), 120);
    EXPECT_EQ(shown.Header()->sectionSize(2), 90);

    GeometryRecord taken;
    TakeGeometry(taken, shown.dialog, shown.Header());
    EXPECT_EQ(taken.window, stored.window);
    EXPECT_TRUE(taken.IsStored());
    EXPECT_EQ(taken.columnWidths[0], 120);
    EXPECT_EQ(taken.columnWidths[1], 60);
    EXPECT_EQ(taken.columnWidths[2], 90);
    EXPECT_EQ(taken.columnWidths[3], 0) << "columns the list does not have are left alone";
}

TEST_F(DialogInfrastructureTest, GeometryLastsFromOneRunToTheNext)
{
    ListDialog first;
    ApplyGeometry(StoredGeometry(), first.dialog, first.Header());
    AppSettings settings;
    // The geometry goes into the bookmarks slot of AppSettings, is written to a memory store, and
    // is read into a fresh AppSettings, just as on a later run.
    TakeGeometry(settings.dlgBMDimensions, first.dialog, first.Header());
    MemorySettingsStore store;
    WriteToINI(store, settings);

    AppSettings next;
    ReadFromINI(store, next);
    ListDialog second;
    ApplyGeometry(next.dlgBMDimensions, second.dialog, second.Header());
    EXPECT_EQ(second.dialog.pos(), first.dialog.pos());
    EXPECT_EQ(second.dialog.size(), first.dialog.size());
    EXPECT_EQ(second.Header()->sectionSize(1), 60);
}

TEST_F(DialogInfrastructureTest, GeometryThatCannotBeShownIsIgnored)
{
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    // The first two rectangles have right not past left, or bottom not past top. The last two span
    // far more than any screen.
    const RectRecord unusable[] = {
        {100, 100, 50, 300},   // no width
        {100, 100, 300, 100},  // no height
        {Min, Min, Max, Max},  // larger than any screen
        {0, 0, 5000000, 300},
    };
    for (const RectRecord& window : unusable) {
        GeometryRecord record = StoredGeometry();
        record.window = window;
        // A negative width for column 0 is skipped, while column 1 still takes its stored 60.
        // Column widths therefore apply even when the window is refused.
        record.columnWidths[0] = -5;
        ListDialog list;
        list.dialog.resize(200, 150);
        list.Header()->resizeSection(0, 70);
        ApplyGeometry(record, list.dialog, list.Header());
        EXPECT_EQ(list.dialog.size(), QSize(200, 150)) << window.left << " " << window.right;
        EXPECT_EQ(list.Header()->sectionSize(0), 70);
        EXPECT_EQ(list.Header()->sectionSize(1), 60);
    }

    // A size that fits but a place off every screen: sized, not moved.
    GeometryRecord away = StoredGeometry();
    // This rectangle is 200 by 150, so it fits, but it lies off every screen. The dialog is sized
    // and keeps its place.
    away.window = {-100000, -100000, -99800, -99850};
    ListDialog list;
    list.dialog.move(10, 20);
    ApplyGeometry(away, list.dialog, list.Header());
    EXPECT_EQ(list.dialog.size(), QSize(200, 150));
    EXPECT_EQ(list.dialog.pos(), QPoint(10, 20));

    // Not stored: nothing happens.
    GeometryRecord notStored = StoredGeometry();
    // Clearing stored makes the whole record count as absent, so neither size nor columns change.
    notStored.stored = 0;
    ListDialog untouched;
    untouched.dialog.resize(210, 160);
    ApplyGeometry(notStored, untouched.dialog, untouched.Header());
    EXPECT_EQ(untouched.dialog.size(), QSize(210, 160));
}

} // namespace
