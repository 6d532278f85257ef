#include "game/tree_walk.h"

#include "game/annotations.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/index_walk.h"

#include <algorithm>
#include <utility>

namespace {

struct TreeWalkBranch {
    SMoveNode* first;
    SMoveNode* junction;
};

// One line of the walk still open.
struct TreeWalkFrame {
    TreeWalkFrame(const WalkLine& walkLine, SMoveNode* first) : line(walkLine), node(first) {}

    WalkLine line;
    SMoveNode* node; // the node to visit next; none when the line is done
    SMoveNode* last = nullptr;
    std::vector<TreeWalkBranch> branches; // the variations due before `node`
    std::size_t nextBranch = 0;
};

void TreeWalkAddBranches(GameModel& model, SMoveNode* junction, BranchOrder order,
                         std::vector<TreeWalkBranch>& branches)
{
    for (SMoveNode* first : AlternativeFirsts(model, junction, order))
        branches.push_back({first, junction});
}

bool TreeWalkIsJunction(const SMoveNode* node) { return (node->flags & FlagJunction) != 0; }

class TreeWalkSearch : public TreeVisitor {
public:
    explicit TreeWalkSearch(const std::function<bool(const SMoveNode*)>& found) : found_(found) {}
    WalkStep BeginVariation(const WalkLine&) override { return WalkStep::Go; }
    WalkStep Node(SMoveNode* node, const WalkLine&) override
    {
        if (!found_(node))
            return WalkStep::Go;
        result = node;
        return WalkStep::Stop;
    }
    void EndVariation(const WalkLine&, SMoveNode*) override {}

    const SMoveNode* result = nullptr;

private:
    const std::function<bool(const SMoveNode*)>& found_;
};

} // namespace

std::vector<SMoveNode*> AlternativeFirsts(GameModel& model, const SMoveNode* junction, BranchOrder order)
{
    std::vector<SMoveNode*> firsts;
    for (auto* record : PointersUnder<SBranchDetails>(model.VariationIndex, NodeKey(junction)))
        if (record->first && record->first != junction->next && record->first->prev == junction)
            firsts.push_back(record->first);
    if (order == BranchOrder::OldestFirst)
        std::reverse(firsts.begin(), firsts.end()); // the index gives the newest first
    return firsts;
}

void WalkTree(GameModel& model, const SMoveNode* start, const TreeWalkOrder& order, TreeVisitor& visitor)
{
    if (!start)
        return;
    // The nodes are the model's: the walk hands them on as the model holds them.
    SMoveNode* first = const_cast<SMoveNode*>(start);
    const WalkLine startLine{first, nullptr, 0};
    if (visitor.BeginVariation(startLine) != WalkStep::Go)
        return;
    std::vector<TreeWalkFrame> open;
    open.emplace_back(startLine, first);
    while (!open.empty()) {
        TreeWalkFrame& frame = open.back();
        if (frame.nextBranch < frame.branches.size()) {
            const TreeWalkBranch branch = frame.branches[frame.nextBranch++];
            const WalkLine line{branch.first, branch.junction, frame.line.depth + 1};
            const WalkStep step = visitor.BeginVariation(line);
            if (step == WalkStep::Stop)
                return;
            if (step == WalkStep::Go)
                open.emplace_back(line, branch.first); // `frame` is not used after this
            continue;
        }
        frame.branches.clear();
        frame.nextBranch = 0;
        SMoveNode* node = frame.node;
        if (!node) {
            const WalkLine line = frame.line;
            SMoveNode* last = frame.last;
            open.pop_back();
            visitor.EndVariation(line, last);
            continue;
        }
        const WalkStep step = visitor.Node(node, frame.line);
        if (step == WalkStep::Stop)
            return;
        frame.last = node;
        frame.node = step == WalkStep::Skip ? nullptr : node->next;
        if (!order.variations)
            continue;
        switch (order.place) {
        case BranchPlace::AfterJunction:
            if (TreeWalkIsJunction(node))
                TreeWalkAddBranches(model, node, order.order, frame.branches);
            break;
        case BranchPlace::AfterContinuation: {
            SMoveNode* before = node->prev;
            if (node != frame.line.first && before && TreeWalkIsJunction(before) && before->next == node)
                TreeWalkAddBranches(model, before, order.order, frame.branches);
            if (TreeWalkIsJunction(node) && !node->next)
                TreeWalkAddBranches(model, node, order.order, frame.branches);
            break;
        }
        case BranchPlace::AllBranches:
            if (TreeWalkIsJunction(node)) {
                if (node->next)
                    frame.branches.push_back({node->next, node});
                TreeWalkAddBranches(model, node, order.order, frame.branches);
                frame.node = nullptr;
            }
            break;
        }
    }
}

const SMoveNode* FindInTree(GameModel& model, const SMoveNode* start, bool variations,
                            const std::function<bool(const SMoveNode*)>& found)
{
    TreeWalkSearch search(found);
    WalkTree(model, start, {BranchPlace::AfterJunction, BranchOrder::OldestFirst, variations}, search);
    return search.result;
}
