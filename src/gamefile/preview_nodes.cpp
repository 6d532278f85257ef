/*
 * Node queries shared by the move-tree layouts, and the opening lines that every layout writes for
 * the root. LayoutRoot drives PreviewLines through pairs of Finish and Start calls, so it runs
 * before the layout starts lines of its own.
 */
#include "gamefile/preview_nodes.h"

#include "game/annotations.h"
#include "game/grid_frame.h"
#include "gamefile/preview_lines.h"

#include <algorithm>

std::string ResultField(GameResult result, bool centred)
{
    const ResultTexts* texts = TextsOf(result);
    if (!texts)
        return {};
    const std::size_t width = centred ? 7 : 5;
    // room is the padding left after the score, and it is zero when the score is as wide as the
    // field or wider. For example, a 3-character score centred in 7 gives room 4: 2 blanks before
    // it and 2 after.
    const std::size_t room = width - std::min(width, texts->score.size());
    const std::size_t before = centred ? room / 2 : 0;
    return std::string(before, ' ').append(texts->score).append(room - before, ' ');
}

int PlyAfter(GameModel& model, const SMoveNode* node, int ply)
{
    // A composition node resets the count to its own ply only when it has stored composition data.
    // Any other node passes the running ply through unchanged.
    if ((node->marks & MarkComposition) && GetComposition(model, node))
        return PlyOfNode(model, node);
    return ply;
}

bool HasBookmark(const SGridFrame& game, const SMoveNode* node) { return game.GetBookmarkNumber(node).has_value(); }

bool HasMarkers(const SGridFrame& game, const SMoveNode* node)
{
    return (node->marks & (MarkPrintDiagram | MarkComposition | MarkStoredPosition)) || node == game.Primary() ||
           HasBookmark(game, node);
}

int CountLineNodes(const SMoveNode* node)
{
    int count = 0;
    for (; node; node = node->Next())
        ++count;
    return count;
}

void LayoutRoot(PreviewLines& lines, const SGridFrame& game, SMoveNode* root, const std::vector<std::string>* comment)
{
    // first stays true until a line is started here. The first comment piece then needs no Finish
    // of its own, and the closing Finish runs only if some line was opened.
    bool first = true;
    if (HasMarkers(game, root)) {
        lines.Finish();
        first = false;
        lines.Start(PreviewLineKind::Marker, {}, root);
    }
    if (comment) {
        lines.Finish();
        for (const std::string& piece : *comment) {
            if (piece.empty())
                continue;
            if (first)
                first = false;
            else
                lines.Finish();
            lines.Start(PreviewLineKind::Comment, piece, root);
        }
    }
    // With no marker and only empty pieces, nothing was started, so nothing is closed.
    if (!first)
        lines.Finish();
}
