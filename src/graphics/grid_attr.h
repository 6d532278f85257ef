#pragma once

#include "graphics/chess_font.h"
#include "graphics/colour_ref.h"
#include "graphics/gdi_painter.h"
#include "graphics/piece_font.h"

#include <array>
#include <memory>
#include <optional>

class SDynamic_Bitmap;

// The board drawing attributes: five colours with the pens, brushes, derived
// shades and piece font made from them. Pens and brushes do not exist until
// the attributes are rebuilt after the colours were set. The black-and-white
// attributes of an image export have white squares, black glyphs and frames,
// and white frames round the refuge cells.
class SGridAttr {
public:
    // The chess font choice is the application's (none: the default, "Chess Merida").
    explicit SGridAttr(bool blackAndWhite = false, const SChessFont* chessFont = nullptr);

    const SChessFont& ChessFont() const;

    ColourRef GridColour() const { return grid_; }
    ColourRef BorderColour() const { return border_; }
    // Arrows of the last move (1), the next move (2) and the variations (3).
    ColourRef ArrowColour(int which) const { return arrows_[Slot(which)]; }
    void SetGridColour(ColourRef colour) { grid_ = colour; }
    void SetBorderColour(ColourRef colour) { border_ = colour; }
    void SetArrowColour(int which, ColourRef colour) { arrows_[Slot(which)] = colour; }

    ColourRef LightColour() const { return light_; }
    ColourRef DarkColour() const { return dark_; }
    ColourRef RefugeShade() const { return shade_; }

    // After any change of the five colours: every pen and brush, then the derived colours and the shade.
    void RebuildGdiObjects();
    // Light: the Grid colour averaged with white; dark: half of it.
    void MakeDerivedColours();
    void ComputeShade();

    const GdiPen* BorderPen() const { return Made(borderPen_); }
    const GdiPen* GridPen() const { return Made(gridPen_); }
    const GdiPen* LightPen() const { return Made(lightPen_); }
    const GdiPen* DarkPen() const { return Made(darkPen_); }
    const GdiPen* ArrowPen(int which) const { return Made(arrowPens_[Slot(which)]); }
    const GdiBrush* GridBrush() const { return Made(gridBrush_); }
    const GdiBrush* BorderBrush() const { return Made(borderBrush_); }
    const GdiBrush* LightBrush() const { return Made(lightBrush_); }
    const GdiBrush* DarkBrush() const { return Made(darkBrush_); }
    const GdiBrush* ArrowBrush(int which) const { return Made(arrowBrushes_[Slot(which)]); }

    // The chess font at the cell height, replacing the one before.
    void CreatePieceFont(int height);
    const PieceFont* GetPieceFont() const { return pieceFont_.get(); }

    // Draws every cell of the strip at its cell size.
    void RenderSquareStrip(SDynamic_Bitmap& strip);

private:
    static std::size_t Slot(int which) { return std::size_t(which < 1 ? 0 : which > 3 ? 2 : which - 1); }
    template <class T>
    static const T* Made(const std::optional<T>& object)
    {
        return object ? &*object : nullptr;
    }

    std::optional<GdiPen> borderPen_;
    std::optional<GdiBrush> gridBrush_;
    std::array<ColourRef, 3> arrows_{White, White, White};
    std::array<std::optional<GdiPen>, 3> arrowPens_;
    std::array<std::optional<GdiBrush>, 3> arrowBrushes_;
    std::optional<GdiBrush> borderBrush_;
    std::unique_ptr<PieceFont> pieceFont_;
    ColourRef grid_ = 0xDFDFDF;
    ColourRef border_ = 0x800000;
    ColourRef light_ = 0;
    ColourRef dark_ = 0;
    std::optional<GdiPen> lightPen_, darkPen_;
    std::optional<GdiBrush> darkBrush_, lightBrush_;
    ColourRef shade_ = 0;
    std::optional<GdiPen> gridPen_;
    const SChessFont* chessFont_;
    bool blackAndWhite_;
};
