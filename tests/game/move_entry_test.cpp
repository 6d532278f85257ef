/*
 * Tests entering moves into a game tree for each entry type: the user's moves and the moves of the
 * trusted file readers. Each test covers one case: appending at the end of a line, following an
 * existing continuation or alternative, opening a new line, refusing an illegal or off-board move,
 * finding or reading captures, storing a null move or a composition as a board node, and running
 * out of pool slots. Readers are bracketed by ReaderAt and ReaderDone, and EXPECT_SOUND_READING
 * checks the tree while a reader is still active. The fixture's Enter routes through
 * GameTest::Enter, and the tests then read the outcome from entered and the position from board.
 */
#include "game_test_support.h"

#include <cstdlib>

namespace {

// Each test gets a fresh game, and the fixture derives its moves from that game's opening squares,
// so the tests need no fixed coordinates.
class MoveEntryTest : public GameTest {
protected:
    void SetUp() override
    {
        game = &NewGame();
        opening = Opening(*game);
        // blackLeft and blackRight leave the same source square for different targets, so entering
        // both at the root gives two distinct lines.
        blackLeft = {opening.BlackFrom(), opening.BlackFrom() - 1};
        blackRight = {opening.BlackFrom(), opening.BlackFrom() + 1};
        blackFar = {opening.BlackFrom(), Sq(1, opening.attackerRow)};
    }

    struct Move {
        int from, to;
    };

    // Uses the fixture's game and the default side, so it only suits tests that stay on that one
    // game.
    bool Enter(Move move, int type) { return GameTest::Enter(*game, move.from, move.to, type); }

    SGridFrame* game = nullptr;
    OpeningSquares opening{};
    Move blackLeft{}, blackRight{}, blackFar{};
};

// The four entry types; a loop over them checks that a behaviour holds for the user and for every
// reader.
const int AllTypes[] = {EntryEchWithCaptures, EntryEchWithoutCaptures, EntryPgn, EntryUser};

TEST_F(MoveEntryTest, AMoveAtTheEndAppendsANodeForTheSideThatMoved)
{
    ASSERT_TRUE(Enter(blackLeft, EntryUser));
    SMoveNode* first = game->Current();
    EXPECT_EQ(first->Prev(), game->Root());
    EXPECT_EQ(game->Root()->Next(), first);
    EXPECT_EQ(first->from, blackLeft.from);
    EXPECT_EQ(first->to, blackLeft.to);
    // WhiteMoved is false after Black's move, so the node records which side moved and not which
    // side is next.
    EXPECT_FALSE(WhiteMoved(first)) << "Black moved: White is next";
    EXPECT_EQ(MoverKind(first), MoverMan);
    EXPECT_FALSE(IsBoardNode(first));
    EXPECT_EQ(entered.outcome, MoveOutcome::Entered);
    EXPECT_TRUE(entered.treeChanged);
    EXPECT_EQ(game->StateFlags() & StateTreeChanged, StateTreeChanged);
    EXPECT_EQ(board[blackLeft.to], AttackerMan);
    EXPECT_EQ(board[blackLeft.from], 0) << "the source empties";
    EXPECT_EQ(board, PositionAt(*game, first)) << "move entry and replay agree";
    EXPECT_SOUND(*game);

    // From and to are the same square, so this is a null move, and it is made on White's turn.
    ASSERT_TRUE(Enter({Centre + Centre * n, Centre + Centre * n}, EntryUser)) << "a null move by White";
    EXPECT_TRUE(WhiteMoved(game->Current()));
    EXPECT_EQ(MoverKind(game->Current()), MoverKing) << "the king stands on the target square";
    EXPECT_SOUND(*game);
}

TEST_F(MoveEntryTest, FollowingTheContinuationOnlyMovesTheCurrentNode)
{
    // On the first pass the root has no continuation, so one user move is entered to give it one;
    // later passes reuse that node.
    for (int type : AllTypes) {
        SCOPED_TRACE(type);
        game->SetCurrent(game->Root());
        if (!game->Root()->Next()) {
            ASSERT_TRUE(Enter(blackLeft, EntryUser));
        }
        game->SetCurrent(game->Root());
        // The shape and the state flags are taken just before the entry, so any change the follow
        // makes to either would show.
        const std::string shape = Shape(*game);
        const std::uint8_t state = game->StateFlags();
        ASSERT_TRUE(Enter(blackLeft, type));
        EXPECT_EQ(entered.outcome, MoveOutcome::Followed);
        EXPECT_EQ(game->Current(), game->Root()->Next());
        EXPECT_FALSE(entered.treeChanged);
        EXPECT_EQ(game->StateFlags(), state);
        EXPECT_EQ(Shape(*game), shape);
        EXPECT_EQ(board, PositionAt(*game, game->Current()));
        EXPECT_SOUND(*game);
    }
}

// Enter left, go back to the root and enter right with a reply; the user's second move becomes the
// continuation, which leaves left as the only alternative.
TEST_F(MoveEntryTest, TheUserFollowingAnAlternativeMakesItTheDisplayedLine)
{
    ASSERT_TRUE(Enter(blackLeft, EntryUser));
    SMoveNode* left = game->Current();
    game->SetCurrent(game->Root());
    ASSERT_TRUE(Enter(blackRight, EntryUser));
    SMoveNode* right = game->Current();
    ASSERT_TRUE(Enter({opening.WhiteFrom(), opening.WhiteFrom() + 1}, EntryUser));
    SMoveNode* reply = game->Current();
    ASSERT_EQ(DisplayedLine(*game), (std::vector<SMoveNode*>{right, reply}));
    ASSERT_EQ(Alternatives(game->Root()).size(), 1u);
    EXPECT_EQ(Alternatives(game->Root())[0]->first, left);

    game->SetCurrent(game->Root());
    // Clears the flags so that the check at the end sees only what this follow sets.
    game->ClearState();
    // Following left as the user swaps the lines: left is displayed and right..reply drops to the
    // alternative.
    ASSERT_TRUE(Enter(blackLeft, EntryUser));
    EXPECT_EQ(entered.outcome, MoveOutcome::Followed);
    EXPECT_EQ(game->Current(), left);
    EXPECT_EQ(DisplayedLine(*game), std::vector<SMoveNode*>{left});
    ASSERT_EQ(Alternatives(game->Root()).size(), 1u);
    EXPECT_EQ(Alternatives(game->Root())[0]->first, right) << "the former continuation is the alternative";
    EXPECT_EQ(Alternatives(game->Root())[0]->last, reply);
    EXPECT_TRUE(entered.treeChanged) << "the followed alternative became the continuation";
    EXPECT_EQ(game->StateFlags(), StateTreeChanged);
    EXPECT_EQ(board, PositionAt(*game, left));
    EXPECT_SOUND(*game);
}

TEST_F(MoveEntryTest, AReaderFollowingAnAlternativeExtendsItAndLeavesTheTree)
{
    // Left is the root's continuation; the reader's blackRight at the root then opens the
    // alternative this test follows.
    ASSERT_TRUE(Enter(blackLeft, EntryPgn));
    SMoveNode* left = game->Current();
    ReaderAt(*game, game->Root());
    ASSERT_TRUE(Enter(blackRight, EntryPgn));
    ReaderDone(*game);
    EXPECT_SOUND(*game);
    const std::string shape = Shape(*game);

    for (int type : {EntryEchWithCaptures, EntryEchWithoutCaptures, EntryPgn}) {
        SCOPED_TRACE(type);
        // Each entry type starts again at the root, after the previous pass has cut its own reply
        // off.
        ReaderAt(*game, game->Root());
        ASSERT_TRUE(Enter(blackRight, type));
        EXPECT_EQ(entered.outcome, MoveOutcome::Followed);
        // at(0) throws if there is no alternative at the root.
        SBranchDetails* alternative = Alternatives(game->Root()).at(0);
        EXPECT_EQ(game->Current(), alternative->first);
        EXPECT_EQ(game->CurrentLine(), alternative);
        EXPECT_EQ(game->InsertionPoint(), alternative->last);
        EXPECT_EQ(game->Root()->Next(), left) << "the displayed line stays";
        EXPECT_EQ(Shape(*game), shape);
        EXPECT_FALSE(entered.treeChanged);
        EXPECT_SOUND_READING(*game);

        // The reader goes on extending the alternative it followed.
        ASSERT_TRUE(Enter({opening.WhiteFrom(), opening.WhiteFrom() + 1}, type));
        EXPECT_EQ(alternative->last, game->Current());
        EXPECT_EQ(game->Current()->Prev(), alternative->first);
        EXPECT_SOUND_READING(*game);
        // Cleanup for the next type: DeleteNodes frees the reply, and the caller cuts the link to
        // it and resets the record's last node, so the shape returns to the snapshot.
        ReaderDone(*game);
        game->DeleteNodes(game->Current(), true);
        alternative->first->SetNext(nullptr);
        alternative->last = alternative->first;
        EXPECT_SOUND(*game);
    }
}

TEST_F(MoveEntryTest, ANewMoveAtANodeWithAContinuationOpensALine)
{
    struct Case {
        int type;
        bool becomesContinuation;
    };
    // Only the user's new move at a node that already has a continuation takes over the displayed
    // line; every reader's new move becomes the alternative instead.
    for (Case c : {Case{EntryUser, true}, Case{EntryPgn, false}, Case{EntryEchWithCaptures, false},
                   Case{EntryEchWithoutCaptures, false}}) {
        SCOPED_TRACE(c.type);
        // A fresh game per case, because each case adds a line at the root.
        SGridFrame& g = NewGame();
        ASSERT_TRUE(GameTest::Enter(g, blackLeft.from, blackLeft.to, EntryUser));
        ASSERT_TRUE(GameTest::Enter(g, opening.WhiteFrom(), opening.WhiteFrom() + 1, EntryUser));
        SMoveNode* left = g.Root()->Next();
        SMoveNode* reply = left->Next();
        // The user's move goes in at the current node; a reader's move goes in where ReaderAt
        // placed the reader.
        if (c.type == EntryUser)
            g.SetCurrent(g.Root());
        else
            ReaderAt(g, g.Root());
        ASSERT_TRUE(GameTest::Enter(g, blackRight.from, blackRight.to, c.type));
        SMoveNode* added = g.Current();
        EXPECT_EQ(entered.outcome, MoveOutcome::Entered);
        EXPECT_TRUE(entered.treeChanged);
        EXPECT_EQ(added->Prev(), g.Root());
        EXPECT_TRUE(g.Root()->flags & FlagJunction);
        const std::vector<SBranchDetails*> alternatives = Alternatives(g.Root());
        ASSERT_EQ(alternatives.size(), 1u);
        if (c.becomesContinuation) {
            EXPECT_EQ(DisplayedLine(g), std::vector<SMoveNode*>{added}) << "the last entered move is shown";
            EXPECT_EQ(alternatives[0]->first, left);
            EXPECT_EQ(alternatives[0]->last, reply);
            EXPECT_SOUND(g);
        } else {
            EXPECT_EQ(DisplayedLine(g), (std::vector<SMoveNode*>{left, reply})) << "the displayed line stays";
            EXPECT_EQ(alternatives[0]->first, added);
            EXPECT_EQ(g.CurrentLine(), alternatives[0]);
            EXPECT_SOUND_READING(g);
            ReaderDone(g);
            EXPECT_SOUND(g);
        }
    }
}

TEST_F(MoveEntryTest, IllegalUserMovesAreRefusedWithTheirMessage)
{
    // Messages name squares with the file letter 'a' plus the column and the row number n minus
    // the row, as the table below builds them.
    const int a = opening.attackerRow;
    const char file = char('a' + Centre);
    const std::string top = file + std::to_string(n);
    struct Case {
        Side side;
        int from, to;
        std::string message;
    };
    const Case cases[] = {
        {Side::White, Sq(Centre, a + 1), Sq(Centre, 0),
         "White: Invalid Move '" + (file + std::to_string(n - a - 1)) + "-" + top + "'."},
        {Side::White, Sq(Centre, Centre), Sq(Centre, 0),
         "White: Invalid Move 'K" + (file + std::to_string(n - Centre)) + "-" + top + "'."},
        {Side::Black, Sq(Centre, a), Sq(Centre - 2, a + 2),
         "Black: Invalid Move '" + (file + std::to_string(n - a)) + "-" + char(file - 2) + std::to_string(n - a - 2) +
             "'."},
        {Side::Black, Sq(Centre, a), Sq(Centre, n - 1),
         "Black: Invalid Move '" + (file + std::to_string(n - a)) + "-" + file + "1'."},
    };
    // Worked example: with n at 11 the first case reads 'f8-f11', so file is 'f' and n - a - 1 is
    // 8.
    if constexpr (n == 11) {
        EXPECT_EQ(cases[0].message, "White: Invalid Move 'f8-f11'.");
        EXPECT_EQ(cases[1].message, "White: Invalid Move 'Kf6-f11'.");
    }
    // Gives the root a continuation first, so each refusal is checked against a tree that already
    // has a line.
    ASSERT_TRUE(Enter(blackLeft, EntryUser));
    game->SetCurrent(game->Root());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string shape = Shape(*game);
        const std::uint8_t state = game->StateFlags();
        // The side is passed explicitly, so a White move can be refused on a turn the game would
        // give to Black.
        EXPECT_FALSE(GameTest::Enter(*game, c.from, c.to, EntryUser, c.side));
        EXPECT_EQ(entered.outcome, MoveOutcome::Refused);
        EXPECT_EQ(entered.refusal, c.message);
        EXPECT_EQ(board, PositionAt(*game, game->Root())) << "the board is unchanged";
        EXPECT_EQ(game->Current(), game->Root());
        EXPECT_EQ(Shape(*game), shape);
        EXPECT_EQ(game->StateFlags(), state);
        EXPECT_FALSE(entered.treeChanged);
        EXPECT_SOUND(*game);

        // Readers are trusted: the same move goes in.
        ReaderAt(*game, game->Root());
        EXPECT_TRUE(GameTest::Enter(*game, c.from, c.to, EntryPgn, c.side));
        EXPECT_EQ(entered.refusal, "");
        ReaderDone(*game);
        // Back at the root, so every case starts from the same position and the same current node.
        game->SetCurrent(game->Root());
        EXPECT_SOUND(*game);
    }
}

TEST_F(MoveEntryTest, SquaresOffTheBoardAreRefusedSilently)
{
    const std::string shape = Shape(*game);
    for (int type : AllTypes) {
        // Each quadruple puts one coordinate just off the board, at -1 or at n.
        for (auto [fc, fr, tc, tr] : {std::array{-1, 0, 0, 0}, std::array{0, n, 0, 0}, std::array{0, 0, n, 0},
                                      std::array{0, 0, 0, -1}}) {
            // Board is reset before each call, so a refused move can be shown to leave it
            // untouched.
            board = PositionAt(*game, game->Root());
            // A capture text is given, and the check on captures shows that even then nothing is
            // recorded for a square off the board.
            const MoveResult result = game->EnterMove(board, {fc, fr, tc, tr, "a1"}, EntryType(type), Side::Black);
            EXPECT_EQ(result.outcome, MoveOutcome::Refused);
            EXPECT_EQ(result.refusal, "") << "nothing to say under the board";
            EXPECT_EQ(result.captures, "");
            EXPECT_FALSE(result.treeChanged);
            EXPECT_EQ(board, PositionAt(*game, game->Root()));
        }
    }
    EXPECT_EQ(Shape(*game), shape);
    EXPECT_SOUND(*game);
}

// The attacker below moves up beside the defender, which has an attacker on its
// other side: the rules take the defender.
const char* const CapturePicture = ".....\n"
                                   ".....\n"
                                   "..DA.\n"
                                   ".....\n"
                                   ".A...\n";

TEST_F(MoveEntryTest, CapturesAreFoundByTheRulesOrTakenFromTheText)
{
    struct Case {
        int type;
        bool rulesCapture;
    };
    // The defender in the picture's third row, third column.
    const int victim = Sq(2, 2);
    // ECH-with-captures and PGN take captures only from the text, and none is given here;
    // ECH-without-captures and the user's moves let the rules find the capture.
    for (Case c : {Case{EntryEchWithCaptures, false}, Case{EntryEchWithoutCaptures, true}, Case{EntryPgn, false},
                   Case{EntryUser, true}}) {
        SCOPED_TRACE(c.type);
        SGridFrame& g = NewGame();
        Compose(g, DrawnBoard(CapturePicture), Side::Black);
        // The attacker at column 1, row 4 moves up to row 2, beside the defender.
        ASSERT_TRUE(GameTest::Enter(g, Sq(1, 4), Sq(1, 2), c.type));
        std::string stored;
        if (c.rulesCapture) {
            EXPECT_EQ(board[victim], 0);
            EXPECT_EQ(entered.captures, SquareLetters(victim));
            EXPECT_TRUE(GetCaptureList(model, g.Current(), stored));
            EXPECT_EQ(stored, SquareLetters(victim));
        } else {
            EXPECT_EQ(board[victim], DefenderMan) << "a file without capture text captures nothing";
            EXPECT_EQ(entered.captures, "");
            EXPECT_FALSE(GetCaptureList(model, g.Current(), stored));
        }
        EXPECT_EQ(board, PositionAt(g, g.Current())) << "the stored capture list replays the same position";
        EXPECT_SOUND(g);
    }
}

TEST_F(MoveEntryTest, ACaptureTextFromAFileIsStoredAsLetterPairs)
{
    struct Case {
        const char* text;
        const char* stored;
        std::vector<int> emptied;
    };
    // The square form c3d4 and the letter-pair form ccdd store the same list; d5 is stored as de,
    // and each case empties the squares listed with it.
    const Case cases[] = {
        {"c3d4", "ccdd", {Sq(2, n - 3), Sq(3, n - 4)}},
        {"ccdd", "ccdd", {Sq(2, n - 3), Sq(3, n - 4)}},
        {"d5", "de", {Sq(3, n - 5)}},
    };
    for (int type : {EntryEchWithCaptures, EntryPgn}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " type " + std::to_string(type));
            Board position{};
            // Three defenders and one attacker; the attacker's move from Sq(0, 0) to Sq(0, 1) is
            // not beside any of them, so the squares that empty come from the capture text alone.
            for (int square : {Sq(2, n - 3), Sq(3, n - 4), Sq(3, n - 5)})
                position[square] = DefenderMan;
            position[Sq(0, 0)] = AttackerMan;
            SGridFrame& g = NewGame();
            Compose(g, position, Side::Black);
            // The empty braces keep the default side, so that the text can come last.
            ASSERT_TRUE(GameTest::Enter(g, Sq(0, 0), Sq(0, 1), type, {}, c.text));
            for (int square : c.emptied)
                EXPECT_EQ(board[square], 0) << square;
            EXPECT_EQ(entered.captures, c.stored);
            std::string stored;
            EXPECT_TRUE(GetCaptureList(model, g.Current(), stored));
            EXPECT_EQ(stored, c.stored);
            EXPECT_EQ(board, PositionAt(g, g.Current()));
            EXPECT_SOUND(g);
        }
    }
}

TEST_F(MoveEntryTest, ANullMoveIsABoardNodeHoldingThePosition)
{
    ASSERT_TRUE(Enter(blackLeft, EntryUser));
    const Board before = PositionAt(*game, game->Current());
    // Each pass enters another null move after the previous one; before stays valid because a null
    // move leaves the position as it was.
    for (int type : AllTypes) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(Enter({Sq(1, 1), Sq(1, 1)}, type));
        SMoveNode* null = game->Current();
        EXPECT_TRUE(IsBoardNode(null));
        EXPECT_TRUE(game_invariants::InPool(model.BoardNodePool, null));
        // The board node stores a full copy of the SquareCount squares, byte for byte.
        EXPECT_EQ(std::memcmp(NodeBoardBytes(null), before.data(), SquareCount), 0);
        EXPECT_EQ(PositionAt(*game, null), before);
        EXPECT_EQ(board, before);
        EXPECT_FALSE(null->marks & MarkCapture);
        EXPECT_SOUND(*game);
    }

    // At a node with a continuation the user's null move becomes the continuation.
    game->SetCurrent(game->Root()->Next());
    ASSERT_TRUE(Enter({Sq(2, 2), Sq(2, 2)}, EntryUser));
    EXPECT_TRUE(IsBoardNode(game->Current()));
    EXPECT_EQ(game->Root()->Next()->Next(), game->Current());
    EXPECT_SOUND(*game);
}

TEST_F(MoveEntryTest, AMoveEqualToAnExistingOneIsFollowedWhateverTextItCameFrom)
{
    // "(f2f9) Kf2f9" must not give the same move twice: the squares alone name it.
    const int TextTypes[] = {EntryEchWithCaptures, EntryEchWithoutCaptures, EntryPgn};
    // Left is entered by a reader, so the follows below compare only squares, whichever text type
    // produced the first node.
    ASSERT_TRUE(Enter(blackLeft, EntryPgn));
    SMoveNode* left = game->Current();
    for (int type : TextTypes) {
        SCOPED_TRACE(type);
        ReaderAt(*game, game->Root());
        ASSERT_TRUE(Enter(blackLeft, type));
        EXPECT_EQ(entered.outcome, MoveOutcome::Followed);
        EXPECT_EQ(game->Current(), left);
        EXPECT_TRUE(Alternatives(game->Root()).empty());
        EXPECT_SOUND_READING(*game);
        ReaderDone(*game);
    }

    // Alternatives too: a second move at the root is followed, never entered again.
    ReaderAt(*game, game->Root());
    ASSERT_TRUE(Enter({Sq(Centre, Centre), Sq(Centre, Centre)}, EntryPgn));
    SMoveNode* kingNull = game->Current();
    for (int type : TextTypes) {
        SCOPED_TRACE(type);
        ReaderAt(*game, game->Root());
        ASSERT_TRUE(Enter({Sq(Centre, Centre), Sq(Centre, Centre)}, type));
        EXPECT_EQ(entered.outcome, MoveOutcome::Followed);
        EXPECT_EQ(game->Current(), kingNull);
        EXPECT_EQ(Alternatives(game->Root()).size(), 1u);
        ReaderDone(*game);
    }
    EXPECT_SOUND(*game);
}

TEST_F(MoveEntryTest, ABoardShownTurnedTurnsNoSquareOfTheGame)
{
    // Turning clicks back is the window's: the game takes every move's squares as they come.
    game->SetShownReversed(true);
    ASSERT_TRUE(Enter(blackLeft, EntryUser));
    EXPECT_EQ(game->Current()->from, blackLeft.from);
    EXPECT_EQ(game->Current()->to, blackLeft.to);

    ASSERT_TRUE(Enter({Sq(1, 1), Sq(1, 1)}, EntryPgn));
    EXPECT_EQ(game->Current()->from, Sq(1, 1));
    EXPECT_SOUND(*game);

    // A refused move names the squares it was given.
    game->SetCurrent(game->Root());
    ASSERT_FALSE(GameTest::Enter(*game, opening.WhiteFrom(), Sq(Centre, 0), EntryUser, Side::White));
    EXPECT_EQ(entered.refusal, "White: Invalid Move '" + SquareName(Centre, opening.attackerRow + 1) + "-" +
                                   SquareName(Centre, 0) + "'.");
    // Returns to the end of the displayed line, so the soundness check runs with the current node
    // placed where entry left it.
    game->SetCurrent(game->InsertionPoint());
    EXPECT_SOUND(*game);
}

TEST_F(MoveEntryTest, AComposedPositionOpensALineWhereAMoveWould)
{
    ASSERT_TRUE(Enter(blackLeft, EntryUser));
    SMoveNode* left = game->Current();

    // The user's composition at a node with a continuation becomes the continuation.
    game->SetCurrent(game->Root());
    // The user's composition at the root, which has a continuation, displaces left in the same way
    // a user's move would.
    SMoveNode* composed = Compose(*game, DrawnBoard("A.D"), Side::White);
    ASSERT_NE(composed, nullptr);
    EXPECT_EQ(DisplayedLine(*game), std::vector<SMoveNode*>{composed});
    ASSERT_EQ(Alternatives(game->Root()).size(), 1u);
    EXPECT_EQ(Alternatives(game->Root())[0]->first, left);
    EXPECT_SOUND(*game);

    // A reader's composition there is an alternative.
    ReaderAt(*game, game->Root());
    // A reader's composition opens a second alternative, the newest, which becomes the reader's
    // current line.
    SMoveNode* read = Compose(*game, DrawnBoard("D.A"), Side::Black, 1, false);
    EXPECT_EQ(DisplayedLine(*game), std::vector<SMoveNode*>{composed});
    ASSERT_EQ(Alternatives(game->Root()).size(), 2u);
    EXPECT_EQ(Alternatives(game->Root())[0]->first, read);
    EXPECT_EQ(game->CurrentLine(), Alternatives(game->Root())[0]);
    EXPECT_SOUND_READING(*game);
    ReaderDone(*game);

    // At the end of the displayed line it is simply appended.
    game->SetCurrent(composed);
    SMoveNode* appended = Compose(*game, DrawnBoard("..A"), Side::Black);
    EXPECT_EQ(composed->Next(), appended);
    EXPECT_EQ(Alternatives(composed).size(), 0u);
    EXPECT_SOUND(*game);

    // A composition is never followed as if it were a null move 0 -> 0.
    game->SetCurrent(composed);
    // Composed is a board node, and this null move opens a new node instead of following the
    // appended composition, so a composition cannot stand for the null move 0 -> 0.
    ASSERT_TRUE(Enter({0, 0}, EntryUser));
    EXPECT_NE(game->Current(), appended);
    EXPECT_TRUE(IsBoardNode(game->Current()));
    EXPECT_SOUND(*game);
}

// Block memory that a test can refuse.
bool blocksAvailable = true;
// Gives zeroed memory through calloc, or null while blocksAvailable is false.
void* TestBlock(std::size_t bytes) { return blocksAvailable ? std::calloc(bytes, 1) : nullptr; }

// Takes every free slot until Allocate returns null and marks each as in use, so the pool is left
// with no free slot; with blocksAvailable false it can gain no new block either.
void Drain(SMemoryManager& pool)
{
    while (std::uint8_t* slot = pool.Allocate())
        slot[SlotInUseByte] |= 1;
}

// Builds a root with a continuation and an alternative, then drains both pools, so every later
// entry that needs a node or a line record fails.
TEST(MoveEntryPoolTest, WithoutAFreeSlotNothingChanges)
{
    RecordingReporter reporter;
    blocksAvailable = true;
    GameModel model(reporter, TestBlock);
    SGridFrame game(model);
    Board board;
    const OpeningSquares opening = Opening(game);
    const int left = opening.BlackFrom() - 1, right = opening.BlackFrom() + 1;
    ASSERT_TRUE(EnterMoveAt(game, opening.BlackFrom(), left, EntryUser, board).Taken());
    ASSERT_TRUE(EnterMoveAt(game, opening.WhiteFrom(), opening.WhiteFrom() + 1, EntryUser, board).Taken());
    game.SetCurrent(game.Root());
    ASSERT_TRUE(EnterMoveAt(game, opening.BlackFrom(), right, EntryUser, board).Taken());
    game.SetCurrent(game.Root());
    ASSERT_THAT(game_invariants::Check(game), ::testing::IsEmpty());

    blocksAvailable = false;
    Drain(model.MoveNodePool);
    Drain(model.BoardNodePool);
    // Restored at once so the models of later tests can get blocks.
    blocksAvailable = true; // the next test's models

    const std::string shape = Shape(game);
    struct Case {
        const char* what;
        int from, to, type;
    };
    const Case cases[] = {
        {"the user's new line", opening.BlackFrom(), opening.BlackFrom() - 2, EntryUser},
        {"a reader's new line", opening.BlackFrom(), opening.BlackFrom() - 2, EntryPgn},
        {"a null move", Sq(1, 1), Sq(1, 1), EntryUser},
        {"a capture list", opening.BlackFrom(), opening.BlackFrom() - 2, EntryEchWithCaptures},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Blocks stay refused only during the entry, so the pool cannot grow while the case runs.
        blocksAvailable = false;
        reporter.boxes.clear();
        game.ClearState();
        const Board before = PositionAt(game, game.Root());
        // "a1" is a capture text, so the capture-list case also fails before anything is stored.
        const MoveResult result = EnterMoveAt(game, c.from, c.to, c.type, board, {}, "a1");
        blocksAvailable = true;
        EXPECT_EQ(result.outcome, MoveOutcome::Refused);
        EXPECT_EQ(result.refusal, "");
        EXPECT_EQ(result.captures, "");
        EXPECT_FALSE(result.treeChanged);
        EXPECT_EQ(board, before);
        // ClearState ran before the entry, so a zero here shows that the failed entry set no flag.
        EXPECT_EQ(game.StateFlags(), 0);
        EXPECT_EQ(game.Current(), game.Root());
        EXPECT_EQ(game.CurrentLine(), game.RootLineRecord());
        EXPECT_EQ(Shape(game), shape);
        // The failure is reported through the reporter's message box, unlike the silent off-board
        // refusal.
        ASSERT_FALSE(reporter.boxes.empty());
        EXPECT_EQ(reporter.boxes.back().caption, "list_insert()");
        EXPECT_EQ(reporter.boxes.back().text, "Unable to find a free segment");
        EXPECT_THAT(game_invariants::Check(game), ::testing::IsEmpty());
    }

    // A composition needs a node as well.
    blocksAvailable = false;
    reporter.boxes.clear();
    // EnterComposedPosition returns null when no node slot is free, and leaves the current node
    // and the shape as they were.
    EXPECT_EQ(game.EnterComposedPosition(true), nullptr);
    blocksAvailable = true;
    EXPECT_EQ(game.Current(), game.Root());
    EXPECT_EQ(Shape(game), shape);
    ASSERT_FALSE(reporter.boxes.empty());
    EXPECT_EQ(reporter.boxes.back().caption, "list_insert()");
    EXPECT_THAT(game_invariants::Check(game), ::testing::IsEmpty());
}

} // namespace
