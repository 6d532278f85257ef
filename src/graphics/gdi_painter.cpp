/*
 * Gives a QImage device-context-style drawing through QPainter. Pens and brushes are selected by
 * value and read only when a shape is drawn. Outlines and lines are laid down as solid pixel
 * rectangles rather than stroked paths, and fills exclude their right and bottom edges. The
 * painter begins in the constructor and ends in the destructor. When the image is null or begin
 * fails, active_ stays false and every drawing call returns early, while selections and the
 * current position are still tracked.
 */
#include "graphics/gdi_painter.h"

#include <QPolygonF>

#include <algorithm>
#include <cstdlib>

GdiPainter::GdiPainter(QImage& target) : target_(target)
{
    if (target_.isNull())
        return;
    active_ = painter_.begin(&target_);
    // With antialiasing off, fills and polygons stay on whole pixels; DrawTextCentred turns text
    // antialiasing on for itself.
    if (active_)
        painter_.setRenderHint(QPainter::Antialiasing, false);
}

GdiPainter::~GdiPainter()
{
    if (active_)
        painter_.end();
}

void GdiPainter::ClipTo(const QRect& rect)
{
    if (active_)
        painter_.setClipRect(rect);
}

GdiPen GdiPainter::SelectPen(const GdiPen& pen)
{
    GdiPen previous = pen_;
    pen_ = pen;
    return previous;
}

GdiBrush GdiPainter::SelectBrush(const GdiBrush& brush)
{
    GdiBrush previous = brush_;
    brush_ = brush;
    return previous;
}

void GdiPainter::Pixels(int left, int top, int width, int height, const QColor& colour)
{
    if (active_ && width > 0 && height > 0)
        painter_.fillRect(QRect(left, top, width, height), colour);
}

void GdiPainter::FillRect(int left, int top, int right, int bottom, const QColor& colour)
{
    Pixels(left, top, right - left, bottom - top, colour);
}

void GdiPainter::Rectangle(int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return;
    // With no pen, the brush covers one pixel less each way: (0,0,10,10) fills columns and rows 0
    // to 8.
    if (pen_.null) {
        if (!brush_.null)
            FillRect(left, top, right - 1, bottom - 1, brush_.colour);
        return;
    }
    // With a pen, the fill stops inside the border, and four one-pixel strips then form the
    // outline.
    if (!brush_.null)
        FillRect(left + 1, top + 1, right - 1, bottom - 1, brush_.colour);
    Pixels(left, top, right - left, 1, pen_.colour);
    Pixels(left, bottom - 1, right - left, 1, pen_.colour);
    Pixels(left, top, 1, bottom - top, pen_.colour);
    Pixels(right - 1, top, 1, bottom - top, pen_.colour);
}

void GdiPainter::LinePixels(QPoint from, QPoint to, const QColor& colour)
{
    const int dx = to.x() - from.x(), dy = to.y() - from.y();
    if (dx == 0 && dy == 0)
        return;
    // An axis-aligned run becomes one rectangle that excludes the end point: (5,2) to (2,2) fills
    // x from 3 to 5.
    if (dy == 0) {
        const int left = dx > 0 ? from.x() : to.x() + 1;
        Pixels(left, from.y(), std::abs(dx), 1, colour);
        return;
    }
    if (dx == 0) {
        const int top = dy > 0 ? from.y() : to.y() + 1;
        Pixels(from.x(), top, 1, std::abs(dy), colour);
        return;
    }
    // Steps along the longer axis, the other coordinate rounded half away from the start.
    const int steps = std::max(std::abs(dx), std::abs(dy));
    for (int i = 0; i < steps; ++i) {
        // For (0,0) to (4,2): with 4 steps, x gives 0,1,2,3 and y = (4i+4)/8 gives 0,1,1,2, and
        // the end point (4,2) is not drawn.
        const int x = from.x() + (2 * i * dx + (dx > 0 ? steps : -steps)) / (2 * steps);
        const int y = from.y() + (2 * i * dy + (dy > 0 ? steps : -steps)) / (2 * steps);
        Pixels(x, y, 1, 1, colour);
    }
}

void GdiPainter::LineTo(int x, int y)
{
    const QPoint end(x, y);
    if (!pen_.null)
        LinePixels(current_, end, pen_.colour);
    // The current position moves even when the null pen draws nothing.
    current_ = end;
}

void GdiPainter::Polygon(const QPoint* points, int count)
{
    if (count < 2)
        return;
    if (active_ && !brush_.null) {
        // Integer points stand on pixel centres.
        QPolygonF shape;
        for (int i = 0; i < count; ++i)
            shape << QPointF(points[i].x() + 0.5, points[i].y() + 0.5);
        // Save and restore keep the temporary no-pen brush from reaching later painter calls.
        painter_.save();
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(brush_.colour);
        painter_.drawPolygon(shape, Qt::OddEvenFill);
        painter_.restore();
    }
    if (!pen_.null)
        for (int i = 0; i < count; ++i)
            LinePixels(points[i], points[(i + 1) % count], pen_.colour);
}

void GdiPainter::BitBlt(int x, int y, int width, int height, const QImage& source, int sourceX, int sourceY,
                        RasterOp op)
{
    if (!active_ || width <= 0 || height <= 0)
        return;
    // Source mode copies pixels, alpha included, instead of blending over them; SourceOver is set
    // back at the end.
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    // A block of its own when the source is the very image being drawn on, or is to be inverted.
    if (op == RasterOp::NotSrcCopy || &source == &target_) {
        // Coordinates are logical; a high-density image holds more pixels per unit.
        const qreal ratio = source.devicePixelRatio();
        // Copying first means the draw never reads pixels it is overwriting in the same image.
        QImage block = source.copy(QRectF(sourceX * ratio, sourceY * ratio, width * ratio, height * ratio).toRect());
        if (op == RasterOp::NotSrcCopy)
            block.invertPixels();
        painter_.drawImage(QPoint(x, y), block);
    } else {
        const qreal ratio = source.devicePixelRatio();
        // The source rectangle is in device pixels and the target in logical units, so an image at
        // ratio 2 copies width*2 pixels into width units.
        painter_.drawImage(QRectF(x, y, width, height), source,
                           QRectF(sourceX * ratio, sourceY * ratio, width * ratio, height * ratio));
    }
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void GdiPainter::DrawTextCentred(const QRect& cell, const QString& text)
{
    if (!active_)
        return;
    // The cell's clip, font and pen are set inside save and restore, so they do not narrow or
    // change later drawing.
    painter_.save();
    painter_.setClipRect(cell);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setFont(font_);
    painter_.setPen(textColour_);
    painter_.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter_.restore();
}
