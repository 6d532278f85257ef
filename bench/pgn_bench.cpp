// Writing and reading one long PGN game: 2,500, 5,000 and 10,000 plies of legal
// moves with captures, a short variation every 20 plies, comments and NAGs. The
// time per ply should not grow with the length of the game.

#include "foundation/reporter.h"
#include "game/annotations.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "notation/pgn_reader.h"
#include "notation/pgn_writer.h"
#include "rules/legal_moves.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

class SilentReporter : public Reporter {
public:
    MsgAnswer Report(const std::string&, const std::string&, MsgButtons, MsgIcon) override { return MsgAnswer::Ok; }
};

struct LongGame {
    SilentReporter reporter;
    GameModel model{reporter};
    std::unique_ptr<SGridFrame> game;
    std::string text;
};

// A legal move of the side that takes nothing, when there is one; a capture now
// and then keeps capture lists in the game without emptying the board.
bool PickMove(const SGridFrame& game, const Board& board, Side side, bool allowCapture, std::mt19937& random, int& from,
              int& to)
{
    const std::vector<BoardMove> moves = LegalMoves(game.Rules(), board, side);
    if (moves.empty())
        return false;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const auto [f, t] = moves[random() % moves.size()];
        Board after = board;
        after[t] = after[f];
        after[f] = 0;
        std::string captures;
        from = f;
        to = t;
        if (allowCapture || game.Rules().FindCaptures(after, ColumnOf(t), RowOf(t), captures) == 0)
            return true;
    }
    return true;
}

// Enters a move as a reader does (captures found by the rules); a move at a node
// with a continuation opens an alternative.
SMoveNode* Enter(SGridFrame& game, SMoveNode* at, int from, int to)
{
    game.SetCurrent(at);
    game.StandAtLineEnd(game.FindLineRecord(at));
    Board board;
    PositionAtNode(game, at, board);
    const Side side = SideAfter(at);
    const EnteredMove move{ColumnOf(from), RowOf(from), ColumnOf(to), RowOf(to), {}};
    SMoveNode* node = game.EnterMove(board, move, EntryEchWithoutCaptures, side).Taken() ? game.Current() : nullptr;
    game.StandAtLineEnd(game.RootLineRecord());
    return node;
}

LongGame& GameOf(int plies)
{
    static std::map<int, std::unique_ptr<LongGame>> games;
    std::unique_ptr<LongGame>& made = games[plies];
    if (made)
        return *made;
    made = std::make_unique<LongGame>();
    LongGame& g = *made;
    g.game = std::make_unique<SGridFrame>(g.model);
    SGridFrame& game = *g.game;
    std::mt19937 random{unsigned(plies)};
    SMoveNode* last = game.Root();
    Board board;
    for (int ply = 1; ply <= plies; ++ply) {
        PositionAtNode(game, last, board);
        const Side side = SideAfter(last);
        int from = 0, to = 0;
        if (!PickMove(game, board, side, ply % 25 == 0, random, from, to))
            break;
        SMoveNode* node = Enter(game, last, from, to);
        if (!node)
            break;
        if (ply % 7 == 0)
            SetMoveRating(g.model, node, RatingOfCode(1 + ply % 6));
        if (ply % 10 == 0)
            game.SetComment(node, "A comment on move " + std::to_string(ply), true);
        if (ply % 20 == 0 && last != game.Root()) {
            // Four plies off the move before this one.
            SMoveNode* at = last;
            for (int i = 0; i < 4 && at; ++i) {
                Board here;
                PositionAtNode(game, at, here);
                int f = 0, t = 0;
                if (!PickMove(game, here, SideAfter(at), false, random, f, t))
                    break;
                if (at->Next() && at->Next()->from == f && at->Next()->to == t)
                    break;
                at = Enter(game, at, f, t);
            }
        }
        last = node;
    }
    SetResultMark(g.model, last, GameResult::BlackWins);
    game.SetCurrent(game.Root());
    WritePGN(game, g.text, SaveOptions(true));
    return g;
}

void BM_WritePGN(benchmark::State& state)
{
    LongGame& g = GameOf(int(state.range(0)));
    // One buffer for all rounds, as a save writes a collection: otherwise the C
    // library's heap trimming and page faults are measured, not the writer.
    std::string file;
    for (auto _ : state) {
        file.clear();
        WritePGN(*g.game, file, SaveOptions(true));
        benchmark::DoNotOptimize(file.data());
    }
    state.SetComplexityN(state.range(0));
    state.counters["bytes"] = double(g.text.size());
}

void BM_ReadPGN(benchmark::State& state)
{
    LongGame& g = GameOf(int(state.range(0)));
    for (auto _ : state) {
        auto game = std::make_unique<SGridFrame>(g.model);
        Board board;
        PositionAtNode(*game, game->Root(), board);
        (void)Do_FilePGN({.game = *game, .board = board, .text = g.text, .fileName = "bench.pgn"});
        benchmark::DoNotOptimize(game->Root()->Next());
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_WritePGN)->ArgName("plies")->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ReadPGN)->ArgName("plies")->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
