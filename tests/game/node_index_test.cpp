/*
 * Tests NodeIndex, which holds several values per move node, and GameIndex, which does the same
 * keyed by game id. Each test fills an index using PoolNodes or plain ids. It then checks the
 * order values come back in, removal of a single key-value pair and of a whole key, and that
 * lookups miss cleanly.
 */
#include "game/node_index.h"

#include "game/move_node.h"
#include "support/pool_nodes.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Only the record's address is stored. The number just keeps records distinct.
struct NodeIndexRecord {
    int number;
};

TEST(NodeIndexTest, GivesTheValuesOfANodeNewestFirstAndRemovesOnePair)
{
    PoolNodes nodes(2);
    NodeIndexRecord a{1}, b{2}, c{3};
    NodeIndex<NodeIndexRecord*> index;
    index.Insert(&nodes[0], &a);
    index.Insert(&nodes[1], &c);
    // b is inserted under node 0 after a, so newest-first order gives b then a, and Find returns
    // b.
    index.Insert(&nodes[0], &b);

    EXPECT_EQ(index.ValuesUnder(&nodes[0]), (std::vector<NodeIndexRecord*>{&b, &a}));
    NodeIndexRecord* found = nullptr;
    ASSERT_TRUE(index.Find(&nodes[0], found));
    EXPECT_EQ(found, &b);

    // RemovePair needs both the key and the value to match.
    EXPECT_FALSE(index.RemovePair(&nodes[1], &a)) << "a value under another node is no pair";
    EXPECT_TRUE(index.RemovePair(&nodes[0], &b));
    EXPECT_EQ(index.ValuesUnder(&nodes[0]), (std::vector<NodeIndexRecord*>{&a}));
    EXPECT_EQ(index.ValuesUnder(&nodes[1]), (std::vector<NodeIndexRecord*>{&c}));

    // RemoveAll returns how many values it removed, 1 here because b was already gone.
    EXPECT_EQ(index.RemoveAll(&nodes[0]), 1);
    EXPECT_FALSE(index.Has(&nodes[0]));
    EXPECT_TRUE(index.Has(&nodes[1]));
}

TEST(NodeIndexTest, HandsBackTheNodeAndTheCodeOfEveryEntryInKeyOrder)
{
    PoolNodes nodes(3);
    NodeIndex<int> index;
    // Insertion is out of order, yet ForEach reports the entries as nodes 0, 1, 2.
    index.Insert(&nodes[2], 6);
    index.Insert(&nodes[0], 1);
    index.Insert(&nodes[1], 3);

    std::vector<std::pair<SMoveNode*, int>> seen;
    index.ForEach([&seen](SMoveNode* node, int code) { seen.emplace_back(node, code); });
    const std::vector<std::pair<SMoveNode*, int>> expected{{&nodes[0], 1}, {&nodes[1], 3}, {&nodes[2], 6}};
    EXPECT_EQ(seen, expected);

    int code = 0;
    // A null key finds nothing.
    EXPECT_FALSE(index.Find(nullptr, code));
    EXPECT_EQ(code, 0) << "nothing found leaves the value alone";
}

TEST(NodeIndexTest, KeepsTheEntriesOfEachGameApart)
{
    NodeIndexRecord a{1}, b{2};
    GameIndex<NodeIndexRecord*> index;
    index.Insert(7, &a);
    index.Insert(12, &b);

    std::vector<std::int32_t> ids;
    index.ForEach([&ids](std::int32_t id, NodeIndexRecord*) { ids.push_back(id); });
    EXPECT_EQ(ids, (std::vector<std::int32_t>{7, 12}));
    EXPECT_EQ(index.ValuesUnder(12), (std::vector<NodeIndexRecord*>{&b}));
    // An id with no entries gives an empty vector rather than failing.
    EXPECT_TRUE(index.ValuesUnder(8).empty());
}

} // namespace
