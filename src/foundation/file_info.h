#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>

class Reporter;

// What GetFileSize gives for a file it cannot open or measure.
inline constexpr std::size_t NoFileSize = static_cast<std::size_t>(-1);

// The file's size in bytes, or NoFileSize after reporting why.
std::size_t GetFileSize(const std::filesystem::path& name, Reporter& reporter);
// The same, reporting a failure only when report is set.
std::size_t GetFileSize(const std::filesystem::path& name, bool report, Reporter& reporter);

// The last-write time in calendar seconds; returns 1, or -1 after reporting.
int GetFileTime(const std::filesystem::path& name, std::time_t& time, Reporter& reporter);

// The raw last-write stamp, in nanoseconds since 1970; returns 1, or 0 after reporting.
int GetModifiedTime(std::int64_t& stamp, const std::filesystem::path& name, Reporter& reporter);

// Which file a name stands for and how it last stood: another program that
// rewrites, appends to or replaces it changes one of these.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0; // nanoseconds since 1970
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file a name stands for (links followed); none when it cannot be looked up.
std::optional<FileStamp> StampOf(const std::filesystem::path& name);
