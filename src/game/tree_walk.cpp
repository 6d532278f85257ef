#include "game/tree_walk.h"

#include "game/annotations.h"
#include "game/game_model.h"
#include "game/grid_frame.h"

#include <algorithm>
#include <utility>

namespace {

struct TreeWalkBranch {
    SMoveNode* first;
    SMoveNode* junction;
};

// One line of the walk still open.
struct TreeWalkFrame {
    void Open(const WalkLine& walkLine)
    {
        line = walkLine;
        node = walkLine.first;
        last = nullptr;
        branches.clear();
        nextBranch = 0;
    }

    WalkLine line{};
    SMoveNode* node = nullptr; // the node to visit next; none when the line is done
    SMoveNode* last = nullptr;
    std::vector<TreeWalkBranch> branches; // the variations due before `node`
    std::size_t nextBranch = 0;
};

// The lines open, innermost last. Frames closed stay for reuse with their
// branch lists, so that a walk allocates only as it goes deeper than before.
class TreeWalkStack {
public:
    bool Empty() const { return size_ == 0; }
    TreeWalkFrame& Top() { return frames_[size_ - 1]; }
    void Push(const WalkLine& line)
    {
        if (size_ == frames_.size())
            frames_.emplace_back();
        frames_[size_++].Open(line);
    }
    void Pop() { --size_; }

private:
    std::vector<TreeWalkFrame> frames_;
    std::size_t size_ = 0;
};

// Appends the junction's alternatives, without its continuation and without
// lines that start elsewhere, in the order asked; read straight from the index.
void TreeWalkAddBranches(GameModel& model, SMoveNode* junction, BranchOrder order,
                         std::vector<TreeWalkBranch>& branches)
{
    const std::size_t from = branches.size();
    SIndexIIData entry;
    if (model.VariationIndex.Find(NodeKey(junction), SIndex_t::ModeFirst, entry)) {
        do {
            SMoveNode* first = reinterpret_cast<SBranchDetails*>(entry.value)->first;
            if (first && first != junction->next && first->prev == junction)
                branches.push_back({first, junction});
        } while (model.VariationIndex.FindNext(entry));
    }
    if (order == BranchOrder::OldestFirst)
        std::reverse(branches.begin() + std::ptrdiff_t(from), branches.end()); // the index gives the newest first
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
    std::vector<TreeWalkBranch> branches;
    TreeWalkAddBranches(model, const_cast<SMoveNode*>(junction), order, branches);
    std::vector<SMoveNode*> firsts;
    firsts.reserve(branches.size());
    for (const TreeWalkBranch& branch : branches)
        firsts.push_back(branch.first);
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
    TreeWalkStack open;
    open.Push(startLine);
    while (!open.Empty()) {
        TreeWalkFrame& frame = open.Top();
        if (frame.nextBranch < frame.branches.size()) {
            const TreeWalkBranch branch = frame.branches[frame.nextBranch++];
            const WalkLine line{branch.first, branch.junction, frame.line.depth + 1};
            const WalkStep step = visitor.BeginVariation(line);
            if (step == WalkStep::Stop)
                return;
            if (step == WalkStep::Go)
                open.Push(line); // `frame` is not used after this
            continue;
        }
        frame.branches.clear();
        frame.nextBranch = 0;
        SMoveNode* node = frame.node;
        if (!node) {
            open.Pop();
            visitor.EndVariation(frame.line, frame.last); // the frame stays as it was until reused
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
