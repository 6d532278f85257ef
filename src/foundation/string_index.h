#pragma once

#include "foundation/node_arena.h"
#include "foundation/packed_bytes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

// Entry of an SIndexV_t keyed by a byte string, with a number (often an
// address) as its value: the player statistics map names to their rows.
struct SIndexVI_Data {
    using Key = std::string;
    using Value = std::uintptr_t;
    using Stored = std::uintptr_t; // how the index holds a value
    static Stored Store(Value value) { return value; }
    static Value Load(Stored stored) { return stored; }

    std::string key;
    std::uintptr_t value = 0;
};

// Entry of an SIndexV_t keyed by a number (a node's slot number) with a byte
// string as its value: the capture lists of the moves.
struct SIndexIV_Data {
    using Key = std::uintptr_t;
    using Value = std::string;
    using Stored = PackedBytes;
    static Stored Store(const Value& value) { return PackedBytes(value); }
    static Value Load(const Stored& stored) { return stored.Text(); }

    std::uintptr_t key = 0;
    std::string value;
};

// Ordered map with unique keys where the key or the value is a byte string of
// any length. Byte-string keys sort as unsigned bytes, a key before every longer
// key it begins; number keys sort as unsigned numbers. The index keeps copies of
// the strings; numbers held as values are never freed by it.
template <class Data>
class SIndexV_t {
    // std::less on std::string compares as unsigned char, shorter prefix first.
    using Map = std::map<typename Data::Key, typename Data::Stored, std::less<>,
                         ArenaAllocator<std::pair<const typename Data::Key, typename Data::Stored>>>;

public:
    // Where a walk stands. Stale after any insertion or removal: Next then ends.
    class Position {
    private:
        friend class SIndexV_t;
        typename Map::const_iterator entry_{};
        const SIndexV_t* owner_ = nullptr;
        std::uint64_t changeCount_ = 0;
    };

    SIndexV_t() = default;
    SIndexV_t(const SIndexV_t&) = delete;
    SIndexV_t& operator=(const SIndexV_t&) = delete;

    // True when the view's key is present; the view then holds the stored entry.
    bool Find(Data& view) const;
    // As above, and the walk position of the entry for Next.
    bool Find(Data& view, Position& where) const;

    // Stores a copy of the view; false and no change when the key is present.
    bool Insert(const Data& view);

    // Stores a copy of the view in place of the key's entry, or as a new entry.
    void Replace(const Data& view);

    // The key's stored value, to be changed in place without a copy; none when absent.
    typename Data::Stored* StoredValue(const typename Data::Key& key);

    // Deletes the entry of the view's key; false when absent.
    bool Remove(const Data& view);

    // The first entry in key order and its position; false when empty.
    bool First(Data& view, Position& where) const;
    // The entry after the position, which moves onto it; false after the last
    // entry or from a stale position.
    bool Next(Data& view, Position& where) const;

private:
    static Data ViewOf(typename Map::const_iterator at) { return Data{at->first, Data::Load(at->second)}; }
    void PlacePosition(Position& where, typename Map::const_iterator at) const;

    NodeArena arena_; // before the map, which gives its nodes back to it
    Map entries_{typename Map::allocator_type(arena_)};
    std::uint64_t changeCount_ = 0;
    typename Map::iterator lastPlaced_ = entries_.end(); // the entry Replace placed last, while it stands
};

extern template class SIndexV_t<SIndexVI_Data>;
extern template class SIndexV_t<SIndexIV_Data>;
