// The collection commands driven through the main window offscreen over a
// collection of five games, with a scripted reporter and choice dialog.

#include "app/application.h"
#include "support/qt_application.h"
#include "frame/annotation_prompts.h"
#include "frame/command_table.h"
#include "frame/frame_win.h"
#include "game/grid_frame.h"
#include "support/recording_launcher.h"
#include "support/recording_reporter.h"

#include <QAction>
#include <QApplication>
#include <QSettings>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct ScriptedChoice : AnnotationPrompts {
    explicit ScriptedChoice(std::deque<int>& answers) : answers(answers) {}
    bool AskChoice(ChoiceMode mode, int& code) override
    {
        modes.push_back(mode);
        if (answers.empty())
            return false;
        code = answers.front();
        answers.pop_front();
        return code > 0;
    }
    std::deque<int>& answers;
    std::vector<ChoiceMode> modes;
};

class FrameCollectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureQtApplication();
        QSettings("ostravinek", BuildName).clear();
        folder = fs::temp_directory_path() /
                 ("ulmar_coll_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = WriteGames("five.pgn", {"G1", "G2", "G3", "G4", "G5"});
        holder = std::make_unique<Brask5App>(&reporter, &launcher);
        holder->InitInstance({QString::fromStdString(file.string())});
        frame().resize(1000, 700);
        QApplication::processEvents();
        frame().SetAnnotationPrompts(std::make_unique<ScriptedChoice>(choices));
        reporter.boxes.clear();
    }
    void TearDown() override
    {
        frame().Collection().modified = false;
        holder->ExitInstance();
        holder.reset();
        fs::remove_all(folder);
    }

    fs::path WriteGames(const std::string& name, const std::vector<std::string>& players)
    {
        const fs::path path = folder / name;
        std::ofstream out(path, std::ios::binary);
        for (const std::string& player : players)
            out << "[Black \"" << player << "\"]\r\n\r\n*\r\n\r\n";
        return path;
    }

    FrameWin& frame() { return *holder->frame; }
    GameCollection& collection() { return frame().Collection(); }
    SGridFrame& game() { return *frame().CurrentGame(); }
    GameModel& model() { return holder->model; }

    // The Black tag of every game in list order, an empty game as "-".
    std::string Order()
    {
        std::string order;
        for (std::size_t i = 0; i < collection().GameCount(); ++i) {
            const std::string& black = collection().Game(i)->tags[SSGFDetails::Black];
            order += (order.empty() ? "" : " ") + (black.empty() ? std::string("-") : black);
        }
        return order;
    }
    std::string CurrentName() { return game().tags[SSGFDetails::Black]; }

    void GoTo(std::size_t index)
    {
        frame().OnGoToGame(index);
        ASSERT_EQ(collection().currentIndex, index);
    }

    RecordingReporter reporter;
    RecordingLauncher launcher;
    std::deque<int> choices;
    std::unique_ptr<Brask5App> holder;
    fs::path folder;
    fs::path file;
};

TEST_F(FrameCollectionTest, NewGamesStandBeforeTheCurrentGameAndBecomeCurrent)
{
    GoTo(2);
    frame().RunCommand(Cmd::AddGame);
    EXPECT_EQ(Order(), "G1 G2 - G3 G4 G5");
    EXPECT_EQ(collection().currentIndex, 2u);
    EXPECT_NE(frame().windowTitle().indexOf("[3/6]"), -1) << frame().windowTitle().toStdString();
    EXPECT_TRUE(collection().modified);
    EXPECT_EQ(game().root, game().current);
    EXPECT_EQ(game().rules.variant, collection().Game(3)->rules.variant);
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(FrameCollectionTest, ANewGameOfAChosenVariantOnlyWhereTheBuildOffersOne)
{
    if (n == 7) {
        EXPECT_FALSE(frame().CommandEnabled(Cmd::AddGameNewVariant));
        frame().RunCommand(Cmd::AddGameNewVariant);
        EXPECT_EQ(collection().GameCount(), 5u);
        return;
    }
    const int chosen = n == 11 ? VariantTrondheim : VariantEaldfaeder;
    GoTo(1);
    choices = {0};
    frame().RunCommand(Cmd::AddGameNewVariant);
    EXPECT_EQ(Order(), "G1 G2 G3 G4 G5") << "cancel adds nothing";
    EXPECT_FALSE(collection().modified);
    choices = {chosen};
    frame().RunCommand(Cmd::AddGameNewVariant);
    EXPECT_EQ(Order(), "G1 - G2 G3 G4 G5");
    EXPECT_EQ(collection().currentIndex, 1u);
    EXPECT_EQ(game().rules.variant, chosen);
    Board expected;
    SUlmar(chosen).GetStartPosition(expected);
    EXPECT_EQ(collection().workingBoard, expected);
    EXPECT_TRUE(collection().modified);
}

TEST_F(FrameCollectionTest, MovingBetweenGamesStopsAtTheEnds)
{
    struct Case {
        int command;
        std::size_t from, to;
    };
    for (const Case& c : {Case{Cmd::DownEightGames, 2, 4}, Case{Cmd::DownEightGames, 4, 4},
                          Case{Cmd::UpEightGames, 3, 0}, Case{Cmd::UpEightGames, 0, 0}, Case{Cmd::NextGame, 1, 2},
                          Case{Cmd::NextGame, 4, 4}, Case{Cmd::PreviousGame, 1, 0}, Case{Cmd::PreviousGame, 0, 0},
                          Case{Cmd::FirstGame, 3, 0}, Case{Cmd::LastGame, 1, 4}, Case{Cmd::LastGame, 4, 4}}) {
        SCOPED_TRACE(testing::Message() << c.command << " from " << c.from);
        GoTo(c.from);
        frame().RunCommand(c.command);
        EXPECT_EQ(collection().currentIndex, c.to);
        EXPECT_EQ(CurrentName(), "G" + std::to_string(c.to + 1));
    }
    EXPECT_FALSE(collection().modified);
}

TEST_F(FrameCollectionTest, CommandStatesFollowThePlaceInTheCollection)
{
    const int towardsHead[] = {Cmd::FirstGame, Cmd::PreviousGame, Cmd::UpEightGames};
    const int towardsEnd[] = {Cmd::LastGame, Cmd::NextGame, Cmd::DownEightGames};
    for (std::size_t index : {0u, 2u, 4u}) {
        GoTo(index);
        for (int command : towardsHead)
            EXPECT_EQ(frame().CommandEnabled(command), index > 0) << command << " at " << index;
        for (int command : towardsEnd)
            EXPECT_EQ(frame().CommandEnabled(command), index < 4) << command << " at " << index;
        EXPECT_TRUE(frame().CommandEnabled(Cmd::DeleteGame));
    }
    EXPECT_TRUE(frame().CommandEnabled(Cmd::ViewGameFile));
    // The browser and its statistics are always offered; the statistics say when they have nothing to show.
    for (int command : {Cmd::CollectionDetails, Cmd::OpeningStatistics, Cmd::PlayerStatistics})
        EXPECT_TRUE(frame().CommandEnabled(command)) << command;

    reporter.answers = {MsgAnswer::Yes};
    frame().RunCommand(Cmd::NewCollection);
    EXPECT_FALSE(frame().CommandEnabled(Cmd::DeleteGame));
    EXPECT_FALSE(frame().CommandEnabled(Cmd::ViewGameFile));
    for (int command : {Cmd::FirstGame, Cmd::NextGame, Cmd::LastGame, Cmd::PreviousGame})
        EXPECT_FALSE(frame().CommandEnabled(command)) << command;
}

TEST_F(FrameCollectionTest, DeletingTheCurrentGameAsksAndMovesOn)
{
    struct Case {
        const char* name;
        std::size_t current;
        MsgAnswer answer;
        const char* order;
        const char* nowCurrent;
    };
    for (const Case& c : {Case{"no keeps it", 1, MsgAnswer::No, "G1 G2 G3 G4 G5", "G2"},
                          Case{"a middle game gives way to the next", 1, MsgAnswer::Yes, "G1 G3 G4 G5", "G3"},
                          Case{"the last gives way to the new last", 3, MsgAnswer::Yes, "G1 G3 G4", "G4"}}) {
        SCOPED_TRACE(c.name);
        GoTo(c.current);
        reporter.boxes.clear();
        reporter.answers = {c.answer};
        frame().RunCommand(Cmd::DeleteGame);
        ASSERT_EQ(reporter.boxes.size(), 1u);
        EXPECT_EQ(reporter.boxes[0].caption, "CmCollDelete()");
        EXPECT_EQ(reporter.boxes[0].text,
                  "Warning.\nAbout to remove the current game from the collection.\n\nDo you wish to continue?");
        EXPECT_EQ(Order(), c.order);
        EXPECT_EQ(CurrentName(), c.nowCurrent);
        EXPECT_EQ(frame().ClickedNode(), nullptr);
    }
    EXPECT_TRUE(collection().modified);
    for (int i = 0; i < 2; ++i)
        frame().RunCommand(Cmd::DeleteGame);
    EXPECT_EQ(Order(), "G1");
    // With one game left nothing is asked and nothing goes.
    reporter.boxes.clear();
    reporter.answers = {MsgAnswer::Yes};
    frame().RunCommand(Cmd::DeleteGame);
    EXPECT_TRUE(reporter.boxes.empty());
    EXPECT_EQ(Order(), "G1");
}

TEST_F(FrameCollectionTest, DeletingMarkedGamesKeepsACurrentGameByTheOldOrder)
{
    struct Case {
        const char* name;
        std::vector<int> marked; // list places
        std::size_t current;
        const char* order;
        const char* nowCurrent;
    };
    for (const Case& c : {Case{"the current game stays", {0, 4}, 2, "G2 G3 G4", "G3"},
                          Case{"the next unmarked game", {1, 2}, 1, "G1 G4 G5", "G4"},
                          Case{"else the last unmarked one before", {3, 4}, 3, "G1 G2 G3", "G3"},
                          Case{"every game leaves one empty game", {0, 1, 2, 3, 4}, 2, "-", ""}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(collection().ReLoad(file.string(), true));
        GoTo(c.current);
        for (std::size_t i = 0; i < collection().GameCount(); ++i)
            collection().Game(i)->SetMarked(false);
        for (int place : c.marked)
            collection().Game(std::size_t(place))->SetMarked(true);
        frame().OnDeleteMarkedGames();
        EXPECT_EQ(Order(), c.order);
        EXPECT_EQ(CurrentName(), c.nowCurrent);
        EXPECT_EQ(frame().CurrentGame(), collection().Game(collection().currentIndex));
        EXPECT_TRUE(collection().modified);
        EXPECT_EQ(frame().windowTitle().contains(QString("[%1/%2]").arg(collection().currentIndex + 1).arg(
                      collection().GameCount())),
                  collection().GameCount() > 1)
            << frame().windowTitle().toStdString();
    }
    // Nothing marked: nothing happens.
    ASSERT_TRUE(collection().ReLoad(file.string(), true));
    frame().OnDeleteMarkedGames();
    EXPECT_EQ(Order(), "G1 G2 G3 G4 G5");
    EXPECT_FALSE(collection().modified);
}

TEST_F(FrameCollectionTest, TheBrowserMovesGamesAndCountsThem)
{
    struct Case {
        std::size_t game;
        long k;
        const char* order;
    };
    GoTo(1);
    for (const Case& c : {Case{4, -2, "G1 G2 G5 G3 G4"}, Case{0, 1, "G2 G1 G5 G3 G4"},
                          Case{1, -9, "G1 G2 G5 G3 G4"}, Case{2, 9, "G1 G2 G3 G4 G5"}, Case{0, 0, "G1 G2 G3 G4 G5"}}) {
        frame().MoveGame(collection().Game(c.game), c.k);
        EXPECT_EQ(Order(), c.order);
        EXPECT_EQ(CurrentName(), "G2") << "the current game is followed";
        EXPECT_EQ(frame().GetGameNumber(&game()), int(collection().currentIndex + 1));
    }
    EXPECT_NE(frame().windowTitle().indexOf("[2/5]"), -1);
    EXPECT_EQ(frame().GetGameNumber(collection().Game(4)), 5);
    EXPECT_EQ(frame().GetGameNumber(nullptr), 5) << "absent: the game count";
    EXPECT_FALSE(collection().modified);
    frame().SetModified();
    EXPECT_TRUE(collection().modified);
}

TEST_F(FrameCollectionTest, ANewCollectionAsksFirstAndLeavesOneEmptyGame)
{
    GoTo(3);
    reporter.answers = {MsgAnswer::No};
    frame().RunCommand(Cmd::NewCollection);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "CmCollEmpty()");
    EXPECT_EQ(reporter.boxes[0].text, "Create an empty collection?");
    EXPECT_EQ(collection().GameCount(), 5u);

    frame().SetModified();
    reporter.boxes.clear();
    reporter.answers = {MsgAnswer::Yes};
    frame().RunCommand(Cmd::NewCollection);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].text, "Unsaved changes will be lost.\r\nDo you wish to create an empty collection?");
    EXPECT_EQ(Order(), "-");
    EXPECT_EQ(collection().currentIndex, 0u);
    EXPECT_TRUE(collection().loadedFileName.empty());
    EXPECT_FALSE(collection().modified);
    EXPECT_EQ(game().rules.variant, DefaultVariant);
    EXPECT_TRUE(model().commentList.empty());
}

TEST_F(FrameCollectionTest, TheLoadedFileInTheViewerAndItsRecentEntryAsksToReload)
{
    launcher.calls.clear();
    frame().RunCommand(Cmd::ViewGameFile);
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].file, file.string());
    EXPECT_EQ(launcher.calls[0].kind, ViewerKind::GameFile);

    const fs::path other = WriteGames("two.pgn", {"A", "B"});
    holder->settings.recentFiles.Add(other.string());
    holder->settings.recentFiles.Add(file.string());
    GoTo(2);
    reporter.answers = {MsgAnswer::No};
    frame().RunCommand(Cmd::RecentFirst);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "From_MRU()");
    EXPECT_EQ(reporter.boxes[0].text,
              "The file '" + file.string() + "' is currently loaded\n\nDo you wish to reload from disk?");
    EXPECT_EQ(collection().currentIndex, 2u) << "no reload after No";

    reporter.boxes.clear();
    reporter.answers = {MsgAnswer::Yes};
    frame().RunCommand(Cmd::RecentFirst);
    EXPECT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(collection().currentIndex, 0u) << "reloaded";

    // Another file loads without the question; unsaved changes are asked about first.
    frame().SetModified();
    reporter.boxes.clear();
    reporter.answers = {MsgAnswer::Yes};
    frame().RunCommand(Cmd::RecentFirst + 1);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "ReLoad()");
    EXPECT_EQ(Order(), "A B");
    EXPECT_EQ(collection().loadedFileName, other.string());
}

} // namespace
