// Visiting a move whose comment is very long, in a 1280x800 main window drawn
// off screen: a game of 24 plies read from a file, whose sixth move carries a
// comment of 1, 5 or 10 MB: either prose in lines of a few dozen words with
// blank lines between paragraphs (shape 0), or the same words on one line
// without a break (shape 1).
//
// One iteration goes to the move before (away) and back to the commented move
// (visit) with the Previous and Next Move commands, each followed by the
// window's own paint of what changed and a rebuild and draw of the game-tree
// pane, as after an edit. The time is that of both; visit_ms and away_ms split
// it. A visit must show the comment in under 0.2 s at any size up to 10 MB.
// rest_in_ms is the time, after a visit, until the rest of the comment has come
// into the comment field, slice by slice between events, and away_whole_ms that
// of going away once it has (neither counted above).

#include "app/application.h"
#include "bench_window.h"
#include "frame/command_table.h"
#include "frame/comment_pane.h"
#include "frame/frame_win.h"
#include "game/annotations.h"
#include "game/grid_frame.h"
#include "game_texts.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Plies = 24;
constexpr int CommentedPly = 6; // 1-based: the node reached by six Next Move commands

// Words of a few letters, one line break after every few dozen words and a
// blank line after every few lines; no brace, so the file's comment holds it.
std::string CommentText(std::size_t bytes, bool lineBreaks)
{
    static const char* const Words[] = {"the",    "king",   "escapes", "to",     "corner", "after",  "a",
                                        "long",   "siege",  "black",   "blocks", "every",  "file",   "while",
                                        "white",  "defends", "square", "edge",   "capture", "threat", "move",
                                        "better", "was",    "instead", "with",   "pressure", "on",    "flank"};
    constexpr std::size_t WordCount = sizeof Words / sizeof Words[0];
    std::string text;
    text.reserve(bytes + 16);
    std::uint32_t seed = 12345;
    int wordsOnLine = 0, lines = 0;
    while (text.size() < bytes) {
        seed = seed * 1103515245u + 12345u;
        text += Words[(seed >> 16) % WordCount];
        if (lineBreaks && ++wordsOnLine == 12 + int((seed >> 8) % 9)) {
            wordsOnLine = 0;
            text += ++lines % 6 == 0 ? ".\r\n\r\n" : "\r\n";
        } else {
            text += ' ';
        }
    }
    text.resize(bytes);
    return text;
}

std::string GameText(const std::string& comment)
{
    using namespace bench_texts;
    std::string text = PGNHeader("Long comment");
    for (long ply = 0; ply < Plies; ++ply) {
        text += Shuffle::Number(ply) + " " + PGNMove(TheShuffle().Main(ply)) + " ";
        if (ply + 1 == CommentedPly)
            text += "{" + comment + "} ";
        if (ply % 8 == 7)
            text += "\r\n";
    }
    return text + "*\r\n";
}

// The main window with the game read from a file.
class CommentWindow {
public:
    CommentWindow(std::size_t bytes, bool lineBreaks)
    {
        const std::filesystem::path file = bench_window::TheQtHost().Folder() / "long_comment.pgn";
        comment_ = CommentText(bytes, lineBreaks);
        std::ofstream(file, std::ios::binary) << GameText(comment_);
        app_ = std::make_unique<Brask5App>(&reporter_, &launcher_);
        // Read as the start-up file, at the window's first paint.
        app_->InitInstance({file.string()});
        frame().resize(1280, 800);
        QApplication::processEvents();
    }
    ~CommentWindow()
    {
        app_->ExitInstance();
        app_.reset();
    }

    FrameWin& frame() { return *app_->frame; }

    // Empty when the game and the window are as the benchmark needs them.
    std::string Error()
    {
        SGridFrame* game = frame().CurrentGame();
        if (!game)
            return "no game";
        if (frame().Layout().treePane.Width() <= 0 || !frame().CommentPane() || !frame().CommentPane()->isVisible())
            return "the window shows no game-tree pane or no comment pane";
        SMoveNode* node = game->Root();
        for (int ply = 0; node && ply < CommentedPly; ++ply)
            node = node->Next();
        const auto text = node ? GetComment(game->Model(), node) : std::nullopt;
        if (!text || *text != comment_)
            return "the comment was not read whole";
        return {};
    }

    // Comes to the commented move the way the benchmark leaves it; whether the
    // comment pane shows the comment then.
    bool GoToComment()
    {
        frame().RunCommand(Cmd::StartPosition);
        for (int ply = 0; ply < CommentedPly; ++ply)
            frame().RunCommand(Cmd::NextPosition);
        QApplication::processEvents();
        return frame().CommentPane()->ShownBytes() == comment_;
    }

private:
    bench_window::AnsweringReporter reporter_;
    bench_window::NoLauncher launcher_;
    std::unique_ptr<Brask5App> app_;
    std::string comment_;
};

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// A step by command, then what the window does with it before the user sees it.
void Step(FrameWin& frame, int command)
{
    frame.RunCommand(command);
    frame.UpdateTreePane();
    frame.DrawTreePane();
    frame.BlitTreePane();
    QApplication::processEvents();
}

void BM_LongCommentVisit(benchmark::State& state)
{
    CommentWindow window(std::size_t(state.range(0)) << 20, state.range(1) == 0);
    if (const std::string error = window.Error(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    FrameWin& frame = window.frame();
    if (!window.GoToComment()) {
        state.SkipWithError("the comment pane does not show the comment");
        return;
    }
    double away = 0, visit = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        Step(frame, Cmd::PreviousPosition);
        const Clock::time_point t1 = Clock::now();
        Step(frame, Cmd::NextPosition);
        const Clock::time_point t2 = Clock::now();
        away += Seconds(t0, t1);
        visit += Seconds(t1, t2);
    }
    const auto perStep = benchmark::Counter::kAvgIterations;
    state.counters["away_ms"] = benchmark::Counter(away * 1e3, perStep);
    state.counters["visit_ms"] = benchmark::Counter(visit * 1e3, perStep);

    // The rest of the comment comes into the field between events after a visit.
    Step(frame, Cmd::PreviousPosition);
    Step(frame, Cmd::NextPosition);
    const Clock::time_point start = Clock::now();
    while (frame.CommentPane()->Edit()->Loading())
        QApplication::processEvents();
    const Clock::time_point in = Clock::now();
    state.counters["rest_in_ms"] = Seconds(start, in) * 1e3;
    // Leaving the move once the field holds the whole comment.
    Step(frame, Cmd::PreviousPosition);
    state.counters["away_whole_ms"] = Seconds(in, Clock::now()) * 1e3;
}

} // namespace

BENCHMARK(BM_LongCommentVisit)
    ->ArgNames({"MB", "one_line"})
    ->ArgsProduct({{1, 5, 10}, {0, 1}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
