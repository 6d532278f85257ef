// The comment pane under the game tree, driven offscreen: what is typed is
// stored on the node it was typed on, before anything else runs, in the
// collection's encoding and with CRLF lines.

#include "app/application.h"
#include "support/collection_stand_in.h"
#include "frame/client_view.h"
#include "frame/command_table.h"
#include "frame/comment_pane.h"
#include "frame/frame_win.h"
#include "game/annotation_edits.h"
#include "game/annotations.h"
#include "game/grid_frame.h"
#include "support/typed_keys.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

namespace fs = std::filesystem;

class CommentPaneTest : public WindowFixture {
protected:
    CommentPaneTest() : WindowFixture({.folder = "ulmar_comment_pane"}) {}
    void SetUp() override
    {
        WindowFixture::SetUp();
        PlayMoves(3);
        CollectionStandIn::SetUnmodified(frame().Collection());
        game().ClearState();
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
    EXPECT_FALSE(frame().Collection().IsModified()) << "nothing is stored while the user types";
    LeavePane();
    EXPECT_EQ(CommentOf(moves[1]), "First line\r\nsecond line");
    EXPECT_TRUE(frame().Collection().IsModified());
    EXPECT_TRUE(game().StateFlags() & StateTreeChanged);

    const fs::path file = folder / "games.pgn";
    ASSERT_TRUE(frame().Collection().SaveAs(file.string(), false));
    EXPECT_NE(ReadFile(file).find("First line\r\nsecond line"), std::string::npos);
    frame().RunCommand(Cmd::ReLoad);
    SMoveNode* second = game().Root()->Next()->Next();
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
        EXPECT_EQ(CommentOf(game().Root()), "<none>");
        EXPECT_EQ(CommentOf(moves[1]), "<none>");
        EXPECT_EQ(pane().Node(), game().Current());
        RemoveComment(game(), moves[2]);
        frame().SelectMove(game().Root(), false);
    }
}

TEST_F(CommentPaneTest, PendingTextIsInTheFileThatSaveWrites)
{
    const fs::path file = folder / "games.pgn";
    ASSERT_TRUE(frame().Collection().SaveAs(file.string(), false));
    // The save read the file back: the pane let go of the freed node and shows the new one, as after Save As.
    EXPECT_EQ(pane().Node(), nullptr);
    frame().ShowComment();
    ASSERT_EQ(pane().Node(), game().Current());
    Type("Written by Save");
    frame().RunCommand(Cmd::Save);
    EXPECT_NE(ReadFile(file).find("Written by Save"), std::string::npos);
    EXPECT_FALSE(frame().Collection().IsModified());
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
        CollectionStandIn::SetUnmodified(frame().Collection());
        game().ClearState();
        LeavePane();
        frame().RunCommand(Cmd::StartPosition);
        EXPECT_EQ(CommentOf(node), before);
        EXPECT_FALSE(frame().Collection().IsModified());
        EXPECT_EQ(game().StateFlags() & StateTreeChanged, 0);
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
    EXPECT_TRUE(frame().Collection().IsModified());
}

TEST_F(CommentPaneTest, TextGoesThroughTheCollectionsEncodingBothWays)
{
    // Not valid UTF-8: the collection reads as Windows-1252.
    const fs::path file = folder / "latin.pgn";
    std::ofstream(file, std::ios::binary) << "[Event \"x\"]\r\n\r\n{Caf\xE9 \x80 5} *\r\n";
    CollectionStandIn::SetLoadedFileName(frame().Collection(), file.string());
    frame().RunCommand(Cmd::ReLoad);
    frame().RunCommand(Cmd::StartPosition);
    ASSERT_EQ(CommentOf(game().Root()), "Caf\xE9 \x80 5");
    EXPECT_EQ(pane().Node(), game().Root());
    EXPECT_EQ(edit().toPlainText(), QString::fromUtf8("Caf\u00E9 \u20AC 5"));
    Type(QString::fromUtf8(" \u00FC\u0141"));
    LeavePane();
    // A letter the encoding lacks becomes '?'.
    EXPECT_EQ(CommentOf(game().Root()), "Caf\xE9 \x80 5 \xFC?");
}

TEST_F(CommentPaneTest, EditingKeysStayInThePane)
{
    // Home and Delete edit the text; the current node stays.
    Type("abc");
    SMoveNode* before = game().Current();
    for (const int key : {Qt::Key_Home, Qt::Key_Delete}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&edit(), &press);
    }
    EXPECT_EQ(edit().toPlainText(), "bc");
    EXPECT_EQ(game().Current(), before);

    // Tab inserts a tab at the caret and keeps the selected text.
    QTextCursor cursor = edit().textCursor();
    cursor.setPosition(0);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    edit().setTextCursor(cursor);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
    QApplication::sendEvent(&edit(), &tab);
    EXPECT_EQ(edit().toPlainText(), "bc\t");
}

// A key of the command table that the field does not edit with runs its command
// on that one press, after the typed text went into the game: Ctrl+S saves it,
// Ctrl+PageDown leaves a game with the text in it. The keys the field edits with
// stay in the field and run nothing, whatever command the window binds to them.
TEST_F(CommentPaneTest, CommandKeysStoreTheTextAndRunOnceEditingKeysStayInThePane)
{
    // A second game, before the one with the moves.
    frame().RunCommand(Cmd::AddGame);
    const fs::path file = folder / "games.pgn";
    ASSERT_TRUE(frame().Collection().SaveAs(file.string(), false));
    ASSERT_EQ(frame().Collection().GameCount(), 2u);
    frame().RunCommand(Cmd::LastGame);
    frame().RunCommand(Cmd::StartPosition);
    frame().RunCommand(Cmd::NextPosition);
    frame().RunCommand(Cmd::FirstGame);
    frame().ShowComment();
    frame().UpdateCommandStates();
    ASSERT_FALSE(frame().Action(Cmd::Save)->isEnabled()) << "nothing to save yet";

    // Every command a key can reach, as it runs.
    std::vector<int> ran;
    QObject watcher;
    std::set<int> watched;
    for (const auto* keys : {&WindowKeys(), &Accelerators()})
        for (const Accelerator& bound : *keys)
            if (QAction* action = frame().Action(bound.command); action && watched.insert(bound.command).second)
                QObject::connect(action, &QAction::triggered, &watcher,
                                 [&ran, command = bound.command] { ran.push_back(command); });
    frame().activateWindow();
    QApplication::processEvents();
    const auto stored = [this](SMoveNode* node) {
        const auto text = GetComment(model(), node);
        return text ? std::string(*text) : std::string();
    };

    struct CommandKey {
        const char* name; // the key
        int command;
        std::function<void()> check; // what the command did
    };
    const CommandKey commandKeys[] = {
        {"Ctrl+PgDown", Cmd::DownEightGames, [this] { EXPECT_EQ(frame().Collection().CurrentIndex(), 1u); }},
        {"F11", Cmd::PreviousPosition, [this] { EXPECT_EQ(game().Current(), game().Root()); }},
        {"F12", Cmd::NextPosition, [this] { EXPECT_EQ(game().Current(), game().Root()->Next()); }},
        {"Ctrl+D", Cmd::PrintDiagram, [this] { EXPECT_TRUE(game().Current()->marks & MarkPrintDiagram); }},
        {"Alt+F2", Cmd::SetBookmark, [this] { EXPECT_TRUE(game().GetBookmarkNumber(game().Current())); }},
        {"Ctrl+Shift+F11", Cmd::Flip, [this] { EXPECT_TRUE(frame().Collection().IsModified()); }},
        {"Alt+Home", Cmd::TreeTop, {}},
        {"Ctrl+S", Cmd::Save,
         [this, &file] {
             EXPECT_NE(ReadFile(file).find("note Ctrl+S"), std::string::npos) << "the first press saved the text";
             EXPECT_FALSE(frame().Collection().IsModified());
         }},
        {"Ctrl+PgUp", Cmd::UpEightGames, [this] { EXPECT_EQ(frame().Collection().CurrentIndex(), 0u); }},
    };
    for (const CommandKey& c : commandKeys) {
        SCOPED_TRACE(c.name);
        SMoveNode* node = game().Current();
        const std::string text = std::string(" note ") + c.name;
        const std::string expected = stored(node) + text;
        edit().setFocus(Qt::MouseFocusReason);
        Type(QString::fromStdString(text));
        ran.clear();
        const QKeyCombination pressed = QKeySequence(QString::fromLatin1(c.name))[0];
        EXPECT_TRUE(PressKey(&edit(), pressed.key(), pressed.keyboardModifiers())) << "the key reached the command";
        EXPECT_EQ(ran, std::vector<int>{c.command}) << "the command ran once";
        EXPECT_EQ(stored(node), expected) << "the text is in the game it was typed in";
        if (c.check)
            c.check();
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(&edit())) << "the keyboard stays in the pane";
    }

    // The keys the field edits with, on a text of two lines typed on a move of the second game.
    frame().RunCommand(Cmd::NextGame);
    frame().RunCommand(Cmd::PreviousPosition);
    SMoveNode* node = game().Current();
    const std::string before = stored(node);
    const std::size_t gameIndex = frame().Collection().CurrentIndex();
    edit().setFocus(Qt::MouseFocusReason);
    Type("one two\nthree four");
    // The last ten again at the ends of the text, where they have nothing to do.
    const QStringList editingKeys =
        QString("Left Right Up Down Home End PgUp PgDown Shift+Left Shift+Right Shift+Up Shift+Down Shift+Home "
                "Shift+End Shift+PgUp Shift+PgDown Ctrl+Left Ctrl+Right Ctrl+Home Ctrl+End Ctrl+Shift+Left "
                "Ctrl+Shift+Right Ctrl+Shift+Home Ctrl+Shift+End Backspace Del Ctrl+Backspace Ctrl+Del Ctrl+Ins "
                "Shift+Ins Shift+Del Ctrl+A Ctrl+C Ctrl+X Ctrl+V Ctrl+Z Ctrl+Y Ctrl+Shift+Z Return Ctrl+Return Tab Q "
                "Shift+Q Space Ctrl+Home Left Up PgUp Backspace Ctrl+End Right Down PgDown Del")
            .split(u' ');
    for (const QString& name : editingKeys) {
        SCOPED_TRACE(name.toStdString());
        const QKeyCombination pressed = QKeySequence(name)[0];
        const Qt::KeyboardModifiers modifiers = pressed.keyboardModifiers();
        // A key that types gives its character.
        QString text;
        if (pressed.key() == Qt::Key_Return || pressed.key() == Qt::Key_Tab)
            text = pressed.key() == Qt::Key_Return ? "\r" : "\t";
        else if (!(modifiers & Qt::ControlModifier) && pressed.key() >= Qt::Key_Space && pressed.key() <= Qt::Key_Z)
            text = modifiers & Qt::ShiftModifier ? QChar(pressed.key()) : QChar(pressed.key()).toLower();
        ran.clear();
        EXPECT_FALSE(PressKey(&edit(), pressed.key(), modifiers, text)) << "no command took it";
        EXPECT_TRUE(ran.empty());
        EXPECT_EQ(stored(node), before) << "the text stays in the pane, stored on leaving it";
        EXPECT_EQ(game().Current(), node);
        EXPECT_EQ(frame().Collection().CurrentIndex(), gameIndex);
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(&edit()));
    }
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
    EXPECT_EQ(game().Current(), moves[2]) << "Tab walks nothing";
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
    EXPECT_EQ(game().Current(), moves[1]);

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
    CollectionStandIn::SetUnmodified(frame().Collection());
    game().ClearState();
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
    EXPECT_FALSE(frame().Collection().IsModified());
    EXPECT_EQ(game().StateFlags() & StateTreeChanged, 0);

    frame().SelectMove(moves[1], false);
    while (edit().Loading())
        QApplication::processEvents();
    Type(QString::fromUtf8("\nadded \xC3\xA9"));
    LeavePane();
    EXPECT_TRUE(CommentOf(moves[1]) == comment + "\r\nadded \xC3\xA9");
    EXPECT_TRUE(frame().Collection().IsModified());
    EXPECT_TRUE(game().StateFlags() & StateTreeChanged);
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
