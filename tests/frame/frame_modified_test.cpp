// What marks the collection modified, driven through the main window: every kind
// of edit marks it through the game's own marks, and the collection's own reads
// of its games mark nothing.

#include "app/application.h"
#include "dialogs/game_details_dialog.h"
#include "foundation/board_size.h"
#include "frame/command_table.h"
#include "frame/frame_win.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "gamefile/collection.h"
#include "support/collection_stand_in.h"
#include "support/modal_script.h"
#include "support/window_fixture.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Checks what marks the collection modified, driven through the main window. Each edit case adds a
// game with three moves, runs its arrange step, clears the collection's mark and the game's state,
// then wraps the model's gameChanged hook so every notice is counted before the collection's own
// hook runs. The edit must leave the expected mark on the game, reach the collection at least once
// and leave it modified. The read cases open a file whose games are partly unparsed and check that
// reloading, copying, showing or reading them leaves the collection unmodified.
class FrameModifiedTest : public WindowFixture {
protected:
    FrameModifiedTest() : WindowFixture({.folder = "ulmar_modified", .size = {1000, 700}}) {}

    GameCollection& collection() { return frame().Collection(); }

    // Counts what the games tell the collection, and passes it on.
    void CountTelling()
    {
        // The collection's hook is copied out first and called from the new one, so counting does
        // not cut the collection off from its games.
        const std::function<void()> collectionHook = model().gameChanged;
        ASSERT_TRUE(collectionHook) << "the collection listens to its games";
        // Each call wraps the hook already in place, so after several calls one notice raises told
        // more than once; the checks only ask for more than zero.
        model().gameChanged = [this, collectionHook] {
            ++told;
            collectionHook();
        };
    }

    // The build's richest games twice, opened with some left unread.
    void OpenGames()
    {
        // ULMAR_TEST_DATA, when set, replaces the default tests/data folder.
        const char* data = std::getenv("ULMAR_TEST_DATA");
        // The data file is chosen by n: 11, 9, or any other value.
        const std::string name = n == 11 ? "ech_rich_11.ech" : n == 9 ? "ech_small_9.ech" : "ech_small_7.ech";
        const std::string games = ReadFile(fs::path(data ? data : "tests/data") / name);
        ASSERT_FALSE(games.empty());
        const fs::path file = folder / name;
        // The games are written twice with a blank line between, so the file holds each game two
        // times.
        std::ofstream(file, std::ios::binary) << games << "\r\n\r\n" << games;
        collection().Load(file.string(), true);
        frame().RunCommand(Cmd::ReLoad);
        ASSERT_EQ(collection().LoadedFileName(), file.string());
        unread.clear();
        // Records every game the load left unparsed; the read cases need two, one to copy and one
        // to show.
        for (std::size_t i = 0; i < collection().GameCount(); ++i)
            if (!collection().Game(i)->MovesParsed())
                unread.push_back(i);
        ASSERT_GE(unread.size(), 2u) << "games left to read";
    }

    int told = 0;
    std::vector<std::size_t> unread; // the places of the games the open left unread
};

TEST_F(FrameModifiedTest, EveryKindOfEditMarksTheCollectionThroughTheGame)
{
    struct Case {
        const char* what;
        std::function<void()> arrange; // before the collection is taken as unmodified
        std::function<void()> edit;
        std::uint8_t marks; // what the game marks changed
    };
    const Case cases[] = {
        {"a move on the board", {}, [this] { Play(); }, StateTreeChanged},
        {"a deleted move", {}, [this] { frame().RunCommand(Cmd::DeleteCurrentMove); }, StateTreeChanged},
        {"the primary position", {}, [this] { frame().RunCommand(Cmd::MarkPrimary); }, StateTreeChanged},
        {"a comment", {}, [this] { frame().SetComment(game().Current(), "A sharp move"); }, StateTreeChanged},
        {"the comments removed", [this] { frame().SetComment(game().Current(), "Gone soon"); },
         [this] { frame().RunCommand(Cmd::RemoveCommentsCurrentGame); }, StateTreeChanged},
        {"a print diagram", {}, [this] { frame().RunCommand(Cmd::PrintDiagram); }, StateTreeChanged},
        {"a bookmark", {}, [this] { frame().RunCommand(Cmd::SetBookmark); }, StateTreeChanged},
        {"the bookmarks deleted", [this] { frame().RunCommand(Cmd::SetBookmark); },
         [this] { frame().RunCommand(Cmd::DeleteAllBookmarks); }, StateTreeChanged},
        {"a stored position",
         {},
         [this] { frame().OnKeyDown(Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier); },
         StateTreeChanged},
        {"the stored positions removed",
         [this] { frame().OnKeyDown(Qt::Key_4, Qt::ControlModifier | Qt::ShiftModifier); },
         [this] { frame().RunCommand(Cmd::RemoveStoredPositions); }, StateTreeChanged},
        {"game information",
         {},
         [this] {
             WhenModal<SDlgGameDetails>([](SDlgGameDetails& dialog) {
                 dialog.Field(SSGFDetails::Event)->setText("Spring open");
                 dialog.accept();
             });
             frame().RunCommand(Cmd::GameInformation);
         },
         StateTagsChanged},
        {"flip", {}, [this] { frame().RunCommand(Cmd::Flip); }, StateTreeChanged},
        {"rotate", {}, [this] { frame().RunCommand(Cmd::Rotate); }, StateTreeChanged},
        {"rotate all",
         [this] {
             // Rotates up to three times until the first move's orientation check holds, so
             // RotateAll starts from a turned game.
             for (int turns = 0; turns < 3 && !FirstMoveOrientation(game().Root()->Next()); ++turns)
                 game().RotateAllLines();
             ASSERT_TRUE(FirstMoveOrientation(game().Root()->Next())) << "the game stands turned";
         },
         [this] { frame().RunCommand(Cmd::RotateAll); }, StateTreeChanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new game with three moves, so edits such as a deleted move or a
        // rotation have moves to act on.
        frame().RunCommand(Cmd::AddGame);
        PlayMoves(3);
        if (c.arrange)
            c.arrange();
        // The mark and the game's flags are cleared after arrange, so any mark seen comes from the
        // edit alone.
        CollectionStandIn::SetUnmodified(collection());
        game().ClearState();
        CountTelling();
        // Reset after the hook is wrapped, so only the edit's notices are counted.
        told = 0;
        c.edit();
        EXPECT_TRUE(game().StateFlags() & c.marks) << "the game is marked";
        EXPECT_GT(told, 0) << "the game told the collection";
        EXPECT_TRUE(collection().IsModified());
    }
}

TEST_F(FrameModifiedTest, TheCollectionsOwnReadsMarkNothing)
{
    OpenGames();
    const struct {
        const char* what;
        std::function<void()> read;
    } cases[] = {
        {"the file read again", [this] { frame().RunCommand(Cmd::ReLoad); }},
        {"an unread game copied for a save",
         [this] { (void)collection().ReadCopy(*collection().Game(unread[0]), int(unread[0] + 1)); }},
        {"an unread game shown", [this] { frame().OnGoToGame(unread[1]); }},
        {"every game read", [this] { (void)collection().CmLoadUnloaded(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before each read, since the cases run in order on the same open file and an
        // earlier mark must not hide a later one.
        CollectionStandIn::SetUnmodified(collection());
        c.read();
        EXPECT_FALSE(collection().IsModified());
    }
}

} // namespace
