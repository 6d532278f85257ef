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
#include "support/window_fixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class FrameSearchTest : public WindowFixture {
protected:
    // The fixture keeps this test's files in its own "ulmar_search" folder.
    FrameSearchTest() : WindowFixture({.folder = "ulmar_search", .size = {}}) {}
    void SetUp() override
    {
        WindowFixture::SetUp();

        const fs::path file = folder / "two.pgn";
        // Two games whose only comments sit at their roots, written in binary mode so the CRLF
        // line ends reach the file byte for byte.
        std::ofstream(file, std::ios::binary) << "[Event \"One\"]\r\n\r\n{The first game.} *\r\n\r\n"
                                                 "[Event \"Two\"]\r\n\r\n{The second game.} *\r\n";
        // Load fills the collection directly and the ReLoad command then brings it into the
        // window; the count check stops the setup before any game is selected if either game was
        // not read.
        frame().Collection().Load(file.string(), true);
        frame().RunCommand(Cmd::ReLoad);
        ASSERT_EQ(frame().Collection().GameCount(), 2u);

        // Two moves are played in the second game, so its commented node is the second move and
        // not the root's first child.
        frame().SelectGame(1, true);
        Play();
        deep = Play();
        ASSERT_NE(deep, nullptr);
        StoreComment(model(), deep, "Deep in the second game.");
        // Back in the first game at its root, with the boxes of the setup dropped, so each test
        // starts from the first game's root and sees only the boxes its own steps raise.
        frame().SelectGame(0, true);
        near = Play();
        ASSERT_NE(near, nullptr);
        StoreComment(model(), near, "A move of the first game.");
        frame().GoToNode(frame().CurrentGame()->Root());
        reporter.boxes.clear();
    }

    // The node the dialog chooses for the text, without running it.
    SMoveNode* Found(const char* text)
    {
        // The dialog is built but never shown: OnInitDialog runs with the field already filled,
        // and ChosenNode reports the node it picked, or null when no comment matches.
        SDlgSearchComments dialog(model(), codec, geometry, &frame());
        dialog.SearchField()->setText(QString::fromUtf8(text));
        dialog.OnInitDialog();
        return dialog.ChosenNode();
    }

    GameTextCodec codec;
    GeometryRecord geometry;
    SMoveNode* deep = nullptr;
    SMoveNode* near = nullptr;
};

TEST_F(FrameSearchTest, AHitInAnotherGameMakesThatGameCurrentFirst)
{
    // Runs when the dialog opens modally. Only the comment of the second game's second move
    // contains "Deep in", so the list must hold exactly one entry before the dialog is accepted.
    WhenModal<SDlgSearchComments>([](SDlgSearchComments* dialog) {
        dialog->SearchField()->setText(QStringLiteral("Deep in"));
        dialog->SearchButton()->click();
        EXPECT_EQ(dialog->List()->count(), 1);
        dialog->accept();
    });
    frame().CmSearchComments();
    EXPECT_EQ(frame().Collection().CurrentIndex(), 1u);
    EXPECT_EQ(frame().CurrentGame()->Current(), deep);
    EXPECT_EQ(frame().CurrentGame()->InsertionPoint(), deep) << "its line is shown";
}

TEST_F(FrameSearchTest, AHitInTheCurrentGameStaysInIt)
{
    SMoveNode* found = Found("first game");
    // "first game" occurs in the first game's root comment ("The first game.") and in the comment
    // of its move, so the dialog may pick either.
    ASSERT_TRUE(found == near || found == frame().CurrentGame()->Root());
    EXPECT_TRUE(frame().GoToNodeInAnyGame(near));
    EXPECT_EQ(frame().Collection().CurrentIndex(), 0u);
    EXPECT_EQ(frame().CurrentGame()->Current(), near);
}

TEST_F(FrameSearchTest, NothingFoundMovesNothing)
{
    // No comment contains "bishop", so the dialog picks nothing, and going to a null node reports
    // false and moves nothing.
    EXPECT_EQ(Found("bishop"), nullptr);
    EXPECT_FALSE(frame().GoToNodeInAnyGame(nullptr));
    EXPECT_EQ(frame().Collection().CurrentIndex(), 0u);
    EXPECT_EQ(frame().CurrentGame()->Current(), frame().CurrentGame()->Root());

    WhenModal<SDlgSearchComments>([](SDlgSearchComments* dialog) {
        dialog->SearchField()->setText(QStringLiteral("bishop"));
        dialog->SearchButton()->click();
        dialog->accept();
    });
    frame().CmSearchComments();
    EXPECT_EQ(frame().Collection().CurrentIndex(), 0u);
    EXPECT_EQ(frame().CurrentGame()->Current(), frame().CurrentGame()->Root());
    // Any box shown by the search that found nothing fails the test, naming its caption and text.
    for (const auto& box : reporter.boxes)
        ADD_FAILURE() << box.caption << ": " << box.text;
}

} // namespace
