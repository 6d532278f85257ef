#pragma once

// One checker for the move tree of a game and the node indexes around it. The
// tests call it after each edit and expect no violation:
//
//   EXPECT_THAT(game_invariants::Check(game), ::testing::IsEmpty());
//   EXPECT_THAT(game_invariants::CheckCollection(model), ::testing::IsEmpty());
//
// The test programs of every build, and the programs of the builds with
// ULMAR_TREE_CHECKS (the sanitizer builds), also run it at the end of every user
// edit of a tree and stop at the first broken one.
//
// The checker searches the indexes, so it must not run inside a caller's index walk.
// A game in the middle of reading (a reader extending an alternative) passes
// reading = true: its current line record may then be any of its records, with
// the insertion point at that record's end.

#include <string>
#include <vector>

class GameModel;
class SGridFrame;
struct SMoveNode;

class SMemoryManager;

namespace game_invariants {

// Whether the address lies in a block of the pool; how many of its slots are in use.
bool InPool(const SMemoryManager& pool, const void* address);
int UsedSlots(const SMemoryManager& pool);

// Every node of the game, each once: the segments of its line records walked
// from their first node. Empty when the records do not hold together.
std::vector<SMoveNode*> NodesOf(SGridFrame& game);

// What is wrong with the game's tree, its line records, its marks and their index entries.
std::vector<std::string> Check(SGridFrame& game, bool reading = false);

// What the model holds beyond the given games: index entries of nodes that are
// in none of them, LineIndex entries of other ids, and used pool slots that no
// node of them accounts for.
std::vector<std::string> CheckModel(GameModel& model, const std::vector<SGridFrame*>& games);

// The model around the games of its collection.
std::vector<std::string> CheckModel(GameModel& model);

// Every game of the collection and the model around them.
std::vector<std::string> CheckCollection(GameModel& model);

} // namespace game_invariants

// Prints what is wrong and aborts when the game's tree does not hold together.
void AssertTreeSound(SGridFrame& game);

namespace game_invariants {

// Whether a user edit checks its tree as it returns: from the start with
// ULMAR_TREE_CHECKS; every test program turns it on before its first test.
#ifdef ULMAR_TREE_CHECKS
inline bool checkAfterEdits = true;
#else
inline bool checkAfterEdits = false;
#endif

} // namespace game_invariants

// Checks the game's tree when the edit that holds it returns, where edits are checked.
class TreeCheckOnExit {
public:
    explicit TreeCheckOnExit(SGridFrame& game, bool wanted = true)
        : game_(wanted && game_invariants::checkAfterEdits ? &game : nullptr)
    {
    }
    ~TreeCheckOnExit()
    {
        if (game_)
            AssertTreeSound(*game_);
    }
    TreeCheckOnExit(const TreeCheckOnExit&) = delete;
    TreeCheckOnExit& operator=(const TreeCheckOnExit&) = delete;

private:
    SGridFrame* game_;
};
