/*
 * Builds the lines of a preview for its mode: the RTF mode goes to RTFLayout, and the pane and the
 * bookmark box go to PaneLayout, the box along a path that is rebuilt at each Build.
 */
#include "gamefile/preview.h"

#include "game/game_model.h"
#include "game/grid_frame.h"
#include "gamefile/pane_layout.h"
#include "gamefile/rtf_layout.h"

#include <algorithm>

SPreview::SPreview(GameModel& model, PreviewMode mode) : mode_(mode), lines_(model.reporter) {}

void SPreview::BuildPath(const SGridFrame& game)
{
    path_.clear();
    // Runs to the end of the start node's line through Next, then back through Prev, and reverses
    // the result so the path runs root first; the game must have a root.
    SMoveNode* end = startNode_ ? startNode_ : game.Root();
    while (end->Next())
        end = end->Next();
    for (SMoveNode* node = end; node; node = node->Prev())
        path_.push_back(node);
    std::reverse(path_.begin(), path_.end());
}

void SPreview::Build(const SGridFrame& game, const PreviewOptions& options, bool currentLineOnly)
{
    if (mode_ == PreviewBookmark)
        BuildPath(game);
    lines_.Clear();
    if (mode_ == PreviewRTF)
        RTFLayout(lines_, game, printOptions, options.pieceInitials).Layout(currentLineOnly);
    else
        PaneLayout(lines_, game, options.pieceInitials, options.shortNotation)
            .Layout(mode_ == PreviewBookmark ? &path_ : nullptr);
}
