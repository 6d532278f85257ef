#pragma once

#include "graphics/chess_font.h"
#include "graphics/font_record.h"

#include <QColor>
#include <QFont>
#include <QRect>

class GdiPainter;

// The piece font at one cell height: the chosen chess face when a font of that
// name is installed, otherwise our diagram font, which has the same characters.
class PieceFont {
public:
    PieceFont(const SChessFont& choice, int height);

    // Height h (the whole cell), weight 400, the choice's character set and face, antialiased.
    const LogFont& Record() const { return record_; }
    const QFont& Font() const { return font_; }
    bool UsesChessFace() const { return chessFace_; }

    // One diagram character centred in the cell in the ink colour, on one line.
    void DrawGlyph(GdiPainter& painter, const QRect& cell, char glyph, const QColor& ink) const;

private:
    LogFont record_;
    QFont font_;
    bool chessFace_;
};
