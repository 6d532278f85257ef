#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class FileLauncher;
class Reporter;

// The faults the game-text readers met during one operation, kept so that the
// operation can offer them all at its end as one text file.
class SErrorList {
public:
    // Appends the message; the key (the reader's game number) is kept once.
    void Add(const std::string& message, std::uintptr_t key);
    // The same for a reader's message about a game of a file: the list of a
    // file starts with "\r\n" and the file's name.
    void AddForFile(const std::string& fileName, const std::string& message, std::uintptr_t key);
    void Clear();

    bool Empty() const { return messages_.empty(); }
    const std::vector<std::string>& Messages() const { return messages_; }
    const std::vector<std::uintptr_t>& Keys() const { return keys_; }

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
    std::vector<std::string> messages_;
    std::vector<std::uintptr_t> keys_;
    std::unordered_set<std::uintptr_t> keySet_; // thousands of faulty games must not make Add quadratic
};

// The piece of text a reader's message quotes: up to 180 characters from 90
// before position, never before gameStart, ending early at the end of the text
// or at a zero byte.
std::string ErrorExtract(std::string_view text, std::size_t gameStart, std::size_t position);
