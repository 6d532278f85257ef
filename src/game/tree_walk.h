#pragma once

#include "game/move_node.h"

#include <cstddef>
#include <vector>

class GameModel;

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

namespace tree_walk_detail {

struct Branch {
    SMoveNode* first;
    SMoveNode* junction;
};

// One line of the walk still open. Its variations still due are the entries
// from `nextBranch` to the end of the walk's branch list: a line opened inside
// one of them has taken its own off that list again before this line goes on.
struct Frame {
    WalkLine line;
    SMoveNode* node; // the node to visit next; none when the line is done
    SMoveNode* last; // the node visited last
    std::size_t branchesFrom;
    std::size_t nextBranch;
};

// Whether variations may be due after the node: a junction is at hand.
inline bool JunctionNear(const SMoveNode* node)
{
    return (node->flags & FlagJunction) || (node->Prev() && (node->Prev()->flags & FlagJunction));
}

// Appends the variations due after the node of the frame's line; false when
// the line ends with them.
bool AddDueBranches(GameModel& model, SMoveNode* node, const Frame& frame, const TreeWalkOrder& order,
                    std::vector<Branch>& branches);

} // namespace tree_walk_detail

// Walks the line from `start` and every line reached from it: BeginVariation
// for the start line too (depth 0), Node for each node in line order, its
// variations where the order places them, EndVariation when a line is done.
// The visitor's class is final, so that its steps are called directly.
template <class Visitor>
void WalkTree(GameModel& model, const SMoveNode* start, const TreeWalkOrder& order, Visitor& visitor)
{
    if (!start)
        return;
    // The nodes are the model's: the walk hands them on as the model holds them.
    SMoveNode* first = const_cast<SMoveNode*>(start);
    const WalkLine startLine{first, nullptr, 0};
    if (visitor.BeginVariation(startLine) != WalkStep::Go)
        return;
    std::vector<tree_walk_detail::Frame> open;
    std::vector<tree_walk_detail::Branch> branches;
    open.push_back({startLine, first, nullptr, 0, 0});
    while (!open.empty()) {
        tree_walk_detail::Frame& frame = open.back();
        if (frame.nextBranch < branches.size()) {
            const tree_walk_detail::Branch branch = branches[frame.nextBranch++];
            const WalkLine line{branch.first, branch.junction, frame.line.depth + 1};
            const WalkStep step = visitor.BeginVariation(line);
            if (step == WalkStep::Stop)
                return;
            if (step == WalkStep::Go) // `frame` is not used after this
                open.push_back({line, line.first, nullptr, branches.size(), branches.size()});
            continue;
        }
        branches.resize(frame.branchesFrom);
        frame.nextBranch = frame.branchesFrom;
        // The line's nodes, up to one with variations due after it.
        for (;;) {
            SMoveNode* node = frame.node;
            if (!node) {
                const WalkLine line = frame.line;
                SMoveNode* last = frame.last;
                open.pop_back();
                visitor.EndVariation(line, last);
                break;
            }
            const WalkStep step = visitor.Node(node, frame.line);
            if (step == WalkStep::Stop)
                return;
            frame.last = node;
            frame.node = step == WalkStep::Skip ? nullptr : node->Next();
            if (order.variations && tree_walk_detail::JunctionNear(node)) {
                if (!tree_walk_detail::AddDueBranches(model, node, frame, order, branches))
                    frame.node = nullptr;
                if (frame.nextBranch < branches.size())
                    break;
            }
        }
    }
}

// The first nodes of a junction's alternatives, without its continuation and
// without lines that start elsewhere, in the order asked.
std::vector<SMoveNode*> AlternativeFirsts(GameModel& model, const SMoveNode* junction, BranchOrder order);
