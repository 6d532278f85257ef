// Pruning a backup folder of many files, as every save does: listing and
// ordering the folder newest first (DirectoryFound) for folders of 5,000 to
// 50,000 files with times spread over a year and many equal ones.

#include "foundation/reporter.h"
#include "gamefile/backups.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class SilentReporter : public Reporter {
public:
    MsgAnswer Report(const std::string&, const std::string&, MsgButtons, MsgIcon) override { return MsgAnswer::Ok; }
};

// A folder of `count` empty files, made once per size.
fs::path BackupFolder(int count)
{
    const fs::path folder =
        fs::temp_directory_path() / ("ulmar-backup-bench-" + std::to_string(::getpid()) + "-" + std::to_string(count));
    if (fs::exists(folder))
        return folder;
    fs::create_directories(folder);
    std::mt19937 random(count);
    for (int i = 0; i < count; ++i) {
        const fs::path file = folder / ("nordic.pgn   2024 " + std::to_string(i) + "_1.pgn");
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT, 0644);
        // A few thousand distinct seconds: many files share a time.
        const timespec times[2] = {{1700000000 + long(random() % 4000), 0}, {1700000000 + long(random() % 4000), 0}};
        ::futimens(fd, times);
        ::close(fd);
    }
    return folder;
}

void BM_DirectoryFound(benchmark::State& state)
{
    const fs::path folder = BackupFolder(int(state.range(0)));
    SilentReporter reporter;
    std::vector<SFileData> listing;
    for (auto _ : state) {
        DirectoryFound(folder, listing, reporter);
        benchmark::DoNotOptimize(listing.data());
    }
    state.counters["files"] = double(listing.size());
    fs::remove_all(folder);
}

} // namespace

BENCHMARK(BM_DirectoryFound)->ArgName("files")->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
