#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>

// An off-screen drawing surface. Depth 0 gives a surface in the screen's own
// format, for everything shown; depth 24 gives pixel bytes the program writes
// directly: blue, green, red per pixel, each row padded to a multiple of 4
// bytes, the top row first. Creation failures are not reported: the surface is
// then not valid and drawing on it has no effect.
class SMemoryDC {
public:
    // The reference surface (none: the screen) only decides the format of a depth-0 surface.
    SMemoryDC(const SMemoryDC* reference, int depth, int width, int height);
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

// Puts a copy of a rectangle of the surface on the clipboard as an image.
void CopyDCRectToClipboard(const SMemoryDC& source, int x, int y, int width, int height);
