/*
 * Looks up a junction's alternatives in the model's VariationIndex and decides which of them come
 * due after a node, for each BranchPlace. WalkTree calls AddDueBranches for nodes near a junction.
 * The Branch entries it appends to the walk's shared list are the variations the walk opens next.
 */
#include "game/tree_walk.h"

#include "game/annotations.h"
#include "game/game_model.h"
#include "game/grid_frame.h"

#include <algorithm>
#include <utility>

namespace {

using TreeWalkBranch = tree_walk_detail::Branch;

// Appends the junction's alternatives, without its continuation and without
// lines that start elsewhere, in the order asked; read straight from the index.
void TreeWalkAddBranches(GameModel& model, SMoveNode* junction, BranchOrder order,
                         std::vector<TreeWalkBranch>& branches)
{
    const std::size_t from = branches.size();
    model.VariationIndex.ForEachUnder(junction, [junction, &branches](SBranchDetails* record) {
        SMoveNode* first = record->first;
        // A record counts only when its first node hangs off this junction and is not the
        // continuation.
        if (first && first != junction->Next() && first->Prev() == junction)
            branches.push_back({first, junction});
    });
    // Only the entries appended here, from `from` on, are reversed, so the entries of outer lines
    // keep their place.
    if (order == BranchOrder::OldestFirst)
        std::reverse(branches.begin() + std::ptrdiff_t(from), branches.end()); // the index gives the newest first
}

bool TreeWalkIsJunction(const SMoveNode* node) { return (node->flags & FlagJunction) != 0; }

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

bool tree_walk_detail::AddDueBranches(GameModel& model, SMoveNode* node, const Frame& frame,
                                      const TreeWalkOrder& order, std::vector<Branch>& branches)
{
    switch (order.place) {
    case BranchPlace::AfterJunction:
        if (TreeWalkIsJunction(node))
            TreeWalkAddBranches(model, node, order.order, branches);
        return true;
    case BranchPlace::AfterContinuation: {
        SMoveNode* before = node->Prev();
        // The line's own first node is skipped, so a variation's first node does not call up its
        // junction's alternatives again.
        if (node != frame.line.first && before && TreeWalkIsJunction(before) && before->Next() == node)
            TreeWalkAddBranches(model, before, order.order, branches);
        if (TreeWalkIsJunction(node) && !node->Next())
            TreeWalkAddBranches(model, node, order.order, branches);
        return true;
    }
    // The continuation goes in as the first branch, before the alternatives, and the false return
    // ends the junction's line there.
    case BranchPlace::AllBranches:
        if (!TreeWalkIsJunction(node))
            return true;
        if (node->Next())
            branches.push_back({node->Next(), node});
        TreeWalkAddBranches(model, node, order.order, branches);
        return false;
    }
    return true;
}
