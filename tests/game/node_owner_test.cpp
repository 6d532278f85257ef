// Which game of the list holds a node: its line is followed back to the root.

#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/node_owner.h"
#include "support/recording_reporter.h"
#include "support/pool_nodes.h"

#include <gtest/gtest.h>

namespace {

TEST(NodeOwner, TheGameWhoseRootTheNodesLineReaches)
{
    RecordingReporter reporter;
    GameModel model(reporter);
    model.GameList.push_back(std::make_unique<SGridFrame>(model));
    model.GameList.push_back(std::make_unique<SGridFrame>(model));
    SGridFrame outside(model);

    // A line of two moves with an alternative at its second one, hung below the second game's root.
    PoolNodes nodes(4);
    SMoveNode &first = nodes[0], &second = nodes[1], &alternative = nodes[2];
    first.SetPrev(model.GameList[1]->Root());
    second.SetPrev(&first);
    alternative.SetPrev(&first);
    SMoveNode& stray = nodes[3];
    stray.SetPrev(outside.Root());

    const struct {
        const char* what;
        const SMoveNode* node;
        std::optional<std::size_t> game;
    } cases[] = {
        {"a root", model.GameList[0]->Root(), 0},
        {"the second root", model.GameList[1]->Root(), 1},
        {"a move", &second, 1},
        {"an alternative", &alternative, 1},
        {"a node of no listed game", &stray, std::nullopt},
        {"no node", nullptr, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameIndexOfNode(model, c.node), c.game) << c.what;
    model.GameList.clear();
}

} // namespace
