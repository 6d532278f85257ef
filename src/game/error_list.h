#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "game/read_fault.h"

class FileLauncher;
class Reporter;

// The faults the game-text readers met during one operation, kept so that the
// operation can offer them all at its end as one text file.
class SErrorList {
public:
    // Appends the fault; its game's number is kept once.
    void Add(ReadFault fault);
    void Clear();

    bool Empty() const { return faults_.empty(); }
    const std::vector<ReadFault>& Faults() const { return faults_; }
    // The game numbers of the faults, each once, in the order first met.
    const std::vector<std::uintptr_t>& Keys() const { return keys_; }
    // The entries of the report: when the first fault names its file, "\r\n"
    // and the file's name, then the text of each fault.
    std::vector<std::string> Texts() const;

    // Asks whether to view the errors and, on Yes, stores and shows them. The
    // list is kept either way.
    void Display(Reporter& reporter, FileLauncher& launcher, const std::string& buildName,
                 const std::string& viewerProgram, const std::filesystem::path& tempFolder) const;

    // Writes the messages to a new "<build>_<number>.txt" in tempFolder and shows
    // it with viewerProgram, or with the desktop's program for text files when
    // that is empty. Returns the file written; an empty path when the list is
    // empty or the file could not be written (reported).
    std::filesystem::path Store(Reporter& reporter, FileLauncher& launcher, const std::string& buildName,
                                const std::string& viewerProgram, const std::filesystem::path& tempFolder) const;

private:
    std::vector<ReadFault> faults_;
    std::vector<std::uintptr_t> keys_;
    std::unordered_set<std::uintptr_t> keySet_; // thousands of faulty games must not make Add quadratic
};
