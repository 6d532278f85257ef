/*
 * Checks the ordered indexes SIndexV_t, one keyed by names with word values and one keyed by words
 * with string values, mostly by running them beside a sorted-vector model. RunDifferential gives
 * the index and the model the same random inserts, removals and re-inserts. After each step the
 * in-order walk must equal the model's entry list, and Find on a random key must agree with the
 * model. Walk reads an index by calling First and then Next on one Position. The targeted tests
 * fix unsigned byte and number order, refusal of a key already present, empty and absent cases,
 * long values, stale positions, and PackedBytes copies around its seven-byte edge.
 */
#include "foundation/string_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using NameIndex = SIndexV_t<SIndexVI_Data>;
using CaptureIndex = SIndexV_t<SIndexIV_Data>;
// The largest word key. The capture tests use it so that keys above half the range must still sort
// after smaller ones.
constexpr std::uintptr_t MaxKey = std::numeric_limits<std::uintptr_t>::max();

// Byte order written out by hand, so that the model does not share the index's comparison.
bool ByteLess(const std::string& a, const std::string& b)
{
    // Only the shared prefix is compared byte by byte. For example, "Ann" against "Anna" matches
    // on all 3 bytes and falls through to the length test.
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // The cast to unsigned char makes bytes 0x80 and above order after 0x7F. Where char is
        // signed, a plain char comparison would put them first.
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y)
            return x < y;
    }
    // With equal prefixes the shorter string comes first, so the empty string precedes every other
    // key.
    return a.size() < b.size();
}
// These overloads let ReferenceMap order either key type through one call name; word keys use
// plain unsigned order.
bool KeyLess(const std::string& a, const std::string& b) { return ByteLess(a, b); }
bool KeyLess(std::uintptr_t a, std::uintptr_t b) { return a < b; }

// Key/value pairs in walk order. The model's entries and Walk's result share this type, so the
// test can compare them directly with ==.
template <class Data>
using Pairs = std::vector<std::pair<typename Data::Key, typename Data::Value>>;

template <class Data>
Pairs<Data> Walk(const SIndexV_t<Data>& index)
{
    Pairs<Data> seen;
    Data view;
    typename SIndexV_t<Data>::Position where;
    // First fills view and where with the smallest entry and returns false on an empty index. Next
    // moves where on and refills view until it returns false, so the loop records every entry in
    // index order.
    for (bool more = index.First(view, where); more; more = index.Next(view, where))
        seen.emplace_back(view.key, view.value);
    return seen;
}

// Keeps only the keys of a walk, for tests that check order alone.
std::vector<std::string> Names(const NameIndex& index)
{
    std::vector<std::string> names;
    for (const auto& [name, value] : Walk(index))
        names.push_back(name);
    return names;
}

// A sorted vector of unique keys, searched from the front.
template <class Data>
struct ReferenceMap {
    // Kept sorted by KeyLess with no duplicate key; Insert keeps both rules.
    Pairs<Data> entries;

    auto Lookup(const typename Data::Key& key)
    {
        // A linear scan by equality rather than by order, so a lookup never depends on the sorting
        // being correct.
        return std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == key; });
    }
    bool Insert(const Data& view)
    {
        // A present key is refused and its stored value kept, which is the result the index's
        // Insert must match.
        if (Lookup(view.key) != entries.end())
            return false;
        auto at = entries.begin();
        // Stops at the first entry not less than the new key and inserts in front of it, so the
        // vector stays sorted.
        while (at != entries.end() && KeyLess(at->first, view.key))
            ++at;
        entries.emplace(at, view.key, view.value);
        return true;
    }
    bool Remove(const typename Data::Key& key)
    {
        auto at = Lookup(key);
        // An absent key gives false and leaves the entries untouched.
        if (at == entries.end())
            return false;
        entries.erase(at);
        return true;
    }
};

// Inserts, removals and re-inserts of removed keys over a small key pool, with
// the whole index compared with the model after every step.
template <class Data, class MakeKey, class MakeValue>
void RunDifferential(MakeKey makeKey, MakeValue makeValue, unsigned seed)
{
    // A fixed seed makes every run repeat exactly, so the step number in a failure message
    // reproduces the failure.
    std::mt19937 rng(seed);
    SIndexV_t<Data> index;
    ReferenceMap<Data> ref;
    // Entries taken out, kept with their values so they can later be put back as the same pair.
    std::vector<Data> removed;
    int reinserted = 0;
    // Each step rolls 0 to 99: below 45 inserts a fresh pair, 45 to 59 re-inserts a removed entry,
    // and 60 and above removes.
    for (int step = 0; step < 5000; ++step) {
        const unsigned roll = rng() % 100;
        // The fresh pair is inserted directly. Its key also serves as the removal key when the
        // model is empty or one time in four, so removals sometimes try absent keys.
        Data view{makeKey(rng), makeValue(rng)};
        if (roll < 45) {
            // The model decides the expected result: false when the key is already present.
            const bool expected = ref.Insert(view);
            ASSERT_EQ(index.Insert(view), expected) << "step " << step;
        } else if (roll < 60) {
            if (!removed.empty()) {
                const std::size_t i = rng() % removed.size();
                // A fresh insertion may have taken the key back already.
                if (ref.Insert(removed[i])) {
                    ASSERT_TRUE(index.Insert(removed[i])) << "a removed key is taken again, step " << step;
                    ++reinserted;
                }
                // The entry leaves the pool whether or not it went back in, so each removed pair
                // is tried at most once.
                removed.erase(removed.begin() + std::ptrdiff_t(i));
            }
        } else {
            // Three removals in four replace the key with one the model holds, so most removals
            // hit a present key.
            if (!ref.entries.empty() && rng() % 4 != 0)
                view = Data{ref.entries[rng() % ref.entries.size()].first, {}};
            auto stored = ref.Lookup(view.key);
            // The stored value is recorded before the model erases it, so a later re-insert
            // restores the original pair.
            if (stored != ref.entries.end())
                removed.push_back(Data{stored->first, stored->second});
            const bool expected = ref.Remove(view.key);
            // Remove takes a whole Data; only the key matters here, because the value is either
            // empty or random.
            ASSERT_EQ(index.Remove(view), expected) << "step " << step;
        }
        // The whole index is compared after every step, so a broken order or a lost entry is
        // reported at the step that caused it.
        ASSERT_EQ(Walk(index), ref.entries) << "step " << step;

        // A random probe that is often absent. When present, Find must also fill value with the
        // stored one.
        Data probe{makeKey(rng), {}};
        auto stored = ref.Lookup(probe.key);
        ASSERT_EQ(index.Find(probe), stored != ref.entries.end());
        if (stored != ref.entries.end()) {
            ASSERT_EQ(probe.value, stored->second);
        }
    }
    // Checks the run itself: with 100 or fewer re-inserts, the path that takes a removed key again
    // would hardly have been tested.
    EXPECT_GT(reinserted, 100);
}

// Keys that share prefixes, hold zero and high bytes, and now and then run long.
std::string RandomName(std::mt19937& rng)
{
    // The stems hold the empty string, a single zero byte, bytes on both sides of 0x80, and names
    // that prefix one another, so ordering edge cases come up often.
    static const std::vector<std::string> stems = {"", "A", "Ann", "Anna", "B", "b", std::string("\0", 1),
                                                   "\x7F", "\x80", "\xE9", "\xE9t\xE9", "Zo\xC3\xAB"};
    std::string name = stems[rng() % stems.size()];
    // One name in three gets 'a', 'b' or 'c' appended, giving sibling keys next to their stem.
    if (rng() % 3 == 0)
        name += char('a' + rng() % 3);
    // About one name in 50 gains 1000 to 2999 extra bytes, so that long keys are exercised.
    if (rng() % 50 == 0)
        name += std::string(1000 + rng() % 2000, 'x');
    return name;
}

TEST(StringIndex, NameIndexMatchesTheReferenceModel)
{
    RunDifferential<SIndexVI_Data>(RandomName, [](std::mt19937& rng) { return std::uintptr_t(rng()); }, 7);
}

TEST(StringIndex, CaptureIndexMatchesTheReferenceModel)
{
    // The keys straddle the 32-bit edge and the top of the word range, and adding 0 to 7 makes
    // close neighbours. Unsigned arithmetic wraps MaxKey plus 3 to 2, so small keys also arise
    // from the top.
    const std::vector<std::uintptr_t> keys = {0, 1, 2, 0x1000, 0x1018, 0x7FFFFFFF, 0x80000000,
                                              0xFFFFFFFF, MaxKey / 2 + 1, MaxKey};
    auto makeKey = [&](std::mt19937& rng) { return keys[rng() % keys.size()] + rng() % 8; };
    // Values are zero to three pairs of letters 'a' to 'k', occasionally followed by 1500 more
    // bytes. Their lengths therefore fall on both sides of the seven-byte edge noted at
    // PackedBytesTest.
    auto makeValue = [](std::mt19937& rng) {
        std::string captures;
        for (unsigned pairs = rng() % 4; pairs > 0; --pairs)
            captures += {char('a' + rng() % 11), char('a' + rng() % 11)};
        if (rng() % 50 == 0)
            captures += std::string(1500, 'c');
        return captures;
    };
    RunDifferential<SIndexIV_Data>(makeKey, makeValue, 11);
}

TEST(StringIndex, NamesSortAsUnsignedBytes)
{
    NameIndex index;
    // Inserted out of order. The walk must follow byte order, so "\x80" and "\xE9" come after "B"
    // because they compare as unsigned.
    for (const char* name : {"B", "Anna", "\xE9", "Ann", "A", "", "\x80"})
        ASSERT_TRUE(index.Insert({name, 1}));
    EXPECT_EQ(Names(index), (std::vector<std::string>{"", "A", "Ann", "Anna", "B", "\x80", "\xE9"}));

    // 0xE9 comes after every byte below 0x80, whichever order they went in.
    NameIndex bytes;
    // 0xE9 goes in first and the 128 bytes 0x7F down to 0 go in after it, so the order cannot come
    // from insertion order.
    ASSERT_TRUE(bytes.Insert({"\xE9", 0}));
    for (int b = 0x7F; b >= 0; --b)
        ASSERT_TRUE(bytes.Insert({std::string(1, char(b)), std::uintptr_t(b)}));
    const auto walked = Walk(bytes);
    // 128 single-byte keys plus the one 0xE9 key make 129.
    ASSERT_EQ(walked.size(), 129u);
    EXPECT_EQ(walked.front().first, std::string(1, '\0'));
    EXPECT_EQ(walked.back().first, "\xE9");
    // Each byte b was stored with value b, so the entry at position i must hold value i.
    for (std::size_t i = 0; i < 128; ++i)
        EXPECT_EQ(walked[i].second, i);
}

TEST(StringIndex, CaptureKeysSortAsUnsignedNumbers)
{
    CaptureIndex index;
    // Inserted in scrambled order; the walk must give 0, 0x7FFFFFFF, 0x80000000, MaxKey.
    for (std::uintptr_t key : {MaxKey, std::uintptr_t(0x80000000), std::uintptr_t(0), std::uintptr_t(0x7FFFFFFF)})
        ASSERT_TRUE(index.Insert({key, "ab"}));
    const auto walked = Walk(index);
    ASSERT_EQ(walked.size(), 4u);
    EXPECT_EQ(walked.front().first, 0u);
    EXPECT_EQ(walked[1].first, 0x7FFFFFFFu);
    EXPECT_EQ(walked.back().first, MaxKey);
}

TEST(StringIndex, PresentKeyIsRefusedAndKeepsItsValue)
{
    NameIndex names;
    ASSERT_TRUE(names.Insert({"Ann", 1}));
    // The second insert is refused; the lookup below shows that value 1 survived.
    EXPECT_FALSE(names.Insert({"Ann", 2}));
    // The value starts at 0, so the 1 read back can only come from the index.
    SIndexVI_Data found{"Ann", 0};
    ASSERT_TRUE(names.Find(found));
    EXPECT_EQ(found.value, 1u);

    CaptureIndex captures;
    ASSERT_TRUE(captures.Insert({0x40, "c5d5"}));
    EXPECT_FALSE(captures.Insert({0x40, "e6"}));
    SIndexIV_Data list{0x40, {}};
    ASSERT_TRUE(captures.Find(list));
    EXPECT_EQ(list.value, "c5d5");
}

TEST(StringIndex, AbsentKeysAndTheEmptyIndex)
{
    CaptureIndex index;
    // "kept" marks the view's value, showing that the failed calls below never overwrite it.
    SIndexIV_Data view{0x40, "kept"};
    CaptureIndex::Position where;
    EXPECT_FALSE(index.First(view, where));
    EXPECT_FALSE(index.Next(view, where));
    EXPECT_FALSE(index.Find(view));
    EXPECT_FALSE(index.Remove(view));
    EXPECT_EQ(view.value, "kept");

    ASSERT_TRUE(index.Insert({0x40, "ab"}));
    // 0x48 is absent even though 0x40 is stored, so Find and Remove must fail without touching the
    // value.
    view.key = 0x48;
    EXPECT_FALSE(index.Find(view));
    EXPECT_FALSE(index.Remove(view));
    EXPECT_EQ(view.value, "kept");
}

TEST(StringIndex, LongStringsAndEmptyStringsAreKept)
{
    const std::string longName(5000, 'N');
    NameIndex names;
    ASSERT_TRUE(names.Insert({longName, 3}));
    ASSERT_TRUE(names.Insert({"", 4}));
    // This key has longName as a prefix, so it must sort after longName.
    ASSERT_TRUE(names.Insert({longName + "x", 5}));
    EXPECT_EQ(Names(names), (std::vector<std::string>{"", longName, longName + "x"}));

    CaptureIndex captures;
    const std::string longList(4000, 'd');
    ASSERT_TRUE(captures.Insert({1, longList}));
    ASSERT_TRUE(captures.Insert({2, ""}));
    SIndexIV_Data view{1, {}};
    ASSERT_TRUE(captures.Find(view));
    EXPECT_EQ(view.value, longList);
    // The view is prefilled with "x" to show that an empty stored value still replaces it.
    view = {2, "x"};
    ASSERT_TRUE(captures.Find(view));
    EXPECT_EQ(view.value, "");
}

TEST(StringIndex, RemovedKeyCanBeInsertedAgain)
{
    // A node's capture list must survive the node's address being used again.
    CaptureIndex index;
    // 200 keys spaced 24 apart are all removed, then every second one is inserted again with "cd";
    // the walk must show only the new values.
    for (std::uintptr_t key = 0; key < 200; ++key)
        ASSERT_TRUE(index.Insert({key * 24, "ab"}));
    for (std::uintptr_t key = 0; key < 200; ++key)
        ASSERT_TRUE(index.Remove({key * 24, {}}));
    EXPECT_TRUE(Walk(index).empty());
    for (std::uintptr_t key = 0; key < 200; key += 2)
        ASSERT_TRUE(index.Insert({key * 24, "cd"}));
    const auto walked = Walk(index);
    ASSERT_EQ(walked.size(), 100u);
    EXPECT_EQ(walked.front(), (std::pair<std::uintptr_t, std::string>{0, "cd"}));
}

TEST(StringIndex, WalkFromFindAndStalePositions)
{
    NameIndex index;
    for (const char* name : {"Ann", "Bo", "Cy", "Di"})
        ASSERT_TRUE(index.Insert({name, 0}));
    SIndexVI_Data view{"Bo", 0};
    NameIndex::Position where;
    // Find with a Position also sets where on the found entry, so Next continues from "Bo".
    ASSERT_TRUE(index.Find(view, where));
    ASSERT_TRUE(index.Next(view, where));
    EXPECT_EQ(view.key, "Cy");
    ASSERT_TRUE(index.Next(view, where));
    EXPECT_EQ(view.key, "Di");
    // At the end Next returns false and leaves view on the last entry.
    EXPECT_FALSE(index.Next(view, where));
    EXPECT_EQ(view.key, "Di");

    // A position taken before a change names nothing afterwards.
    ASSERT_TRUE(index.First(view, where));
    // A successful Remove makes the earlier position stale, and Next then returns false instead of
    // continuing.
    ASSERT_TRUE(index.Remove({"Bo", 0}));
    EXPECT_FALSE(index.Next(view, where));
    ASSERT_TRUE(index.First(view, where));
    ASSERT_TRUE(index.Insert({"Al", 0}));
    EXPECT_FALSE(index.Next(view, where));
    ASSERT_TRUE(index.First(view, where));
    // A refused Insert must not make the position stale; the Next below still moves from "Al" to
    // "Ann".
    EXPECT_FALSE(index.Insert({"Al", 9}));
    EXPECT_TRUE(index.Next(view, where)) << "a refused insertion changes nothing";
    EXPECT_EQ(view.key, "Ann");

    NameIndex other;
    // A position taken from one index is refused by another.
    EXPECT_FALSE(other.Next(view, where));
}

// Values are held packed in a word up to seven bytes and in a block beyond:
// every length across that edge, zero bytes and high bytes come back as given,
// through copies, moves and replacement in the index.
TEST(PackedBytesTest, GivesBackEveryLengthAndByte)
{
    // Lengths 0, 1, 2, 3, 6, 7, 8, 9 and 300 straddle the seven-byte edge, and they include zero
    // bytes and high bytes.
    const std::string texts[] = {"", "a", "cc", std::string("\0\xff\x80", 3), "abcdef", "abcdefg",
                                 "abcdefgh", std::string("\0\0\0\0\0\0\0\0\0", 9), std::string(300, 'x')};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        PackedBytes packed(text);
        EXPECT_EQ(packed.Text(), text);
        PackedBytes copy(packed);
        // Moving out of packed after the copy shows the copy does not depend on its source; packed
        // is not read again.
        PackedBytes moved(std::move(packed));
        EXPECT_EQ(copy.Text(), text);
        EXPECT_EQ(moved.Text(), text);
        PackedBytes assigned(std::string_view("xy"));
        // Copy-assigns over a short value, then move-assigns a longer value over the result.
        assigned = copy;
        EXPECT_EQ(assigned.Text(), text);
        assigned = PackedBytes(std::string_view("a longer text than seven bytes"));
        EXPECT_EQ(assigned.Text(), "a longer text than seven bytes");

        CaptureIndex index;
        // A long value is stored under key 7, then each tested text replaces it; Find must return
        // the replacement, not a mix of the two.
        index.Replace(SIndexIV_Data{7, "long enough to be a block"});
        index.Replace(SIndexIV_Data{7, text});
        SIndexIV_Data view{7, {}};
        ASSERT_TRUE(index.Find(view));
        EXPECT_EQ(view.value, text);
    }
}

} // namespace

