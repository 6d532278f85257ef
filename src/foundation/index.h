#pragma once

#include "foundation/node_arena.h"

#include <cstdint>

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

struct IndexLeaf;
struct IndexInner;
struct IndexPage;

// Ordered multimap from unsigned keys to values, with one search cursor. It
// keeps the game model's per-node data (comments, ratings, line records, ...):
// among equal keys the newest entry comes first, and a caller walks the entries
// of a key with Find and FindNext. Values are never read or freed by the index.
//
// The entries stand in pages of 1 KB (a tree of leaves under inner pages):
// sixteen bytes an entry where a node-based tree took forty-eight, and a
// collection's indexes hold millions of entries once its games are read.
class SIndex_t {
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
        IndexLeaf* leaf_ = nullptr;
        std::uint32_t slot_ = 0;
        const SIndex_t* owner_ = nullptr;
        std::uint64_t changeCount_ = 0;
    };

    SIndex_t() = default;
    ~SIndex_t() = default; // the pages go with their arena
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

    // Deletes every entry of the key; gives their number. The cursor ends cleared.
    int RemoveAll(std::uintptr_t key);

    // Inserts the key's entries into the target, newest first, so that the
    // target lists them oldest first; false when the key is absent. This
    // index's cursor stays in mode 2 where the walk ended.
    bool CopyKey(std::uintptr_t key, SIndex_t& target);

private:
    // A place between entries: before the entry at `slot` of `leaf`, or at the
    // leaf's end.
    struct Place {
        IndexLeaf* leaf;
        std::uint32_t slot;
    };
    // The leaf whose range holds the key, with the bounds of that range: every
    // key put into the leaf must be above `low` (when there is one) and at most `high`.
    struct LeafRange {
        IndexLeaf* leaf;
        bool hasLow;
        std::uintptr_t low;
        std::uintptr_t high;
    };

    void ClearCursor() { cursor_ = Cursor{}; }
    LeafRange Descend(std::uintptr_t key, bool afterEqual) const;
    // Before the key's first entry (lowerBound) or after its last; slot may be the leaf's end.
    Place Bound(std::uintptr_t key, bool after) const;
    // The same place moved onto an entry: the next leaf's first when at a leaf's end.
    static bool OnEntry(Place& place);
    void InsertAt(IndexLeaf* leaf, std::uint32_t slot, const SIndexIIData& entry);
    void* NewPage();
    void SplitLeaf(IndexLeaf* leaf, std::uintptr_t key);
    void AddToParent(IndexPage* left, std::uintptr_t separator, IndexPage* right);
    // Removes `count` entries of the leaf from `slot` on.
    void Erase(IndexLeaf* leaf, std::uint32_t slot, std::uint32_t count = 1);
    void MergeSparse(IndexLeaf* leaf);
    void RemovePage(IndexPage* page);
    void PlaceCursor(int mode, Place at);
    bool Walkable() const;
    // Moves the cursor one entry in its direction; false at the end of the index.
    bool MoveCursor(std::uintptr_t& leftKey);
    static SIndexIIData EntryAt(Place at);

    NodeArena pages_; // every page of the tree, leaves and inner pages alike
    IndexPage* root_ = nullptr;
    IndexLeaf* firstLeaf_ = nullptr;
    IndexLeaf* lastLeaf_ = nullptr;
    Cursor cursor_;
    std::uint64_t changeCount_ = 0;
    // Keys mostly rise from one insertion to the next (nodes are carved forward
    // from their blocks): the leaf of the last insertion and its range are kept
    // while no page was made or removed, so most insertions need no descent.
    std::uint64_t shapeCount_ = 0;
    std::uint64_t hintShape_ = ~std::uint64_t(0);
    LeafRange hint_{};
    Place lastInsert_{nullptr, 0}; // only compared, never followed
};
