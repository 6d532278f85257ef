#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture as it goes to the clipboard: rows top first, each pixel 0xFFRRGGBB.
struct ClipboardImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// The system clipboard as the core sees it (the application's, or a recording
// one in tests). Text is bytes, as the game text holds them. Each Set empties
// the clipboard first, so it then holds that one form only (RTF goes with the
// plain text of the same content, for the programs that cannot read RTF).
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::string Text() = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetRtf(const std::string& rtf, const std::string& plainText) = 0;
    virtual void SetImage(const ClipboardImage& image) = 0;
};
