// A main line of N moves with an alternative to every move (N junctions), for
// N = 10,000, 30,000 and 100,000: read from PGN, written as PGN and as ECH, and
// read from ECH. The time per junction should not grow with N. ECH writes a
// game like this N brackets deep; a writer or reader that goes down its own
// stack per bracket may not survive that, so the ECH writing is tried first in
// a child process and the benchmark reports an error instead of crashing.

#include "game_texts.h"

#include "notation/ech_writer.h"
#include "notation/pgn_writer.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace bench_texts;

// "1. m (1. a) 1... m (1... a) 2. m ...": every alternative closed before the line goes on.
std::string DeepPGN(long junctions)
{
    const Shuffle& shuffle = TheShuffle();
    std::string text = PGNHeader("deep tree");
    for (long ply = 0; ply < junctions; ++ply) {
        const std::string number = Shuffle::Number(ply);
        text += number + " " + PGNMove(shuffle.Main(ply)) + " (" + number + " " + PGNMove(shuffle.Alternative(ply)) +
                ")" + (ply % 4 == 3 ? "\r\n" : " ");
    }
    return text + "*\r\n";
}

// ECH as its writer lays it out: after a junction's move the continuation and
// then each alternative in brackets, so the brackets nest once per junction.
std::string DeepECH(long junctions)
{
    const Shuffle& shuffle = TheShuffle();
    std::string text = ECHHeader();
    for (long ply = 0; ply < junctions; ++ply)
        text += "( " + ECHMove(shuffle.SideOf(ply), shuffle.Main(ply)) + "\r\n";
    for (long ply = junctions - 1; ply >= 0; --ply)
        text += ")\r\n( " + ECHMove(shuffle.SideOf(ply), shuffle.Alternative(ply)) + ")";
    return text + ")\r\n";
}

struct DeepGame {
    std::string pgn, ech;
    ReadCollection read; // the PGN read once, for the writers
};

DeepGame& GameOf(long junctions)
{
    static std::map<long, std::unique_ptr<DeepGame>> games;
    std::unique_ptr<DeepGame>& made = games[junctions];
    if (!made) {
        made = std::make_unique<DeepGame>();
        made->pgn = DeepPGN(junctions);
        made->ech = DeepECH(junctions);
        made->read.Read(made->pgn, false);
    }
    return *made;
}

// Whether the ECH writer gets through the game, tried in a child process so
// that a stack overflow ends the child and not the benchmark.
bool EchWriterSurvives(long junctions)
{
    static std::map<long, bool> known;
    if (auto it = known.find(junctions); it != known.end())
        return it->second;
    DeepGame& game = GameOf(junctions);
    const pid_t child = fork();
    if (child == 0) {
        std::string file;
        WriteECH(*game.read.games.front(), file, false);
        _exit(file.empty() ? 1 : 0);
    }
    int status = 0;
    const bool survived = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                          WEXITSTATUS(status) == 0;
    return known[junctions] = survived;
}

void Counters(benchmark::State& state, std::size_t bytes, const ReadCollection& read)
{
    state.counters["bytes"] = double(bytes);
    state.counters["nodes"] = read.games.empty() ? 0.0 : double(NodeCount(*read.games.front()));
    state.counters["errors"] = double(read.Errors());
    state.SetComplexityN(state.range(0));
}

void BM_DeepReadPGN(benchmark::State& state)
{
    DeepGame& game = GameOf(long(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto read = std::make_unique<ReadCollection>();
        state.ResumeTiming();
        read->Read(game.pgn, false);
        state.PauseTiming();
        Counters(state, game.pgn.size(), *read);
        read.reset();
        state.ResumeTiming();
    }
}

void BM_DeepWritePGN(benchmark::State& state)
{
    DeepGame& game = GameOf(long(state.range(0)));
    std::string file;
    for (auto _ : state) {
        file.clear();
        WritePGN(*game.read.games.front(), file, SaveOptions(true));
        benchmark::DoNotOptimize(file.data());
    }
    Counters(state, file.size(), game.read);
}

void BM_DeepWriteECH(benchmark::State& state)
{
    const long junctions = long(state.range(0));
    if (!EchWriterSurvives(junctions)) {
        state.SkipWithError("the ECH writer did not survive this depth (stack overflow)");
        return;
    }
    DeepGame& game = GameOf(junctions);
    std::string file;
    for (auto _ : state) {
        file.clear();
        WriteECH(*game.read.games.front(), file, false);
        benchmark::DoNotOptimize(file.data());
    }
    Counters(state, file.size(), game.read);
}

void BM_DeepReadECH(benchmark::State& state)
{
    DeepGame& game = GameOf(long(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto read = std::make_unique<ReadCollection>();
        state.ResumeTiming();
        read->Read(game.ech, true);
        state.PauseTiming();
        Counters(state, game.ech.size(), *read);
        read.reset();
        state.ResumeTiming();
    }
}

} // namespace

#define DEEP(name)                                                                                                    \
    BENCHMARK(name)->ArgName("junctions")->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity()

DEEP(BM_DeepReadPGN);
DEEP(BM_DeepWritePGN);
DEEP(BM_DeepWriteECH);
DEEP(BM_DeepReadECH);
