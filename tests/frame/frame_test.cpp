/*
 * Drives the main window of a freshly started application: clicks on the board enter a move or
 * report why it is illegal, navigation commands and keys move the current node, command states
 * follow handlers and changes, and the caption is built from the game's tags. The fixture builds a
 * new Brask5App in SetUp and ends it in TearDown, so no game state passes from one test to the
 * next. The last two tests need no window: they check the accelerator table and the layout
 * arithmetic alone.
 */
#include "app/application.h"
#include "app/qt_application.h"
#include "frame/command_table.h"
#include "frame/frame_layout.h"
#include "frame/frame_win.h"
#include "game/grid_frame.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

#include <set>

namespace {

class FrameTest : public ::testing::Test {
protected:

    void SetUp() override
    {
        // A QApplication must exist before any widget of the frame is built.
        EnsureQtApplication();
        holder = std::make_unique<Brask5App>();
        app().InitInstance({});
        frame().resize(1100, 760);
        // Lets the resize take effect before a test reads the layout or clicks the board.
        QApplication::processEvents();
    }
    void TearDown() override { app().ExitInstance(); }

    FrameWin& frame() { return *app().frame; }
    SGridFrame& game() { return *frame().CurrentGame(); }

    // The leftmost attacker of the top row, which can always step one square left.
    int FirstAttackerColumn() const
    {
        // Scans the top row of the default start position from the left. It returns -1 when that
        // row holds no attacker, which the callers' checks turn into a failure.
        Board start;
        DefaultStartLayout(start);
        for (int column = 0; column < n; ++column)
            if (start[SquareIndex(column, 0)] == AttackerMan)
                return column;
        return -1;
    }

    Brask5App& app() { return *holder; }
    std::unique_ptr<Brask5App> holder;
};

TEST_F(FrameTest, TwoClicksOnTheBoardEnterAMoveAndThePaneShowsIt)
{
    const int column = FirstAttackerColumn();
    // Column 0 would leave no square to its left for the second click.
    ASSERT_GT(column, 0);
    frame().BoardClick(column, 0);
    // The first click only selects the man; the move is made by the second click.
    EXPECT_NE(app().model.moveEntry.selection, nullptr);
    frame().BoardClick(column - 1, 0);

    // With no earlier moves, the new move is the root's first child and becomes the current node.
    SMoveNode* move = game().root->next;
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->from, SquareIndex(column, 0));
    EXPECT_EQ(move->to, SquareIndex(column - 1, 0));
    EXPECT_EQ(game().current, move);
    EXPECT_TRUE(frame().Collection().modified);
    // After the first move it is White's turn, so Black moves first.
    EXPECT_EQ(frame().StatusText(), "White to move");
    EXPECT_GT(app().model.GameList.front()->stateFlags & StateTreeChanged, 0);
}

TEST_F(FrameTest, AnIllegalMoveLeavesTheGameAndSaysWhy)
{
    const int column = FirstAttackerColumn();
    frame().BoardClick(column, 0);
    // Same row and one column to the left but one row down: a diagonal step, which must leave the
    // tree and the collection untouched.
    frame().BoardClick(column - 1, 1); // a diagonal step
    EXPECT_EQ(game().root->next, nullptr);
    EXPECT_FALSE(frame().Collection().modified);
    // `rfind` with position 0 matches only at the start, so this is a prefix check; the message
    // prints the whole status text on failure.
    EXPECT_EQ(frame().StatusText().rfind("Black: Invalid Move '", 0), 0u) << frame().StatusText();
}

TEST_F(FrameTest, APieceOfTheOtherSideIsNotSelected)
{
    Board start;
    DefaultStartLayout(start);
    // The first defender in square order is clicked; it belongs to the side not on move.
    for (int square = 0; square < SquareCount; ++square) {
        if (start[square] == DefenderMan) {
            frame().BoardClick(ColumnOf(square), RowOf(square));
            break;
        }
    }
    EXPECT_EQ(app().model.moveEntry.selection, nullptr);
}

TEST_F(FrameTest, NavigationCommandsFollowTheCurrentNode)
{
    const int column = FirstAttackerColumn();
    frame().BoardClick(column, 0);
    frame().BoardClick(column - 1, 0);
    SMoveNode* move = game().current;
    frame().UpdateCommandStates();
    // At the end of the only line there is no next position, but the root is one step back.
    EXPECT_FALSE(frame().Action(Cmd::NextPosition)->isEnabled());
    EXPECT_TRUE(frame().Action(Cmd::PreviousPosition)->isEnabled());
    frame().RunCommand(Cmd::PreviousPosition);
    EXPECT_EQ(game().current, game().root);
    // EndPosition walks back down to the move just entered.
    frame().RunCommand(Cmd::EndPosition);
    EXPECT_EQ(game().current, move);
    // OnKeyDown returns true when the key was handled; here Left steps back to the root.
    EXPECT_TRUE(frame().OnKeyDown(Qt::Key_Left, Qt::NoModifier));
    EXPECT_EQ(game().current, game().root);
}

TEST_F(FrameTest, CommandsWithoutAHandlerShowDisabled)
{
    frame().UpdateCommandStates();
    ASSERT_NE(frame().Action(1438), nullptr); // Ctrl+W: a key without a handler
    EXPECT_FALSE(frame().Action(1438)->isEnabled());
    EXPECT_FALSE(frame().CommandEnabled(Cmd::UCIEngine));
    EXPECT_TRUE(frame().Action(Cmd::Load)->isEnabled());
    // Save stays disabled until the collection has been changed.
    EXPECT_FALSE(frame().Action(Cmd::Save)->isEnabled()); // nothing changed yet
}

TEST_F(FrameTest, TheCaptionNamesNoGameCounterForOneGame)
{
    game().tags[SSGFDetails::White] = "Ann";
    // With only one game in the collection the caption carries no game counter, just its two parts
    // around " / ".
    EXPECT_EQ(frame().CaptionText(), "  (null) / Ann");
}

TEST(CommandTable, EveryKeyIsBoundOnceAndMenuTextsAgreeWithTheKeys)
{
    std::set<std::string> keys;
    for (const Accelerator& key : Accelerators())
        EXPECT_TRUE(keys.insert(key.key).second) << key.key << " is bound twice";
    for (const Accelerator& key : Accelerators()) {
        if (key.command == 1734) {
            EXPECT_STREQ(key.key, "Ctrl+Alt+F");
        }
        if (key.command == 1735) {
            EXPECT_STREQ(key.key, "Ctrl+Alt+E");
        }
    }
    EXPECT_EQ(CommandOffered(1639), n != 7);
}

TEST(FrameLayout, TheBoardIsCentredInAnEvenArea)
{
    FrameLayoutInput in;
    in.client = {0, 0, 1001, 701};
    in.splitterThickness = 6;
    in.verticalRatio = 0.35;
    in.horizontalRatio = 0.18;
    in.squareSize = 42;
    in.boardSize = n;
    const FrameLayout layout = ComputeFrameLayout(in);
    // The width left beside the splitter is 1001 − 6 = 995; int(995 × 0.35) = 348, so the bar
    // starts at 1001 − 6 − 348 = 647.
    EXPECT_EQ(layout.verticalBar.left, 1001 - 6 - int(995 * 0.35));
    EXPECT_EQ(layout.boardArea.Width() % 2, 0);
    EXPECT_EQ(layout.boardArea.Height() % 2, 0);
    // The board is centred horizontally: half of the area's width beyond n × 42 lies on each side.
    EXPECT_EQ(layout.boardX, layout.boardArea.left + (layout.boardArea.Width() - n * 42) / 2);
    int column = -1, row = -1;
    // One pixel into the second square: 43 / 42 gives column 1, and 1 pixel below the top gives
    // row 0.
    EXPECT_TRUE(HitTestSquare(layout, 42, n, layout.boardX + 43, layout.boardY + 1, column, row));
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 0);
    // A point one pixel left of the board hits no square.
    EXPECT_FALSE(HitTestSquare(layout, 42, n, layout.boardX - 1, layout.boardY, column, row));
    // The horizontal ratio is clamped to the range from 1/6 to 5/6.
    EXPECT_DOUBLE_EQ(ClampHorizontalRatio(0.0), 1.0 / 6.0);
    EXPECT_DOUBLE_EQ(ClampHorizontalRatio(1.0), 5.0 / 6.0);
}

} // namespace
