#pragma once

#include "graphics/dib_header.h"

#include <QImage>
#include <QSize>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class Reporter;

// One frame of a GIF picture: the logical screen as it stood after one image
// was drawn onto it, and how long it is shown.
struct SGIFImage_Details {
    SGIFImage_Details(int delay, QImage bitmap);

    int delay; // hundredths of a second, from the image's graphic control extension
    QImage bitmap; // the logical screen, 24 bits a pixel (blue, green, red bytes)
    BitmapInfoHeader header; // the logical screen's width and height, planes 1, 24 bits
};

// Reads a GIF file, every image of it, with giflib. Each image is drawn onto a
// canvas of the logical screen, in its own colour table or else the global one
// (a grey ramp when the file has none); pixels of the transparent index leave
// the canvas as it was; the canvas then becomes a frame. The plain text of the
// file is shown in a box. A fault is reported in one box and keeps the frames
// read before it; at most one box is shown for a file.
class SBGGIF {
public:
    // Reads the whole file first.
    SBGGIF(const std::string& path, Reporter& reporter);
    // The bytes of a file already read; path names it in messages.
    SBGGIF(std::string_view bytes, const std::string& path, Reporter& reporter);

    bool IsValid() const { return !frames_.empty(); }
    // The logical screen's width and height, (0, 0) when the file could not be read.
    QSize GetSize() const { return size_; }
    std::size_t FileBytes() const { return fileBytes_; }
    const std::vector<SGIFImage_Details>& Frames() const { return frames_; }
    // The current frame is the first; none when nothing was read.
    const SGIFImage_Details* FirstFrame() const { return frames_.empty() ? nullptr : &frames_.front(); }

    // Turns every frame upside down.
    void FlipVertical();
    // Turns every frame left to right.
    void FlipHorizontal();
    // A "NETSCAPE" "2.0" application extension was read and there is more than one frame.
    bool IsAnimation() const { return animation_ && frames_.size() > 1; }
    // The current frame's delay in hundredths of a second, 0 without frames.
    int CurrentDelay() const { return frames_.empty() ? 0 : frames_.front().delay; }

    // All the frames of a file together hold at most this many bytes; a file
    // that needs more keeps the frames before.
    static constexpr std::size_t MaxFrameBytes = std::size_t(256) << 20;

private:
    void Read(std::string_view bytes);

    std::string path_;
    Reporter& reporter_;
    std::size_t fileBytes_ = 0;
    QSize size_;
    bool animation_ = false;
    std::vector<SGIFImage_Details> frames_;
};
