// The comment pane under the game tree, driven offscreen: what is typed is
// stored on the node it was typed on, before anything else runs, in the
// collection's encoding and with CRLF lines.

#include "app/application.h"
#include "frame/client_view.h"
#include "frame/command_table.h"
#include "frame/comment_pane.h"
#include "frame/frame_win.h"
#include "game/annotation_edits.h"
#include "game/annotations.h"
#include "game/grid_frame.h"
#include "support/typed_keys.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPoint>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

namespace fs = std::filesystem;

class CommentPaneTest : public WindowFixture {
protected:
    CommentPaneTest() : WindowFixture({.folder = "ulmar_comment_pane"}) {}
    void SetUp() override
    {
        WindowFixture::SetUp();
        PlayMoves(3);
        frame().Collection().modified = false;
        game().stateFlags = 0;
    }
    void TearDown() override
    {
        // Saves leave backups in the application's folder, which later tests count.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(holder->backupFolder, error))
            fs::remove(entry.path(), error);
        WindowFixture::TearDown();
    }
    SDlgCommentPreview& pane() { return *frame().CommentPane(); }
    SEdit2& edit() { return *pane().Edit(); }

    std::string CommentOf(SMoveNode* node)
    {
        const auto text = GetComment(model(), node);
        return text ? std::string(*text) : std::string("<none>");
    }
    void Type(const QString& text)
    {
        QTextCursor cursor = edit().textCursor();
        cursor.movePosition(QTextCursor::End);
        edit().setTextCursor(cursor);
        edit().insertPlainText(text);
    }
    void LeavePane()
    {
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(&edit(), &out);
    }
};

TEST_F(CommentPaneTest, AnEditIsStoredOnLeavingMarksModifiedAndSurvivesSaveAndReload)
{
    frame().SelectMove(moves[1], false);
    EXPECT_EQ(pane().Node(), moves[1]);
    EXPECT_TRUE(edit().toPlainText().isEmpty());
    Type("First line\nsecond line");
    EXPECT_FALSE(frame().Collection().modified) << "nothing is stored while the user types";
    LeavePane();
    EXPECT_EQ(CommentOf(moves[1]), "First line\r\nsecond line");
    EXPECT_TRUE(frame().Collection().modified);
    EXPECT_TRUE(game().stateFlags & StateTreeChanged);

    const fs::path file = folder / "games.pgn";
    ASSERT_TRUE(frame().Collection().SaveAs(file.string(), false));
    EXPECT_NE(ReadFile(file).find("First line\r\nsecond line"), std::string::npos);
    frame().RunCommand(Cmd::ReLoad);
    SMoveNode* second = game().root->Next()->Next();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(CommentOf(second), "First line\r\nsecond line");
    frame().SelectMove(second, false);
    EXPECT_EQ(edit().toPlainText(), "First line\nsecond line");
}

TEST_F(CommentPaneTest, TypedTextIsStoredOnItsOwnNodeBeforeAnythingElseRuns)
{
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"Home command", [this] { frame().RunCommand(Cmd::StartPosition); }},
        {"previous position", [this] { frame().RunCommand(Cmd::PreviousPosition); }},
        {"a node chosen elsewhere", [this] { frame().SelectMove(moves[0], false); }},
        {"a board click", [this] { frame().BoardClick(0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame().SelectMove(moves[2], false);
        Type(QString("note ") + c.name);
        c.act();
        EXPECT_EQ(CommentOf(moves[2]), std::string("note ") + c.name);
        EXPECT_EQ(CommentOf(game().root), "<none>");
        EXPECT_EQ(CommentOf(moves[1]), "<none>");
        EXPECT_EQ(pane().Node(), game().current);
        RemoveComment(game(), moves[2]);
        frame().SelectMove(game().root, false);
    }
}

TEST_F(CommentPaneTest, PendingTextIsInTheFileThatSaveWrites)
{
    const fs::path file = folder / "games.pgn";
    ASSERT_TRUE(frame().Collection().SaveAs(file.string(), false));
    // The save read the file back: the pane let go of the freed node and shows the new one, as after Save As.
    EXPECT_EQ(pane().Node(), nullptr);
    frame().ShowComment();
    ASSERT_EQ(pane().Node(), game().current);
    Type("Written by Save");
    frame().RunCommand(Cmd::Save);
    EXPECT_NE(ReadFile(file).find("Written by Save"), std::string::npos);
    EXPECT_FALSE(frame().Collection().modified);
}

TEST_F(CommentPaneTest, AnUnchangedTextStoresAndMarksNothingAndKeepsItsLineEnds)
{
    // One comment with CRLF as the pane writes them, one with LF as a file may hold them.
    game().SetComment(moves[0], "one\r\ntwo", true);
    game().SetComment(moves[1], "three\nfour", true);
    for (SMoveNode* node : {moves[0], moves[1]}) {
        const std::string before = CommentOf(node);
        frame().SelectMove(node, false);
        EXPECT_EQ(edit().toPlainText().count('\r'), 0);
        frame().Collection().modified = false;
        game().stateFlags = 0;
        LeavePane();
        frame().RunCommand(Cmd::StartPosition);
        EXPECT_EQ(CommentOf(node), before);
        EXPECT_FALSE(frame().Collection().modified);
        EXPECT_EQ(game().stateFlags & StateTreeChanged, 0);
    }
    // An edit of the CRLF one keeps CRLF throughout.
    frame().SelectMove(moves[0], false);
    Type("\nthree");
    LeavePane();
    EXPECT_EQ(CommentOf(moves[0]), "one\r\ntwo\r\nthree");
}

TEST_F(CommentPaneTest, BlanksRemoveTheComment)
{
    game().SetComment(moves[2], "gone soon", true);
    frame().SelectMove(moves[1], false);
    frame().SelectMove(moves[2], false);
    edit().setPlainText("   ");
    LeavePane();
    EXPECT_EQ(CommentOf(moves[2]), "<none>");
    EXPECT_FALSE(moves[2]->flags & FlagComment);
    EXPECT_TRUE(frame().Collection().modified);
}

TEST_F(CommentPaneTest, TextGoesThroughTheCollectionsEncodingBothWays)
{
    // Not valid UTF-8: the collection reads as Windows-1252.
    const fs::path file = folder / "latin.pgn";
    std::ofstream(file, std::ios::binary) << "[Event \"x\"]\r\n\r\n{Caf\xE9 \x80 5} *\r\n";
    frame().Collection().loadedFileName = file.string();
    frame().RunCommand(Cmd::ReLoad);
    frame().RunCommand(Cmd::StartPosition);
    ASSERT_EQ(CommentOf(game().root), "Caf\xE9 \x80 5");
    EXPECT_EQ(pane().Node(), game().root);
    EXPECT_EQ(edit().toPlainText(), QString::fromUtf8("Caf\u00E9 \u20AC 5"));
    Type(QString::fromUtf8(" \u00FC\u0141"));
    LeavePane();
    // A letter the encoding lacks becomes '?'.
    EXPECT_EQ(CommentOf(game().root), "Caf\xE9 \x80 5 \xFC?");
}

TEST_F(CommentPaneTest, EditingKeysStayInThePane)
{
    // Keys the main window binds to commands, which the field keeps while it has the focus.
    const std::pair<int, Qt::KeyboardModifiers> kept[] = {
        {Qt::Key_Tab, Qt::NoModifier},         {Qt::Key_Delete, Qt::NoModifier},
        {Qt::Key_Backspace, Qt::NoModifier},   {Qt::Key_Home, Qt::NoModifier},
        {Qt::Key_End, Qt::NoModifier},         {Qt::Key_Left, Qt::NoModifier},
        {Qt::Key_Home, Qt::ControlModifier},   {Qt::Key_Delete, Qt::ControlModifier},
        {Qt::Key_A, Qt::ControlModifier},      {Qt::Key_X, Qt::ControlModifier},
        {Qt::Key_C, Qt::ControlModifier},      {Qt::Key_V, Qt::ControlModifier},
    };
    for (const auto& [key, modifiers] : kept) {
        QKeyEvent override(QEvent::ShortcutOverride, key, modifiers);
        override.ignore();
        QApplication::sendEvent(&edit(), &override);
        EXPECT_TRUE(override.isAccepted()) << "key " << key << " modifiers " << modifiers;
    }
    // Alt+Home scrolls the game tree even from the pane.
    QKeyEvent altHome(QEvent::ShortcutOverride, Qt::Key_Home, Qt::AltModifier);
    altHome.ignore();
    QApplication::sendEvent(&edit(), &altHome);
    EXPECT_FALSE(altHome.isAccepted());

    // Home and Delete edit the text; the current node stays.
    Type("abc");
    SMoveNode* before = game().current;
    for (const int key : {Qt::Key_Home, Qt::Key_Delete}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&edit(), &press);
    }
    EXPECT_EQ(edit().toPlainText(), "bc");
    EXPECT_EQ(game().current, before);

    // Tab inserts a tab at the caret and keeps the selected text.
    QTextCursor cursor = edit().textCursor();
    cursor.setPosition(0);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    edit().setTextCursor(cursor);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
    QApplication::sendEvent(&edit(), &tab);
    EXPECT_EQ(edit().toPlainText(), "bc\t");
}

// A command's key pressed while the field has the keyboard stores the typed
// text and then runs the command, on that one press: Ctrl+S saves at once.
TEST_F(CommentPaneTest, ACommandKeyInThePaneStoresTheTextAndRunsTheCommandOnce)
{
    const fs::path file = folder / "games.pgn";
    ASSERT_TRUE(frame().Collection().SaveAs(file.string(), false));
    // The save read the file back: the moves are the new game's.
    SMoveNode* const first = game().root->Next();
    moves = {first, first->Next(), first->Next()->Next()};
    frame().UpdateCommandStates();
    frame().activateWindow();
    QApplication::processEvents();
    ASSERT_FALSE(frame().Action(Cmd::Save)->isEnabled()) << "nothing to save yet";

    frame().SelectMove(moves[1], false);
    edit().setFocus(Qt::MouseFocusReason);
    Type("Saved by one Ctrl+S");
    EXPECT_TRUE(PressKey(&edit(), Qt::Key_S, Qt::ControlModifier)) << "the key reached the command";
    EXPECT_EQ(CommentOf(moves[1]), "Saved by one Ctrl+S");
    EXPECT_NE(ReadFile(file).find("Saved by one Ctrl+S"), std::string::npos) << "the first press saved";
    EXPECT_FALSE(frame().Collection().modified);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(&edit())) << "the keyboard stays in the pane";

    // A navigation key: the text goes with its node, the command runs once.
    Type(" and more");
    EXPECT_TRUE(PressKey(&edit(), Qt::Key_F11));
    EXPECT_EQ(CommentOf(moves[1]), "Saved by one Ctrl+S and more");
    EXPECT_EQ(game().current, moves[0]);

    // The field's own shortcuts stay in the field and store nothing.
    edit().setFocus(Qt::MouseFocusReason);
    Type("undone");
    EXPECT_FALSE(PressKey(&edit(), Qt::Key_Z, Qt::ControlModifier));
    EXPECT_EQ(CommentOf(moves[0]), "<none>");
    EXPECT_FALSE(edit().toPlainText().contains("undone"));
}

// Tab on the board gives the keyboard to the comment pane, caret after the
// text; Esc gives it back, and Tab in the pane still types a tab.
TEST_F(CommentPaneTest, TabTakesTheKeyboardFromTheBoardToThePane)
{
    frame().activateWindow();
    QApplication::processEvents();
    game().SetComment(moves[2], "abc", true);
    frame().SelectMove(moves[1], false);
    frame().SelectMove(moves[2], false);
    frame().Client()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(frame().Client()));

    PressKey(frame().Client(), Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(&edit()));
    EXPECT_EQ(edit().textCursor().position(), 3);
    PressKey(&edit(), Qt::Key_D, Qt::NoModifier, "d");
    PressKey(&edit(), Qt::Key_Tab, Qt::NoModifier, "\t");
    PressKey(&edit(), Qt::Key_E, Qt::NoModifier, "e");
    EXPECT_EQ(edit().toPlainText(), "abcd\te");
    PressKey(&edit(), Qt::Key_Escape, Qt::NoModifier, "\x1b");
    EXPECT_EQ(CommentOf(moves[2]), "abcd\te");
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(frame().Client()));
    EXPECT_EQ(game().current, moves[2]) << "Tab walks nothing";
}

// A comment of several paragraphs: Return, Ctrl+Return and Shift+Return break
// the line (stored with CRLF), and Esc stores the text and gives the keyboard
// back to the main window, whose keys then walk the game again.
TEST_F(CommentPaneTest, ReturnBreaksTheLineAndEscGivesTheKeyboardBack)
{
    frame().activateWindow();
    QApplication::processEvents();
    frame().SelectMove(moves[1], false);
    edit().setFocus(Qt::MouseFocusReason);
    auto press = [this](int key, Qt::KeyboardModifiers modifiers, const QString& text) {
        // As the window delivers it: the shortcut question first, then the key.
        QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, text);
        override.ignore();
        QApplication::sendEvent(&edit(), &override);
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&edit(), &down);
    };
    Type("one");
    press(Qt::Key_Return, Qt::NoModifier, "\r");
    Type("two");
    press(Qt::Key_Return, Qt::ControlModifier, "\r");
    Type("three");
    press(Qt::Key_Return, Qt::ShiftModifier, "\r");
    Type("four");
    press(Qt::Key_Enter, Qt::KeypadModifier, "\r");
    Type("five");
    EXPECT_EQ(edit().toPlainText(), "one\ntwo\nthree\nfour\nfive");
    EXPECT_EQ(game().current, moves[1]);

    // Shift pressed for a capital in the middle of the text keeps the caret there.
    QTextCursor middle = edit().textCursor();
    middle.setPosition(3);
    edit().setTextCursor(middle);
    press(Qt::Key_Shift, Qt::ShiftModifier, QString());
    press(Qt::Key_A, Qt::ShiftModifier, "A");
    EXPECT_EQ(edit().toPlainText(), "oneA\ntwo\nthree\nfour\nfive");
    EXPECT_EQ(CommentOf(moves[1]), "<none>") << "stored only on leaving";

    press(Qt::Key_Escape, Qt::NoModifier, "\x1b");
    EXPECT_EQ(CommentOf(moves[1]), "oneA\r\ntwo\r\nthree\r\nfour\r\nfive");
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(frame().Client()));
    EXPECT_TRUE(pane().isVisible()) << "Esc never closes the pane";
}

// A comment of a megabyte: the pane shows its first lines at once and the rest
// as it comes in; an edit at its end stores the whole text with the addition.
TEST_F(CommentPaneTest, AMegabyteCommentShowsFromFirstToLastLineAndStoresEdits)
{
    std::string comment;
    for (int line = 0; comment.size() < (1u << 20); ++line)
        comment += "line " + std::to_string(line) + " of a long comment, with words \xE2\x82\xAC\r\n";
    comment += "the last line";
    game().SetComment(moves[1], comment, true);
    frame().Collection().modified = false;
    game().stateFlags = 0;
    frame().SelectMove(moves[1], false);
    QApplication::processEvents();
    EXPECT_EQ(edit().cursorForPosition(QPoint(2, 2)).block().text(),
              QString::fromUtf8("line 0 of a long comment, with words \xE2\x82\xAC"));
    EXPECT_TRUE(edit().Loading()) << "a megabyte comes in slices";

    while (edit().Loading())
        QApplication::processEvents();
    edit().moveCursor(QTextCursor::End);
    edit().ensureCursorVisible();
    QApplication::processEvents();
    EXPECT_EQ(edit().textCursor().block().text(), "the last line");
    EXPECT_EQ(edit().document()->lastBlock().previous().text().left(11), "line 23036 ");
    EXPECT_TRUE(edit().FieldText() == SEdit2::FieldForm(QString::fromStdString(comment)));

    // Looking stores nothing.
    LeavePane();
    frame().SelectMove(moves[0], false);
    EXPECT_TRUE(CommentOf(moves[1]) == comment);
    EXPECT_FALSE(frame().Collection().modified);
    EXPECT_EQ(game().stateFlags & StateTreeChanged, 0);

    frame().SelectMove(moves[1], false);
    while (edit().Loading())
        QApplication::processEvents();
    Type(QString::fromUtf8("\nadded \xC3\xA9"));
    LeavePane();
    EXPECT_TRUE(CommentOf(moves[1]) == comment + "\r\nadded \xC3\xA9");
    EXPECT_TRUE(frame().Collection().modified);
    EXPECT_TRUE(game().stateFlags & StateTreeChanged);
    // The pane shows the stored text again, the caret at its end once it is in.
    while (edit().Loading())
        QApplication::processEvents();
    EXPECT_EQ(edit().textCursor().position(), edit().document()->characterCount() - 1);
    EXPECT_EQ(edit().textCursor().block().text(), QString::fromUtf8("added \xC3\xA9"));
}

TEST_F(CommentPaneTest, TheFieldComesOnlyByClickAndFillsThePane)
{
    EXPECT_EQ(edit().focusPolicy(), Qt::ClickFocus);
    const LayoutRect& r = frame().Layout().commentPane;
    EXPECT_EQ(pane().geometry(), QRect(r.left, r.top, r.Width(), r.Height()));
    EXPECT_EQ(edit().geometry(), pane().rect().adjusted(2, 2, -2, -2));
}

} // namespace
