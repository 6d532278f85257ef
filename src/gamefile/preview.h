#pragma once

#include "game/move_text.h"
#include "gamefile/preview_lines.h"
#include "gamefile/print_options.h"

#include <cstdint>
#include <string>
#include <vector>

class GameModel;
class SGridFrame;
struct SMoveNode;

// Who reads the layout.
enum PreviewMode { PreviewPane = 0, PreviewRTF = 1, PreviewBookmark = 2 };

// How the user chose to read moves; the window or the export that keeps
// these choices fills them in for each Build.
struct PreviewOptions {
    std::string pieceInitials = std::string(DefaultPieceInitials);
    bool shortNotation = false;           // modes 0 and 2: short notation
};

// A game's move tree as text lines for one reader: the game-tree pane
// (mode 0, PaneLayout), the RTF document (mode 1, RTFLayout) and the
// bookmark move box (mode 2, PaneLayout along a path).
class SPreview {
public:
    SPreview(GameModel& model, PreviewMode mode);
    SPreview(const SPreview&) = delete;
    SPreview& operator=(const SPreview&) = delete;

    // Lays out the game anew; mode 2 shows the line through the node set with
    // SetNode. currentLineOnly leaves the variations out of mode 1.
    void Build(const SGridFrame& game, const PreviewOptions& options, bool currentLineOnly);
    void FreeLines() { lines_.Clear(); }

    SMoveNode* GetNode() const { return startNode_; }
    void SetNode(SMoveNode* node) { startNode_ = node; }
    int Mode() const { return mode_; }
    std::int32_t LineCount() const { return std::int32_t(lines_.Lines().size()); }
    // The lines of the last Build in text order; valid until the next Build or FreeLines.
    const std::vector<SPreviewLine>& Lines() const { return lines_.Lines(); }
    // Mode 2: the nodes from the root to the end of the start node's line.
    const std::vector<SMoveNode*>& Path() const { return path_; }

    // Mode 1 reads these; the export copies the user's record in before Build.
    PrintOptions printOptions;

private:
    void BuildPath(const SGridFrame& game);

    const int mode_;
    SMoveNode* startNode_ = nullptr;
    std::vector<SMoveNode*> path_;
    PreviewLines lines_;
};
