#include "foundation/index.h"

#include <iterator>
#include <vector>

void SIndex_t::Clear()
{
    entries_.clear();
    lastInserted_ = entries_.end();
    arena_.Release();
    ++changeCount_;
    ClearCursor();
}

void SIndex_t::Insert(const SIndexIIData& entry)
{
    // The hint places the entry just before the key's present newest entry. Keys
    // mostly rise from one insertion to the next (nodes are carved forward from
    // their blocks), so the place after the last one is tried before a search.
    Map::iterator at = lastInserted_;
    if (at != entries_.end() && at->first < entry.key) {
        ++at;
        if (at != entries_.end() && at->first < entry.key)
            at = entries_.lower_bound(entry.key);
    } else {
        at = entries_.lower_bound(entry.key);
    }
    lastInserted_ = entries_.emplace_hint(at, entry.key, entry.value);
    ++changeCount_;
}

void SIndex_t::Erase(Map::iterator at)
{
    if (at == lastInserted_)
        lastInserted_ = entries_.end();
    entries_.erase(at);
    ++changeCount_;
}

void SIndex_t::PlaceCursor(int mode, Map::iterator at)
{
    cursor_.mode_ = mode;
    cursor_.onEntry_ = true;
    cursor_.entry_ = at;
    cursor_.owner_ = this;
    cursor_.changeCount_ = changeCount_;
}

bool SIndex_t::Find(std::uintptr_t key, int mode, SIndexIIData& found)
{
    ClearCursor();
    Map::iterator at;
    if (mode == ModeLast) {
        at = entries_.upper_bound(key);
        if (at == entries_.begin())
            return false;
        --at;
    } else {
        at = entries_.lower_bound(key);
        if (at == entries_.end())
            return false;
    }
    if (at->first != key)
        return false;
    PlaceCursor(mode == ModeFirst || mode == ModeLast ? mode : ModeAny, at);
    found = EntryAt(at);
    return true;
}

bool SIndex_t::Walkable() const
{
    // A cursor from before the last change may stand on a removed entry.
    return (cursor_.mode_ == ModeFirst || cursor_.mode_ == ModeLast) && cursor_.onEntry_
           && cursor_.owner_ == this && cursor_.changeCount_ == changeCount_;
}

bool SIndex_t::MoveCursor(std::uintptr_t& leftKey)
{
    Map::iterator at = cursor_.entry_;
    leftKey = at->first;
    if (cursor_.mode_ == ModeFirst) {
        if (std::next(at) == entries_.end())
            return false;
        ++at;
    } else {
        if (at == entries_.begin())
            return false;
        --at;
    }
    cursor_.entry_ = at;
    return true;
}

bool SIndex_t::FindNext(SIndexIIData& found)
{
    std::uintptr_t leftKey = 0;
    if (!Walkable() || !MoveCursor(leftKey))
        return false;
    found = EntryAt(cursor_.entry_);
    return found.key == leftKey;
}

bool SIndex_t::Step(SIndexIIData& found)
{
    std::uintptr_t leftKey = 0;
    if (!Walkable() || !MoveCursor(leftKey))
        return false;
    found = EntryAt(cursor_.entry_);
    return true;
}

bool SIndex_t::FindFirstOrLast(int mode, SIndexIIData& found)
{
    ClearCursor();
    if ((mode != ModeFirst && mode != ModeLast) || entries_.empty())
        return false;
    Map::iterator at = mode == ModeFirst ? entries_.begin() : std::prev(entries_.end());
    PlaceCursor(mode, at);
    found = EntryAt(at);
    return true;
}

bool SIndex_t::RemoveFirstFound(std::uintptr_t key, int mode)
{
    SIndexIIData found;
    if (!Find(key, mode, found))
        return false;
    Erase(cursor_.entry_);
    // The slot of the deleted entry is gone: the cursor keeps only its mode.
    cursor_.mode_ = ModeAny;
    cursor_.onEntry_ = false;
    cursor_.entry_ = Map::iterator{};
    return true;
}

bool SIndex_t::RemovePair(const SIndexIIData& entry)
{
    auto [at, end] = entries_.equal_range(entry.key);
    for (; at != end; ++at) {
        if (at->second == entry.value) {
            Erase(at);
            return true;
        }
    }
    return false;
}

void SIndex_t::RemoveAll(std::uintptr_t key, int& counter)
{
    while (RemoveFirstFound(key, ModeAny))
        ++counter;
}

bool SIndex_t::CopyKey(std::uintptr_t key, SIndex_t& target)
{
    // Gathered first, so that copying an index into itself ends.
    std::vector<SIndexIIData> copies;
    SIndexIIData entry;
    for (bool same = Find(key, ModeFirst, entry); same; same = FindNext(entry))
        copies.push_back(entry);
    if (copies.empty())
        return false;
    for (const SIndexIIData& copy : copies)
        target.Insert(copy);
    return true;
}
