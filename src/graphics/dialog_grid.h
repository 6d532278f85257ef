#pragma once

#include "graphics/memory_dc.h"

#include <array>

class GdiPainter;
class SGridAttr;

// The 2 x 2 sample board of the board display preferences: an empty light
// square, a knight and a man on the dark squares and a black rook, in the
// current colours and chess font.
class SDialogGrid {
public:
    // The cell size follows the dialog's vertical base unit and is always even.
    SDialogGrid(SGridAttr& attributes, int dialogBaseUnitY);

    int CellSize() const { return cellSize_; }
    SMemoryDC& Surface() { return surface_; }

    // Draws the sample into its surface; replaces the attributes' piece font.
    void Render();
    // Copies the sample to (x + margin, y + margin) with a Border line on all four sides.
    void Draw(GdiPainter& dc, int x, int y, int margin) const;

private:
    SGridAttr* attributes_;
    int cellSize_;
    SMemoryDC surface_;
};

// The sample's characters, top-left, bottom-left, top-right, bottom-right: "Chess
// Alpha" (type 0) names the knight H, the other faces N.
constexpr std::array<char, 4> DialogGridGlyphs(int chessFontType)
{
    return {' ', chessFontType == 0 ? 'H' : 'N', 'P', 't'};
}

constexpr int DialogGridCellSize(int dialogBaseUnitY) { return (dialogBaseUnitY * 48 + 10) / 40 * 2; }
