/*
 * Checks SIndex_t, an ordered index of key and value pairs with a cursor, against simple reference
 * models. Entries sort by unsigned key, newest first among equal keys. Find and FindNext walk from
 * one key, and FindFirstOrLast and Step walk the whole index, each in the direction its mode
 * gives; GetCursor and SetCursor save the cursor those calls leave and put it back. Random edits
 * are mirrored in a sorted vector or a multimap, and every walk must match them, while a table of
 * short operation scripts pins down the cursor rules, such as a cursor going stale after an
 * insertion or removal.
 */
#include "foundation/index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

// Found by argument lookup from the comparisons and printers of the test framework.
static bool operator==(const SIndexIIData& a, const SIndexIIData& b) { return a.Equals(b); }
static void PrintTo(const SIndexIIData& e, std::ostream* os) { *os << "(" << e.key << ", " << e.value << ")"; }

namespace {

using Entries = std::vector<SIndexIIData>;
// First walks forwards from a key's newest entry, Last walks backwards from its oldest, and Any
// finds only the newest entry; Find treats the unnamed modes 0 and 7 like Any.
constexpr int First = SIndex_t::ModeFirst;
constexpr int Last = SIndex_t::ModeLast;
constexpr int Any = SIndex_t::ModeAny;
// MaxKey and MaxKey / 2 + 1 have the top bit set, so a signed comparison would sort them first.
constexpr std::uintptr_t MaxKey = std::numeric_limits<std::uintptr_t>::max();

// Walks the whole index with FindFirstOrLast and Step, in the given direction.
Entries Walk(SIndex_t& index, int mode)
{
    Entries seen;
    SIndexIIData e;
    for (bool more = index.FindFirstOrLast(mode, e); more; more = index.Step(e))
        seen.push_back(e);
    return seen;
}

// The entries of one key as Find and FindNext give them.
Entries WalkKey(SIndex_t& index, std::uintptr_t key, int mode)
{
    Entries seen;
    SIndexIIData e;
    // FindNext returns false when it crosses to another key, which ends the loop, so only the
    // entries of key are kept.
    for (bool same = index.Find(key, mode, e); same; same = index.FindNext(e))
        seen.push_back(e);
    return seen;
}

// The plain model the index is compared with: a sorted vector, newest first among equal keys.
struct ReferenceIndex {
    Entries entries;

    void Insert(SIndexIIData e)
    {
        // The scan stops at the first entry whose key is not smaller, so a new entry lands in
        // front of its equal keys: with (10,3) (10,2) present, (10,4) goes to position 0.
        auto at = entries.begin();
        while (at != entries.end() && at->key < e.key)
            ++at;
        entries.insert(at, e);
    }
    Entries OfKey(std::uintptr_t key) const
    {
        Entries of;
        for (const auto& e : entries)
            if (e.key == key)
                of.push_back(e);
        return of;
    }
    bool RemoveFirstFound(std::uintptr_t key, int mode)
    {
        // The scan runs from the front, newest first; mode Last keeps going to the last match,
        // which is the oldest, while every other mode takes the first match.
        int found = -1;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].key == key) {
                found = int(i);
                if (mode != Last)
                    break;
            }
        }
        if (found < 0)
            return false;
        entries.erase(entries.begin() + found);
        return true;
    }
    bool RemovePair(SIndexIIData pair)
    {
        for (auto at = entries.begin(); at != entries.end(); ++at) {
            if (at->key == pair.key && at->value == pair.value) {
                entries.erase(at);
                return true;
            }
        }
        return false;
    }
    // Mode Any removes the newest entry each time until no entry of key is left, counting the
    // removals.
    int RemoveAll(std::uintptr_t key)
    {
        int removed = 0;
        while (RemoveFirstFound(key, Any))
            ++removed;
        return removed;
    }
};

void ExpectSame(SIndex_t& index, const ReferenceIndex& ref, std::uintptr_t probeKey)
{
    // Fatal assertions stop this helper at the first mismatch, so the caller wraps it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_EQ(Walk(index, First), ref.entries);
    const Entries backwards(ref.entries.rbegin(), ref.entries.rend());
    ASSERT_EQ(Walk(index, Last), backwards);
    const Entries ofKey = ref.OfKey(probeKey);
    ASSERT_EQ(WalkKey(index, probeKey, First), ofKey);
    ASSERT_EQ(WalkKey(index, probeKey, Last), Entries(ofKey.rbegin(), ofKey.rend()));
}

TEST(Index, RandomEditsMatchTheReferenceModel)
{
    // Few keys, so that most have many entries; the extremes check unsigned order.
    const std::vector<std::uintptr_t> keys = {0, 1, 2, 3, 5, 8, 13, 21, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF,
                                              MaxKey / 2 + 1, MaxKey - 1, MaxKey};
    // A fixed seed makes every run perform the same edits, so a failing step number can be
    // reproduced.
    std::mt19937 rng(20240611);
    auto pick = [&](std::size_t count) { return std::size_t(rng() % count); };

    SIndex_t index;
    ReferenceIndex ref;
    Entries removed;
    std::uintptr_t nextValue = 1;
    std::size_t largest = 0;
    for (int step = 0; step < 6000; ++step) {
        const std::uintptr_t key = keys[pick(keys.size())];
        const unsigned roll = rng() % 100;
        // The rolls split the steps: 40 in 100 insert a new value, 10 reinsert a removed entry, 20
        // remove a pair, 28 remove the first entry found for key and 2 remove all of its entries.
        if (roll < 40) {
            const SIndexIIData e{key, nextValue++};
            index.Insert(e);
            ref.Insert(e);
        } else if (roll < 50) {
            if (!removed.empty()) {
                const std::size_t i = pick(removed.size());
                index.Insert(removed[i]);
                ref.Insert(removed[i]);
                removed.erase(removed.begin() + std::ptrdiff_t(i));
            }
        } else if (roll < 70) {
            // Neither nextValue nor nextValue + 1 has been handed out yet, so this pair matches
            // nothing unless it is replaced below.
            SIndexIIData pair{key, nextValue + 1}; // a value no entry has
            // Three times in four, a pair that is present is removed instead.
            if (!ref.entries.empty() && rng() % 4 != 0)
                pair = ref.entries[pick(ref.entries.size())];
            const bool expected = ref.RemovePair(pair);
            ASSERT_EQ(index.RemovePair(pair), expected) << "step " << step;
            if (expected)
                removed.push_back(pair);
        } else if (roll < 98) {
            // 0 and 7 are not named modes and act like Any, removing the newest entry.
            const int modes[] = {0, Any, First, Last, 7};
            const int mode = modes[pick(5)];
            const Entries before = ref.OfKey(key);
            const bool expected = ref.RemoveFirstFound(key, mode);
            ASSERT_EQ(index.RemoveFirstFound(key, mode), expected) << "step " << step;
            // After a successful removal the cursor mode is Any; when nothing matched it is 0.
            ASSERT_EQ(index.GetCursor().Mode(), expected ? Any : 0);
            if (expected)
                removed.push_back(mode == Last ? before.back() : before.front());
        } else {
            for (const auto& e : ref.OfKey(key))
                removed.push_back(e);
            const int expected = ref.RemoveAll(key);
            ASSERT_EQ(index.RemoveAll(key), expected) << "step " << step;
            ASSERT_EQ(index.GetCursor().Mode(), 0);
        }
        ASSERT_NO_FATAL_FAILURE(ExpectSame(index, ref, keys[pick(keys.size())])) << "step " << step;
        largest = std::max(largest, ref.entries.size());
    }
    // With 14 keys this asks for more than 56 entries at some point, so the walks must have
    // crossed long runs of equal keys.
    EXPECT_GT(largest, 4 * keys.size()) << "keys should have held many entries each";

    // Deleting every entry, in any order, leaves an empty index that takes new entries.
    while (!ref.entries.empty()) {
        const SIndexIIData pair = ref.entries[pick(ref.entries.size())];
        ASSERT_TRUE(index.RemovePair(pair));
        ref.RemovePair(pair);
    }
    SIndexIIData e;
    EXPECT_FALSE(index.FindFirstOrLast(First, e));
    EXPECT_FALSE(index.FindFirstOrLast(Last, e));
    index.Insert({5, 1});
    EXPECT_EQ(Walk(index, First), (Entries{{5, 1}}));
}

// One step of a cursor case and what it must give. Bool steps check their
// result and the entry handed back so far (left alone when nothing moved).
struct Op {
    // Each kind names the call a step makes; Save and Restore copy the cursor out and back in, and
    // Mode checks the mode of the current cursor.
    enum Kind { Find, Next, Step, FirstOrLast, Save, Restore, Insert, RemovePair, RemoveFirst, Mode } kind;
    std::uintptr_t key = 0;
    std::uintptr_t arg = 0; // mode, or the value of a pair
    bool result = false;
    // The entry expected in the caller's variable after the step; a step that finds nothing leaves
    // that variable as it was.
    SIndexIIData entry{};
};

// These helpers build each step by aggregate initialisation and place the mode or the pair's value
// in arg.
Op Find(std::uintptr_t key, int mode, bool r, SIndexIIData e) { return {Op::Find, key, std::uintptr_t(mode), r, e}; }
Op Next(bool r, SIndexIIData e) { return {Op::Next, 0, 0, r, e}; }
Op StepOp(bool r, SIndexIIData e) { return {Op::Step, 0, 0, r, e}; }
Op FirstOrLast(int mode, bool r, SIndexIIData e) { return {Op::FirstOrLast, 0, std::uintptr_t(mode), r, e}; }
Op Save() { return {Op::Save}; }
Op Restore() { return {Op::Restore}; }
Op InsertOp(std::uintptr_t key, std::uintptr_t value) { return {Op::Insert, key, value}; }
Op RemovePairOp(std::uintptr_t key, std::uintptr_t value, bool r) { return {Op::RemovePair, key, value, r}; }
Op RemoveFirst(std::uintptr_t key, int mode, bool r) { return {Op::RemoveFirst, key, std::uintptr_t(mode), r}; }
Op CursorMode(int mode) { return {Op::Mode, 0, std::uintptr_t(mode)}; }

struct CursorCase {
    const char* name;
    std::vector<Op> ops;
};

// The fixture in order: (10,3) (10,2) (10,1) (20,4) (30,6) (30,5).
void FillFixture(SIndex_t& index)
{
    const SIndexIIData inserted[] = {{10, 1}, {10, 2}, {10, 3}, {20, 4}, {30, 5}, {30, 6}};
    for (const auto& e : inserted)
        index.Insert(e);
}

TEST(Index, CursorRules)
{
    // The entry is set to this before each case, so a step that hands back nothing can be told
    // apart from one that wrote an entry.
    const SIndexIIData unset{99, 99};
    // In mode First, FindNext returns false each time it moves onto another key's newest entry,
    // and at the end of the index it returns false and leaves the entry alone.
    const std::vector<CursorCase> cases = {
        {"mode 2 walks a key newest first, stops on the next key, then at the end of the index",
         {Find(10, First, true, {10, 3}), Next(true, {10, 2}), Next(true, {10, 1}), Next(false, {20, 4}),
          Next(false, {30, 6}), Next(true, {30, 5}), Next(false, {30, 5}), Next(false, {30, 5}), CursorMode(First)}},
        {"mode 3 walks a key oldest first and stops at the start of the index",
         {Find(10, Last, true, {10, 1}), Next(true, {10, 2}), Next(true, {10, 3}), Next(false, {10, 3})}},
        {"mode 3 leaves a key onto the previous key's oldest entry",
         {Find(30, Last, true, {30, 5}), Next(true, {30, 6}), Next(false, {20, 4}), Next(false, {10, 1}),
          Next(true, {10, 2})}},
        {"any finds the newest entry and cannot be walked",
         {Find(30, Any, true, {30, 6}), CursorMode(Any), Next(false, {30, 6}), StepOp(false, {30, 6}),
          Find(10, 0, true, {10, 3}), CursorMode(Any), Find(10, 7, true, {10, 3}), CursorMode(Any)}},
        {"a failed Find clears the cursor",
         {Find(10, First, true, {10, 3}), Find(15, First, false, {10, 3}), CursorMode(0), Next(false, {10, 3}),
          Find(5, Last, false, {10, 3}), Find(40, Last, false, {10, 3}), Find(40, Any, false, {10, 3})}},
        {"FindFirstOrLast and Step walk the whole index forwards",
         {FirstOrLast(First, true, {10, 3}), StepOp(true, {10, 2}), StepOp(true, {10, 1}), StepOp(true, {20, 4}),
          StepOp(true, {30, 6}), StepOp(true, {30, 5}), StepOp(false, {30, 5})}},
        {"FindFirstOrLast and Step walk the whole index backwards",
         {FirstOrLast(Last, true, {30, 5}), StepOp(true, {30, 6}), StepOp(true, {20, 4}), StepOp(true, {10, 1}),
          StepOp(true, {10, 2}), StepOp(true, {10, 3}), StepOp(false, {10, 3})}},
        {"FindFirstOrLast with another mode fails and clears the cursor",
         {Find(10, First, true, {10, 3}), FirstOrLast(Any, false, {10, 3}), CursorMode(0), Next(false, {10, 3})}},
        {"a cursor saved around a nested search continues where it stood",
         {Find(10, First, true, {10, 3}), Save(), Find(30, Last, true, {30, 5}), Restore(), Next(true, {10, 2}),
          Save(), Find(20, First, true, {20, 4}), Restore(), Next(true, {10, 1}), Next(false, {20, 4})}},
        {"without restoring, the walk goes on from the nested search",
         {Find(10, First, true, {10, 3}), Find(30, First, true, {30, 6}), Next(true, {30, 5})}},
        {"an insertion makes the cursor stale",
         {Find(10, First, true, {10, 3}), InsertOp(40, 7), Next(false, {10, 3}), StepOp(false, {10, 3}),
          CursorMode(First), Find(10, First, true, {10, 3}), Next(true, {10, 2})}},
        {"an insertion under the walked key makes the cursor stale",
         {Find(10, Last, true, {10, 1}), InsertOp(10, 8), Next(false, {10, 1})}},
        {"a removal makes the cursor stale and RemovePair leaves its mode",
         {Find(10, First, true, {10, 3}), RemovePairOp(20, 4, true), Next(false, {10, 3}), CursorMode(First)}},
        {"a cursor saved before an insertion is stale when restored",
         {Find(10, First, true, {10, 3}), Save(), InsertOp(10, 8), Restore(), Next(false, {10, 3})}},
        {"RemoveFirstFound leaves mode 1 after a deletion and no cursor otherwise",
         {RemoveFirst(10, Last, true), CursorMode(Any), Next(false, unset), RemoveFirst(15, First, false),
          CursorMode(0), FirstOrLast(First, true, {10, 3}), StepOp(true, {10, 2}), StepOp(true, {20, 4})}},
        {"RemovePair with a value the key lacks changes nothing",
         {RemovePairOp(10, 4, false), RemovePairOp(10, 2, true), Find(10, First, true, {10, 3}),
          Next(true, {10, 1}), Next(false, {20, 4})}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a fresh fixture and a default saved cursor, so no case affects
        // another.
        SIndex_t index;
        FillFixture(index);
        SIndex_t::Cursor saved;
        SIndexIIData e = unset;
        for (std::size_t i = 0; i < c.ops.size(); ++i) {
            SCOPED_TRACE("op " + std::to_string(i));
            const Op& op = c.ops[i];
            bool r = false;
            switch (op.kind) {
            case Op::Find: r = index.Find(op.key, int(op.arg), e); break;
            case Op::Next: r = index.FindNext(e); break;
            case Op::Step: r = index.Step(e); break;
            case Op::FirstOrLast: r = index.FindFirstOrLast(int(op.arg), e); break;
            // Steps without a bool result skip the common check below; RemovePair, RemoveFirst and
            // Mode check their own outcome.
            case Op::Save: saved = index.GetCursor(); continue;
            case Op::Restore: index.SetCursor(saved); continue;
            case Op::Insert: index.Insert({op.key, op.arg}); continue;
            case Op::RemovePair: EXPECT_EQ(index.RemovePair({op.key, op.arg}), op.result); continue;
            case Op::RemoveFirst: EXPECT_EQ(index.RemoveFirstFound(op.key, int(op.arg)), op.result); continue;
            case Op::Mode: EXPECT_EQ(index.GetCursor().Mode(), int(op.arg)); continue;
            }
            EXPECT_EQ(r, op.result);
            EXPECT_EQ(e, op.entry);
        }
    }
}

TEST(Index, EmptyIndexFindsNothing)
{
    SIndex_t index;
    SIndexIIData e{99, 99};
    for (int mode : {0, Any, First, Last, 7}) {
        // Every mode, including the unnamed 0 and 7, finds and removes nothing on an empty index.
        EXPECT_FALSE(index.Find(0, mode, e));
        EXPECT_FALSE(index.FindFirstOrLast(mode, e));
        EXPECT_FALSE(index.FindNext(e));
        EXPECT_FALSE(index.Step(e));
        EXPECT_FALSE(index.RemoveFirstFound(0, mode));
    }
    EXPECT_FALSE(index.RemovePair({0, 0}));
    // No failed call wrote to the entry.
    EXPECT_EQ(e, (SIndexIIData{99, 99}));
    EXPECT_EQ(index.GetCursor().Mode(), 0);
}

TEST(Index, CopyKeyListsTheEntriesOldestFirstInFrontOfTheTargets)
{
    SIndex_t source;
    for (std::uintptr_t v : {1, 2, 3})
        source.Insert({7, v});
    source.Insert({8, 9});
    source.Insert({8, 10});

    SIndex_t target;
    target.Insert({7, 100});
    target.Insert({3, 50});
    // The source is walked newest first, 3, 2, 1, and each copy is inserted in front of key 7's
    // entries, so the target lists 1, 2, 3 ahead of the older 100.
    EXPECT_TRUE(source.CopyKey(7, target));
    EXPECT_EQ(Walk(target, First), (Entries{{3, 50}, {7, 1}, {7, 2}, {7, 3}, {7, 100}}));
    EXPECT_EQ(Walk(source, First), (Entries{{7, 3}, {7, 2}, {7, 1}, {8, 10}, {8, 9}}));

    // The source's cursor stays where its walk ended: on the next key's first entry.
    source.CopyKey(7, target);
    SIndexIIData e;
    EXPECT_EQ(source.GetCursor().Mode(), First);
    EXPECT_TRUE(source.FindNext(e));
    EXPECT_EQ(e, (SIndexIIData{8, 9}));

    SIndex_t fresh;
    EXPECT_TRUE(source.CopyKey(7, fresh));
    EXPECT_EQ(WalkKey(fresh, 7, First), (Entries{{7, 1}, {7, 2}, {7, 3}}));
    // CopyKey returns false for a key the source lacks and leaves the target as it was.
    EXPECT_FALSE(source.CopyKey(5, fresh));
    EXPECT_EQ(Walk(fresh, First).size(), 3u);
}

TEST(Index, RemoveAllGivesTheNumberRemoved)
{
    SIndex_t index;
    for (std::uintptr_t v : {1, 2, 3})
        index.Insert({4, v});
    index.Insert({5, 1});
    EXPECT_EQ(index.RemoveAll(4), 3);
    EXPECT_EQ(index.GetCursor().Mode(), 0);
    EXPECT_EQ(index.RemoveAll(4), 0);
    EXPECT_EQ(index.RemoveAll(6), 0);
    EXPECT_EQ(Walk(index, First), (Entries{{5, 1}}));

    // A key whose entries fill several leaves between others, the run starting
    // and ending inside a leaf: every one goes, and nothing else.
    SIndex_t many;
    Entries others;
    // Keys 3 and 9 are inserted first, and the 500 entries of key 6 then fall between them.
    for (std::uintptr_t v = 1; v <= 100; ++v) {
        many.Insert({3, v});
        many.Insert({9, v});
    }
    for (std::uintptr_t v = 1; v <= 500; ++v)
        many.Insert({6, v});
    // The expected entries are newest first within each key, so the values run from 100 down to 1.
    for (std::uintptr_t key : {3, 9})
        for (std::uintptr_t v = 100; v >= 1; --v)
            others.push_back({key, v});
    EXPECT_EQ(many.RemoveAll(6), 500);
    EXPECT_EQ(Walk(many, First), others);
    EXPECT_EQ(many.RemoveAll(3), 100);
    EXPECT_EQ(many.RemoveAll(9), 100);
    EXPECT_TRUE(Walk(many, First).empty());
}

TEST(Index, KeysSortAsUnsignedNumbers)
{
    SIndex_t index;
    // The keys are inserted out of order, with each value equal to its key, so the walk shows
    // where each key sorted.
    const std::uintptr_t keys[] = {MaxKey, 0xFFFFFFFF, 0, MaxKey / 2 + 1, 1, 0x80000000};
    for (std::uintptr_t k : keys)
        index.Insert({k, k});
    EXPECT_EQ(Walk(index, First), (Entries{{0, 0},
                                           {1, 1},
                                           {0x80000000, 0x80000000},
                                           {0xFFFFFFFF, 0xFFFFFFFF},
                                           {MaxKey / 2 + 1, MaxKey / 2 + 1},
                                           {MaxKey, MaxKey}}));
    SIndexIIData e;
    EXPECT_TRUE(index.Find(MaxKey, Any, e));
    EXPECT_EQ(e.value, MaxKey);
    EXPECT_TRUE(index.Find(0, Any, e));
    EXPECT_EQ(e.value, 0u);
}

TEST(Index, ClearEmptiesTheIndexAndItsCursor)
{
    SIndex_t index;
    FillFixture(index);
    SIndexIIData e;
    ASSERT_TRUE(index.Find(10, First, e));
    index.Clear();
    EXPECT_EQ(index.GetCursor().Mode(), 0);
    // The cursor set before Clear must not walk the emptied index.
    EXPECT_FALSE(index.FindNext(e));
    EXPECT_TRUE(Walk(index, First).empty());
    index.Insert({10, 1});
    EXPECT_EQ(Walk(index, First), (Entries{{10, 1}}));
}

TEST(Index, CursorOfAnotherIndexCannotBeWalked)
{
    SIndex_t one;
    SIndex_t other;
    FillFixture(one);
    FillFixture(other);
    SIndexIIData e;
    ASSERT_TRUE(one.Find(10, First, e));
    // The copied cursor keeps its mode, yet the other index refuses to walk it.
    other.SetCursor(one.GetCursor());
    EXPECT_FALSE(other.FindNext(e));
}

} // namespace

namespace {

// A reference for many entries: a multimap where each insertion goes in front of its key's entries.
struct LargeReference {
    std::multimap<std::uintptr_t, std::uintptr_t> entries;

    // emplace_hint places an equal key as close as possible before the hint, and the hint is the
    // key's first entry, so the new entry comes first.
    void Insert(SIndexIIData e) { entries.emplace_hint(entries.lower_bound(e.key), e.key, e.value); }
    Entries All() const
    {
        Entries all;
        for (const auto& [key, value] : entries)
            all.push_back({key, value});
        return all;
    }
    Entries OfKey(std::uintptr_t key) const
    {
        Entries of;
        for (auto [at, end] = entries.equal_range(key); at != end; ++at)
            of.push_back({at->first, at->second});
        return of;
    }
};

// Thousands of entries over many pages, inserted as the readers insert them
// (runs of rising keys, each run below the last, as fresh chunks come from the
// top of the address space down) and at random, with games' worth of keys
// removed between: order, per-key walks and the empty index at the end agree
// with the reference.
TEST(Index, ManyEntriesOverManyPagesMatchTheReference)
{
    std::mt19937 rng(20261214);
    SIndex_t index;
    LargeReference ref;
    std::uintptr_t value = 1;
    // Each round's run starts 100000 below the previous one, so the runs fall while the keys
    // within each run rise.
    std::uintptr_t runBase = 1u << 30;
    std::vector<std::uintptr_t> used;
    for (int round = 0; round < 40; ++round) {
        // A run of rising keys, some repeated, as a game's nodes are read.
        runBase -= 100000;
        std::uintptr_t key = runBase;
        const int run = 200 + int(rng() % 2000);
        for (int i = 0; i < run; ++i) {
            // rng() % 3 * 8 is 0, 8 or 16, so keys rise by 1, 9 or 17; one step in ten inserts the
            // key twice.
            key += 1 + rng() % 3 * 8;
            const int copies = rng() % 10 == 0 ? 2 : 1;
            for (int c = 0; c < copies; ++c) {
                index.Insert({key, value});
                ref.Insert({key, value++});
            }
            used.push_back(key);
        }
        // Keys at random over everything so far, many of them already present.
        for (int i = 0; i < 300; ++i) {
            // One key in three is reused; the rest fall within 2 to the 22nd above this round's
            // base, a span that also reaches earlier runs.
            const std::uintptr_t k = rng() % 3 == 0 ? used[rng() % used.size()] : runBase + rng() % (1u << 22);
            index.Insert({k, value});
            ref.Insert({k, value++});
        }
        // A game freed: every entry of a stretch of keys goes.
        if (round % 3 == 2) {
            // Every entry whose key lies from the chosen key up to 40000 above it is removed pair
            // by pair, and erase hands back the next reference entry.
            const std::uintptr_t from = used[rng() % used.size()];
            for (auto at = ref.entries.lower_bound(from); at != ref.entries.end() && at->first < from + 40000;) {
                ASSERT_TRUE(index.RemovePair({at->first, at->second})) << "round " << round;
                at = ref.entries.erase(at);
            }
        }
        // Single removals, newest or oldest of a key.
        for (int i = 0; i < 200 && !ref.entries.empty(); ++i) {
            const std::uintptr_t k = used[rng() % used.size()];
            const int mode = rng() % 2 ? First : Last;
            // The reference's equal_range runs newest first, so First removes its front entry and
            // Last removes the entry just before its end.
            auto [at, end] = ref.entries.equal_range(k);
            const bool present = at != end;
            ASSERT_EQ(index.RemoveFirstFound(k, mode), present) << "round " << round;
            if (present)
                ref.entries.erase(mode == First ? at : std::prev(end));
        }
        const Entries all = ref.All();
        ASSERT_EQ(Walk(index, First), all) << "round " << round;
        ASSERT_EQ(Walk(index, Last), Entries(all.rbegin(), all.rend())) << "round " << round;
        for (int i = 0; i < 50; ++i) {
            const std::uintptr_t k = used[rng() % used.size()];
            const Entries ofKey = ref.OfKey(k);
            ASSERT_EQ(WalkKey(index, k, First), ofKey) << "round " << round;
            ASSERT_EQ(WalkKey(index, k, Last), Entries(ofKey.rbegin(), ofKey.rend())) << "round " << round;
        }
    }
    // More than 20000 entries must remain, so the walks spanned many pages.
    EXPECT_GT(ref.entries.size(), 20000u);

    // Emptied in random order, page by page, it takes entries again.
    Entries left = ref.All();
    // The shuffle uses the same generator, so the removal order is still reproducible.
    std::shuffle(left.begin(), left.end(), rng);
    for (const SIndexIIData& e : left)
        ASSERT_TRUE(index.RemovePair(e));
    SIndexIIData e;
    EXPECT_FALSE(index.FindFirstOrLast(First, e));
    index.Insert({9, 1});
    index.Insert({9, 2});
    // The emptied index again puts the newer of two equal keys first.
    EXPECT_EQ(Walk(index, First), (Entries{{9, 2}, {9, 1}}));
}

} // namespace
