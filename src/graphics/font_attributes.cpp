/*
 * Makes fonts from LogFont records through a FontDevice and derives the widths and line height the
 * layout code uses. Every way of making a font goes through Create, which replaces the font, keeps
 * the record only on success and recomputes the metrics.
 */
#include "graphics/font_attributes.h"

namespace {

LogFont PlainRecord(const std::string& face, int height, int weight, bool italic, int angle)
{
    LogFont record;
    record.height = height;
    record.escapement = angle;
    record.orientation = angle;
    record.weight = weight;
    record.italic = italic ? 1 : 0;
    // The face is cut to LogFontFaceSize - 1 characters.
    record.face = face.substr(0, LogFontFaceSize - 1);
    return record;
}

} // namespace

bool SFont_Attributes::Create(FontDevice& device, const LogFont& record)
{
    // The old font is dropped first, so after a failure there is no font, while the record and
    // metrics keep their earlier values.
    font_.reset();
    font_ = device.MakeFont(record);
    if (!font_)
        return false;
    logFont_ = record;
    ComputeMetrics(device);
    return true;
}

bool SFont_Attributes::CreateFont(FontDevice& device, const std::string& face, int height, int weight, bool italic)
{
    return Create(device, PlainRecord(face, height, weight, italic, 0));
}

bool SFont_Attributes::CreateRotatedFont(FontDevice& device, const std::string& face, int height, int weight,
                                         bool italic, int angle)
{
    return Create(device, PlainRecord(face, height, weight, italic, angle));
}

bool SFont_Attributes::Recreate(FontDevice& device) { return Create(device, logFont_); }

void SFont_Attributes::ComputeMetrics(FontDevice& device)
{
    // Metrics come from a second font made from the record; if that fails, the earlier metrics
    // stay.
    const std::optional<QFont> probe = device.MakeFont(logFont_);
    if (!probe)
        return;
    metrics_ = device.Metrics(*probe);
    averageWidth_ = metrics_.aveCharWidth;
    // For example height 16 and external leading 4 give 16 + 1 = 17.
    lineHeight_ = int(metrics_.height + metrics_.externalLeading * 0.25);
    // A variable-pitch font gets cells 1.5 times its average width: an average of 8 gives 12, or 8
    // for a fixed-pitch font.
    const int k = (metrics_.pitchAndFamily & MetricsVariablePitch) ? 3 : 2;
    cellWidth_ = k * averageWidth_ / 2;
}

void SFont_Attributes::CreateScaledFont(FontDevice& device, const SFont_Attributes* source, bool bold, bool italic,
                                        bool scale, double factor, const FontDevice& display)
{
    if (!source)
        return;
    LogFont record = source->logFont_;
    // A display resolution of 0 or less gives a ratio of 1. For example 600 over 96 gives 6.25,
    // and a height of -13 becomes -81 after truncation toward zero.
    const double ry = display.DpiY() > 0 ? double(device.DpiY()) / display.DpiY() : 1.0;
    const double rx = display.DpiX() > 0 ? double(device.DpiX()) / display.DpiX() : 1.0;
    record.height = std::int32_t(record.height * (scale ? factor * ry : ry));
    record.width = std::int32_t(record.width * (scale ? factor * rx : rx));
    if (bold)
        record.weight = WeightBold;
    if (italic)
        record.italic = 1;
    // The result of Create is dropped, so a failure here leaves this object with no font.
    Create(device, record);
}
