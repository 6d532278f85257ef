#pragma once

#include "graphics/memory_dc.h"

class SGridAttr;

// The cells of a square strip. 0 to 9 are the diagram glyphs " okrp+OKRP" in
// the order of DiagramGlyph; the rest follow.
enum StripCell {
    CellRing = 10,       // the composer's selection ring
    CellMask = 11,       // and its mask
    CellScratch = 12,    // an inverted copy of the selected square
    CellRefugeEmpty = 13,
    CellRefugeKing = 14,
    CellRefugeRook = 15,
    CellRefugeAttacker = 16,
    CellRefugeDefender = 17,
};
constexpr int StripCellCount = 18;

// The inset of the ring and mask cells: 1 for cells of 12 to 35 pixels, 2 up to 59, 3 up to 83.
constexpr int StripMargin(int cellSize) { return (4 * cellSize + 48) / 96; }

// An off-screen strip of 18 square cells in one row, from which every board
// drawing copies its squares. The cell size may be lowered below the size the
// strip was made for: the cells are then drawn in its left part.
class SDynamic_Bitmap {
public:
    // Makes the surface, 18 cells by one, in the screen's format; draws nothing.
    SDynamic_Bitmap(SGridAttr* attributes, int cellSize, bool blackAndWhite);

    SMemoryDC& Surface() { return surface_; }
    const SMemoryDC& Surface() const { return surface_; }
    int CellSize() const { return cellSize_; }
    // No larger than the strip was made for.
    void SetCellSize(int cellSize);
    SGridAttr* Attributes() const { return attributes_; }

private:
    SMemoryDC surface_;
    int cellSize_;
    int madeFor_;
    SGridAttr* attributes_;
    bool blackAndWhite_;
};
