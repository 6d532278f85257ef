#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Reporter;

// One entry of the log.
struct SLogData {
    std::string text;
    std::uint32_t number = 0; // the log's count after adding it
    float seconds = 0;        // since the log was made
    std::int64_t time = 0;    // calendar seconds when added
};

// A message log kept in memory, optionally echoed line by line to a file.
class SLog {
public:
    // With echo set, the echo file is created anew.
    SLog(const std::filesystem::path& echoFile, bool echo);
    ~SLog();
    SLog(const SLog&) = delete;
    SLog& operator=(const SLog&) = delete;

    // Nothing while the log is disabled; an echoed line is "%5.2f %s\n".
    void Add(std::string_view text);
    void Clear();
    // Removes the entries at the positions (in any order; each once); the count
    // goes on from where it was, so later entries keep numbering on.
    void Erase(std::vector<std::size_t> positions);

    // Writes every entry's text and CRLF, in the order added or newest first, into
    // a new file LOG_.LST (then LOG__0001.LST, ...) in the folder, and reports it.
    // Returns 1, or 0 after showing why the file could not be written.
    int mPrint(const std::filesystem::path& folder, bool newestFirst, Reporter& reporter);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    std::uint32_t Count() const { return count_; }
    const std::vector<SLogData>& Entries() const { return entries_; }

private:
    std::vector<SLogData> entries_;
    std::uint32_t count_ = 0;
    std::chrono::steady_clock::time_point start_;
    bool enabled_ = true;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> echo_{nullptr, std::fclose};
};
