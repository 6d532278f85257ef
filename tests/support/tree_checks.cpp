#include "game/tree_invariants.h"

#include <gtest/gtest.h>

namespace {

// Every test program, in every build, checks the tree after each user edit and
// stops at the first broken one.
class TreeChecksOn : public ::testing::Environment {
public:
    void SetUp() override { game_invariants::checkAfterEdits = true; }
};

[[maybe_unused]] ::testing::Environment* const TreeChecksOnEnvironment =
    ::testing::AddGlobalTestEnvironment(new TreeChecksOn);

} // namespace
