/*
 * Checks how PositionAt rebuilds a node's board and how PlyOfNode counts its ply. A replay starts
 * from the start layout, from a board node's stored board, or from a composition's position, and
 * applies each move and its capture list. A composition whose record is removed stops being a base
 * for both the replay and the ply count. Tests that remove such a record also clear the node's
 * composition mark before EXPECT_SOUND.
 */
#include "game_test_support.h"

namespace {

using PositionTest = GameTest;

TEST_F(PositionTest, MovesAreReplayedFromTheStartLayoutWithTheirCaptures)
{
    SGridFrame& game = NewGame();
    const OpeningSquares opening = Opening(game);
    Board start;
    game.GetStartBoard(start);
    EXPECT_EQ(PositionAt(game, game.Root()), start);

    // The capture text names White's opening square, so the replay must remove that man although
    // the rules were not asked.
    ASSERT_TRUE(
        Enter(game, opening.BlackFrom(), opening.BlackFrom() - 1, EntryPgn, {}, SquareLetters(opening.WhiteFrom())));
    Board expected = start;
    // Black's man is an AttackerMan, as the expected board shows.
    expected[opening.BlackFrom() - 1] = AttackerMan;
    expected[opening.BlackFrom()] = 0;
    expected[opening.WhiteFrom()] = 0;
    EXPECT_EQ(PositionAt(game, game.Current()), expected);

    ASSERT_TRUE(Enter(game, Sq(Centre, Centre), Sq(Centre, opening.attackerRow + 1), EntryPgn));
    expected[Sq(Centre, Centre)] = 0;
    expected[Sq(Centre, opening.attackerRow + 1)] = King;
    EXPECT_EQ(PositionAt(game, game.Current()), expected);
    EXPECT_SOUND(game);
}

TEST_F(PositionTest, ABoardNodeOrACompositionIsTheBaseOfTheMovesAfterIt)
{
    SGridFrame& game = NewGame();
    ASSERT_TRUE(Enter(game, Sq(0, 0), Sq(0, 0), EntryPgn));
    SMoveNode* null = game.Current();
    ASSERT_TRUE(IsBoardNode(null));
    // The defender is written only into the stored board. It can appear after the next move only
    // if the replay starts from this board and not from the start layout.
    NodeBoardBytes(null)[Sq(1, 1)] = DefenderMan; // only the stored board knows of it
    ASSERT_TRUE(Enter(game, Sq(1, 1), Sq(1, 3), EntryPgn));
    Board fromNull = PositionAt(game, null);
    fromNull[Sq(1, 1)] = 0;
    fromNull[Sq(1, 3)] = DefenderMan;
    EXPECT_EQ(PositionAt(game, game.Current()), fromNull);

    const Board composedBoard = DrawnBoard("..A\n"
                                           "D..\n");
    SMoveNode* composed = Compose(game, composedBoard, Side::Black);
    EXPECT_EQ(PositionAt(game, composed), composedBoard);
    // The attacker moves from (2, 0) to (2, 2) on the composition board, and the defender at (0,
    // 1) stays.
    ASSERT_TRUE(Enter(game, Sq(2, 0), Sq(2, 2), EntryPgn));
    EXPECT_EQ(PositionAt(game, game.Current()), DrawnBoard("...\n"
                                                           "D..\n"
                                                           "..A\n"));
    EXPECT_SOUND(game);

    // A composition whose position went missing is no base: the replay goes on back.
    FENExtras* lost = GetComposition(model, composed);
    model.CompositionIndex.RemoveAll(composed);
    delete lost;
    Board beyond = PositionAt(game, null);
    beyond[Sq(1, 1)] = 0;
    beyond[Sq(1, 3)] = DefenderMan;
    // The attacker's move is applied to whatever the board node's replay holds at (2, 0).
    beyond[Sq(2, 2)] = beyond[Sq(2, 0)];
    beyond[Sq(2, 0)] = 0;
    EXPECT_EQ(PositionAt(game, game.Current()), beyond);
    // The composition mark is cleared so the soundness check does not find a mark without its
    // record.
    composed->marks &= std::uint8_t(~MarkComposition);
    EXPECT_SOUND(game);
}

TEST_F(PositionTest, CapturePairsOffTheBoardAreSkipped)
{
    SGridFrame& game = NewGame();
    Board position{};
    position[Sq(2, n - 3)] = DefenderMan;
    position[Sq(3, n - 1)] = DefenderMan;
    position[Sq(0, 0)] = AttackerMan;
    Compose(game, position, Side::Black);
    ASSERT_TRUE(Enter(game, Sq(0, 0), Sq(0, 1), EntryPgn));
    game.Current()->marks |= MarkCapture;
    // 'a' + n names a column one past the board's last column.
    const char offBoard = char('a' + n);
    // The list holds three parts: an off-board pair, which is skipped, "cc", which names column 2
    // and row n - 3 (the expectations show that rows are counted from the bottom), and a lone "d"
    // that names nothing.
    ReplaceCaptureList(model, game.Current(), std::string{offBoard, 'a'} + "cc" + "d");
    const Board after = PositionAt(game, game.Current());
    EXPECT_EQ(after[Sq(2, n - 3)], 0);
    EXPECT_EQ(after[Sq(3, n - 1)], DefenderMan) << "an odd trailing letter names nothing";
    EXPECT_EQ(after[Sq(0, 1)], AttackerMan);
    EXPECT_SOUND(game);
}

// A composition's ply is 2 * (fullMove - 1), plus one when White is to move. Move 3 gives 4 for
// Black and 5 for White, and move 1000 with White to move gives 1999.
TEST_F(PositionTest, PlyCountsFromTheRootOrFromTheLastComposition)
{
    struct Case {
        const char* what;
        int fullMove;   // 0: no composition
        Side sideToMove; // of the composition
        int compositionPly;
    };
    const Case cases[] = {
        {"no composition", 0, Side::Black, 0},
        {"move 3, Black to move", 3, Side::Black, 4},
        {"move 3, White to move", 3, Side::White, 5},
        {"move 1, Black to move", 1, Side::Black, 0},
        {"move 1000, White to move", 1000, Side::White, 1999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SGridFrame& game = NewGame();
        EXPECT_EQ(PlyOfNode(model, game.Root()), 0);
        ASSERT_TRUE(Enter(game, Sq(0, 0), Sq(0, 1), EntryPgn));
        EXPECT_EQ(PlyOfNode(model, game.Current()), 1);
        SMoveNode* base = game.Root();
        int basePly = 0;
        // fullMove of 0 leaves the root as the base.
        if (c.fullMove) {
            base = Compose(game, DrawnBoard("A"), c.sideToMove, c.fullMove);
            basePly = c.compositionPly;
        }
        EXPECT_EQ(PlyOfNode(model, base), basePly);
        for (int k = 1; k <= 3; ++k) {
            ASSERT_TRUE(Enter(game, Sq(k, 0), Sq(k, 1), EntryPgn));
            // Without a composition the move entered first is ply 1, so the k-th move of this loop
            // is ply k + 1. After a composition the count starts again from the composition's ply.
            EXPECT_EQ(PlyOfNode(model, game.Current()), basePly + k + (c.fullMove ? 0 : 1)) << k;
        }
        EXPECT_SOUND(game);
    }
}

TEST_F(PositionTest, ACompositionWithoutItsPositionCountsAsAPly)
{
    SGridFrame& game = NewGame();
    SMoveNode* composed = Compose(game, DrawnBoard("A"), Side::Black, 3);
    ASSERT_TRUE(Enter(game, Sq(0, 0), Sq(0, 1), EntryPgn));
    // The composition at move 3 with Black to move is ply 4, so the move after it is 5.
    EXPECT_EQ(PlyOfNode(model, game.Current()), 5);
    FENExtras* lost = GetComposition(model, composed);
    model.CompositionIndex.RemoveAll(composed);
    delete lost;
    // Without its record, the composition counts as an ordinary node after the root: it is ply 1,
    // and the move after it is ply 2.
    EXPECT_EQ(PlyOfNode(model, composed), 1);
    EXPECT_EQ(PlyOfNode(model, game.Current()), 2);
    composed->marks &= std::uint8_t(~MarkComposition);
    EXPECT_SOUND(game);
}

} // namespace
