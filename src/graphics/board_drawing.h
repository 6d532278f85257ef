#pragma once

#include "rules/board.h"

#include <QPoint>

#include <array>
#include <optional>
#include <vector>

class GdiPainter;
class SGridAttr;
class SGridFrame;
class SMemoryDC;
struct SMoveNode;

// What the board drawing reads from the application: the live attributes (whose
// pens draw outlines and arrows, also in a black-and-white image), the drawing
// switches and the main window's square selection.
struct BoardDrawSettings {
    const SGridAttr& attributes;
    bool doUlmarBitmaps = false;    // refuges as cells of the strip, else as outlines
    bool doUlmarDoubleLine = true;  // outlines two lines thick
    bool arrowVariations = false;
    bool arrowLast = false;
    bool arrowNext = false;
    // Valid for this node only; the selected square is given after any flip.
    const SMoveNode* selectionNode = nullptr;
    int selectedColumn = 0;
    int selectedRow = 0;
};

enum ArrowKind { ArrowNextMove = 0, ArrowLastMove = 1, ArrowVariation = 2 };

enum class HeadDirection { Up, Down, Left, Right, UpLeft, UpRight, DownLeft, DownRight };

// A move arrow: two shaft polylines, the second one pixel beside the first, and
// a four-point head at the end of the first.
struct ArrowGeometry {
    std::vector<QPoint> shaft;
    std::vector<QPoint> shaftCopy;
    HeadDirection direction;
    std::array<QPoint, 4> head;
};

// None when the squares are equal or either lies off the board.
std::optional<ArrowGeometry> MoveArrowGeometry(int fromSquare, int toSquare, bool flipped, int x0, int y0, int s);

// Draws the arrow of the node's move in the pen and brush of its kind: the next
// move in Arrow2, the last move in Arrow, a variation in Arrow3.
void DrawMoveArrow(const BoardDrawSettings& settings, GdiPainter& dc, int kind, bool flipped, const SMoveNode* node,
                   int x0, int y0, int s);

// Draws a position with its top-left corner at (x0, y0), s pixels a square,
// copying the squares from the strip (whose scratch cell takes the inverted
// selected square); then, given a game, its refuges and the arrows the settings ask for.
void DrawBoardImage(const BoardDrawSettings& settings, GdiPainter& dc, SMemoryDC& strip, const Board& board,
                    bool squaresOnly, bool showSelection, bool flipped, bool arrows, int x0, int y0, int s,
                    const SGridFrame* game);
