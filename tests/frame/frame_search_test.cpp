// The comment search from the main window: a chosen comment in the current
// game or in another one becomes the current node, its game the current game.

#include "app/application.h"
#include "dialogs/search_comments_dialog.h"
#include "frame/command_table.h"
#include "frame/frame_win.h"
#include "game/annotations.h"
#include "game/grid_frame.h"
#include "platform/game_text.h"
#include "platform/recording_process_launcher.h"
#include "support/qt_application.h"
#include "support/recording_launcher.h"
#include "support/recording_reporter.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class FrameSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureQtApplication();
        QSettings("ostravinek", BuildName).clear();
        folder = fs::temp_directory_path() / ("ulmar_search_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        app = std::make_unique<Brask5App>(&reporter, &launcher);
        app->InitInstance({});
        QApplication::processEvents();

        const fs::path file = folder / "two.pgn";
        std::ofstream(file, std::ios::binary) << "[Event \"One\"]\r\n\r\n{The first game.} *\r\n\r\n"
                                                 "[Event \"Two\"]\r\n\r\n{The second game.} *\r\n";
        frame().Collection().Load(file.string(), true);
        frame().RunCommand(Cmd::ReLoad);
        ASSERT_EQ(frame().Collection().GameCount(), 2u);

        frame().SelectGame(1, true);
        Play();
        deep = Play();
        ASSERT_NE(deep, nullptr);
        StoreComment(app->model, deep, "Deep in the second game.");
        frame().SelectGame(0, true);
        near = Play();
        ASSERT_NE(near, nullptr);
        StoreComment(app->model, near, "A move of the first game.");
        frame().GoToNode(frame().CurrentGame()->root);
        reporter.boxes.clear();
    }
    void TearDown() override
    {
        app->ExitInstance();
        app.reset();
        fs::remove_all(folder);
    }

    FrameWin& frame() { return *app->frame; }

    // Plays the first legal one-square step of the side to move.
    SMoveNode* Play()
    {
        SGridFrame& game = *frame().CurrentGame();
        Board board;
        PositionAtNode(game, game.current, board);
        const int side = WhiteMoved(game.current) ? SideBlack : SideWhite;
        for (int square = 0; square < SquareCount; ++square) {
            if (!(board[square] & side))
                continue;
            for (const auto& [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int c = ColumnOf(square), r = RowOf(square), tc = c + dc, tr = r + dr;
                if (tc < 0 || tc >= n || tr < 0 || tr >= n || !game.IsLegalMove(board, c, r, tc, tr))
                    continue;
                frame().BoardClick(c, r);
                frame().BoardClick(tc, tr);
                return game.current;
            }
        }
        return nullptr;
    }

    // The node the dialog chooses for the text, without running it.
    SMoveNode* Found(const char* text)
    {
        SDlgSearchComments dialog(app->model, codec, geometry, &frame());
        dialog.SearchField()->setText(QString::fromUtf8(text));
        dialog.OnInitDialog();
        return dialog.ChosenNode();
    }

    RecordingReporter reporter;
    RecordingLauncher launcher;
    GameTextCodec codec;
    GeometryRecord geometry;
    fs::path folder;
    std::unique_ptr<Brask5App> app;
    SMoveNode* deep = nullptr;
    SMoveNode* near = nullptr;
};

TEST_F(FrameSearchTest, AHitInAnotherGameMakesThatGameCurrentFirst)
{
    WhenModal<SDlgSearchComments>([](SDlgSearchComments* dialog) {
        dialog->SearchField()->setText(QStringLiteral("Deep in"));
        dialog->SearchButton()->click();
        EXPECT_EQ(dialog->List()->count(), 1);
        dialog->accept();
    });
    frame().CmSearchComments();
    EXPECT_EQ(frame().Collection().currentIndex, 1u);
    EXPECT_EQ(frame().CurrentGame()->current, deep);
    EXPECT_EQ(frame().CurrentGame()->insertionPoint, deep) << "its line is shown";
}

TEST_F(FrameSearchTest, AHitInTheCurrentGameStaysInIt)
{
    SMoveNode* found = Found("first game");
    ASSERT_TRUE(found == near || found == frame().CurrentGame()->root);
    EXPECT_TRUE(frame().GoToNodeInAnyGame(near));
    EXPECT_EQ(frame().Collection().currentIndex, 0u);
    EXPECT_EQ(frame().CurrentGame()->current, near);
}

TEST_F(FrameSearchTest, NothingFoundMovesNothing)
{
    EXPECT_EQ(Found("bishop"), nullptr);
    EXPECT_FALSE(frame().GoToNodeInAnyGame(nullptr));
    EXPECT_EQ(frame().Collection().currentIndex, 0u);
    EXPECT_EQ(frame().CurrentGame()->current, frame().CurrentGame()->root);

    WhenModal<SDlgSearchComments>([](SDlgSearchComments* dialog) {
        dialog->SearchField()->setText(QStringLiteral("bishop"));
        dialog->SearchButton()->click();
        dialog->accept();
    });
    frame().CmSearchComments();
    EXPECT_EQ(frame().Collection().currentIndex, 0u);
    EXPECT_EQ(frame().CurrentGame()->current, frame().CurrentGame()->root);
    for (const auto& box : reporter.boxes)
        ADD_FAILURE() << box.caption << ": " << box.text;
}

} // namespace
