/*
 * Wraps the game's annotation, bookmark, stored-position and composition changes so that each one
 * that alters something ends with MarkTreeEdited. The comment, rating, assessment, result and
 * composition edits go to the model's setters. The bookmark and stored-position edits go to
 * SGridFrame's own methods. The whole-game edits walk every node through ForEachNode, line record
 * by line record along each record's Next() chain.
 */
#include "game/annotation_edits.h"

#include "game/annotations.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/tree_invariants.h"

#include <vector>

namespace {

// Every node of the game, line record by line record.
template <class Visit>
void ForEachNode(SGridFrame& game, Visit visit)
{
    // Takes each line record stored under the game's id and follows its chain from the first node
    // to the end.
    for (auto* record : game.Model().LineIndex.ValuesUnder(game.Id()))
        for (SMoveNode* node = record->first; node; node = node->Next())
            visit(node);
}

} // namespace

void MarkTreeEdited(SGridFrame& game)
{
    // Built before the mark is set, so whatever this object does when it is destroyed happens
    // after MarkTreeChanged, as the function returns.
    const TreeCheckOnExit check(game);
    game.MarkTreeChanged();
}

void EditMoveRating(SGridFrame& game, SMoveNode* node, MoveRating value)
{
    SetMoveRating(game.Model(), node, value);
    MarkTreeEdited(game);
}

void EditAssessment(SGridFrame& game, SMoveNode* node, Assessment value)
{
    SetAssessment(game.Model(), node, value);
    MarkTreeEdited(game);
}

void EditResultMark(SGridFrame& game, SMoveNode* node, GameResult value)
{
    SetResultMark(game.Model(), node, value);
    MarkTreeEdited(game);
}

void EditPrintDiagram(SGridFrame& game, SMoveNode* node, bool set)
{
    if (set)
        node->marks |= MarkPrintDiagram;
    else
        node->marks &= std::uint8_t(~MarkPrintDiagram);
    MarkTreeEdited(game);
}

bool EditComment(SGridFrame& game, SMoveNode* node, const std::string& text)
{
    // Copied into a string first: the view would no longer hold once SetComment changes the
    // comment.
    const auto old = GetComment(game.Model(), node);
    const std::string before = old ? std::string(*old) : std::string();
    game.SetComment(node, text, true);
    // SetComment trims trailing blanks, so "abc  " over an old "abc" compares equal and nothing is
    // marked. A blank text on a node without a comment compares "" with "" and also returns false.
    if (GetComment(game.Model(), node).value_or(std::string_view()) == before)
        return false;
    MarkTreeEdited(game);
    return true;
}

bool RemoveComment(SGridFrame& game, SMoveNode* node)
{
    if (!GetComment(game.Model(), node))
        return false;
    // An empty text removes the entry and clears the node's comment flag.
    StoreComment(game.Model(), node, "");
    MarkTreeEdited(game);
    return true;
}

bool HasComments(SGridFrame& game)
{
    bool found = false;
    // There is no early exit: every node is still visited, but the flag test is skipped once a
    // comment is found.
    ForEachNode(game, [&](SMoveNode* node) { found = found || (node->flags & FlagComment); });
    return found;
}

int RemoveAllComments(SGridFrame& game)
{
    int count = 0;
    ForEachNode(game, [&](SMoveNode* node) {
        if (node->flags & FlagComment) {
            StoreComment(game.Model(), node, "");
            ++count;
        }
    });
    // A game without comments is left unmarked.
    if (count)
        MarkTreeEdited(game);
    return count;
}

void AddBookmarkAt(SGridFrame& game, SMoveNode* node, int number)
{
    game.AddBookmark(node, number);
    MarkTreeEdited(game);
}

bool RemoveBookmarkAt(SGridFrame& game, SMoveNode* node)
{
    if (!game.GetBookmarkNumber(node))
        return false;
    game.DeleteBookmarksOf(node);
    MarkTreeEdited(game);
    return true;
}

void ToggleBookmark(SGridFrame& game, SMoveNode* node)
{
    if (!RemoveBookmarkAt(game, node))
        AddBookmarkAt(game, node, 0);
}

int BookmarkMovesOnSquare(SGridFrame& game, bool playedTo, int square)
{
    // Collected first: a bookmark label replays moves, never while the walk runs.
    std::vector<SMoveNode*> found;
    ForEachNode(game, [&](SMoveNode* node) {
        // Moves that already have a bookmark keep their number and are not counted.
        if (!IsNullMove(node) && (playedTo ? node->to : node->from) == square && !game.GetBookmarkNumber(node))
            found.push_back(node);
    });
    for (SMoveNode* node : found)
        game.AddBookmark(node, 0);
    if (!found.empty())
        MarkTreeEdited(game);
    return int(found.size());
}

int DeleteAllBookmarksEdit(SGridFrame& game)
{
    // A game without bookmarks returns here, before DeleteAllBookmarks marks the tree changed.
    if (game.Bookmarks().empty())
        return 0;
    const int count = game.DeleteAllBookmarks();
    MarkTreeEdited(game);
    return count;
}

int EditStoredPosition(SGridFrame& game, char key, SMoveNode* node)
{
    const int changed = game.SetStoredPosition(key, node);
    // Zero for a key that is not a digit, when there is no node, or when the node already sits in
    // that slot.
    if (changed)
        MarkTreeEdited(game);
    return changed;
}

bool ClearStoredPositionsEdit(SGridFrame& game)
{
    const bool cleared = game.ClearStoredPositions();
    if (cleared)
        MarkTreeEdited(game);
    return cleared;
}

void EditComposition(SGridFrame& game, SMoveNode* node, const FENExtras& position)
{
    StoreComposition(game.Model(), node, position);
    MarkTreeEdited(game);
}
