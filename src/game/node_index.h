#pragma once

#include "foundation/index.h"
#include "game/node_key.h"

#include <cstdint>
#include <vector>

namespace node_index_detail {

// How a key of each kind is kept in the index, and how it is handed back.
struct ByNode {
    using Key = const SMoveNode*;
    using Found = SMoveNode*;
    static std::uintptr_t Encode(const SMoveNode* node) { return NodeKey(node); }
    static SMoveNode* Decode(std::uintptr_t key) { return NodeOfKey(key); }
};

struct ByGame {
    using Key = std::int32_t;
    using Found = std::int32_t;
    static std::uintptr_t Encode(std::int32_t id) { return std::uintptr_t(id); }
    static std::int32_t Decode(std::uintptr_t key) { return std::int32_t(key); }
};

// How a value is kept: a pointer as its address, a small code as itself.
template <class Value>
struct Coding;

template <class T>
struct Coding<T*> {
    static std::uintptr_t Encode(T* value) { return reinterpret_cast<std::uintptr_t>(value); }
    static T* Decode(std::uintptr_t value) { return reinterpret_cast<T*>(value); }
};

template <>
struct Coding<int> {
    static std::uintptr_t Encode(int value) { return std::uintptr_t(value); }
    static int Decode(std::uintptr_t value) { return int(value); }
};

} // namespace node_index_detail

// An SIndex_t that knows what its keys and values are: the conversions to and
// from the index's integers happen here and nowhere else. Among equal keys the
// newest value comes first, as in the index itself.
template <class Keying, class Value>
class TypedIndex {
    using Values = node_index_detail::Coding<Value>;

public:
    using Key = typename Keying::Key;

    void Insert(Key key, Value value) { index_.Insert({Keying::Encode(key), Values::Encode(value)}); }

    // The newest value under the key; false when there is none.
    bool Find(Key key, Value& found)
    {
        SIndexIIData entry;
        if (!index_.Find(Keying::Encode(key), SIndex_t::ModeFirst, entry))
            return false;
        found = Values::Decode(entry.value);
        return true;
    }

    bool Has(Key key)
    {
        SIndexIIData entry;
        return index_.Find(Keying::Encode(key), SIndex_t::ModeFirst, entry);
    }

    // Deletes the first entry of this key and value; false when there is none.
    bool RemovePair(Key key, Value value) { return index_.RemovePair({Keying::Encode(key), Values::Encode(value)}); }

    // Deletes every entry of the key; gives their number.
    int RemoveAll(Key key) { return index_.RemoveAll(Keying::Encode(key)); }

    // Calls visit(value) for each value under the key, newest first. The index
    // must not change meanwhile: a caller that changes it takes ValuesUnder.
    template <class Visit>
    void ForEachUnder(Key key, Visit visit)
    {
        SIndexIIData entry;
        if (index_.Find(Keying::Encode(key), SIndex_t::ModeFirst, entry)) {
            do
                visit(Values::Decode(entry.value));
            while (index_.FindNext(entry));
        }
    }

    // The values under the key, newest first, read in one go so that the caller
    // may change the index while it works through them.
    std::vector<Value> ValuesUnder(Key key)
    {
        std::vector<Value> values;
        ForEachUnder(key, [&values](Value value) { values.push_back(value); });
        return values;
    }

    // Calls visit(key, value) for every entry in key order, the newest first
    // among equal keys. The index must not change meanwhile.
    template <class Visit>
    void ForEach(Visit visit)
    {
        SIndexIIData entry;
        for (bool more = index_.FindFirstOrLast(SIndex_t::ModeFirst, entry); more; more = index_.Step(entry))
            visit(Keying::Decode(entry.key), Values::Decode(entry.value));
    }

    // The index itself, for code that checks or walks every index alike.
    SIndex_t& Raw() { return index_; }

private:
    SIndex_t index_;
};

// An index keyed by node: NodeIndex<SBranchDetails*>, NodeIndex<int>, ...
template <class Value>
using NodeIndex = TypedIndex<node_index_detail::ByNode, Value>;

// An index keyed by game id.
template <class Value>
using GameIndex = TypedIndex<node_index_detail::ByGame, Value>;
