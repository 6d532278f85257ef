#pragma once

// A fresh game model per test and the games made in it, which go before the model
// does; the invariant checker runs over the one game and the model around them all.

#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/tree_invariants.h"
#include "support/recording_reporter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The position at a node of the game.
inline Board PositionAt(const SGridFrame& game, const SMoveNode* node)
{
    Board board;
    PositionAtNode(game, node, board);
    return board;
}

class ModelFixture : public ::testing::Test {
protected:
    SGridFrame& NewGame()
    {
        games.push_back(std::make_unique<SGridFrame>(model));
        return *games.back();
    }

    // The game's violations and those of the model around all games of the test.
    std::vector<std::string> Violations(SGridFrame& game, bool reading = false)
    {
        std::vector<std::string> found = game_invariants::Check(game, reading);
        std::vector<SGridFrame*> all;
        for (auto& g : games)
            all.push_back(g.get());
        for (std::string& text : game_invariants::CheckModel(model, all))
            found.push_back(std::move(text));
        return found;
    }

    RecordingReporter reporter;
    GameModel model{reporter};
    std::vector<std::unique_ptr<SGridFrame>> games; // after the model: they go first
};
