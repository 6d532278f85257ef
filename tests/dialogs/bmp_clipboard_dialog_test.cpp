/*
 * Drives the clipboard-image dialog through its own widgets and checks what it shows, what it
 * stores in options and what it tells the reporter. Each dialog is made with the reporter, given
 * options {0, 0, 42} and only then OnInitDialog, so the board's colours and the board's size start
 * chosen with 42 in a disabled field. Clicks, arrow keys and typed text then go in, and the tests
 * read back the radio buttons, options and the message boxes in the reporter.
 */
#include "support/qt_application.h"
#include "dialogs/bmp_clipboard_dialog.h"
#include "dialogs/dialog_infrastructure.h"
#include "support/recording_reporter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QAbstractButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class BmpClipboardDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureQtApplication();
        dialog = std::make_unique<SDlgBMPClipboard>(reporter);
        // Size choice 0, colour choice 0, size 42: the cases below line up their three numbers in
        // this order, as {1, 0, 30} comes from clicking Other alone.
        dialog->options = {0, 0, 42};
        dialog->OnInitDialog();
    }

    RecordingReporter reporter;
    std::unique_ptr<SDlgBMPClipboard> dialog;
};

TEST_F(BmpClipboardDialogTest, OpensOnBoardColoursAndTheBoardSize)
{
    // With the board's size chosen, the field shows the stored 42 but stays disabled until Other
    // is picked.
    EXPECT_TRUE(dialog->boardColours->isChecked());
    EXPECT_FALSE(dialog->blackAndWhite->isChecked());
    EXPECT_TRUE(dialog->boardSize->isChecked());
    EXPECT_FALSE(dialog->otherSize->isChecked());
    EXPECT_EQ(dialog->sizeEdit->text(), "42");
    EXPECT_FALSE(dialog->sizeEdit->isEnabled());
    EXPECT_EQ(dialog->windowTitle(), " Copying BMP Image to Clipboard");

    // Clicking either size button moves the exclusive choice and switches the field on or off with
    // it.
    dialog->otherSize->click();
    EXPECT_TRUE(dialog->sizeEdit->isEnabled());
    EXPECT_FALSE(dialog->boardSize->isChecked());
    dialog->boardSize->click();
    EXPECT_FALSE(dialog->sizeEdit->isEnabled());
    EXPECT_FALSE(dialog->otherSize->isChecked());
}

// The arrow keys move the choice in each group, not only the focus.
TEST_F(BmpClipboardDialogTest, ArrowKeysMoveTheChoiceWithinEachGroup)
{
    // The event goes straight to the button, so the dialog need not be shown or focused.
    auto press = [](QWidget* button, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    };
    press(dialog->boardSize, Qt::Key_Down);
    EXPECT_TRUE(dialog->otherSize->isChecked());
    EXPECT_FALSE(dialog->boardSize->isChecked());
    EXPECT_TRUE(dialog->sizeEdit->isEnabled());
    EXPECT_TRUE(dialog->boardColours->isChecked()) << "the other group stays";
    press(dialog->otherSize, Qt::Key_Up);
    EXPECT_TRUE(dialog->boardSize->isChecked());
    EXPECT_FALSE(dialog->sizeEdit->isEnabled());

    // Right in the colour group picks black and white; the size went back up to the board's size
    // above, so Accept stores coloursChoice 1 and sizeChoice 0.
    press(dialog->boardColours, Qt::Key_Right);
    EXPECT_TRUE(dialog->blackAndWhite->isChecked());
    EXPECT_FALSE(dialog->boardColours->isChecked());
    dialog->acceptButton->click();
    EXPECT_EQ(dialog->options.coloursChoice, 1);
    EXPECT_EQ(dialog->options.sizeChoice, 0);
}

// Every label is whole at the small and the large dialog font.
TEST_F(BmpClipboardDialogTest, EveryLabelFitsItsButtonAtEveryFontSize)
{
    // A fresh dialog for each of 8 and 11 points, with the font applied before OnInitDialog.
    for (const int points : {8, 11}) {
        SDlgBMPClipboard sized(reporter);
        ApplyUserDialogFont(sized, points);
        sized.OnInitDialog();
        for (QAbstractButton* button : sized.findChildren<QAbstractButton*>()) {
            const bool pushButton = qobject_cast<QPushButton*>(button) != nullptr;
            // A push button must fit only its text's advance, while a radio button must hold its
            // whole size hint, indicator included.
            EXPECT_LE(pushButton ? button->fontMetrics().horizontalAdvance(button->text()) : button->sizeHint().width(),
                      button->width())
                << button->text().toStdString() << " at " << points << " points";
            EXPECT_TRUE(sized.rect().contains(button->geometry())) << button->text().toStdString();
        }
    }
}

TEST_F(BmpClipboardDialogTest, CancelChangesNothing)
{
    dialog->blackAndWhite->click();
    dialog->otherSize->click();
    dialog->sizeEdit->setText("30");
    dialog->cancelButton->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // The caller reads the options only on Accept; the typed size was never taken.
    EXPECT_EQ(dialog->options.size, 42);
}

TEST_F(BmpClipboardDialogTest, AcceptTakesTheChoices)
{
    struct Case {
        bool blackAndWhite;
        bool other;
        const char* typed;
        ClipboardImageOptions expected;
    } cases[] = {
        {false, false, "42", {0, 0, 42}},
        {true, false, "42", {0, 1, 42}},
        {false, true, "30", {1, 0, 30}},
        {true, true, "8", {1, 1, 8}},
        {false, true, "200", {1, 0, 200}},
        // The typed size is ignored without "Other", whatever it is.
        {false, false, "0", {0, 0, 0}},
    };
    // Each case opens its own dialog from {0, 0, 42}, so no click carries over; {true, true, "8"}
    // expects sizeChoice 1, coloursChoice 1 and size 8, the lowest size accepted.
    for (const Case& c : cases) {
        SDlgBMPClipboard d(reporter);
        d.options = {0, 0, 42};
        d.OnInitDialog();
        int accepted = 0;
        QObject::connect(&d, &QDialog::accepted, [&accepted] { ++accepted; });
        if (c.blackAndWhite)
            d.blackAndWhite->click();
        if (c.other)
            d.otherSize->click();
        d.sizeEdit->setText(c.typed);
        d.acceptButton->click();
        EXPECT_EQ(accepted, 1) << c.typed;
        EXPECT_EQ(d.options.sizeChoice, c.expected.sizeChoice) << c.typed;
        EXPECT_EQ(d.options.coloursChoice, c.expected.coloursChoice) << c.typed;
        EXPECT_EQ(d.options.size, c.expected.size) << c.typed;
    }
    // No case raises a message, not even size 0 without Other.
    EXPECT_TRUE(reporter.boxes.empty());
}

// The range 8 to 200 is checked only with Other chosen, yet an empty field is refused with either
// choice, and a number past the int range gets the integer message, not the range one.
TEST_F(BmpClipboardDialogTest, SizesOutsideTheRangeAndEmptyFieldsAreRefused)
{
    struct Case {
        bool other;
        const char* typed;
        const char* message;
    } cases[] = {
        {true, "0", "Please enter a square size from 8 to 200 pixels."},
        {true, "7", "Please enter a square size from 8 to 200 pixels."},
        {true, "201", "Please enter a square size from 8 to 200 pixels."},
        {true, "99999999999999", "Please enter an integer."},
        {true, "", "Please enter an integer."},
        {false, "", "Please enter an integer."},
    };
    for (const Case& c : cases) {
        RecordingReporter boxes;
        SDlgBMPClipboard d(boxes);
        d.options = {0, 0, 42};
        d.OnInitDialog();
        int accepted = 0;
        QObject::connect(&d, &QDialog::accepted, [&accepted] { ++accepted; });
        if (c.other)
            d.otherSize->click();
        d.sizeEdit->setText(c.typed);
        d.acceptButton->click();
        EXPECT_EQ(accepted, 0) << c.typed;
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.typed;
        EXPECT_EQ(boxes.boxes[0].text, c.message);
        // A refused Accept leaves options.size at its starting 42.
        EXPECT_EQ(d.options.size, 42);
    }
}

TEST_F(BmpClipboardDialogTest, FieldTakesDigitsOnly)
{
    dialog->otherSize->click();
    dialog->sizeEdit->clear();
    // The inserted text holds a letter and a minus, so the field refuses all of it and stays
    // empty.
    dialog->sizeEdit->insert("3x-1");
    EXPECT_EQ(dialog->sizeEdit->text(), "");
}

} // namespace
