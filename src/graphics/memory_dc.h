#pragma once

#include "graphics/colour_ref.h"

#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class Clipboard;
class Reporter;

// The picture files a surface can be made from.
enum class PictureType { Bmp = 0, Gif = 1, Jpeg24 = 2, Jpeg32 = 3, Png = 4 };

// An off-screen drawing surface. Depth 0 gives a surface in the screen's own
// format, for everything shown; depth 24 gives pixel bytes the program writes
// directly: blue, green, red per pixel, each row padded to a multiple of 4
// bytes, the top row first. Creation failures are not reported: the surface is
// then not valid and drawing on it has no effect.
class SMemoryDC {
public:
    // The reference surface (none: the screen) only decides the format of a depth-0 surface.
    SMemoryDC(const SMemoryDC* reference, int depth, int width, int height);
    // A surface of the source's size and the given depth holding the source's picture.
    SMemoryDC(const SMemoryDC* reference, int depth, const SMemoryDC& source);
    // A surface made from a picture file; a file that cannot be read is
    // reported and leaves the surface not valid.
    SMemoryDC(PictureType type, const SMemoryDC* reference, const std::string& path, Reporter& reporter);
    SMemoryDC(const SMemoryDC&) = delete;
    SMemoryDC& operator=(const SMemoryDC&) = delete;

    bool IsValid() const { return !image_.isNull(); }
    // The size in drawing units; a surface for a dense screen holds more pixels.
    QSize GetSize() const { return image_.deviceIndependentSize().toSize(); }
    // Makes a depth-0 surface hold `ratio` pixels per unit (its content is cleared).
    void SetPixelRatio(double ratio);
    int Depth() const { return depth_; }
    bool IsDib() const { return isDib_; }

    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }

    // The pixel bytes of a depth-24 surface, top row first; none for a depth-0 one.
    std::uint8_t* Bits();
    std::size_t BytesPerLine() const { return image_.isNull() ? 0 : std::size_t(image_.bytesPerLine()); }

    // Scales the picture into the destination's size with one of the resampling
    // filters (index taken modulo 13); false when either surface is empty.
    bool Resample(SMemoryDC& destination, int filter) const;
    // Scales the picture down into the destination's size by averaging areas.
    bool BoxResize(SMemoryDC& destination) const;
    // Moves the box of the pixels that are not white, grown by up to border
    // pixels a side, to the top-left corner and whitens the rest; returns the
    // box's size, or (0, 0) with nothing changed when it is the whole surface
    // or there is nothing but white.
    QSize CropToContent(int border);
    // The whole picture on the clipboard, then a box that says so.
    void ToClipboard(Clipboard& clipboard, Reporter& reporter) const;

    // These work on depth-24 surfaces only, and say so otherwise.
    // Pixels of the from colour become the to colour, and with replaceBlack every other pixel black.
    bool FloodColour(Reporter& reporter, bool replaceBlack, ColourRef from, ColourRef to);
    bool SwapRedBlue(Reporter& reporter);
    // A 24-bit BMP file; unless quiet a box tells the bytes written.
    bool SaveAsBMP(const std::string& path, bool quiet, Reporter& reporter) const;
    // A JPEG file of the given quality (1..100), in grey when colour is false.
    bool SaveAsJPEG(const std::string& path, bool colour, int quality, Reporter& reporter) const;

private:
    int depth_;
    bool isDib_;
    QImage image_;
};

// Bytes in one row of a depth-24 surface of the given width.
constexpr std::size_t Depth24RowBytes(int width) { return (std::size_t(width) * 3 + 3) / 4 * 4; }

// Exchanges two rectangles of equal size, each turned upside down on the way;
// with the top and bottom halves of one surface it turns the whole image over.
void MirrorSwapVertical(SMemoryDC& destination, int x, int y, int width, int height, SMemoryDC& source, int sourceX,
                        int sourceY);

// The left-right twin of MirrorSwapVertical.
void MirrorSwapHorizontal(SMemoryDC& destination, int x, int y, int width, int height, SMemoryDC& source,
                          int sourceX, int sourceY);

// A rectangle of the source copied into a new surface in the reference's
// format, turned clockwise by turn quarter turns (taken modulo 4).
std::unique_ptr<SMemoryDC> RotatedCopy(int turn, const SMemoryDC* reference, const SMemoryDC& source, int x, int y,
                                       int width, int height);

// Puts a copy of a rectangle of the surface on the clipboard as an image.
void CopyDCRectToClipboard(Clipboard& clipboard, const SMemoryDC& source, int x, int y, int width, int height);
// Puts an image of the picture's size and pixels on the clipboard.
void PutBitmapOnClipboard(Clipboard& clipboard, const QImage& picture);
std::string GetClipboardText(Clipboard& clipboard);
void SetClipboardText(Clipboard& clipboard, const std::string& text);
