#pragma once

#include "game/node_walk_list.h"

#include <string>

class GameModel;
class SGridFrame;
struct SMoveNode;

// Stepping through comments, the comment search and cycling through line ends.
// Where the stepping stands is the window's: it holds the lists, hands them in
// and empties them whenever the game's nodes or comments change (an empty list
// is made anew from the game on its next use).

// Appends every commented node reachable from the start: a node, then all under
// its alternatives (newest first), then the rest of its line.
void CollectCommentedNodes(GameModel& model, SMoveNode* start, NodeWalkList& into);
// Appends the end of every line reachable from the start: the ends of the
// alternatives met along the line (oldest first, deepest first), then its own end.
void CollectBranchEnds(GameModel& model, SMoveNode* start, NodeWalkList& into);

// Makes the comment list from the root when it is empty; false (after saying so
// under the caption) when the game has no comment.
bool EnsureCommentList(SGridFrame& game, NodeWalkList& comments, const char* caption);
// The next (or previous) commented node of the game, skipping the current node
// unless it is the only one; none (after saying so) when the game has no comment.
SMoveNode* CreateCommentsList(SGridFrame& game, NodeWalkList& comments, bool backward);
// What the find dialogs search the comments for; the text keeps the case it was typed in.
struct CommentSearch {
    std::string text;
    bool matchCase = false;
};
// The next (forward) or previous commented node other than the current one
// whose comment holds the search's text; failures are reported here.
SMoveNode* CmFindNext(SGridFrame& game, NodeWalkList& comments, const CommentSearch& search, bool forward);
// The next (or previous) line end reachable from where the cycling began.
SMoveNode* CycleBranchEnds(SGridFrame& game, NodeWalkList& ends, bool backward);
