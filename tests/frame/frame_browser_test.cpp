// The collection browser opened from the main window (F6, F7, F8) working on
// the open collection: reordering saved and read back, erasing every game,
// going to a game, and the statistics commands' refusals.

#include "app/application.h"
#include "support/collection_stand_in.h"
#include "dialogs/collection_browser.h"
#include "dialogs/game_details_dialog.h"
#include "frame/command_table.h"
#include "frame/frame_win.h"
#include "game/grid_frame.h"
#include "support/modal_script.h"
#include "support/window_fixture.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Browser tests use their own folder and a larger window.
class FrameBrowserTest : public WindowFixture {
protected:
    FrameBrowserTest() : WindowFixture({.folder = "ulmar_browser", .size = {1000, 700}}) {}

    // Loads the file, lets the window reload from the collection, and then clears the modified
    // mark, so each test sees only its own changes.
    void Open(const fs::path& file)
    {
        frame().Collection().Load(file.string(), true);
        frame().RunCommand(Cmd::ReLoad);
        CollectionStandIn::SetUnmodified(frame().Collection());
    }
    // Five games whose Event tags are 1 to 5.
    fs::path WriteFive()
    {
        const fs::path file = folder / "five.pgn";
        std::ofstream out(file, std::ios::binary);
        // Black/White pairs give Ann, Bob and Cid... per player: Ann plays events 1, 3 and 4, Bob
        // plays 1, 2 and 5, Cid plays 2 and 3, Dan plays 4 and 5. i % 2 gives openings O0, O1, O0,
        // O1, O0, so O0 has three games (events 1, 3 and 5).
        const char* players[][2] = {{"Ann", "Bob"}, {"Bob", "Cid"}, {"Cid", "Ann"}, {"Ann", "Dan"}, {"Dan", "Bob"}};
        for (int i = 0; i < 5; ++i)
            out << "[Event \"" << i + 1 << "\"]\r\n[Black \"" << players[i][0] << "\"]\r\n[White \""
                << players[i][1] << "\"]\r\n[Opening \"O" << i % 2 << "\"]\r\n\r\n*\r\n\r\n";
        return file;
    }
    // Joins the Event tag of every game in the browser's model, using "_" for an empty tag.
    // Because events are single digits, the result reads as the list order, for example "12345".
    std::string Events()
    {
        std::string text;
        for (const auto& game : holder->model.GameList)
            text += game->Tags()[SSGFDetails::Event].empty() ? "_" : game->Tags()[SSGFDetails::Event];
        return text;
    }
    // The event is sent at once, so the key has been handled when Key returns.
    static void Key(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&widget, &event);
    }
    // Selection is cleared first, so only the listed rows end up selected.
    static void Select(SListCtrl& list, std::vector<int> rows)
    {
        list.selectionModel()->clearSelection();
        for (int row : rows)
            list.SelectRow(row, true);
    }
};

TEST_F(FrameBrowserTest, AReorderSurvivesSaveAndReload)
{
    const fs::path file = WriteFive();
    Open(file);
    // The last game, event 5 at row 4, is made current, so the browser opens focused on it.
    frame().RunCommand(Cmd::LastGame);
    // The script is registered before the command that opens the browser, and it runs once the
    // browser is shown.
    WhenModal<SDlgFolders>([&](SDlgFolders& browser) {
        EXPECT_EQ(browser.windowTitle(), " Collection Information");
        EXPECT_EQ(browser.List().FocusedRow(), 4) << "the current game's row";
        // Rows 2 and 4 hold events 3 and 5; Alt+Home on that selection gives the order 3 1 5 2 4,
        // and F6 closes the browser.
        Select(browser.List(), {2, 4});
        Key(browser.List(), Qt::Key_Home, Qt::AltModifier);
        Key(browser.List(), Qt::Key_F6);
        EXPECT_FALSE(browser.isVisible());
    });
    frame().RunCommand(Cmd::CollectionDetails);
    EXPECT_EQ(Events(), "31524");
    EXPECT_TRUE(frame().Collection().IsModified()) << "a reorder asks to be saved";
    // Event 5 moved from place 5 to place 3 and is still the current game, so the frame follows
    // the game itself and not its old index.
    EXPECT_EQ(frame().CurrentGame()->Tags()[SSGFDetails::Event], "5") << "the current game is found by identity";
    ASSERT_TRUE(frame().Collection().SaveAs((folder / "moved.pgn").string(), false));
    // Reading the saved file back gives the same order, so the reorder was written and not only
    // shown.
    Open(folder / "moved.pgn");
    EXPECT_EQ(Events(), "31524");
}

TEST_F(FrameBrowserTest, ErasingEveryGameLeavesOneEmptyGame)
{
    Open(WriteFive());
    WhenModal<SDlgFolders>([&](SDlgFolders& browser) {
        Select(browser.List(), {0, 1, 2, 3, 4});
        // Deleting all five rows leaves a single row: one empty game takes their place.
        Key(browser.List(), Qt::Key_Delete);
        EXPECT_EQ(browser.List().RowCount(), 1);
        browser.reject();
    });
    frame().RunCommand(Cmd::CollectionDetails);
    EXPECT_EQ(Events(), "_");
    EXPECT_TRUE(frame().Collection().IsModified());
    // The caption's [n/count] part is dropped once the collection holds one game.
    EXPECT_EQ(frame().CaptionText().find("[1/5]"), std::string::npos);
}

TEST_F(FrameBrowserTest, APlayersDrillDownGoesToItsGameAndClosesTheChain)
{
    Open(WriteFive());
    WhenModal<SDlgFolders>([&](SDlgFolders& players) {
        EXPECT_EQ(players.windowTitle(), " Players Statistics");
        // The games dialog opens from inside the players dialog, so its script is nested within
        // the script of its parent.
        WhenModal<SDlgFolders>([&](SDlgFolders& games) {
            // Dan plays events 4 and 5, so the drill-down lists two games; row 1 is event 5.
            EXPECT_EQ(games.windowTitle(), "Dan");
            ASSERT_EQ(games.List().RowCount(), 2);
            Select(games.List(), {1});
            Key(games.List(), Qt::Key_Return);
        });
        // Row 3 of the players list is the one whose drill-down is titled Dan.
        Select(players.List(), {3});
        Key(players.List(), Qt::Key_Return);
    });
    frame().RunCommand(Cmd::PlayerStatistics);
    // Event 5 is game index 4, and choosing it closes the games dialog and the players dialog as
    // well.
    EXPECT_EQ(frame().Collection().CurrentIndex(), 4u);
    EXPECT_EQ(frame().CurrentGame()->Tags()[SSGFDetails::Event], "5");
}

TEST_F(FrameBrowserTest, ATagEditedInADrillDownRecountsTheParent)
{
    Open(WriteFive());
    const SOpening* o0 = nullptr;
    WhenModal<SDlgFolders>([&](SDlgFolders& openings) {
        // The row object is kept so that its count can be checked after the drill-down edits a
        // game.
        o0 = openings.Openings().Rows()[0];
        EXPECT_EQ(o0->games, 3);
        WhenModal<SDlgFolders>([&](SDlgFolders& games) {
            WhenModal<SDlgGameDetails>([](SDlgGameDetails& dialog) {
                dialog.Field(SSGFDetails::Opening)->setText("O1");
                dialog.accept();
            });
            Select(games.List(), {0});
            // F9 opens the details of the selected game, and the inner script moves its Opening
            // from O0 to O1.
            Key(games.List(), Qt::Key_F9);
            games.reject();
        });
        Select(openings.List(), {0});
        Key(openings.List(), Qt::Key_Return);
        // O0 falls from three games to two as soon as the drill-down returns, before its parent
        // dialog closes.
        EXPECT_EQ(o0->games, 2) << "recounted after the edit";
        openings.reject();
    });
    frame().RunCommand(Cmd::OpeningStatistics);
    EXPECT_TRUE(frame().Collection().IsModified());
}

// The fixture's start collection has no openings and no players, so each statistics command
// reports in a box of its own while the commands themselves stay enabled.
TEST_F(FrameBrowserTest, StatisticsNeedOpeningsOrPlayers)
{
    frame().RunCommand(Cmd::OpeningStatistics);
    frame().RunCommand(Cmd::PlayerStatistics);
    ASSERT_EQ(reporter.boxes.size(), 2u);
    EXPECT_EQ(reporter.boxes[0].caption, "FrameWin::CmOpenings()");
    EXPECT_EQ(reporter.boxes[0].text, "No openings could be found for any of the games in the collection.");
    EXPECT_EQ(reporter.boxes[1].caption, "FrameWin::CmPlayers()");
    EXPECT_EQ(reporter.boxes[1].text, "No players could be found");
    for (int command : {Cmd::CollectionDetails, Cmd::OpeningStatistics, Cmd::PlayerStatistics, Cmd::GameInformation})
        EXPECT_TRUE(frame().CommandEnabled(command)) << command;
}

} // namespace
