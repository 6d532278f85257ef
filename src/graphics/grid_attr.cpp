/*
 * Holds the board colours and builds from them the pens, brushes, light and dark colours, refuge
 * shade and piece font, then draws the square strip. RebuildGdiObjects must follow any colour
 * change, because pens and brushes are made only there and the accessors return null until then.
 * RenderSquareStrip draws with the current colours and shade, and it replaces the attribute's
 * piece font with one at the strip's cell height.
 */
#include "graphics/grid_attr.h"

#include "graphics/square_strip.h"

namespace {

// ChessFont returns this whenever no font was given, so its reference always refers to a font.
const SChessFont DefaultChessFont{};

// Applies the same function to red, green and blue, then packs the results into one colour.
ColourRef PerChannel(ColourRef colour, int (*channel)(int))
{
    return RgbColour(channel(RedOf(colour)), channel(GreenOf(colour)), channel(BlueOf(colour)));
}

// Where each glyph of the strip goes, in drawing order.
struct StripGlyph {
    int cell;
    char glyph;
};
// Each entry draws its character in the piece font into cell number cell; cells 0 and 10 to 13 get
// no glyph.
constexpr StripGlyph StripGlyphs[] = {
    {5, '+'}, {6, 'O'}, {1, 'o'}, {8, 'R'}, {3, 'r'}, {7, 'K'}, {2, 'k'},
    {9, 'P'}, {4, 'p'}, {14, 'k'}, {15, 'r'}, {16, 'o'}, {17, 'p'},
};

} // namespace

SGridAttr::SGridAttr(bool blackAndWhite, const SChessFont* chessFont)
    : chessFont_(chessFont), blackAndWhite_(blackAndWhite)
{
    // Replaces the default grid and border colours; no pens exist until RebuildGdiObjects is
    // called.
    if (blackAndWhite_) {
        grid_ = White;
        border_ = Black;
    }
}

const SChessFont& SGridAttr::ChessFont() const { return chessFont_ ? *chessFont_ : DefaultChessFont; }

void SGridAttr::RebuildGdiObjects()
{
    for (std::size_t i = 0; i < arrows_.size(); ++i)
        arrowPens_[i] = GdiPen::Solid(arrows_[i]);
    for (std::size_t i = 0; i < arrows_.size(); ++i)
        arrowBrushes_[i] = GdiBrush::Solid(arrows_[i]);
    borderPen_ = GdiPen::Solid(border_);
    borderBrush_ = GdiBrush::Solid(border_);
    gridPen_ = GdiPen::Solid(grid_);
    gridBrush_ = GdiBrush::Solid(grid_);
    // The derived colours come after the grid pen and make pens of their own; the shade reads only
    // grid_.
    MakeDerivedColours();
    ComputeShade();
}

void SGridAttr::MakeDerivedColours()
{
    // These are integer halves: a channel of 223 gives dark 111 and light (446 + 510) / 4 = 239.
    dark_ = PerChannel(grid_, [](int c) { return (2 * c) / 4; });
    light_ = PerChannel(grid_, [](int c) { return (2 * c + 2 * 255) / 4; });
    lightPen_ = GdiPen::Solid(light_);
    lightBrush_ = GdiBrush::Solid(light_);
    darkPen_ = GdiPen::Solid(dark_);
    darkBrush_ = GdiBrush::Solid(dark_);
}

void SGridAttr::ComputeShade()
{
    // In colour mode, red and green are scaled by 30/32, so 223 becomes 6690 >> 5 = 209; in
    // black-and-white, every channel is 255 * 26 >> 5 = 207.
    if (blackAndWhite_) {
        shade_ = PerChannel(White, [](int c) { return (c * 26) >> 5; });
        return;
    }
    // Blue is kept, so the refuges take a cool tint of the squares.
    shade_ = RgbColour((RedOf(grid_) * 30) >> 5, (GreenOf(grid_) * 30) >> 5, BlueOf(grid_));
}

// Frees any earlier font; GetPieceFont then points at the new one.
void SGridAttr::CreatePieceFont(int height) { pieceFont_ = std::make_unique<PieceFont>(ChessFont(), height); }

void SGridAttr::RenderSquareStrip(SDynamic_Bitmap& strip)
{
    const int a = strip.CellSize();
    const int m = StripMargin(a);
    const QColor squares = ToQColor(blackAndWhite_ ? White : grid_);
    const QColor glyphs = ToQColor(blackAndWhite_ ? Black : border_);
    const QColor shade = ToQColor(shade_);
    GdiPainter dc(strip.Surface().Image());

    // Coordinates are left, top, right and bottom: cells 0 to 9 take the square colour and cells
    // 13 to 17 the shade.
    dc.FillRect(0, 0, 10 * a, a, squares);
    dc.FillRect(13 * a, 0, 18 * a, a, shade);

    // Cell 10 is the border colour with a black square inset by the margin.
    dc.FillRect(10 * a, 0, 11 * a, a, ToQColor(border_));
    dc.SelectPen(GdiPen::Solid(Black));
    dc.SelectBrush(GdiBrush::Solid(Black));
    dc.Rectangle(10 * a + m, m, 11 * a - m, a - m);

    // Black pen and brush are still selected, so cell 11 becomes a black square with a white one
    // inset.
    dc.Rectangle(11 * a, 0, 12 * a, a);
    dc.SelectPen(GdiPen::Solid(White));
    dc.SelectBrush(GdiBrush::Solid(White));
    dc.Rectangle(11 * a + m, m, 12 * a - m, a - m);

    // The attribute's font stays at this cell height after the strip is drawn.
    CreatePieceFont(a);
    for (const StripGlyph& g : StripGlyphs)
        pieceFont_->DrawGlyph(dc, QRect(g.cell * a, 0, a, a), g.glyph, glyphs);

    // With the null brush the refuge rectangles are only frames, which leaves the shade and glyphs
    // inside them.
    const GdiBrush oldBrush = dc.SelectBrush(GdiBrush::Null());
    const GdiPen oldPen = dc.Pen();
    // Black-and-white refuges keep the white pen: a white frame on the grey shade.
    const GdiPen* outer = blackAndWhite_ ? nullptr : GridPen();
    const GdiPen* inner = blackAndWhite_ ? nullptr : BorderPen();
    // Each refuge cell gets an outer frame in the grid colour and, one pixel inside it, a frame in
    // the border colour.
    for (int cell = CellRefugeEmpty; cell <= CellRefugeDefender; ++cell) {
        dc.SelectPen(outer);
        dc.Rectangle(cell * a, 0, (cell + 1) * a, a);
        dc.SelectPen(inner);
        dc.Rectangle(cell * a + 1, 1, (cell + 1) * a - 1, a - 1);
    }
    // Restores the brush and the pen that were in effect before the frames were drawn.
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}
