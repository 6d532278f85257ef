// The preview and stored-position windows beside the main window, offscreen:
// the preview follows the mouse over the game tree, the stored-position window
// keeps its own copy of a position whatever happens to the tree, and both keep
// their placement and size within limits.

#include "app/application.h"
#include "support/collection_stand_in.h"
#include "frame/command_table.h"
#include "frame/frame_win.h"
#include "frame/preview_window.h"
#include "game/grid_frame.h"
#include "game/move_text.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

// After the base setup, three moves are played, and each test reaches them as moves[0] to
// moves[2].
class PreviewWindowTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        PlayMoves(3);
    }
    // Builds the board reached at a node of the current game; each test compares what a window
    // shows against this board.
    Board PositionOf(const SMoveNode* node)
    {
        Board board;
        PositionAtNode(game(), node, board);
        return board;
    }
    // sendEvent delivers the press at once, so the window has handled the key when Key returns; no
    // release event is sent.
    void Key(QWidget& window, int key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&window, &press);
    }
};

TEST_F(PreviewWindowTest, HoveringOverThePaneChangesThePreviewsBoardAndTitle)
{
    // The check mark is read only after UpdateCommandStates has refreshed the action states.
    frame().RunCommand(Cmd::PreviewWindow);
    SDlgPreview* preview = frame().PreviewWindow();
    ASSERT_NE(preview, nullptr);
    frame().UpdateCommandStates();
    EXPECT_TRUE(frame().Action(Cmd::PreviewWindow)->isChecked());
    // With no hover yet, the preview shows the position after the last played move, moves[2].
    EXPECT_EQ(preview->ShownBoard(), PositionOf(moves[2]));

    // Each earlier node's pane point is fed to OnMouseMove. The preview must then show that node's
    // board, and its title must be the node's move label with leading blanks trimmed.
    for (SMoveNode* node : {moves[0], moves[1]}) {
        QPoint point;
        ASSERT_TRUE(PanePointOf(node, point));
        frame().OnMouseMove(point);
        EXPECT_EQ(preview->ShownBoard(), PositionOf(node));
        const std::string label = TrimLeadingBlanks(MoveLabel(holder->settings.pieceInitials, game(), node, false));
        // Checking that the label is not empty stops the title comparison from passing on two
        // empty strings.
        EXPECT_FALSE(label.empty());
        EXPECT_EQ(preview->windowTitle().toStdString(), label);
    }
    // The stored-position window keeps its position while the mouse moves.
    frame().RunCommand(Cmd::StoredPositionWindow);
    ASSERT_NE(frame().StoredPositionWindow(), nullptr);
    QPoint point;
    ASSERT_TRUE(PanePointOf(moves[2], point));
    // The stored window took moves[2] when it opened. It keeps that board while the preview
    // follows the hover to moves[2] and then to moves[0].
    frame().OnMouseMove(point);
    EXPECT_EQ(preview->ShownBoard(), PositionOf(moves[2]));
    EXPECT_EQ(frame().StoredPositionWindow()->ShownBoard(), PositionOf(moves[2]));
    ASSERT_TRUE(PanePointOf(moves[0], point));
    frame().OnMouseMove(point);
    EXPECT_EQ(frame().StoredPositionWindow()->ShownBoard(), PositionOf(moves[2]));

    // The command again closes the preview.
    frame().RunCommand(Cmd::PreviewWindow);
    // The closed window is gone only after pending events run; only then must the frame's pointer
    // be null.
    QApplication::processEvents();
    EXPECT_EQ(frame().PreviewWindow(), nullptr);
    frame().UpdateCommandStates();
    EXPECT_FALSE(frame().Action(Cmd::PreviewWindow)->isChecked());
}

TEST_F(PreviewWindowTest, AWindowWithoutATitleShowsAnEmptyCaption)
{
    // An empty title would make the window system show the program's name; a
    // window without a title shows a blank caption instead.
    auto shownEmpty = [](const QWidget& window) {
        // True only for a title that is not empty but all blanks; a truly empty title fails this
        // check.
        return !window.windowTitle().isEmpty() && window.windowTitle().trimmed().isEmpty();
    };
    // Both windows open on the root, which has no move label, so neither gets a real title.
    frame().SelectMove(game().Root(), false);
    frame().RunCommand(Cmd::StoredPositionWindow);
    frame().RunCommand(Cmd::PreviewWindow);
    SDlgPreview* stored = frame().StoredPositionWindow();
    SDlgPreview* preview = frame().PreviewWindow();
    ASSERT_TRUE(stored && preview);
    EXPECT_TRUE(shownEmpty(*stored));
    EXPECT_TRUE(shownEmpty(*preview)) << "the root without a composition has no label";

    // Moving on: the preview is titled with the move, the stored position stays untitled.
    frame().SelectMove(moves[1], false);
    // Running the command while the window is open takes the selected node, moves[1], but still
    // gives no title.
    frame().RunCommand(Cmd::StoredPositionWindow);
    EXPECT_EQ(stored->ShownBoard(), PositionOf(moves[1]));
    EXPECT_TRUE(shownEmpty(*stored));
    QPoint point;
    ASSERT_TRUE(PanePointOf(moves[1], point));
    frame().OnMouseMove(point);
    EXPECT_EQ(preview->windowTitle().toStdString(),
              TrimLeadingBlanks(MoveLabel(holder->settings.pieceInitials, game(), moves[1], false)));
}

TEST_F(PreviewWindowTest, TheWindowsOutliveTheNodesTheyWereGiven)
{
    frame().SelectMove(moves[2], false);
    frame().RunCommand(Cmd::StoredPositionWindow);
    frame().RunCommand(Cmd::PreviewWindow);
    SDlgPreview* stored = frame().StoredPositionWindow();
    SDlgPreview* preview = frame().PreviewWindow();
    ASSERT_TRUE(stored && preview);
    // Taken before the truncation, because the node moves[2] is deleted below.
    const Board kept = PositionOf(moves[2]);

    // The branch of both goes.
    frame().SelectMove(moves[0], false);
    // Truncating at moves[0] removes moves[1] and moves[2]; the asserts confirm the tree is now
    // the root plus moves[0].
    frame().RunCommand(Cmd::Truncate);
    ASSERT_EQ(game().Root()->Next(), moves[0]);
    ASSERT_EQ(moves[0]->Next(), nullptr);
    // repaint forces each window to draw right away, after its node is gone; the stored window
    // must still show the board it kept.
    stored->repaint();
    preview->repaint();
    EXPECT_EQ(stored->ShownBoard(), kept);

    // A node made at the freed place is news to the preview.
    SMoveNode* again = Play();
    ASSERT_NE(again, nullptr);
    QPoint point;
    ASSERT_TRUE(PanePointOf(again, point));
    frame().OnMouseMove(point);
    // Hovering the new node must give that node's own position, not a board kept from the deleted
    // node.
    EXPECT_EQ(preview->ShownBoard(), PositionOf(again));

    // A new collection: every node of the old one goes.
    const fs::path file = fs::temp_directory_path() / ("ulmar_preview_" + std::to_string(::getpid()) + ".pgn");
    std::ofstream(file, std::ios::binary) << "[Event \"other\"]\r\n\r\n*\r\n";
    // The collection is marked unmodified and pointed at the file, so ReLoad reads that file.
    CollectionStandIn::SetUnmodified(frame().Collection());
    CollectionStandIn::SetLoadedFileName(frame().Collection(), file.string());
    frame().RunCommand(Cmd::ReLoad);
    fs::remove(file);
    // The reloaded game has only a root, so every earlier node is gone.
    ASSERT_EQ(game().Root()->Next(), nullptr);
    stored->repaint();
    preview->repaint();
    EXPECT_EQ(stored->ShownBoard(), kept);
    // Only running the command again makes the stored window take the new root's position.
    frame().RunCommand(Cmd::StoredPositionWindow);
    EXPECT_EQ(stored->ShownBoard(), PositionOf(game().Root()));
}

TEST_F(PreviewWindowTest, SizeStepsStopAtTheLimits)
{
    // A case gives the square size written to the store, the key pressed with Ctrl+Shift, and the
    // size expected after each press.
    struct Case {
        int stored;
        int key;
        std::vector<int> sizes; // after each press
    };
    // Sizes step by 2 between 18 and 46. From 22, Left gives 20 and then 18, and a third press
    // stays at 18. At 44, Right gives 46 and stops there; at 18, Left does nothing.
    for (const Case& c : {Case{18, Qt::Key_Left, {18, 18}}, Case{44, Qt::Key_Right, {46, 46}},
                          Case{22, Qt::Key_Left, {20, 18, 18}}}) {
        SCOPED_TRACE(c.stored);
        holder->store.WriteInt("SDlgPreview", "dlgDisplay Size", c.stored);
        frame().RunCommand(Cmd::PreviewWindow);
        SDlgPreview* preview = frame().PreviewWindow();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->SquareSize(), c.stored);
        for (const int expected : c.sizes) {
            Key(*preview, c.key, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(preview->SquareSize(), expected);
            // The window's width follows ClientExtent of the new square size.
            EXPECT_EQ(preview->width(), SDlgPreview::ClientExtent(expected));
        }
        // F4 closes the preview, and its last size is written back under the same store key; 0 is
        // only the read default.
        Key(*preview, Qt::Key_F4, Qt::NoModifier);
        QApplication::processEvents();
        EXPECT_EQ(frame().PreviewWindow(), nullptr);
        EXPECT_EQ(holder->store.ReadInt("SDlgPreview", "dlgDisplay Size", 0), c.sizes.back());
    }
}

TEST_F(PreviewWindowTest, PlacementAndSizeAreRestoredAndStoredSizesClamped)
{
    frame().RunCommand(Cmd::StoredPositionWindow);
    SDlgPreview* stored = frame().StoredPositionWindow();
    ASSERT_NE(stored, nullptr);
    // The window moves to (60, 70) at its current size. One Ctrl+Shift+Right then raises the
    // square size, and Escape closes the window, which stores both.
    stored->setGeometry(QRect(QPoint(60, 70), stored->size()));
    Key(*stored, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    Key(*stored, Qt::Key_Escape, Qt::NoModifier);
    QApplication::processEvents();
    ASSERT_EQ(frame().StoredPositionWindow(), nullptr);

    // A second run finds both where they were left.
    Stop();
    Start();
    PlayMoves(3);
    frame().RunCommand(Cmd::StoredPositionWindow);
    stored = frame().StoredPositionWindow();
    ASSERT_NE(stored, nullptr);
    // 24 is the size left by the single Right press before the restart.
    EXPECT_EQ(stored->SquareSize(), 24);
    EXPECT_EQ(stored->geometry().topLeft(), QPoint(60, 70));
    Key(*stored, Qt::Key_Escape, Qt::NoModifier);
    QApplication::processEvents();

    // The stored window uses its own key. Out-of-range sizes are clamped when the window opens: 0
    // is read as 18 and 500 as 46, the same limits as the size steps.
    for (const auto& [written, read] : {std::pair{0, 18}, {500, 46}}) {
        holder->store.WriteInt("SDlgPreview", "dlgDisplayNote Size", written);
        frame().RunCommand(Cmd::StoredPositionWindow);
        ASSERT_NE(frame().StoredPositionWindow(), nullptr);
        EXPECT_EQ(frame().StoredPositionWindow()->SquareSize(), read);
        // The height also follows ClientExtent of the clamped size.
        EXPECT_EQ(frame().StoredPositionWindow()->height(), SDlgPreview::ClientExtent(read));
        // The window is closed, and events are processed, so the next loop pass opens a fresh
        // window that reads the new stored size.
        frame().StoredPositionWindow()->close();
        QApplication::processEvents();
    }
}

} // namespace
