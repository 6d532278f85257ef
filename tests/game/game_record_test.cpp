/*
 * Tests the SGridFrame game record inside a GameModel: what a new game holds, how ids are given
 * out, the start board, copying rules, and how destroying a game returns every pool slot and index
 * entry. Static assertions built from concepts check at compile time that the record's fields and
 * a node's links cannot be reached from outside, and that moves enter through the game's own
 * calls. The move tests check that EnterMove appends a node of the right mover kind after the
 * current node, and that a null move keeps its board. The last tests cover SSGFDetails equality,
 * copying, clearing and setting tags.
 */
#include "game_test_support.h"

#include "game/tag_record.h"

#include <type_traits>
#include <utility>

namespace {

using GameRecordTest = GameTest;

TEST_F(GameRecordTest, NewGameHasOnlyItsRootAndRootLine)
{
    // Games get ids 1, 2 and so on in the order they are made in the model.
    SGridFrame& game = NewGame();
    EXPECT_EQ(game.Id(), 1);
    EXPECT_EQ(NewGame().Id(), 2);
    ASSERT_NE(game.Root(), nullptr);
    EXPECT_EQ(game.Root()->Next(), nullptr);
    // The root is recorded as White having moved, so Black moves first.
    EXPECT_TRUE(WhiteMoved(game.Root())) << "Black makes the first move";
    EXPECT_EQ(game.Current(), game.Root());
    EXPECT_EQ(game.InsertionPoint(), game.Root());
    EXPECT_EQ(game.Primary(), nullptr);
    // The root line record runs from the root to the root while nothing follows it.
    ASSERT_NE(game.CurrentLine(), nullptr);
    EXPECT_EQ(game.CurrentLine()->first, game.Root());
    EXPECT_EQ(game.CurrentLine()->last, game.Root());
    EXPECT_EQ(game.Rules().GetVariant(), DefaultVariant);
    EXPECT_TRUE(game.Tags().IsEqual(SSGFDetails{}));
    EXPECT_EQ(game.StateFlags(), 0);
    EXPECT_TRUE(game.MovesParsed());
    EXPECT_FALSE(game.HasStoredPositions());
    EXPECT_TRUE(game.Bookmarks().empty());
    // EXPECT_SOUND checks that the tree's invariants report no violations.
    EXPECT_SOUND(game);
}

TEST_F(GameRecordTest, StartBoardIsTheRulesStartLayout)
{
    SGridFrame& game = NewGame();
    Board start;
    game.GetStartBoard(start);
    // The start board is the rules' start layout, with the king on the throne square.
    EXPECT_EQ(start, game.Rules().startLayout.Get());
    EXPECT_EQ(start[ThroneSquare], King);
    EXPECT_EQ(PositionAt(game, game.Root()), start);
}

TEST_F(GameRecordTest, IdsAreNeverReused)
{
    { SGridFrame first(model); }
    SGridFrame second(model);
    EXPECT_EQ(second.Id(), 2);
}

TEST_F(GameRecordTest, MarkedFlagReadsAsZeroOrOne)
{
    SGridFrame& game = NewGame();
    EXPECT_FALSE(game.IsMarked());
    game.SetMarked(true);
    EXPECT_TRUE(game.IsMarked());
    game.SetMarked(false);
    EXPECT_FALSE(game.IsMarked());
}

TEST_F(GameRecordTest, CopyRulesFromTakesTheOtherGamesVariant)
{
    SGridFrame& game = NewGame();
    SGridFrame& other = NewGame();
    // Picks the variant from n's value, so that the copy changes something on each build.
    other.SetVariant(n == 11 ? Variant::Hnefatafl : n == 9 ? Variant::Ealdfaeder : Variant::Brandubh);
    game.CopyRulesFrom(other);
    EXPECT_EQ(game.Rules().GetVariant(), other.Rules().GetVariant());
    EXPECT_EQ(game.Rules().startLayout.Get(), other.Rules().startLayout.Get());
}

// A game with every kind of per-node data, some of it on alternatives.
void Annotate(SGridFrame& game, GameModel& model)
{
    // Assumes at least two moves after the root; second would be null otherwise.
    SMoveNode* first = game.Root()->Next();
    SMoveNode* second = first->Next();
    game.SetComment(first, "a comment", true);
    SetMoveRating(model, first, MoveRating::Brilliant);
    SetAssessment(model, second, Assessment::Level);
    SetResultMark(model, second, GameResult::WhiteWins);
    // Stored position '4' and a bookmark on first make the game hold per-game references to nodes
    // as well.
    game.SetStoredPosition('4', second);
    game.AddBookmark(first, 0);
    game.SetPrimary(second, false);
}

TEST_F(GameRecordTest, DestroyingAGameFreesEverySlotAndIndexEntry)
{
    SGridFrame& keep = NewGame();
    const OpeningSquares opening = Opening(keep);
    ASSERT_TRUE(Enter(keep, opening.BlackFrom(), opening.BlackFrom() - 1, EntryUser));
    // Counted while only keep has a move, so the count after destroying the other game must come
    // back to it.
    const int movesBefore = game_invariants::UsedSlots(model.MoveNodePool);

    auto game = std::make_unique<SGridFrame>(model);
    ASSERT_TRUE(Enter(*game, opening.BlackFrom(), opening.BlackFrom() - 1, EntryUser));
    ASSERT_TRUE(Enter(*game, opening.WhiteFrom(), opening.WhiteFrom() + 1, EntryUser));
    // From and to are the same square, which makes a null move stored as a board node and takes a
    // BoardNodePool slot.
    ASSERT_TRUE(Enter(*game, game->Current()->to, game->Current()->to, EntryUser)) << "a null move: a board node";
    Annotate(*game, model);
    game->SetCurrent(game->Root()->Next());
    // Entering from the first move again, when it already has a continuation, makes an alternative
    // with its own index entry.
    ASSERT_TRUE(Enter(*game, opening.WhiteFrom(), opening.WhiteFrom() - 1, EntryUser)) << "a new continuation";
    // The composed position adds another board node to be freed.
    Compose(*game, DrawnBoard("A.D"), Side::White);
    EXPECT_EQ(game_invariants::Check(*game), std::vector<std::string>{});
    ASSERT_GT(model.BoardNodePool.BlockCount(), 0u);

    // Destroying the game must leave the model holding nothing but keep's data.
    game.reset();
    EXPECT_THAT(game_invariants::CheckModel(model, {&keep}), ::testing::IsEmpty());
    EXPECT_EQ(game_invariants::UsedSlots(model.MoveNodePool), movesBefore);
    // Only blocks with no used slot are released: the board pool empties, and the move pool keeps
    // the block where keep's move lives.
    model.ReleaseEmptyBlocks();
    EXPECT_EQ(model.BoardNodePool.BlockCount(), 0u) << "the board node's block is empty again";
    EXPECT_EQ(model.MoveNodePool.BlockCount(), 1u) << "the kept game still lives in the first block";
    EXPECT_SOUND(keep);
}

TEST_F(GameRecordTest, DestroyingAGameInTheMiddleOfReadingDeletesEachRecordOnce)
{
    // The reader's current line record is an alternative; every record still goes exactly once.
    auto game = std::make_unique<SGridFrame>(model);
    ASSERT_TRUE(Enter(*game, Sq(0, 0), Sq(0, 1), EntryPgn));
    ASSERT_TRUE(Enter(*game, Sq(1, 0), Sq(1, 1), EntryPgn));
    // The reader stands at the first move, so its line becomes the current line record.
    ReaderAt(*game, game->Root()->Next());
    // This move starts an alternative, so the current line record is not the root's; destruction
    // must still delete each record once.
    ASSERT_TRUE(Enter(*game, Sq(2, 0), Sq(2, 1), EntryPgn));
    ASSERT_NE(game->CurrentLine(), game->RootLineRecord());
    // Checked in the reading mode, the one EXPECT_SOUND_READING uses.
    EXPECT_THAT(game_invariants::Check(*game, true), ::testing::IsEmpty());
    EXPECT_THAT(game_invariants::CheckModel(model, {game.get()}), ::testing::IsEmpty());
    game.reset();
    EXPECT_THAT(game_invariants::CheckModel(model, {}), ::testing::IsEmpty());
}

// These lazy-read fields must be std::size_t.
static_assert(std::is_same_v<decltype(SLazyRead::headerLength), std::size_t>);
static_assert(std::is_same_v<decltype(SLazyRead::textOffset), std::size_t>);
static_assert(std::is_same_v<decltype(SLazyRead::textLength), std::size_t>);

// The current and primary nodes are the game's own: code outside it reads and
// sets them through its calls, which keep them in step with freeing nodes.
template <class Game>
concept CurrentOpen = requires(Game& game)
{
    // The concept holds only if the member can be named from outside, so the static_assert that
    // negates it proves the member is not accessible.
    game.current;
};
template <class Game>
concept PrimaryOpen = requires(Game& game)
{
    game.primary;
};
template <class Game>
concept PrimaryChosenOpen = requires(Game& game)
{
    game.primaryChosen;
};
// None of the game's current, primary or primaryChosen fields can be reached from outside.
static_assert(!CurrentOpen<SGridFrame> && !PrimaryOpen<SGridFrame> && !PrimaryChosenOpen<SGridFrame>);

// Nor is any other field of the record open: it is read through accessors and
// changed through the game's calls, an edit marked in the same call.
template <class Game>
concept RecordFieldOpen = requires(Game& g) { g.id; } || requires(Game& g) { g.root; } ||
                          requires(Game& g) { g.insertionPoint; } || requires(Game& g) { g.currentLine; } ||
                          requires(Game& g) { g.tags; } || requires(Game& g) { g.bookmarks; } ||
                          requires(Game& g) { g.boardNodeCount; } || requires(Game& g) { g.moveNodeCount; } ||
                          requires(Game& g) { g.shownReversed; } || requires(Game& g) { g.marked; } ||
                          requires(Game& g) { g.unplacedText; } || requires(Game& g) { g.storedPositions; } ||
                          requires(Game& g) { g.rules; };
// Each of these field names must fail to compile from outside the class.
static_assert(!RecordFieldOpen<SGridFrame>);
// Moves enter through EnterMove and EnterComposedPosition alone.
template <class Game>
concept SecondDoorForMoves = requires(Game& g) { g.list_insert(nullptr, 0, 0, false, false); };
// The list_insert call must not be reachable from outside, so moves only enter through the public
// calls.
static_assert(!SecondDoorForMoves<SGridFrame>);
// Tags gives a const reference, so tags cannot be edited through it.
static_assert(std::is_same_v<decltype(std::declval<const SGridFrame&>().Tags()), const SSGFDetails&>);
// A node's links are written through SetNext and SetPrev alone.
template <class Node>
concept LinkWritable = requires(Node& node, SlotNumber slot) { node.next_ = slot; } ||
                       requires(Node& node, SlotNumber slot) { node.prev_ = slot; } ||
                       requires(Node& a, const Node& b) { a.next_ = b.next_; };
// Neither link can be assigned, nor copied from another node.
static_assert(!LinkWritable<SMoveNode>);
static_assert(std::is_same_v<decltype(std::declval<const SGridFrame&>().PrimaryChosen()), bool>);

TEST_F(GameRecordTest, AnEnteredMoveIsAFreshNodeOfItsMoverAfterTheCurrentNode)
{
    SGridFrame& game = NewGame();
    struct Case {
        std::uint8_t piece;
        int mover;
    };
    // Each piece and the mover kind its move must record: an empty from-square counts as a man,
    // and a king bit combined with a man or queen bit records the man or the queen.
    const Case cases[] = {
        {0, MoverMan},
        {AttackerMan, MoverMan},
        {DefenderMan, MoverMan},
        {King, MoverKing},
        {PieceWhite | PieceKnight, MoverKnight},
        {PieceWhite | PieceBishop, MoverBishop},
        {PieceWhite | PieceRook, MoverRook},
        {PieceWhite | PieceQueen, MoverQueen},
        {PieceKing | PieceMan | PieceWhite, MoverMan},
        {PieceKing | PieceQueen | PieceWhite, MoverQueen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.piece));
        Board position{};
        // The piece stands on the move's from-square, column 0 and row 1.
        position[Sq(0, 1)] = c.piece;
        const int moveNodes = game_invariants::UsedSlots(model.MoveNodePool);
        SMoveNode* before = game.Current();
        // Column and row of the from-square, then of the to-square, then the captures: a step from
        // (0, 1) to (1, 1).
        const EnteredMove move{0, 1, 1, 1, {}};
        // Each pass appends after the node the previous pass entered, so the line grows by one per
        // case.
        ASSERT_EQ(game.EnterMove(position, move, EntryPgn, Side::Black).outcome, MoveOutcome::Entered);
        SMoveNode* node = game.Current();
        EXPECT_EQ(node->Prev(), before);
        EXPECT_EQ(before->Next(), node);
        EXPECT_EQ(node->Next(), nullptr);
        EXPECT_EQ(game.InsertionPoint(), node);
        EXPECT_EQ(game.CurrentLine()->last, node);
        EXPECT_EQ(MoverKind(node), c.mover);
        EXPECT_FALSE(IsBoardNode(node)) << "a plain move";
        EXPECT_EQ(GetMoveRating(model, node), MoveRating::None);
        EXPECT_EQ(GetAssessment(model, node), Assessment::None);
        // A plain move takes exactly one move-node slot.
        EXPECT_EQ(game_invariants::UsedSlots(model.MoveNodePool), moveNodes + 1);
        EXPECT_SOUND(game);
    }

    // A null move keeps the board it was entered on.
    Board position{};
    position[Sq(2, 2)] = King;
    const int boardNodes = game_invariants::UsedSlots(model.BoardNodePool);
    // From and to are both (2, 2), which makes a null move.
    const EnteredMove nullMove{2, 2, 2, 2, {}};
    ASSERT_EQ(game.EnterMove(position, nullMove, EntryPgn, Side::Black).outcome, MoveOutcome::Entered);
    SMoveNode* null = game.Current();
    EXPECT_TRUE(IsBoardNode(null));
    EXPECT_EQ(game_invariants::UsedSlots(model.BoardNodePool), boardNodes + 1);
    // The board node keeps a byte copy of the position it was entered on.
    EXPECT_EQ(std::memcmp(NodeBoardBytes(null), position.data(), SquareCount), 0);
    EXPECT_SOUND(game);
}

TEST(TagRecordTest, EqualityIsByteForByte)
{
    SSGFDetails a, b;
    // Two new records compare equal.
    EXPECT_TRUE(a.IsEqual(b));
    a.Set(SSGFDetails::White, "Ragna");
    b.Set(SSGFDetails::White, "ragna");
    // IsEqual compares bytes, so a case difference makes the records unequal.
    EXPECT_FALSE(a.IsEqual(b)) << "case counts";
    b.Set(SSGFDetails::White, "Ragna");
    EXPECT_TRUE(a.IsEqual(b));
    // A difference in the last tag alone must also count.
    b.Set(SSGFDetails::TimeControl, "40/7200");
    EXPECT_FALSE(a.IsEqual(b)) << "the last tag counts too";
}

TEST(TagRecordTest, ClearedRecordEqualsANewOneAndAssignCopiesAll)
{
    SSGFDetails record;
    // Sets each tag to "value " and its index, so Round reads "value 13".
    for (int tag = 0; tag < SSGFDetails::TagCount; ++tag)
        record.Set(tag, "value " + std::to_string(tag));
    SSGFDetails copy;
    // Assign both fills copy and returns a record equal to the source.
    const SSGFDetails returned = copy.Assign(record);
    EXPECT_TRUE(copy.IsEqual(record));
    EXPECT_TRUE(returned.IsEqual(record));
    record.Clear();
    EXPECT_TRUE(record.IsEqual(SSGFDetails{}));
    // Clearing the source leaves the copy's values unchanged.
    EXPECT_EQ(copy[SSGFDetails::Round], "value 13") << "the copy is its own";
}

TEST(TagRecordTest, SettingOneValueLeavesTheOthersWhateverTheLengths)
{
    SSGFDetails record;
    record.Set(SSGFDetails::Black, "Ann");
    record.Set(SSGFDetails::Event, "Open");
    record.Set(SSGFDetails::TimeControl, "40/7200");
    record.Set(SSGFDetails::Site, "A much longer site name than before");
    // Setting Event to an empty value must not shift the tags stored after it.
    record.Set(SSGFDetails::Event, "");
    // Black gets four characters of Site while Site itself keeps its full text.
    record.Set(SSGFDetails::Black, record[SSGFDetails::Site].substr(2, 4)); // a view into the record itself
    EXPECT_EQ(record[SSGFDetails::Black], "much");
    EXPECT_EQ(record[SSGFDetails::Site], "A much longer site name than before");
    EXPECT_EQ(record[SSGFDetails::Event], "");
    EXPECT_EQ(record[SSGFDetails::TimeControl], "40/7200");
    EXPECT_EQ(record[SSGFDetails::White], "");
    SSGFDetails same;
    same.Set(SSGFDetails::TimeControl, "40/7200");
    same.Set(SSGFDetails::Site, "A much longer site name than before");
    same.Set(SSGFDetails::Black, "much");
    // Event set to empty equals Event never set, and the order of the Set calls does not matter.
    EXPECT_TRUE(record.IsEqual(same)) << "equal values, set in another order";
}

} // namespace
