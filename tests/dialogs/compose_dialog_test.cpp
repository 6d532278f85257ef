// The position composer and its question, driven by keys, clicks and commands
// offscreen with a recording reporter and clipboard.

#include "support/qt_application.h"
#include "dialogs/colour_static.h"
#include "dialogs/compose_dialog.h"
#include "dialogs/composition_options_dialog.h"
#include "dialogs/help_box.h"
#include "foundation/text_store.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "graphics/grid_attr.h"
#include "notation/fen.h"
#include "support/recording_clipboard.h"
#include "support/recording_reporter.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Short names for the modifier sets the tests combine, such as Ctrl | Shift.
constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;

// Each test builds a composer through Open, on a game from the fixture's model. The composer asks
// its two questions through the services' callbacks. askChoice takes answers from choices and
// counts them in questions; askFEN records the string offered and answers with typedFEN.
class ComposeDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureQtApplication();
        attributes.RebuildGdiObjects();
        services.askChoice = [this] {
            ++questions;
            // With no answer queued, the question returns 2, the same choice the question dialog
            // gives when accepted as it opens.
            if (choices.empty())
                return 2;
            const int choice = choices.front();
            choices.pop_front();
            return choice;
        };
        services.askFEN = [this](std::string& text) {
            offeredFEN = text;
            // An empty typedFEN stands for a cancelled input, so the composer gets false and its
            // text is left as offered.
            if (typedFEN.empty())
                return false;
            text = typedFEN;
            return true;
        };
    }

    // Sets whether the game is shown turned, then builds a new composer on the game's start board
    // with the given side to move. This destroys any composer from an earlier call.
    SDlgCompose& Open(Side side = Side::Black, bool reversed = false)
    {
        game.SetShownReversed(reversed);
        Board board;
        game.GetStartBoard(board);
        composer = std::make_unique<SDlgCompose>(services, game, board, side, 0, 0);
        return *composer;
    }

    // Letters typed with Ctrl carry no text, so they reach the composer as shortcuts; otherwise
    // Key_P arrives with the text "p".
    void Key(QWidget& target, int key, Qt::KeyboardModifiers modifiers = None)
    {
        // A letter comes with its text, as typed.
        const QString text = key >= Qt::Key_A && key <= Qt::Key_Z && !(modifiers & Ctrl)
                                 ? QString(QChar('a' + (key - Qt::Key_A)))
                                 : QString();
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&target, &event);
    }
    // Sends the key to the composer itself, where its key handling sees it.
    void Key(int key, Qt::KeyboardModifiers modifiers = None) { Key(*composer, key, modifiers); }

    // The board the composer is editing, not the game's.
    const Board& Composed() { return composer->Model().position.board; }
    std::pair<int, int> Cursor() { return {composer->Model().cursorColumn, composer->Model().cursorRow}; }

    RecordingReporter reporter;
    RecordingClipboard clipboard;
    GameModel model{reporter};
    SGridFrame game{model};
    SGridAttr attributes;
    ComposeServices services{reporter, clipboard, attributes, "KQRBNP", 8, {}, {}, {}, {}, {}, {}};
    std::deque<int> choices;
    int questions = 0;
    std::string offeredFEN, typedFEN;
    std::unique_ptr<SDlgCompose> composer;
};

// Each case clears the board, sets the selection's corners and presses one key. The man letter is
// the last initial, P under "KQRBNP" and m under "kqrbnm", and it places for either side; K places
// only for White, and Q places nothing. After placing, the cursor goes one square past the cursor
// corner, wrapping to the next row, except on the board's last square, where it stays.
TEST_F(ComposeDialogTest, LettersPlaceTheSideToMovesPiecesOnTheSelection)
{
    struct Case {
        const char* name;
        int key;
        Side side;
        const char* initials;
        std::pair<int, int> corner, cursor; // the selection's corners before the key, in screen squares
        std::uint8_t piece;                 // written on every selected square, or 0 for nothing placed
        std::pair<int, int> cursorAfter;
    };
    const Case cases[] = {
        {"man letter, Black", Qt::Key_P, Side::Black, "KQRBNP", {0, 0}, {0, 0}, 5, {1, 0}},
        {"man letter, White", Qt::Key_P, Side::White, "KQRBNP", {0, 0}, {0, 0}, 6, {1, 0}},
        {"king letter, White", Qt::Key_K, Side::White, "KQRBNP", {2, 3}, {2, 3}, 130, {3, 3}},
        {"king letter, Black places nothing", Qt::Key_K, Side::Black, "KQRBNP", {2, 3}, {2, 3}, 0, {2, 3}},
        {"another letter places nothing", Qt::Key_Q, Side::White, "KQRBNP", {0, 0}, {0, 0}, 0, {0, 0}},
        {"initials in lower case", Qt::Key_M, Side::Black, "kqrbnm", {0, 0}, {0, 0}, 5, {1, 0}},
        {"the usual man letter under other initials", Qt::Key_P, Side::Black, "kqrbnm", {0, 0}, {0, 0}, 0, {0, 0}},
        {"3 x 2 selection", Qt::Key_P, Side::Black, "KQRBNP", {0, 1}, {2, 2}, 5, {3, 2}},
        {"end of a row wraps", Qt::Key_P, Side::Black, "KQRBNP", {n - 1, 0}, {n - 1, 0}, 5, {0, 1}},
        {"the last square stays", Qt::Key_P, Side::White, "KQRBNP", {n - 1, n - 1}, {n - 1, n - 1}, 6, {n - 1, n - 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.pieceInitials = c.initials;
        Open(c.side);
        ComposeModel& m = composer->Model();
        m.ClearBoard();
        m.selectionColumn = c.corner.first, m.selectionRow = c.corner.second;
        m.cursorColumn = c.cursor.first, m.cursorRow = c.cursor.second;
        // Taken before the key, since placing collapses the selection to one square.
        const std::vector<int> selected = m.SelectedSquares();
        Key(c.key);
        int written = 0;
        for (int square = 0; square < SquareCount; ++square)
            written += Composed()[square] != 0;
        // The count of non-empty squares shows that nothing outside the selection was written.
        EXPECT_EQ(written, c.piece ? int(selected.size()) : 0);
        for (int square : selected)
            EXPECT_EQ(Composed()[square], c.piece);
        EXPECT_EQ(Cursor(), c.cursorAfter);
        EXPECT_TRUE(m.SingleSelection());
    }
    EXPECT_EQ(composer->Model().SelectedSquares().size(), 1u);
}

// A click, then a shifted click, select the 3 by 2 block from screen (0, 0) to (2, 1). The edit
// names it from A{n} to C{n-1}, since rows are numbered from n at the top. With a row being n
// squares, P fills squares 0 to 2 and n to n+2, but not square 3.
TEST_F(ComposeDialogTest, SixSquaresOfA3x2Selection)
{
    Open();
    composer->Model().ClearBoard();
    composer->ClickSquare(0, 0, false);
    composer->ClickSquare(2, 1, true);
    EXPECT_EQ(composer->selectionEdit->text(), QString("A%1 - C%2").arg(n).arg(n - 1));
    Key(Qt::Key_P);
    for (int square : {0, 1, 2, n, n + 1, n + 2})
        EXPECT_EQ(Composed()[square], 5) << square;
    EXPECT_EQ(Composed()[3], 0);
}

// Turned, screen (0, 0) is the board's last square and screen (n-1, n-1) is square 0, and the
// selection text names board squares. Placing at screen (0, 0) therefore writes the last square.
TEST_F(ComposeDialogTest, AReversedViewShowsTheBoardTurnedAndNamesBoardSquares)
{
    Open(Side::Black, true);
    ComposeModel& m = composer->Model();
    EXPECT_EQ(m.BoardSquare(0, 0), SquareCount - 1);
    EXPECT_EQ(m.BoardSquare(n - 1, n - 1), 0);
    const QString last = QString(QChar('A' + n - 1)) + "1";
    EXPECT_EQ(composer->selectionEdit->text(), last);
    composer->ClickSquare(1, 1, true);
    EXPECT_EQ(composer->selectionEdit->text(), last + " - " + QChar('A' + n - 2) + "2");
    m.ClearBoard();
    composer->ClickSquare(0, 0, false);
    Key(Qt::Key_P);
    EXPECT_EQ(Composed()[SquareCount - 1], 5);
    EXPECT_EQ(Composed()[0], 0);

    // Drawn turned: the piece on the board's last square stands in the screen's first cell.
    composer->ClickSquare(n - 1, n - 1, false);
    const int a = composer->CellSize();
    const QImage& surface = composer->Surface();
    EXPECT_NE(surface.copy(0, 0, a, a), surface.copy(2 * a, 0, a, a));
    m.reversed = false;
    composer->DrawBoard();
    EXPECT_EQ(surface.copy(0, 0, a, a), surface.copy(2 * a, 0, a, a));
}

// Delete first empties the cursor square. Each export then checks that it gets that changed board
// with the turned view: Ctrl+F saves a GIF, Ctrl+G copies an image, and Ctrl+Shift+U copies RTF.
TEST_F(ComposeDialogTest, ExportsAndTheContextMenuWorkOnTheComposedBoard)
{
    std::vector<std::pair<bool, bool>> images; // (to GIF, reversed)
    int rtf = 0;
    services.exportImage = [&](bool toGif, const Board& board, bool reversed) {
        EXPECT_EQ(board, Composed());
        images.push_back({toGif, reversed});
    };
    services.copyRtf = [&](const Board& board, bool reversed) {
        EXPECT_EQ(board, Composed());
        EXPECT_TRUE(reversed);
        ++rtf;
    };
    Open(Side::Black, true);
    Key(Qt::Key_Delete);
    Key(Qt::Key_F, Ctrl);
    Key(Qt::Key_G, Ctrl);
    Key(Qt::Key_U, Ctrl | Shift);
    EXPECT_EQ(images, (std::vector<std::pair<bool, bool>>{{true, true}, {false, true}}));
    EXPECT_EQ(rtf, 1);

    // The menu's separators appear as "-", and two stand together before Help.
    QStringList texts;
    const std::unique_ptr<QMenu> menu = composer->ContextMenu();
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QString("-") : action->text());
    EXPECT_EQ(texts, QStringList({"Clear &Board\tShift+Ctrl+Delete", "-", "Save Board Position as &GIF Image\tCtrl+F",
                                  "Copy &Board Image to Clipboard\tCtrl+G",
                                  "Set Pieces in the &Starting Position\tCtrl+N",
                                  "Copy FE&N String to Clipboard\tShift+Ctrl+F", "Input a &FEN String\tCtrl+Alt+F",
                                  "-", "-", "&Help\tF1"}));
}

// Left from (0, 0) wraps to the row's end, and Up from the top row wraps to the bottom.
// Shift+Right from the last column wraps to column 0 and extends the selection to the whole bottom
// row.
TEST_F(ComposeDialogTest, ArrowsWrapAndDeleteEmptiesTheSelection)
{
    Open();
    Key(Qt::Key_Left);
    EXPECT_EQ(Cursor(), std::pair(n - 1, 0));
    Key(Qt::Key_Up);
    EXPECT_EQ(Cursor(), std::pair(n - 1, n - 1));
    Key(Qt::Key_Right, Shift);
    EXPECT_EQ(Cursor(), std::pair(0, n - 1));
    EXPECT_EQ(composer->Model().SelectedSquares().size(), std::size_t(n)) << "the whole bottom row";

    Board start;
    game.GetStartBoard(start);
    // Selecting the top row by click and shift-click, then pressing Delete, empties those n
    // squares only. The cursor, left at the row's end, moves on to the next row's start.
    composer->ClickSquare(0, 0, false);
    composer->ClickSquare(n - 1, 0, true);
    Key(Qt::Key_Delete);
    for (int column = 0; column < n; ++column)
        EXPECT_EQ(Composed()[column], 0);
    EXPECT_EQ(Composed()[n * n - 1], start[n * n - 1]) << "nothing else";
    EXPECT_EQ(Cursor(), std::pair(0, 1)) << "on from the cursor's square";

    // Keys sent to an edit are not taken as placing letters.
    Key(*composer->fullMoveEdit, Qt::Key_P);
    EXPECT_EQ(Composed()[n], start[n]) << "a letter typed into an edit places nothing";
}

// With the board cleared, OK reports an empty composition and asks no question, so the dialog is
// not accepted.
TEST_F(ComposeDialogTest, AnEmptyBoardIsRefusedAndTheStartPositionHasBlackToMove)
{
    Open(Side::White);
    Key(Qt::Key_Delete, Ctrl | Shift);
    EXPECT_TRUE(composer->Model().BoardEmpty());
    composer->accept();
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "SDlgCompose::OnOK()");
    EXPECT_EQ(reporter.boxes[0].text, "Empty composition");
    EXPECT_EQ(questions, 0);
    EXPECT_NE(composer->result(), QDialog::Accepted);

    // Ctrl+N restores the start board with Black to move and resets the numbers, replacing the 12
    // typed into the full-move edit.
    composer->fullMoveEdit->setText("12");
    Key(Qt::Key_N, Ctrl);
    Board start;
    game.GetStartBoard(start);
    const ComposeModel& m = composer->Model();
    EXPECT_EQ(Composed(), start);
    EXPECT_EQ(m.position.sideToMove, Side::Black);
    EXPECT_EQ(m.enPassantText, "-");
    EXPECT_EQ(m.halfMoveText, "0");
    EXPECT_EQ(m.fullMoveText, "1");
    EXPECT_EQ(composer->fullMoveEdit->text(), "1");
}

// On a cleared board, K with White to move places a king on square 0. The FEN's first row is K
// followed by the count of the n-1 empty squares, and every other row is n empty. Then come the
// side w, two dashes, half moves 0, and full move 23 from the edit.
TEST_F(ComposeDialogTest, CopyFENGivesTheExactString)
{
    Open(Side::White);
    Key(Qt::Key_Delete, Ctrl | Shift);
    Key(Qt::Key_K);
    composer->fullMoveEdit->setText("23");
    Key(Qt::Key_F, Ctrl | Shift);
    std::string expected = "K" + std::to_string(n - 1);
    for (int row = 1; row < n; ++row)
        expected += "/" + std::to_string(n);
    expected += " w - - 0 23";
    EXPECT_EQ(clipboard.text, expected);
    ASSERT_FALSE(reporter.boxes.empty());
    EXPECT_EQ(reporter.boxes.back().caption, "SDlgCompose::CmGetFEN()");
    EXPECT_EQ(reporter.boxes.back().text, "FEN string has been copied to the clipboard\r\n\r\n" + expected);
}

// Ctrl+Alt+F offers the current position's FEN with Black to move, two dashes, 0 and 1. The bad
// string "xyz" yields one report, counting 1 row against n, and leaves the board as it was.
TEST_F(ComposeDialogTest, AFatalFENIsReportedAndLeavesThePosition)
{
    Open();
    const Board before = Composed();
    typedFEN = "xyz";
    Key(Qt::Key_F, Ctrl | Qt::AltModifier);
    EXPECT_EQ(offeredFEN, BoardToFEN(before) + " b - - 0 1");
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "SDlgCompose::CmFEN()");
    EXPECT_EQ(reporter.boxes[0].text,
              "'xyz'\r\n\r\nBad FEN string.\r\nProgram has counted 1 FEN lines.  Should be " + std::to_string(n) + ".");
    EXPECT_EQ(Composed(), before);

    // A good one replaces the position, its side and its numbers.
    Board one{};
    one[SquareCount - 1] = 6;
    typedFEN = BoardToFEN(one) + " w - - 4 9";
    Key(Qt::Key_F, Ctrl | Qt::AltModifier);
    EXPECT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(Composed(), one);
    EXPECT_EQ(composer->Model().position.sideToMove, Side::White);
    EXPECT_EQ(composer->fullMoveEdit->text(), "9");
    EXPECT_EQ(composer->Model().halfMoveText, "4");
}

// Each click on the sample swatch flips the side to move, and the colour button flips it too.
TEST_F(ComposeDialogTest, TwoClicksOnTheSwatchRestoreTheSide)
{
    Open(Side::Black);
    auto click = [this] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(composer->sample, &press);
    };
    click();
    EXPECT_EQ(composer->Model().position.sideToMove, Side::White);
    click();
    EXPECT_EQ(composer->Model().position.sideToMove, Side::Black);
    composer->colourButton->click();
    EXPECT_EQ(composer->Model().position.sideToMove, Side::White);
}

// The cases accept a full move from 1 to 99999 and a half move from 0 to 99999. "4x", an empty
// text and a number too large for an int are refused, while the spaces around " 99999 " are
// allowed. A refusal shows one box starting with the field's name and asks no question; acceptance
// asks one, answered 1.
TEST_F(ComposeDialogTest, MoveNumbersOutsideTheirRangesAreRefused)
{
    struct Case {
        const char* fullMove;
        const char* halfMove;
        bool accepted;
        const char* field;
    };
    for (const Case& c : {Case{"0", "0", false, "Full moves"}, Case{"100000", "0", false, "Full moves"},
                          Case{"-3", "0", false, "Full moves"}, Case{"4x", "0", false, "Full moves"},
                          Case{"", "0", false, "Full moves"}, Case{"99999999999999999999", "0", false, "Full moves"},
                          Case{"7", "100000", false, "Half moves"}, Case{"7", "-1", false, "Half moves"},
                          Case{" 99999 ", "99999", true, ""}, Case{"1", "0", true, ""}}) {
        SCOPED_TRACE(std::string(c.fullMove) + " / " + c.halfMove);
        reporter.boxes.clear();
        questions = 0;
        choices = {1};
        Open();
        composer->Model().halfMoveText = c.halfMove;
        composer->fullMoveEdit->setText(c.fullMove);
        composer->accept();
        EXPECT_EQ(composer->result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(questions, c.accepted ? 1 : 0);
        if (!c.accepted) {
            ASSERT_EQ(reporter.boxes.size(), 1u);
            EXPECT_EQ(reporter.boxes[0].text.rfind(c.field, 0), 0u) << reporter.boxes[0].text;
        } else {
            EXPECT_EQ(composer->Model().position.fullMove, std::stoi(c.fullMove));
        }
    }
}

// Answer 2 leaves the composer open. Answer 0 accepts it as a new game and answer 1 as a change to
// the game, and NewGame tells the two apart.
TEST_F(ComposeDialogTest, TheQuestionsAnswerDecidesTheOutcome)
{
    Open();
    choices = {2, 0};
    composer->accept();
    EXPECT_NE(composer->result(), QDialog::Accepted) << "back to composing";
    composer->accept();
    EXPECT_EQ(composer->result(), QDialog::Accepted);
    EXPECT_TRUE(composer->NewGame());

    Open();
    choices = {1};
    composer->accept();
    EXPECT_EQ(composer->result(), QDialog::Accepted);
    EXPECT_FALSE(composer->NewGame());
}

// Tests the composition question alone. Esc and the close box give 2 whatever is checked. Accept
// gives the checked choice, which is 2 when the check has not been moved.
TEST_F(ComposeDialogTest, EscAndTheCloseBoxOfTheQuestionGoBackToComposing)
{
    struct Case {
        const char* name;
        // The radio button to check before answering, or null to leave the check as it opens.
        QRadioButton* SDlgBoardComposition::*selected;
        bool escape; // else Accept
        int choice;
    };
    for (const Case& c : {Case{"Esc", nullptr, true, 2}, Case{"Esc after New game", &SDlgBoardComposition::newGame, true, 2},
                          Case{"Accept on New game", &SDlgBoardComposition::newGame, false, 0},
                          Case{"Accept on Modification", &SDlgBoardComposition::modification, false, 1},
                          Case{"Accept as it opens", nullptr, false, 2}}) {
        SCOPED_TRACE(c.name);
        SDlgBoardComposition question;
        EXPECT_EQ(question.windowTitle(), " Board Composition");
        if (c.selected)
            (question.*c.selected)->setChecked(true);
        if (c.escape)
            Key(question, Qt::Key_Escape);
        else
            question.acceptButton->click();
        EXPECT_EQ(question.ChoiceMade(), c.choice);
    }
    SDlgBoardComposition closed;
    closed.newGame->setChecked(true);
    closed.show();
    closed.close();
    EXPECT_EQ(closed.ChoiceMade(), 2);
}

// Up and Down move the check with the focus, as in every other group of choices.
TEST_F(ComposeDialogTest, ArrowKeysMoveTheQuestionsCheck)
{
    // The choices run newGame, modification, backToComposing from the top, so Up from
    // backToComposing checks modification.
    SDlgBoardComposition question;
    auto press = [](QWidget* button, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    };
    press(question.backToComposing, Qt::Key_Up);
    EXPECT_TRUE(question.modification->isChecked());
    EXPECT_FALSE(question.backToComposing->isChecked());
    press(question.modification, Qt::Key_Up);
    EXPECT_TRUE(question.newGame->isChecked());
    press(question.newGame, Qt::Key_Down);
    EXPECT_TRUE(question.modification->isChecked());
    question.acceptButton->click();
    EXPECT_EQ(question.ChoiceMade(), 1);
}

} // namespace

namespace {

// After every kind of move, the selection edit names the cursor square in capitals: the column
// letter, then the row counted from n at the top. Placing on the last square and restoring the
// start position leave the cursor where it is.
TEST_F(ComposeDialogTest, TheSquareTextIsUpperCaseWhereverTheCursorGoes)
{
    const auto squareName = [](int column, int row) { return QString("%1%2").arg(QChar('A' + column)).arg(n - row); };
    Open(Side::Black);
    EXPECT_EQ(composer->selectionEdit->text(), squareName(0, 0)) << "as the composer opens";
    struct Case {
        const char* name;
        std::function<void()> act;
        std::pair<int, int> cursor;
    };
    const Case cases[] = {
        {"a placed man moves the cursor on", [this] { Key(Qt::Key_P); }, {1, 0}},
        {"another", [this] { Key(Qt::Key_P); }, {2, 0}},
        {"an erased square moves it on", [this] { Key(Qt::Key_Delete); }, {3, 0}},
        {"an arrow key", [this] { Key(Qt::Key_Down); }, {3, 1}},
        {"a click", [this] { composer->ClickSquare(n - 1, n - 1, false); }, {n - 1, n - 1}},
        {"a man on the last square", [this] { Key(Qt::Key_P); }, {n - 1, n - 1}},
        {"the start position", [this] { Key(Qt::Key_N, Ctrl); }, {n - 1, n - 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(Cursor(), c.cursor);
        EXPECT_EQ(composer->selectionEdit->text(), squareName(c.cursor.first, c.cursor.second));
    }
}

// Ctrl+N gives Black to move even from White. The composer's help, fetched with DoFetchString,
// says the same in its Ctrl+N row and never mentions White to move.
TEST_F(ComposeDialogTest, TheStartPositionHasBlackToMoveAsTheHelpSays)
{
    Open(Side::White);
    Key(Qt::Key_N, Ctrl);
    EXPECT_EQ(composer->Model().position.sideToMove, Side::Black);
    std::string help;
    DoFetchString(SBlowData::Program(), help, ComposerHelpBox.bodyEntry, reporter);
    EXPECT_NE(help.find("Ctrl+N</td><td>Set the pieces in the starting position of the game's variant, Black to move"),
              std::string::npos)
        << help;
    EXPECT_EQ(help.find("White to move"), std::string::npos);
}

} // namespace
