// A composed position as a new game and as a modification of the current game:
// the tree holds together, the collection is marked, and a save and reload in
// both file forms keeps it.

#include "collection_support.h"

#include "game/annotations.h"
#include "game/fen_extras.h"
#include "gamefile/composition_entry.h"
#include "game/tree_invariants.h"

namespace collection_test {
namespace {

using ::testing::IsEmpty;

// The start layout with its first two men gone and a man on the first empty
// square of the top row.
FENExtras Composed(const SGridFrame& game, Side side, int fullMove)
{
    // The board starts as the game's start layout; the loop stops once two squares holding 5 or 6
    // are emptied, or at the board's end if fewer are found.
    FENExtras position;
    game.GetStartBoard(position.board);
    int taken = 0;
    for (int square = 0; square < SquareCount && taken < 2; ++square)
        if (position.board[square] == 5 || position.board[square] == 6) {
            position.board[square] = 0;
            ++taken;
        }
    // Only the first n squares are searched; if none of them is empty, no man is added and the
    // position differs only by the two removed.
    for (int square = 0; square < n; ++square)
        if (!position.board[square]) {
            position.board[square] = 6;
            break;
        }
    // Side and move number are passed through unchanged, so the tests can check that a save and
    // reload keeps them, as with fullMove 7 and 3 below.
    position.sideToMove = side;
    position.fullMove = fullMove;
    return position;
}

// The first composition node of the main line, or none.
SMoveNode* MainLineComposition(SGridFrame& game)
{
    // Only the main line is walked, through Next from the first move, so a composition in a
    // variation is not found and the root itself is never checked.
    for (SMoveNode* node = game.Root()->Next(); node; node = node->Next())
        if (node->marks & MarkComposition)
            return node;
    return nullptr;
}

// Adds to the shared fixture a load of either file form and a save that must leave the collection
// unmodified before it is read again.
class CompositionEntryTest : public CollectionTest {
protected:
    // The collection with its first game current.
    fs::path LoadKind(bool ech)
    {
        // Each call writes the fixture text anew and reloads it, so every loop pass in the tests
        // starts from the same three games.
        const fs::path file = ech ? Load("composed.ech", ThreeECHGames()) : Load("composed.pgn", ThreePGNGames);
        // With game 0 current, a new game goes right after it at place 1, and a modification acts
        // on game 0.
        coll.SelectGame(0);
        return file;
    }

    void SaveAndReload(const fs::path& file, std::size_t gameIndex)
    {
        ASSERT_TRUE(coll.CmSave());
        ASSERT_FALSE(coll.IsModified());
        // After the reload, the checks that follow see what the file kept, not the tree that was
        // edited in memory.
        ASSERT_TRUE(coll.ReLoad(file.string()));
        coll.SelectGame(gameIndex);
    }
};

TEST_F(CompositionEntryTest, ANewGameStartsFromThePositionAndSurvivesSaveAndReload)
{
    // Four passes, each file form with each side to move; each pass reloads its file, so no pass
    // builds on the one before.
    for (bool ech : {true, false}) {
        for (Side side : {Side::Black, Side::White}) {
            SCOPED_TRACE(std::string(ech ? "ECH" : "PGN") + ", " + SideName(side) + " to move");
            const fs::path file = LoadKind(ech);
            SGridFrame& first = *coll.Game(0);
            // The reversed display of the current game is set so the new game can be checked to
            // take it over.
            first.SetShownReversed(true);
            const FENExtras position = Composed(first, side, 7);
            const std::size_t games = coll.GameCount();

            // value() fails the test if no place is returned.
            const std::size_t at = NewGameFromComposition(coll, position).value();
            ASSERT_EQ(at, 1u);
            coll.SelectGame(at);
            SGridFrame& made = *coll.CurrentGame();
            EXPECT_EQ(coll.GameCount(), games + 1);
            EXPECT_EQ(made.Rules().GetVariant(), first.Rules().GetVariant());
            EXPECT_TRUE(made.ShownReversed());
            EXPECT_TRUE(made.Root()->marks & MarkComposition);
            // WhiteMoved of the root tells who moves next: true means Black is to move.
            EXPECT_EQ(WhiteMoved(made.Root()), side == Side::Black);
            EXPECT_EQ(Shown(), position.board);
            EXPECT_EQ(SideAfter(coll.CurrentGame()->Current()), side);
            EXPECT_TRUE(coll.IsModified());
            EXPECT_TRUE(made.StateFlags() & StateTreeChanged);
            EXPECT_THAT(game_invariants::CheckCollection(model), IsEmpty());

            SaveAndReload(file, at);
            SGridFrame& read = *coll.CurrentGame();
            const FENExtras* kept = GetComposition(model, read.Root());
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(kept->board, position.board);
            EXPECT_EQ(kept->sideToMove, side);
            EXPECT_EQ(kept->fullMove, 7);
            EXPECT_EQ(Shown(), position.board);
            EXPECT_EQ(SideAfter(coll.CurrentGame()->Current()), side);
            // Game 0 still has Ann and the former second game, Cy, has moved to place 2, which
            // shows where the new game went.
            EXPECT_EQ(coll.Game(0)->Tags()[SSGFDetails::Black], "Ann") << "inserted after the current game";
            EXPECT_EQ(coll.Game(2)->Tags()[SSGFDetails::Black], "Cy");
            EXPECT_THAT(game_invariants::CheckCollection(model), IsEmpty());
        }
    }
}

TEST_F(CompositionEntryTest, AModificationIsACompositionNodeAfterTheCurrentNode)
{
    struct Case {
        const char* name;
        bool ech;
        bool atEnd; // else at the first move, which has a continuation
    };
    for (const Case& c : {Case{"ECH, end of the line", true, true}, Case{"ECH, inside the line", true, false},
                          Case{"PGN, end of the line", false, true}, Case{"PGN, inside the line", false, false}}) {
        SCOPED_TRACE(c.name);
        const fs::path file = LoadKind(c.ech);
        SGridFrame& game = *coll.CurrentGame();
        // The root's Next is the first move, whose Next is the continuation that should become an
        // alternative; InsertionPoint is taken as the line's end.
        SMoveNode* const at = c.atEnd ? game.InsertionPoint() : game.Root()->Next();
        SMoveNode* const continuation = at->Next();
        game.SetCurrent(at);
        const FENExtras position = Composed(game, Side::White, 3);

        // ApplyComposition makes the new node current, so Current is read straight after it.
        ASSERT_TRUE(ApplyComposition(coll, position));
        SMoveNode* composed = game.Current();
        EXPECT_EQ(composed->Prev(), at);
        EXPECT_TRUE(composed->marks & MarkComposition);
        EXPECT_FALSE(WhiteMoved(composed)) << "White to move";
        EXPECT_EQ(at->Next(), composed) << "the composition is the continuation";
        if (continuation) {
            EXPECT_TRUE(at->flags & FlagJunction) << "the old continuation is an alternative";
        }
        EXPECT_EQ(Shown(), position.board);
        EXPECT_EQ(SideAfter(coll.CurrentGame()->Current()), Side::White);
        EXPECT_TRUE(coll.IsModified());
        EXPECT_TRUE(game.StateFlags() & StateTreeChanged);
        EXPECT_THAT(game_invariants::CheckCollection(model), IsEmpty());

        // Boxes are cleared so that only a box shown by this save is found below.
        reporter.boxes.clear();
        // Game 0 is selected again because the modification was made in it.
        SaveAndReload(file, 0);
        SGridFrame& read = *coll.CurrentGame();
        EXPECT_THAT(game_invariants::CheckCollection(model), IsEmpty());
        SMoveNode* kept = MainLineComposition(read);
        // ECH keeps the composition node in the line with its board, side and move number.
        if (c.ech) {
            ASSERT_NE(kept, nullptr);
            Board board;
            PositionAtNode(read, kept, board);
            EXPECT_EQ(board, position.board);
            EXPECT_FALSE(WhiteMoved(kept));
            ASSERT_NE(GetComposition(model, kept), nullptr);
            EXPECT_EQ(GetComposition(model, kept)->fullMove, 3);
        } else {
            // PGN holds no composition inside a line: the save asks first and the line ends there.
            EXPECT_NE(BoxCaptioned("CmSave()"), nullptr);
            EXPECT_EQ(kept, nullptr);
        }
    }
}

TEST_F(CompositionEntryTest, OnlyAChangedSideOrSquareIsAChange)
{
    // Only an ECH load is needed: the check compares a position with the shown board and side,
    // with no file form involved.
    Load("same.ech", ThreeECHGames());
    const Board shown = Shown();
    const Side side = SideAfter(coll.CurrentGame()->Current());
    FENExtras position;
    position.board = shown;
    position.sideToMove = side;
    EXPECT_FALSE(CompositionDiffers(position, shown, side));
    position.sideToMove = Opponent(side);
    EXPECT_TRUE(CompositionDiffers(position, shown, side));
    position.sideToMove = side;
    // The last square is flipped between empty and 5, so it changes whatever it held, while the
    // side is set back to the shown one.
    position.board[SquareCount - 1] = position.board[SquareCount - 1] ? 0 : 5;
    EXPECT_TRUE(CompositionDiffers(position, shown, side));
}

} // namespace
} // namespace collection_test
