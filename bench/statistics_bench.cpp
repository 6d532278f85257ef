// Building the openings and the player statistics of a collection of 100,000
// games (about 900 openings, 3,000 players), as the browser does when its
// openings or players list opens, and recounting them after an erase.

#include "foundation/reporter.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/statistics.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

namespace {

class SilentReporter : public Reporter {
public:
    // Every report is answered with Ok, so building the model never waits on a box.
    MsgAnswer Report(const std::string&, const std::string&, MsgButtons, MsgIcon) override { return MsgAnswer::Ok; }
};

struct StatisticsCollection {
    StatisticsCollection()
    {
        // A fixed seed gives every run the same 100,000 games, so timings compare across runs.
        std::mt19937 random(20);
        const char* results[] = {"1-0", "0-1", "1/2-1/2", "*", ""};
        for (int i = 0; i < 100000; ++i) {
            auto game = std::make_unique<SGridFrame>(model);
            const int opening = int(random() % 900);
            // The ECO code comes from the same draw as the opening name. For example, opening 537
            // gives the ECO "C37" and the name "Opening variation 537".
            game->EditTag(SSGFDetails::ECO, std::string(1, char('A' + opening % 5)) + std::to_string(opening % 100));
            game->EditTag(SSGFDetails::Opening, "Opening variation " + std::to_string(opening));
            // Black and White are drawn separately from 3,000 names, so a game can have one player
            // on both sides.
            game->EditTag(SSGFDetails::Black, "Player " + std::to_string(random() % 3000));
            game->EditTag(SSGFDetails::White, "Player " + std::to_string(random() % 3000));
            // One result in five is "*" and one is empty, so the counts also meet unfinished and
            // untagged games.
            game->EditTag(SSGFDetails::Result, results[random() % 5]);
            model.GameList.push_back(std::move(game));
        }
    }
    SilentReporter reporter;
    // This is declared after reporter because members are built in declaration order and the model
    // takes the reporter.
    GameModel model{reporter};
};

StatisticsCollection& Collection()
{
    // The collection is built once, on first use, before any timed loop starts, and every
    // benchmark shares it.
    static StatisticsCollection collection;
    return collection;
}

void BM_BuildOpenings(benchmark::State& state)
{
    auto& games = Collection().model.GameList;
    for (auto _ : state) {
        OpeningsStatistics openings;
        openings.Build(games);
        // Using the row count keeps the compiler from dropping the build as unused work.
        benchmark::DoNotOptimize(openings.Rows().size());
    }
}
BENCHMARK(BM_BuildOpenings)->Unit(benchmark::kMillisecond);

void BM_BuildPlayers(benchmark::State& state)
{
    auto& games = Collection().model.GameList;
    for (auto _ : state) {
        PlayerStatistics players;
        players.Build(games);
        benchmark::DoNotOptimize(players.Rows().size());
    }
}
BENCHMARK(BM_BuildPlayers)->Unit(benchmark::kMillisecond);

void BM_RecountBoth(benchmark::State& state)
{
    auto& games = Collection().model.GameList;
    OpeningsStatistics openings;
    PlayerStatistics players;
    // Both are built once outside the loop, so each iteration times only the recount.
    openings.Build(games);
    players.Build(games);
    for (auto _ : state) {
        openings.Recount(games);
        players.Recount(games);
    }
}
BENCHMARK(BM_RecountBoth)->Unit(benchmark::kMillisecond);

} // namespace
