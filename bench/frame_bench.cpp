// Stepping through a long game in the main window: a legal game of 10,000
// plies with 1,000 one-move alternatives spread over it, entered as the board
// clicks enter moves, in a 1280x800 main window drawn off screen.
//
// BM_FrameStep steps the current node one ply forward along the displayed line
// and then rebuilds the game-tree pane and redraws it and the board, as after
// a move entered on the board. BM_FrameSelectOnly does the Next Move command
// alone: the board and the pane redrawn, the pane's lines not rebuilt.
// Each run starts at the ply given (start) and takes 100 steps from there;
// time is per step and grows with the depth of the node, so the start near the
// end is the worst case. One step must stay under one frame, 16 ms.
// The *_ms counters split a step of BM_FrameStep into its parts (SelectMove
// itself draws the board and the pane once); paint_ms is the window's own paint
// of the copied areas, run between the steps and not counted in the time.

#include "app/application.h"
#include "bench_window.h"
#include "frame/frame_win.h"
#include "game/grid_frame.h"
#include "game/move_entry.h"
#include "rules/board.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Plies = 10000;
constexpr int AlternativeCount = 1000;
constexpr int Steps = 100;

struct Move {
    int from = 0, to = 0;
};

// Legal and taking nothing on this board.
bool Quiet(const SGridFrame& game, const Board& board, Move move)
{
    if (board[move.to] != 0 ||
        !game.IsLegalMove(board, ColumnOf(move.from), RowOf(move.from), ColumnOf(move.to), RowOf(move.to)))
        return false;
    Board after = board;
    game.ApplyMove(after, move.from, move.to);
    std::string captures;
    return game.Rules().FindCaptures(after, ColumnOf(move.to), RowOf(move.to), captures) == 0;
}

// One-square steps of the side's men that are legal and take nothing.
std::vector<Move> QuietSteps(const SGridFrame& game, const Board& board, Side side)
{
    static constexpr int Directions[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    const std::uint8_t man = side == Side::Black ? AttackerMan : DefenderMan;
    std::vector<Move> moves;
    for (int square = 0; square < SquareCount; ++square) {
        if (board[square] != man)
            continue;
        for (const auto& d : Directions) {
            const int c = ColumnOf(square) + d[0], r = RowOf(square) + d[1];
            if (OnBoard(c, r) && Quiet(game, board, {square, SquareIndex(c, r)}))
                moves.push_back({square, SquareIndex(c, r)});
        }
    }
    return moves;
}

Board After(const SGridFrame& game, Board board, Move move)
{
    game.ApplyMove(board, move.from, move.to);
    return board;
}

// An attacker and a defender that step out and back forever, each of the four
// positions of the cycle taking nothing.
bool FindShuttle(const SGridFrame& game, Move& black, Move& white)
{
    Board start;
    game.GetStartBoard(start);
    for (Move b : QuietSteps(game, start, Side::Black)) {
        const Board one = After(game, start, b);
        for (Move w : QuietSteps(game, one, Side::White)) {
            const Board two = After(game, one, w);
            const Move bBack{b.to, b.from}, wBack{w.to, w.from};
            if (!Quiet(game, two, bBack))
                continue;
            const Board three = After(game, two, bBack);
            if (!Quiet(game, three, wBack) || After(game, three, wBack) != start)
                continue;
            black = b;
            white = w;
            return true;
        }
    }
    return false;
}

// The main window over a settings folder of its own, with the long game in it.
class Window {
public:
    Window()
    {
        bench_window::TheQtHost();
        app_ = std::make_unique<Brask5App>(&reporter_, &launcher_);
        app_->InitInstance({});
        frame().resize(1280, 800);
        QApplication::processEvents();
        error_ = MakeGame();
        frame().SelectMove(game().Root(), false);
        frame().UpdateTreePane();
        frame().DrawTreePane();
        QApplication::processEvents();
    }
    ~Window()
    {
        app_->ExitInstance();
        app_.reset();
    }

    FrameWin& frame() { return *app_->frame; }
    SGridFrame& game() { return *frame().CurrentGame(); }
    // Empty when the game was made as asked.
    const std::string& Error() const { return error_; }
    SMoveNode* NodeAt(int ply) { return line_[std::size_t(ply)]; }

private:
    // Two clicks on the board: what FrameWin::BoardClick does, less the drawing.
    bool Click(Move move)
    {
        const EnteredMove click{ColumnOf(move.from), RowOf(move.from), ColumnOf(move.to), RowOf(move.to), {}};
        Board board = frame().ShownBoard();
        return game().EnterMove(board, click, EntryUser, frame().SideToMove()).Taken();
    }

    std::string MakeGame()
    {
        if (frame().Layout().treePane.Width() <= 0)
            return "the window has no game-tree pane";
        SGridFrame& g = game();
        Move black, white;
        if (!FindShuttle(g, black, white))
            return "no attacker and defender can step out and back";

        line_.push_back(g.Root());
        for (int ply = 1; ply <= Plies; ++ply) {
            const Move step = (ply - 1) % 2 == 0 ? black : white;
            const Move move = (ply - 1) % 4 < 2 ? step : Move{step.to, step.from};
            if (!Click(move) || g.Current() == line_.back() || (g.Current()->marks & MarkCapture))
                return "ply " + std::to_string(ply) + " was not entered as a quiet move";
            line_.push_back(g.Current());
        }

        // Each alternative: a different move at an earlier node, then the main
        // line's move again, which makes the main line the continuation again.
        for (int i = 0; i < AlternativeCount; ++i) {
            const int ply = i * (Plies / AlternativeCount) + 5;
            SMoveNode* at = line_[std::size_t(ply)];
            SMoveNode* next = at->Next();
            frame().SelectMove(at, true);
            std::vector<Move> moves = QuietSteps(g, frame().ShownBoard(), frame().SideToMove());
            std::erase_if(moves, [&](Move m) { return m.from == next->from && m.to == next->to; });
            if (moves.empty())
                return "no alternative at ply " + std::to_string(ply);
            if (!Click(moves[std::size_t(i) % moves.size()]))
                return "the alternative at ply " + std::to_string(ply) + " was not entered";
            frame().SelectMove(at, true);
            if (!Click({next->from, next->to}) || at->Next() != next)
                return "the main line at ply " + std::to_string(ply) + " did not come back";
        }

        int length = 0, junctions = 0;
        for (const SMoveNode* node = g.Root(); node; node = node->Next()) {
            length += node != g.Root();
            junctions += (node->flags & FlagJunction) != 0;
        }
        if (length != Plies || junctions != AlternativeCount)
            return "the game has " + std::to_string(length) + " plies and " + std::to_string(junctions) +
                   " junctions";
        return {};
    }

    bench_window::AnsweringReporter reporter_;
    bench_window::NoLauncher launcher_;
    std::unique_ptr<Brask5App> app_;
    std::vector<SMoveNode*> line_; // the displayed line by ply, the root first
    std::string error_;
};

Window& TheWindow()
{
    static Window window;
    return window;
}

// Puts the current node at the start ply quietly and paints, outside the timing.
bool Prepare(benchmark::State& state, Window& window)
{
    if (!window.Error().empty()) {
        state.SkipWithError(window.Error().c_str());
        return false;
    }
    FrameWin& frame = window.frame();
    frame.SelectMove(window.NodeAt(int(state.range(0))), false);
    frame.UpdateTreePane();
    frame.DrawTreePane();
    QApplication::processEvents();
    return true;
}

SMoveNode* NextOnLine(SGridFrame& game) { return game.Current()->Next() ? game.Current()->Next() : game.Root(); }

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

void BM_FrameStep(benchmark::State& state)
{
    Window& window = TheWindow();
    if (!Prepare(state, window))
        return;
    FrameWin& frame = window.frame();
    SGridFrame& game = window.game();
    double select = 0, rebuild = 0, pane = 0, board = 0, paint = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        frame.SelectMove(NextOnLine(game), false);
        const Clock::time_point t1 = Clock::now();
        frame.UpdateTreePane();
        const Clock::time_point t2 = Clock::now();
        frame.DrawTreePane();
        const Clock::time_point t3 = Clock::now();
        frame.DrawBoard();
        const Clock::time_point t4 = Clock::now();
        select += Seconds(t0, t1);
        rebuild += Seconds(t1, t2);
        pane += Seconds(t2, t3);
        board += Seconds(t3, t4);

        state.PauseTiming();
        const Clock::time_point p0 = Clock::now();
        QApplication::processEvents();
        paint += Seconds(p0, Clock::now());
        state.ResumeTiming();
    }
    const auto perStep = benchmark::Counter::kAvgIterations;
    state.counters["select_ms"] = benchmark::Counter(select * 1e3, perStep);
    state.counters["rebuild_ms"] = benchmark::Counter(rebuild * 1e3, perStep);
    state.counters["draw_pane_ms"] = benchmark::Counter(pane * 1e3, perStep);
    state.counters["draw_board_ms"] = benchmark::Counter(board * 1e3, perStep);
    state.counters["paint_ms"] = benchmark::Counter(paint * 1e3, perStep);
}

void BM_FrameSelectOnly(benchmark::State& state)
{
    Window& window = TheWindow();
    if (!Prepare(state, window))
        return;
    FrameWin& frame = window.frame();
    SGridFrame& game = window.game();
    double paint = 0;
    for (auto _ : state) {
        frame.SelectMove(NextOnLine(game), false);

        state.PauseTiming();
        const Clock::time_point p0 = Clock::now();
        QApplication::processEvents();
        paint += Seconds(p0, Clock::now());
        state.ResumeTiming();
    }
    state.counters["paint_ms"] = benchmark::Counter(paint * 1e3, benchmark::Counter::kAvgIterations);
}

void StartPlies(benchmark::internal::Benchmark* b)
{
    b->ArgName("start")->Arg(0)->Arg(Plies / 2 - Steps / 2)->Arg(Plies - Steps);
    b->Iterations(Steps)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_FrameStep)->Apply(StartPlies);
BENCHMARK(BM_FrameSelectOnly)->Apply(StartPlies);
