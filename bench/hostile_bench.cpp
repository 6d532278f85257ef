// The readers on hostile game texts of 64 KB and 256 KB: the time of the
// larger should be about four times that of the smaller; sixteen times means
// the reader is quadratic in the input. Each text is made of one kind of
// trouble: variations refused at their first move, empty or deeply nested
// variations after a long line, thousands of comments on one move, a bookmark
// on every move (read and then written by both writers), thousands of small
// games each with a refused move, thousands of ECH games without moves read as
// a load reads them, and thousands of PGN games each with a comment never
// closed. PGN games written on one line, with no line end anywhere, are read
// at 200 KB, 1.6 MB and 10 MB: a reader that looks for the end of the line
// once per tag is quadratic there.

#include "game_texts.h"

#include "notation/ech_writer.h"
#include "notation/pgn_writer.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace {

using namespace bench_texts;

constexpr std::size_t KB = 1024;

// A main line of legal moves, several to a text line, filling about `bytes`.
std::string PGNLine(std::size_t bytes, const std::string& afterMove = {})
{
    const Shuffle& shuffle = TheShuffle();
    std::string text;
    for (long ply = 0; text.size() < bytes; ++ply) {
        text += Shuffle::Number(ply) + " " + PGNMove(shuffle.Main(ply)) + (ply % 8 == 7 ? "\r\n" : " ");
        text += afterMove.empty() ? "" : afterMove + std::to_string(ply + 1) + "]\r\n";
    }
    return text;
}

std::string ECHLine(std::size_t bytes, const std::string& afterMove = {})
{
    const Shuffle& shuffle = TheShuffle();
    std::string text;
    for (long ply = 0; text.size() < bytes; ++ply) {
        text += ECHMove(shuffle.SideOf(ply), shuffle.Main(ply)) + "\r\n";
        text += afterMove.empty() ? "" : afterMove + std::to_string(ply + 1) + "]\r\n";
    }
    return text;
}

std::string Repeat(const std::string& unit, std::size_t bytes)
{
    std::string text;
    text.reserve(bytes + unit.size());
    while (text.size() < bytes)
        text += unit;
    return text;
}

// a. One move, then variations that each fail at their move.
std::string PGNRefusedVariations(std::size_t bytes)
{
    return PGNHeader("refused variations") + "1. " + PGNMove(TheShuffle().Main(0)) + "\r\n" +
           Repeat("(1. z1-z2) ", bytes) + "*\r\n";
}

// b. Half the text a main line, the other half empty variations at its end.
std::string ECHEmptyVariations(std::size_t bytes)
{
    return ECHHeader() + ECHLine(bytes / 2) + Repeat("()", bytes / 2) + ")\r\n";
}

// b. Half the text a main line, then brackets opened one inside the other and all closed.
std::string PGNNestedVariations(std::size_t bytes)
{
    const std::size_t depth = bytes / 4;
    return PGNHeader("nested variations") + PGNLine(bytes / 2) + std::string(depth, '(') + std::string(depth, ')') +
           " *\r\n";
}

// c. One move with thousands of comments.
std::string PGNComments(std::size_t bytes)
{
    return PGNHeader("comments") + "1. " + PGNMove(TheShuffle().Main(0)) + " " + Repeat("{c} ", bytes) + "*\r\n";
}

std::string ECHComments(std::size_t bytes)
{
    return ECHHeader() + ECHMove(Side::Black, TheShuffle().Main(0)) + "\r\n" + Repeat("C[c]", bytes) + ")\r\n";
}

// d. A bookmark on every move.
std::string PGNBookmarks(std::size_t bytes) { return PGNHeader("bookmarks") + PGNLine(bytes, "\r\n%BM[") + "*\r\n"; }

std::string ECHBookmarks(std::size_t bytes) { return ECHHeader() + ECHLine(bytes, "BM[") + ")\r\n"; }

// e. Small games, each stopped by a move that cannot be entered.
std::string PGNRefusedGames(std::size_t bytes) { return Repeat("[Event \"g\"]\r\n\r\n1. z1-z2 *\r\n\r\n", bytes); }

std::string ECHRefusedGames(std::size_t bytes)
{
    return Repeat("(GM[" + TheShuffle().variant + "]SZ[" + std::to_string(n) + "]\r\nB[zzzz])\r\n", bytes);
}

// f. Games of a header alone.
std::string ECHHeaderGames(std::size_t bytes)
{
    return Repeat("(GM[" + TheShuffle().variant + "]SZ[" + std::to_string(n) + "]PB[x])\r\n", bytes);
}

// g. Small games, each with a comment that no '}' ever closes, with no empty
// line between them: each comment is cut where the next game's tags begin.
std::string PGNOpenComments(std::size_t bytes)
{
    return Repeat("[Event \"g\"]\r\n1. " + PGNMove(TheShuffle().Main(0)) + " {open\r\n", bytes);
}

// h. Small games all on one line: no line end in the whole text.
std::string PGNGamesOnOneLine(std::size_t bytes)
{
    return Repeat(
        "[Event \"G\"] [Variant \"" + TheShuffle().variant + "\"] 1. " + PGNMove(TheShuffle().Main(0)) + " * ", bytes);
}

using Generator = std::string (*)(std::size_t);

const std::string& TextOf(Generator make, std::size_t bytes)
{
    static std::map<std::pair<Generator, std::size_t>, std::string> texts;
    auto [it, added] = texts.try_emplace({make, bytes});
    if (added)
        it->second = make(bytes);
    return it->second;
}

enum Flags { Pgn = 0, Ech = 1, Lazy = 2, WriteBack = 4 };

void BM_Hostile(benchmark::State& state, Generator make, int flags)
{
    const std::string& text = TextOf(make, std::size_t(state.range(0)) * KB);
    std::size_t games = 0, errors = 0, nodes = 0, written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto collection = std::make_unique<ReadCollection>();
        state.ResumeTiming();
        games = collection->Read(text, flags & Ech, flags & Lazy);
        if (flags & WriteBack) {
            std::string pgn, ech;
            for (const auto& game : collection->games) {
                WritePGN(*game, pgn, SaveOptions(true));
                WriteECH(*game, ech, false);
            }
            written = pgn.size() + ech.size();
            benchmark::DoNotOptimize(ech.data());
        }
        state.PauseTiming();
        errors = collection->Errors();
        nodes = collection->games.empty() ? 0 : NodeCount(*collection->games.front());
        collection.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(text.size());
    state.counters["games"] = double(games);
    state.counters["errors"] = double(errors);
    state.counters["nodes1"] = double(nodes);
    if (flags & WriteBack)
        state.counters["written"] = double(written);
}

} // namespace

#define HOSTILE(name, generator, flags)                                                                               \
    BENCHMARK_CAPTURE(BM_Hostile, name, generator, flags)->ArgName("KB")->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)

HOSTILE(pgn_refused_variations, PGNRefusedVariations, Pgn);
HOSTILE(ech_empty_variations, ECHEmptyVariations, Ech);
HOSTILE(pgn_nested_variations, PGNNestedVariations, Pgn);
HOSTILE(pgn_comments, PGNComments, Pgn);
HOSTILE(ech_comments, ECHComments, Ech);
HOSTILE(pgn_bookmarks_written, PGNBookmarks, Pgn | WriteBack);
HOSTILE(ech_bookmarks_written, ECHBookmarks, Ech | WriteBack);
HOSTILE(pgn_refused_games, PGNRefusedGames, Pgn);
HOSTILE(ech_refused_games, ECHRefusedGames, Ech);
HOSTILE(ech_header_games_lazy, ECHHeaderGames, Ech | Lazy);
HOSTILE(pgn_open_comments, PGNOpenComments, Pgn);
HOSTILE(pgn_open_comments_lazy, PGNOpenComments, Pgn | Lazy);

// As a load reads them, and whole as an import does.
BENCHMARK_CAPTURE(BM_Hostile, pgn_games_on_one_line_lazy, PGNGamesOnOneLine, Pgn | Lazy)
    ->ArgName("KB")
    ->Arg(200)
    ->Arg(1600)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Hostile, pgn_games_on_one_line, PGNGamesOnOneLine, Pgn)
    ->ArgName("KB")
    ->Arg(200)
    ->Arg(1600)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
