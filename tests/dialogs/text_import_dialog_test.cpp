// The text import dialog driven offscreen: each mode reads pasted text into
// games of its own in text order, reader faults are offered, unreadable text
// keeps the dialog open, and the window's board and games are left alone.

#include "support/qt_application.h"
#include "dialogs/dialog_infrastructure.h"
#include "dialogs/text_import_dialog.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "gamefile/collection.h"
#include "platform/game_text.h"
#include "support/recording_launcher.h"
#include "support/recording_reporter.h"
#include "support/typed_keys.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Make wires each dialog to this fixture: a reporter recording message boxes and their answers, a
// launcher recording viewer calls, the model and collection, a codec, and separate place records
// with stored flags for FEN and for game text.
class TextImportDialogTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureQtApplication(); }

    std::unique_ptr<SDlgComment> Make(int mode)
    {
        // FEN dialogs get fenPlace and fenStored; all game modes share gamePlace and gameStored.
        // The last test depends on this split.
        RectRecord& place = mode == TextImportFEN ? fenPlace : gamePlace;
        bool& stored = mode == TextImportFEN ? fenStored : gameStored;
        // The conversion callback handed to the dialog. Text holding the refused character returns
        // false and is counted in refusals; any other text becomes bytes through the codec.
        auto toGameText = [this](const QString& typed, std::string& bytes) {
            if (typed.contains(QChar(0x2603))) {
                refusals++;
                return false;
            }
            bytes = codec.FromQt(typed);
            return true;
        };
        auto dialog = std::make_unique<SDlgComment>(mode, TextImportContext{collection, reporter, toGameText, place, stored});
        dialog->OnInitDialog();
        return dialog;
    }

    // Types the text and presses Accept; whether the dialog closed.
    bool Accept(SDlgComment& dialog, const QString& text)
    {
        dialog.edit->setPlainText(text);
        // The result is reset to 0, so an Accepted left over from an earlier click cannot be taken
        // for this click's outcome when the dialog stays open.
        dialog.setResult(0);
        dialog.acceptButton->click();
        return dialog.result() == QDialog::Accepted;
    }

    // Reads the Black tag of each game the dialog produced, in its order, so the tests can check
    // text order by the names A, B, C.
    static std::vector<std::string> Blacks(const SDlgComment& dialog)
    {
        std::vector<std::string> names;
        for (const auto& game : dialog.games)
            names.emplace_back(game->Tags()[SSGFDetails::Black]);
        return names;
    }

    RecordingReporter reporter;
    RecordingLauncher launcher;
    GameModel model{reporter};
    GameCollection collection{model, launcher};
    GameTextCodec codec;
    RectRecord fenPlace, gamePlace;
    bool fenStored = false, gameStored = false;
    int refusals = 0;
};

TEST_F(TextImportDialogTest, EachGameModeHandsOutTheGamesInTextOrder)
{
    struct Case {
        int mode;
        const char* title;
        QString text;
    };
    // Three games with distinct Black names, written in PGN and in the bracketed form that both
    // WTF and ECH read.
    const QString pgn = "[Black \"A\"]\n\n*\n\n[Black \"B\"]\n\n*\n\n[Black \"C\"]\n\n*\n";
    const QString ech = "(\nPB[A]\n)\n(\nPB[B]\n)\n(\nPB[C]\n)\n";
    // The current node is noted before the imports to check that importing leaves the shown game
    // alone.
    const SMoveNode* before = collection.CurrentGame()->Current();
    for (const Case& c : {Case{TextImportPGN, " PGN Import", pgn}, Case{TextImportWTF, " WTF Import", ech},
                          Case{TextImportECH, " ECH Import", ech}}) {
        SCOPED_TRACE(c.title);
        auto dialog = Make(c.mode);
        EXPECT_EQ(dialog->windowTitle(), c.title);
        EXPECT_TRUE(dialog->fixBrackets->isHidden());
        ASSERT_TRUE(Accept(*dialog, c.text));
        EXPECT_EQ(Blacks(*dialog), (std::vector<std::string>{"A", "B", "C"}));
        for (const auto& game : dialog->games) {
            EXPECT_TRUE(game->MovesParsed());
            EXPECT_EQ(game->LazyRead().textLength, 0u) << "pasted games have no slice of a file";
        }
        // The typed text has only \n, while the dialog's text member holds CRLF, so line ends are
        // converted as if read from a file.
        EXPECT_NE(dialog->text.find("\r\n"), std::string::npos) << "line ends as in a file";
        EXPECT_TRUE(reporter.boxes.empty());
    }
    // The collection still holds one game: imported games stay in the dialog and are not added to
    // it.
    EXPECT_EQ(collection.GameCount(), 1u);
    EXPECT_EQ(collection.CurrentGame()->Current(), before) << "the game shown stays";
}

// Without a mouse: Return and Tab are typed into the text, Ctrl+Return (or
// Ctrl+Enter of the keypad) accepts it, in every mode.
TEST_F(TextImportDialogTest, CtrlReturnAccepts)
{
    for (const int mode : {TextImportFEN, TextImportPGN, TextImportWTF, TextImportECH}) {
        // Two key forms are tested: Ctrl+Return, and the keypad's Enter with Ctrl, which also
        // carries KeypadModifier.
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_Return, Qt::KeyboardModifiers(Qt::ControlModifier)},
                                             std::pair{Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier}}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " key " << key);
            auto dialog = Make(mode);
            dialog->show();
            dialog->activateWindow();
            QApplication::processEvents();
            dialog->edit->setFocus();
            // Each text is left unfinished so the next keys land inside it. FEN text is passed on
            // unread, so any text will do there.
            dialog->edit->setPlainText(mode == TextImportPGN   ? "[Black \"A\"]"
                                       : mode == TextImportFEN ? "x"
                                                               : "(PB[A]");
            dialog->edit->moveCursor(QTextCursor::End);
            // Plain Return and Tab go into the text as a line break and a tab, and the dialog
            // stays open.
            PressKey(dialog->edit, Qt::Key_Return, Qt::NoModifier, "\r");
            PressKey(dialog->edit, Qt::Key_Tab, Qt::NoModifier, "\t");
            EXPECT_FALSE(dialog->isHidden()) << "Return and Tab are typed";
            // Completes the game text so that the Ctrl key below finds something it can read.
            dialog->edit->insertPlainText(mode == TextImportPGN ? "\n*\n" : mode == TextImportFEN ? "" : ")");
            EXPECT_TRUE(PressKey(dialog->edit, key, modifiers, "\r"));
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            EXPECT_TRUE(dialog->isHidden());
            // FEN gives no games; each other mode reads exactly one.
            EXPECT_EQ(dialog->games.size(), mode == TextImportFEN ? 0u : 1u);
            // "\r\n\t" shows the typed Return became a CRLF line end, followed by the typed Tab.
            EXPECT_NE(dialog->text.find("\r\n\t"), std::string::npos) << dialog->text;
        }
    }
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(TextImportDialogTest, FenTextIsHandedOutUnreadAndRefusedCharactersKeepItOpen)
{
    auto dialog = Make(TextImportFEN);
    EXPECT_EQ(dialog->windowTitle(), " FEN Import");
    // FEN text is handed out exactly as typed, with no reading and no games.
    ASSERT_TRUE(Accept(*dialog, "not a position at all"));
    EXPECT_EQ(dialog->text, "not a position at all");
    EXPECT_TRUE(dialog->games.empty());

    auto games = Make(TextImportPGN);
    // The refused character makes the callback return false. The dialog stays open, refusals
    // becomes 1, and no games are produced.
    EXPECT_FALSE(Accept(*games, QString("[Black \"") + QChar(0x2603) + "\"]\n\n*\n"));
    EXPECT_EQ(refusals, 1);
    EXPECT_TRUE(games->games.empty());
}

TEST_F(TextImportDialogTest, UnreadableTextStaysOpenWithAMessageAndBlankTextAddsNothing)
{
    auto dialog = Make(TextImportECH);
    // Text without brackets gives no game. One box captioned "OnOK()" is shown, and the dialog
    // stays open with the text untouched.
    EXPECT_FALSE(Accept(*dialog, "no brackets here"));
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "OnOK()");
    EXPECT_EQ(reporter.boxes[0].text, "No game could be read from the text.\r\n\r\nPlease correct it, or Cancel.");
    EXPECT_EQ(dialog->edit->toPlainText(), "no brackets here");
    EXPECT_TRUE(dialog->games.empty());

    reporter.boxes.clear();
    // Whitespace-only text is accepted and closes the dialog with no games and no message.
    EXPECT_TRUE(Accept(*dialog, "  \n\t\n"));
    EXPECT_TRUE(dialog->games.empty());
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(TextImportDialogTest, ReaderFaultsAreOfferedAndThePGNQuestionCanKeepTheDialogOpen)
{
    // An ECH move the rules refuse: the fault is offered and the game still comes.
    auto ech = Make(TextImportWTF);
    // The rules refuse a move, yet the game still comes. The error list is shown once through the
    // launcher, and the model's ErrorList is not empty.
    ASSERT_TRUE(Accept(*ech, "(\nPB[A]\nB[zzzz])\n"));
    EXPECT_EQ(Blacks(*ech), std::vector<std::string>{"A"});
    ASSERT_EQ(launcher.calls.size(), 1u) << "the error list in the viewer";
    EXPECT_FALSE(model.ErrorList.Empty());

    // PGN texts the reader finds fault with: unbalanced brackets, moves and text
    // it cannot read. Each fault is offered, then the question.
    struct Case {
        QString broken;
        MsgAnswer answer;
        bool closes;
    };
    const QString brackets = "[Black \"A\"]\n\n1. (a1 *\n";
    const QString unreadable = "1. zz-qq 2. ]]] hello world";
    // Each broken text is tried twice: Cancel on the question keeps the dialog open with no games,
    // while Ok closes it with one game.
    for (const Case& c : {Case{brackets, MsgAnswer::Cancel, false}, Case{brackets, MsgAnswer::Ok, true},
                          Case{unreadable, MsgAnswer::Cancel, false}, Case{unreadable, MsgAnswer::Ok, true}}) {
        SCOPED_TRACE(c.broken.toStdString());
        const QString& broken = c.broken;
        auto pgn = Make(TextImportPGN);
        reporter.boxes.clear();
        // The error list's one box (the reader's bracket count is among its entries), then the question.
        reporter.answers = {MsgAnswer::Ok, c.answer};
        EXPECT_EQ(Accept(*pgn, broken), c.closes);
        ASSERT_EQ(reporter.boxes.size(), 2u);
        EXPECT_EQ(reporter.boxes[0].caption, "SErrorList::Display()");
        EXPECT_EQ(reporter.boxes.back().text,
                  "Some PGN errors were detected.  Lines of play will be truncated.\r\n\r\nContinue?");
        EXPECT_EQ(pgn->games.size(), c.closes ? 1u : 0u);
        // Either way the typed text is left in the box unchanged.
        EXPECT_EQ(pgn->edit->toPlainText(), broken) << "the text stays for correction";
    }
}

TEST_F(TextImportDialogTest, TheFenAndTheGameTextPlacesAreKeptApart)
{
    auto pgn = Make(TextImportPGN);
    pgn->show();
    // setGeometry on the shown game dialog stores its place at once. gameStored is set and
    // gamePlace holds 500 by 300, while the FEN flag stays false.
    pgn->setGeometry(40, 50, 500, 300);
    EXPECT_TRUE(gameStored);
    EXPECT_FALSE(fenStored);
    EXPECT_EQ(gamePlace.right - gamePlace.left, 500);
    EXPECT_EQ(gamePlace.bottom - gamePlace.top, 300);
    pgn->hide();

    auto ech = Make(TextImportECH);
    // A new ECH dialog takes its size from gamePlace, which the PGN dialog just stored.
    EXPECT_EQ(ech->width(), pgn->width());
    EXPECT_EQ(ech->height(), pgn->height());
    // Its buttons stand at the bottom right, the box above them.
    EXPECT_EQ(ech->cancelButton->geometry().right(), ech->width() - DialogMargin() - 1);
    EXPECT_LT(ech->edit->geometry().bottom(), ech->acceptButton->geometry().top());

    auto fen = Make(TextImportFEN);
    // The FEN dialog is sized from its own place record, so it differs from the game dialogs.
    EXPECT_NE(fen->size(), pgn->size());
    fen->show();
    // The flag is reset after show, so only the maximise could set it again.
    fenStored = false;
    fen->setWindowState(Qt::WindowMaximized);
    QApplication::processEvents();
    EXPECT_TRUE(fen->isMaximized());
    EXPECT_FALSE(fenStored) << "a maximised dialog keeps no place";
}

} // namespace
