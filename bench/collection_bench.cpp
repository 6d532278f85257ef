// Opening, reading in full and saving a collection of 100,000 games (about
// 100 MB) with variations and comments, in PGN and in ECH. Rates are MB of the
// file per second; peak_MB is the peak resident size of the process while the
// benchmark ran (the peak is reset before it, after its file was made).

#include "foundation/file_launcher.h"
#include "foundation/reporter.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "gamefile/collection.h"
#include "rules/board.h"
#include "rules/ulmar.h"
#include "support/quiet_doubles.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int GameCount = 100000;

std::string Square(int square) { return SquareName(ColumnOf(square), RowOf(square)); }

// A move of a piece of `side` along a row or a column over empty squares onto an
// empty square, played on `board` as a reader plays it: one a reader enters, as a
// game of the variant could hold it. Now and then it takes an enemy man beside
// its target (a capture list) or carries a NAG. Empty when no move was found.
std::string Move(std::mt19937& random, Board& board, Side side)
{
    static constexpr int Steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int attempt = 0; attempt < 400; ++attempt) {
        const int from = int(random() % unsigned(SquareCount));
        if (!OfSide(board[from], side))
            continue;
        const auto& step = Steps[random() % 4];
        const int column = ColumnOf(from), row = RowOf(from);
        int free = 0;
        while (OnBoard(column + (free + 1) * step[0], row + (free + 1) * step[1]) &&
               board[SquareIndex(column + (free + 1) * step[0], row + (free + 1) * step[1])] == 0)
            ++free;
        if (free == 0)
            continue;
        const int distance = 1 + int(random() % unsigned(free));
        const int toColumn = column + distance * step[0], toRow = row + distance * step[1];
        const int to = SquareIndex(toColumn, toRow);
        std::string move = Square(from) + '-' + Square(to);
        board[to] = board[from];
        board[from] = 0;
        if (random() % 6 == 0) {
            for (const auto& beside : Steps) {
                if (!OnBoard(toColumn + beside[0], toRow + beside[1]))
                    continue;
                const int taken = SquareIndex(toColumn + beside[0], toRow + beside[1]);
                if (board[taken] && !OfSide(board[taken], side) && !(board[taken] & PieceKing)) {
                    move += ':' + Square(taken);
                    board[taken] = 0;
                    break;
                }
            }
        }
        if (random() % 8 == 0) {
            move += " $";
            move += std::to_string(1 + random() % 6);
        }
        return move;
    }
    return {};
}

std::string PGNGame(int number, std::mt19937& random)
{
    static const char* const results[] = {"1-0", "0-1", "1/2-1/2", "*"};
    std::string result = results[random() % 4];
    std::string game;
    game += "[Event \"Bench tournament " + std::to_string(number / 100) + "\"]\r\n";
    game += "[Site \"Uppsala\"]\r\n[Date \"2024.05." + std::to_string(1 + number % 28) + "\"]\r\n";
    game += "[Round \"" + std::to_string(1 + number % 9) + "\"]\r\n";
    game += "[Black \"Player " + std::to_string(number % 997) + "\"]\r\n";
    game += "[White \"Player " + std::to_string(number % 991) + "\"]\r\n";
    game += "[Result \"" + result + "\"]\r\n[Annotator \"kept, not read\"]\r\n\r\n";
    game += "{Game " + std::to_string(number) + " of the benchmark collection.}\r\n";
    Board board, before;
    DefaultStartLayout(board);
    const int plies = 40 + int(random() % 20);
    for (int ply = 1; ply <= plies; ++ply) {
        const bool black = ply % 2 == 1;
        before = board;
        const std::string move = Move(random, board, black ? Side::Black : Side::White);
        if (move.empty())
            break;
        if (black)
            game += std::to_string((ply + 1) / 2) + ". ";
        game += move + " ";
        if (random() % 12 == 0)
            game += "{A remark on this move, long enough to be read.} ";
        if (ply > 2 && random() % 10 == 0) {
            // An alternative to the move just made, two plies deep, played from the board before it;
            // none when it is the same move (a reader would follow the move, not open a line).
            auto squares = [](const std::string& text) { return text.substr(0, text.find_first_of(": ")); };
            const std::string instead = Move(random, before, black ? Side::Black : Side::White);
            const std::string reply = instead.empty() ? "" : Move(random, before, black ? Side::White : Side::Black);
            if (!reply.empty() && squares(instead) != squares(move))
                game += "( " + std::to_string((ply + 1) / 2) + (black ? ". " : "... ") + instead + " " + reply +
                        " {side line} ) ";
        }
        if (ply % 8 == 0)
            game += "\r\n";
    }
    return game + result + "\r\n\r\n";
}

// The collection files, each made once when first asked for: the PGN text
// generated, the ECH text written by the editor from it.
class Files {
public:
    Files() : folder_(fs::temp_directory_path() / ("ulmar-bench-" + std::to_string(::getpid())))
    {
        fs::create_directories(folder_);
    }
    ~Files()
    {
        std::error_code error;
        fs::remove_all(folder_, error);
    }

    const fs::path& Folder() const { return folder_; }

    const fs::path& File(bool ech)
    {
        fs::path& file = ech ? ech_ : pgn_;
        if (!file.empty())
            return file;
        if (!ech) {
            std::mt19937 random(20240501);
            std::string text;
            text.reserve(std::size_t(GameCount) * 1100);
            for (int i = 0; i < GameCount; ++i)
                text += PGNGame(i + 1, random);
            file = folder_ / "collection.pgn";
            std::ofstream(file, std::ios::binary) << text;
        } else {
            QuietReporter reporter;
            NoLauncher launcher;
            GameModel model(reporter);
            GameCollection collection(model, launcher);
            collection.settings.backupFolder = folder_ / "Backup";
            collection.ReLoad(File(false).string());
            file = folder_ / "collection.ech";
            collection.SaveAs(file.string(), false);
        }
        return file;
    }

    std::size_t Size(bool ech) { return std::size_t(fs::file_size(File(ech))); }

private:
    fs::path folder_, pgn_, ech_;
};

Files& TheFiles()
{
    static Files files;
    return files;
}

// The peak resident size is counted from here on (the files made before stay out of it).
void ResetPeak()
{
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

void Report(benchmark::State& state, std::size_t bytes)
{
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
    state.counters["MB/s"] =
        benchmark::Counter(double(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["file_MB"] = double(bytes) / 1e6;
}

// A collection over a model of its own, made and dropped outside the timing.
struct Open {
    QuietReporter reporter;
    NoLauncher launcher;
    GameModel model{reporter};
    GameCollection collection{model, launcher};
    explicit Open(const fs::path& backups) { collection.settings.backupFolder = backups; }
};

const fs::path& FileOf(bool ech) { return TheFiles().File(ech); }
std::size_t SizeOf(bool ech) { return TheFiles().Size(ech); }

// Read, clean, cut into games and read every header.
void BM_Open(benchmark::State& state)
{
    const bool ech = state.range(0) != 0;
    SizeOf(ech);
    ResetPeak();
    const fs::path& file = FileOf(ech);
    for (auto _ : state) {
        state.PauseTiming();
        auto open = std::make_unique<Open>(TheFiles().Folder() / "Backup");
        state.ResumeTiming();
        if (!open->collection.ReLoad(file.string()) || open->collection.GameCount() != std::size_t(GameCount))
            state.SkipWithError("the collection did not load");
        state.PauseTiming();
        open.reset();
        state.ResumeTiming();
    }
    Report(state, SizeOf(ech));
}

// Every header-only game read in full; `errors` counts the reader's entries
// (none: every move of the collection can be played).
void BM_ReadAllGames(benchmark::State& state)
{
    const bool ech = state.range(0) != 0;
    SizeOf(ech);
    ResetPeak();
    std::size_t errors = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto open = std::make_unique<Open>(TheFiles().Folder() / "Backup");
        open->collection.ReLoad(FileOf(ech).string());
        state.ResumeTiming();
        benchmark::DoNotOptimize(open->collection.CmLoadUnloaded());
        state.PauseTiming();
        errors = open->model.ErrorList.Faults().size();
        open.reset();
        state.ResumeTiming();
    }
    Report(state, SizeOf(ech));
    state.counters["errors"] = double(errors);
}

// The text of the unchanged collection: every game copied from the kept text.
void BM_SaveText(benchmark::State& state)
{
    const bool ech = state.range(0) != 0;
    SizeOf(ech);
    ResetPeak();
    Open open(TheFiles().Folder() / "Backup");
    open.collection.ReLoad(FileOf(ech).string());
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = open.collection.Save_File(false, open.collection.Format()).value().text;
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    if (bytes != SizeOf(ech) && !ech)
        state.SkipWithError("the unchanged collection was not written byte for byte");
    Report(state, SizeOf(ech));
}

// The text of Save As into the other format, in memory: every game read from
// the kept text and written anew, without the file and its read back.
void BM_SaveTextIntoTheOtherFormat(benchmark::State& state)
{
    const bool ech = state.range(0) != 0;
    SizeOf(ech);
    ResetPeak();
    Open open(TheFiles().Folder() / "Backup");
    open.collection.ReLoad(FileOf(ech).string());
    const GameFileFormat other = ech ? FormatPGN : FormatECH;
    for (auto _ : state) {
        const std::optional<SavedText> text = open.collection.SaveText(false, other);
        if (!text)
            state.SkipWithError("the text was not written");
        benchmark::DoNotOptimize(text->pieces.data());
    }
    Report(state, SizeOf(ech));
}

// The save command: the text, a temporary file written and flushed, the backup, the rename.
void BM_Save(benchmark::State& state)
{
    const bool ech = state.range(0) != 0;
    SizeOf(ech);
    ResetPeak();
    const fs::path copy = TheFiles().Folder() / (ech ? "saved.ech" : "saved.pgn");
    fs::copy_file(FileOf(ech), copy, fs::copy_options::overwrite_existing);
    Open open(TheFiles().Folder() / "Backup");
    open.collection.settings.backupFileCount = 1;
    open.collection.ReLoad(copy.string());
    for (auto _ : state) {
        open.collection.MarkModified();
        if (!open.collection.CmSave())
            state.SkipWithError("the save failed");
    }
    Report(state, SizeOf(ech));
}

BENCHMARK(BM_Open)->ArgName("ech")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ReadAllGames)->ArgName("ech")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_SaveText)->ArgName("ech")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_SaveTextIntoTheOtherFormat)
    ->ArgName("ech")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(BM_Save)->ArgName("ech")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
