#include "game_test_support.h"

#include "game/tree_builder.h"

namespace {

class TreeBuilderTest : public GameTest {
protected:
    void SetUp() override
    {
        game = &NewGame();
        // The top row holds Black men on columns 0 and 6 and White men on columns 2 and 4,
        // Black to move: each move below takes a piece of the side to move to an empty square.
        FENExtras extras;
        extras.board = DrawnBoard("A.D.D.A");
        extras.sideToMove = Side::Black;
        extras.fullMove = 1;
        StoreComposition(game->Model(), game->Root(), extras);
        game->Root()->flags |= FlagWhiteMoved;
        working = PositionAt(*game, game->Root());
        tree = std::make_unique<TreeBuilder>(*game, working);
    }

    // A move on the top row from column `from` to column `to` (below 7, for every board).
    SMoveNode* Enter(int from, int to)
    {
        if (!tree->Enter({from, 0, to, 0, ""}, EntryPgn))
            return nullptr;
        EXPECT_EQ(working, PositionAt(*game, game->Current())) << "the working board follows the current node";
        return game->Current();
    }

    static std::string M(int from, int to) { return std::to_string(Sq(from, 0)) + '>' + std::to_string(Sq(to, 0)); }

    SGridFrame* game = nullptr;
    Board working{};
    std::unique_ptr<TreeBuilder> tree;
};

// The variation's moves leave the insertion point at the variation's end: a
// close that did not put it back would append the next move there.
TEST_F(TreeBuilderTest, ACloseReturnsToTheSavedNodeWithTheInsertionPointAtItsLineEnd)
{
    SMoveNode* a = Enter(0, 1);
    SMoveNode* b = Enter(2, 3);
    tree->OpenTakingBack(true);
    EXPECT_EQ(game->Current(), a) << "the variation stands in for b's move";
    EXPECT_EQ(working, PositionAt(*game, a));
    Enter(4, 5);
    SMoveNode* d = Enter(1, 0);
    EXPECT_EQ(game->InsertionPoint(), d);
    EXPECT_SOUND_READING(*game);

    EXPECT_EQ(tree->Close(), TreeBuilder::Closed::Returned);
    EXPECT_EQ(game->Current(), b);
    EXPECT_EQ(game->CurrentLine(), game->RootLineRecord());
    EXPECT_EQ(game->InsertionPoint(), b);
    EXPECT_EQ(working, PositionAt(*game, b));
    EXPECT_EQ(tree->SideToMove(), SideAfter(b));
    EXPECT_SOUND_READING(*game);

    Enter(6, 5);
    EXPECT_EQ(Shape(*game), "0>0 " + M(0, 1) + " (" + M(4, 5) + " " + M(1, 0) + ") " + M(2, 3) + " " + M(6, 5));
    EXPECT_SOUND_READING(*game);
}

// The same for a bracket opened at the node itself, as ECH text opens them.
TEST_F(TreeBuilderTest, ABracketThatKeepsItsNodeReturnsToItTheSameWay)
{
    SMoveNode* a = Enter(0, 1);
    Enter(2, 3);
    ReaderAt(*game, a);
    tree->Follow(a);
    tree->Open(true);
    Enter(4, 5);
    EXPECT_EQ(tree->Close(), TreeBuilder::Closed::Returned);
    EXPECT_EQ(game->Current(), a);
    EXPECT_EQ(game->InsertionPoint(), a->Next()) << "a has a continuation: its line ends further on";
    EXPECT_SOUND_READING(*game);
}

// A variation that repeats the continuation and goes on extends the line it
// returns to: the insertion point is that line's end, not the saved node.
TEST_F(TreeBuilderTest, AfterAVariationExtendingTheLineTheInsertionPointIsItsEnd)
{
    SMoveNode* a = Enter(0, 1);
    tree->OpenTakingBack(true);
    EXPECT_EQ(game->Current(), game->Root());
    EXPECT_EQ(Enter(0, 1), a) << "the continuation is followed";
    SMoveNode* b = Enter(2, 3);
    EXPECT_EQ(tree->Close(), TreeBuilder::Closed::Returned);
    EXPECT_EQ(game->Current(), a);
    EXPECT_EQ(game->InsertionPoint(), b);
    EXPECT_SOUND_READING(*game);
    Enter(4, 5);
    EXPECT_EQ(Shape(*game), "0>0 " + M(0, 1) + " (" + M(4, 5) + ") " + M(2, 3)) << "a new alternative to b";
    EXPECT_SOUND_READING(*game);
}

TEST_F(TreeBuilderTest, ABracketOpenedWhileNotReadingReturnsNowhere)
{
    SMoveNode* a = Enter(0, 1);
    EXPECT_EQ(tree->Close(), TreeBuilder::Closed::NothingOpen);
    tree->Open(false);
    tree->OpenTakingBack(false);
    EXPECT_FALSE(tree->AnyReturnSaved());
    EXPECT_EQ(tree->Depth(), 2u);
    EXPECT_EQ(tree->Close(), TreeBuilder::Closed::NoReturn);
    EXPECT_EQ(tree->Close(), TreeBuilder::Closed::NoReturn);
    EXPECT_EQ(game->Current(), a);
    EXPECT_EQ(tree->Depth(), 0u);
}

TEST_F(TreeBuilderTest, CloseAllReturnsToWhatTheOutermostBracketSaved)
{
    Enter(0, 1);
    SMoveNode* b = Enter(2, 3);
    tree->OpenTakingBack(true);
    Enter(4, 5);
    tree->OpenTakingBack(true);
    Enter(4, 3);
    EXPECT_TRUE(tree->AnyReturnSaved());
    tree->CloseAll();
    EXPECT_EQ(tree->Depth(), 0u);
    EXPECT_EQ(game->Current(), b);
    EXPECT_EQ(game->InsertionPoint(), b);
    EXPECT_EQ(working, PositionAt(*game, b));
    EXPECT_TRUE(tree->Modified());
    EXPECT_TRUE(tree->StandInRootLine());
    tree->SettlePrimary(false);
    EXPECT_EQ(game->Primary(), b);
    EXPECT_SOUND(*game);
}

} // namespace
