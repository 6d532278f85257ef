/*
 * Builds and shows the sample board of the display preferences. The constructor sizes a surface
 * two cells square, Render paints the sample into it, and Draw copies it out with a border. Draw
 * shows only what the last Render painted.
 */
#include "graphics/dialog_grid.h"

#include "graphics/gdi_painter.h"
#include "graphics/grid_attr.h"

// cellSize_ must be set before surface_, which is sized from it. For example a base unit of 16
// gives (768 + 10) / 40 * 2 = 38, so the surface is 76 by 76.
SDialogGrid::SDialogGrid(SGridAttr& attributes, int dialogBaseUnitY)
    : attributes_(&attributes), cellSize_(DialogGridCellSize(dialogBaseUnitY)),
      surface_(nullptr, 0, 2 * cellSize_, 2 * cellSize_)
{
}

void SDialogGrid::Render()
{
    const int c = cellSize_;
    const QColor squares = ToQColor(attributes_->GridColour());
    const QColor glyphs = ToQColor(attributes_->BorderColour());
    GdiPainter dc(surface_.Image());
    dc.FillRect(0, 0, 2 * c, 2 * c, squares);
    attributes_->CreatePieceFont(c);
    const PieceFont& font = *attributes_->GetPieceFont();
    const std::array<char, 4> sample = DialogGridGlyphs(attributes_->ChessFont().type);
    font.DrawGlyph(dc, QRect(0, 0, c, c), sample[0], glyphs);
    font.DrawGlyph(dc, QRect(0, c, c, c), sample[1], glyphs);
    font.DrawGlyph(dc, QRect(c, 0, c, c), sample[2], glyphs);
    font.DrawGlyph(dc, QRect(c, c, c, c), sample[3], glyphs);
    dc.SelectPen(attributes_->BorderPen());
    // Only the top and left edges are drawn here; Draw's fill rectangle reaches one pixel past the
    // surface, which leaves the right and bottom edges in Border colour.
    dc.MoveTo(2 * c - 1, 0);
    dc.LineTo(0, 0);
    dc.LineTo(0, 2 * c);
}

void SDialogGrid::Draw(GdiPainter& dc, int x, int y, int margin) const
{
    const int c = cellSize_;
    const int left = x + margin, top = y + margin;
    dc.FillRect(left, top, left + 2 * c + 1, top + 2 * c + 1, ToQColor(attributes_->BorderColour()));
    dc.BitBlt(left, top, 2 * c, 2 * c, surface_.Image(), 0, 0);
}
