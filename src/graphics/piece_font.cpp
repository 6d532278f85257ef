#include "graphics/piece_font.h"

#include "foundation/ascii.h"
#include "graphics/font_device.h"
#include "graphics/gdi_painter.h"
#include "platform/font_check.h"

#include <QPainterPath>
#include <QTransform>

#include <algorithm>

namespace {

struct FallbackPiece {
    char letter;        // the light-square character
    char16_t symbol;    // drawn in the ink
    char16_t twin;      // drawn first in the paper colour
};

// Attackers are black men, defenders white men, the king a white king.
constexpr FallbackPiece FallbackPieces[] = {
    {'o', u'\u265F', u'\u265F'}, // black man
    {'p', u'\u2659', u'\u265F'}, // white man
    {'k', u'\u2654', u'\u265A'}, // white king
    {'r', u'\u2656', u'\u265C'}, // white rook
    {'t', u'\u265C', u'\u265C'}, // black rook
    {'n', u'\u2658', u'\u265E'}, // white knight
    {'h', u'\u2658', u'\u265E'}, // white knight, as "Chess Alpha" names it
};

const FallbackPiece* FindPiece(char glyph)
{
    const char light = AsciiLower(glyph);
    for (const FallbackPiece& piece : FallbackPieces)
        if (piece.letter == light)
            return &piece;
    return nullptr;
}

QPainterPath SymbolPath(char16_t symbol)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(100);
    QPainterPath path;
    path.addText(0, 0, font, QString(QChar(symbol)));
    return path;
}

// One scale for every piece, from the king's height, so the men stay smaller than the king.
double SymbolScale(int cellSize)
{
    static const double kingHeight = SymbolPath(u'\u265A').boundingRect().height();
    return kingHeight > 0 ? cellSize * 0.84 / kingHeight : 1.0;
}

void Hatch(GdiPainter& painter, const QRect& cell, const QColor& ink)
{
    const int size = std::min(cell.width(), cell.height());
    const int spacing = std::max(3, (size + 4) / 8);
    const int thickness = std::max(1, size / 40);
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            if ((x + y) % spacing < thickness)
                painter.FillRect(cell.left() + x, cell.top() + y, cell.left() + x + 1, cell.top() + y + 1, ink);
}

} // namespace

PieceFont::PieceFont(const SChessFont& choice, int height)
{
    record_.height = height;
    record_.weight = WeightNormal;
    record_.charSet = std::uint8_t(choice.charSet);
    record_.quality = QualityAntialiased;
    record_.face = choice.face.substr(0, LogFontFaceSize - 1);
    chessFace_ = IsFontInstalled(QString::fromStdString(record_.face));
    font_ = FontFromLogFont(record_);
}

void PieceFont::DrawGlyph(GdiPainter& painter, const QRect& cell, char glyph, const QColor& ink,
                          const QColor& paper) const
{
    if (!chessFace_) {
        DrawFallbackGlyph(painter, cell, glyph, ink, paper);
        return;
    }
    painter.SelectFont(font_);
    painter.SetTextColour(ink);
    painter.DrawTextCentred(cell, QString(QLatin1Char(glyph)));
}

void DrawFallbackGlyph(GdiPainter& painter, const QRect& cell, char glyph, const QColor& ink, const QColor& paper)
{
    if (glyph == '+' || IsAsciiUpper(glyph))
        Hatch(painter, cell, ink);
    const FallbackPiece* piece = FindPiece(glyph);
    if (!piece)
        return;
    const QPainterPath symbol = SymbolPath(piece->symbol);
    const QPainterPath twin = SymbolPath(piece->twin);
    const QRectF box = symbol.boundingRect();
    const double scale = SymbolScale(std::min(cell.width(), cell.height()));
    QTransform place;
    place.translate(cell.left() + cell.width() / 2.0, cell.top() + cell.height() / 2.0);
    place.scale(scale, scale);
    place.translate(-box.center().x(), -box.center().y());
    const double halo = std::max(1.0, cell.height() / 30.0);
    painter.FillGlyphPath(cell, place.map(twin), paper, halo);
    painter.FillGlyphPath(cell, place.map(symbol), ink);
}
