// The move generator on the positions of the games in the test data: it agrees
// with the rules' move test over every pair of squares, and move entry takes
// every move it gives.

#include "notation_support.h"
#include "rules/legal_moves.h"

#include <algorithm>
#include <random>
#include <utility>

namespace notation_test {
namespace {

struct GamePosition {
    const SGridFrame* game;
    Board board;
    Side side;
};

class LegalMovesInGames : public NotationTest {
protected:
    // Every position of every game in the build's data files, with its side to move.
    std::vector<GamePosition> DataPositions()
    {
        std::vector<SGridFrame*> read;
        const std::string echFile = n == 11 ? "ech_rich_11.ech" : n == 9 ? "ech_small_9.ech" : "ech_small_7.ech";
        std::string text;
        EXPECT_TRUE(ReadBytes(DataFile(echFile), text)) << echFile;
        std::size_t at = 0;
        for (int number = 1;; ++number) {
            SGridFrame& game = NewGame();
            Board working;
            game.GetStartBoard(working);
            const GameReadResult result = Do_FileECH(
                {.game = game, .board = working, .text = text, .cursor = at, .fileName = echFile, .gameNumber = number});
            if (!result.read) {
                games.pop_back();
                break;
            }
            at = result.cursor;
            read.push_back(&game);
        }
        if constexpr (n == 11) {
            EXPECT_TRUE(ReadBytes(DataFile("pgn_format3_ext.pgn"), text));
            cursor = 0;
            read.push_back(&Read(text));
        }
        std::vector<GamePosition> positions;
        for (SGridFrame* game : read)
            for (SMoveNode* node : game_invariants::NodesOf(*game))
                positions.push_back({game, PositionAt(*game, node), SideAfter(node)});
        EXPECT_GE(positions.size(), 8u) << "the data files were read";
        return positions;
    }
};

TEST_F(LegalMovesInGames, AgreeWithTheMoveTestOfEveryPair)
{
    for (const GamePosition& position : DataPositions()) {
        for (const VariantRow& variantRow : VariantTable) {
            const Variant variant = variantRow.variant;
            SUlmar rules;
            rules.SetVariant(variant);
            for (Side side : {Side::Black, Side::White}) {
                std::vector<std::pair<int, int>> generated, everyPair;
                for (const BoardMove& move : LegalMoves(rules, position.board, side))
                    generated.emplace_back(move.from, move.to);
                std::sort(generated.begin(), generated.end());
                for (int from = 0; from < SquareCount; ++from)
                    for (int to = 0; to < SquareCount; ++to)
                        if (OfSide(position.board[from], side) &&
                            rules.IsLegalMove(position.board, ColumnOf(from), RowOf(from), ColumnOf(to), RowOf(to)))
                            everyPair.emplace_back(from, to);
                ASSERT_EQ(generated, everyPair) << "variant " << variant << ", side " << SideName(side);
            }
        }
    }
}

// Each move entered by the user on a game composed at the position, under the
// rules of the game it came from; a seeded choice of the positions, as every
// move entered at one node makes the walk over its alternatives longer.
TEST_F(LegalMovesInGames, MoveEntryTakesEveryMove)
{
    std::vector<GamePosition> positions = DataPositions();
    std::shuffle(positions.begin(), positions.end(), std::mt19937(7));
    positions.resize(std::min<std::size_t>(positions.size(), 12));
    for (const GamePosition& position : positions) {
        const std::vector<BoardMove> moves = LegalMoves(position.game->Rules(), position.board, position.side);
        SGridFrame& game = NewGame();
        game.SetVariant(position.game->Rules().GetVariant());
        ComposeRoot(game, position.board, position.side);
        for (const BoardMove& move : moves) {
            game.DisplayLine(game.Root());
            game.SetCurrent(game.Root());
            const EnteredMove entered{ColumnOf(move.from), RowOf(move.from), ColumnOf(move.to), RowOf(move.to), {}};
            Board board = position.board;
            const MoveResult result = game.EnterMove(board, entered, EntryUser, position.side);
            ASSERT_EQ(result.outcome, MoveOutcome::Entered)
                << NameOf(move.from) << "-" << NameOf(move.to) << ": " << result.refusal;
            EXPECT_EQ(game.Current()->from, move.from);
            EXPECT_EQ(game.Current()->to, move.to);
        }
        EXPECT_SOUND(game);
    }
}

} // namespace
} // namespace notation_test
