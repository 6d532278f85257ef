#pragma once

// The main window driven offscreen as a user drives it: every test starts from no
// settings at all, with an empty temporary folder of its own where it asks for one,
// and the application made with recording services in place of the desktop's.

#include "app/application.h"
#include "foundation/board_size.h"
#include "foundation/build_identity.h"
#include "frame/frame_win.h"
#include "game/grid_frame.h"
#include "support/qt_application.h"
#include "support/recording_clipboard.h"
#include "support/recording_launcher.h"
#include "support/one_square_steps.h"
#include "support/recording_reporter.h"

#include <QApplication>
#include <QPoint>
#include <QSettings>
#include <QSize>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

// Enters the first legal one-square step of the side to move at the current node,
// after passing over `skip` others, by two clicks on the board; the node it made,
// or null when there is none.
inline SMoveNode* PlayFirstLegalStep(FrameWin& frame, int skip = 0)
{
    SGridFrame& game = *frame.CurrentGame();
    Board board;
    PositionAtNode(game, game.Current(), board);
    const Side side = SideAfter(game.Current());
    const std::vector<BoardMove> steps = OneSquareSteps(game.Rules(), board, side);
    const std::size_t index = skip > 0 ? std::size_t(skip) : 0;
    if (index >= steps.size())
        return nullptr;
    const BoardMove& step = steps[index];
    frame.BoardClick(ColumnOf(step.from), RowOf(step.from));
    frame.BoardClick(ColumnOf(step.to), RowOf(step.to));
    return game.Current();
}

// What a window test needs of its fixture beyond the common start.
struct WindowSetup {
    std::string folder{};            // stem of the temporary folder's name; empty: no folder
    QSize size{1100, 760};           // the window's size once shown; empty: as the window made itself
    bool recordClipboard = false;    // the clipboard kept in `clipboard` rather than the system's
    bool startInSetUp = true;        // false: the test calls Start() itself
};

class WindowFixture : public ::testing::Test {
protected:
    explicit WindowFixture(WindowSetup setup = {}) : setup_(std::move(setup)) {}

    void SetUp() override
    {
        EnsureQtApplication();
        QSettings("ostravinek", BuildName).clear();
        if (!setup_.folder.empty()) {
            // Named after the test as well, so that a failed test's leftovers never meet the next one.
            folder = std::filesystem::temp_directory_path() /
                     (setup_.folder + "_" + std::to_string(::getpid()) + "_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
        }
        if (setup_.startInSetUp)
            Start();
    }
    void TearDown() override
    {
        Stop();
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }

    // Makes the application and shows its window; `arguments` are the command line
    // without the program name.
    void Start(const std::vector<std::string>& arguments = {}, bool resize = true)
    {
        holder = std::make_unique<Brask5App>(&reporter, fileLauncher, setup_.recordClipboard ? &clipboard : nullptr);
        holder->InitInstance(arguments);
        if (resize && !setup_.size.isEmpty())
            frame().resize(setup_.size);
        QApplication::processEvents();
    }
    // Closes the window as the user does, then ends the application; a second Start()
    // finds what this one left.
    void Stop()
    {
        if (!holder)
            return;
        holder->ExitInstance();
        holder.reset();
    }

    FrameWin& frame() { return *holder->frame; }
    SGridFrame& game() { return *frame().CurrentGame(); }
    GameModel& model() { return holder->model; }

    SMoveNode* Play(int skip = 0) { return PlayFirstLegalStep(frame(), skip); }
    // `count` first legal steps from the current node, their nodes in `moves`.
    void PlayMoves(int count)
    {
        moves.clear();
        for (int i = 0; i < count; ++i)
            moves.push_back(Play());
    }

    // The client point at which the pane shows `node`, found through the pane's own hit test.
    bool PanePointOf(const SMoveNode* node, QPoint& point)
    {
        const SBox& pane = frame().Pane();
        for (int y = 0; y < pane.rect.Height(); y += 2)
            for (int x = 0; x < pane.rect.Width(); x += 3)
                if (pane.NodeAt(pane.LineAt(x, y), x) == node) {
                    point = QPoint(pane.rect.left + x, pane.rect.top + y);
                    return true;
                }
        return false;
    }

    static std::string ReadFile(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    RecordingReporter reporter;
    RecordingLauncher launcher;
    RecordingClipboard clipboard;
    FileLauncher* fileLauncher = &launcher; // the launcher the next Start() hands the application
    std::filesystem::path folder;
    std::unique_ptr<Brask5App> holder; // after the services it was given: it goes first
    std::vector<SMoveNode*> moves;

private:
    WindowSetup setup_;
};
