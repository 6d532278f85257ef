// The main window driven as a user drives it, offscreen: clicks on the board
// and the pane, keys, commands, the start-up file, saving, and a second start
// that finds what the first one left.

#include "foundation/build_identity.h"
#include "support/collection_stand_in.h"
#include "settings/app_settings.h"
#include "app/application.h"
#include "settings/settings_store.h"
#include "frame/client_view.h"
#include "frame/command_table.h"
#include "frame/frame_layout.h"
#include "frame/frame_win.h"
#include "game/grid_frame.h"
#include "game/line_editing.h"
#include "game/move_text.h"
#include "frame/comment_pane.h"
#include "frame/preview_window.h"
#include "support/folder_flag.h"
#include "support/modal_script.h"
#include "support/scope_exit.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QThread>
#include <QToolBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class FrameTest : public WindowFixture {
protected:
    FrameTest() : WindowFixture({.folder = "ulmar_frame", .startInSetUp = false}) {}

    Brask5App& app() { return *holder; }

    // The leftmost attacker of the top row, which can always step one square left.
    static int FirstAttackerColumn()
    {
        Board start;
        DefaultStartLayout(start);
        for (int column = 0; column < n; ++column)
            if (start[SquareIndex(column, 0)] == AttackerMan)
                return column;
        return -1;
    }

    // A legal opening: Black steps its first top-row attacker one square left.
    void EnterFirstMove()
    {
        const int column = FirstAttackerColumn();
        ASSERT_GT(column, 0);
        frame().BoardClick(column, 0);
        frame().BoardClick(column - 1, 0);
        ASSERT_NE(game().Root()->Next(), nullptr);
    }
};

TEST_F(FrameTest, ThePaneReadsTheMovesAsTheSettingsSay)
{
    Start();
    EnterFirstMove();
    const SMoveNode* move = game().Root()->Next();
    auto movesLine = [this]() -> std::string {
        for (const SPreviewLine& line : frame().Pane().Preview().Lines())
            if (line.kind == PreviewLineKind::Moves)
                return line.text;
        return {};
    };
    for (bool shortForm : {false, true, false}) {
        app().settings.shortNotation = shortForm;
        frame().UpdateTreePane();
        const std::string text = MoveText({}, game(), move, 1, MoveStylePane, shortForm, false);
        EXPECT_EQ(movesLine(), "\t" + text + "\r") << "short " << shortForm;
    }
}

TEST_F(FrameTest, TwoClicksOnTheBoardEnterAMoveAndThePaneShowsIt)
{
    Start();
    const int column = FirstAttackerColumn();
    frame().BoardClick(column, 0);
    EXPECT_NE(frame().Selection().node, nullptr);
    frame().BoardClick(column - 1, 0);

    SMoveNode* move = game().Root()->Next();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->from, SquareIndex(column, 0));
    EXPECT_EQ(move->to, SquareIndex(column - 1, 0));
    EXPECT_EQ(game().Current(), move);
    EXPECT_TRUE(frame().Collection().IsModified());
    EXPECT_EQ(frame().StatusText(), "White to move");
    EXPECT_NE(game().StateFlags() & StateTreeChanged, 0);
    QPoint point;
    EXPECT_TRUE(PanePointOf(move, point)) << "the pane shows no line for the new move";
    EXPECT_EQ(frame().Selection().node, nullptr);
}

TEST_F(FrameTest, AnIllegalMoveLeavesTheGameAndSaysWhy)
{
    Start();
    const int column = FirstAttackerColumn();
    frame().BoardClick(column, 0);
    frame().BoardClick(column - 1, 1); // a diagonal step
    EXPECT_EQ(game().Root()->Next(), nullptr);
    EXPECT_FALSE(frame().Collection().IsModified());
    EXPECT_EQ(frame().StatusText().rfind("Black: Invalid Move '", 0), 0u) << frame().StatusText();
    EXPECT_EQ(frame().Selection().node, nullptr);
}

TEST_F(FrameTest, SelectionRulesOfTheFirstClick)
{
    Start();
    Board start;
    DefaultStartLayout(start);
    // A piece of the side not to move is not selected.
    for (int square = 0; square < SquareCount; ++square)
        if (start[square] == DefenderMan) {
            frame().BoardClick(ColumnOf(square), RowOf(square));
            break;
        }
    EXPECT_EQ(frame().Selection().node, nullptr);
    // A second click on the selected square keeps the selection; Escape drops it.
    const int column = FirstAttackerColumn();
    frame().BoardClick(column, 0);
    frame().BoardClick(column, 0);
    EXPECT_NE(frame().Selection().node, nullptr);
    EXPECT_TRUE(frame().OnKeyDown(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_EQ(frame().Selection().node, nullptr);
    EXPECT_EQ(frame().Selection().column, -1);
}

TEST_F(FrameTest, OnAReversedBoardTheTopLeftSquareIsTheLastBoardSquare)
{
    Start();
    game().SetShownReversed(true);
    Board start;
    DefaultStartLayout(start);
    // The screen square that shows a top-row attacker on the reversed board.
    const int column = FirstAttackerColumn();
    const int screenColumn = n - 1 - column, screenRow = n - 1;
    frame().BoardClick(screenColumn, screenRow);
    ASSERT_NE(frame().Selection().node, nullptr);
    frame().BoardClick(screenColumn + 1, screenRow); // one square left on the board
    ASSERT_NE(game().Root()->Next(), nullptr);
    EXPECT_EQ(game().Root()->Next()->from, SquareIndex(column, 0));
    EXPECT_EQ(game().Root()->Next()->to, SquareIndex(column - 1, 0));
}

TEST_F(FrameTest, OnAReversedBoardARefusedMoveNamesTheBoardsSquares)
{
    Start();
    game().SetShownReversed(true);
    const int column = FirstAttackerColumn();
    const int screenColumn = n - 1 - column, screenRow = n - 1;
    frame().BoardClick(screenColumn, screenRow);
    ASSERT_NE(frame().Selection().node, nullptr);
    EXPECT_EQ(frame().Selection().column, screenColumn) << "the selection is drawn where it was clicked";
    frame().BoardClick(screenColumn + 1, screenRow - 1); // one square left and one down on the board: a diagonal
    EXPECT_EQ(game().Root()->Next(), nullptr);
    EXPECT_EQ(frame().StatusText(),
              "Black: Invalid Move '" + SquareName(column, 0) + "-" + SquareName(column - 1, 1) + "'.");
    EXPECT_EQ(frame().Selection().node, nullptr);
}

// Nodes freed by the game itself, outside any window command: every holder the
// window has lets go of a freed node, and keeps one that stays.
TEST_F(FrameTest, FreedNodesReachEveryHolderOfTheWindow)
{
    Start();
    PlayMoves(3);
    ASSERT_NE(moves[2], nullptr);
    frame().RunCommand(Cmd::PreviewWindow);
    ASSERT_NE(frame().PreviewWindow(), nullptr);
    QPoint point;
    ASSERT_TRUE(PanePointOf(moves[2], point));
    frame().OnLButtonDown(point);
    ASSERT_EQ(frame().ClickedNode(), moves[2]);
    for (int square = 0; square < SquareCount && !frame().Selection().node; ++square)
        if (OfSide(frame().ShownBoard()[square], frame().SideToMove()))
            frame().BoardClick(ColumnOf(square), RowOf(square));
    ASSERT_EQ(frame().Selection().node, moves[2]);
    ASSERT_EQ(frame().CommentPane()->Node(), moves[2]);
    ASSERT_EQ(frame().PreviewWindow()->Node(), moves[2]);

    // Another game's nodes go (as a copy read for a save does): theirs stay.
    auto other = std::make_unique<SGridFrame>(model());
    Board board;
    other->GetStartBoard(board);
    const EnteredMove step{
        ColumnOf(moves[0]->from), RowOf(moves[0]->from), ColumnOf(moves[0]->to), RowOf(moves[0]->to), {}};
    ASSERT_EQ(other->EnterMove(board, step, EntryPgn, Side::Black).outcome, MoveOutcome::Entered);
    other.reset();
    EXPECT_EQ(frame().Selection().node, moves[2]);
    EXPECT_EQ(frame().ClickedNode(), moves[2]);
    EXPECT_EQ(frame().CommentPane()->Node(), moves[2]);
    EXPECT_EQ(frame().PreviewWindow()->Node(), moves[2]);

    // The line is cut after the first move, as the game's own edit does it.
    reporter.answers = {MsgAnswer::Yes};
    CmTruncate(game(), moves[0], false);
    ASSERT_EQ(moves[0]->Next(), nullptr);
    EXPECT_EQ(frame().Selection().node, nullptr);
    EXPECT_EQ(frame().Selection().column, -1);
    EXPECT_EQ(frame().ClickedNode(), nullptr);
    EXPECT_EQ(frame().CommentPane()->Node(), nullptr);
    EXPECT_EQ(frame().PreviewWindow()->Node(), nullptr);
}

TEST_F(FrameTest, APaneClickMakesTheMoveCurrent)
{
    Start();
    EnterFirstMove();
    SMoveNode* first = game().Root()->Next();
    frame().RunCommand(Cmd::StartPosition);
    ASSERT_EQ(game().Current(), game().Root());
    frame().DrawTreePane();
    QPoint point;
    ASSERT_TRUE(PanePointOf(first, point));
    frame().OnLButtonDown(point);
    EXPECT_EQ(game().Current(), first);
    EXPECT_EQ(frame().ClickedNode(), first);
    EXPECT_EQ(frame().StatusText(), "White to move");
    // The commands' states follow at once, so their keys and buttons act on the new node.
    EXPECT_TRUE(frame().Action(Cmd::StartPosition)->isEnabled());
    EXPECT_FALSE(frame().Action(Cmd::NextPosition)->isEnabled());
    // A click on the pane where no move is drawn clears the clicked node.
    frame().OnLButtonDown(QPoint(frame().Pane().rect.right - 3, frame().Pane().rect.bottom - 3));
    EXPECT_EQ(frame().ClickedNode(), nullptr);
    EXPECT_EQ(game().Current(), first);
}

TEST_F(FrameTest, CommandStatesFollowTheGame)
{
    Start();
    frame().UpdateCommandStates();
    auto enabled = [this](int command) { return frame().Action(command)->isEnabled(); };
    // On the root of an unchanged collection without a file.
    EXPECT_TRUE(enabled(Cmd::Load));
    EXPECT_TRUE(enabled(Cmd::SaveAs));
    EXPECT_FALSE(enabled(Cmd::Save));
    EXPECT_FALSE(enabled(Cmd::ReLoad));
    EXPECT_FALSE(enabled(Cmd::PreviousPosition));
    EXPECT_FALSE(enabled(Cmd::StartPosition));
    EXPECT_FALSE(enabled(Cmd::NextPosition));
    // Commands whose handlers come later show disabled, whether reached by menu or key.
    EXPECT_FALSE(enabled(1438));
    EXPECT_FALSE(frame().CommandEnabled(Cmd::UCIEngine));

    EnterFirstMove();
    frame().UpdateCommandStates();
    EXPECT_TRUE(enabled(Cmd::Save));
    EXPECT_TRUE(enabled(Cmd::PreviousPosition));
    EXPECT_FALSE(enabled(Cmd::EndPosition));
    frame().RunCommand(Cmd::PreviousPosition);
    EXPECT_EQ(game().Current(), game().Root());
    EXPECT_TRUE(enabled(Cmd::NextPosition));
    frame().RunCommand(Cmd::EndPosition);
    EXPECT_EQ(game().Current(), game().Root()->Next());
    EXPECT_TRUE(frame().OnKeyDown(Qt::Key_Left, Qt::NoModifier));
    EXPECT_EQ(game().Current(), game().Root());
    EXPECT_TRUE(frame().OnKeyDown(Qt::Key_Right, Qt::NoModifier));
    EXPECT_EQ(game().Current(), game().Root()->Next());
    // Keys of the key table are theirs alone, even while their commands are disabled.
    EXPECT_TRUE(frame().OnKeyDown(Qt::Key_Left, Qt::ControlModifier));                     // previous game
    EXPECT_TRUE(frame().OnKeyDown(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier)); // smaller squares
    EXPECT_EQ(game().Current(), game().Root()->Next());
    EXPECT_TRUE(frame().OnKeyDown(Qt::Key_Left, Qt::AltModifier)); // not in the table: a plain Left
    EXPECT_EQ(game().Current(), game().Root());
}

TEST_F(FrameTest, StoredPositionsByDigitKeys)
{
    Start();
    EnterFirstMove();
    SMoveNode* first = game().Current();
    CollectionStandIn::SetUnmodified(frame().Collection());
    EXPECT_TRUE(frame().OnKeyDown(Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(game().GetStoredPosition('3'), first);
    EXPECT_TRUE(frame().Collection().IsModified());
    frame().RunCommand(Cmd::StartPosition);
    EXPECT_TRUE(frame().OnKeyDown(Qt::Key_3, Qt::ControlModifier));
    EXPECT_EQ(game().Current(), first);
    frame().RunCommand(Cmd::StartPosition);
    EXPECT_TRUE(frame().OnKeyDown(Qt::Key_4, Qt::ControlModifier)); // an empty slot: nothing
    EXPECT_EQ(game().Current(), game().Root());

    // From the keyboard, Ctrl+Shift+5 arrives as Ctrl+Shift+'%' on the 5 key's place.
    frame().RunCommand(Cmd::EndPosition);
    QKeyEvent percent(QEvent::KeyPress, Qt::Key_Percent, Qt::ControlModifier | Qt::ShiftModifier, 14, 0, 0, "%");
    QApplication::sendEvent(frame().Client(), &percent);
    EXPECT_EQ(game().GetStoredPosition('5'), first);
}

TEST_F(FrameTest, ContextMenusHoldTheirItems)
{
    Start();
    auto texts = [](QMenu& menu) {
        QStringList list;
        for (QAction* action : menu.actions())
            list << (action->isSeparator() ? QString("-") : action->text());
        return list;
    };
    auto application = frame().ApplicationMenu();
    const QStringList a = texts(*application);
    EXPECT_EQ(a.front(), "About &Morvane");
    EXPECT_TRUE(a.contains("Set &Bookmark\tAlt+F2"));
    EXPECT_TRUE(a.contains("Mark Current Position as &Primary\tAlt+F3")) << "no primary node yet";
    game().SetPrimary(game().Current(), false);
    EXPECT_FALSE(texts(*frame().ApplicationMenu()).contains("Mark Current Position as &Primary\tAlt+F3"));
    for (QAction* action : application->actions()) {
        if (action->text().startsWith("Launch &UCI")) {
            EXPECT_FALSE(action->isEnabled());
        }
    }

    auto same = frame().BoardMenu(true, 0, 0);
    const QString corner = QString("%1%2").arg(QChar('a')).arg(n);
    EXPECT_TRUE(texts(*same).contains("Bookmark all Moves from '" + corner + "'"));
    EXPECT_TRUE(texts(*same).contains("Bookmark all '" + corner + "' Moves"));
    // The root has no neighbours and the squares agree: no separator before the arrows.
    const QStringList s = texts(*same);
    EXPECT_NE(s.at(s.indexOf("Arrow &Next Played Moves") - 1), "-");
    auto apart = frame().BoardMenu(false, 0, 0);
    EXPECT_FALSE(texts(*apart).join("|").contains("Bookmark all"));

    game().SetShownReversed(true);
    auto reversed = frame().BoardMenu(true, 0, 0);
    const QString far = QString("%1%2").arg(QChar('a' + n - 1)).arg(1);
    EXPECT_TRUE(texts(*reversed).contains("Bookmark all '" + far + "' Moves"));
}

TEST_F(FrameTest, AClickOnAnAlternativeShowsItsLineAndItsMenuOffersAtMostRemoveBranch)
{
    Start();
    EXPECT_EQ(frame().PaneMenu(false), nullptr) << "no node was clicked";
    EnterFirstMove();
    SMoveNode* first = game().Root()->Next();
    frame().RunCommand(Cmd::StartPosition);
    // A second Black opening move: any other legal step of an attacker.
    Board start;
    DefaultStartLayout(start);
    const std::vector<BoardMove> steps = OneSquareSteps(game().Rules(), start, Side::Black);
    const auto other = std::find_if(steps.begin(), steps.end(), [&](const BoardMove& m) { return m.to != first->to; });
    ASSERT_NE(other, steps.end());
    frame().BoardClick(ColumnOf(other->from), RowOf(other->from));
    frame().BoardClick(ColumnOf(other->to), RowOf(other->to));
    SMoveNode* second = game().Current();
    ASSERT_NE(second, first);
    frame().RunCommand(Cmd::StartPosition);
    frame().DrawTreePane();

    // The pane shows the older move as an alternative of the newer continuation.
    const SBox& pane = frame().Pane();
    QPoint point;
    ASSERT_TRUE(PanePointOf(first, point));
    const SPreviewLine* line = pane.LineAt(point.x() - pane.rect.left, point.y() - pane.rect.top);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->kind, PreviewLineKind::Alternatives);

    frame().OnLButtonDown(point);
    EXPECT_EQ(game().Current(), first);
    EXPECT_EQ(game().Root()->Next(), first) << "the clicked alternative became the shown continuation";
    EXPECT_EQ(frame().ClickedNode(), first);

    auto texts = [](QMenu& menu) {
        QStringList list;
        for (QAction* action : menu.actions())
            list << (action->isSeparator() ? QString("-") : action->text());
        return list;
    };
    auto alternatives = frame().PaneMenu(true);
    ASSERT_NE(alternatives, nullptr);
    EXPECT_EQ(texts(*alternatives), QStringList{"&Remove Branch"});
    auto moves = frame().PaneMenu(false);
    EXPECT_EQ(texts(*moves), (QStringList{"Add a Print &Diagram", "Set the &Game Result", "&Rate the Game Move",
                                          "Positional &Advantage", "-", "Make &Primary", "Set &Bookmark",
                                          "&Remove Branch"}));
}

TEST_F(FrameTest, AStartUpFileThatDoesNotExistIsReportedAndForgotten)
{
    Start({(folder / "missing.pgn").string()});
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "FrameWin::FrameWin ()");
    EXPECT_NE(reporter.boxes[0].text.find("The system cannot find the file."), std::string::npos);
    EXPECT_TRUE(frame().Collection().LoadedFileName().empty());
    EXPECT_EQ(frame().windowTitle(), "Morvane Editor");
}

TEST_F(FrameTest, AStartUpFileThatCannotBeReadLeavesTheEmptyGameAndNamesNoFile)
{
    const fs::path empty = folder / "empty.pgn";
    std::ofstream{empty};
    // Not even while the reader's box is up does the window name the file.
    std::vector<QString> titles;
    reporter.onBox = [&](const RecordingReporter::Box&) {
        if (holder && holder->frame)
            titles.push_back(holder->frame->windowTitle());
    };
    Start({empty.string()});
    reporter.onBox = nullptr;
    EXPECT_FALSE(reporter.boxes.empty()) << "the reader says why";
    ASSERT_FALSE(titles.empty());
    for (const QString& title : titles)
        EXPECT_EQ(title, "Morvane Editor");
    EXPECT_TRUE(frame().Collection().LoadedFileName().empty());
    EXPECT_EQ(frame().windowTitle(), "Morvane Editor");
    EXPECT_EQ(frame().Collection().GameCount(), 1u);
    EXPECT_EQ(game().Root()->Next(), nullptr);
}

TEST_F(FrameTest, NamesReadAsTheCollectionIsEncoded)
{
    const struct {
        const char* file;
        const char* black;
        const char* white;
        QString title;
    } cases[] = {
        {"utf8.pgn", "J\xC3\xB6rg", "Bo", QString::fromUtf16(u"utf8.pgn  J\u00F6rg / Bo")},
        {"cp1252.pgn", "J\xF6rg", "\x93" "Bo\x94", QString::fromUtf16(u"cp1252.pgn  J\u00F6rg / \u201CBo\u201D")},
    };
    for (const auto& c : cases) {
        const fs::path file = folder / c.file;
        std::ofstream(file, std::ios::binary)
            << "[Black \"" << c.black << "\"]\r\n[White \"" << c.white << "\"]\r\n\r\n*\r\n";
        Start({file.string()});
        EXPECT_EQ(frame().windowTitle(), c.title);
        Stop();
    }
}

TEST_F(FrameTest, SeveralFilesOnTheCommandLineLoadTheFirstAndListTheRest)
{
    const fs::path first = folder / "my games.pgn";
    std::ofstream(first) << "[Event \"One\"]\n\n*\n";
    Start({first.string(), "other.pgn", "   "});
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_NE(reporter.boxes[0].text.find("Unable to load multiple files."), std::string::npos);
    EXPECT_NE(reporter.boxes[0].text.find("other.pgn\r\n"), std::string::npos);
    EXPECT_EQ(frame().Collection().LoadedFileName(), first.string());
    EXPECT_EQ(frame().windowTitle(), "my games.pgn");
}

TEST_F(FrameTest, OpenEditSaveKeepsABackupAndTheFileReadsBack)
{
    // The first run writes a file of one move.
    Start();
    EnterFirstMove();
    const fs::path file = folder / "games.pgn";
    ASSERT_TRUE(frame().Collection().SaveAs(file.string(), false));
    Stop();
    const std::string firstVersion = ReadFile(file);

    // The second run opens it from the command line and adds a move.
    Start({file.string()});
    ASSERT_EQ(frame().Collection().LoadedFileName(), file.string());
    ASSERT_NE(game().Root()->Next(), nullptr);
    // The board shows the node the pane marks: the end of the displayed line.
    ASSERT_EQ(game().Current(), game().Root()->Next());
    EXPECT_EQ(frame().StatusText(), "White to move");
    frame().UpdateCommandStates();
    EXPECT_FALSE(frame().Action(Cmd::Save)->isEnabled());
    // White answers: the first defender that can step into an empty square next to it.
    Board board;
    PositionAtNode(game(), game().Current(), board);
    bool moved = false;
    for (int square = 0; square < SquareCount && !moved; ++square) {
        if (board[square] != DefenderMan)
            continue;
        for (int step : {-1, 1}) {
            const int column = ColumnOf(square) + step;
            if (column < 0 || column >= n || board[SquareIndex(column, RowOf(square))] != 0)
                continue;
            frame().BoardClick(ColumnOf(square), RowOf(square));
            frame().BoardClick(column, RowOf(square));
            moved = game().Current()->Prev() == game().Root()->Next();
            break;
        }
    }
    ASSERT_TRUE(moved) << frame().StatusText();
    ASSERT_TRUE(frame().Collection().IsModified());
    frame().RunCommand(Cmd::Save);
    EXPECT_FALSE(frame().Collection().IsModified());
    EXPECT_NE(frame().windowTitle().toStdString().find("games.pgn"), std::string::npos);
    const std::string backupFolder = app().backupFolder;
    Stop();

    // The backup holds the first version; the file reads back with both moves.
    std::vector<fs::path> backups;
    for (const auto& entry : fs::directory_iterator(backupFolder))
        backups.push_back(entry.path());
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(ReadFile(backups[0]), firstVersion);
    for (const auto& entry : fs::directory_iterator(backupFolder))
        fs::remove(entry.path());

    Start({file.string()});
    ASSERT_NE(game().Root()->Next(), nullptr);
    ASSERT_NE(game().Root()->Next()->Next(), nullptr);
    EXPECT_EQ(game().Root()->Next()->Next()->Next(), nullptr);
    EXPECT_FALSE(frame().Collection().IsModified());
}

// (A file in which no game is found is refused and leaves the games as they are.)
TEST_F(FrameTest, AReloadThatFindsOnlyAnEmptyGameLeavesNothingPointingIntoTheOldOnes)
{
    Start();
    EnterFirstMove();
    const fs::path file = folder / "games.pgn";
    ASSERT_TRUE(frame().Collection().SaveAs(file.string(), false));
    // The save read the file back: the pane shows the game as read.
    frame().SelectGame(0, false);
    QPoint point;
    ASSERT_TRUE(PanePointOf(game().Current(), point));
    frame().OnLButtonDown(point);
    ASSERT_NE(frame().ClickedNode(), nullptr);

    std::ofstream(file, std::ios::trunc) << "[Event \"Empty\"]\r\n\r\n*\r\n";
    reporter.answers = {MsgAnswer::Yes};
    frame().RunCommand(Cmd::ReLoad);
    EXPECT_EQ(frame().Collection().GameCount(), 1u);
    EXPECT_EQ(game().Tags()[SSGFDetails::Event], "Empty");
    EXPECT_EQ(game().Root()->Next(), nullptr);
    EXPECT_EQ(frame().ClickedNode(), nullptr);
    for (const SPreviewLine& line : frame().Pane().Preview().Lines())
        EXPECT_TRUE(!line.node || line.node == game().Root()) << "a pane line of a game that is gone";
}

TEST_F(FrameTest, ClosingWithUnsavedChangesAsksAndAFailedSaveKeepsTheWindow)
{
    Start();
    frame().show();
    EXPECT_TRUE(frame().close()) << "an unchanged collection closes without a question";
    EXPECT_TRUE(reporter.boxes.empty());

    Stop();
    Start();
    frame().show();
    EnterFirstMove();
    const fs::path file = folder / "ro" / "games.pgn";
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(frame().Collection().SaveAs(file.string(), false));
    frame().Collection().MarkModified();
    // The folder is gone and a plain file holds its name, so the save fails.
    fs::remove_all(file.parent_path());
    std::ofstream(file.parent_path()) << "in the way";
    reporter.answers = {MsgAnswer::Yes};
    EXPECT_FALSE(frame().close()) << "a failed save must not close the window";
    EXPECT_TRUE(frame().Collection().IsModified());
    reporter.answers = {MsgAnswer::No};
    EXPECT_TRUE(frame().close());
}

TEST_F(FrameTest, ASecondStartFindsWhatTheFirstLeft)
{
    Start({}, false);
    const QRect screen = frame().screen()->availableGeometry();
    frame().setGeometry(screen.x() + screen.width() / 10, screen.y() + screen.height() / 12,
                        screen.width() * 7 / 10, screen.height() * 7 / 10);
    QApplication::processEvents();
    const QRect placed = frame().geometry();
    frame().findChild<QToolBar*>("Navigation bar")->hide();
    app().settings.optionAH = 1;
    app().settings.arrowNext = 1;
    const int squareBefore = frame().SquareSize();
    Stop();

    Start({}, false);
    if (screen.width() >= 800 && screen.height() >= 600) {
        EXPECT_EQ(frame().geometry().topLeft(), placed.topLeft());
        EXPECT_EQ(frame().geometry().size(), placed.size());
        EXPECT_EQ(frame().SquareSize(), squareBefore);
    } else {
        // Below the least screen the editor is made for, the window may grow, on the screen, to hold the board.
        EXPECT_TRUE(screen.contains(frame().geometry()));
    }
    EXPECT_TRUE(frame().findChild<QToolBar*>("Navigation bar")->isHidden());
    EXPECT_FALSE(frame().findChild<QToolBar*>("Tool bar")->isHidden());
    EXPECT_EQ(app().settings.optionAH, 1);
    EXPECT_EQ(app().settings.arrowNext, 1);
    // The settings file spells the bar's value one way only.
    QSettings file("ostravinek", BuildName);
    EXPECT_EQ(file.value("Application/NavigationBar").toString(), "NO");
}

// Settings that cannot be written are named once, at the write, with the reason,
// whether the file or its folder refuses them; the program still ends as usual.
TEST_F(FrameTest, SettingsThatCannotBeWrittenAreReportedOnce)
{
    const QString file = QSettings("ostravinek", BuildName).fileName();
    const std::string folder = QFileInfo(file).absolutePath().toStdString();
    const struct {
        const char* what;
        bool fileIsAFolder; // else the file is there, as a former run left it
        int folderFlag;     // set on the file's folder while the settings are written, or 0
        int code;
    } cases[] = {
        // No user, not even the administrator, can write a folder where the file should be.
        {"a folder where the settings file should be", true, 0, EISDIR},
        {"a folder where nothing is made", false, FS_IMMUTABLE_FL, EPERM},
    };
    int skipped = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // What the case puts there goes, however the case ends: later tests write their settings there.
        const ScopeExit removePlanted([&] { QDir(QString::fromStdString(folder)).removeRecursively(); });
        Start({}, false);
        app().settings.optionAH = 1;
        QFile::remove(file);
        if (c.fileIsAFolder) {
            ASSERT_TRUE(QDir().mkpath(file));
        } else {
            ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
            QFile former(file);
            ASSERT_TRUE(former.open(QIODevice::WriteOnly));
            former.write("[Settings]\nOpenLast=YES\n");
        }
        FolderFlag flag(folder, c.folderFlag);
        if (c.folderFlag != 0 && !flag.Set()) {
            ++skipped;
            Stop();
            continue;
        }
        reporter.boxes.clear();
        Stop();
        flag.Clear();
        ASSERT_EQ(reporter.boxes.size(), 1u);
        EXPECT_EQ(reporter.boxes[0].caption, "WriteToINI()");
        EXPECT_EQ(reporter.boxes[0].text, "'" + file.toStdString() + "'\n\nThe settings could not be written.\n" +
                                              std::strerror(c.code) + "\nError Code is " + std::to_string(c.code));
    }

    // Written as usual: nothing to say.
    Start({}, false);
    reporter.boxes.clear();
    Stop();
    EXPECT_TRUE(reporter.boxes.empty());
    if (skipped > 0)
        GTEST_SKIP() << skipped << " cases need folder flags, which this file system or user cannot set";
}

TEST_F(FrameTest, OtherWindowsMakeAGameCurrentAndRenamePlayers)
{
    const fs::path file = folder / "two.pgn";
    std::ofstream(file, std::ios::binary) << "[Black \"Ann\"]\r\n\r\n*\r\n\r\n[Black \"Cy\"]\r\n\r\n*\r\n";
    Start({file.string()});
    EXPECT_EQ(frame().windowTitle(), "two.pgn  [1/2]  Ann /");
    frame().OnGoToGame(1);
    EXPECT_EQ(frame().Collection().CurrentIndex(), 1u);
    EXPECT_EQ(frame().windowTitle(), "two.pgn  [2/2]  Cy /");
    game().EditTag(SSGFDetails::White, "Di");
    frame().OnPlayerNamesChanged();
    EXPECT_EQ(frame().windowTitle(), "two.pgn  [2/2]  Cy / Di");
}

TEST_F(FrameTest, RecentFilesStandInTheFileMenu)
{
    Start();
    QMenu* file = frame().menuBar()->actions().front()->menu();
    ASSERT_NE(file, nullptr);
    auto visibleTexts = [file] {
        QStringList texts;
        for (QAction* action : file->actions())
            if (action->isVisible())
                texts << (action->isSeparator() ? QString("-") : action->text());
        return texts;
    };
    emit file->aboutToShow();
    QStringList texts = visibleTexts();
    const qsizetype placeholder = texts.indexOf("Recent File");
    ASSERT_GE(placeholder, 0) << "an empty list shows its place";
    EXPECT_EQ(texts.at(placeholder - 1), "-");
    EXPECT_EQ(texts.at(placeholder + 1), "-");

    app().settings.recentFiles.Add("/home/ann/games/tafl/club-2026.pgn");
    app().settings.recentFiles.Add("/g/b.pgn");
    emit file->aboutToShow();
    emit file->aboutToShow(); // made anew, not added twice
    texts = visibleTexts();
    EXPECT_FALSE(texts.contains("Recent File"));
    const qsizetype first = texts.indexOf("&1 /g/b.pgn");
    ASSERT_GE(first, 0) << texts.join("|").toStdString();
    EXPECT_EQ(texts.at(first + 1), "&2 /home/.../tafl/club-2026.pgn");
    EXPECT_EQ(texts.at(first + 2), "-");
    EXPECT_EQ(texts.count("&1 /g/b.pgn"), 1);
}

TEST_F(FrameTest, TheWindowHasTheBuildsPicture)
{
    Start();
    EXPECT_FALSE(frame().windowIcon().isNull());
}

TEST_F(FrameTest, TheFirstStartPlacesTheWindowByTheScreen)
{
    Start({}, false);
    const int w = app().screenWidth, h = app().screenHeight;
    const QRect r = frame().geometry();
    EXPECT_EQ(r.left(), w * 80 / 800);
    EXPECT_EQ(r.top(), h * 50 / 600);
}

// On a small screen (the test screen is 800 x 600) the first window and every
// restored one show the board whole with its texts, inside the screen: the
// board size is taken from the room there is, a stored one that no longer fits
// steps down, and settings that would leave the board no room give way.
TEST_F(FrameTest, TheFirstAndEveryRestoredWindowShowTheWholeBoard)
{
    if (QGuiApplication::primaryScreen()->availableGeometry().width() < 800 ||
        QGuiApplication::primaryScreen()->availableGeometry().height() < 600)
        GTEST_SKIP() << "a screen smaller than the least the editor is made for";
    auto boardWhole = [this](const char* when) {
        const FrameLayout& l = frame().Layout();
        const QSize need = frame().BoardAreaNeed(frame().SquareSize());
        EXPECT_GE(l.boardArea.Width(), need.width()) << when;
        EXPECT_GE(l.boardArea.Height(), need.height()) << when;
        EXPECT_GT(l.treePane.Width(), 0) << when << ": the game tree keeps some width";
        const QRect room = frame().screen()->availableGeometry();
        EXPECT_TRUE(room.contains(frame().geometry())) << when << ": the window on the screen";
        EXPECT_EQ(holder->strip->CellSize(), frame().SquareSize()) << when;
    };
    Start({}, false);
    boardWhole("first start");
    EXPECT_EQ(frame().geometry().topLeft(), QPoint(app().screenWidth * 80 / 800, app().screenHeight * 50 / 600))
        << "the first-run place stays";
    Stop();

    const struct {
        const char* name;
        RectRecord placement;
        const char* displayWidth;
        const char* squareSize;
    } stored[] = {
        {"left on a larger screen", {40, 30, 1800, 1050}, "350", "74"},
        {"a board size of its own", {80, 50, 720, 500}, "350", "60"},
        {"numbers edited by hand", {80, 50, 720, 500}, "-2147483648", "-2147483648"},
        {"the board's share near nothing", {80, 50, 720, 500}, "990", "42"},
    };
    for (const auto& c : stored) {
        SCOPED_TRACE(c.name);
        QSettings("ostravinek", BuildName).clear();
        {
            QtSettingsStore store;
            ApplicationSection section;
            section.windowPlacement.normalPosition = c.placement;
            SaveApplicationSettings(store, section);
            store.WriteString("Application", "Display Width", c.displayWidth);
            store.WriteString("Application", "SizeCHS", c.squareSize);
            store.Sync();
        }
        Start({}, false);
        boardWhole(c.name);
        Stop();
    }
}

// Splitter ratios stored out of range (by hand, or a pane dragged shut) start
// with each side of a bar at least a sixth of the window; ratios within that
// range are taken and kept as they are.
TEST_F(FrameTest, PanesNeverStartShut)
{
    const struct {
        const char* what;
        const char* vertical;                      // "Display Width" as stored
        const char* horizontal;                    // "Display Width HZ Post"
        const char *keptVertical, *keptHorizontal; // as written back at the exit
    } cases[] = {
        {"both panes shut", "0", "0", "166", "166"},
        {"ratios within the range", "400", "300", "400", "300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QSettings("ostravinek", BuildName).clear();
        {
            QtSettingsStore store;
            store.WriteString(ApplicationSectionName, "Display Width", c.vertical);
            store.WriteString(ApplicationSectionName, "Display Width HZ Post", c.horizontal);
            ASSERT_FALSE(store.Sync().has_value());
        }
        Start();
        const FrameLayout& layout = frame().Layout();
        const int width = frame().Client()->width();
        const int height = frame().Client()->height();
        const int t = layout.verticalBar.Width();
        EXPECT_GE(layout.treePane.Width(), (width - t) / 6 - 4);
        EXPECT_GE(layout.treePane.Height(), (height - t) / 2);
        ASSERT_TRUE(frame().CommentPane()->isVisible());
        EXPECT_GE(frame().CommentPane()->width(), (width - t) / 6 - 6);
        EXPECT_GE(frame().CommentPane()->height(), (height - t) / 6 - 6);
        EXPECT_GE(layout.boardArea.Width(), (width - t) / 6);
        Stop();
        QSettings file("ostravinek", BuildName);
        EXPECT_EQ(file.value("Application/Display Width").toString(), c.keptVertical);
        EXPECT_EQ(file.value("Application/Display Width HZ Post").toString(), c.keptHorizontal);
    }
}

TEST_F(FrameTest, APlacementOffEveryScreenGivesWayToTheFirstRunPlace)
{
    {
        QtSettingsStore store;
        ApplicationSection section;
        section.windowPlacement.normalPosition = {-9000, -9000, -8000, -8200};
        SaveApplicationSettings(store, section);
        store.Sync();
    }
    Start({}, false);
    EXPECT_EQ(frame().geometry().left(), app().screenWidth * 80 / 800);
    EXPECT_EQ(frame().geometry().top(), app().screenHeight * 50 / 600);
}

TEST_F(FrameTest, APlacementLargerThanTheScreenIsFittedInsideIt)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    {
        QtSettingsStore store;
        ApplicationSection section;
        section.windowPlacement.normalPosition = {area.left() + 100, area.top() + 100,
                                                  area.left() + 100 + area.width() * 13 / 8,
                                                  area.top() + 100 + area.height() * 17 / 10};
        SaveApplicationSettings(store, section);
        store.Sync();
    }
    Start({}, false);
    const QRect placed = frame().geometry();
    EXPECT_LE(placed.width(), area.width());
    EXPECT_LE(placed.height(), area.height());
    EXPECT_TRUE(area.contains(placed.topLeft())) << placed.left() << "," << placed.top();
}

// Drags a splitter bar with the mouse from its middle by (dx, dy).
void Drag(QWidget& bar, int dx, int dy)
{
    const QPointF from(bar.width() / 2.0, bar.height() / 2.0);
    const QPointF target = bar.mapToGlobal(from + QPointF(dx, dy));
    QMouseEvent press(QEvent::MouseButtonPress, from, bar.mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&bar, &press);
    // Each event is where the cursor is, seen from where the bar is by then.
    QMouseEvent move(QEvent::MouseMove, bar.mapFromGlobal(target), target, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&bar, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, bar.mapFromGlobal(target), target, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&bar, &release);
}

TEST_F(FrameTest, SplitterDragsMoveTheBarsAndTheBoardStaysInItsArea)
{
    Start();
    QList<SDragBar*> bars = frame().Client()->findChildren<SDragBar*>();
    ASSERT_EQ(bars.size(), 2);
    SDragBar& vertical = *(bars[0]->IsVertical() ? bars[0] : bars[1]);
    SDragBar& horizontal = *(bars[0]->IsVertical() ? bars[1] : bars[0]);

    // The board's area shrinks below the board's width: nothing of the board
    // may be painted right of the bar.
    const int left = frame().Layout().verticalBar.left;
    Drag(vertical, 200 - left, 0);
    const FrameLayout& layout = frame().Layout();
    EXPECT_EQ(layout.verticalBar.left, 200);
    EXPECT_EQ(vertical.x(), 200);
    ASSERT_LT(layout.boardArea.Width(), n * frame().SquareSize());
    const QImage& buffer = frame().BackBuffer();
    const QImage& background = app().background.Surface()->Image();
    const QPoint below(layout.verticalBar.right + 8, layout.horizontalBar.bottom + 8);
    const qreal ratio = buffer.devicePixelRatio();
    EXPECT_EQ(buffer.pixelColor(below * ratio), background.pixelColor(below));

    // The horizontal bar dragged to the very top keeps a ratio of 5/6.
    Drag(horizontal, 0, -2000);
    const int t = layout.horizontalBar.Height();
    const int expectedTop = frame().Client()->height() - t - int((frame().Client()->height() - t) * (5.0 / 6.0));
    EXPECT_EQ(frame().Layout().horizontalBar.top, expectedTop);
}

TEST_F(FrameTest, TheBackBufferHoldsTheScreensPixels)
{
    Start();
    const QImage& buffer = frame().BackBuffer();
    const qreal ratio = frame().Client()->devicePixelRatioF();
    EXPECT_EQ(buffer.devicePixelRatio(), ratio);
    EXPECT_EQ(buffer.width(), qRound(frame().Client()->width() * ratio));
    EXPECT_EQ(buffer.height(), qRound(frame().Client()->height() * ratio));
    EXPECT_EQ(app().strip->Surface().Image().devicePixelRatio(), ratio) << "the squares are as dense as the screen";
    EXPECT_EQ(frame().Pane().Surface().devicePixelRatio(), ratio) << "and so is the pane's text";
    // The board's corner square is painted where the layout puts it.
    const QPoint corner((frame().Layout().boardX + 1) * ratio, (frame().Layout().boardY + 1) * ratio);
    EXPECT_NE(buffer.pixelColor(corner), QColor(Qt::lightGray)) << "nothing was painted there";
}

// A file dialog, once it has read its folder of `entries` files and folders,
// shows the name, size, type and date of each whole, and lies on the screen.
void ExpectEveryColumnWhole(QFileDialog& dialog, int entries)
{
    // The view's own measure of what a column shows.
    const QAbstractItemView* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    const QHeaderView& header = *static_cast<const QTreeView*>(view)->header();
    for (int wait = 0; wait < 1000 && view->model()->rowCount(view->rootIndex()) < entries; ++wait) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
    ASSERT_EQ(view->model()->rowCount(view->rootIndex()), entries);
    for (int settle = 0; settle < 20; ++settle)
        QApplication::processEvents();
    const QRect screen = dialog.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(dialog.frameGeometry()))
        << dialog.frameGeometry().width() << "x" << dialog.frameGeometry().height();
    // Below the least screen the editor is made for, the name column may give way.
    if (screen.width() < 800 || screen.height() < 600)
        return;
    for (int column = 0; column < 4; ++column) {
        SCOPED_TRACE(header.model()->headerData(column, Qt::Horizontal).toString().toStdString());
        EXPECT_FALSE(header.isSectionHidden(column));
        EXPECT_GE(header.sectionSize(column), view->sizeHintForColumn(column));
        EXPECT_GE(header.sectionSize(column), header.sectionSizeHint(column));
    }
    EXPECT_LE(header.length(), view->viewport()->width()) << "every column in sight";
}

TEST_F(FrameTest, FileDialogsShowEveryColumnWhole)
{
    // A collection, a larger one and a folder, all changed late on a December night.
    const fs::path collection = folder / "club.pgn";
    std::ofstream(collection, std::ios::binary) << "[Black \"Ann\"]\r\n\r\n*\r\n";
    std::ofstream(folder / "archive of the nordic club.pgn", std::ios::binary) << std::string(158900, ' ');
    fs::create_directory(folder / "older");
    const auto late = std::chrono::file_clock::from_sys(std::chrono::sys_seconds(
        std::chrono::seconds(QDateTime(QDate(2026, 12, 28), QTime(23, 58, 58)).toSecsSinceEpoch())));
    for (const char* name : {"club.pgn", "archive of the nordic club.pgn", "older"})
        fs::last_write_time(folder / name, late);
    Start({collection.string()}, false);

    for (const auto& [what, command] : {std::pair{"open", int(Cmd::Load)}, std::pair{"save", int(Cmd::SaveAs)},
                                        std::pair{"import", int(Cmd::Import)}}) {
        SCOPED_TRACE(what);
        bool shown = false;
        WhenModal<QFileDialog>([&shown](QFileDialog& dialog) {
            shown = true;
            ExpectEveryColumnWhole(dialog, 3);
            dialog.reject();
        });
        frame().RunCommand(command);
        EXPECT_TRUE(shown);
    }
}

TEST_F(FrameTest, CtrlAAndCtrlXAreTheWindowsKeys)
{
    Start();
    EXPECT_TRUE(frame().Action(Cmd::SaveAs)->shortcuts().contains(QKeySequence("Ctrl+A")));
    ASSERT_NE(frame().Action(Cmd::Export), nullptr);
    EXPECT_TRUE(frame().Action(Cmd::Export)->shortcuts().contains(QKeySequence("Ctrl+X")));
    for (QAction* action : frame().actions())
        EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
}

} // namespace
