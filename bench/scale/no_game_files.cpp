/*
 * Makes each kind of large file that holds no game in a "no-games" folder under the given one,
 * opens it once in a child process through a fresh model and collection, removes it, and prints
 * the open's figures, each name ending in the kind's name. MeasureFilesWithoutGames lists the
 * kinds with their makers, Measure makes, opens and reports one, and WriteBlocks with RandomWords
 * fills the written ones block by block. The whole folder is removed after the last kind.
 */
#include "scale/no_game_files.h"

#include "scale/child_step.h"
#include "support/quiet_doubles.h"

#include "game/game_model.h"
#include "gamefile/collection.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace scale_bench {
namespace {

namespace fs = std::filesystem;

// Files are sized in MiB but printed in MB, so the 2048 MiB sparse file prints as about 2147 MB.
constexpr std::uint64_t MB = 1000 * 1000;
constexpr std::uint64_t MiB = 1024 * 1024;

// Counts the boxes an open shows; says No to every question.
class CountingReporter : public QuietReporter {
public:
    MsgAnswer Report(const std::string& caption, const std::string& text, MsgButtons buttons, MsgIcon icon) override
    {
        // Every report is counted, whatever its icon, before QuietReporter gives the answer that
        // is returned.
        ++boxes;
        return QuietReporter::Report(caption, text, buttons, icon);
    }
    int boxes = 0;
};

// Writes `bytes` bytes to the file a block at a time, each block made by `fill`.
void WriteBlocks(const fs::path& file, std::uint64_t bytes, const std::function<void(std::string&)>& fill)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::string block;
    for (std::uint64_t written = 0; written < bytes;) {
        fill(block);
        // The last block is cut to what is left: 1 GiB of 0xFF is 1024 whole blocks, while word
        // blocks run a little over 1 MiB and the last is trimmed so the file ends exactly at 300
        // MiB.
        const std::uint64_t size = std::min<std::uint64_t>(block.size(), bytes - written);
        out.write(block.data(), std::streamsize(size));
        written += size;
    }
    if (!out.flush())
        throw std::runtime_error("could not write " + file.string());
}

// Words of random lower-case letters, blank between them, a line end after about seventy characters.
std::function<void(std::string&)> RandomWords()
{
    // The state has a fixed start, so every call gives the same text; the lambda is mutable so the
    // state steps on from block to block.
    return [state = std::uint64_t(0x9E3779B97F4A7C15)](std::string& block) mutable {
        block.clear();
        std::size_t line = 0;
        while (block.size() < MiB) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            std::uint64_t bits = state;
            // One draw gives a length of 1 to 9 and then one letter per division by 26; nine
            // letters need 9 × 26^9, about 4.9e13, far below 2^64.
            const std::size_t length = 1 + bits % 9;
            bits /= 9;
            for (std::size_t i = 0; i < length; ++i, bits /= 26)
                block += char('a' + bits % 26);
            line += length + 1;
            // The count includes the blank and is checked after the word, so a line can run to
            // about 80 characters before its CRLF.
            block += line > 70 ? "\r\n" : " ";
            line = line > 70 ? 0 : line;
        }
    };
}

struct NoGameFile {
    const char* name;
    std::function<void(const fs::path&)> make;
};

void Measure(const fs::path& work, const NoGameFile& kind)
{
    const fs::path file = work / (std::string(kind.name) + ".pgn");
    // The file is made outside the child, so the child's peak and times cover the open alone.
    kind.make(file);
    const double bytes = double(fs::file_size(file));
    const Figures figures = RunChildStep([&](Figures& f) {
        CountingReporter reporter;
        NoLauncher launcher;
        GameModel model{reporter};
        GameCollection collection{model, launcher};
        collection.settings.temporaryFolder = work;
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        const bool loaded = collection.ReLoad(file.string());
        // std::clock gives the processor time of the child, set beside the wall time in open_s.
        f["open_cpu_s"] = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        f["open_s"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // A refused file reports 0 games rather than whatever GameCount holds.
        f["games"] = loaded ? double(collection.GameCount()) : 0;
        f["boxes"] = reporter.boxes;
    });
    // Each file is removed before the next is made, so at most one large file is on disk at a
    // time.
    fs::remove(file);
    const std::string tail = std::string("_") + kind.name;
    const auto print = [&](const std::string& name, double value) {
        std::printf("%s%s: %.4g\n", name.c_str(), tail.c_str(), value);
        std::fflush(stdout);
    };
    print("no_games_file_mb", bytes / double(MB));
    print("no_games_open_s", figures.at("open_s"));
    print("no_games_open_cpu_s", figures.at("open_cpu_s"));
    print("no_games_open_mb_per_s", bytes / double(MB) / figures.at("open_s"));
    print("no_games_open_peak_mb", figures.at("peak_bytes") / double(MB));
    print("no_games_open_peak_vs_file", figures.at("peak_bytes") / bytes);
    print("no_games_games", figures.at("games"));
    print("no_games_boxes", figures.at("boxes"));
}

} // namespace

void MeasureFilesWithoutGames(const fs::path& folder)
{
    const fs::path work = folder / "no-games";
    fs::create_directories(work);
    const std::vector<NoGameFile> kinds{
        {"sparse_zero_2g",
         [](const fs::path& file) {
             std::ofstream(file, std::ios::binary | std::ios::trunc).flush();
             // Growing an empty file gives zero bytes without writing them, which the filesystem
             // may keep sparse.
             fs::resize_file(file, 2048 * MiB);
         }},
        {"ff_1g",
         [](const fs::path& file) {
             WriteBlocks(file, 1024 * MiB, [](std::string& block) { block.assign(MiB, '\xFF'); });
         }},
        {"words_300m", [](const fs::path& file) { WriteBlocks(file, 300 * MiB, RandomWords()); }},
        {"tag_then_words_300m",
         [](const fs::path& file) {
             auto words = RandomWords();
             bool first = true;
             WriteBlocks(file, 300 * MiB, [&](std::string& block) {
                 words(block);
                 // std::exchange yields true only for the first block, so the tag pair heads the
                 // file once; WriteBlocks still stops at 300 MiB, so the words lose as many bytes
                 // as the tag adds.
                 if (std::exchange(first, false))
                     block.insert(0, "[Event \"words\"]\r\n\r\n");
             });
         }},
    };
    for (const NoGameFile& kind : kinds)
        Measure(work, kind);
    fs::remove_all(work);
}

} // namespace scale_bench
