/*
 * Tests SIndexV_t keyed by integers with string values. Replace inserts or overwrites one entry
 * per key, Remove returns whether a key was present, and First and Next walk the entries through a
 * Position cursor. A long random run is checked against std::map.
 */
#include "foundation/string_index.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace {

using CaptureIndex = SIndexV_t<SIndexIV_Data>;

// Walks from First until Next returns false, collecting key and value pairs into a map for
// comparison with the model.
std::map<std::uintptr_t, std::string> Contents(const CaptureIndex& index)
{
    std::map<std::uintptr_t, std::string> seen;
    SIndexIV_Data view;
    CaptureIndex::Position where;
    for (bool more = index.First(view, where); more; more = index.Next(view, where))
        seen.emplace(view.key, view.value);
    return seen;
}

// Replace keeps one entry a key whatever order the keys come in: mostly rising,
// as a reader places them, with jumps back and removals between.
TEST(StringIndexReplace, MatchesAMapThroughRisingRunsJumpsAndRemovals)
{
    CaptureIndex index;
    std::map<std::uintptr_t, std::string> model;
    // The fixed seed keeps the sequence of steps the same on every run.
    std::mt19937 rng(7);
    std::uintptr_t key = 1000;
    for (int step = 0; step < 3000; ++step) {
        const unsigned roll = rng() % 10;
        if (roll < 6)
            key += 1 + rng() % 3; // rising
        else if (roll < 8)
            key = 900 + rng() % 300; // a jump back, often onto a present key
        const std::string value(1 + rng() % 20, char('a' + step % 26));
        // Rolls 8 and 9 leave the key unchanged, and roll 9 removes instead of replacing, so a
        // removal targets the last key used. The result must match whether the model erased
        // anything.
        if (roll == 9) {
            ASSERT_EQ(index.Remove(SIndexIV_Data{key, {}}), model.erase(key) == 1) << "step " << step;
            continue;
        }
        index.Replace(SIndexIV_Data{key, value});
        model[key] = value;
    }
    EXPECT_EQ(Contents(index), model);
    SIndexIV_Data view{key, {}};
    EXPECT_EQ(index.Find(view), model.count(key) == 1);
}

TEST(StringIndexReplace, ReplacingAPresentKeyStalesAWalk)
{
    CaptureIndex index;
    index.Replace(SIndexIV_Data{1, "aa"});
    index.Replace(SIndexIV_Data{2, "bb"});
    SIndexIV_Data view;
    CaptureIndex::Position where;
    ASSERT_TRUE(index.First(view, where));
    // Replacing a key during a walk leaves the cursor stale, so Next returns false, yet the index
    // still holds the new value.
    index.Replace(SIndexIV_Data{1, "cc"});
    EXPECT_FALSE(index.Next(view, where));
    EXPECT_EQ(Contents(index), (std::map<std::uintptr_t, std::string>{{1, "cc"}, {2, "bb"}}));
}

} // namespace
