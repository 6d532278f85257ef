// The PGN export and RTF options dialogs: what they show and what they hand back.

#include "support/qt_application.h"
#include "dialogs/dialog_infrastructure.h"
#include "dialogs/pgn_export_dialog.h"
#include "dialogs/print_options_dialog.h"
#include "game/move_node.h"
#include "support/recording_reporter.h"
#include "support/pool_nodes.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// The four formats in button order: Short, ShortColumned, Long, LongColumned. IsShort treats the
// first two as short, so their buttons end up disabled.
const PGNFormat AllFormats[] = {PGNFormat::Short, PGNFormat::ShortColumned, PGNFormat::Long, PGNFormat::LongColumned};

TEST(PGNExportDialog, ShortFormatsShowAsLongAndAnUncheckedGroupKeepsItsValue)
{
    EnsureQtApplication();
    // -1 and 7 lie outside the four formats, so the dialog also meets stored values that no button
    // stands for.
    const PGNFormat none = PGNFormat(-1), seven = PGNFormat(7);
    // Each case gives the stored format, the button that shows checked, and what accept writes
    // back. For example, Short is shown as Long because its own button is disabled, so accepting
    // writes Long. For 7 no button is checked, and accepting keeps 7 rather than some default.
    const struct {
        PGNFormat stored;
        PGNFormat shown; // none: nothing checked
        PGNFormat kept;
    } cases[] = {{PGNFormat::Short, PGNFormat::Long, PGNFormat::Long},
                 {PGNFormat::ShortColumned, PGNFormat::LongColumned, PGNFormat::LongColumned},
                 {PGNFormat::Long, PGNFormat::Long, PGNFormat::Long},
                 {PGNFormat::LongColumned, PGNFormat::LongColumned, PGNFormat::LongColumned},
                 {none, none, none},
                 {seven, none, seven}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.stored));
        SDlgPGNExport dialog(nullptr);
        // Only the format slot changes between cases. The options are set before OnInitDialog,
        // which reads them into the buttons.
        dialog.options = PGNExportOptions{0, 0, 0, 0, c.stored, 0};
        dialog.OnInitDialog();
        for (const PGNFormat format : AllFormats) {
            EXPECT_EQ(dialog.FormatButton(format)->isChecked(), format == c.shown) << int(format);
            // A button is enabled exactly when its format is not short, whatever was stored.
            EXPECT_EQ(dialog.FormatButton(format)->isEnabled(), !IsShort(format)) << int(format);
        }
        // accept takes the checked button back into options.format. If no button is checked, the
        // stored value is left as it was.
        dialog.accept();
        EXPECT_EQ(dialog.options.format, c.kept);
    }
}

TEST(PGNExportDialog, VariationsNeedAJunctionOnTheLineAndSwitchesComeBack)
{
    EnsureQtApplication();
    // The three nodes are linked into a single line with no branch, so the variations box has
    // nothing to act on.
    PoolNodes nodes(3);
    nodes[0].SetNext(&nodes[1]);
    nodes[1].SetNext(&nodes[2]);
    SDlgPGNExport plain(&nodes[0]);
    plain.options = PGNExportOptions{1, 0, 0, 0, PGNFormat::Long, 0};
    plain.OnInitDialog();
    // The box is disabled but still shows the value stored in options.
    EXPECT_FALSE(plain.variations->isEnabled());
    EXPECT_TRUE(plain.variations->isChecked()) << "its stored state shows";

    // Flagging the middle node as a junction gives the line a branch. That alone turns the
    // variations box on for a new dialog.
    nodes[1].flags |= FlagJunction;
    SDlgPGNExport branched(&nodes[0]);
    branched.OnInitDialog();
    EXPECT_TRUE(branched.variations->isEnabled());
    // Each click toggles its control. The 1s expected after accept show that every switch comes
    // back through options.
    branched.FormatButton(PGNFormat::LongColumned)->click();
    branched.oneLine->click();
    branched.symbols->click();
    branched.extensions->click();
    branched.preview->click();
    branched.accept();
    EXPECT_EQ(branched.options.format, PGNFormat::LongColumned);
    EXPECT_EQ(branched.options.oneLine, 1);
    EXPECT_EQ(branched.options.symbols, 1);
    EXPECT_EQ(branched.options.extensions, 1);
    EXPECT_EQ(branched.options.preview, 1);
    EXPECT_EQ(branched.options.variations, 1) << "a box left alone keeps its value";
}

// The arrow keys move the format choice among the buttons that are on.
TEST(PGNExportDialog, ArrowKeysMoveTheFormatChoice)
{
    EnsureQtApplication();
    SDlgPGNExport dialog(nullptr);
    dialog.options = PGNExportOptions{0, 0, 0, 0, PGNFormat::Long, 0};
    dialog.OnInitDialog();
    // sendEvent delivers the key press synchronously, so the check state can be read straight
    // after each press.
    auto press = [&](PGNFormat button, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(dialog.FormatButton(button), &event);
    };
    press(PGNFormat::Long, Qt::Key_Down);
    EXPECT_TRUE(dialog.FormatButton(PGNFormat::LongColumned)->isChecked());
    EXPECT_FALSE(dialog.FormatButton(PGNFormat::Long)->isChecked());
    press(PGNFormat::LongColumned, Qt::Key_Down); // round past the two short formats, which are off
    EXPECT_TRUE(dialog.FormatButton(PGNFormat::Long)->isChecked());
    EXPECT_FALSE(dialog.FormatButton(PGNFormat::Short)->isChecked());
    // Up from Long wraps backwards past the disabled short buttons and lands on LongColumned.
    press(PGNFormat::Long, Qt::Key_Up);
    EXPECT_TRUE(dialog.FormatButton(PGNFormat::LongColumned)->isChecked());
    dialog.accept();
    EXPECT_EQ(dialog.options.format, PGNFormat::LongColumned);
}

// The 24 switches in two columns fit a screen of 1366 x 768 at the small and
// the large dialog font, every label whole.
TEST(PrintOptionsDialog, FitsASmallScreenWithEveryLabelWhole)
{
    EnsureQtApplication();
    for (const int points : {8, 11}) {
        RecordingReporter reporter;
        SDlgPrintOptions dialog(reporter, nullptr);
        ApplyUserDialogFont(dialog, points);
        dialog.OnInitDialog();
        // adjustSize fits the dialog to its size hint. activate then lays out the children, so
        // each box's width is the width the layout gives it before it is measured.
        dialog.adjustSize();
        dialog.layout()->activate();
        // Room left for the title bar and a panel.
        EXPECT_LE(dialog.width(), 1366 - 16) << points << " points";
        EXPECT_LE(dialog.height(), 768 - 80) << points << " points";
        const QList<QCheckBox*> boxes = dialog.findChildren<QCheckBox*>();
        EXPECT_EQ(boxes.size(), 24);
        // A label counts as whole when the box is at least as wide as its size hint.
        for (const QCheckBox* box : boxes)
            EXPECT_LE(box->sizeHint().width(), box->width()) << box->text().toStdString() << " at " << points;
    }
}

TEST(PrintOptionsDialog, EnablingFollowsTheSwitches)
{
    EnsureQtApplication();
    RecordingReporter reporter;
    SDlgPrintOptions dialog(reporter, nullptr);
    dialog.OnInitDialog();
    EXPECT_FALSE(dialog.Box(3280)->isEnabled()) << "indent comments waits for main-line indent off";
    // Clicking box 3240 enables box 3280. It also writes indentMainLine at once, before any
    // accept.
    dialog.Box(3240)->click();
    EXPECT_TRUE(dialog.Box(3280)->isEnabled());
    EXPECT_EQ(dialog.options.indentMainLine, 0);

    // After this click the six rows below it are disabled but stay checked.
    dialog.Box(3218)->click();
    for (int row : {3220, 3222, 3224, 3226, 3228, 3229}) {
        EXPECT_FALSE(dialog.Box(row)->isEnabled()) << row;
        EXPECT_TRUE(dialog.Box(row)->isChecked()) << row;
    }
    // Box 3208 is clicked twice so that both of its states are checked. In each state, boxes 3216
    // and 3215 stay disabled.
    for (int flip = 0; flip < 2; ++flip) {
        dialog.Box(3208)->click();
        EXPECT_FALSE(dialog.Box(3216)->isEnabled());
        EXPECT_FALSE(dialog.Box(3215)->isEnabled());
    }
    dialog.Box(3230)->click();
    EXPECT_FALSE(dialog.headerEdit->isEnabled());
}

TEST(PrintOptionsDialog, SizesOutsideTheRangeAreRefused)
{
    EnsureQtApplication();
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"0", false}, {"-4", false}, {"100000", false}, {"abc", false}, {"", false}, {"1", true},
                 {"144", true}, {"145", false}, {" 12 ", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingReporter reporter;
        SDlgPrintOptions dialog(reporter, nullptr);
        dialog.OnInitDialog();
        dialog.textSize->setText(c.text);
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        // A refusal reports exactly through the reporter, so an empty record of boxes means
        // acceptance.
        EXPECT_EQ(reporter.boxes.empty(), c.accepted);
        if (c.accepted)
            EXPECT_EQ(dialog.options.textSize, QString(c.text).trimmed().toInt());
        else
            EXPECT_EQ(dialog.options.textSize, 10);
    }
}

TEST(PrintOptionsDialog, ACancelledColourLeavesTheRecord)
{
    EnsureQtApplication();
    RecordingReporter reporter;
    SDlgPrintOptions dialog(reporter, nullptr);
    dialog.OnInitDialog();
    // The stub writes a colour into its argument and returns false, which the dialog treats as a
    // cancelled choice. The written colour must therefore not reach options.
    dialog.chooseColour = [](std::uint32_t& colour) {
        colour = 0x123456;
        return false;
    };
    dialog.colourButton->click();
    // The colour stays at its starting value, 0x8C0000.
    EXPECT_EQ(dialog.options.variationsColour, 0x8C0000);
    dialog.chooseColour = [](std::uint32_t& colour) {
        colour = 0x123456;
        return true;
    };
    dialog.colourButton->click();
    EXPECT_EQ(dialog.options.variationsColour, 0x123456);
}

} // namespace
