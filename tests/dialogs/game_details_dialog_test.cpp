// The game information and rename player dialogs: typed text goes back through
// the collection's encoding, untouched fields keep their bytes, and a character
// the encoding cannot hold is refused by name.

#include "support/qt_application.h"
#include "dialogs/game_details_dialog.h"
#include "dialogs/rename_player_dialog.h"
#include "support/recording_reporter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QApplication>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Codec(true) acts as the UTF-8 collection and Codec(false) as the Windows-1252 one, as the
// expected bytes and the refusal text below show.
GameTextCodec Codec(bool utf8)
{
    GameTextCodec codec;
    codec.SetFromText(utf8 ? "" : "\xE9");
    return codec;
}

SSGFDetails SampleTags()
{
    SSGFDetails tags;
    tags.Set(SSGFDetails::Black, "Caf\xE9");              // one byte: Windows-1252
    // The quote, backslash and bracket must come back byte for byte. No escaping is added or
    // removed on the way.
    tags.Set(SSGFDetails::White, "Quote \" back \\ ] end");
    tags.Set(SSGFDetails::Description, "line one\nline two"); // line ends as some file had them
    tags.Set(SSGFDetails::Result, "1-0");
    return tags;
}

TEST(GameDetailsDialog, AcceptingWithoutChangesKeepsEveryByte)
{
    EnsureQtApplication();
    RecordingReporter reporter;
    const GameTextCodec codec = Codec(false);
    SDlgGameDetails dialog(SampleTags(), codec, reporter, nullptr);
    EXPECT_EQ(dialog.windowTitle(), " Game Information");
    EXPECT_EQ(dialog.Field(SSGFDetails::Black)->text(), QString::fromUtf8("Café"));
    EXPECT_EQ(dialog.Description()->toPlainText(), "line one\nline two");
    EXPECT_FALSE(dialog.FurtherTagsShown());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Fresh sample tags are the reference, so any byte changed in an unedited field fails here.
    EXPECT_TRUE(dialog.Tags().IsEqual(SampleTags()));
    EXPECT_TRUE(reporter.boxes.empty());
}

// A long value shows from its start: the caret stands before its first character.
TEST(GameDetailsDialog, EveryFieldShowsItsValueFromTheStart)
{
    EnsureQtApplication();
    RecordingReporter reporter;
    SSGFDetails tags = SampleTags();
    tags.Set(SSGFDetails::Event, "The long name of a club championship held over three weekends in the spring");
    SDlgGameDetails dialog(tags, Codec(true), reporter, nullptr);
    // The test counts the filled fields and requires at least four, so the caret check runs on
    // real text and cannot pass with every field empty.
    int filled = 0;
    for (const QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        filled += edit->text().isEmpty() ? 0 : 1;
        EXPECT_EQ(edit->cursorPosition(), 0) << edit->text().toStdString();
    }
    EXPECT_GE(filled, 4);
}

TEST(GameDetailsDialog, TypedTextTakesTheCollectionsEncodingAndCrlf)
{
    EnsureQtApplication();
    struct Case {
        bool utf8;
        const char* typed; // as UTF-8 source text
        std::string bytes;
    };
    // The expected bytes split "\xF8" from "bing" because a hex escape would otherwise take the
    // following b as a further hex digit.
    for (const Case& c : {Case{false, "Ærøskøbing €", "\xC6r\xF8sk\xF8" "bing \x80"},
                          Case{true, "Ærøskøbing €", "Ærøskøbing €"}, Case{true, "Ω", "Ω"},
                          Case{false, "plain [x] \"y\" \\", "plain [x] \"y\" \\"}}) {
        SCOPED_TRACE(c.typed);
        RecordingReporter reporter;
        const GameTextCodec codec = Codec(c.utf8);
        SDlgGameDetails dialog(SampleTags(), codec, reporter, nullptr);
        dialog.Field(SSGFDetails::Event)->setText(QString::fromUtf8(c.typed));
        dialog.Description()->setPlainText("line one\nline two\nline three");
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Tags()[SSGFDetails::Event], c.bytes);
        // An edited description has each LF turned into CRLF, in both encodings.
        EXPECT_EQ(dialog.Tags()[SSGFDetails::Description], "line one\r\nline two\r\nline three");
        // Black is not edited, so its single raw byte survives unchanged.
        EXPECT_EQ(dialog.Tags()[SSGFDetails::Black], SampleTags()[SSGFDetails::Black]);
    }
}

TEST(GameDetailsDialog, ACharacterWindows1252LacksIsRefusedByName)
{
    EnsureQtApplication();
    RecordingReporter reporter;
    const GameTextCodec codec = Codec(false);
    SDlgGameDetails dialog(SampleTags(), codec, reporter, nullptr);
    // The Greek text has no Windows-1252 form. The refusal names its first character, both as
    // UTF-8 bytes and as a code point, along with the encoding.
    dialog.Field(SSGFDetails::Site)->setText(QString::fromUtf8("Αθήνα"));
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "SDlgGameDetails::OnOK()");
    EXPECT_NE(reporter.boxes[0].text.find("'\xCE\x91' (U+0391)"), std::string::npos) << reporter.boxes[0].text;
    EXPECT_NE(reporter.boxes[0].text.find("Windows-1252"), std::string::npos);
    EXPECT_TRUE(dialog.Tags().IsEqual(SampleTags())) << "nothing taken over";

    // The dialog stays open after a refusal, so a second accept with text the encoding can hold
    // succeeds.
    dialog.Field(SSGFDetails::Site)->setText("Athens");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Tags()[SSGFDetails::Site], "Athens");
}

TEST(GameDetailsDialog, F9ClosesAsCancel)
{
    EnsureQtApplication();
    RecordingReporter reporter;
    const GameTextCodec codec = Codec(true);
    SDlgGameDetails dialog(SampleTags(), codec, reporter, nullptr);
    // The dialog is shown first so that isVisible can prove F9 hid it. The edited Event field is
    // not taken over.
    dialog.show();
    dialog.Field(SSGFDetails::Event)->setText("changed");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QApplication::sendEvent(dialog.Description(), &press);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.Tags().IsEqual(SampleTags()));
}

// Tab walks the fields as they stand, row by row and left to right, so that names
// typed one after another land in the fields the player sees next.
TEST(GameDetailsDialog, TabWalksTheFieldsRowByRow)
{
    EnsureQtApplication();
    RecordingReporter reporter;
    const GameTextCodec codec = Codec(true);
    SDlgGameDetails dialog(SampleTags(), codec, reporter, nullptr);
    using T = SSGFDetails;
    std::vector<QWidget*> expected;
    for (int tag : {T::Black, T::BlackELO, T::White, T::WhiteELO, T::Result, T::Site, T::Event, T::EventDate,
                    T::Board, T::Date, T::Round, T::Annotator, T::TimeControl, T::ECO, T::Opening})
        expected.push_back(dialog.Field(tag));
    expected.push_back(dialog.Description());
    std::vector<QWidget*> walked{dialog.Field(T::Black)};
    // The walk follows the focus chain from Black and keeps only line and plain-text edits. It
    // stops once enough fields are found or the chain returns to Black, so a short chain cannot
    // loop forever.
    for (QWidget* w = walked.back()->nextInFocusChain(); walked.size() < expected.size() && w != walked.front();
         w = w->nextInFocusChain())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
            walked.push_back(w);
    std::vector<std::string> names, wanted;
    // The fields are compared by object name, so a mismatch prints which fields are out of order.
    for (QWidget* w : walked)
        names.push_back(w->objectName().toStdString());
    for (QWidget* w : expected)
        wanted.push_back(w->objectName().toStdString());
    EXPECT_EQ(names, wanted);
}

TEST(RenamePlayerDialog, TheNewNameStartsAsTheOldAndGoesThroughTheEncoding)
{
    EnsureQtApplication();
    struct Case {
        bool utf8;
        const char* typed; // nullptr: left as shown
        bool accepted;
        std::string name;
    };
    // An unchanged name keeps its byte E9, and an empty name is taken as empty. Jürgen becomes one
    // byte for ü in Windows-1252. Łukasz cannot be encoded, so it is refused, one box is reported,
    // and NewName stays the old name.
    for (const Case& c : {Case{false, nullptr, true, "Jos\xE9"}, Case{false, "", true, ""},
                          Case{false, "Jürgen", true, "J\xFCrgen"}, Case{true, "Jürgen", true, "Jürgen"},
                          Case{false, "Łukasz", false, "Jos\xE9"}}) {
        SCOPED_TRACE(c.typed ? c.typed : "(unchanged)");
        RecordingReporter reporter;
        const GameTextCodec codec = Codec(c.utf8);
        SDlgEditPlayerName dialog("Jos\xE9", codec, reporter, nullptr);
        EXPECT_EQ(dialog.windowTitle(), " Edit Player Name");
        EXPECT_TRUE(dialog.OldNameEdit()->isReadOnly());
        // The new-name edit starts with the same text as the read-only old-name edit.
        EXPECT_EQ(dialog.NewNameEdit()->text(), dialog.OldNameEdit()->text());
        if (c.typed)
            dialog.NewNameEdit()->setText(QString::fromUtf8(c.typed));
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(dialog.NewName(), c.name);
        EXPECT_EQ(reporter.boxes.size(), c.accepted ? 0u : 1u);
    }
}

} // namespace
