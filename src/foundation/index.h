#pragma once

#include "foundation/node_arena.h"

#include <cstdint>
#include <map>

// One entry of an SIndex_t: an unsigned key and the caller's value. Addresses
// are kept as values, so both are pointer-sized.
struct SIndexIIData {
    std::uintptr_t key = 0;
    std::uintptr_t value = 0;

    void Set(std::uintptr_t newKey, std::uintptr_t newValue)
    {
        key = newKey;
        value = newValue;
    }
    bool Equals(const SIndexIIData& other) const { return key == other.key && value == other.value; }
};

// Ordered multimap from unsigned keys to values, with one search cursor. It
// keeps the game model's per-node data (comments, ratings, line records, ...):
// among equal keys the newest entry comes first, and a caller walks the entries
// of a key with Find and FindNext. Values are never read or freed by the index.
class SIndex_t {
    using Map = std::multimap<std::uintptr_t, std::uintptr_t, std::less<std::uintptr_t>,
                              ArenaAllocator<std::pair<const std::uintptr_t, std::uintptr_t>>>;

public:
    // Search modes of Find and FindFirstOrLast; any other mode finds "any" entry.
    static constexpr int ModeAny = 1;
    static constexpr int ModeFirst = 2;
    static constexpr int ModeLast = 3;

    // The search cursor: the mode it was set with (0 none, 1 found by "any", 2
    // walking forwards, 3 walking backwards) and the entry it stands on. Any
    // insertion or removal makes it stale: a stale cursor cannot be walked.
    class Cursor {
    public:
        int Mode() const { return mode_; }

    private:
        friend class SIndex_t;
        int mode_ = 0;
        bool onEntry_ = false;
        Map::iterator entry_{};
        const SIndex_t* owner_ = nullptr;
        std::uint64_t changeCount_ = 0;
    };

    SIndex_t() = default;
    SIndex_t(const SIndex_t&) = delete;
    SIndex_t& operator=(const SIndex_t&) = delete;

    // Drops every entry and clears the cursor.
    void Clear();

    // Adds the entry in front of every entry of equal key.
    void Insert(const SIndexIIData& entry);

    // Clears the cursor, then looks for the key: mode 2 its newest entry, mode 3
    // its oldest, any other mode its newest as well. On success the entry is
    // handed back and the cursor stands on it (in mode 1 for "any").
    bool Find(std::uintptr_t key, int mode, SIndexIIData& found);

    // Moves a mode 2 cursor to the next entry, a mode 3 cursor to the previous
    // one, and hands that entry back; true while the key stayed the same. At the
    // end of the index, or with a cursor that cannot be walked, false and nothing moves.
    bool FindNext(SIndexIIData& found);

    // The first (mode 2) or last (mode 3) entry of the whole index, with the
    // cursor on it; false and the cursor cleared when the index is empty or the
    // mode is neither.
    bool FindFirstOrLast(int mode, SIndexIIData& found);

    // As FindNext, but true whenever the cursor moved, whatever the key.
    bool Step(SIndexIIData& found);

    // Saving and restoring the cursor lets a walk search the same index inside it.
    Cursor GetCursor() const { return cursor_; }
    void SetCursor(const Cursor& saved) { cursor_ = saved; }

    // Deletes the entry that Find with this mode would give. The cursor is left
    // in mode 1 (not walkable) when one was deleted, cleared otherwise.
    bool RemoveFirstFound(std::uintptr_t key, int mode);

    // Deletes the first entry in order with this key and value; the cursor
    // fields stay as they were (stale).
    bool RemovePair(const SIndexIIData& entry);

    // Deletes every entry of the key and adds their number to the counter,
    // which is not reset. The cursor ends cleared.
    void RemoveAll(std::uintptr_t key, int& counter);

    // Inserts the key's entries into the target, newest first, so that the
    // target lists them oldest first; false when the key is absent. This
    // index's cursor stays in mode 2 where the walk ended.
    bool CopyKey(std::uintptr_t key, SIndex_t& target);

private:
    void ClearCursor() { cursor_ = Cursor{}; }
    void Erase(Map::iterator at);
    void PlaceCursor(int mode, Map::iterator at);
    bool Walkable() const;
    // Moves the cursor one entry in its direction; false at the end of the index.
    bool MoveCursor(std::uintptr_t& leftKey);
    static SIndexIIData EntryAt(Map::const_iterator at) { return {at->first, at->second}; }

    NodeArena arena_; // before the map, which gives its nodes back to it
    Map entries_{Map::allocator_type(arena_)};
    Cursor cursor_;
    std::uint64_t changeCount_ = 0;
    Map::iterator lastInserted_ = entries_.end(); // the entry Insert made last, while it stands
};
