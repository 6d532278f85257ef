#pragma once

#include "graphics/chess_font.h"
#include "graphics/font_record.h"

#include <QColor>
#include <QFont>
#include <QRect>

class GdiPainter;

// The piece font at one cell height. When the chosen chess face is installed its
// characters draw the cells; otherwise our own glyphs draw the same characters:
// hatching for a dark square (upper case and "+"), and the chess symbols of
// DejaVu Sans for the pieces, each over a solid twin so that the hatching does
// not show through a white piece.
class PieceFont {
public:
    PieceFont(const SChessFont& choice, int height);

    // Height h (the whole cell), weight 400, the choice's character set and face, antialiased.
    const LogFont& Record() const { return record_; }
    const QFont& Font() const { return font_; }
    bool UsesChessFace() const { return chessFace_; }

    // One diagram character centred in the cell in the ink colour; the paper
    // colour is the cell's background, which fills the white pieces.
    void DrawGlyph(GdiPainter& painter, const QRect& cell, char glyph, const QColor& ink, const QColor& paper) const;

private:
    LogFont record_;
    QFont font_;
    bool chessFace_;
};

// Our own drawing of a diagram character: ' ' and '+' empty squares, "okrpt" and
// "nh" pieces on a light square, their upper-case forms on a dark one.
void DrawFallbackGlyph(GdiPainter& painter, const QRect& cell, char glyph, const QColor& ink, const QColor& paper);
