#pragma once

#include <utility>

class SGridFrame;
struct SMoveNode;

// What a navigation or line edit did, for the window to show it. What it changed
// marked the game, and the game the collection.
struct TreeEdit {
    bool relaid = false;         // the pane's lines must be made again
    bool freed = false;          // nodes were freed (their holders were told: `GameModel::NodesFreed`)
    SMoveNode* select = nullptr; // the node to make current, its line displayed first; none: the current stays
};

// The first junction strictly above the node and the node just below it on
// the way up (the first node of the branch that holds the start); both null
// when no junction lies above.
std::pair<SMoveNode*, SMoveNode*> FindJunctionAbove(SMoveNode* node);

// What LineHoldsPrimary asks of the primary node.
enum class PrimaryPlace {
    OffPathOfNode = 0,   // the node is not on the path from the primary up to the root
    OnPathOfNode = 1,    // the node is on that path (the primary lies at or below it)
    OnDisplayedLine = 2, // the primary is on the displayed line; the node is ignored
};

// Whether the primary node lies where `place` says. False in every case while no primary is set.
bool LineHoldsPrimary(const SGridFrame& game, PrimaryPlace place, const SMoveNode* node);

// The first junction below (above) the current node along its line, else the line end (root); none at the end (root).
SMoveNode* NextJunction(const SGridFrame& game);
SMoveNode* PreviousJunction(const SGridFrame& game);

// The next alternative of the junction above the current node takes the
// displayed place; repeated use visits every branch and comes back.
TreeEdit GoToNeighbouringBranch(SGridFrame& game, bool newestFirst);
// The alternative that starts at the node becomes its junction's displayed
// continuation; the branch that was displayed becomes the newest alternative.
TreeEdit PromoteAlternative(SGridFrame& game, SMoveNode* node);
// Brings the node's line onto the displayed line. That line is the one a save
// writes first, so a change is a change of the tree; true when it changed.
bool ShowLineOf(SGridFrame& game, SMoveNode* node);

// The line-editing commands. Each asks through the model's reporter where the
// user may lose moves; an answer No leaves the game exactly as it was.
TreeEdit DeleteCurrentMove(SGridFrame& game);
TreeEdit CmTruncate(SGridFrame& game, SMoveNode* node, bool ask);
TreeEdit DeleteBranch(SGridFrame& game, SMoveNode* node, bool ask);
TreeEdit RemoveOffBranches(SGridFrame& game, SMoveNode* node, bool higher);
TreeEdit CmRemoveNeighbours(SGridFrame& game);
TreeEdit SetPrimary(SGridFrame& game, SMoveNode* node);
// The primary node, or none after saying that none is set.
SMoveNode* CmGoToPrimary(SGridFrame& game);
