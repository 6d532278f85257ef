#include "game/node_lists.h"

#include "foundation/ascii.h"
#include "foundation/reporter.h"
#include "game/annotations.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/index_walk.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The alternatives of a junction, newest first, without its displayed continuation.
std::vector<SMoveNode*> AlternativeFirsts(GameModel& model, const SMoveNode* junction)
{
    std::vector<SMoveNode*> firsts;
    for (auto* record : PointersUnder<SBranchDetails>(model.VariationIndex, NodeKey(junction)))
        if (record->first && record->first != junction->next)
            firsts.push_back(record->first);
    return firsts;
}

// A walk still to make: from a node along its line, or only the end to append.
struct Pending {
    SMoveNode* node;
    bool endOnly;
};

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   AsciiUpper);
    return text;
}

void Tell(GameModel& model, const char* caption, const std::string& text)
{
    model.reporter.Report(caption, text, MsgButtons::Ok, MsgIcon::Information);
}

// Builds the comment list from the root when it is empty; false (after saying so) when the game has no comment.
bool EnsureCommentList(SGridFrame& game, const char* caption)
{
    GameModel& model = game.Model();
    if (model.commentList.empty()) {
        CollectCommentedNodes(model, game.root);
        model.commentList.ClearCursor();
    }
    if (model.commentList.empty()) {
        Tell(model, caption, "No comments were found in the game tree");
        return false;
    }
    return true;
}

} // namespace

void CollectCommentedNodes(GameModel& model, SMoveNode* start)
{
    // Walks waiting under the one in hand go on a heap stack, never the call stack.
    std::vector<SMoveNode*> pending{start};
    while (!pending.empty()) {
        SMoveNode* node = pending.back();
        pending.pop_back();
        for (; node; node = node->next) {
            if (node->flags & FlagComment)
                model.commentList.push_back(node);
            if (node->flags & FlagJunction) {
                pending.push_back(node->next);
                const std::vector<SMoveNode*> firsts = AlternativeFirsts(model, node);
                pending.insert(pending.end(), firsts.rbegin(), firsts.rend());
                break;
            }
        }
    }
}

void CollectBranchEnds(GameModel& model, SMoveNode* start)
{
    std::vector<Pending> pending{{start, false}};
    while (!pending.empty()) {
        const Pending walk = pending.back();
        pending.pop_back();
        if (walk.endOnly) {
            model.branchEndList.push_back(walk.node);
            continue;
        }
        for (SMoveNode* node = walk.node; node; node = node->next) {
            if (node->flags & FlagJunction) {
                pending.push_back(node->next ? Pending{node->next, false} : Pending{node, true});
                for (SMoveNode* first : AlternativeFirsts(model, node))
                    pending.push_back({first, false});
                break;
            }
            if (!node->next)
                model.branchEndList.push_back(node);
        }
    }
}

SMoveNode* CreateCommentsList(SGridFrame& game, bool backward)
{
    NodeWalkList& list = game.Model().commentList;
    if (!EnsureCommentList(game, "CreateCommentsList()"))
        return nullptr;
    list.Step(backward);
    if (list.AtCursor() != game.current)
        return list.AtCursor();
    list.Step(backward);
    return list.AtCursor();
}

SMoveNode* CmFindNext(SGridFrame& game, bool forward)
{
    GameModel& model = game.Model();
    if (model.searchText.empty())
        return nullptr;
    const std::string wanted = model.matchCase ? model.searchText : Upper(model.searchText);
    if (!EnsureCommentList(game, "FindNext()"))
        return nullptr;
    NodeWalkList& list = model.commentList;
    const bool backward = !forward;
    // A fresh search stands before the first node of its direction, so that it looks at that node first.
    if (!list.HasCursor())
        list.ToEnd(!backward);

    int examined = 0;
    bool currentMatches = false;
    for (std::size_t step = 0; step < list.size(); ++step) {
        list.Step(backward);
        SMoveNode* node = list.AtCursor();
        if (!(node->flags & FlagComment))
            continue;
        ++examined;
        const auto comment = GetComment(model, node);
        if (!comment)
            continue;
        if ((model.matchCase ? std::string(*comment) : Upper(std::string(*comment))).find(wanted) == std::string::npos)
            continue;
        if (node != game.current)
            return node;
        currentMatches = true;
    }
    const std::string count =
        examined == 1 ? "\r\n1 comment was found." : "\r\n" + std::to_string(examined) + " comments were searched.";
    Tell(model, "CmFindNext()",
         "'" + model.searchText + "'\r\n\r\n" +
             (currentMatches ? "Only one occurrence of this string could be found"
                             : "This string could not be found.") +
             count);
    return nullptr;
}

SMoveNode* CycleBranchEnds(SGridFrame& game, bool backward)
{
    NodeWalkList& list = game.Model().branchEndList;
    if (game.current->next)
        list.clear(); // rebuilt from where the user stands
    if (list.empty()) {
        CollectBranchEnds(game.Model(), game.current);
        if (list.empty())
            return nullptr;
    }
    list.Step(backward);
    return list.AtCursor();
}
