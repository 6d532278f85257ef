#pragma once

#include <functional>
#include <vector>

class GameModel;
struct SMoveNode;

// One walk of a game's move tree for everything that visits its lines in order:
// the writers, the layouts and the node lists. The lines still open are kept on
// a list of the walk's own, never on the call stack, so variations may nest as
// deep as memory allows.

// Where a junction's alternatives come in the walk.
enum class BranchPlace {
    // The junction, its alternatives, then its continuation.
    AfterJunction,
    // The junction, the first node of its continuation, the alternatives, then
    // the rest of the continuation. A junction whose continuation was cut off
    // has them right after itself.
    AfterContinuation,
    // The junction, then its continuation and its alternatives, each as a
    // variation: the junction's line ends with them.
    AllBranches,
};

enum class BranchOrder { OldestFirst, NewestFirst };

struct TreeWalkOrder {
    BranchPlace place = BranchPlace::AfterContinuation;
    BranchOrder order = BranchOrder::OldestFirst;
    bool variations = true; // false: the start line alone, no alternative looked up
};

// What a visitor asks of the walk after a step.
enum class WalkStep {
    Go,   // on as usual
    Skip, // from BeginVariation: pass over the variation; from Node: the line ends after the node's variations
    Stop, // end the walk at once, without further steps
};

struct WalkLine {
    SMoveNode* first;    // the line's first node
    SMoveNode* junction; // the junction it branches from; none for the line the walk starts with
    int depth;           // 0 for the start line, 1 for its variations, ...
};

class TreeVisitor {
public:
    virtual ~TreeVisitor() = default;
    virtual WalkStep BeginVariation(const WalkLine& line) = 0;
    virtual WalkStep Node(SMoveNode* node, const WalkLine& line) = 0;
    // After the line's last node and all of its variations; `last` is the last node visited.
    virtual void EndVariation(const WalkLine& line, SMoveNode* last) = 0;
};

// Walks the line from `start` and every line reached from it: BeginVariation
// for the start line too (depth 0), Node for each node in line order, its
// variations where the order places them, EndVariation when a line is done.
void WalkTree(GameModel& model, const SMoveNode* start, const TreeWalkOrder& order, TreeVisitor& visitor);

// The first nodes of a junction's alternatives, without its continuation and
// without lines that start elsewhere, in the order asked.
std::vector<SMoveNode*> AlternativeFirsts(GameModel& model, const SMoveNode* junction, BranchOrder order);

// The first node of the walk from `start` (in the order AfterJunction, oldest
// first; with variations or the start line alone) for which `found` holds, or none.
const SMoveNode* FindInTree(GameModel& model, const SMoveNode* start, bool variations,
                            const std::function<bool(const SMoveNode*)>& found);
