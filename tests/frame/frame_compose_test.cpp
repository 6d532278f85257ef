// The compose command through the main window offscreen: the composer is driven
// by a script, its question answered by script or by the real question
// dialog, and each outcome checked in the tree, after a save and after a reload.

#include "app/application.h"
#include "support/collection_stand_in.h"
#include "dialogs/compose_dialog.h"
#include "dialogs/composition_options_dialog.h"
#include "frame/command_table.h"
#include "frame/compose_prompts.h"
#include "frame/client_view.h"
#include "frame/frame_win.h"
#include "frame/preview_window.h"
#include "game/annotations.h"
#include "game/fen_extras.h"
#include "game/grid_frame.h"
#include "game/tree_invariants.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

// The composer run by a script in place of the user; the question answered from
// a queue, where -1 opens the real question and presses Esc in it.
struct ScriptedCompose : ComposePrompts {
    // Counts the run, then lets the script act on the composer and returns whatever result it
    // leaves there; with no script set, the composer is returned untouched.
    int RunComposer(SDlgCompose& composer) override
    {
        ++runs;
        if (script)
            script(composer);
        return composer.result();
    }
    // Each call takes the front of the queue, and an empty queue answers 2; a non-negative answer
    // is returned directly, while -1 builds the real question dialog, sends it Esc and returns the
    // choice the dialog reports after that.
    int AskCompositionChoice(QWidget& parent) override
    {
        ++questions;
        const int answer = answers.empty() ? 2 : answers.front();
        if (!answers.empty())
            answers.pop_front();
        if (answer >= 0)
            return answer;
        SDlgBoardComposition question(&parent);
        // New game is ticked first, so the returned choice shows what Esc does to a selection that
        // was already made.
        question.newGame->setChecked(true);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&question, &escape);
        return question.ChoiceMade();
    }
    // Declining the FEN question means no position reaches the frame by that route in these tests.
    bool AskFEN(QWidget&, std::string&) override { return false; }

    // Acts on the composer in place of the user; when empty the composer is returned as it stands.
    std::function<void(SDlgCompose&)> script;
    // Consumed front first, one entry per question asked.
    std::deque<int> answers;
    // Read back by the tests; the new-game test resets questions between its rounds.
    int runs = 0;
    int questions = 0;
};

// sendEvent delivers the press synchronously, so the composer has handled the key before the
// script goes on.
void Press(SDlgCompose& composer, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&composer, &event);
}

class FrameComposeTest : public WindowFixture {
protected:
    FrameComposeTest() : WindowFixture({.folder = "ulmar_compose"}) {}
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The frame takes ownership of the prompts; the fixture keeps only a raw pointer for
        // reading counters and setting answers.
        auto prompts = std::make_unique<ScriptedCompose>();
        scripted = prompts.get();
        frame().SetComposePrompts(std::move(prompts));
        // Three moves put the current node past the root, which the Esc test relies on when it
        // expects the composition at depth 4.
        PlayMoves(3);
        // Clearing the modified state after the moves means later IsModified checks see only what
        // composing did.
        CollectionStandIn::SetUnmodified(frame().Collection());
    }

    // A composer script: a man of the side to move on the first empty screen
    // square of the top row, White to move, then Accept.
    void ComposeAndAccept(std::deque<int> answers)
    {
        scripted->answers = std::move(answers);
        scripted->script = [this](SDlgCompose& composer) {
            ComposeModel& m = composer.Model();
            int column = 0;
            // Scans the top row left to right for an empty square, stopping at the last column
            // even if that one is occupied.
            while (column < n - 1 && m.position.board[m.BoardSquare(column, 0)])
                ++column;
            composer.ClickSquare(column, 0, false);
            // The colour button is clicked only when the side to move is not already White.
            if (m.position.sideToMove != Side::White)
                composer.colourButton->click();
            Press(composer, Qt::Key_P);
            // The board is captured before Accept, so the tests compare the frame against exactly
            // what the composer held.
            composed = m.position.board;
            // Accept is pressed up to three times, stopping once the composer reports Accepted or
            // the answer queue is empty; with {-1, 1} the first Accept meets Esc and the second
            // takes answer 1.
            for (int tries = 0; tries < 3 && composer.result() != QDialog::Accepted && !scripted->answers.empty();
                 ++tries)
                composer.accept();
        };
        // The Compose command reaches the script through RunComposer, and the tests read runs to
        // confirm a single pass.
        frame().RunCommand(Cmd::Compose);
    }

    // Saves as the file, loads it again and makes the game at the index current.
    void SaveAndReload(const fs::path& file, std::size_t index)
    {
        // Both steps are asserted, so a failed save stops the test before the reload checks could
        // read stale data.
        ASSERT_TRUE(frame().Collection().SaveAs(file.string(), false));
        ASSERT_TRUE(frame().Collection().ReLoad(file.string(), true));
        frame().SelectGame(index, false);
        // The tree checks run on the reloaded collection as well, not only on the one in memory.
        EXPECT_THAT(game_invariants::CheckCollection(model()), IsEmpty());
    }

    // Non-owning pointer to the prompts handed to the frame in SetUp.
    ScriptedCompose* scripted = nullptr;
    Board composed{};
};

TEST_F(FrameComposeTest, AcceptedAsANewGame)
{
    // Each file type gets a round, and game 0 is reselected each time; in both rounds the new game
    // is expected at index 1, right after the selected game.
    for (const char* name : {"new.ech", "new.pgn"}) {
        SCOPED_TRACE(name);
        frame().SelectGame(0, false);
        const std::size_t games = frame().Collection().GameCount();
        // Answer 0 gives the new-game outcome, and the queue is then empty, so only one question
        // is asked.
        ComposeAndAccept({0});
        EXPECT_EQ(scripted->questions, 1);
        ASSERT_EQ(frame().Collection().GameCount(), games + 1);
        EXPECT_EQ(frame().Collection().CurrentIndex(), 1u);
        EXPECT_TRUE(game().Root()->marks & MarkComposition);
        EXPECT_FALSE(WhiteMoved(game().Root())) << "White to move";
        EXPECT_EQ(frame().ShownBoard(), composed);
        EXPECT_EQ(frame().SideToMove(), Side::White);
        EXPECT_TRUE(frame().Collection().IsModified());
        EXPECT_THAT(game_invariants::CheckCollection(model()), IsEmpty());

        // The second game of the reloaded file is selected, so the board and side are read back
        // from disk.
        SaveAndReload(folder / name, 1);
        EXPECT_EQ(frame().ShownBoard(), composed);
        EXPECT_EQ(frame().SideToMove(), Side::White);
        scripted->questions = 0;
    }
}

// The composer closes and the desktop hands the keyboard to the stored-position
// window: the main window takes it back, so the next keys walk the new game.
TEST_F(FrameComposeTest, TheKeyboardComesBackToTheMainWindowWhenTheComposerCloses)
{
    // The main window is made active before the stored-position window opens, so the first
    // assertion starts from a known state.
    frame().activateWindow();
    frame().RunCommand(Cmd::StoredPositionWindow);
    SDlgPreview* stored = frame().StoredPositionWindow();
    ASSERT_NE(stored, nullptr);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &frame());

    scripted->answers = {0};
    // After Accept the script activates the stored window itself and checks that focus really left
    // the frame before control returns to it.
    scripted->script = [&](SDlgCompose& composer) {
        composer.accept();
        stored->activateWindow();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), stored) << "the desktop's choice after the close";
    };
    frame().RunCommand(Cmd::Compose);
    QApplication::processEvents();
    EXPECT_EQ(scripted->runs, 1);
    EXPECT_EQ(QApplication::activeWindow(), &frame());
    // Focus must land on the client view, not merely somewhere in the frame.
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(frame().Client()));
}

TEST_F(FrameComposeTest, AcceptedAsAModification)
{
    for (const char* name : {"changed.ech", "changed.pgn"}) {
        SCOPED_TRACE(name);
        frame().SelectGame(0, false);
        // Kept so the composed node can be checked to hang directly after it.
        SMoveNode* const before = game().Current();
        // A piece selected before composing is no longer selected after.
        for (int square = 0; square < SquareCount && !frame().Selection().node; ++square)
            if (OfSide(frame().ShownBoard()[square], frame().SideToMove()))
                frame().BoardClick(ColumnOf(square), RowOf(square));
        // The loop above stops at the first square holding a piece of the side to move; this
        // assertion catches a position where no click selected anything.
        ASSERT_NE(frame().Selection().node, nullptr);
        // Answer 1 adds the composition as a node in the current game, not as a new game.
        ComposeAndAccept({1});
        EXPECT_EQ(frame().Selection().node, nullptr);
        EXPECT_EQ(frame().Collection().GameCount(), 1u);
        SMoveNode* node = game().Current();
        EXPECT_EQ(node->Prev(), before);
        EXPECT_TRUE(node->marks & MarkComposition);
        EXPECT_FALSE(WhiteMoved(node));
        EXPECT_EQ(frame().ShownBoard(), composed);
        EXPECT_TRUE(frame().Collection().IsModified());
        EXPECT_TRUE(game().StateFlags() & StateTreeChanged);
        EXPECT_THAT(game_invariants::CheckCollection(model()), IsEmpty());

        // Clearing the boxes leaves only those raised by the save for the PGN checks.
        reporter.boxes.clear();
        SaveAndReload(folder / name, 0);
        SMoveNode* kept = game().Root();
        // Follows Next from the root to the first node carrying the composition mark.
        while (kept && !(kept->marks & MarkComposition))
            kept = kept->Next();
        if (std::string(name).ends_with(".ech")) {
            ASSERT_NE(kept, nullptr);
            Board board;
            PositionAtNode(game(), kept, board);
            EXPECT_EQ(board, composed);
        } else {
            // PGN holds no composition inside a line; the save said so before writing.
            EXPECT_EQ(kept, nullptr);
            ASSERT_FALSE(reporter.boxes.empty());
            EXPECT_EQ(reporter.boxes.front().buttons, MsgButtons::YesNo);
            EXPECT_NE(reporter.boxes.front().text.find("internal compositions"), std::string::npos);
        }
    }
}

TEST_F(FrameComposeTest, EscInTheQuestionReturnsToTheComposer)
{
    // The first two Accepts each open the real question and Esc it; the third takes 2, after which
    // the empty queue ends the loop with the game and the collection unchanged.
    ComposeAndAccept({-1, -1, 2});
    EXPECT_EQ(scripted->runs, 1);
    EXPECT_EQ(scripted->questions, 3) << "each answer left the composer open for the next Accept";
    EXPECT_EQ(frame().Collection().GameCount(), 1u);
    EXPECT_FALSE(game().Current()->marks & MarkComposition);
    EXPECT_FALSE(frame().Collection().IsModified());
    EXPECT_THAT(game_invariants::CheckCollection(model()), IsEmpty());

    // Back in the composer, the next Accept can still change the game.
    ComposeAndAccept({-1, 1});
    EXPECT_TRUE(game().Current()->marks & MarkComposition);
    EXPECT_THAT(game_invariants::CheckCollection(model()), IsEmpty());
    SaveAndReload(folder / "after_esc.ech", 0);
    SMoveNode* kept = game().Root();
    while (kept && !(kept->marks & MarkComposition))
        kept = kept->Next();
    ASSERT_NE(kept, nullptr);
    // Depth is counted from the root, so 4 places the node right after the third played move.
    EXPECT_EQ(NodeDepth(kept), 4) << "one composition after the three moves";
}

TEST_F(FrameComposeTest, TheUnchangedPositionChangesNothing)
{
    scripted->answers = {1};
    // Accepting an untouched board with answer 1 queued must end in the no-change box, not a new
    // node.
    scripted->script = [](SDlgCompose& composer) { composer.accept(); };
    SMoveNode* const before = game().Current();
    frame().RunCommand(Cmd::Compose);
    ASSERT_FALSE(reporter.boxes.empty());
    // The caption and the text are both matched exactly.
    EXPECT_EQ(reporter.boxes.back().caption, "Compose()");
    EXPECT_EQ(reporter.boxes.back().text, "No changes were detected");
    EXPECT_EQ(game().Current(), before);
    EXPECT_FALSE(frame().Collection().IsModified());

    // Reject takes the Cancel path and asks no question.
    scripted->script = [](SDlgCompose& composer) { composer.reject(); };
    frame().RunCommand(Cmd::Compose);
    EXPECT_EQ(game().Current(), before) << "Cancel changes nothing";
    // After both runs the command must stay enabled and keep its shortcut.
    EXPECT_TRUE(frame().Action(Cmd::Compose)->isEnabled());
    EXPECT_TRUE(frame().Action(Cmd::Compose)->shortcuts().contains(QKeySequence("Ctrl+C")));
}

} // namespace
