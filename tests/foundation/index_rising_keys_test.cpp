#include "foundation/index.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::uintptr_t, std::uintptr_t>>;

Pairs Walk(SIndex_t& index)
{
    Pairs seen;
    SIndexIIData e;
    for (bool more = index.FindFirstOrLast(SIndex_t::ModeFirst, e); more; more = index.Step(e))
        seen.emplace_back(e.key, e.value);
    return seen;
}

// Keys that mostly rise, as a reader inserts them, with the last entry removed
// between insertions: the order stays the full order, newest first among equals.
TEST(IndexRisingKeys, RunsOfRisingKeysKeepTheOrderWhateverIsRemovedBetween)
{
    SIndex_t index;
    index.Insert({50, 1});
    index.Insert({10, 2});
    index.Insert({20, 3});
    index.Insert({30, 4});
    index.Insert({30, 5}); // an equal key goes in front
    ASSERT_TRUE(index.RemovePair({30, 5}));
    index.Insert({40, 6});
    ASSERT_TRUE(index.RemoveFirstFound(40, SIndex_t::ModeFirst));
    index.Insert({60, 7}); // past every key
    index.Insert({45, 8}); // below the last one
    index.Insert({46, 9});
    index.Insert({50, 10});
    const int removed = index.RemoveAll(50);
    index.Insert({50, 11});
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(Walk(index), (Pairs{{10, 2}, {20, 3}, {30, 4}, {45, 8}, {46, 9}, {50, 11}, {60, 7}}));
    index.Clear();
    index.Insert({5, 12});
    index.Insert({5, 13});
    EXPECT_EQ(Walk(index), (Pairs{{5, 13}, {5, 12}}));
}

} // namespace
