// Memory running short in the commands that read or count many games: an
// allocation made to fail early, while the games are read or counted, or while
// the window is built, ends the command with one box that says so. No window
// is left behind, the collection is whole (its trees sound, the current game
// where it was) and a save of it reads back the same.

#define ULMAR_FAILING_ALLOCATION_DEFINITIONS
#include "support/failing_allocation.h"
#include "support/collection_stand_in.h"

#include "app/application.h"
#include "dialogs/collection_browser.h"
#include "dialogs/list_base.h"
#include "foundation/board_size.h"
#include "foundation/memory_pool.h"
#include "frame/collection_prompts.h"
#include "frame/command_table.h"
#include "frame/comment_pane.h"
#include "frame/frame_win.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/tree_invariants.h"
#include "gamefile/collection.h"
#include "notation/notation_support.h"
#include "notation/pgn_writer.h"
#include "support/recording_launcher.h"
#include "support/recording_reporter.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Closes every dialog a command runs as soon as it shows; a file prompt is
// given the name of the moment.
class DialogCloser : public QObject {
public:
    DialogCloser() { qApp->installEventFilter(this); }
    ~DialogCloser() override { qApp->removeEventFilter(this); }
    QString fileName;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() != QEvent::Show || !dialog)
            return false;
        if (auto* prompt = qobject_cast<QFileDialog*>(dialog)) {
            prompt->selectFile(fileName);
            QMetaObject::invokeMethod(prompt, "accept", Qt::QueuedConnection);
        } else {
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        }
        return false;
    }
};

struct ImportPrompts : CollectionPrompts {
    int RunTextImport(SDlgComment&) override { return QDialog::Rejected; }
    std::vector<std::string> AskImportFiles() override { return files; }
    std::string AskExportFile() override { return {}; }
    std::vector<std::string> files;
};

// A game as PGN writes it; an unread game from a copy read for the purpose.
std::string GameText(GameCollection& collection, std::size_t index)
{
    const SGridFrame& game = *collection.Game(index);
    std::string text;
    if (game.MovesParsed()) {
        WritePGN(game, text, SaveOptions(false));
    } else {
        const auto copy = collection.ReadCopy(game, int(index + 1));
        WritePGN(*copy, text, SaveOptions(false));
    }
    return text;
}

std::vector<std::string> GameTexts(GameCollection& collection)
{
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < collection.GameCount(); ++i)
        texts.push_back(GameText(collection, i));
    return texts;
}

// The moves from the root to the current node of the current game.
std::string CurrentWay(GameCollection& collection)
{
    std::string way = std::to_string(collection.CurrentIndex()) + ":";
    for (const SMoveNode* node = collection.CurrentGame()->Current(); node && node->Prev(); node = node->Prev())
        way += " " + std::to_string(node->from) + "-" + std::to_string(node->to);
    return way;
}

// The box of memory running short; the file reader and the layout of the
// game-tree pane have theirs (they go on without what they could not have).
bool IsMemoryBox(const RecordingReporter::Box& box)
{
    return (box.caption == "GlobalAlloc()" && box.text == MemoryShortageText(ENOMEM)) ||
           (box.caption == "Load_File()" && box.text.ends_with("GlobalAlloc failed!\nThere is not enough memory to "
                                                                "read the file.")) ||
           (box.caption == "list_insert()" && box.text == "malloc: No memory available.");
}

std::string Boxes(const std::vector<RecordingReporter::Box>& boxes)
{
    std::string text;
    for (const auto& box : boxes)
        text += "[" + box.caption + ": " + box.text + "] ";
    return text;
}

class MemoryShortageTest : public WindowFixture {
protected:
    MemoryShortageTest() : WindowFixture({.folder = "ulmar_memory", .size = {1000, 700}}) {}

    void SetUp() override
    {
        WindowFixture::SetUp();
        // The richest games of the build's board, many times over.
        const char* data = std::getenv("ULMAR_TEST_DATA");
        const std::string name = n == 11 ? "ech_rich_11.ech" : n == 9 ? "ech_small_9.ech" : "ech_small_7.ech";
        const std::string games = ReadFile(fs::path(data ? data : "tests/data") / name);
        ASSERT_FALSE(games.empty());
        file = folder / "many.ech";
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 6; ++i)
            out << games << "\r\n\r\n";
        out.close();
        more = folder / "more.ech";
        std::ofstream(more, std::ios::binary) << games;
        auto prompts = std::make_unique<ImportPrompts>();
        prompts->files = {more.string()};
        frame().SetCollectionPrompts(std::move(prompts));
        frame().Collection().Load(file.string(), true);
        frame().RunCommand(Cmd::ReLoad);
    }
    void TearDown() override
    {
        CollectionStandIn::SetUnmodified(collection());
        std::error_code ignored;
        fs::remove_all(holder->backupFolder, ignored);
        WindowFixture::TearDown();
    }

    GameCollection& collection() { return frame().Collection(); }

    std::vector<bool> ReadGames()
    {
        std::vector<bool> read;
        for (std::size_t i = 0; i < collection().GameCount(); ++i)
            read.push_back(collection().Game(i)->MovesParsed());
        return read;
    }
    std::size_t PoolBlocks() { return model().BoardNodePool.BlockCount() + model().MoveNodePool.BlockCount(); }

    // The collection as the file holds it, the first game read and current.
    void Reopen()
    {
        CollectionStandIn::SetLoadedFileName(collection(), file.string());
        CollectionStandIn::SetUnmodified(collection());
        frame().RunCommand(Cmd::ReLoad);
        ASSERT_EQ(collection().LoadedFileName(), file.string());
        reporter.boxes.clear();
    }

    struct Outcome {
        std::vector<RecordingReporter::Box> boxes;
        std::vector<std::string> texts;
        bool failed = false;
        long counted = 0;
    };

    // Runs the command with the allocation after `failAfter` countable ones failing (none when negative).
    Outcome Run(const std::function<void()>& command, long failAfter, const QString& prompted)
    {
        DialogCloser closer;
        closer.fileName = prompted;
        failing_allocation::Arm(failAfter < 0 ? 1L << 40 : failAfter);
        command();
        Outcome outcome;
        outcome.counted = failing_allocation::Disarm();
        outcome.failed = failing_allocation::Failed();
        QApplication::processEvents();
        outcome.boxes = reporter.boxes;
        return outcome;
    }

    // What holds after every run: no window left, the trees sound, and a save of
    // the collection that reads back as it stands.
    void ExpectWholeAndSavable(const std::string& what)
    {
        SCOPED_TRACE(what);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        for (QWidget* widget : QApplication::allWidgets())
            EXPECT_EQ(qobject_cast<QDialog*>(widget), nullptr)
                << "a dialog is left: " << widget->metaObject()->className();
        for (QWidget* widget : QApplication::topLevelWidgets())
            EXPECT_TRUE(widget == &frame() || !widget->isVisible()) << widget->metaObject()->className();
        EXPECT_THAT(game_invariants::CheckCollection(model()), ::testing::IsEmpty());

        const std::vector<std::string> texts = GameTexts(collection());
        const fs::path check = folder / "check.ech";
        fs::remove(check);
        reporter.boxes.clear();
        ASSERT_TRUE(collection().SaveAs(check.string(), false)) << Boxes(reporter.boxes);
        RecordingReporter quiet;
        RecordingLauncher noViewer;
        GameModel readModel(quiet);
        GameCollection read(readModel, noViewer);
        ASSERT_TRUE(read.ReLoad(check.string()));
        EXPECT_EQ(GameTexts(read), texts);
    }

    fs::path file, more;
};

struct Command {
    const char* what;
    std::function<void(FrameWin&)> run;
    bool gameByGame = false; // a run cut short may leave some games as the whole run does, the others as before
};

// The allocation counts to fail after: the first few, then spread over the run.
std::vector<long> Counts(long total)
{
    std::set<long> counts;
    for (long n = 0; n < std::min(total, 6L); ++n)
        counts.insert(n);
    constexpr long Spread = 24;
    for (long i = 0; i < Spread; ++i)
        counts.insert(total * i / Spread);
    counts.insert(total - 1);
    return {counts.begin(), counts.end()};
}

TEST_F(MemoryShortageTest, EveryCommandOverManyGamesEndsWithOneBoxAndKeepsTheCollection)
{
    const Command commands[] = {
        {"collection browser (F6)", [](FrameWin& f) { f.RunCommand(Cmd::CollectionDetails); }},
        {"openings statistics (F7)", [](FrameWin& f) { f.RunCommand(Cmd::OpeningStatistics); }},
        {"player statistics (F8)", [](FrameWin& f) { f.RunCommand(Cmd::PlayerStatistics); }},
        {"comment search", [](FrameWin& f) { f.CmSearchComments(); }},
        {"save as in the other format", [](FrameWin& f) { f.RunCommand(Cmd::SaveAs); }},
        {"import", [](FrameWin& f) { f.RunCommand(Cmd::Import); }},
        {"rotate all", [](FrameWin& f) { f.RunCommand(Cmd::RotateAll); }, true},
        {"flip", [](FrameWin& f) { f.RunCommand(Cmd::Flip); }},
        {"rotate", [](FrameWin& f) { f.RunCommand(Cmd::Rotate); }},
    };
    int prompts = 0;
    auto prompted = [&] {
        return QString::fromStdString((folder / ("saved" + std::to_string(++prompts) + ".pgn")).string());
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.what);
        const auto run = [&] { command.run(frame()); };
        // Undisturbed: what the command shows and leaves.
        Reopen();
        const Outcome whole = Run(run, -1, prompted());
        ASSERT_FALSE(whole.failed);
        ASSERT_GT(whole.counted, 0);
        for (const auto& box : whole.boxes)
            ASSERT_FALSE(IsMemoryBox(box)) << Boxes(whole.boxes);
        const std::vector<std::string> after = GameTexts(collection());
        const std::string wayAfter = CurrentWay(collection());

        for (long count : Counts(whole.counted)) {
            const std::string what = std::string(command.what) + ", failing after " + std::to_string(count) + " of " +
                                     std::to_string(whole.counted);
            SCOPED_TRACE(what);
            Reopen();
            const std::vector<std::string> before = GameTexts(collection());
            const std::string way = CurrentWay(collection());
            const SGridFrame* current = collection().CurrentGame();
            const SMoveNode* currentNode = current->Current();
            const std::vector<bool> readBefore = ReadGames();

            const Outcome cut = Run(run, count, prompted());
            if (!cut.failed) {
                // Near the end a run may need fewer allocations than the first one (caches made once).
                EXPECT_GT(count, whole.counted / 2);
                continue;
            }
            int memoryBoxes = 0;
            for (const auto& box : cut.boxes) {
                if (IsMemoryBox(box))
                    ++memoryBoxes;
                else
                    EXPECT_TRUE(std::any_of(whole.boxes.begin(), whole.boxes.end(),
                                            [&](const auto& seen) { return seen.caption == box.caption; }))
                        << "a box the whole run does not show: " << Boxes(cut.boxes);
            }
            const std::vector<std::string> texts = GameTexts(collection());
            if (memoryBoxes == 0) {
                // Only a step that goes on without the memory met it (the tree check the
                // tests run after each edit): the command did its whole work, as undisturbed.
                EXPECT_EQ(Boxes(cut.boxes), Boxes(whole.boxes));
                EXPECT_TRUE(texts == after);
                ExpectWholeAndSavable(what);
                continue;
            }
            EXPECT_EQ(memoryBoxes, 1) << Boxes(cut.boxes);
            // Stopped before its work was done, the command changed nothing; stopped
            // after it (drawing the window again), it did it all. Rotate All turns
            // each game whole or not at all.
            if (texts == before) {
                EXPECT_EQ(CurrentWay(collection()), way);
                if (collection().LoadedFileName() == file.string()) {
                    EXPECT_EQ(collection().CurrentGame(), current);
                    EXPECT_EQ(collection().CurrentGame()->Current(), currentNode);
                    // What it read on the way is given back with the memory it took.
                    EXPECT_EQ(ReadGames(), readBefore);
                }
            } else if (command.gameByGame) {
                ASSERT_EQ(texts.size(), before.size());
                for (std::size_t i = 0; i < texts.size(); ++i)
                    EXPECT_TRUE(texts[i] == before[i] || texts[i] == after[i]) << "game " << i;
                EXPECT_EQ(collection().CurrentGame(), current);
                EXPECT_EQ(collection().CurrentGame()->Current(), currentNode);
            } else {
                EXPECT_TRUE(texts == after) << "neither as before nor as after the whole run";
                // Its last steps may not have come to making another game current; a
                // collection read back from its new file that could not read the game
                // shown again shows its first game.
                const std::string now = CurrentWay(collection());
                const bool firstOfNewFile =
                    collection().LoadedFileName() != file.string() && collection().CurrentIndex() == 0;
                EXPECT_TRUE(now == wayAfter || now == way || firstOfNewFile)
                    << now << " | before: " << way << " | after: " << wayAfter;
            }
            ExpectWholeAndSavable(what);
        }
    }
}

// An open that memory cuts short leaves the open collection as it was, and the
// player is told which file was not opened: the box of the shortage names none,
// so a box after it does, and the window never shows its name. Opened from the
// recent files, whose command runs the open as soon as it has the file's name.
TEST_F(MemoryShortageTest, AnOpenCutShortNamesTheFileItDidNotOpen)
{
    bool began = false;
    const auto open = [&] {
        try {
            frame().From_MRU(1);
            began = true;
        } catch (const std::bad_alloc&) {
            began = false; // in taking the name from the list: the command's own box says so
        }
    };
    const auto reopen = [&] {
        holder->settings.recentFiles.Add(more.string());
        Reopen();
        ASSERT_EQ(holder->settings.recentFiles.At(1), more.string());
    };
    reopen();
    const Outcome whole = Run(open, -1, {});
    ASSERT_FALSE(whole.failed);
    ASSERT_EQ(collection().LoadedFileName(), more.string());
    int notOpened = 0;
    // Each of the first allocations (the file's text among them), then spread over the rest.
    for (long count = 0; count < whole.counted; count += count < 16 ? 1 : 7) {
        const std::string what = "failing after " + std::to_string(count) + " of " + std::to_string(whole.counted);
        SCOPED_TRACE(what);
        reopen();
        const std::vector<std::string> before = GameTexts(collection());
        const QString title = frame().windowTitle();
        const Outcome cut = Run(open, count, {});
        if (!cut.failed || !began || collection().LoadedFileName() == more.string())
            continue; // opened: the cut came where the window goes on without the memory
        ++notOpened;
        EXPECT_EQ(collection().LoadedFileName(), file.string());
        EXPECT_TRUE(GameTexts(collection()) == before);
        EXPECT_FALSE(frame().windowTitle().contains("more.ech")) << frame().windowTitle().toStdString();
        EXPECT_TRUE(std::any_of(cut.boxes.begin(), cut.boxes.end(), IsMemoryBox)) << Boxes(cut.boxes);
        EXPECT_TRUE(std::any_of(cut.boxes.begin(), cut.boxes.end(),
                                [&](const auto& box) { return box.text.rfind("'" + more.string() + "'", 0) == 0; }))
            << "no box names the file: " << Boxes(cut.boxes);
        ExpectWholeAndSavable(what);
    }
    EXPECT_GT(notOpened, 0);
}

// Rotate All cut after it read every game, in its "grids loaded" box and at its
// first turn: what it read goes back to unread with its memory, and nothing is
// turned. Cut there by chance only on some boards, so cut there on purpose.
TEST_F(MemoryShortageTest, RotateAllCutAfterItsReadingGivesBackWhatItRead)
{
    Reopen();
    frame().RunCommand(Cmd::RotateAll);
    ASSERT_FALSE(reporter.boxes.empty());
    ASSERT_NE(reporter.boxes.back().text, "0 grids rotated") << "a game to turn";

    for (const bool inTheBox : {true, false}) {
        SCOPED_TRACE(inTheBox ? "in the grids loaded box" : "at the first turn");
        Reopen();
        const std::vector<std::string> before = GameTexts(collection());
        const std::vector<bool> readBefore = ReadGames();
        ASSERT_NE(std::count(readBefore.begin(), readBefore.end(), false), 0) << "games left to read";
        const std::size_t blocks = PoolBlocks();
        bool cut = false;
        reporter.onBox = [&](const RecordingReporter::Box& box) {
            if (cut || !box.text.ends_with(" grids loaded"))
                return;
            cut = true;
            const std::vector<bool> read = ReadGames();
            EXPECT_EQ(std::count(read.begin(), read.end(), false), 0) << "every game read by now";
            if (inTheBox)
                throw std::bad_alloc();
            failing_allocation::Arm(0);
        };
        frame().RunCommand(Cmd::RotateAll);
        const bool failed = failing_allocation::Failed();
        failing_allocation::Disarm();
        reporter.onBox = nullptr;
        QApplication::processEvents();
        ASSERT_TRUE(cut);
        EXPECT_TRUE(inTheBox || failed);
        ASSERT_EQ(reporter.boxes.size(), 2u) << Boxes(reporter.boxes);
        EXPECT_TRUE(IsMemoryBox(reporter.boxes[1])) << Boxes(reporter.boxes);
        EXPECT_EQ(ReadGames(), readBefore) << "the games read for the turns are unread again";
        EXPECT_EQ(PoolBlocks(), blocks);
        EXPECT_TRUE(GameTexts(collection()) == before) << "nothing turned";
        EXPECT_FALSE(collection().IsModified());
        ExpectWholeAndSavable(inTheBox ? "in the box" : "at the first turn");
    }
}

// What a browser showed when it opened: its rows and the focused one.
class BrowserWatcher : public QObject {
public:
    BrowserWatcher() { qApp->installEventFilter(this); }
    ~BrowserWatcher() override { qApp->removeEventFilter(this); }
    struct Shown {
        BrowserMode mode;
        int rows;
        int focused;
    };
    std::vector<Shown> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* browser = qobject_cast<SDlgFolders*>(watched);
        if (event->type() != QEvent::Show || !browser)
            return false;
        shown.push_back({browser->Mode(), browser->List().RowCount(), browser->List().FocusedRow()});
        QMetaObject::invokeMethod(browser, "reject", Qt::QueuedConnection);
        return false;
    }
};

// Rotate All stopped by memory running short half way: the games it read go
// back to unread and their memory with them, so that the browsers then open
// over the whole collection and a save keeps it as it was.
TEST_F(MemoryShortageTest, TheBrowsersOpenWholeAfterACommandRanShort)
{
    const auto rotateAll = [this] { frame().RunCommand(Cmd::RotateAll); };
    // Openings for the openings browser on every board: the smaller boards' games name none.
    std::string games = ReadFile(file);
    if (games.find("OP[") == std::string::npos)
        for (std::size_t at = games.find("GM["); at != std::string::npos; at = games.find("GM[", at + 1))
            games.insert(games.find(']', at) + 1, "\r\nOP[Edge run]");
    std::ofstream(file, std::ios::binary) << games;
    Reopen();
    const Outcome whole = Run(rotateAll, -1, {});
    ASSERT_FALSE(whole.failed);
    std::vector<std::string> before;
    std::vector<bool> readBefore;
    std::size_t blocks = 0;
    std::size_t current = 0;
    Outcome cut;
    // Half way through the reading of the games. A cut that lands in the tree check
    // the tests run after each edit goes on without the memory, and one in the turns
    // after every game was read stops later: an earlier cut is tried until the
    // reading itself meets it.
    for (long at = whole.counted / 2; at > 0; at = at * 3 / 4) {
        Reopen();
        before = GameTexts(collection());
        readBefore = ReadGames();
        blocks = PoolBlocks();
        current = collection().CurrentIndex();
        cut = Run(rotateAll, at, {});
        if (cut.boxes.size() == 1 && IsMemoryBox(cut.boxes[0]))
            break;
    }
    ASSERT_TRUE(cut.failed);
    ASSERT_EQ(cut.boxes.size(), 1u) << Boxes(cut.boxes);
    EXPECT_TRUE(IsMemoryBox(cut.boxes[0])) << Boxes(cut.boxes);
    EXPECT_EQ(ReadGames(), readBefore);
    EXPECT_EQ(PoolBlocks(), blocks);

    reporter.boxes.clear();
    BrowserWatcher watcher;
    frame().RunCommand(Cmd::CollectionDetails);
    frame().RunCommand(Cmd::OpeningStatistics);
    frame().RunCommand(Cmd::PlayerStatistics);
    QApplication::processEvents();
    EXPECT_THAT(reporter.boxes, ::testing::IsEmpty()) << Boxes(reporter.boxes);
    ASSERT_EQ(watcher.shown.size(), 3u);
    EXPECT_EQ(watcher.shown[0].mode, BrowserMode::Games);
    EXPECT_EQ(watcher.shown[0].rows, int(collection().GameCount()));
    EXPECT_EQ(watcher.shown[0].focused, int(current));
    EXPECT_EQ(watcher.shown[1].mode, BrowserMode::Openings);
    EXPECT_EQ(watcher.shown[2].mode, BrowserMode::Players);
    for (const auto& browser : {watcher.shown[1], watcher.shown[2]}) {
        EXPECT_GT(browser.rows, 0);
        EXPECT_EQ(browser.focused, 0);
    }

    collection().MarkModified();
    frame().RunCommand(Cmd::Save);
    ASSERT_EQ(reporter.boxes.size(), 1u) << Boxes(reporter.boxes);
    EXPECT_EQ(reporter.boxes[0].caption, "CmSave()");
    EXPECT_FALSE(collection().IsModified());
    EXPECT_EQ(GameTexts(collection()), before);
    ExpectWholeAndSavable("saved after the browsers");
}

// A list that cannot have the memory the view takes for its rows keeps the
// rows it had: the view would go on without that memory and crash.
TEST_F(MemoryShortageTest, AListWithoutRoomForItsRowsKeepsThem)
{
    struct List : SListCtrl_09 {
        using SListCtrl_09::SetRows;
    } list;
    int objects[3] = {};
    list.SetRows({&objects[0], &objects[1], &objects[2]}, 1);
    const int focused = list.FocusedRow();
    std::vector<void*> many(100000, &objects[0]);

    failing_allocation::Arm(0);
    EXPECT_THROW(list.SetRows(std::move(many), 0), std::bad_alloc);
    failing_allocation::Disarm();
    EXPECT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.RowObject(2), &objects[2]);
    EXPECT_EQ(list.FocusedRow(), focused);
}

// Node memory that runs short once the blocks it may give are taken; the heap
// then fails too, a number of allocations later (past the pool's box from 5 on),
// as it does when the system has no memory left.
int blocksLeft = 0;
long heapFailsAfter = -1; // none when negative
bool poolRefused = false;
void* BlocksThenHeap(std::size_t bytes)
{
    if (blocksLeft > 0) {
        --blocksLeft;
        return std::calloc(bytes, 1);
    }
    if (!poolRefused && heapFailsAfter >= 0)
        failing_allocation::Arm(heapFailsAfter);
    poolRefused = true;
    return nullptr;
}

// A command over many games that runs out of node memory, and then out of heap
// in the same command before it has stopped, says so in one box, and every game
// is whole or still unread.
TEST_F(MemoryShortageTest, APoolShortageAndThenAHeapFailureShowOneBox)
{
    // Far more moves than the first block of a pool holds, on every board.
    std::string text;
    for (int g = 1; g <= 60; ++g) {
        text += "[Black \"P" + std::to_string(g) + "\"]\r\n" + notation_test::Placed({"a1"}, {"b1"}) + "\r\n";
        for (int m = 1; m <= 30; ++m) // the two men step up and back
            text += std::to_string(m) + (m % 2 ? ". a1-a2 b1-b2 " : ". a2-a1 b2-b1 ");
        text += "*\r\n\r\n";
    }
    const fs::path large = folder / "large.pgn";
    std::ofstream(large, std::ios::binary) << text;
    const struct {
        const char* what;
        std::function<bool(GameCollection&)> run; // true when it did its work
    } commands[] = {
        {"every game read (rotate all)", [](GameCollection& c) { return c.CmLoadUnloaded().has_value(); }},
        {"comments of all games removed", [](GameCollection& c) { return c.RemoveCommentsAllGames().has_value(); }},
        {"save as in the other format",
         [this](GameCollection& c) { return c.SaveAs((folder / "other.ech").string(), false); }},
        {"import", [&large](GameCollection& c) { return c.CollImportFileList(0, {large.string()}).has_value(); }},
    };
    // Runs the command with the heap failing after `after` more allocations once the
    // pool refused (none when negative); the allocations made after the refusal.
    const auto check = [&](const auto& command, long after) {
        RecordingReporter boxes;
        RecordingLauncher noViewer;
        blocksLeft = 1 << 20;
        GameModel shortModel(boxes, BlocksThenHeap);
        GameCollection coll(shortModel, noViewer);
        coll.settings.backupFolder = folder / "Backup";
        coll.settings.temporaryFolder = folder;
        EXPECT_TRUE(coll.ReLoad(large.string()));
        const std::size_t count = coll.GameCount();
        const std::vector<std::string> before = GameTexts(coll);
        boxes.boxes.clear();

        blocksLeft = 0;
        poolRefused = false;
        heapFailsAfter = after < 0 ? 1L << 40 : after;
        const bool done = command.run(coll);
        const long counted = failing_allocation::Disarm();
        heapFailsAfter = -1;
        blocksLeft = 1 << 20;

        EXPECT_TRUE(poolRefused);
        EXPECT_FALSE(done);
        EXPECT_EQ(boxes.boxes.size(), 1u) << Boxes(boxes.boxes);
        EXPECT_FALSE(coll.IsModified());
        EXPECT_EQ(coll.GameCount(), count);
        EXPECT_FALSE(fs::exists(folder / "other.ech"));
        EXPECT_THAT(game_invariants::CheckCollection(shortModel), ::testing::IsEmpty());
        EXPECT_TRUE(GameTexts(coll) == before) << "every game is whole or still unread";
        return counted;
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.what);
        const long counted = check(command, -1);
        // The first allocations after the pool's refusal make its box; the later ones stop the command.
        for (long after : Counts(counted)) {
            SCOPED_TRACE("the heap failing after " + std::to_string(after) + " of " + std::to_string(counted));
            check(command, after);
            // Near the end a run may need fewer allocations than the first one (caches made once).
            EXPECT_TRUE(failing_allocation::Failed() || after > counted / 2);
        }
    }
}

// Freeing a tree takes no memory (it runs in destructors): the comment pane
// that shows a comment of a freed node lets it go without making anything.
TEST_F(MemoryShortageTest, ThePaneLetsAFreedCommentGoWithoutMemory)
{
    SGridFrame& game = *collection().CurrentGame();
    frame().SelectMove(game.Root()->Next(), false);
    frame().ShowComment();
    ASSERT_NE(frame().CommentPane()->Node(), nullptr);
    failing_allocation::Arm(0);
    frame().CommentPane()->Forget();
    EXPECT_FALSE(failing_allocation::Failed()) << "nothing was allocated";
    failing_allocation::Disarm();
    EXPECT_EQ(frame().CommentPane()->Node(), nullptr);
    EXPECT_TRUE(frame().CommentPane()->ShownBytes().empty());
}

} // namespace
