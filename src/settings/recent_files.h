#pragma once

#include <cstddef>
#include <string>
#include <vector>

class SettingsStore;

// The most recently opened files, newest first: full paths, at most 15, no name
// twice. Kept in the section "FileList" as "File1" to "File15".
class RecentFileList {
public:
    static constexpr std::size_t Capacity = 15;
    static constexpr const char* Section = "FileList";

    // Puts the name in front; an entry of the same name moves there.
    void Add(const std::string& path);

    const std::vector<std::string>& Entries() const { return entries_; }
    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    // The entry at the place, or an empty text past the end.
    std::string At(std::size_t index) const;

    // Empty and repeated values are skipped.
    void ReadList(SettingsStore& store);
    // Values beyond the entries are removed.
    void WriteList(SettingsStore& store) const;

    static std::string ValueName(std::size_t index);

private:
    std::vector<std::string> entries_;
};
