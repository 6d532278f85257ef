// The bookmarks command driven through the main window offscreen, the dialog
// answered by a script.

#include "app/application.h"
#include "support/collection_stand_in.h"
#include "dialogs/bookmark_dialog.h"
#include "frame/command_table.h"
#include "frame/frame_win.h"
#include "game/annotation_edits.h"
#include "game/grid_frame.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <unistd.h>

namespace {

// Fixture in which the bookmark dialog is never shown for real: the runner installed in SetUp
// hands each dialog to the replaceable script and counts the calls in runs, so a test can tell
// whether a command reached the dialog at all.
class FrameBookmarksTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // Three played moves give BookmarkEveryMove three nodes to mark; the collection and the
        // game state are then reset so that later IsModified and StateFlags checks see only what
        // the command under test changed.
        PlayMoves(3);
        CollectionStandIn::SetUnmodified(frame().Collection());
        game().ClearState();
        frame().SetBookmarkDialogRunner([this](SDlgBookmark& dialog) {
            // Pending events are handled before the script touches the dialog, so work queued
            // while the dialog was set up is done first.
            QApplication::processEvents();
            ++runs;
            script(dialog);
            // The dialog's own result goes back to the frame, so accept() in a script counts as OK
            // and reject() as closing without a choice.
            return dialog.result();
        });
    }

    // Bookmarks every played move, then clears the game state and the collection's modified mark
    // again, so adding the bookmarks is not taken for a change made by the command.
    void BookmarkEveryMove()
    {
        for (SMoveNode* node : moves)
            game().AddBookmark(node, 0);
        game().ClearState();
        CollectionStandIn::SetUnmodified(frame().Collection());
    }

    // Unless a test replaces it, the script closes the dialog without a choice.
    std::function<void(SDlgBookmark&)> script = [](SDlgBookmark& dialog) { dialog.reject(); };
    int runs = 0;
};

// With no bookmarks the F2 command is disabled; called directly anyway, it reports in a box and
// never opens the dialog, so runs stays 0.
TEST_F(FrameBookmarksTest, WithoutBookmarksTheCommandIsDisabledAndSaysSo)
{
    frame().UpdateCommandStates();
    EXPECT_FALSE(frame().Action(Cmd::DisplayBookmarks)->isEnabled());
    EXPECT_TRUE(frame().Action(Cmd::DisplayBookmarks)->shortcuts().contains(QKeySequence(Qt::Key_F2)));
    frame().CmBMDisplay();
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "CmBMDisplay()");
    EXPECT_EQ(reporter.boxes[0].text, "There are no bookmarks in the game tree");
    BookmarkEveryMove();
    frame().UpdateCommandStates();
    EXPECT_TRUE(frame().Action(Cmd::DisplayBookmarks)->isEnabled());
}

TEST_F(FrameBookmarksTest, OkGoesToTheChosenBookmarkAndNowhereWithoutOne)
{
    BookmarkEveryMove();
    // expectedMove is an index into moves, or -1 for staying at the root. The cases show row 1
    // leading to moves[1] and row 2 to moves[0].
    const struct {
        const char* what;
        std::function<void(SDlgBookmark&)> script;
        int expectedMove;
    } cases[] = {
        {"second row",
         [](SDlgBookmark& d) {
             d.List().FocusRow(1);
             d.accept();
         },
         1},
        {"no row selected",
         [](SDlgBookmark& d) {
             // A focused row with its selection cleared counts as no choice, even though the
             // dialog is accepted.
             d.List().FocusRow(2);
             d.List().clearSelection();
             d.accept();
         },
         -1},
        {"closed", [](SDlgBookmark& d) { d.reject(); }, -1},
        {"bottom row", [](SDlgBookmark& d) {
             d.List().FocusRow(2);
             d.accept();
         },
         0},
    };
    for (const auto& c : cases) {
        // Each case starts from the root, so -1 checks that the current move did not change.
        frame().SelectMove(game().Root(), false);
        script = c.script;
        frame().RunCommand(Cmd::DisplayBookmarks);
        EXPECT_EQ(game().Current(), c.expectedMove < 0 ? game().Root() : moves[std::size_t(c.expectedMove)]) << c.what;
        // Going to a bookmark is never counted as a change to the collection.
        EXPECT_FALSE(frame().Collection().IsModified()) << c.what;
    }
    // Each of the four cases opened the dialog once, including the two that chose nothing.
    EXPECT_EQ(runs, 4);
}

// Deleting row 0 and then closing the dialog keeps the deletion: the collection is marked
// modified, state flag 2 is set, two bookmarks remain, and they are written to disk.
TEST_F(FrameBookmarksTest, ADeletionInTheDialogIsSavedWithTheGame)
{
    BookmarkEveryMove();
    script = [](SDlgBookmark& d) {
        d.List().FocusRow(0);
        d.List().ExcludeSelected(false);
        d.reject();
    };
    frame().RunCommand(Cmd::DisplayBookmarks);
    EXPECT_TRUE(frame().Collection().IsModified());
    EXPECT_NE(game().StateFlags() & 2, 0);
    ASSERT_EQ(game().Bookmarks().size(), 2u);

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("bookmarks_" + std::to_string(::getpid()) + ".ech");
    ASSERT_TRUE(frame().Collection().SaveAs(file.string(), false));
    std::stringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    // The file is read into memory and removed before parsing, so nothing is left behind even if a
    // check below fails.
    std::filesystem::remove(file);
    const auto games = frame().Collection().ReadGames(text.str(), FormatECH, file.string());
    ASSERT_EQ(games.size(), 1u);
    std::vector<int> numbers;
    for (const SBookmarkDetails& bookmark : games[0]->Bookmarks())
        numbers.push_back(bookmark.bookmarkNumber);
    // The bookmark numbers that remain come back in list order after the save and the read.
    EXPECT_EQ(numbers, (std::vector<int>{2, 1}));
}

TEST_F(FrameBookmarksTest, DeletingEveryBookmarkClosesTheDialogAndDisablesTheCommand)
{
    BookmarkEveryMove();
    // The script never closes the dialog: deleting the last row has to close it, with a box saying
    // so.
    script = [](SDlgBookmark& d) {
        d.List().FocusRow(0);
        d.List().selectAll();
        d.List().ExcludeSelected(false);
    };
    frame().RunCommand(Cmd::DisplayBookmarks);
    EXPECT_TRUE(game().Bookmarks().empty());
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].text, "Final item in the list has been deleted.");
    EXPECT_TRUE(frame().Collection().IsModified());
    // Deleting bookmarks does not move the current move away from the end of the play.
    EXPECT_EQ(game().Current(), moves.back());
    EXPECT_FALSE(frame().Action(Cmd::DisplayBookmarks)->isEnabled());
}

} // namespace
