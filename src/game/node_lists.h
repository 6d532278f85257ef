#pragma once

#include <string>

class GameModel;
class SGridFrame;
struct SMoveNode;

// The lists behind stepping through comments, the comment search and cycling
// through line ends. They live in the model and are rebuilt on the next use
// after any change to a tree or its comments.

// Appends every commented node reachable from the start: a node, then all under
// its alternatives (newest first), then the rest of its line.
void CollectCommentedNodes(GameModel& model, SMoveNode* start);
// Appends the end of every line reachable from the start: the ends of the
// alternatives met along the line (oldest first, deepest first), then its own end.
void CollectBranchEnds(GameModel& model, SMoveNode* start);

// The next (or previous) commented node of the game, skipping the current node
// unless it is the only one; none (after saying so) when the game has no comment.
SMoveNode* CreateCommentsList(SGridFrame& game, bool backward);
// What the find dialogs search the comments for; the text keeps the case it was typed in.
struct CommentSearch {
    std::string text;
    bool matchCase = false;
};
// The next (forward) or previous commented node other than the current one
// whose comment holds the search's text; failures are reported here.
SMoveNode* CmFindNext(SGridFrame& game, const CommentSearch& search, bool forward);
// The next (or previous) line end reachable from where the cycling began.
SMoveNode* CycleBranchEnds(SGridFrame& game, bool backward);
