/*
 * Builds the node lists that comment stepping, comment search and line-end cycling move through,
 * and moves their cursors. Each list comes from a tree walk with one of two visitors: one keeps
 * the nodes flagged as commented, the other keeps the last node of each line. A list is built only
 * when it is empty, so its cursor carries on from one call to the next. Failures are reported to
 * the user through the model's reporter, under the caller's caption.
 */
#include "game/node_lists.h"

#include "foundation/ascii.h"
#include "foundation/reporter.h"
#include "game/annotations.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/tree_walk.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Appends the walk's commented nodes; a node comes before all under its alternatives.
class NodeListsCommented final : public TreeVisitor {
public:
    explicit NodeListsCommented(NodeWalkList& list) : list_(list) {}
    WalkStep BeginVariation(const WalkLine&) override { return WalkStep::Go; }
    WalkStep Node(SMoveNode* node, const WalkLine&) override
    {
        // Only the comment flag is checked here; whether the node has comment text is left to the
        // search.
        if (node->flags & FlagComment)
            list_.push_back(node);
        return WalkStep::Go;
    }
    void EndVariation(const WalkLine&, SMoveNode*) override {}

private:
    NodeWalkList& list_;
};

// Appends the last node of every line, once the variations met along it are done.
class NodeListsBranchEnds final : public TreeVisitor {
public:
    explicit NodeListsBranchEnds(NodeWalkList& list) : list_(list) {}
    WalkStep BeginVariation(const WalkLine&) override { return WalkStep::Go; }
    WalkStep Node(SMoveNode*, const WalkLine&) override { return WalkStep::Go; }
    // EndVariation passes in the last node of the line that has just ended.
    void EndVariation(const WalkLine&, SMoveNode* last) override { list_.push_back(last); }

private:
    NodeWalkList& list_;
};

std::string Upper(std::string text)
{
    // Upper-cases both the wanted text and each comment when a search ignores case.
    std::transform(text.begin(), text.end(), text.begin(),
                   AsciiUpper);
    return text;
}

void Tell(GameModel& model, const char* caption, const std::string& text)
{
    model.reporter.Report(caption, text, MsgButtons::Ok, MsgIcon::Information);
}

} // namespace

bool EnsureCommentList(SGridFrame& game, NodeWalkList& comments, const char* caption)
{
    if (comments.empty()) {
        // The list is always built from the root, whatever the current node. A new list has no
        // cursor, so its first Step lands on the head or the tail.
        CollectCommentedNodes(game.Model(), game.Root(), comments);
        comments.ClearCursor();
    }
    if (comments.empty()) {
        Tell(game.Model(), caption, "No comments were found in the game tree");
        return false;
    }
    return true;
}

void CollectCommentedNodes(GameModel& model, SMoveNode* start, NodeWalkList& into)
{
    NodeListsCommented visitor(into);
    // Newest-first alternatives give the order the header describes; branch ends are collected
    // oldest first.
    WalkTree(model, start, {BranchPlace::AfterJunction, BranchOrder::NewestFirst}, visitor);
}

void CollectBranchEnds(GameModel& model, SMoveNode* start, NodeWalkList& into)
{
    NodeListsBranchEnds visitor(into);
    WalkTree(model, start, {BranchPlace::AfterJunction, BranchOrder::OldestFirst}, visitor);
}

SMoveNode* CreateCommentsList(SGridFrame& game, NodeWalkList& list, bool backward)
{
    if (!EnsureCommentList(game, list, "CreateCommentsList()"))
        return nullptr;
    // One step may land on the current node; the second step then moves past it. If that second
    // step wraps back onto the same node, it is the only commented node and is returned anyway.
    list.Step(backward);
    if (list.AtCursor() != game.Current())
        return list.AtCursor();
    list.Step(backward);
    return list.AtCursor();
}

SMoveNode* CmFindNext(SGridFrame& game, NodeWalkList& list, const CommentSearch& search, bool forward)
{
    GameModel& model = game.Model();
    // An empty search returns without a message, before the list is even built.
    if (search.text.empty())
        return nullptr;
    const std::string wanted = search.matchCase ? search.text : Upper(search.text);
    if (!EnsureCommentList(game, list, "FindNext()"))
        return nullptr;
    const bool backward = !forward;
    // A fresh search stands before the first node of its direction, so that it looks at that node first.
    if (!list.HasCursor())
        list.ToEnd(!backward);

    // examined counts the nodes with the comment flag that were looked at; currentMatches records
    // that the current node matched but was passed over.
    int examined = 0;
    bool currentMatches = false;
    // The list is not empty here, since EnsureCommentList returned true. size() steps from the
    // cursor visit each node once and end on the node the cursor started from, so that node is
    // looked at last.
    for (std::size_t step = 0; step < list.size(); ++step) {
        list.Step(backward);
        SMoveNode* node = list.AtCursor();
        if (!(node->flags & FlagComment))
            continue;
        ++examined;
        const auto comment = GetComment(model, node);
        if (!comment)
            continue;
        if ((search.matchCase ? std::string(*comment) : Upper(std::string(*comment))).find(wanted) == std::string::npos)
            continue;
        // A match on the current node is not returned, so the search moves on from where the user
        // stands.
        if (node != game.Current())
            return node;
        currentMatches = true;
    }
    // A single examined comment is reported as found; any other count is reported as searched.
    const std::string count =
        examined == 1 ? "\r\n1 comment was found." : "\r\n" + std::to_string(examined) + " comments were searched.";
    Tell(model, "CmFindNext()",
         "'" + search.text + "'\r\n\r\n" +
             (currentMatches ? "Only one occurrence of this string could be found"
                             : "This string could not be found.") +
             count);
    return nullptr;
}

SMoveNode* CycleBranchEnds(SGridFrame& game, NodeWalkList& list, bool backward)
{
    // When the current node is inside a line, the list is rebuilt from it. When the current node
    // is a line end, for example after an earlier cycle step, the list is kept and the cursor
    // moves on.
    if (game.Current()->Next())
        list.clear(); // rebuilt from where the user stands
    if (list.empty()) {
        CollectBranchEnds(game.Model(), game.Current(), list);
        if (list.empty())
            return nullptr;
    }
    list.Step(backward);
    return list.AtCursor();
}
