/*
 * Builds the font that draws chess diagram characters at one cell height. The record keeps the
 * requested face, cut to fit, while the drawn font switches to the registered diagram family
 * unless the requested face is found as itself. DrawGlyph selects that font and colour on the
 * painter on each call, so it needs no setup first.
 */
#include "graphics/piece_font.h"

#include "graphics/font_device.h"
#include "graphics/gdi_painter.h"
#include "platform/diagram_font.h"
#include "platform/font_check.h"

PieceFont::PieceFont(const SChessFont& choice, int height)
{
    record_.height = height;
    record_.weight = WeightNormal;
    record_.charSet = std::uint8_t(choice.charSet);
    record_.quality = QualityAntialiased;
    record_.face = choice.face.substr(0, LogFontFaceSize - 1);
    chessFace_ = FindChessFace(QString::fromStdString(record_.face)) == ChessFaceFound::Itself;
    // record_ keeps the requested name even when another family is drawn.
    LogFont drawn = record_;
    if (!chessFace_) {
        RegisterDiagramFont();
        drawn.face = DiagramFontFamily;
    }
    font_ = FontFromLogFont(drawn);
    // A character the face lacks stays empty rather than coming from a text face.
    font_.setStyleStrategy(QFont::StyleStrategy(font_.styleStrategy() | QFont::NoFontMerging));
}

void PieceFont::DrawGlyph(GdiPainter& painter, const QRect& cell, char glyph, const QColor& ink) const
{
    painter.SelectFont(font_);
    painter.SetTextColour(ink);
    painter.DrawTextCentred(cell, QString(QLatin1Char(glyph)));
}
