/*
 * Checks that turning a game's board reaches every part of its tree. It covers flipping and
 * rotating all lines, normalising a game by its first move, and how FirstMoveOrientation picks a
 * flip and a number of quarter turns. The fixture builds one game with most kinds of node.
 * Snapshot writes out everything a turn may touch, so two flips or four rotations can be compared
 * back to the start. Positions records each node's replayed board before a turn, and Flipped,
 * Turned and Moved predict where each square and board must go after it.
 */
#include "game_test_support.h"

#include "game/move_text.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Maps (x, y) to (x, n - 1 - y), so the rows change ends and the columns stay put: Sq(0, 0) goes
// to Sq(0, n - 1), and applying it twice gives back the square.
int Flipped(int square) { return Sq(ColumnOf(square), n - 1 - RowOf(square)); }
// Maps (x, y) to (n - 1 - y, x), a quarter turn: Sq(0, 0) goes to Sq(n - 1, 0), then to Sq(n - 1,
// n - 1). Four applications give back (x, y), which the rotation test relies on.
int Turned(int square) { return Sq(n - 1 - RowOf(square), ColumnOf(square)); }

// Predicts a turned board by carrying each square's contents to where(square). Every piece lands
// only if where sends the squares to distinct squares, which Flipped, Turned and the normalising
// map do.
Board Moved(const Board& board, int (*where)(int))
{
    // Value-initialised to all zeros, so any square that where never reaches stays empty instead
    // of holding garbage.
    Board out{};
    for (int square = 0; square < SquareCount; ++square)
        out[where(square)] = board[square];
    return out;
}

class OrientationTest : public GameTest {
protected:
    // A game with captures (found by the rules and read from a file), a board
    // node, compositions, an alternative, annotations and stored positions.
    void SetUp() override
    {
        game = &NewGame();
        const OpeningSquares opening = Opening(*game);
        // Each side makes one opening move, so the tree holds the rules' own capture handling
        // before the board node is added.
        ASSERT_TRUE(Enter(*game, opening.BlackFrom(), opening.BlackFrom() - 1, EntryUser));
        ASSERT_TRUE(Enter(*game, opening.WhiteFrom(), opening.WhiteFrom() + 1, EntryUser));
        // A move from a square to itself is entered as a board node, which keeps a stored board of
        // its own.
        ASSERT_TRUE(Enter(*game, Sq(1, 2), Sq(1, 2), EntryUser)) << "a board node";
        // Stored position '1' points at the board node, so Snapshot can tell whether a turn
        // re-points or replaces that node.
        game->SetStoredPosition('1', game->Current());
        // The drawn rows go top to bottom: the defender stands at (2, 2) with an attacker at (3,
        // 2), and another attacker waits at (1, 4).
        Compose(*game,
                DrawnBoard(".....\n"
                           ".....\n"
                           "..DA.\n"
                           ".....\n"
                           ".A..K\n"),
                Side::Black, 7);
        // The attacker moves from (1, 4) up to (1, 2), so the defender at (2, 2) now stands
        // between attackers at (1, 2) and (3, 2). The next line checks that the rules marked this
        // as a capture.
        ASSERT_TRUE(Enter(*game, Sq(1, 4), Sq(1, 2), EntryUser)) << "takes the defender";
        ASSERT_TRUE(game->Current()->marks & MarkCapture);
        game->SetStoredPosition('2', game->Current());
        SetMoveRating(model, game->Current(), MoveRating::Interesting);
        // The capture here comes from the text "d1", as a file reader would pass it, and not from
        // the rules.
        ASSERT_TRUE(Enter(*game, Sq(4, 4), Sq(4, 0), EntryPgn, {}, "d1")) << "a king's move with a capture text";

        // With the reader placed at the first move, the next entry becomes an alternative to the
        // reply instead of extending the main line.
        ReaderAt(*game, game->Root()->Next());
        ASSERT_TRUE(Enter(*game, Sq(2, 2), Sq(2, 3), EntryEchWithCaptures, {}, "aa")) << "an alternative";
        // A second composition lies inside the alternative, so a turn must also reach composition
        // boards below a branch.
        Compose(*game, DrawnBoard("A.\n.D\n"), Side::White, 2, false);
        ReaderDone(*game);
        // Current is put back at the root and the state is cleared, so the tests' checks on
        // StateFlags see only what the turn itself raised.
        game->SetCurrent(game->Root());
        game->ClearState();
        // The game must pass the invariant checks before any turn, so a later failure of
        // EXPECT_SOUND points at the turn.
        ASSERT_THAT(Violations(*game), ::testing::IsEmpty());
    }

    // Everything that a transform may touch, node by node in tree order.
    std::string Snapshot()
    {
        std::string text;
        // A std::function is needed because the lambda calls itself for each alternative. Each
        // alternative's line is written in brackets right after the node it hangs from, so a
        // change in the branch structure also changes the text.
        std::function<void(const SMoveNode*)> walk = [&](const SMoveNode* node) {
            for (; node; node = node->Next()) {
                text += std::to_string(node->from) + '>' + std::to_string(node->to) + " f" +
                        std::to_string(node->flags) + " m" + std::to_string(node->marks);
                if (IsBoardNode(node))
                    text += " board " + std::string(reinterpret_cast<const char*>(NodeBoardBytes(node)), SquareCount);
                if (const FENExtras* composed = GetComposition(model, node))
                    text += " composed " +
                            std::string(reinterpret_cast<const char*>(composed->board.data()), SquareCount);
                std::string captures;
                if (GetCaptureList(model, node, captures))
                    text += " captures " + captures;
                text += '\n';
                for (SBranchDetails* record : Alternatives(node)) {
                    text += "(\n";
                    walk(record->first);
                    text += ")\n";
                }
            }
        };
        walk(game->Root());
        // Stored positions are written as node addresses. A turn that turns nodes in place keeps
        // this part equal, while one that re-points or rebuilds nodes does not.
        for (SMoveNode* held : game->StoredPositions())
            text += std::to_string(reinterpret_cast<std::uintptr_t>(held)) + ' ';
        return text;
    }

    // Keyed by node address, so a test can look up the same nodes after a turn. This works only
    // while turns keep the nodes themselves.
    std::map<const SMoveNode*, Board> Positions()
    {
        std::map<const SMoveNode*, Board> positions;
        for (SMoveNode* node : game_invariants::NodesOf(*game))
            positions[node] = PositionAt(*game, node);
        return positions;
    }

    SGridFrame* game = nullptr;
};

TEST_F(OrientationTest, FlippingTwiceGivesTheSameGame)
{
    const std::string before = Snapshot();
    game->FlipAllLines();
    // A single flip must change something, or the comparison after the second flip would prove
    // nothing.
    EXPECT_NE(Snapshot(), before);
    EXPECT_SOUND(*game);
    game->FlipAllLines();
    EXPECT_EQ(Snapshot(), before);
    // Exactly StateTreeChanged is expected, so two turns that cancel out still mark the tree as
    // changed, and no other state flag may be raised.
    EXPECT_EQ(game->StateFlags(), StateTreeChanged);
    EXPECT_SOUND(*game);
}

TEST_F(OrientationTest, RotatingFourTimesGivesTheSameGame)
{
    const std::string before = Snapshot();
    for (int turn = 1; turn <= 4; ++turn) {
        game->RotateAllLines();
        // After one, two or three quarter turns the game must differ from the start. Only the
        // fourth turn brings it back.
        if (turn < 4) {
            EXPECT_NE(Snapshot(), before) << turn;
        }
        EXPECT_SOUND(*game);
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(game->StateFlags(), StateTreeChanged);
}

// A bookmark's label names its move's squares: it must name the squares the move reaches after a turn.
TEST_F(OrientationTest, BookmarkLabelsFollowTheTurnedMoves)
{
    SMoveNode* first = game->Root()->Next();
    SMoveNode* reply = first->Next();
    game->AddBookmark(first, 0);
    game->AddBookmark(reply, 0);
    // The three turns run one after another on the same game, each starting where the one before
    // left off. The normalise entry asserts that normalising still finds something to change at
    // that point.
    const std::pair<const char*, std::function<void()>> turns[] = {
        {"flip", [this] { game->FlipAllLines(); }},
        {"rotate", [this] { game->RotateAllLines(); }},
        {"normalise", [this] { ASSERT_TRUE(game->NormaliseOrientation()); }},
    };
    const auto label = [this](const SBookmarkDetails& mark) {
        // The label is built with DefaultPieceInitials so that piece letters stay the same across
        // turns, and only the named squares can change.
        return game->BookmarkLabel(mark.node, std::string(DefaultPieceInitials), false).label;
    };
    for (const auto& [name, turn] : turns) {
        std::vector<std::string> before;
        for (const SBookmarkDetails& mark : game->Bookmarks())
            before.push_back(label(mark));
        turn();
        // The labels are matched by their place in Bookmarks(), which assumes that a turn leaves
        // the bookmarks in the same order.
        std::size_t i = 0;
        for (const SBookmarkDetails& mark : game->Bookmarks())
            EXPECT_NE(label(mark), before[i++]) << name << ": a label names its move's turned squares";
    }
}

TEST_F(OrientationTest, EveryPositionTurnsWithTheBoard)
{
    struct Case {
        bool flip;
        int (*where)(int);
    };
    // The flip case runs first, and the rotate case then works on the already flipped game.
    // Because before is taken again for each case, each check compares against the game just
    // before its own turn.
    for (Case c : {Case{true, Flipped}, Case{false, Turned}}) {
        SCOPED_TRACE(c.flip ? "flip" : "rotate");
        const std::map<const SMoveNode*, Board> before = Positions();
        std::map<const SMoveNode*, std::pair<int, int>> squares;
        // The move squares are copied out before the turn, because the turn rewrites from and to
        // on the nodes themselves.
        for (auto& [node, position] : before)
            squares[node] = {node->from, node->to};
        if (c.flip)
            game->FlipAllLines();
        else
            game->RotateAllLines();
        for (auto& [node, position] : before) {
            EXPECT_EQ(PositionAt(*game, node), Moved(position, c.where)) << "depth " << NodeDepth(node);
            // Board nodes have from equal to to, so the map sends both to the same turned square.
            EXPECT_EQ(node->from, c.where(squares[node].first));
            EXPECT_EQ(node->to, c.where(squares[node].second));
        }
        EXPECT_SOUND(*game);
    }
}

// Checks which flip and number of quarter turns FirstMoveOrientation picks for a first move from
// each region of the board's edge. The cases below include the ties where a move could belong to
// two regions. In the normal position, the move starts in the bottom region and moves left.
TEST(FirstMoveOrientationTest, RegionsAndTies)
{
    const int c = Centre;
    struct Case {
        int from, to;
        bool flip;
        int turns;
    };
    const Case cases[] = {
        {Sq(0, c), Sq(0, c - 1), false, 3},     // left, moving up
        {Sq(0, c), Sq(0, c + 1), true, 3},      // left, moving down
        {Sq(0, 1), Sq(1, 1), false, 3},         // left: x < y
        {Sq(1, 0), Sq(1, 1), true, 0},          // top: x >= y, left of the centre
        {Sq(0, n - 2), Sq(1, n - 2), true, 3},  // left, below the centre row
        {Sq(c, 0), Sq(c - 1, 0), true, 0},      // top, moving left
        {Sq(c, 0), Sq(c + 1, 0), false, 2},     // top, moving right
        {Sq(n - 1, c), Sq(n - 1, c - 1), true, 1},
        {Sq(n - 1, c), Sq(n - 1, c + 1), false, 1},
        {Sq(c, n - 1), Sq(c + 1, n - 1), true, 2},
        {Sq(c, n - 1), Sq(c - 1, n - 1), false, 0}, // bottom, moving left: already normal
        {Sq(1, n - 1), Sq(1, n - 2), false, 0},
        {Sq(n - 2, n - 1), Sq(n - 2, n - 2), true, 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(SquareName(ColumnOf(test.from), RowOf(test.from)) + "-" +
                     SquareName(ColumnOf(test.to), RowOf(test.to)));
        // Builds the node directly with from, to, FlagInUse and no marks, so only the squares
        // decide the result.
        SMoveNode node{std::uint8_t(test.from), std::uint8_t(test.to), FlagInUse, 0, {}, {}};
        const std::optional<SBoardTurn> turn = FirstMoveOrientation(&node);
        // A result is expected exactly when some flip or turn is needed. An already normal move
        // gives none.
        EXPECT_EQ(turn.has_value(), test.flip || test.turns != 0);
        // For rows that expect no turn, value_or supplies a default SBoardTurn, and these rows
        // expect that default to hold no flip and zero quarter turns.
        const SBoardTurn got = turn.value_or(SBoardTurn{});
        EXPECT_EQ(got.flip, test.flip);
        EXPECT_EQ(got.quarterTurns, test.turns);
    }

    // A missing node, a move from a square to itself, and a composition mark all give no
    // orientation, whatever squares they hold.
    EXPECT_FALSE(FirstMoveOrientation(nullptr));
    SMoveNode null{std::uint8_t(Sq(0, c)), std::uint8_t(Sq(0, c)), FlagInUse, 0, {}, {}};
    EXPECT_FALSE(FirstMoveOrientation(&null)) << "a null move";
    SMoveNode composed{0, 0, FlagInUse, MarkComposition, {}, {}};
    EXPECT_FALSE(FirstMoveOrientation(&composed)) << "a composition";
}

using NormaliseOrientationTest = GameTest;

TEST_F(NormaliseOrientationTest, GamesThatNeedNothingAreLeftAlone)
{
    // A game with only its root has no first move, so normalising changes nothing and raises no
    // state flag.
    SGridFrame& rootOnly = NewGame();
    EXPECT_FALSE(rootOnly.NormaliseOrientation());
    EXPECT_EQ(rootOnly.StateFlags(), 0);

    SGridFrame& composed = NewGame();
    Compose(composed, DrawnBoard("A"), Side::Black);
    // The composition is the first node, so the move after it does not set the orientation, even
    // though it starts at a corner.
    ASSERT_TRUE(Enter(composed, Sq(0, 0), Sq(0, 1), EntryUser));
    composed.ClearState();
    EXPECT_FALSE(composed.NormaliseOrientation()) << "the first node is a composition";
    EXPECT_EQ(composed.StateFlags(), 0);

    SGridFrame& normal = NewGame();
    // Opens bottom, moving left, like the last normal row of the table. Shape is compared so that
    // "nothing done" also means the tree is unchanged.
    ASSERT_TRUE(Enter(normal, Sq(Centre, n - 1), Sq(Centre - 1, n - 1), EntryPgn));
    ASSERT_TRUE(Enter(normal, Sq(Centre, n - 2), Sq(Centre, n - 3), EntryPgn));
    const std::string shape = Shape(normal);
    normal.ClearState();
    EXPECT_FALSE(normal.NormaliseOrientation());
    EXPECT_EQ(Shape(normal), shape);
    EXPECT_EQ(normal.StateFlags(), 0);
    EXPECT_SOUND(normal);
}

TEST_F(NormaliseOrientationTest, EveryFirstMoveEndsInTheBottomRegion)
{
    for (int from = 0; from < SquareCount; ++from) {
        // The throne square is the only square skipped. The four steps around it cover every
        // one-square move from every other square that stays on the board.
        if (from == ThroneSquare)
            continue; // a move from the centre lies in every region at once
        for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int tx = ColumnOf(from) + dx, ty = RowOf(from) + dy;
            if (!OnBoard(tx, ty))
                continue;
            SCOPED_TRACE(SquareName(ColumnOf(from), RowOf(from)) + "-" + SquareName(tx, ty));
            // A fresh game outside the model's list is used for each move, so no earlier
            // normalising carries over.
            SGridFrame game(model);
            Board position;
            ASSERT_TRUE(EnterMoveAt(game, from, Sq(tx, ty), EntryPgn, position).Taken());
            // The need is read before normalising, so the return value and the state flag can be
            // checked against it.
            const bool needed = FirstMoveOrientation(game.Root()->Next()).has_value();
            game.ClearState();
            EXPECT_EQ(game.NormaliseOrientation(), needed);
            EXPECT_EQ(game.StateFlags(), needed ? StateTreeChanged : 0);
            const SMoveNode* first = game.Root()->Next();
            // Normalising once must reach a position that needs no further turn. The last two
            // checks then place the new start square in the bottom region: at or left of the
            // centre column, and on or below the diagonal row n - 1 - column.
            EXPECT_FALSE(FirstMoveOrientation(first))
                << "now " << SquareName(ColumnOf(first->from), RowOf(first->from)) << "-"
                << SquareName(ColumnOf(first->to), RowOf(first->to));
            EXPECT_LE(ColumnOf(first->from), Centre);
            EXPECT_GE(RowOf(first->from), n - 1 - ColumnOf(first->from)) << "the bottom region";
        }
    }
}

TEST_F(NormaliseOrientationTest, TheWholeTreeTurnsWithTheFirstMove)
{
    SGridFrame& game = NewGame();
    // Left edge, moving down: the orientation table gives a flip and three quarter turns for this
    // move.
    ASSERT_TRUE(Enter(game, Sq(0, Centre), Sq(0, Centre + 1), EntryPgn)); // left, down: flip and 3 turns
    // A board node after the first move, whose stored board must turn along with the moves.
    ASSERT_TRUE(Enter(game, Sq(2, 2), Sq(2, 2), EntryPgn));
    ReaderAt(game, game.Root()->Next());
    // With the reader back at the first move, this entry becomes an alternative, hung from the
    // first move's record.
    ASSERT_TRUE(Enter(game, Sq(1, 0), Sq(1, 1), EntryPgn));
    ReaderDone(game);
    ASSERT_THAT(Violations(game), ::testing::IsEmpty());

    // Pointers are taken before normalising, and the checks below read through them, so the nodes
    // must be turned in place.
    SMoveNode* alternative = Alternatives(game.Root()->Next()).at(0)->first;
    SMoveNode* null = game.Root()->Next()->Next();
    // The board node's position is recorded before the turn, so the same map can predict it
    // afterwards.
    const Board nullBoard = PositionAt(game, null);
    EXPECT_TRUE(game.NormaliseOrientation());
    // A flip then three quarter turns: (x, y) goes to (n - 1 - y, n - 1 - x).
    auto normal = [](int square) { return Sq(n - 1 - RowOf(square), n - 1 - ColumnOf(square)); };
    EXPECT_EQ(game.Root()->Next()->from, normal(Sq(0, Centre)));
    EXPECT_EQ(game.Root()->Next()->to, normal(Sq(0, Centre + 1)));
    EXPECT_EQ(alternative->from, normal(Sq(1, 0)));
    EXPECT_EQ(null->from, normal(Sq(2, 2)));
    EXPECT_EQ(PositionAt(game, null), Moved(nullBoard, normal));
    EXPECT_SOUND(game);
}

} // namespace
