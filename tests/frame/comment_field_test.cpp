// The comment field on its own: whatever the text, once it has come in the
// field gives back exactly what it was given (in the field's form), and edits
// at the seams of a long line behave as in one line.

#include "frame/comment_field.h"
#include "platform/game_text.h"
#include "support/qt_application.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class CommentFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureQtApplication();
        field = std::make_unique<SEdit2>(nullptr);
        field->resize(300, 200);
        field->show();
    }
    void Load(const std::string& bytes, bool utf8 = true)
    {
        GameTextCodec codec;
        codec.SetFromText(utf8 ? std::string_view() : std::string_view("\xff"));
        field->LoadText(std::make_shared<const std::string>(bytes), codec);
        while (field->Loading())
            QApplication::processEvents();
    }
    void Press(int key, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(field.get(), &press);
    }
    // The paragraph that starts inside a line, nearest after `from`.
    QTextBlock ContinuationAfter(int from)
    {
        for (QTextBlock block = field->document()->findBlock(from); block.isValid(); block = block.next())
            if (block.position() > from && block.previous().isValid() && block.blockFormat().boolProperty(QTextFormat::UserProperty + 1))
                return block;
        return {};
    }

    std::unique_ptr<SEdit2> field;
};

// The piece over and over, to at least the given length.
std::string Repeat(const std::string& piece, std::size_t bytes)
{
    std::string text;
    while (text.size() < bytes)
        text += piece;
    return text;
}

TEST_F(CommentFieldTest, EveryTextComesBackAsItWasGiven)
{
    // Slices are decoded 64K + 4K + 2 characters ahead: texts that put a line
    // end or a character across that point, and lines far longer than 4K.
    constexpr std::size_t Ahead = 64 * 1024 + 4096 + 2;
    const std::string smiley = "\xF0\x9F\x98\x80"; // one character of two UTF-16 units
    struct Case {
        const char* name;
        std::string bytes;
        bool utf8 = true;
    };
    const Case cases[] = {
        {"empty", ""},
        {"one short line", "a comment"},
        {"CRLF, LF, lone CR and a blank line", "one\r\ntwo\nthree\rfour\r\n\r\nfive\r\n"},
        {"no-break space and line separator", "a\xC2\xA0" "b\xE2\x80\xA8" "c"},
        {"CRLF across the look-ahead", std::string(Ahead - 1, 'a') + "\r\n" + std::string(Ahead, 'b')},
        {"a character across the look-ahead", std::string(Ahead - 2, 'a') + "\xE2\x82\xAC" + std::string(Ahead, 'b')},
        {"long line of words", Repeat("many words on one line ", 300000) + "\r\nlast"},
        {"long line without a blank", Repeat("x", 200001) + "\r\n" + Repeat("y", 5000)},
        {"long line of two-unit characters", Repeat("x" + smiley, 100000)},
        {"many short lines", Repeat("a line of a comment\r\n", 400000)},
        {"Windows-1252", Repeat("Caf\xE9 \x80 5\r\n", 30000) + Repeat("\xE9", 10000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.bytes, c.utf8);
        GameTextCodec codec;
        codec.SetFromText(c.utf8 ? std::string_view() : std::string_view("\xff"));
        const QString expected = SEdit2::FieldForm(codec.ToQt(c.bytes));
        EXPECT_TRUE(field->FieldText() == expected);
        EXPECT_FALSE(field->Edited());
        EXPECT_FALSE(field->isReadOnly());
        EXPECT_EQ(field->textCursor().position(), 0);
        // No paragraph grows beyond what lays out quickly.
        int longest = 0;
        for (QTextBlock block = field->document()->begin(); block.isValid(); block = block.next())
            longest = std::max(longest, block.length());
        EXPECT_LE(longest, 4097);
    }
}

TEST_F(CommentFieldTest, ALongTextIsReadOnlyUntilItIsAllIn)
{
    GameTextCodec codec;
    field->LoadText(std::make_shared<const std::string>(Repeat("a line\r\n", 1 << 20)), codec);
    EXPECT_TRUE(field->Loading());
    EXPECT_TRUE(field->isReadOnly());
    EXPECT_EQ(field->document()->firstBlock().text(), "a line");
    Press(Qt::Key_X, "x");
    while (field->Loading())
        QApplication::processEvents();
    EXPECT_FALSE(field->Edited());
    EXPECT_FALSE(field->document()->isUndoAvailable()) << "loading is nothing to undo";
}

TEST_F(CommentFieldTest, TheSeamsOfALongLineAreNoCharacters)
{
    const std::string line = Repeat("word ", 20000);
    Load("first\r\n" + line + "\r\nlast");
    const QString whole = field->FieldText();
    const QTextBlock seam = ContinuationAfter(0);
    ASSERT_TRUE(seam.isValid());
    // The first seam: the field's paragraph break before it is no character of
    // the text, so the seam lies at offset `at - 1` of the text.
    const int at = seam.position();
    const int before = at - 1;
    const int offset = at - 1;
    ASSERT_TRUE(whole.mid(offset, 20) == seam.text().left(20));

    struct Case {
        const char* name;
        int caret;
        int key;
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {"Backspace after the seam deletes the character before it", at, Qt::Key_Backspace, {},
         QString(whole).remove(offset - 1, 1)},
        {"Delete before the seam deletes the character after it", before, Qt::Key_Delete, {},
         QString(whole).remove(offset, 1)},
        {"Return at the seam breaks the line there", at, Qt::Key_Return, "\r", QString(whole).insert(offset, u'\n')},
        {"typing after the seam continues the line", at, Qt::Key_Z, "z", QString(whole).insert(offset, u'z')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextCursor cursor = field->textCursor();
        cursor.setPosition(c.caret);
        field->setTextCursor(cursor);
        Press(c.key, c.text);
        EXPECT_TRUE(field->FieldText() == c.expected);
        EXPECT_TRUE(field->Edited());
        // Undo takes it back, seam and all.
        field->undo();
        EXPECT_TRUE(field->FieldText() == whole);
    }

    // A line pasted in at a seam keeps its own line breaks; copying across a seam adds none.
    QTextCursor cursor = field->textCursor();
    cursor.setPosition(at);
    field->setTextCursor(cursor);
    QApplication::clipboard()->setText("one\ntwo");
    field->paste();
    EXPECT_TRUE(field->FieldText() == QString(whole).insert(offset, "one\ntwo"));
    field->undo();
    cursor.setPosition(at - 3);
    cursor.setPosition(at + 3, QTextCursor::KeepAnchor);
    field->setTextCursor(cursor);
    field->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), whole.mid(offset - 2, 5));
}

} // namespace
