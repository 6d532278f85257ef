// The collection commands driven through the main window offscreen over a
// collection of five games, with a scripted reporter and choice dialog.

#include "app/application.h"
#include "support/collection_stand_in.h"
#include "dialogs/text_import_dialog.h"
#include "frame/annotation_prompts.h"
#include "frame/collection_prompts.h"
#include "frame/command_table.h"
#include "frame/frame_win.h"
#include "game/annotation_edits.h"
#include "game/annotations.h"
#include "game/fen_extras.h"
#include "game/grid_frame.h"
#include "gamefile/file_format.h"
#include "notation/fen.h"
#include "support/modal_script.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QFileDialog>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

// Each AskChoice records its mode and takes the next scripted answer. An empty queue, or an answer
// of 0 or less, gives no choice, so {0} cancels and {int(chosen)} picks a variant.
struct ScriptedChoice : AnnotationPrompts {
    explicit ScriptedChoice(std::deque<int>& answers) : answers(answers) {}
    std::optional<int> AskChoice(ChoiceMode mode) override
    {
        modes.push_back(mode);
        if (answers.empty())
            return std::nullopt;
        const int code = answers.front();
        answers.pop_front();
        if (code <= 0)
            return std::nullopt;
        return code;
    }
    // This refers to the fixture's deque, so a test can refill it between commands.
    std::deque<int>& answers;
    std::vector<ChoiceMode> modes;
};

// Types each scripted text into the dialog and presses Accept (no text: Cancel); files and export names from lists.
struct ScriptedCollection : CollectionPrompts {
    int RunTextImport(SDlgComment& dialog) override
    {
        // The mode is recorded even when the call is cancelled, so tests can check which import
        // the command asked for.
        modes.push_back(dialog.Mode());
        // An empty queue stands for Cancel, and the dialog is left untouched.
        if (texts.empty())
            return QDialog::Rejected;
        dialog.OnInitDialog();
        dialog.edit->setPlainText(texts.front());
        texts.pop_front();
        dialog.accept();
        // Accepted only if the dialog really closed as accepted; a dialog that refuses the text
        // (the U+2603 case) stays open and counts as cancelled.
        return dialog.result() == QDialog::Accepted ? QDialog::Accepted : QDialog::Rejected;
    }
    // std::exchange hands each list out once and empties it, so the next command that asks gets
    // nothing and cancels, as in the second Import below.
    std::vector<std::string> AskImportFiles() override { return std::exchange(importFiles, {}); }
    std::string AskExportFile() override { return std::exchange(exportFile, {}); }

    std::deque<QString> texts;
    std::vector<int> modes;
    std::vector<std::string> importFiles;
    std::string exportFile;
};

class FrameCollectionTest : public WindowFixture {
protected:
    // Start is left out of SetUp so that the five-game file exists before the window starts with
    // it.
    FrameCollectionTest() : WindowFixture({.folder = "ulmar_coll", .size = {1000, 700}, .startInSetUp = false}) {}
    void SetUp() override
    {
        WindowFixture::SetUp();
        file = WriteGames("five.pgn", {"G1", "G2", "G3", "G4", "G5"});
        Start({file.string()});
        frame().SetAnnotationPrompts(std::make_unique<ScriptedChoice>(choices));
        auto prompts = std::make_unique<ScriptedCollection>();
        scripted = prompts.get();
        frame().SetCollectionPrompts(std::move(prompts));
        // Boxes from starting up are dropped, so each test counts only its own.
        reporter.boxes.clear();
    }
    void TearDown() override
    {
        CollectionStandIn::SetUnmodified(frame().Collection());
        // Saves leave backups; other tests count them.
        std::error_code ignored;
        fs::remove_all(holder->backupFolder, ignored);
        WindowFixture::TearDown();
    }

    // Writes one empty game per name, the name as its Black tag, with a * result and CRLF line
    // ends.
    fs::path WriteGames(const std::string& name, const std::vector<std::string>& players)
    {
        const fs::path path = folder / name;
        std::ofstream out(path, std::ios::binary);
        for (const std::string& player : players)
            out << "[Black \"" << player << "\"]\r\n\r\n*\r\n\r\n";
        return path;
    }

    GameCollection& collection() { return frame().Collection(); }

    // The Black tag of every game in list order, an empty game as "-".
    std::string Order()
    {
        std::string order;
        for (std::size_t i = 0; i < collection().GameCount(); ++i) {
            const std::string black(collection().Game(i)->Tags()[SSGFDetails::Black]);
            order += (order.empty() ? "" : " ") + (black.empty() ? std::string("-") : black);
        }
        return order;
    }
    std::string CurrentName() { return std::string(game().Tags()[SSGFDetails::Black]); }

    // Loads the file as the window does, so that its encoding is the collection's.
    void Open(const fs::path& path)
    {
        ASSERT_TRUE(collection().ReLoad(path.string(), true));
        frame().RunCommand(Cmd::ReLoad);
        ASSERT_EQ(collection().LoadedFileName(), path.string());
    }

    // GoTo asserts that the collection really reached the index, so later checks do not run from
    // the wrong game.
    void GoTo(std::size_t index)
    {
        frame().OnGoToGame(index);
        ASSERT_EQ(collection().CurrentIndex(), index);
    }

    std::deque<int> choices;
    ScriptedCollection* scripted = nullptr;
    fs::path file;
};

// A read fault is asked about once, when it is met: not again at the saves after
// an import that met it, nor at the saves after the one that wrote the faulty
// game anew (that save names it: the game's old text goes).
TEST_F(FrameCollectionTest, ReadFaultsAreAskedAboutOnceNotAtEverySave)
{
    // Two games, F1 and F2, each holding the same move a1-a2, which the reader reports as a fault.
    const std::string faulty = "[Black \"F1\"]\r\n\r\n1. a1-a2 {lost} *\r\n\r\n[Black \"F2\"]\r\n\r\n1. a1-a2 *\r\n\r\n";
    const fs::path imported = folder / "faulty.pgn";
    std::ofstream(imported, std::ios::binary) << faulty;
    // Counts the fault lists shown since the last call, then clears all boxes so that each stage
    // is counted on its own.
    const auto asked = [&] {
        int questions = 0;
        for (const auto& box : reporter.boxes)
            questions += box.caption == "SErrorList::Display()";
        reporter.boxes.clear();
        return questions;
    };

    scripted->importFiles = {imported.string()};
    // One scripted answer for each box the import shows, given in the order the boxes come.
    reporter.answers = {MsgAnswer::Ok, MsgAnswer::No};
    frame().RunCommand(Cmd::Import);
    EXPECT_EQ(asked(), 1) << "the import's faults";
    ASSERT_TRUE(collection().IsModified());
    // The save that follows the import asks nothing: the faults were already answered when the
    // import met them.
    frame().RunCommand(Cmd::Save);
    EXPECT_EQ(asked(), 0);

    // A faulty game of the file, edited: the save that writes it anew says so, once.
    const fs::path opened = folder / "opened.pgn";
    // Only game F1 is kept, with its faulty move, and a clean game G2 follows it.
    std::ofstream(opened, std::ios::binary) << faulty.substr(0, faulty.find("[Black \"F2")) +
                                                   "[Black \"G2\"]\r\n\r\n*\r\n\r\n";
    reporter.answers = {MsgAnswer::No, MsgAnswer::No}; // the faults, and no second reload
    Open(opened);
    EXPECT_EQ(asked(), 1) << "the load's faults";
    ASSERT_TRUE(EditComment(game(), game().Root(), "note"));
    reporter.answers = {MsgAnswer::No};
    frame().RunCommand(Cmd::Save);
    // Commenting F1 makes the save write F1 anew, and that save reports its faults once.
    EXPECT_EQ(asked(), 1) << "the save's own: the game is written anew";
    ASSERT_FALSE(collection().IsModified());
    GoTo(1);
    // G2 is clean and F1 is not written anew this time, so this save asks nothing.
    ASSERT_TRUE(EditComment(game(), game().Root(), "more"));
    reporter.answers = {MsgAnswer::No};
    frame().RunCommand(Cmd::Save);
    EXPECT_EQ(asked(), 0);
    EXPECT_FALSE(collection().IsModified());
}

TEST_F(FrameCollectionTest, NewGamesStandBeforeTheCurrentGameAndBecomeCurrent)
{
    // Standing at G3 (index 2), the new game takes index 2 and pushes G3 to index 3.
    GoTo(2);
    frame().RunCommand(Cmd::AddGame);
    EXPECT_EQ(Order(), "G1 G2 - G3 G4 G5");
    EXPECT_EQ(collection().CurrentIndex(), 2u);
    // The caption counts from 1, so index 2 of six games shows as [3/6].
    EXPECT_NE(frame().windowTitle().indexOf("[3/6]"), -1) << frame().windowTitle().toStdString();
    EXPECT_TRUE(collection().IsModified());
    EXPECT_EQ(game().Root(), game().Current());
    // The new game takes the variant of the game it was put before, now at index 3.
    EXPECT_EQ(game().Rules().GetVariant(), collection().Game(3)->Rules().GetVariant());
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(FrameCollectionTest, ANewGameOfAChosenVariantOnlyWhereTheBuildOffersOne)
{
    // For n of 7 the command is disabled and running it adds nothing.
    if (n == 7) {
        EXPECT_FALSE(frame().CommandEnabled(Cmd::AddGameNewVariant));
        frame().RunCommand(Cmd::AddGameNewVariant);
        EXPECT_EQ(collection().GameCount(), 5u);
        return;
    }
    const Variant chosen = n == 11 ? Variant::Trondheim : Variant::Ealdfaeder;
    GoTo(1);
    // The answer 0 becomes no choice in ScriptedChoice, which is the same as cancelling the
    // variant prompt.
    choices = {0};
    frame().RunCommand(Cmd::AddGameNewVariant);
    EXPECT_EQ(Order(), "G1 G2 G3 G4 G5") << "cancel adds nothing";
    EXPECT_FALSE(collection().IsModified());
    choices = {int(chosen)};
    frame().RunCommand(Cmd::AddGameNewVariant);
    EXPECT_EQ(Order(), "G1 - G2 G3 G4 G5");
    EXPECT_EQ(collection().CurrentIndex(), 1u);
    EXPECT_EQ(game().Rules().GetVariant(), chosen);
    Board expected;
    SUlmar(chosen).GetStartPosition(expected);
    // The board shows the chosen variant's start position, so the new game is shown as soon as it
    // is added.
    EXPECT_EQ(frame().ShownBoard(), expected);
    EXPECT_TRUE(collection().IsModified());
}

TEST_F(FrameCollectionTest, MovingBetweenGamesStopsAtTheEnds)
{
    struct Case {
        int command;
        std::size_t from, to;
    };
    // Moves that would pass an end stop there: DownEightGames from 2 ends at 4 and UpEightGames
    // from 3 ends at 0, while at an end the command stays put.
    for (const Case& c : {Case{Cmd::DownEightGames, 2, 4}, Case{Cmd::DownEightGames, 4, 4},
                          Case{Cmd::UpEightGames, 3, 0}, Case{Cmd::UpEightGames, 0, 0}, Case{Cmd::NextGame, 1, 2},
                          Case{Cmd::NextGame, 4, 4}, Case{Cmd::PreviousGame, 1, 0}, Case{Cmd::PreviousGame, 0, 0},
                          Case{Cmd::FirstGame, 3, 0}, Case{Cmd::LastGame, 1, 4}, Case{Cmd::LastGame, 4, 4}}) {
        SCOPED_TRACE(testing::Message() << c.command << " from " << c.from);
        GoTo(c.from);
        frame().RunCommand(c.command);
        EXPECT_EQ(collection().CurrentIndex(), c.to);
        // Game i holds G(i+1), so the name confirms that the right game is loaded and not only the
        // index.
        EXPECT_EQ(CurrentName(), "G" + std::to_string(c.to + 1));
    }
    EXPECT_FALSE(collection().IsModified());
}

TEST_F(FrameCollectionTest, CommandStatesFollowThePlaceInTheCollection)
{
    const int towardsHead[] = {Cmd::FirstGame, Cmd::PreviousGame, Cmd::UpEightGames};
    const int towardsEnd[] = {Cmd::LastGame, Cmd::NextGame, Cmd::DownEightGames};
    // At 0 the commands towards the head are disabled, at 4 those towards the end, and at 2 all
    // six are enabled.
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
    // After Yes the collection is one empty game with no file, so delete and the file viewer go
    // disabled as well as every move between games.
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
    // The cases run on one collection in turn: after the second, GoTo(3) lands on G5, the last
    // game, and deleting it leaves G1 G3 G4 with G4 current.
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
        // A deletion clears the clicked node, so no node of the removed game stays referenced.
        EXPECT_EQ(frame().ClickedNode(), nullptr);
    }
    EXPECT_TRUE(collection().IsModified());
    // Two more deletions leave G1 out of the three games.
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
    // Traces: marking 0 and 4 keeps G3; marking 1 and 2 with G2 current moves to G4, the next
    // unmarked game; marking 3 and 4 with G4 current finds no unmarked game after it and takes G3;
    // marking all leaves one empty game with an empty name.
    for (const Case& c : {Case{"the current game stays", {0, 4}, 2, "G2 G3 G4", "G3"},
                          Case{"the next unmarked game", {1, 2}, 1, "G1 G4 G5", "G4"},
                          Case{"else the last unmarked one before", {3, 4}, 3, "G1 G2 G3", "G3"},
                          Case{"every game leaves one empty game", {0, 1, 2, 3, 4}, 2, "-", ""}}) {
        SCOPED_TRACE(c.name);
        // Each case reloads the five games, so the cases do not build on one another.
        ASSERT_TRUE(collection().ReLoad(file.string(), true));
        GoTo(c.current);
        for (std::size_t i = 0; i < collection().GameCount(); ++i)
            collection().Game(i)->SetMarked(false);
        for (int place : c.marked)
            collection().Game(std::size_t(place))->SetMarked(true);
        frame().OnDeleteMarkedGames();
        EXPECT_EQ(Order(), c.order);
        EXPECT_EQ(CurrentName(), c.nowCurrent);
        EXPECT_EQ(frame().CurrentGame(), collection().Game(collection().CurrentIndex()));
        EXPECT_TRUE(collection().IsModified());
        // The [current/count] tag is shown only while the collection holds more than one game.
        EXPECT_EQ(frame().windowTitle().contains(QString("[%1/%2]").arg(collection().CurrentIndex() + 1).arg(
                      collection().GameCount())),
                  collection().GameCount() > 1)
            << frame().windowTitle().toStdString();
    }
    // Nothing marked: nothing happens.
    ASSERT_TRUE(collection().ReLoad(file.string(), true));
    frame().OnDeleteMarkedGames();
    EXPECT_EQ(Order(), "G1 G2 G3 G4 G5");
    EXPECT_FALSE(collection().IsModified());
}

TEST_F(FrameCollectionTest, TheBrowserMovesGamesAndCountsThem)
{
    struct Case {
        std::size_t game;
        long k;
        const char* order;
    };
    GoTo(1);
    // Traces with G2 current: G5 up two gives G1 G2 G5 G3 G4; G1 down one gives G2 G1 G5 G3 G4; G1
    // up nine stops at the top; G5 down nine stops at the end, which restores the first order; a
    // move of 0 changes nothing.
    for (const Case& c : {Case{4, -2, "G1 G2 G5 G3 G4"}, Case{0, 1, "G2 G1 G5 G3 G4"},
                          Case{1, -9, "G1 G2 G5 G3 G4"}, Case{2, 9, "G1 G2 G3 G4 G5"}, Case{0, 0, "G1 G2 G3 G4 G5"}}) {
        frame().MoveGame(collection().Game(c.game), c.k);
        EXPECT_EQ(Order(), c.order);
        EXPECT_EQ(CurrentName(), "G2") << "the current game is followed";
        // The game number is the current index plus one after each move, so the frame keeps
        // following the moved list.
        EXPECT_EQ(frame().GetGameNumber(&game()), int(collection().CurrentIndex() + 1));
    }
    EXPECT_NE(frame().windowTitle().indexOf("[2/5]"), -1);
    EXPECT_EQ(frame().GetGameNumber(collection().Game(4)), 5);
    EXPECT_EQ(frame().GetGameNumber(nullptr), 5) << "absent: the game count";
    EXPECT_TRUE(collection().IsModified()) << "a move of the list marks the collection itself";
    // A move that moves nothing marks nothing.
    ASSERT_TRUE(collection().ReLoad(file.string(), true));
    // The first game moved up, and a game moved by 0, change neither the order nor the modified
    // mark.
    frame().MoveGame(collection().Game(0), -1);
    frame().MoveGame(collection().Game(2), 0);
    EXPECT_EQ(Order(), "G1 G2 G3 G4 G5");
    EXPECT_FALSE(collection().IsModified());
}

TEST_F(FrameCollectionTest, ANewCollectionAsksFirstAndLeavesOneEmptyGame)
{
    GoTo(3);
    // With an unmodified collection the prompt is a plain question, and No keeps all five games.
    reporter.answers = {MsgAnswer::No};
    frame().RunCommand(Cmd::NewCollection);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "CmCollEmpty()");
    EXPECT_EQ(reporter.boxes[0].text, "Create an empty collection?");
    EXPECT_EQ(collection().GameCount(), 5u);

    frame().Collection().MarkModified();
    reporter.boxes.clear();
    reporter.answers = {MsgAnswer::Yes};
    frame().RunCommand(Cmd::NewCollection);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    // A modified collection gets the unsaved-changes wording instead.
    EXPECT_EQ(reporter.boxes[0].text, "Unsaved changes will be lost.\r\nDo you wish to create an empty collection?");
    EXPECT_EQ(Order(), "-");
    EXPECT_EQ(collection().CurrentIndex(), 0u);
    EXPECT_TRUE(collection().LoadedFileName().empty());
    EXPECT_FALSE(collection().IsModified());
    EXPECT_EQ(game().Rules().GetVariant(), DefaultVariant);
    // The comment walk is emptied as well, so nothing from the old games is left behind.
    EXPECT_TRUE(frame().CommentWalk().empty());
}

TEST_F(FrameCollectionTest, TheLoadedFileInTheViewerAndItsRecentEntryAsksToReload)
{
    launcher.calls.clear();
    frame().RunCommand(Cmd::ViewGameFile);
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].file, file.string());
    EXPECT_EQ(launcher.calls[0].kind, ViewerKind::GameFile);

    const fs::path other = WriteGames("two.pgn", {"A", "B"});
    // Adding other and then file puts file first: RecentFirst is the loaded file and RecentFirst +
    // 1 is the other one.
    holder->settings.recentFiles.Add(other.string());
    holder->settings.recentFiles.Add(file.string());
    GoTo(2);
    reporter.answers = {MsgAnswer::No};
    // Choosing the file that is already loaded asks before reloading; No keeps the place at index
    // 2.
    frame().RunCommand(Cmd::RecentFirst);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "From_MRU()");
    EXPECT_EQ(reporter.boxes[0].text,
              "The file '" + file.string() + "' is currently loaded\n\nDo you wish to reload from disk?");
    EXPECT_EQ(collection().CurrentIndex(), 2u) << "no reload after No";

    reporter.boxes.clear();
    reporter.answers = {MsgAnswer::Yes};
    frame().RunCommand(Cmd::RecentFirst);
    EXPECT_EQ(reporter.boxes.size(), 1u);
    // Yes reloads from disk, and the place goes back to the first game.
    EXPECT_EQ(collection().CurrentIndex(), 0u) << "reloaded";

    // Another file loads without the question; unsaved changes are asked about first.
    frame().Collection().MarkModified();
    reporter.boxes.clear();
    reporter.answers = {MsgAnswer::Yes};
    frame().RunCommand(Cmd::RecentFirst + 1);
    // The one box is the unsaved-changes question; after Yes the other file is loaded with no
    // reload question.
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "ReLoad()");
    EXPECT_EQ(Order(), "A B");
    EXPECT_EQ(collection().LoadedFileName(), other.string());
}

// A recent file in which no game can be found is refused with a box: the window
// keeps its collection, its place in it, its file, its caption and the order of
// the recent files.
TEST_F(FrameCollectionTest, ARecentFileWithoutAGameIsRefusedAndTheWindowKeepsItsCollection)
{
    const fs::path noise = folder / "noise.pgn";
    // A file of bytes in which no game can be found.
    std::ofstream(noise, std::ios::binary) << std::string(GameLookLength + 1, '\xFF');
    holder->settings.recentFiles.Add(noise.string());
    holder->settings.recentFiles.Add(file.string());
    // The entries are taken before the attempt, so any change in order shows up below.
    const std::vector<std::string> recent = holder->settings.recentFiles.Entries();
    GoTo(2);
    const QString caption = frame().windowTitle();

    reporter.boxes.clear();
    frame().RunCommand(Cmd::RecentFirst + 1);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "ReLoad()");
    EXPECT_EQ(reporter.boxes[0].text,
              "'" + noise.string() + "'\r\n\r\nFile is not recognised as being either a PGN or ECH file");
    EXPECT_EQ(Order(), "G1 G2 G3 G4 G5");
    EXPECT_EQ(collection().CurrentIndex(), 2u);
    EXPECT_EQ(collection().LoadedFileName(), file.string());
    EXPECT_EQ(frame().windowTitle(), caption);
    EXPECT_EQ(holder->settings.recentFiles.Entries(), recent);
}

TEST_F(FrameCollectionTest, PastedGamesFollowTheCurrentGameInTheOrderOfTheText)
{
    struct Case {
        int command;
        int mode;
        QString text;
    };
    const QString pgn = "[Black \"A\"]\n\n*\n\n[Black \"B\"]\n\n*\n\n[Black \"C\"]\n\n*\n";
    const QString ech = "(\nPB[A]\n)\n(\nPB[B]\n)\n(\nPB[C]\n)\n";
    // PGN text goes through the PGN mode, and the same ECH text through both the WTF and the ECH
    // modes.
    for (const Case& c : {Case{Cmd::PastePGN, TextImportPGN, pgn}, Case{Cmd::PasteWTF, TextImportWTF, ech},
                          Case{Cmd::PasteECH, TextImportECH, ech}}) {
        SCOPED_TRACE(c.mode);
        // Each mode starts again from the five games with G2 current.
        ASSERT_TRUE(collection().ReLoad(file.string(), true));
        GoTo(1);
        reporter.boxes.clear();
        scripted->texts = {c.text};
        frame().RunCommand(c.command);
        EXPECT_EQ(scripted->modes.back(), c.mode);
        // The three pasted games go straight after the current game G2, in text order, and the
        // first of them, A, becomes current.
        EXPECT_EQ(Order(), "G1 G2 A B C G3 G4 G5");
        EXPECT_EQ(CurrentName(), "A");
        EXPECT_TRUE(collection().IsModified());
        ASSERT_EQ(reporter.boxes.size(), 1u);
        EXPECT_EQ(reporter.boxes[0].caption, "FrameWin::CmCollAddPGN()");
        EXPECT_EQ(reporter.boxes[0].text, "Data imported.\r\n\r\n3 games were loaded.");
    }
    reporter.boxes.clear();
    // A single game is reported in the singular.
    scripted->texts = {"[Black \"D\"]\n\n*\n"};
    frame().RunCommand(Cmd::PastePGN);
    EXPECT_EQ(CurrentName(), "D");
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].text, "Data imported.\r\n\r\n1 game was loaded.");

    // Cancel and blank text add nothing and say nothing.
    const std::string before = Order();
    reporter.boxes.clear();
    // An empty queue makes the dialog cancel, and whitespace-only text adds nothing either;
    // neither case shows a box.
    scripted->texts = {};
    frame().RunCommand(Cmd::PasteECH);
    scripted->texts = {" \n"};
    frame().RunCommand(Cmd::PastePGN);
    EXPECT_EQ(Order(), before);
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(FrameCollectionTest, AGameFromAFenStringIsMarkedOnlyWhenTheStringWasRead)
{
    // A position with Black's men only in the first row and White to move.
    const std::string good = "p" + std::to_string(n - 1) + "/" + [] {
        // For n of 7 the string is "p6/7/7/7/7/7/7 w - - 0 1": one black man then six empty
        // squares, followed by six empty rows.
        std::string rows;
        for (int r = 1; r < n; ++r)
            rows += std::to_string(n) + (r + 1 < n ? "/" : "");
        return rows;
    }() + " w - - 0 1";
    GoTo(2);
    scripted->texts = {QString::fromStdString(good)};
    frame().RunCommand(Cmd::PasteFEN);
    EXPECT_EQ(scripted->modes.back(), TextImportFEN);
    // Like AddGame, the position's game goes before the current game and takes its index.
    EXPECT_EQ(Order(), "G1 G2 - G3 G4 G5");
    EXPECT_EQ(collection().CurrentIndex(), 2u);
    EXPECT_TRUE(reporter.boxes.empty()) << reporter.boxes[0].text;
    // Only a string that was read gets the composition mark, and White moves first in it.
    EXPECT_TRUE(game().Root()->marks & MarkComposition);
    EXPECT_FALSE(WhiteMoved(game().Root())) << "White moves first";
    // Square 0 holds the leading p of the string.
    EXPECT_EQ(frame().ShownBoard()[0], AttackerMan) << "the board shows the position";
    EXPECT_EQ(frame().SideToMove(), Side::White);

    // A string too broken to read: its message, and a plain new game.
    Board start;
    // Taken from the FEN game, which came before this one.
    game().GetStartBoard(start);
    reporter.boxes.clear();
    scripted->texts = {"xyz"};
    frame().RunCommand(Cmd::PasteFEN);
    // The broken string still adds a game at index 2, in front of the earlier one, so the list now
    // holds two empty games.
    EXPECT_EQ(Order(), "G1 G2 - - G3 G4 G5");
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "FrameWin::CmCollAddFEN()");
    // The message starts with the quoted text and a blank line; what follows is left unchecked.
    EXPECT_EQ(reporter.boxes[0].text.rfind("'xyz'\r\n\r\n", 0), 0u) << reporter.boxes[0].text;
    EXPECT_FALSE(game().Root()->marks & MarkComposition);
    EXPECT_TRUE(WhiteMoved(game().Root())) << "Black still moves first";
    EXPECT_EQ(frame().ShownBoard(), start);

    // Cancel adds nothing.
    frame().RunCommand(Cmd::PasteFEN);
    EXPECT_EQ(collection().GameCount(), 7u);
}

TEST_F(FrameCollectionTest, PastedTagsKeepTheirCharactersThroughSaveAndReloadInBothEncodings)
{
    // The tag holds an escaped quote, an escaped backslash, a bracket and one non-ASCII character;
    // the expected bytes have the escapes removed.
    const QString pasted = QString::fromUtf8("[White \"Q\\\"x\\\\y]z \xC3\xAB\"]\n\n*\n");
    struct Case {
        const char* name;
        std::string firstTag; // in the loaded file
        std::string expected; // the pasted tag's bytes
    };
    // The first tag of the loaded file decides its encoding: in the UTF-8 case the non-ASCII
    // character keeps two bytes, in the Windows-1252 case it becomes one.
    for (const Case& c : {Case{"UTF-8", "Ann", "Q\"x\\y]z \xC3\xAB"},
                          Case{"Windows-1252", "Ren\xE9", "Q\"x\\y]z \xEB"}}) {
        SCOPED_TRACE(c.name);
        {
            // The scope closes the stream before Open reads the file.
            std::ofstream out(file, std::ios::binary);
            out << "[Black \"" << c.firstTag << "\"]\r\n\r\n*\r\n";
        }
        Open(file);
        frame().OnGoToGame(0);
        scripted->texts = {pasted};
        frame().RunCommand(Cmd::PastePGN);
        ASSERT_EQ(collection().GameCount(), 2u);
        EXPECT_EQ(game().Tags()[SSGFDetails::White], c.expected);
        // For each format, start again from the file, paste, save under a new name and reload;
        // both the pasted tag and the file's own tag must come back byte for byte.
        for (const char* extension : {"pgn", "ech"}) {
            const fs::path saved = folder / (std::string("saved.") + extension);
            Open(file);
            scripted->texts = {pasted};
            frame().RunCommand(Cmd::PastePGN);
            ASSERT_TRUE(collection().SaveAs(saved.string(), false));
            Open(saved);
            ASSERT_EQ(collection().GameCount(), 2u) << extension;
            frame().OnGoToGame(1);
            EXPECT_EQ(game().Tags()[SSGFDetails::White], c.expected) << extension;
            EXPECT_EQ(collection().Game(0)->Tags()[SSGFDetails::Black], c.firstTag) << extension;
        }
    }

    // A character the older encoding cannot hold is named, and the dialog stays open.
    reporter.boxes.clear();
    scripted->texts = {QString::fromUtf8("[White \"\xE2\x98\x83\"]\n\n*\n")};
    frame().RunCommand(Cmd::PastePGN);
    // The paste is refused, so the reloaded two games stay two.
    EXPECT_EQ(collection().GameCount(), 2u);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_NE(reporter.boxes[0].text.find("U+2603"), std::string::npos) << reporter.boxes[0].text;
}

TEST_F(FrameCollectionTest, ImportedFilesFollowTheCurrentGameInFileOrderAndSurviveASave)
{
    const fs::path f = WriteGames("f.pgn", {"F1", "F2"});
    const fs::path g = WriteGames("g.pgn", {"H1"});
    GoTo(1);
    // The missing file gets a box of its own, and the others are still read, in the order given.
    scripted->importFiles = {f.string(), (folder / "missing.pgn").string(), g.string()};
    frame().RunCommand(Cmd::Import);
    // All games from the files go after the current game G2, F1 first, and F1 becomes current.
    EXPECT_EQ(Order(), "G1 G2 F1 F2 H1 G3 G4 G5");
    EXPECT_EQ(CurrentName(), "F1");
    EXPECT_TRUE(collection().IsModified());
    ASSERT_EQ(reporter.boxes.size(), 2u);
    EXPECT_EQ(reporter.boxes[0].text, "'" + (folder / "missing.pgn").string() + "'\n\nThe system cannot find the file.");
    // Only the files that were read are counted: 2 files and 3 games.
    EXPECT_EQ(reporter.boxes[1].text, "2 files imported.\n3 games were loaded.");

    // Cancelling the file choice changes nothing.
    frame().RunCommand(Cmd::Import);
    EXPECT_EQ(collection().GameCount(), 8u);

    frame().RunCommand(Cmd::Save);
    // Saving and opening the file again keeps the eight games in the same order.
    Open(file);
    EXPECT_EQ(Order(), "G1 G2 F1 F2 H1 G3 G4 G5");

    // The browser's import keeps the current game and tells the new games by their missing mark.
    GoTo(6);
    scripted->importFiles = {g.string()};
    // Place 0 puts H1 after G1; G4 stays current and moves from index 6 to index 7, shown as
    // [8/9].
    frame().OnImportAt(0);
    EXPECT_EQ(Order(), "G1 H1 G2 F1 F2 H1 G3 G4 G5");
    EXPECT_EQ(CurrentName(), "G4");
    EXPECT_NE(frame().windowTitle().indexOf("[8/9]"), -1) << frame().windowTitle().toStdString();
    EXPECT_FALSE(collection().Game(1)->IsMarked());
    EXPECT_TRUE(collection().Game(0)->IsMarked());
}

TEST_F(FrameCollectionTest, ExportWritesTheCurrentGameAloneAndNeverOntoTheOpenFile)
{
    // Game 0 is marked first, to show that Export replaces the marks.
    GoTo(3);
    collection().Game(0)->SetMarked(true);
    const fs::path copy = folder / "copy.pgn";
    scripted->exportFile = copy.string();
    frame().RunCommand(Cmd::Export);
    EXPECT_FALSE(collection().Game(0)->IsMarked()) << "the browser's marks are replaced";
    EXPECT_FALSE(collection().IsModified());
    // Exporting leaves the collection unmodified and does not change its file.
    EXPECT_EQ(collection().LoadedFileName(), file.string());

    reporter.boxes.clear();
    scripted->exportFile = file.string();
    // Choosing the open collection's own file is refused with a box, and nothing is written over
    // it.
    frame().RunCommand(Cmd::Export);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "SaveAs()");
    EXPECT_NE(reporter.boxes[0].text.find("This is the file of the open collection."), std::string::npos);

    Open(copy);
    // The copy holds G4, the current game, and nothing else.
    EXPECT_EQ(Order(), "G4");
}

// The file prompts start where the collection is; Save As shows its name and
// its own type, so Enter keeps both.
TEST_F(FrameCollectionTest, FilePromptsStartAtTheCollectionWithItsNameAndType)
{
    const fs::path ech = folder / "club.ech";
    // Saving as .ech makes club.ech the collection's file, so the prompts below start from it.
    ASSERT_TRUE(frame().Collection().SaveAs(ech.string(), false));
    struct Seen {
        QString folder, name, filter;
    };
    // Records where the file dialog opened, the file it offered and its filter, then cancels the
    // dialog.
    auto prompt = [&](int command) {
        Seen seen;
        WhenModal<QFileDialog>([&seen](QFileDialog& dialog) {
            seen.folder = dialog.directory().absolutePath();
            seen.name = dialog.selectedFiles().value(0);
            seen.filter = dialog.selectedNameFilter();
            dialog.reject();
        });
        frame().RunCommand(command);
        return seen;
    };
    const QString where = QString::fromStdString(folder.string());
    const Seen saveAs = prompt(Cmd::SaveAs);
    EXPECT_EQ(saveAs.folder, where);
    EXPECT_EQ(saveAs.name, QString::fromStdString(ech.string()));
    EXPECT_EQ(saveAs.filter, "ECH Files (*.ech)");
    EXPECT_EQ(prompt(Cmd::Load).folder, where);
    // The Load prompt was cancelled, so the loaded file is unchanged.
    EXPECT_EQ(frame().Collection().LoadedFileName(), ech.string()) << "nothing chosen, nothing changed";
}

} // namespace
