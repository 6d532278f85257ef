/*
 * Draws outlines as pairs of pixels that straddle the exact line or arc. Each shape steps along
 * its major axis one pixel at a time and computes the exact minor coordinate. It hands that to
 * PutPair, which writes the floor and floor + 1 pixels; with antialias each pixel is blended
 * toward the background on its own side by its distance. Put drops any pixel outside the image.
 */
#include "graphics/smooth_shapes.h"

#include <cmath>
#include <utility>

namespace {

// The colour over the background by share (0..1), rounded per channel.
ColourRef Blend(ColourRef colour, ColourRef background, double share)
{
    // Equal colours skip the arithmetic. Example: a red level of 200 over 100 with share 0.25
    // gives 125.
    if (colour == background)
        return colour;
    auto mix = [share](int c, int b) { return int(std::lround(c * share + b * (1 - share))); };
    return RgbColour(mix(RedOf(colour), RedOf(background)), mix(GreenOf(colour), GreenOf(background)),
                     mix(BlueOf(colour), BlueOf(background)));
}

void Put(QImage& dc, int x, int y, ColourRef colour)
{
    if (x >= 0 && y >= 0 && x < dc.width() && y < dc.height())
        dc.setPixel(x, y, ToQColor(colour).rgb());
}

// The two pixels across position `exact` on the minor axis at `major`; near is the lower one.
void PutPair(bool antialias, QImage& dc, bool steep, int major, double exact, ColourRef colour, ColourRef lowSide,
             ColourRef highSide)
{
    // Example: exact 3.25 writes pixel 3 with 0.75 of the colour and pixel 4 with 0.25, so the
    // nearer pixel is stronger. Without antialias both get the full colour.
    const int low = int(std::floor(exact));
    const double fraction = exact - low;
    const ColourRef first = antialias ? Blend(colour, lowSide, 1 - fraction) : colour;
    const ColourRef second = antialias ? Blend(colour, highSide, fraction) : colour;
    // steep means the major axis is y, so the minor coordinate is x.
    if (steep) {
        Put(dc, low, major, first);
        Put(dc, low + 1, major, second);
    } else {
        Put(dc, major, low, first);
        Put(dc, major, low + 1, second);
    }
}

} // namespace

void DrawSmoothLine(bool antialias, QImage& dc, int x1, int y1, int x2, int y2, ColourRef colour,
                    ColourRef background)
{
    // A zero-length line draws nothing; otherwise the start pixel is first drawn in the plain
    // colour.
    if (x1 == x2 && y1 == y2)
        return;
    Put(dc, x1, y1, colour);
    // Stepping along the axis of greater change keeps the gradient within ±1, so no minor step
    // skips a pixel. Swapping the ends makes the loop run upward.
    const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
    if (steep) {
        std::swap(x1, y1);
        std::swap(x2, y2);
    }
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // Example: (0, 0) to (4, 1) has gradient 0.25; at x = 2 the exact y is 0.5, so rows 0 and 1
    // each take half.
    const double gradient = double(y2 - y1) / (x2 - x1);
    for (int x = x1; x <= x2; ++x)
        PutPair(antialias, dc, steep, x, y1 + gradient * (x - x1), colour, background, background);
}

void DrawSmoothTriangle(bool antialias, QImage& dc, QPoint a, QPoint b, QPoint c, ColourRef colour,
                        ColourRef background)
{
    DrawSmoothLine(antialias, dc, a.x(), a.y(), b.x(), b.y(), colour, background);
    DrawSmoothLine(antialias, dc, b.x(), b.y(), c.x(), c.y(), colour, background);
    DrawSmoothLine(antialias, dc, c.x(), c.y(), a.x(), a.y(), colour, background);
}

void DrawSmoothEllipse(bool antialias, QImage& dc, int left, int top, int right, int bottom, ColourRef colour,
                       ColourRef inner, ColourRef outer)
{
    const double rx = (right - left) / 2.0;
    const double ry = (bottom - top) / 2.0;
    if (rx < 1 || ry < 1)
        return;
    const double cx = (left + right) / 2.0;
    const double cy = (top + bottom) / 2.0;
    // Columns where the arcs are flatter than 45 degrees, rows where they are steeper.
    const double diagonal = std::sqrt(rx * rx + ry * ry);
    // xSplit is the horizontal offset where the arc's slope reaches 45 degrees. Example: rx = ry =
    // 10 gives 7.07, so columns and rows both run from −7 to 7 and meet at the diagonals.
    const double xSplit = rx * rx / diagonal;
    const double ySplit = ry * ry / diagonal;
    for (int dx = int(std::ceil(-xSplit)); dx <= int(std::floor(xSplit)); ++dx) {
        const double offset = ry * std::sqrt(std::max(0.0, 1 - (dx / rx) * (dx / rx)));
        const int x = int(std::lround(cx + dx));
        // On the top arc the lower pixel (smaller y) lies outside, so it blends with outer and the
        // other with inner. The bottom arc reverses them, and the left and right arcs below do the
        // same across x.
        PutPair(antialias, dc, false, x, cy - offset, colour, outer, inner);
        PutPair(antialias, dc, false, x, cy + offset, colour, inner, outer);
    }
    for (int dy = int(std::ceil(-ySplit)); dy <= int(std::floor(ySplit)); ++dy) {
        const double offset = rx * std::sqrt(std::max(0.0, 1 - (dy / ry) * (dy / ry)));
        const int y = int(std::lround(cy + dy));
        PutPair(antialias, dc, true, y, cx - offset, colour, outer, inner);
        PutPair(antialias, dc, true, y, cx + offset, colour, inner, outer);
    }
}
