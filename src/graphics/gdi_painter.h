#pragma once

#include "graphics/colour_ref.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>


// A solid pen one pixel wide, or the stock null pen that draws nothing.
struct GdiPen {
    QColor colour;
    bool null = false;

    static GdiPen Solid(ColourRef colour) { return {ToQColor(colour), false}; }
    static GdiPen Null() { return {QColor(), true}; }
};

// A solid brush, or the stock null brush that fills nothing.
struct GdiBrush {
    QColor colour;
    bool null = false;

    static GdiBrush Solid(ColourRef colour) { return {ToQColor(colour), false}; }
    static GdiBrush Null() { return {QColor(), true}; }
};

enum class RasterOp { SrcCopy, NotSrcCopy };

// Draws on an image with the pixel rules the board drawing was laid out for: a
// rectangle ends before its right and bottom edges, a line stops short of its
// end point, and nothing but glyphs is antialiased. Pens and brushes are
// selected, as on a device context; a fresh painter has a black pen and a white
// brush. A null image takes every call and draws nothing.
class GdiPainter {
public:
    explicit GdiPainter(QImage& target);
    ~GdiPainter();
    GdiPainter(const GdiPainter&) = delete;
    GdiPainter& operator=(const GdiPainter&) = delete;

    // Nothing is drawn outside this rectangle from now on.
    void ClipTo(const QRect& rect);

    // Each returns what was selected before, for selecting it back. A pen or
    // brush that was never made (a null pointer) leaves the current one selected.
    GdiPen SelectPen(const GdiPen& pen);
    GdiPen SelectPen(const GdiPen* pen) { return pen ? SelectPen(*pen) : pen_; }
    GdiBrush SelectBrush(const GdiBrush& brush);
    GdiBrush SelectBrush(const GdiBrush* brush) { return brush ? SelectBrush(*brush) : brush_; }
    const GdiPen& Pen() const { return pen_; }
    const GdiBrush& Brush() const { return brush_; }

    void SetTextColour(const QColor& colour) { textColour_ = colour; }
    void SelectFont(const QFont& font) { font_ = font; }

    // Fills [left, right) x [top, bottom).
    void FillRect(int left, int top, int right, int bottom, const QColor& colour);
    // Outline in the pen over [left, right) x [top, bottom), inside in the brush;
    // with the null pen the filled area loses its last column and row.
    void Rectangle(int left, int top, int right, int bottom);
    void MoveTo(int x, int y) { current_ = QPoint(x, y); }
    // From the current position up to, not including, the end point, which becomes current.
    void LineTo(int x, int y);
    // Inside in the brush, then every edge in the pen, so the corners are drawn.
    void Polygon(const QPoint* points, int count);
    void BitBlt(int x, int y, int width, int height, const QImage& source, int sourceX, int sourceY,
                RasterOp op = RasterOp::SrcCopy);
    // One line of text centred both ways in the cell, clipped to it, on a transparent background.
    void DrawTextCentred(const QRect& cell, const QString& text);

private:
    void Pixels(int left, int top, int width, int height, const QColor& colour);
    void LinePixels(QPoint from, QPoint to, const QColor& colour);

    QImage& target_;
    QPainter painter_;
    bool active_ = false;
    GdiPen pen_ = GdiPen::Solid(Black);
    GdiBrush brush_ = GdiBrush::Solid(White);
    QColor textColour_ = Qt::black;
    QFont font_;
    QPoint current_;
};
