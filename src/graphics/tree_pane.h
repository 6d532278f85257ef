#pragma once

#include "gamefile/preview.h"
#include "graphics/layout_rect.h"
#include "platform/game_text.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <memory>
#include <vector>

class GameModel;
class SGridFrame;
struct SMoveNode;
struct PaneStyle;

// The colours and fonts the pane draws with.
struct PaneLook {
    QFont treeFont, movesFont, highMoveFont, branchFont;
    QColor treeColour, movesColour, highMoveColour, branchColour;
    QColor box1, box2, box3; // pane background, alternatives, highlighted move
    GameTextCodec text;      // how the game's bytes read
    double pixelRatio = 1;   // screen pixels per unit
};

// The game-tree pane: the text lines of the current game (mode 0) or of a
// bookmark's line (mode 2), rendered into a surface of their own that the
// owner copies where it wants it. Keeps the current move in view, scrolls,
// and tells which node lies under a point.
class SBox {
public:
    SBox(GameModel& model, PreviewMode mode);

    LayoutRect rect; // where the owner shows the pane
    bool HasWidth() const { return rect.Width() > 0; }

    // Lays the game out anew with the user's choices of how moves read.
    void Rebuild(const SGridFrame& game, const PreviewOptions& options);
    void ResetScroll()
    {
        topLine_ = 0;
        keepCurrentInView_ = true;
    }
    void ScrollDown(int count) { topLine_ += count; }
    SMoveNode* GetNode() const { return preview_.GetNode(); }
    void SetNode(SMoveNode* node) { preview_.SetNode(node); }
    int TopLine() const { return topLine_; }
    void SetTopLine(int line) { topLine_ = line < 0 ? 0 : line; }

    // Renders the visible rows for the current node into the surface.
    void DrawLines(const SGridFrame& game, const PaneLook& look);
    const QImage& Surface() const { return surface_; }

    // Scrolling as the scroll-bar requests do it.
    enum class Scroll { LineUp, LineDown, PageUp, PageDown, Top, Bottom };
    void OnVScroll(Scroll request);
    // A scroll-bar drag to a top line, and the largest top line the bar offers.
    void ScrollTo(int line);
    int ScrollLimit() const;

    int VisibleCount() const { return visible_; }
    // After a draw: whether the pane follows the current move, and how many
    // visible rows lie below the current move's line (-1: it is not in view).
    bool FollowsCurrent() const { return keepCurrentInView_; }
    int RowsBelowCurrent() const { return currentRow_ < 0 ? -1 : visible_ - 1 - currentRow_; }
    const SPreviewLine* LineAt(int x, int y) const;
    SMoveNode* NodeAt(const SPreviewLine* line, int x) const;
    const SPreview& Preview() const { return preview_; }

    // The labels of a marker line for the node, left to right.
    static std::vector<QString> MarkerLabels(const SGridFrame& game, SMoveNode* node);

private:
    void UpdateMetrics(const PaneLook& look);

    SPreview preview_;
    int mode_;
    QImage surface_;
    int topLine_ = 0;
    bool keepCurrentInView_ = true;
    int visible_ = 0;
    int lineHeight_ = 16;
    int averageWidth_ = 8;
    int movesAverageWidth_ = 8;
    int charsPerLine_ = 80;
    const SPreviewLine* topRecord_ = nullptr;
    int currentRow_ = -1;
};
