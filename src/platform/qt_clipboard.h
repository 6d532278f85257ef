#pragma once

#include "foundation/clipboard.h"

#include <QImage>

// The desktop's clipboard. Text that is not valid UTF-8 is taken as Windows-1252.
class QtClipboard : public Clipboard {
public:
    std::string Text() override;
    void SetText(const std::string& text) override;
    void SetRtf(const std::string& rtf, const std::string& plainText) override;
    void SetImage(const ClipboardImage& image) override;
};

// Conversions between the clipboard's picture and an image of 32-bit pixels.
ClipboardImage ToClipboardImage(const QImage& image);
QImage FromClipboardImage(const ClipboardImage& image);
