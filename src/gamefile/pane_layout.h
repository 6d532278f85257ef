#pragma once

#include "game/move_text.h"
#include "rules/board.h"

#include <string>
#include <vector>

class GameModel;
class PreviewLines;
class SGridFrame;
struct SMoveNode;

// The layout of the game-tree pane (mode 0) and of the bookmark move box
// (mode 2): one line of the tree, two moves a row, comments, results and
// markers on rows of their own, and after each junction a row for the first
// move of each of its alternatives.
class PaneLayout {
public:
    // `pieceInitials` and `shortForm` are the user's choices of how moves read.
    PaneLayout(PreviewLines& lines, const SGridFrame& game, const std::string& pieceInitials, bool shortForm);
    PaneLayout(const PaneLayout&) = delete;
    PaneLayout& operator=(const PaneLayout&) = delete;

    // Lays out the root and the game's main line (mode 0), or the nodes of
    // `path` from the root (mode 2), whose junctions offer the continuation in
    // place of the alternative the path takes.
    void Layout(const std::vector<SMoveNode*>* path);

private:
    class MainLine;
    // One step of the walk down the line: the node at `depth`, the next node of a path.
    void Step(SMoveNode* node, int depth, const SMoveNode* nextOnPath);
    void Alternatives(SMoveNode* junction, int depth, const SMoveNode* nextOnPath);
    std::string AlternativeMove(const SMoveNode* first) const;

    PreviewLines& lines_;
    const SGridFrame& game_;
    GameModel& model_;
    const MoveTextOptions moveText_;
    const bool shortForm_;
    bool box_ = false; // the bookmark move box follows a path

    // The walk runs from the root down one line: its position and ply follow it.
    Board position_{};
    int ply_ = 0;
    bool newLine_ = true;
    bool pending_ = false;
};
