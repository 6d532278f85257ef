/*
 * Tests a game's bookmarks and stored positions. Setup plays three moves, adds a composition node,
 * and clears the state flags, so each test sees only the flags its own calls set. Bookmarks form a
 * list in descending number order: number 0 takes one more than the head's number, a number
 * already in use goes in front of the bookmark holding it, and adding a node again replaces its
 * old bookmark. Stored positions map a digit key to one node and mark that node; a change sets
 * StateTreeChanged, while a call that changes nothing returns 0 and sets no flag.
 */
#include "game_test_support.h"

#include "game/move_text.h"

namespace {

// A short game: Black's man, White's king, Black's man, and a composition.
class BookmarksTest : public GameTest {
protected:
    void SetUp() override
    {
        game = &NewGame();
        ASSERT_TRUE(Enter(*game, Sq(3, n - 1), Sq(3, n - 3), EntryPgn));
        moves.push_back(game->Current());
        ASSERT_TRUE(Enter(*game, Sq(Centre, Centre), Sq(Centre, 2), EntryPgn));
        moves.push_back(game->Current());
        ASSERT_TRUE(Enter(*game, Sq(3, n - 3), Sq(1, n - 3), EntryPgn));
        moves.push_back(game->Current());
        composed = Compose(*game, DrawnBoard("A"), Side::White, 5);
        // Clears the flags set by entering the moves and the composition, so StateFlags checks see
        // only each test's own calls.
        game->ClearState();
    }

    // Flattens the bookmark list into (number, node) pairs, in list order.
    std::vector<std::pair<int, SMoveNode*>> List() const
    {
        std::vector<std::pair<int, SMoveNode*>> list;
        for (const SBookmarkDetails& bookmark : game->Bookmarks())
            list.emplace_back(bookmark.bookmarkNumber, bookmark.node);
        return list;
    }

    SGridFrame* game = nullptr;
    std::vector<SMoveNode*> moves;
    SMoveNode* composed = nullptr;
};

using Entries = std::vector<std::pair<int, SMoveNode*>>;

TEST_F(BookmarksTest, NumberZeroTakesTheNextNumberAtTheHead)
{
    // Each 0 takes one more than the head's number, giving 1, 2 and 3, and each new bookmark goes
    // to the head.
    for (SMoveNode* node : moves)
        game->AddBookmark(node, 0);
    EXPECT_EQ(List(), (Entries{{3, moves[2]}, {2, moves[1]}, {1, moves[0]}}));
    // The flags must be exactly StateTreeChanged, with no other bit set.
    EXPECT_EQ(game->StateFlags(), StateTreeChanged);
    EXPECT_EQ(game->GetBookmarkNumber(moves[1]), 2);
    EXPECT_EQ(game->GetBookmarkNumber(composed), std::nullopt);
    EXPECT_SOUND(*game);
}

TEST_F(BookmarksTest, GivenNumbersKeepTheListDescending)
{
    game->AddBookmark(moves[0], 5);
    game->AddBookmark(moves[1], 2);
    game->AddBookmark(moves[2], 7);
    EXPECT_EQ(List(), (Entries{{7, moves[2]}, {5, moves[0]}, {2, moves[1]}}));

    game->AddBookmark(composed, 2);
    EXPECT_EQ(List(), (Entries{{7, moves[2]}, {5, moves[0]}, {2, composed}, {2, moves[1]}}))
        << "a used number goes in front of the bookmark that has it";

    // moves[0] loses its bookmark numbered 5 and goes in front of the bookmarks numbered 2.
    game->AddBookmark(moves[0], 2);
    EXPECT_EQ(List(), (Entries{{7, moves[2]}, {2, moves[0]}, {2, composed}, {2, moves[1]}}))
        << "re-adding replaces the node's bookmark";

    // The head is numbered 7 at this point, so 0 gives the root number 8.
    game->AddBookmark(game->Root(), 0);
    EXPECT_EQ(List().front(), (std::pair<int, SMoveNode*>{8, game->Root()}));
    EXPECT_SOUND(*game);

    game->ClearState();
    // DeleteAllBookmarks returns how many it removed, here the 5 entries added above.
    EXPECT_EQ(game->DeleteAllBookmarks(), 5);
    EXPECT_TRUE(game->Bookmarks().empty());
    EXPECT_EQ(game->StateFlags(), StateTreeChanged);
    EXPECT_SOUND(*game);
}

TEST_F(BookmarksTest, LabelsAndMoveNumbers)
{
    // The labels are built from SquareName, so they follow the board size; for n of 11 they are
    // also pinned to literals.
    const std::string black = SquareName(3, n - 1) + "-" + SquareName(3, n - 3);
    const std::string king = "K" + SquareName(Centre, Centre) + "-" + SquareName(Centre, 2);
    struct Case {
        SMoveNode* node;
        bool shortNotation;
        std::string label;
        int moveNumber;
    };
    // The king move is the second half of move 1, so its label starts with "..." and blanks. The
    // third move is numbered 2. The composition's label is "( composed )" with full move 5. The
    // root has an empty label and move number 0.
    const Case cases[] = {
        {moves[0], false, black, 1},
        {moves[1], false, "...    " + king, 1},
        {moves[2], false, SquareName(3, n - 3) + "-" + SquareName(1, n - 3), 2},
        {moves[0], true, SquareName(3, n - 3), 1},
        {moves[1], true, "...    " + king, 1},
        {moves[2], true, "dx" + SquareName(1, n - 3), 2},
        {composed, false, "( composed )", 5},
        {game->Root(), false, "", 0},
    };
    if constexpr (n == 11) {
        EXPECT_EQ(cases[0].label, "d1-d3");
        EXPECT_EQ(cases[1].label, "...    Kf6-f9");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const SGridFrame::BookmarkText text =
            game->BookmarkLabel(c.node, std::string(DefaultPieceInitials), c.shortNotation);
        EXPECT_EQ(text.label, c.label);
        EXPECT_EQ(text.moveNumber, c.moveNumber);
        // Bookmark number 1 goes in front of any bookmark already holding 1, and adding a node
        // again replaces its bookmark, so front() is this node's bookmark.
        game->AddBookmark(c.node, 1);
        EXPECT_EQ(game->Bookmarks().front().moveNumber, c.moveNumber);
    }
    EXPECT_SOUND(*game);
}

TEST_F(BookmarksTest, StoringPositions)
{
    SMoveNode* a = moves[0];
    SMoveNode* b = moves[1];
    EXPECT_FALSE(game->HasStoredPositions());

    // SetStoredPosition returns 1 when it changes something; the slot is the key's digit value.
    EXPECT_EQ(game->SetStoredPosition('3', a), 1);
    EXPECT_EQ(game->GetStoredPosition('3'), a);
    EXPECT_EQ(game->StoredPositionSlot(a), 3);
    EXPECT_TRUE(a->marks & MarkStoredPosition);
    EXPECT_EQ(game->StateFlags(), StateTreeChanged);
    EXPECT_TRUE(game->HasStoredPositions());
    EXPECT_SOUND(*game);

    game->ClearState();
    EXPECT_EQ(game->SetStoredPosition('3', a), 0) << "already there";
    EXPECT_EQ(game->StateFlags(), 0);

    EXPECT_EQ(game->SetStoredPosition('4', a), 1) << "moves to the other key";
    EXPECT_EQ(game->GetStoredPosition('3'), nullptr);
    EXPECT_EQ(game->GetStoredPosition('4'), a);
    EXPECT_SOUND(*game);

    // Giving a used key to another node takes the mark from the old node, whose slot then reads
    // -1.
    EXPECT_EQ(game->SetStoredPosition('4', b), 1) << "another node under a used key";
    EXPECT_FALSE(a->marks & MarkStoredPosition);
    EXPECT_EQ(game->StoredPositionSlot(a), -1);
    EXPECT_EQ(game->StoredPositionSlot(b), 4);
    EXPECT_SOUND(*game);

    game->SetCurrent(moves[2]);
    // A null node stores the current node, here moves[2].
    EXPECT_EQ(game->SetStoredPosition('0', nullptr), 1) << "none stores the current node";
    EXPECT_EQ(game->GetStoredPosition('0'), moves[2]);
    EXPECT_SOUND(*game);

    game->ClearState();
    game->ClearStoredPosition(b);
    EXPECT_EQ(game->GetStoredPosition('4'), nullptr);
    EXPECT_FALSE(b->marks & MarkStoredPosition);
    EXPECT_EQ(game->StateFlags(), StateTreeChanged);
    EXPECT_SOUND(*game);

    game->ClearState();
    // ClearStoredPositions returns true when it removed something; called again with nothing left,
    // it returns false and sets no flag.
    EXPECT_TRUE(game->ClearStoredPositions());
    EXPECT_FALSE(game->HasStoredPositions());
    EXPECT_FALSE(moves[2]->marks & MarkStoredPosition);
    EXPECT_EQ(game->StateFlags(), StateTreeChanged);
    game->ClearState();
    EXPECT_FALSE(game->ClearStoredPositions());
    EXPECT_EQ(game->StateFlags(), 0);
    EXPECT_SOUND(*game);
}

TEST_F(BookmarksTest, KeysOutsideTheDigitsAreRefused)
{
    // The characters just below and above the digits ('/' and ':'), letters, space, NUL and a high
    // byte are all refused, and none of them sets a flag.
    for (char key : {'/', ':', 'a', 'A', ' ', '\0', char(0xB0)}) {
        SCOPED_TRACE(int(key));
        EXPECT_EQ(game->SetStoredPosition(key, moves[0]), 0);
        EXPECT_EQ(game->GetStoredPosition(key), nullptr);
    }
    EXPECT_FALSE(game->HasStoredPositions());
    EXPECT_EQ(game->StateFlags(), 0);
    EXPECT_EQ(game->SetStoredPosition('9', moves[0]), 1);
    EXPECT_EQ(game->GetStoredPosition('9'), moves[0]);
    EXPECT_SOUND(*game);
}

} // namespace
