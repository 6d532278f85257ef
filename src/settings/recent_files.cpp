/*
 * Keeps the recent files in memory, newest first, and mirrors them to numbered values in the
 * FileList section.
 */
#include "settings/recent_files.h"

#include "settings/settings_store.h"

#include <algorithm>

void RecentFileList::Add(const std::string& path)
{
    if (path.empty())
        return;
    // Erasing the old copy first keeps names unique, and a list that grows past Capacity loses its
    // oldest entry.
    std::erase(entries_, path);
    entries_.insert(entries_.begin(), path);
    if (entries_.size() > Capacity)
        entries_.resize(Capacity);
}

std::string RecentFileList::At(std::size_t index) const
{
    return index < entries_.size() ? entries_[index] : std::string();
}

void RecentFileList::ReadList(SettingsStore& store)
{
    entries_.clear();
    // Every slot is read, so gaps close up: File1 and File3 become the first two entries.
    for (std::size_t i = 0; i < Capacity; ++i) {
        std::string path = store.ReadString(Section, ValueName(i), "");
        if (!path.empty() && std::find(entries_.begin(), entries_.end(), path) == entries_.end())
            entries_.push_back(std::move(path));
    }
}

void RecentFileList::WriteList(SettingsStore& store) const
{
    for (std::size_t i = 0; i < Capacity; ++i) {
        // Removing the slots past the list stops ReadList from bringing back stale names.
        if (i < entries_.size())
            store.WriteString(Section, ValueName(i), entries_[i]);
        else
            store.Remove(Section, ValueName(i));
    }
}

std::string RecentFileList::ValueName(std::size_t index) { return "File" + std::to_string(index + 1); }
