/*
 * Turns stored LogFont records into Qt fonts and back, and measures them on a paint device, or on
 * the primary screen when there is none. FontFromLogFont resolves the face, swaps in an installed
 * family of the same kind when it is missing, and converts a record height to a pixel size.
 * QtFontDevice wraps it and reports TextMetrics. For a font dialog, ChooserFontOf picks the font
 * to open on, and LogFontFromChoice folds back only what the user changed, taking the values from
 * LogFontFromFont.
 */
#include "graphics/font_device.h"

#include "platform/font_check.h"
#include "platform/game_text.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

struct KnownFace {
    const char* face;
    QFont::StyleHint hint;
};

// The faces the settings name by default, which a Linux desktop rarely has.
constexpr KnownFace KnownFaces[] = {
    {"Courier New", QFont::Monospace},
    {"Microsoft Sans Serif", QFont::SansSerif},
    {"Arial", QFont::SansSerif},
};

// Tries a short preference list for the hint's kind, skipping the null entries that pad it, then,
// for monospace kinds only, the first fixed-pitch family. An empty result tells the caller to keep
// the named family with only the style hint set.
QString StandInFamily(QFont::StyleHint hint)
{
    using Families = std::array<const char*, 4>;
    static constexpr Families Monospace = {"DejaVu Sans Mono", "Liberation Mono", "Nimbus Mono PS", "Noto Mono"};
    static constexpr Families Serif = {"DejaVu Serif", "Liberation Serif", "Nimbus Roman", nullptr};
    static constexpr Families Sans = {"DejaVu Sans", "Liberation Sans", "Nimbus Sans", nullptr};
    const bool monospace = hint == QFont::Monospace || hint == QFont::TypeWriter;
    const auto& preferred = monospace ? Monospace : hint == QFont::Serif ? Serif : Sans;
    for (const char* family : preferred)
        if (family && IsFontInstalled(QString::fromLatin1(family)))
            return QString::fromLatin1(family);
    if (hint == QFont::Monospace || hint == QFont::TypeWriter) {
        const QStringList families = QFontDatabase::families();
        for (const QString& family : families)
            if (QFontDatabase::isFixedPitch(family))
                return family;
    }
    return QString();
}

double CellHeightPerPixel(const QFont& font, QPaintDevice* device)
{
    // Cell height (ascent plus descent) per pixel of size, measured at 100 pixels for precision.
    // For example, an ascent of 92 and a descent of 23 give 1.15. A font reporting no height falls
    // back to 1.
    QFont probe = font;
    probe.setPixelSize(100);
    const QFontMetricsF metrics = device ? QFontMetricsF(probe, device) : QFontMetricsF(probe);
    const double cell = metrics.ascent() + metrics.descent();
    return cell > 0 ? cell / 100.0 : 1.0;
}

int ScreenDpi(bool horizontal)
{
    // Logical DPI rounded to whole dots. Without a GUI application or a primary screen, 96 is
    // assumed.
    if (qGuiApp)
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return int(std::lround(horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY()));
    return 96;
}

} // namespace

QFont::StyleHint StyleHintOf(const LogFont& record)
{
    // A known face name wins over the record's bits, then the fixed-pitch bit, then the family in
    // the high nibble.
    for (const KnownFace& known : KnownFaces)
        if (record.face == known.face)
            return known.hint;
    if (record.pitchAndFamily & FixedPitch)
        return QFont::Monospace;
    switch (record.pitchAndFamily & FamilyMask) {
    case FamilyModern: return QFont::Monospace;
    case FamilyRoman: return QFont::Serif;
    case FamilySwiss: return QFont::SansSerif;
    default: return QFont::AnyStyle;
    }
}

QFont FontFromLogFont(const LogFont& record, QPaintDevice* device)
{
    const QString face = FamilyOfFace(record.face);
    QFont font(face);
    if (face.isEmpty() || !IsFontInstalled(face)) {
        const QFont::StyleHint hint = StyleHintOf(record);
        font.setStyleHint(hint);
        const QString standIn = StandInFamily(hint);
        if (!standIn.isEmpty())
            font.setFamily(standIn);
    }
    // Weight 0 means unspecified and becomes normal; any other weight is clamped to Qt's 1–1000
    // range.
    font.setWeight(QFont::Weight(std::clamp(record.weight == 0 ? WeightNormal : int(record.weight), 1, 1000)));
    font.setItalic(record.italic != 0);
    font.setUnderline(record.underline != 0);
    font.setStrikeOut(record.strikeOut != 0);
    font.setStyleStrategy(record.quality == QualityAntialiased ? QFont::PreferAntialias : QFont::PreferDefault);
    // A negative height is taken as pixels directly. A positive one is the whole cell, divided by
    // the cell-per-pixel ratio: 23 with a ratio of 1.15 gives a pixel size of 20. Zero keeps Qt's
    // default size.
    if (record.height < 0)
        font.setPixelSize(-record.height);
    else if (record.height > 0)
        font.setPixelSize(std::max(1, int(std::lround(record.height / CellHeightPerPixel(font, device)))));
    // Width is a wanted average character width, measured after the pixel size is set. Stretch is
    // its percentage of the natural width, so a width of 6 against a natural 8 gives 75.
    if (record.width > 0) {
        const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
        if (metrics.averageCharWidth() > 0)
            font.setStretch(std::clamp(int(std::lround(100.0 * record.width / metrics.averageCharWidth())), 1, 4000));
    }
    return font;
}

std::optional<QFont> QtFontDevice::MakeFont(const LogFont& record) { return FontFromLogFont(record, device_); }

TextMetrics QtFontDevice::Metrics(const QFont& font)
{
    const QFontMetrics metrics = device_ ? QFontMetrics(font, device_) : QFontMetrics(font);
    // QFontInfo describes the font the system actually matched, not the one requested.
    const QFontInfo info(font);
    TextMetrics out;
    out.ascent = metrics.ascent();
    out.descent = metrics.descent();
    out.height = out.ascent + out.descent;
    // Internal leading is the cell height beyond the matched pixel size, never negative.
    out.internalLeading = std::max(0, out.height - info.pixelSize());
    out.externalLeading = std::max(0, metrics.leading());
    out.aveCharWidth = metrics.averageCharWidth();
    out.maxCharWidth = metrics.maxWidth();
    out.weight = info.weight();
    out.digitizedAspectX = DpiX();
    out.digitizedAspectY = DpiY();
    out.firstChar = 0x20;
    out.lastChar = 0xFF;
    out.defaultChar = '?';
    out.breakChar = ' ';
    out.italic = info.italic() ? 1 : 0;
    out.underlined = font.underline() ? 1 : 0;
    out.struckOut = font.strikeOut() ? 1 : 0;
    // Treated as fixed pitch when Qt says so, or when 'i' and 'W' advance equally.
    const bool fixed = info.fixedPitch() || metrics.horizontalAdvance(QLatin1Char('i')) ==
                                                metrics.horizontalAdvance(QLatin1Char('W'));
    out.pitchAndFamily = fixed ? 0 : MetricsVariablePitch;
    return out;
}

int QtFontDevice::DpiX() const { return device_ ? device_->logicalDpiX() : ScreenDpi(true); }

int QtFontDevice::DpiY() const { return device_ ? device_->logicalDpiY() : ScreenDpi(false); }

LogFont LogFontFromFont(const QFont& font, const LogFont& replaced, QPaintDevice* device)
{
    LogFont record = replaced;
    int pixels = font.pixelSize();
    // A font sized in points reports no pixel size, so its size is converted with the vertical
    // DPI: 12 pt at 96 dpi gives 16 px.
    if (pixels <= 0) {
        const int dpi = device ? device->logicalDpiY() : ScreenDpi(false);
        pixels = std::max(1, int(std::lround(font.pointSizeF() * dpi / 72.0)));
    }
    // Stored negative, as a character height, so FontFromLogFont takes it without the cell
    // conversion. Width 0 leaves the natural width.
    record.height = -pixels;
    record.width = 0;
    record.weight = std::int32_t(font.weight());
    record.italic = font.italic() ? 1 : 0;
    record.underline = font.underline() ? 1 : 0;
    record.strikeOut = font.strikeOut() ? 1 : 0;
    record.face = FaceOfFamily(font.family());
    return record;
}

QFont ChooserFontOf(const LogFont& record, QPaintDevice* device)
{
    const QFont shown = FontFromLogFont(record, device);
    const QFontInfo resolved(shown);
    const QString family = resolved.family();
    const int weight = record.weight == 0 ? WeightNormal : int(record.weight);
    const bool italic = record.italic != 0;
    const int dpi = device ? device->logicalDpiY() : ScreenDpi(false);
    // Points from the resolved pixel size: 20 px at 96 dpi gives 15 pt.
    const int points = std::max(1, int(std::lround(resolved.pixelSize() * 72.0 / dpi)));
    // One of the face's own styles: a font dialog that cannot find the style
    // asked for opens on the face's first listed one, which may well be its
    // oblique. The style the pane shows, else the one nearest the record's weight.
    std::optional<QFont> best;
    int bestDistance = 0;
    for (const QString& style : QFontDatabase::styles(family)) {
        const QFont candidate = QFontDatabase::font(family, style, points);
        // Skips styles whose slant does not match the record's italic flag.
        if ((candidate.style() != QFont::StyleNormal) != italic)
            continue;
        // The style the resolved font already uses ends the search. Otherwise the weight nearest
        // the record's wins, and the first candidate wins a tie because the comparison is strict.
        if (style == resolved.styleName()) {
            best = candidate;
            break;
        }
        const int distance = std::abs(int(candidate.weight()) - weight);
        if (!best || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    // No style of the right slant exists, so the font is built from family, size, weight and
    // italic directly.
    if (!best) {
        best = QFont(family);
        best->setPointSize(points);
        best->setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
        best->setItalic(italic);
    }
    best->setUnderline(record.underline != 0);
    best->setStrikeOut(record.strikeOut != 0);
    return *best;
}

LogFont LogFontFromChoice(const QFont& picked, const QFont& opened, const LogFont& replaced, QPaintDevice* device)
{
    const LogFont taken = LogFontFromFont(picked, replaced, device);
    LogFont record = replaced;
    // Compared case-insensitively, so a difference only in case keeps the record's own face.
    if (picked.family().compare(opened.family(), Qt::CaseInsensitive) != 0)
        record.face = taken.face;
    // Height and width travel together; a new size also resets the width to 0.
    if (picked.pointSizeF() != opened.pointSizeF() || picked.pixelSize() != opened.pixelSize()) {
        record.height = taken.height;
        record.width = taken.width;
    }
    // Weight and italic travel together, since one dialog style sets both.
    if (picked.weight() != opened.weight() || picked.style() != opened.style()) {
        record.weight = taken.weight;
        record.italic = taken.italic;
    }
    if (picked.underline() != opened.underline())
        record.underline = taken.underline;
    if (picked.strikeOut() != opened.strikeOut())
        record.strikeOut = taken.strikeOut;
    return record;
}

std::string FaceOfFamily(const QString& family)
{
    std::string face = family.toStdString();
    // A face under 32 bytes fits along with its terminator.
    if (face.size() < LogFontFaceSize)
        return face;
    std::size_t cut = LogFontFaceSize - 1;
    // Never end inside a character: step back over continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(face[cut]) & 0xC0) == 0x80)
        --cut;
    face.resize(cut);
    return face;
}

QString FamilyOfFace(const std::string& face)
{
    GameTextCodec codec;
    codec.SetFromText(face);
    return codec.ToQt(face);
}
