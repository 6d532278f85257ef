// The pixel operations of a surface: cropping, colour floods, channel swaps and turned copies.

#include "foundation/reporter.h"
#include "graphics/memory_dc.h"

#include <algorithm>

namespace {

const char* const NotDepth24 = "SMemoryDC object needs to be a DIB section with depth 24";

// The top byte is ignored; a pixel counts as white only when all three colour channels are 255.
bool IsWhite(QRgb pixel) { return (pixel & 0xFFFFFF) == 0xFFFFFF; }

} // namespace

// Finds the box around all non-white pixels, grows it by border on each side clipped to the image,
// and moves it to the top-left corner of a white field. The image keeps its size; the result is
// the box's size, or 0 × 0 when nothing moved. Example: 100 × 50 with content in x 10..19 and y
// 5..9, with border 2, gives x 8..21 and y 3..11, size 14 × 9.
QSize SMemoryDC::CropToContent(int border)
{
    if (image_.isNull())
        return QSize(0, 0);
    const int width = image_.width();
    const int height = image_.height();
    // Starting inverted lets the first non-white pixel set all four edges.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!IsWhite(image_.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // Nothing but white: there is no box to move.
    if (right < 0)
        return QSize(0, 0);
    border = std::max(border, 0);
    left = std::max(left - border, 0);
    top = std::max(top - border, 0);
    right = std::min(right + border, width - 1);
    bottom = std::min(bottom + border, height - 1);
    const int boxWidth = right - left + 1;
    const int boxHeight = bottom - top + 1;
    // A box that already covers the whole image leaves the image unchanged.
    if (boxWidth == width && boxHeight == height)
        return QSize(0, 0);
    // The box is copied out before the fill, since filling with white first would erase it.
    const QImage box = image_.copy(left, top, boxWidth, boxHeight);
    image_.fill(Qt::white);
    for (int y = 0; y < boxHeight; ++y)
        for (int x = 0; x < boxWidth; ++x)
            image_.setPixel(x, y, box.pixel(x, y));
    return QSize(boxWidth, boxHeight);
}

bool SMemoryDC::FloodColour(Reporter& reporter, bool replaceBlack, ColourRef from, ColourRef to)
{
    // The loops step 3 bytes a pixel, which only a 24-bit surface matches.
    if (depth_ != 24 || image_.isNull()) {
        reporter.Report("SMemoryDC::FloodColour()", NotDepth24);
        return false;
    }
    // The colours are laid out blue, green, red so they compare directly with the scanline bytes.
    const std::uint8_t fromBytes[3] = {std::uint8_t(BlueOf(from)), std::uint8_t(GreenOf(from)),
                                       std::uint8_t(RedOf(from))};
    const std::uint8_t toBytes[3] = {std::uint8_t(BlueOf(to)), std::uint8_t(GreenOf(to)), std::uint8_t(RedOf(to))};
    for (int y = 0; y < image_.height(); ++y) {
        std::uint8_t* pixel = image_.scanLine(y);
        for (int x = 0; x < image_.width(); ++x, pixel += 3) {
            // Only exact matches change colour; with replaceBlack every other pixel turns black,
            // leaving a two-colour picture.
            if (std::equal(pixel, pixel + 3, fromBytes))
                std::copy(toBytes, toBytes + 3, pixel);
            else if (replaceBlack)
                std::fill(pixel, pixel + 3, 0);
        }
    }
    return true;
}

// Swaps the first and third byte of each 3-byte pixel in place, so applying it twice restores the
// image.
bool SMemoryDC::SwapRedBlue(Reporter& reporter)
{
    if (depth_ != 24 || image_.isNull()) {
        reporter.Report("SMemoryDC::SwapRedBlue()", NotDepth24);
        return false;
    }
    for (int y = 0; y < image_.height(); ++y) {
        std::uint8_t* pixel = image_.scanLine(y);
        for (int x = 0; x < image_.width(); ++x, pixel += 3)
            std::swap(pixel[0], pixel[2]);
    }
    return true;
}

std::unique_ptr<SMemoryDC> RotatedCopy(int turn, const SMemoryDC* reference, const SMemoryDC& source, int x, int y,
                                       int width, int height)
{
    // Any int works: −1 becomes 3 and 5 becomes 1.
    turn = ((turn % 4) + 4) % 4;
    const bool across = turn == 1 || turn == 3;
    // Quarter turns swap width and height; the new surface takes its format from reference.
    auto result = std::make_unique<SMemoryDC>(reference, 0, across ? height : width, across ? width : height);
    // When either surface is invalid, the result comes back undrawn.
    if (!result->IsValid() || !source.IsValid())
        return result;
    // RGB32 makes pixel() return the full colour whatever the source format.
    const QImage block = source.Image().copy(x, y, width, height).convertToFormat(QImage::Format_RGB32);
    QImage& target = result->Image();
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const QRgb pixel = block.pixel(column, row);
            switch (turn) {
            case 0: target.setPixel(column, row, pixel); break;
            // Turn 1 sends the top-left corner to the top-right, a clockwise quarter turn with y
            // pointing down, and turn 3 goes the other way. Example: width 3, height 2, turn 1:
            // pixel (2, 0) lands at (1, 2) in the 2 × 3 result.
            case 1: target.setPixel(height - 1 - row, column, pixel); break;
            case 2: target.setPixel(width - 1 - column, height - 1 - row, pixel); break;
            default: target.setPixel(row, width - 1 - column, pixel); break;
            }
        }
    return result;
}
