#pragma once

#include "game/move_text.h"
#include "gamefile/print_options.h"

#include <string>

class GameModel;
class PreviewLines;
class SGridFrame;
struct SMoveNode;

// The document layout of a game (mode 1): the main line as numbered moves,
// variations inline in square brackets, comments and diagrams as lines of
// their own, as the print options ask.
class RTFLayout {
public:
    // `pieceInitials` are the user's letters of the pieces.
    RTFLayout(PreviewLines& lines, const SGridFrame& game, const PrintOptions& options,
              const std::string& pieceInitials);
    RTFLayout(const RTFLayout&) = delete;
    RTFLayout& operator=(const RTFLayout&) = delete;

    // Lays out the root and the tree from it; currentLineOnly leaves the variations out.
    void Layout(bool currentLineOnly);

    // Normalises the blanks of the text of a moves or variation line.
    static void TidyLine(std::string& text);

private:
    class Walk;
    void MainLineNode(SMoveNode* node, int ply, int nodeDepth);
    void VariationNode(SMoveNode* node, int ply, int nodeDepth, bool fresh);
    int FirstPly(const SMoveNode* first, int ply) const;
    bool DiagramDue(const SMoveNode* node, bool endOption) const;
    // One line per non-empty line of the node's comment; false when it made none.
    bool CommentLines(const SMoveNode* node);
    void Tidy();
    void StartVariationLine();

    PreviewLines& lines_;
    const SGridFrame& game_;
    GameModel& model_;
    const PrintOptions& options_;
    const MoveTextOptions moveText_;

    // The working values of the layout.
    bool newLine_ = true;  // the next main-line move opens a line
    bool pending_ = false; // the next variation move opens a line
};
