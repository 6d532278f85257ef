/*
 * Tests MessageBoxReporter, which shows a caption and text in a modal QMessageBox with the
 * requested buttons and icon, then returns the pressed button as a MsgAnswer. Each test queues its
 * action with WhenModal before calling Report, which blocks until the box closes.
 */
#include "platform/message_reporter.h"

#include "recording_process_launcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

TEST(MessageBoxReporter, ShowsCaptionTextAndButtonsAndReturnsTheAnswer)
{
    MessageBoxReporter reporter;
    QString caption, text;
    int buttons = 0;
    Qt::TextFormat format = Qt::AutoText;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        caption = box->windowTitle();
        text = box->text();
        buttons = int(box->standardButtons());
        format = box->textFormat();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(reporter.Report("CmSave()", "Warning.\r\n<b>a.pgn</b>\r\nDo you wish to continue?", MsgButtons::YesNo,
                              MsgIcon::Warning),
              MsgAnswer::No);
    EXPECT_EQ(caption, "CmSave()");
    // CRLF line ends become single newlines. The text is shown as plain text, so the tags appear
    // as written rather than as formatting.
    EXPECT_EQ(text, "Warning.\n<b>a.pgn</b>\nDo you wish to continue?");
    EXPECT_EQ(buttons, int(QMessageBox::Yes | QMessageBox::No));
    EXPECT_EQ(format, Qt::PlainText);
}

TEST(MessageBoxReporter, EscapeAnswersLikeTheCancellingButton)
{
    MessageBoxReporter reporter;
    // Rejecting the box, as Escape does, answers Cancel when the set has a Cancel button.
    WhenModal<QMessageBox>([](QMessageBox* box) { box->reject(); });
    EXPECT_EQ(reporter.Report("x", "y", MsgButtons::OkCancel), MsgAnswer::Cancel);
    // Report with no buttons given shows an Ok button, and clicking it answers Ok.
    WhenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    EXPECT_EQ(reporter.Report("x", "y"), MsgAnswer::Ok);
}

// Enter answers with the default button: a question that throws work away keeps
// it, and the save question of the close saves.
TEST(MessageBoxReporter, EnterGivesTheAnswerThatKeepsTheWork)
{
    struct Case {
        MsgButtons buttons;
        MsgAnswer enter;
    };
    // Return is sent to the box itself, so its default button answers. Each expected answer is
    // that default for its button set.
    for (const Case& c : {Case{MsgButtons::YesNo, MsgAnswer::No}, Case{MsgButtons::YesNoCancel, MsgAnswer::Yes},
                          Case{MsgButtons::OkCancel, MsgAnswer::Ok}}) {
        MessageBoxReporter reporter;
        WhenModal<QMessageBox>([](QMessageBox* box) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(box, &enter);
        });
        EXPECT_EQ(reporter.Report("Load()", "Unsaved changes will be lost.\r\nDo you wish to load the file?",
                                  c.buttons, MsgIcon::Question),
                  c.enter)
            << int(c.buttons);
    }
}

} // namespace
