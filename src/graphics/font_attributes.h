#pragma once

#include "graphics/colour_ref.h"
#include "graphics/font_device.h"
#include "graphics/font_record.h"

#include <QFont>

#include <optional>
#include <string>

// One text font setting: its record, its colour, the font made from it, and
// the metrics the layout code needs.
class SFont_Attributes {
public:
    // A record of the given face, height, weight and italic flag; everything else 0.
    bool CreateFont(FontDevice& device, const std::string& face, int height, int weight, bool italic);
    // The same, turned by the angle in tenths of a degree.
    bool CreateRotatedFont(FontDevice& device, const std::string& face, int height, int weight, bool italic,
                           int angle);
    // A font from the stored record, after the settings are read or changed.
    bool Recreate(FontDevice& device);
    void ComputeMetrics(FontDevice& device);
    // The source's font scaled from the display's resolution to the device's,
    // and by the factor when scaling is asked for.
    void CreateScaledFont(FontDevice& device, const SFont_Attributes* source, bool bold, bool italic, bool scale,
                          double factor, const FontDevice& display);

    int CellWidth() const { return cellWidth_; }
    int AverageWidth() const { return averageWidth_; }
    int LineHeight() const { return lineHeight_; }
    const LogFont& GetLogFont() const { return logFont_; }
    void SetLogFont(const LogFont& record) { logFont_ = record; }
    ColourRef Colour() const { return colour_; }
    void SetColour(ColourRef colour) { colour_ = colour; }
    // None until a font was made.
    const QFont* Font() const { return font_ ? &*font_ : nullptr; }
    const TextMetrics& Metrics() const { return metrics_; }

private:
    bool Create(FontDevice& device, const LogFont& record);

    int cellWidth_ = 0;
    int averageWidth_ = 0;
    int lineHeight_ = 0;
    LogFont logFont_;
    ColourRef colour_ = Black;
    std::optional<QFont> font_;
    TextMetrics metrics_;
};
