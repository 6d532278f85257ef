/*
 * Carries out the navigation and line-editing commands on a game frame's move tree. Most commands
 * guard themselves with a TreeCheckOnExit. A deleting command first works out whether the primary
 * position would go, asks through the model's reporter via Confirm, and then calls the frame's
 * tree operations (PromoteLine, DisplayLine, RemoveContinuation, DeleteBranches, DeleteNodes)
 * before releasing empty blocks. Each command returns a TreeEdit telling the window whether to
 * relay the pane, whether nodes were freed and which node to select. A junction's alternatives
 * come from the model's VariationIndex as line records.
 */
#include "game/line_editing.h"

#include "foundation/reporter.h"
#include "game/annotations.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/tree_invariants.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char* const PrimaryLost = "\n\nThe primary position will be deleted by this action.";

// "Warning.\nAbout to <what>." with the primary warning when it applies; true on Yes.
bool Confirm(SGridFrame& game, const char* caption, const std::string& what, bool primaryLost)
{
    // For "truncate" with the primary lost the text reads "Warning.\nAbout to truncate." followed
    // by PrimaryLost and "\n\nDo you wish to continue?".
    const std::string text =
        "Warning.\nAbout to " + what + "." + (primaryLost ? PrimaryLost : "") + "\n\nDo you wish to continue?";
    // Any answer other than Yes counts as No.
    return game.Model().reporter.Report(caption, text, MsgButtons::YesNo, MsgIcon::Warning) == MsgAnswer::Yes;
}

// A junction's line records, newest first or oldest first.
std::vector<SBranchDetails*> RecordsOf(SGridFrame& game, const SMoveNode* junction, bool newestFirst)
{
    // The index yields the records newest first, so oldest first is simply the reverse.
    auto records = game.Model().VariationIndex.ValuesUnder(junction);
    if (!newestFirst)
        std::reverse(records.begin(), records.end());
    return records;
}

// Moves the contents of the records one place towards the front from `from` on,
// the contents at `from` going to the last record.
void RotateRecords(std::vector<SBranchDetails*>& records, std::size_t from)
{
    // Example: records holding a, b, c with from 0 become b, a, c and then b, c, a; the contents
    // before `from` never move.
    for (std::size_t i = from; i + 1 < records.size(); ++i)
        std::swap(*records[i], *records[i + 1]);
}

// A null select keeps the current node, since the freed nodes have already moved the current node
// off themselves.
TreeEdit Freed(SMoveNode* select)
{
    TreeEdit edit;
    edit.relaid = edit.freed = true;
    edit.select = select;
    return edit;
}

} // namespace

std::pair<SMoveNode*, SMoveNode*> FindJunctionAbove(SMoveNode* node)
{
    // `child` trails one step behind `at`, and the walk starts at the node's parent, so the node
    // itself never counts as its own junction.
    for (SMoveNode *child = node, *at = node ? node->Prev() : nullptr; at; child = at, at = at->Prev())
        if (at->flags & FlagJunction)
            return {at, child};
    return {nullptr, nullptr};
}

bool LineHoldsPrimary(const SGridFrame& game, PrimaryPlace place, const SMoveNode* node)
{
    if (!game.Primary())
        return false;
    if (place == PrimaryPlace::OnDisplayedLine) {
        for (const SMoveNode* at = game.Root(); at; at = at->Next())
            if (at == game.Primary())
                return true;
        return false;
    }
    // Climbs from the primary to the root: the node is on that path when it is the primary or one
    // of its ancestors.
    bool onPath = false;
    for (const SMoveNode* at = game.Primary(); at && !onPath; at = at->Prev())
        onPath = at == node;
    return place == PrimaryPlace::OnPathOfNode ? onPath : !onPath;
}

SMoveNode* NextJunction(const SGridFrame& game)
{
    if (!game.Current()->Next())
        return nullptr;
    SMoveNode* at = game.Current()->Next();
    // Stops at the first junction strictly after the current node, or at the last node of the line
    // when there is none.
    while (!(at->flags & FlagJunction) && at->Next())
        at = at->Next();
    return at;
}

SMoveNode* PreviousJunction(const SGridFrame& game)
{
    if (!game.Current()->Prev())
        return nullptr;
    SMoveNode* at = game.Current()->Prev();
    while (!(at->flags & FlagJunction) && at->Prev())
        at = at->Prev();
    return at;
}

TreeEdit GoToNeighbouringBranch(SGridFrame& game, bool newestFirst)
{
    const TreeCheckOnExit check(game);
    const auto [junction, child] = FindJunctionAbove(game.Current());
    // With no junction above the current node nothing changes and the current node stays.
    if (!junction || !child)
        return {};
    std::vector<SBranchDetails*> records = RecordsOf(game, junction, newestFirst);
    if (records.empty())
        return {};
    // The first record in the chosen direction takes the displayed place, and
    // the branch put away goes to the last place of that direction.
    game.PromoteLine(records.front());
    // PromoteLine leaves the front record holding the branch that was displayed, and this rotation
    // moves it to the last place. With oldest-first records [r1, r2] and displayed D, r1 then
    // holds r2's branch and r2 holds D, so repeated calls cycle through every branch.
    RotateRecords(records, 0);
    game.MarkTreeChanged();
    TreeEdit edit;
    edit.relaid = true;
    // The newly displayed continuation becomes current.
    edit.select = junction->Next();
    return edit;
}

TreeEdit PromoteAlternative(SGridFrame& game, SMoveNode* node)
{
    const TreeCheckOnExit check(game);
    TreeEdit edit;
    edit.select = node;
    // An alternative's junction is its first node's parent; the root has none, and the edit then
    // only selects the node.
    SMoveNode* junction = node ? node->Prev() : nullptr;
    if (!junction)
        return edit;
    std::vector<SBranchDetails*> records = RecordsOf(game, junction, false);
    const auto at = std::find_if(records.begin(), records.end(), [node](auto* r) { return r->first == node; });
    // The node is not the start of an alternative here (it is the continuation or lies inside a
    // line), so its line is only brought onto display.
    if (at == records.end()) {
        edit.relaid = ShowLineOf(game, node);
        return edit;
    }
    // The displayed line must run through the junction before its continuation can change.
    game.DisplayLine(junction);
    game.PromoteLine(*at);
    // Rotating from the promoted record's place puts the former continuation last in oldest-first
    // order, which makes it the newest, while the other alternatives keep their order.
    RotateRecords(records, std::size_t(at - records.begin()));
    game.MarkTreeChanged();
    edit.relaid = true;
    return edit;
}

bool ShowLineOf(SGridFrame& game, SMoveNode* node)
{
    // False for a null node, for a node whose line has no record, and for a node already on the
    // root line.
    if (!node || !game.DisplayLine(node))
        return false;
    game.MarkTreeChanged();
    return true;
}

TreeEdit CmTruncate(SGridFrame& game, SMoveNode* node, bool ask)
{
    const TreeCheckOnExit check(game);
    if (!node)
        return {};
    // Everything below the node goes, its alternatives too: so does a primary anywhere below it.
    const bool primaryLost = node != game.Primary() && LineHoldsPrimary(game, PrimaryPlace::OnPathOfNode, node);
    // The question is asked even with `ask` false whenever the primary would be lost.
    if ((primaryLost || ask) && !Confirm(game, "CmTruncate()", "truncate", primaryLost))
        return {};
    // A node off the displayed line is shown first: its line becomes the one that ends at it.
    ShowLineOf(game, node);
    // Branches at the node are freed before its continuation; both runs are freed before empty
    // blocks are released.
    if (node->flags & FlagJunction)
        game.DeleteBranches(node, true);
    if (node->Next())
        game.DeleteNodes(node->Next(), true);
    game.Model().ReleaseEmptyBlocks();
    game.EndCurrentLineAt(node);
    return Freed(node);
}

TreeEdit DeleteCurrentMove(SGridFrame& game)
{
    const TreeCheckOnExit check(game);
    // Only the last node of a line can be deleted this way.
    if (game.Current()->Next()) {
        game.Model().reporter.Report(
            "DeleteCurrentMove()",
            "'Delete Current Move' functionality is available only if the current position is the lowest in the branch.",
            MsgButtons::Ok, MsgIcon::Information);
        return {};
    }
    SMoveNode* previous = game.Current()->Prev();
    if (!previous)
        return {};
    // Below a junction the current node is a whole branch on its own, so the branch is deleted and
    // an alternative takes its place; elsewhere the line is cut at the parent, which may still ask
    // when the primary would go.
    TreeEdit edit = (previous->flags & FlagJunction) ? DeleteBranch(game, game.Current(), false)
                                                     : CmTruncate(game, previous, false);
    if (edit.freed)
        edit.select = previous;
    return edit;
}

TreeEdit DeleteBranch(SGridFrame& game, SMoveNode* node, bool ask)
{
    const TreeCheckOnExit check(game);
    const auto [junction, child] = FindJunctionAbove(node);
    const bool primaryLost = junction && child && LineHoldsPrimary(game, PrimaryPlace::OnPathOfNode, child);
    if (ask && !Confirm(game, "DeleteBranch()", "delete branch", primaryLost))
        return {};
    if (!junction || !child)
        return {};
    GameModel& model = game.Model();
    std::vector<SBranchDetails*> records = RecordsOf(game, junction, false);
    TreeEdit edit = Freed(nullptr);
    // `child` is the displayed continuation here; otherwise it starts one of the junction's
    // alternatives.
    if (child == junction->Next()) {
        if (records.empty()) {
            // A junction bit with no alternative behind it is stale: there is nothing to delete.
            junction->flags &= std::uint8_t(~FlagJunction);
            return {};
        }
        // The oldest alternative takes the place of the deleted continuation.
        game.RemoveContinuation(junction, records.front());
        edit.select = junction->Next();
    } else {
        const SMoveNode* const first = child; // a structured binding cannot be captured by every compiler
        const auto at = std::find_if(records.begin(), records.end(), [first](auto* r) { return r->first == first; });
        if (at == records.end())
            return {};
        model.VariationIndex.RemovePair(junction, *at);
        game.UnregisterLine(*at);
        game.DeleteLineRecord(*at);
        // The alternative just removed was the only one, so the junction is no longer a junction.
        if (records.size() == 1)
            junction->flags &= std::uint8_t(~FlagJunction);
    }
    game.DeleteNodes(child, true);
    model.ReleaseEmptyBlocks();
    return edit;
}

TreeEdit RemoveOffBranches(SGridFrame& game, SMoveNode* node, bool higher)
{
    const TreeCheckOnExit check(game);
    bool primaryLost = false;
    // A primary on the displayed line survives any removal of off-branches, so no loss is reported
    // then.
    if (!LineHoldsPrimary(game, PrimaryPlace::OnDisplayedLine, nullptr)) {
        if (higher) {
            primaryLost = LineHoldsPrimary(game, PrimaryPlace::OffPathOfNode, node);
        } else {
            SMoveNode* junction = node;
            while (junction && !(junction->flags & FlagJunction))
                junction = junction->Next();
            primaryLost = junction && LineHoldsPrimary(game, PrimaryPlace::OnPathOfNode, junction);
        }
    }
    if (!Confirm(game, "RemoveOffBranches()", higher ? "remove higher branching" : "remove lower branching",
                 primaryLost))
        return {};
    bool cleared = false;
    // Higher branching starts at the node's parent, so branches at the node itself stay; lower
    // branching includes the node.
    for (SMoveNode* at = higher ? node->Prev() : node; at; at = higher ? at->Prev() : at->Next())
        if (at->flags & FlagJunction) {
            game.DeleteBranches(at, true);
            cleared = true;
        }
    game.Model().ReleaseEmptyBlocks();
    // When no junction was found nothing was freed and the edit is empty, although the user was
    // still asked.
    return cleared ? Freed(nullptr) : TreeEdit{};
}

TreeEdit CmRemoveNeighbours(SGridFrame& game)
{
    const TreeCheckOnExit check(game);
    SMoveNode* previous = game.Current()->Prev();
    if (!previous || !(previous->flags & FlagJunction))
        return {};
    // Only the branches at the current node's parent go, so the primary is lost only when it lies
    // off the displayed line and below that parent.
    const bool primaryLost = !LineHoldsPrimary(game, PrimaryPlace::OnDisplayedLine, nullptr) && LineHoldsPrimary(game, PrimaryPlace::OnPathOfNode, previous);
    if (!Confirm(game, "CmRemoveNeighbours()", "remove neighbouring branching", primaryLost))
        return {};
    game.DeleteBranches(previous, true);
    game.Model().ReleaseEmptyBlocks();
    return Freed(nullptr);
}

TreeEdit SetPrimary(SGridFrame& game, SMoveNode* node)
{
    const TreeCheckOnExit check(game);
    TreeEdit edit;
    // The pane is relaid only when the primary actually moves, but the tree is marked changed in
    // every case.
    edit.relaid = game.Primary() != node;
    game.SetPrimary(node, true);
    game.MarkTreeChanged();
    return edit;
}

SMoveNode* CmGoToPrimary(SGridFrame& game)
{
    // The returned node is null after the report.
    if (!game.Primary())
        game.Model().reporter.Report("CmGoToPrimary()",
                                     "No position in the game tree is marked as the primary position",
                                     MsgButtons::Ok, MsgIcon::Information);
    return game.Primary();
}
