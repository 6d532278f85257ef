// The annotation commands driven through the main window offscreen, with a
// scripted reporter and choice dialog.

#include "app/application.h"
#include "support/collection_stand_in.h"
#include "frame/annotation_prompts.h"
#include "frame/command_table.h"
#include "frame/comment_pane.h"
#include "frame/frame_win.h"
#include "game/annotation_edits.h"
#include "game/annotations.h"
#include "game/grid_frame.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTextCursor>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Answers each choice prompt from the fixture's queue of codes, front first: an empty queue or a
// negative code gives no choice, as a cancelled dialog would, and a negative code is used up so
// the next code answers the next prompt. The queue is held by reference, so a test that assigns
// new codes to `choices` changes what the next command is given, and a count left in the queue
// shows whether a prompt was asked at all.
struct ScriptedChoices : AnnotationPrompts {
    explicit ScriptedChoices(std::deque<int>& answers) : answers(answers) {}
    // The choice mode is ignored: every kind of prompt draws from the same queue.
    std::optional<int> AskChoice(ChoiceMode) override
    {
        // An empty queue and a leading negative code both cancel; only the negative one is
        // removed.
        if (answers.empty() || answers.front() < 0) {
            if (!answers.empty())
                answers.pop_front();
            return std::nullopt;
        }
        const int code = answers.front();
        answers.pop_front();
        return code;
    }
    // Refers to the fixture's member, so the fixture must outlive the prompts that SetUp hands to
    // the window.
    std::deque<int>& answers;
};

class FrameAnnotateTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The scripted prompts are installed before any command runs, so no real dialog can open
        // during a test.
        frame().SetAnnotationPrompts(std::make_unique<ScriptedChoices>(choices));
        PlayMoves(3);
        // Clearing the modified mark after the moves are played lets each test read IsModified as
        // the effect of its own commands alone.
        CollectionStandIn::SetUnmodified(frame().Collection());
    }

    std::deque<int> choices;
};

TEST_F(FrameAnnotateTest, AResultElsewhereOnTheLineIsMovedOnlyAfterYes)
{
    struct Case {
        const char* name;
        // The reporter's answer to the question about a result found elsewhere on the line.
        MsgAnswer answer;
        // The scripted choice code; -1 cancels the dialog.
        int choice;
        GameResult earlier, last; // the results afterwards
        // The number of message boxes the command is expected to show.
        std::size_t questions;
    };
    for (const Case& c :
         {Case{"no keeps both", MsgAnswer::No, 2, GameResult::WhiteWins, GameResult::None, 1},
          Case{"yes moves it", MsgAnswer::Yes, 2, GameResult::None, GameResult::BlackWins, 1},
          Case{"none asks nothing", MsgAnswer::Yes, 0, GameResult::WhiteWins, GameResult::None, 0},
          Case{"cancel changes nothing", MsgAnswer::Yes, -1, GameResult::WhiteWins, GameResult::None, 0}}) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same marks: a result on the first move and none on the last.
        SetResultMark(model(), moves[0], GameResult::WhiteWins);
        SetResultMark(model(), moves[2], GameResult::None);
        reporter.boxes.clear();
        reporter.answers = {c.answer};
        choices = {c.choice};
        frame().RunCommand(Cmd::GameResult);
        EXPECT_EQ(GetResultMark(model(), moves[0]), c.earlier);
        EXPECT_EQ(GetResultMark(model(), moves[2]), c.last);
        EXPECT_EQ(reporter.boxes.size(), c.questions);
        // The queued answer is cleared here because the cases that ask nothing leave it unused,
        // and it would otherwise answer a later question.
        reporter.answers.clear();
    }
}

TEST_F(FrameAnnotateTest, RatingsAssessmentsAndThePrintMarkMarkTheCollection)
{
    // Consumed in order: 5 answers the rating prompt, giving Interesting, and 4 answers the
    // assessment prompt, giving WhiteSlight.
    choices = {5, 4};
    frame().RunCommand(Cmd::RateMove);
    frame().RunCommand(Cmd::PositionalAdvantage);
    EXPECT_EQ(GetMoveRating(model(), moves[2]), MoveRating::Interesting);
    EXPECT_EQ(GetAssessment(model(), moves[2]), Assessment::WhiteSlight);
    EXPECT_TRUE(frame().Collection().IsModified());
    EXPECT_TRUE(game().StateFlags() & StateTreeChanged);

    frame().RunCommand(Cmd::PrintDiagram);
    EXPECT_TRUE(moves[2]->marks & MarkPrintDiagram);
    // The print-diagram action's text changes with the mark on the current move, so the menu
    // offers removal only while the mark is set.
    EXPECT_TRUE(frame().Action(Cmd::PrintDiagram)->text().startsWith("Remove Print &Diagram"));
    frame().RunCommand(Cmd::PrintDiagram);
    EXPECT_FALSE(moves[2]->marks & MarkPrintDiagram);
    EXPECT_TRUE(frame().Action(Cmd::PrintDiagram)->text().startsWith("Add a Print &Diagram"));
}

// The " **" after the file name and after the players round the board say that
// there is something to save: the first edit after a save must show them.
TEST_F(FrameAnnotateTest, TheChangeMarksRoundTheBoardAppearWithTheFirstAnnotation)
{
    // Each edit goes through a different path, and each must both mark the collection modified and
    // redraw the texts round the board.
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"comment", [this] { frame().SetComment(game().Current(), "A sharp move"); }},
        {"bookmark", [this] { frame().RunCommand(Cmd::SetBookmark); }},
        {"print diagram", [this] { frame().RunCommand(Cmd::PrintDiagram); }},
        {"primary", [this] { frame().RunCommand(Cmd::MarkPrimary); }},
        {"result", [this] { choices = {2}; frame().RunCommand(Cmd::GameResult); }},
        {"stored position", [this] { frame().OnKeyDown(Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier); }},
    };
    // A player name and a file name give the texts round the board something to show next to the
    // change marks.
    game().EditTag(SSGFDetails::Black, "Ann");
    CollectionStandIn::SetLoadedFileName(frame().Collection(), "games.pgn");
    for (const auto& [name, edit] : edits) {
        CollectionStandIn::SetUnmodified(frame().Collection());
        // Only the tree-changed flag is cleared, so each edit starts from an unchanged tree while
        // the game's other state flags are kept.
        game().RestoreState(std::uint8_t(game().StateFlags() & ~StateTreeChanged));
        // Drawing first puts the unmodified texts into the back buffer.
        frame().DrawBoard();
        edit();
        ASSERT_TRUE(frame().Collection().IsModified()) << name;
        // The buffer is copied after the edit and then the texts are drawn again; if the edit left
        // stale texts, the fresh drawing differs from the copy.
        const QImage shown = frame().BackBuffer().copy();
        frame().DrawBoardText();
        EXPECT_EQ(shown, frame().BackBuffer()) << name << ": the texts round the board are out of date";
    }
}

TEST_F(FrameAnnotateTest, BookmarkCommandsReportInTheSingularAndThePlural)
{
    // With no bookmark the command is disabled, so it shows no box.
    frame().RunCommand(Cmd::DeleteAllBookmarks); // disabled without a bookmark: nothing to say
    EXPECT_TRUE(reporter.boxes.empty());
    frame().RunCommand(Cmd::SetBookmark);
    frame().RunCommand(Cmd::DeleteAllBookmarks);
    // Two boxes are expected after setting and deleting one bookmark; the second holds the
    // singular report.
    ASSERT_EQ(reporter.boxes.size(), 2u);
    EXPECT_EQ(reporter.boxes[1].caption, "RemoveBookmarks()");
    EXPECT_EQ(reporter.boxes[1].text, "1 bookmark deleted");
    EXPECT_TRUE(game().Bookmarks().empty());
}

TEST_F(FrameAnnotateTest, CommentRemovalsCountAndAskFirst)
{
    game().SetComment(moves[0], "one", true);
    game().SetComment(moves[1], "two", true);
    // The first run is declined with No, so the first move keeps its comment; the second run has
    // no queued answer left and deletes both comments.
    reporter.answers = {MsgAnswer::No};
    frame().RunCommand(Cmd::RemoveCommentsCurrentGame);
    EXPECT_TRUE(GetComment(model(), moves[0]));
    frame().RunCommand(Cmd::RemoveCommentsCurrentGame);
    EXPECT_EQ(reporter.boxes.back().text, "2  comments were found and deleted");
    EXPECT_FALSE(GetComment(model(), moves[1]));
    // After the current game's comments are gone, the all-games command finds none in a collection
    // whose other games have none.
    frame().RunCommand(Cmd::RemoveCommentsAllGames);
    EXPECT_EQ(reporter.boxes.back().text, "No comments were found");
}

// A right click on a screen square of the board, its menu dismissed.
void RightClickSquare(FrameWin& frame, int column, int row)
{
    // Aims at the centre of a screen square; for example with a square size of 40, boardX 10 and
    // column 2, x is 10 + 80 + 20 = 110.
    const int size = frame.SquareSize();
    const QPoint point(frame.Layout().boardX + column * size + size / 2, frame.Layout().boardY + row * size + size / 2);
    // The zero-delay timer runs only once the event loop turns, which lets it close the popup menu
    // that the right click opens.
    QTimer::singleShot(0, [] {
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    });
    frame.OnRButtonDown(point);
    frame.OnRButtonUp(point);
}

TEST_F(FrameAnnotateTest, BookmarksBySquareCountBoardSquaresOnAReversedBoardAndSkipNullMoves)
{
    // Showing the board reversed checks that screen squares are turned into board squares before
    // the moves are searched.
    game().SetShownReversed(true);
    frame().DrawBoard();
    // Screen square (n-1, n-1) is board square 0, the squares of the root's null move.
    RightClickSquare(frame(), n - 1, n - 1);
    frame().RunCommand(Cmd::BookmarkMovesToSquare);
    ASSERT_FALSE(reporter.boxes.empty());
    EXPECT_EQ(reporter.boxes.back().caption, "CmBMPlayedTo()");
    EXPECT_EQ(reporter.boxes.back().text, "No moves have been played to square a" + std::to_string(n));
    EXPECT_TRUE(game().Bookmarks().empty());

    // The screen square of the first move's target, turned, finds that move.
    const int to = moves[0]->to;
    // Counts the moves on the main line played to the same square, so that the expected report
    // matches any repeat visits as well as the first move.
    int expected = 0;
    for (SMoveNode* node = game().Root()->Next(); node; node = node->Next())
        expected += node->to == to;
    RightClickSquare(frame(), n - 1 - ColumnOf(to), n - 1 - RowOf(to));
    frame().RunCommand(Cmd::BookmarkMovesToSquare);
    // The report switches between singular and plural wording on the count.
    EXPECT_EQ(reporter.boxes.back().text, expected == 1 ? std::string("1 bookmark has been added")
                                                        : std::to_string(expected) + " bookmarks have been added");
    EXPECT_TRUE(game().GetBookmarkNumber(moves[0]));
    EXPECT_FALSE(game().GetBookmarkNumber(game().Root()));
    EXPECT_TRUE(frame().Collection().IsModified());
    EXPECT_TRUE(game().StateFlags() & StateTreeChanged);

    // Played From adds only moves not bookmarked yet: the first move again once its mark is gone.
    DeleteAllBookmarksEdit(game());
    const int from = moves[0]->from;
    RightClickSquare(frame(), n - 1 - ColumnOf(from), n - 1 - RowOf(from));
    frame().RunCommand(Cmd::BookmarkMovesFromSquare);
    EXPECT_EQ(reporter.boxes.back().caption, "CmBMPlayedFrom()");
    EXPECT_EQ(reporter.boxes.back().text, "1 bookmark has been added");
}

TEST_F(FrameAnnotateTest, RemovingTheCommentsOfAllGamesReadsTheUnreadOnesFirst)
{
    namespace fs = std::filesystem;
    // The process id keeps the file name apart from other runs writing to the same temporary
    // folder.
    const fs::path file = fs::temp_directory_path() / ("ulmar_annotate_" + std::to_string(::getpid()) + ".pgn");
    // Three games each with a comment on the root; the third game carries two braced comments.
    std::ofstream(file, std::ios::binary) << "[Event \"a\"]\r\n\r\n{first} *\r\n\r\n"
                                             "[Event \"b\"]\r\n\r\n{second} *\r\n\r\n"
                                             "[Event \"c\"]\r\n\r\n{third} {and more} *\r\n";
    CollectionStandIn::SetUnmodified(frame().Collection());
    CollectionStandIn::SetLoadedFileName(frame().Collection(), file.string());
    frame().RunCommand(Cmd::ReLoad);
    ASSERT_EQ(frame().Collection().GameCount(), 3u);
    // The third game is still unparsed after reloading, so its comments can only be counted if the
    // command reads it first.
    ASSERT_FALSE(frame().Collection().Game(2)->MovesParsed());
    EXPECT_EQ(frame().CommentPane()->Edit()->toPlainText(), "first");

    reporter.boxes.clear();
    frame().RunCommand(Cmd::RemoveCommentsAllGames);
    // Two boxes are expected; the second is the report with the count.
    ASSERT_EQ(reporter.boxes.size(), 2u);
    EXPECT_EQ(reporter.boxes[1].text, "3  comments were found and deleted");
    EXPECT_TRUE(frame().CommentPane()->Edit()->toPlainText().isEmpty());
    EXPECT_TRUE(frame().Collection().IsModified());

    // A new comment on a node that had one is the only text it has.
    frame().CommentPane()->Edit()->insertPlainText("new");
    frame().RunCommand(Cmd::Save);
    frame().RunCommand(Cmd::ReLoad);
    ASSERT_EQ(frame().Collection().GameCount(), 3u);
    const auto text = GetComment(model(), game().Root());
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "new");
    // The second and third games must come back with no comments after the save and reload.
    for (std::size_t i = 1; i < 3; ++i) {
        frame().SelectGame(i, false);
        EXPECT_FALSE(HasComments(game())) << "game " << i + 1;
    }
    // The save leaves backups that would otherwise be counted by later tests.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(holder->backupFolder, error))
        fs::remove(entry.path(), error);
    fs::remove(file);
}

TEST_F(FrameAnnotateTest, LinesAddedUnderTheCurrentMoveOnTheLastVisibleRowAreScrolledIntoView)
{
    // A tree longer than the pane: every move carries a comment line.
    for (int i = 0; i < 30; ++i)
        ASSERT_NE(Play(), nullptr);
    // A comment on every move gives each node an extra row, making the tree longer than the pane.
    for (SMoveNode* node = game().Root()->Next(); node; node = node->Next())
        game().SetComment(node, "a comment", true);
    frame().UpdateTreePane();
    frame().SelectMove(game().Root(), false);
    // The root is selected first so that choosing the move two before the insertion point is a
    // real change of selection.
    frame().SelectMove(game().InsertionPoint()->Prev()->Prev(), false);

    // The user scrolls until the current move's line is the last row in view.
    auto toLastRow = [&] {
        frame().ScrollTreePane(SBox::Scroll::Top);
        for (int i = 0; i < 200 && frame().Pane().RowsBelowCurrent() != 0; ++i)
            frame().ScrollTreePane(SBox::Scroll::LineDown);
        return frame().Pane().RowsBelowCurrent() == 0 && frame().Pane().FollowsCurrent();
    };
    ASSERT_TRUE(toLastRow());
    frame().RunCommand(Cmd::PrintDiagram);
    ASSERT_TRUE(game().Current()->marks & MarkPrintDiagram);
    // The diagram mark adds two lines under the move, and both must be scrolled into view.
    EXPECT_GE(frame().Pane().RowsBelowCurrent(), 2) << "the diagram's two lines";

    ASSERT_TRUE(toLastRow());
    frame().CommentPane()->Edit()->moveCursor(QTextCursor::End);
    frame().CommentPane()->Edit()->insertPlainText(" and more");
    // Stores the field's text directly, as leaving the pane would.
    frame().CommentPane()->StoreComment();
    EXPECT_EQ(*GetComment(model(), game().Current()), "a comment and more");
    // The node carries its diagram's marker line as well as the comment.
    EXPECT_GE(frame().Pane().RowsBelowCurrent(), 4);
}

} // namespace

namespace {

TEST_F(FrameAnnotateTest, TheRootTakesNoRatingAssessmentOrResultWhateverAsks)
{
    struct Case {
        const char* name;
        std::function<void(FrameWin&, SMoveNode*)> ask; // a command's way to the edit, on a node
    };
    const Case cases[] = {
        {"result", [](FrameWin& f, SMoveNode* node) { f.CmResult(node); }},
        {"rating", [](FrameWin& f, SMoveNode* node) { f.AskMoveRating(node); }},
        {"assessment", [](FrameWin& f, SMoveNode* node) { f.AskAssessment(node); }},
    };
    SMoveNode* root = game().Root();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A single code is queued; if the edit refuses the root without asking, the code is still
        // in the queue afterwards.
        choices = {1};
        c.ask(frame(), root);
        EXPECT_EQ(choices.size(), 1u) << "no choice was asked";
        EXPECT_EQ(GetMoveRating(model(), root), MoveRating::None);
        EXPECT_EQ(GetAssessment(model(), root), Assessment::None);
        EXPECT_EQ(GetResultMark(model(), root), GameResult::None);
        EXPECT_FALSE(frame().Collection().IsModified());
    }
    // The keys and buttons reach the same edits through the command, which is disabled on the root.
    frame().RunCommand(Cmd::StartPosition);
    // The same edits reached through the commands must also leave the code unused, because the
    // commands are disabled on the root.
    for (int command : {Cmd::GameResult, Cmd::RateMove, Cmd::PositionalAdvantage}) {
        SCOPED_TRACE(command);
        choices = {1};
        frame().RunCommand(command);
        EXPECT_EQ(choices.size(), 1u);
        EXPECT_FALSE(frame().Action(command)->isEnabled());
    }
    // One move on, the same commands ask and set.
    frame().RunCommand(Cmd::NextPosition);
    // On the first move the rating prompt takes code 1, which gives Good.
    choices = {1};
    frame().RunCommand(Cmd::RateMove);
    EXPECT_TRUE(choices.empty());
    EXPECT_EQ(GetMoveRating(model(), game().Current()), MoveRating::Good);
}

} // namespace

namespace {

// A pane of six rows: the window made as short as that takes.
bool MakeSixRowPane(FrameWin& frame)
{
    // The window never gets smaller than the board: the smallest board lets it be short.
    for (int i = 0; i < 20; ++i)
        frame.RunCommand(Cmd::SizeDown);
    // Resizes the window to the given height, lets the layout settle, redraws the tree pane and
    // returns how many rows it shows.
    auto rowsAt = [&frame](int height) {
        frame.resize(1100, height);
        QApplication::processEvents();
        frame.DrawTreePane();
        return frame.Pane().VisibleCount();
    };
    int height = 700;
    // Shrinks in steps of 12 pixels until at most six rows show, then grows 2 pixels at a time
    // until at least six do; the result is true only when exactly six rows show.
    while (height > 150 && rowsAt(height) > 6)
        height -= 12;
    while (height < 700 && rowsAt(height) < 6)
        height += 2;
    return frame.Pane().VisibleCount() == 6;
}

TEST_F(FrameAnnotateTest, ASixRowPaneKeepsTheLinesAddedUnderTheCurrentMoveInView)
{
    // The window never gets smaller than the board: the comment field takes most
    // of the height, so that the pane above it can be short.
    Stop();
    // The setting is written while the application is stopped, so the window made by Start reads
    // it.
    QSettings("ostravinek", BuildName).setValue(QStringLiteral("%1/Display Width HZ Post").arg(ApplicationSectionName), 750);
    Start();
    // The scripted prompts are installed again after the restart, because the prompts set in SetUp
    // belonged to the window that was stopped.
    frame().SetAnnotationPrompts(std::make_unique<ScriptedChoices>(choices));
    for (int i = 0; i < 20; ++i)
        ASSERT_NE(Play(), nullptr);
    ASSERT_TRUE(MakeSixRowPane(frame()));
    // The twelfth move leaves moves both above and below it in the tree.
    SMoveNode* node = game().Root();
    for (int i = 0; i < 12; ++i)
        node = node->Next();
    struct Case {
        const char* name;
        int rowsBelow;  // where the user scrolled the current move's line: the rows under it
        bool diagram;   // Ctrl+D, else a comment typed
        bool bookmarked;
        int linesAdded; // the rows that must be in view under the line afterwards
    };
    const Case cases[] = {
        {"diagram on the last row", 0, true, false, 2},
        {"diagram on the next to last row", 1, true, false, 2},
        {"comment on the last row", 0, false, false, 2},
        {"comment on the next to last row", 1, false, false, 2},
        {"comment on a bookmarked move on the last row", 0, false, true, 4},
        {"comment on a bookmarked move, two rows under it", 2, false, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame().SelectMove(node, false);
        // Each case resets the move: no diagram, no comment, and the bookmark only where the case
        // asks for it.
        EditPrintDiagram(game(), node, false);
        RemoveComment(game(), node);
        if (c.bookmarked != game().GetBookmarkNumber(node).has_value())
            ToggleBookmark(game(), node);
        frame().UpdateTreePane();
        frame().ScrollTreePane(SBox::Scroll::Top);
        // Scrolls down at most 100 lines until the move's line has the case's number of rows below
        // it.
        for (int i = 0; i < 100 && frame().Pane().RowsBelowCurrent() != c.rowsBelow; ++i)
            frame().ScrollTreePane(SBox::Scroll::LineDown);
        ASSERT_EQ(frame().Pane().RowsBelowCurrent(), c.rowsBelow);
        ASSERT_TRUE(frame().Pane().FollowsCurrent());
        if (c.diagram) {
            frame().RunCommand(Cmd::PrintDiagram);
        } else {
            frame().SetComment(node, "a new comment"); // as the comment pane stores what was typed
        }
        // Checks that the intended edit took place: a diagram case leaves the move without a
        // comment, a comment case gives it one.
        ASSERT_EQ(c.diagram, !GetComment(model(), node));
        EXPECT_GE(frame().Pane().RowsBelowCurrent(), c.linesAdded);
    }
}

} // namespace
