#pragma once

#include "graphics/memory_dc.h"

#include <QRect>

#include <memory>
#include <optional>
#include <string>

class GdiPainter;
class Reporter;

// Pictures larger than this a side are refused.
constexpr int MaxPictureSide = 16384;

// The type of a picture by its first bytes: "GIF", "BM", "PNG" from the second
// byte, or the JPEG start marker; none for anything else.
std::optional<PictureType> SniffPicture(const unsigned char* bytes, std::size_t count);

// A picture file and the surface made from it.
class CDib {
public:
    explicit CDib(Reporter& reporter) : reporter_(reporter) {}
    // The file's length, or 0 (after saying why) when it is no picture that can be read.
    long long Load(const std::string& path);
    // 0 without a picture; a plain copy when the rectangles agree, else a smooth stretch.
    int Draw(GdiPainter& dc, const QRect& destination, const QRect& source) const;
    QSize GetSize() const { return surface_ ? surface_->GetSize() : QSize(0, 0); }
    void Free() { surface_.reset(); }
    const SMemoryDC* Surface() const { return surface_.get(); }

private:
    Reporter& reporter_;
    std::string path_;
    std::unique_ptr<SMemoryDC> surface_;
    long long length_ = 1;
};

// The picture at (x, y) at percent of its size.
void DrawPictureScaled(QImage& dc, int percent, int x, int y, const QImage& picture);
// Copies of the picture (at percent) fill the rectangle (0, top, width, height).
void DrawPictureTiled(QImage& dc, int percent, int top, int width, int height, const QImage& picture);
// As tiled, with tiles of odd columns mirrored left to right and of odd rows top to bottom.
void DrawPictureMirrorTiled(QImage& dc, int percent, int top, int width, int height, const QImage& picture);
