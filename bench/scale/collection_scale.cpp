// How opening, reading and saving a collection grow with its size: collections
// of the first 10,000, 30,000 and 100,000 games of one seed, in PGN and in ECH,
// written by the editor's own writers, and one with a quarter of the smallest
// one's games, each four times as long, and one of move-dense games (90 plies
// each, hardly a comment), a twentieth more of them than the largest. Each step runs in a child process of its
// own and is set against a plain baseline on the same bytes: the open against a
// memchr scan for line ends, the unchanged save against a copy of the file.
// Peaks are the rise of the resident size over the step (the kernel's own
// high-water mark). One figure a line, "name: value"; ratios are plain numbers.
//
//   collection_scale_11 [--folder DIR] [--fresh] [--repeat N] [--games 10000,30000,100000]
//   collection_scale_11 --profile open|read_all|save|save_as pgn|ech GAMES|denseGAMES
//   collection_scale_11 [--folder DIR] --without-games
//
// --profile runs one step on one of the generated files in this process, with
// no child and no baseline, for a profiler to watch (perf record -g ...).
// --without-games opens large files that hold no game instead (no_game_files.h).
//
// The generated files are kept in DIR (default: $TMPDIR/ulmar-scale-<n>) and
// reused by later runs with the same settings; --fresh makes them anew.

#include "scale/child_step.h"
#include "scale/no_game_files.h"
#include "scale/scale_games.h"
#include "support/quiet_doubles.h"

#include "foundation/file_launcher.h"
#include "foundation/reporter.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "gamefile/backups.h"
#include "gamefile/collection.h"
#include "gamefile/file_format.h"
#include "notation/ech_writer.h"
#include "notation/pgn_writer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using scale_bench::Figures;
using scale_bench::RunChildStep;

constexpr std::uint32_t Seed = 20240501;
constexpr double MB = 1e6;

// Yes and OK to every question, as a user who wants the step done; what is not
// plain information is kept so that a run with reader errors is not taken for a clean one.
class AgreeingReporter : public Reporter {
public:
    MsgAnswer Report(const std::string& caption, const std::string&, MsgButtons buttons, MsgIcon icon) override
    {
        if (icon != MsgIcon::Information)
            unexpected.push_back(caption);
        return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgAnswer::Yes : MsgAnswer::Ok;
    }
    std::vector<std::string> unexpected;
};

struct Session {
    AgreeingReporter reporter;
    NoLauncher launcher;
    GameModel model{reporter};
    GameCollection collection{model, launcher};

    explicit Session(const fs::path& work)
    {
        collection.settings.backupFolder = work / "Backup";
        collection.settings.backupFileCount = 1;
        collection.settings.temporaryFolder = work;
    }

    void Open(const fs::path& file, std::uint32_t games)
    {
        if (!collection.ReLoad(file.string()))
            throw std::runtime_error("could not open " + file.string());
        if (collection.GameCount() != games)
            throw std::runtime_error(file.string() + ": " + std::to_string(collection.GameCount()) + " games, not " +
                                     std::to_string(games));
        Clean("opening " + file.string());
    }

    void Clean(const std::string& what) const
    {
        if (!reporter.unexpected.empty())
            throw std::runtime_error(what + " reported \"" + reporter.unexpected.front() + "\"");
    }
};

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::string Extension(int format) { return format == FormatECH ? "ech" : "pgn"; }
constexpr int LongFactor = 4;

// A collection: its file name and the tail of its figures' names.
struct Collection {
    std::string label; // "10000", "long2500", "dense105000"
    std::uint32_t games;
    int lengthFactor;
    bool dense = false;
};

Collection Normal(std::uint32_t games) { return {std::to_string(games), games, 1}; }
Collection Long(std::uint32_t fewest)
{
    const std::uint32_t games = std::max<std::uint32_t>(1, fewest / LongFactor);
    return {"long" + std::to_string(games), games, LongFactor};
}
Collection Dense(std::uint32_t largest)
{
    const std::uint32_t games = std::max<std::uint32_t>(1, largest + largest / 20);
    return {"dense" + std::to_string(games), games, 1, true};
}

std::string FileName(int format, const Collection& collection)
{
    return "games_" + collection.label + "." + Extension(format);
}

// --- the files ---

std::string Stamp(const std::vector<std::uint32_t>& counts)
{
    std::string stamp = "collection_scale 3 n=" + std::to_string(n) + " seed=" + std::to_string(Seed) + " games=";
    for (std::uint32_t count : counts)
        stamp += std::to_string(count) + ",";
    return stamp + "\n";
}

bool Cached(const fs::path& folder, const std::vector<std::uint32_t>& counts)
{
    std::ifstream in(folder / "stamp", std::ios::binary);
    std::string stamp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (stamp != Stamp(counts))
        return false;
    std::vector<Collection> all{Long(counts.front()), Dense(counts.back())};
    for (std::uint32_t count : counts)
        all.push_back(Normal(count));
    for (const Collection& collection : all)
        for (int format : {FormatPGN, FormatECH})
            if (!fs::exists(folder / FileName(format, collection)))
                return false;
    return true;
}

// The largest collection in both formats, written game by game as a save of it
// writes them; every smaller one is its head.
void GenerateNormal(const fs::path& folder, const std::vector<std::uint32_t>& counts, Reporter& reporter)
{
    GameModel model{reporter};
    scale_bench::ScaleGameMaker maker(Seed);
    std::string texts[2]; // ECH, PGN: the format numbers
    std::vector<std::size_t> heads[2];
    for (std::uint32_t number = 0; number < counts.back(); ++number) {
        auto game = std::make_unique<SGridFrame>(model);
        maker.Make(*game, number);
        WriteECH(*game, texts[FormatECH], number == 0);
        WritePGN(*game, texts[FormatPGN], SaveOptions(false));
        if (std::find(counts.begin(), counts.end(), number + 1) != counts.end())
            for (int format : {FormatPGN, FormatECH})
                heads[format].push_back(texts[format].size());
    }
    for (int format : {FormatPGN, FormatECH})
        for (std::size_t i = 0; i < counts.size(); ++i) {
            const std::string name = FileName(format, Normal(counts[i]));
            if (!ReplaceFileSafely(folder / name, texts[format].substr(0, heads[format][i]), "", reporter))
                throw std::runtime_error("could not write " + name);
        }
}

// The long games and the move-dense ones: each a collection of its own seed.
void GenerateOther(const fs::path& folder, const Collection& collection, std::uint32_t seed, Reporter& reporter)
{
    GameModel model{reporter};
    scale_bench::ScaleGameMaker maker(seed, collection.lengthFactor, collection.dense);
    std::string texts[2];
    for (std::uint32_t number = 0; number < collection.games; ++number) {
        auto game = std::make_unique<SGridFrame>(model);
        maker.Make(*game, number);
        WriteECH(*game, texts[FormatECH], number == 0);
        WritePGN(*game, texts[FormatPGN], SaveOptions(false));
    }
    for (int format : {FormatPGN, FormatECH})
        if (!ReplaceFileSafely(folder / FileName(format, collection), texts[format], "", reporter))
            throw std::runtime_error("could not write " + FileName(format, collection));
}

void Generate(const fs::path& folder, const std::vector<std::uint32_t>& counts)
{
    fs::create_directories(folder);
    fs::remove(folder / "stamp");
    const Figures made = RunChildStep([&](Figures& figures) {
        const auto start = std::chrono::steady_clock::now();
        AgreeingReporter reporter;
        GenerateNormal(folder, counts, reporter);
        GenerateOther(folder, Long(counts.front()), Seed + 1, reporter);
        GenerateOther(folder, Dense(counts.back()), Seed + 2, reporter);
        figures["generate_s"] = Seconds(start);
    });
    std::ofstream(folder / "stamp", std::ios::binary) << Stamp(counts);
    std::printf("generate_s: %.4g\n", made.at("generate_s"));
}

// --- the steps ---

std::string ReadWhole(const fs::path& file)
{
    std::string bytes(std::size_t(fs::file_size(file)), '\0');
    std::ifstream in(file, std::ios::binary);
    if (!in.read(bytes.data(), std::streamsize(bytes.size())))
        throw std::runtime_error("could not read " + file.string());
    return bytes;
}

// Compared a block at a time, so that the save step's peak is the save's own.
bool SameBytes(const fs::path& a, const fs::path& b)
{
    if (fs::file_size(a) != fs::file_size(b))
        return false;
    std::ifstream inA(a, std::ios::binary), inB(b, std::ios::binary);
    std::string blockA(1 << 20, '\0'), blockB(1 << 20, '\0');
    while (inA && inB) {
        inA.read(blockA.data(), std::streamsize(blockA.size()));
        inB.read(blockB.data(), std::streamsize(blockB.size()));
        if (inA.gcount() != inB.gcount() || blockA.compare(0, std::size_t(inA.gcount()), blockB, 0,
                                                           std::size_t(inB.gcount())) != 0)
            return false;
    }
    return true;
}

void Scan(const fs::path& file, Figures& figures)
{
    auto start = std::chrono::steady_clock::now();
    const std::string bytes = ReadWhole(file);
    figures["read_file_s"] = Seconds(start);
    start = std::chrono::steady_clock::now();
    std::size_t lines = 0;
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while ((at = static_cast<const char*>(std::memchr(at, '\n', std::size_t(end - at)))) != nullptr) {
        ++lines;
        ++at;
    }
    figures["memchr_s"] = Seconds(start);
    figures["lines"] = double(lines);
}

void OpenStep(const fs::path& work, const fs::path& file, std::uint32_t games, Figures& figures)
{
    Session session(work);
    const auto start = std::chrono::steady_clock::now();
    session.Open(file, games);
    figures["open_s"] = Seconds(start);
}

void ReadAllStep(const fs::path& work, const fs::path& file, std::uint32_t games, Figures& figures)
{
    Session session(work);
    session.Open(file, games);
    const auto start = std::chrono::steady_clock::now();
    session.collection.CmLoadUnloaded();
    figures["read_all_s"] = Seconds(start);
    session.Clean("reading every game of " + file.string());
    figures["kept_bytes"] = double(session.collection.KeptText() ? session.collection.KeptText()->size() : 0);
    figures["nodes"] = double(session.model.MoveNodePool.CountUsed() + session.model.BoardNodePool.CountUsed());
}

void FsyncFile(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0)
        throw std::runtime_error("could not sync " + file.string());
    ::close(fd);
}

void SaveStep(const fs::path& work, const fs::path& file, std::uint32_t games, Figures& figures)
{
    const fs::path saved = work / ("saved." + file.extension().string().substr(1));
    const fs::path copied = work / ("copied." + file.extension().string().substr(1));
    fs::copy_file(file, saved, fs::copy_options::overwrite_existing);
    {
        Session session(work);
        session.Open(saved, games);
        const auto start = std::chrono::steady_clock::now();
        if (!session.collection.CmSave())
            throw std::runtime_error("the save of " + saved.string() + " failed");
        figures["save_s"] = Seconds(start);
        session.Clean("saving " + saved.string());
    }
    figures["save_identical"] = SameBytes(saved, file) ? 1 : 0;
    figures["save_bytes_added"] = double(fs::file_size(saved)) - double(fs::file_size(file));
    fs::remove(copied);
    auto start = std::chrono::steady_clock::now();
    fs::copy_file(file, copied);
    figures["copy_s"] = Seconds(start);
    FsyncFile(copied);
    figures["copy_fsync_s"] = Seconds(start);
    fs::remove(saved);
    fs::remove(copied);
}

void SaveAsStep(const fs::path& work, const fs::path& file, std::uint32_t games, int otherFormat, Figures& figures)
{
    const fs::path other = work / ("other." + Extension(otherFormat));
    {
        Session session(work);
        session.Open(file, games);
        const auto start = std::chrono::steady_clock::now();
        if (!session.collection.SaveAs(other.string(), false))
            throw std::runtime_error("Save As " + other.string() + " failed");
        figures["save_as_s"] = Seconds(start);
        session.Clean("Save As " + other.string());
    }
    figures["save_as_bytes"] = double(fs::file_size(other));
    fs::remove(other);
}

// The step `repeat` times, each in a child of its own: the least of each time,
// the greatest peak, the other figures of the last run.
Figures Repeated(int repeat, const std::function<void(Figures&)>& step)
{
    Figures best;
    for (int run = 0; run < repeat; ++run) {
        const Figures figures = RunChildStep(step);
        for (const auto& [name, value] : figures) {
            auto [place, added] = best.emplace(name, value);
            if (added)
                continue;
            const bool time = name.size() > 2 && name.compare(name.size() - 2, 2, "_s") == 0;
            if (time)
                place->second = std::min(place->second, value);
            else if (name == "peak_bytes")
                place->second = std::max(place->second, value);
            else
                place->second = value;
        }
    }
    return best;
}

void Print(const std::string& name, double value)
{
    std::printf("%s: %.4g\n", name.c_str(), value);
    std::fflush(stdout);
}

// Per MB of the file, for the growth figures.
struct PerMB {
    double open = 0, readAll = 0, save = 0, openPeak = 0, readAllPeak = 0, saveAsPeak = 0;
};

PerMB MeasureOne(const fs::path& folder, int format, const Collection& collection, int repeat)
{
    const fs::path file = folder / FileName(format, collection);
    const std::uint32_t games = collection.games;
    const fs::path work = folder / "work";
    fs::create_directories(work);
    const std::string tail = "_" + Extension(format) + "_" + collection.label;
    const double bytes = double(fs::file_size(file));
    const double mb = bytes / MB;
    Print("file_mb" + tail, mb);

    const Figures scan = Repeated(repeat, [&](Figures& f) { Scan(file, f); });
    Print("read_file_s" + tail, scan.at("read_file_s"));
    Print("memchr_s" + tail, scan.at("memchr_s"));

    const Figures open = Repeated(repeat, [&](Figures& f) { OpenStep(work, file, games, f); });
    Print("open_s" + tail, open.at("open_s"));
    Print("open_vs_memchr" + tail, open.at("open_s") / scan.at("memchr_s"));
    Print("open_vs_read_file" + tail, open.at("open_s") / scan.at("read_file_s"));
    Print("open_peak_mb" + tail, open.at("peak_bytes") / MB);
    Print("open_peak_vs_file" + tail, open.at("peak_bytes") / bytes);

    const Figures all = Repeated(repeat, [&](Figures& f) { ReadAllStep(work, file, games, f); });
    Print("read_all_s" + tail, all.at("read_all_s"));
    Print("read_all_mb_per_s" + tail, all.at("kept_bytes") / MB / all.at("read_all_s"));
    Print("read_all_nodes" + tail, all.at("nodes"));
    Print("read_all_peak_mb" + tail, all.at("peak_bytes") / MB);
    Print("read_all_peak_vs_file" + tail, all.at("peak_bytes") / bytes);

    const Figures save = Repeated(repeat, [&](Figures& f) { SaveStep(work, file, games, f); });
    Print("save_s" + tail, save.at("save_s"));
    Print("copy_s" + tail, save.at("copy_s"));
    Print("copy_fsync_s" + tail, save.at("copy_fsync_s"));
    Print("save_vs_copy" + tail, save.at("save_s") / save.at("copy_s"));
    Print("save_vs_copy_fsync" + tail, save.at("save_s") / save.at("copy_fsync_s"));
    Print("save_identical" + tail, save.at("save_identical"));
    Print("save_bytes_added" + tail, save.at("save_bytes_added"));
    Print("save_peak_vs_file" + tail, save.at("peak_bytes") / bytes);
    Print("open_s_per_mb" + tail, open.at("open_s") / mb);
    Print("read_all_s_per_mb" + tail, all.at("read_all_s") / mb);
    Print("save_s_per_mb" + tail, save.at("save_s") / mb);

    const int otherFormat = format == FormatECH ? FormatPGN : FormatECH;
    // Timed as every other step: the least of `repeat` runs, as one run alone
    // takes whatever the machine does meanwhile.
    const Figures saveAs = Repeated(repeat, [&](Figures& f) { SaveAsStep(work, file, games, otherFormat, f); });
    const std::string into = "save_as_" + Extension(otherFormat);
    Print(into + "_s" + tail, saveAs.at("save_as_s"));
    Print(into + "_peak_mb" + tail, saveAs.at("peak_bytes") / MB);
    Print(into + "_peak_vs_file" + tail, saveAs.at("peak_bytes") / bytes);

    return {open.at("open_s") / mb,          all.at("read_all_s") / mb,     save.at("save_s") / mb,
            open.at("peak_bytes") / bytes, all.at("peak_bytes") / bytes, saveAs.at("peak_bytes") / bytes};
}

std::vector<std::uint32_t> ParseCounts(const std::string& text)
{
    std::vector<std::uint32_t> counts;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const unsigned long count = std::stoul(text.substr(at, comma - at));
        if (count == 0)
            throw std::invalid_argument("a collection needs games");
        counts.push_back(std::uint32_t(count));
        at = comma + 1;
    }
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    if (counts.empty())
        throw std::invalid_argument("no game counts");
    return counts;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: collection_scale_%d [--folder DIR] [--fresh] [--repeat N] [--games 10000,30000,100000]\n"
                 "       collection_scale_%d [--folder DIR] --profile open|read_all|save|save_as pgn|ech "
                 "GAMES|denseGAMES\n"
                 "       collection_scale_%d [--folder DIR] --without-games\n",
                 n, n, n);
    return 2;
}

// One step in this process, for a profiler; the file must have been generated.
int Profile(const fs::path& folder, const std::string& step, const std::string& extension, const std::string& which)
{
    const bool dense = which.rfind("dense", 0) == 0;
    const std::uint32_t games = std::uint32_t(std::stoul(which.substr(dense ? 5 : 0)));
    const Collection collection = dense ? Collection{which, games, 1, true} : Normal(games);
    const int format = extension == "ech" ? FormatECH : FormatPGN;
    const fs::path file = folder / FileName(format, collection);
    if (!fs::exists(file)) {
        std::fprintf(stderr, "collection_scale: %s is not there; generate it with --games first\n", file.c_str());
        return 1;
    }
    const fs::path work = folder / "work";
    fs::create_directories(work);
    Figures figures;
    if (step == "open")
        OpenStep(work, file, games, figures);
    else if (step == "read_all")
        ReadAllStep(work, file, games, figures);
    else if (step == "save")
        SaveStep(work, file, games, figures);
    else if (step == "save_as")
        SaveAsStep(work, file, games, format == FormatECH ? FormatPGN : FormatECH, figures);
    else
        return Usage();
    for (const auto& [name, value] : figures)
        Print(name, value);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    fs::path folder = fs::temp_directory_path() / ("ulmar-scale-" + std::to_string(n));
    bool fresh = false;
    int repeat = 3;
    std::vector<std::uint32_t> counts{10000, 30000, 100000};
    bool withoutGames = false;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string argument = argv[i];
            const bool hasValue = i + 1 < argc;
            if (argument == "--fresh")
                fresh = true;
            else if (argument == "--folder" && hasValue)
                folder = argv[++i];
            else if (argument == "--repeat" && hasValue)
                repeat = std::max(1, std::atoi(argv[++i]));
            else if (argument == "--games" && hasValue)
                counts = ParseCounts(argv[++i]);
            else if (argument == "--profile" && i + 3 < argc)
                return Profile(folder, argv[i + 1], argv[i + 2], argv[i + 3]);
            else if (argument == "--without-games")
                withoutGames = true;
            else
                return Usage();
        }
        if (withoutGames) {
            scale_bench::MeasureFilesWithoutGames(folder);
            return 0;
        }

        if (fresh || !Cached(folder, counts))
            Generate(folder, counts);

        const Collection longGames = Long(counts.front());
        for (int format : {FormatPGN, FormatECH}) {
            std::vector<PerMB> perMB;
            for (std::uint32_t games : counts)
                perMB.push_back(MeasureOne(folder, format, Normal(games), repeat));
            const PerMB longPerMB = MeasureOne(folder, format, longGames, repeat);
            MeasureOne(folder, format, Dense(counts.back()), repeat);

            // Per MB of the largest collection against the smallest, and of the long
            // games against the smallest collection: 1 is linear growth.
            const auto growth = [&](const PerMB& large, const PerMB& small, const std::string& tail) {
                Print("growth_open" + tail, large.open / small.open);
                Print("growth_read_all" + tail, large.readAll / small.readAll);
                Print("growth_save" + tail, large.save / small.save);
                Print("growth_open_peak" + tail, large.openPeak / small.openPeak);
                Print("growth_read_all_peak" + tail, large.readAllPeak / small.readAllPeak);
                Print("growth_save_as_peak" + tail, large.saveAsPeak / small.saveAsPeak);
            };
            const std::string vs = "_vs_" + std::to_string(counts.front());
            if (counts.size() > 1)
                growth(perMB.back(), perMB.front(), "_" + Extension(format) + "_" + std::to_string(counts.back()) + vs);
            growth(longPerMB, perMB.front(), "_" + Extension(format) + "_" + longGames.label + vs);
        }
        fs::remove_all(folder / "work");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "collection_scale: %s\n", error.what());
        return 1;
    }
    return 0;
}
