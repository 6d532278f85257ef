/*
 * Builds textured colour grades in depth-24 pixel buffers, three bytes per pixel in blue, green,
 * red order. GenerateTexture picks where to paint: the caller's buffer, a whole working surface,
 * or one 100-row strip. It then runs a TexturePainter over that target, and Paint sends each style
 * to a noise fill, an HLS grade, an HLS blend or a per-channel linear grade. The grades run along
 * the diagonals x + y, from 0 at the top-left to last_ at the bottom-right. Every random draw in
 * one call comes from the same TextureRandom. The file also holds the RGB/HLS conversions, two
 * colour helpers and a horizontally jittered gradient surface.
 */
#include "graphics/texture.h"

#include "graphics/gdi_painter.h"
#include "graphics/memory_dc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>

namespace {

using Channels = std::array<double, 3>;

// Limits a computed channel to a byte; every pixel write goes through it.
int Clamp(int value) { return std::clamp(value, 0, 255); }

// Channels in the order a depth-24 pixel stores them: blue, green, red.
Channels PixelOrder(ColourRef colour)
{
    // HlsOf and RgbOf both treat index 0 as their r, so a round trip returns the channels in this
    // same blue, green, red order.
    return {double(BlueOf(colour)), double(GreenOf(colour)), double(RedOf(colour))};
}

struct Hls {
    double h, s, l;
};

Hls HlsOf(const Channels& c)
{
    Hls out{};
    RgbToHls(c[0] / 255, c[1] / 255, c[2] / 255, out.h, out.s, out.l);
    return out;
}

// The result is not clamped; PutNoisy clamps each channel after adding noise.
Channels RgbOf(const Hls& hls)
{
    Channels out{};
    HlsToRgb(hls.h, hls.s, hls.l, out[0], out[1], out[2]);
    for (double& c : out)
        c *= 255;
    return out;
}

// A grade bounded by the percentage either side of the value, within 0 to 1.
struct Range {
    double lo, hi;
    explicit Range(double value, int percent)
        : lo(std::max(0.0, value - percent / 100.0)), hi(std::min(1.0, value + percent / 100.0))
    {
    }
    // The clamp keeps any f outside 0 to 1 within lo..hi; Rising(0) is lo and Falling(0) is hi.
    double Rising(double f) const { return std::clamp(lo + f * (hi - lo), lo, hi); }
    double Falling(double f) const { return std::clamp(hi - f * (hi - lo), lo, hi); }
};

class TexturePainter {
public:
    // The pixels and the random source are only referenced, so both must outlive the painter.
    // last_ is the index of the bottom-right diagonal, e.g. 10 columns and 5 rows give 13.
    TexturePainter(std::uint8_t* pixels, std::size_t stride, int columns, int rows, int noise, TextureRandom& random)
        : pixels_(pixels), stride_(stride), columns_(columns), rows_(rows), noise_(noise), random_(random),
          last_(columns + rows - 2)
    {
    }

    void Paint(ColourRef a, ColourRef b, int style, int percent)
    {
        switch (style) {
        case TextureLightness:
        case TextureHue:
        case TextureSaturation: PaintHlsGrade(a, style, percent); break;
        case TextureHlsBlend: PaintHlsBlend(a, b); break;
        case TextureLighten:
        case TextureDarken:
        case TextureLinear: PaintLinear(a, b, style, percent); break;
        default: PaintNoise(a); break; // also the styles only a hand-edited setting holds
        }
    }

private:
    // Next() % 256 minus 128 gives -127 to 128, scaled by noise_ per cent with truncation; noise
    // 50 yields -63 to 64.
    int Noise() { return ((128 - random_.Next() % 256) * noise_) / 100; }
    // Shifts the diagonal a pixel takes its grade from. Example: noise 10, columns + rows 400 and
    // a draw of 128 give 10*400*128*0.000078125 = 40 diagonals.
    int PositionNoise() { return int(noise_ * (columns_ + rows_) * (128 - random_.Next() % 256) * 0.000078125); }
    // A single-pixel picture has last_ 0 and gets fraction 0 rather than a division by zero.
    double Fraction(int k) const { return last_ > 0 ? double(k) / last_ : 0.0; }
    std::uint8_t* Pixel(int x, int y) { return pixels_ + std::size_t(y) * stride_ + std::size_t(x) * 3; }

    // Each channel gets its own noise draw, so the noise also varies the hue, not just the
    // brightness.
    void PaintNoise(ColourRef a)
    {
        const Channels base = PixelOrder(a);
        for (int y = 0; y < rows_; ++y)
            for (int x = 0; x < columns_; ++x) {
                std::uint8_t* pixel = Pixel(x, y);
                for (int i = 0; i < 3; ++i)
                    pixel[i] = std::uint8_t(Clamp(int(base[i] + Noise())));
            }
    }

    void PutNoisy(int x, int y, const Channels& value)
    {
        std::uint8_t* pixel = Pixel(x, y);
        for (int i = 0; i < 3; ++i)
            pixel[i] = std::uint8_t(Clamp(int(Noise() + value[i])));
    }

    // Only the chosen component varies along the diagonals, while the other two keep the base
    // colour's values. Lightness rises from lo to hi; hue and saturation fall from hi to lo.
    void PaintHlsGrade(ColourRef a, int style, int percent)
    {
        const Hls base = HlsOf(PixelOrder(a));
        const double graded = style == TextureLightness ? base.l : style == TextureHue ? base.h : base.s;
        const Range range(graded, percent);
        for (int y = 0; y < rows_; ++y)
            for (int x = 0; x < columns_; ++x) {
                const double f = Fraction(x + y);
                Hls hls = base;
                if (style == TextureLightness)
                    hls.l = range.Rising(f);
                else if (style == TextureHue)
                    hls.h = range.Falling(f);
                else
                    hls.s = range.Falling(f);
                PutNoisy(x, y, RgbOf(hls));
            }
    }

    // Each component is interpolated from a at the top-left to b at the bottom-right. Hue is
    // interpolated as a plain number, so 0.9 to 0.1 passes through 0.5.
    void PaintHlsBlend(ColourRef a, ColourRef b)
    {
        const Hls first = HlsOf(PixelOrder(a)), second = HlsOf(PixelOrder(b));
        for (int y = 0; y < rows_; ++y)
            for (int x = 0; x < columns_; ++x) {
                const double f = Fraction(x + y);
                const Hls hls{first.h - f * (first.h - second.h), first.s - f * (first.s - second.s),
                              first.l - f * (first.l - second.l)};
                PutNoisy(x, y, RgbOf(hls));
            }
    }

    // Linear goes from A to B. Lighten keeps A at the start and ends percent of the way to 255,
    // e.g. A 200 and 20 give (80*200 + 20*255)/100 = 211. Darken starts at A cut by percent, e.g.
    // 160, and ends at A.
    void PaintLinear(ColourRef a, ColourRef b, int style, int percent)
    {
        const Channels colourA = PixelOrder(a), colourB = PixelOrder(b);
        Channels start{}, step{};
        for (int i = 0; i < 3; ++i) {
            double end = colourB[i];
            start[i] = colourA[i];
            if (style == TextureLighten) {
                end = ((100 - percent) * colourA[i] + percent * 255) / 100;
            } else if (style == TextureDarken) {
                start[i] = (100 - percent) * colourA[i] / 100;
                end = colourA[i];
            }
            // Each diagonal adds one step; with last_ 0 the step is 0.
            step[i] = last_ > 0 ? (end - start[i]) / last_ : 0.0;
        }
        for (int k = 0; k <= last_; ++k) {
            // The x values of diagonal k that stay inside the picture, with y = k - x. Example: 4
            // columns and 3 rows at k = 4 give (2,2) and (3,1).
            for (int x = std::max(0, k - rows_ + 1); x <= std::min(k, columns_ - 1); ++x) {
                std::uint8_t* pixel = Pixel(x, k - x);
                for (int i = 0; i < 3; ++i)
                    pixel[i] = std::uint8_t(Clamp(int(std::trunc(start[i]) + (k + PositionNoise()) * step[i])));
            }
            // Lightening and darkening grow twice as fast: the end colour comes at the middle diagonal.
            if (style != TextureLinear)
                for (int i = 0; i < 3; ++i)
                    start[i] += step[i];
        }
    }

    std::uint8_t* pixels_;
    std::size_t stride_;
    int columns_, rows_, noise_;
    TextureRandom& random_;
    int last_; // the last diagonal
};

// The row height of the strip that strip mode paints once and copies down.
constexpr int BandRows = 100;

} // namespace

// Seeded from the clock, so two generators made within the same second give the same numbers.
TextureRandom::TextureRandom() : engine_(std::uint32_t(std::time(nullptr))) {}

// A clock-seeded generator is built on every call and used only when the caller passes none.
int GenerateTexture(GdiPainter* dc, std::uint8_t* pixels, ColourRef a, ColourRef b, int stripMode, int style,
                    int percent, int noise, int width, int height, TextureRandom* random)
{
    TextureRandom clockRandom;
    TextureRandom& numbers = random ? *random : clockRandom;
    // Strip mode 0 writes straight into the caller's bytes, using Depth24RowBytes(width) as the
    // row length; any other value takes the device-context path.
    if (!stripMode) {
        if (!pixels || width <= 0 || height <= 0)
            return 0;
        TexturePainter(pixels, Depth24RowBytes(width), width, height, noise, numbers).Paint(a, b, style, percent);
        return 1;
    }
    if (!dc)
        return 0;
    if (height < BandRows) {
        // No band to copy down: the picture is painted whole.
        SMemoryDC whole(nullptr, 24, width, height);
        if (!whole.IsValid())
            return 0;
        TexturePainter(whole.Bits(), whole.BytesPerLine(), width, height, noise, numbers).Paint(a, b, style, percent);
        dc->BitBlt(0, 0, width, height, whole.Image(), 0, 0);
        return 1;
    }
    // Strip column x + 100 b holds the grade of the picture at (x, y + 100 b).
    const int columns = width + height - BandRows;
    SMemoryDC strip(nullptr, 24, columns, BandRows);
    if (!strip.IsValid())
        return 0;
    TexturePainter(strip.Bits(), strip.BytesPerLine(), columns, BandRows, noise, numbers).Paint(a, b, style, percent);
    // Each full band is copied from a strip offset of 100 per band, which keeps the diagonals
    // continuous down the picture.
    for (int band = 0; band < height / BandRows; ++band)
        dc->BitBlt(0, BandRows * band, width, BandRows, strip.Image(), BandRows * band, 0);
    // This bottom-aligned copy covers the remainder. When the height is a multiple of 100, it
    // repeats the last band exactly.
    dc->BitBlt(0, height - BandRows, width, BandRows, strip.Image(), height - BandRows, 0);
    return 1;
}

// Example: pure red (1, 0, 0) gives lightness 0.5, saturation 1, and hue (5 + 1)/6 = 1, folded to
// 0; (1, 0.5, 0) gives hue (1 - 0.5)/6 ≈ 0.083.
void RgbToHls(double r, double g, double b, double& hue, double& saturation, double& lightness)
{
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    lightness = (max + min) / 2;
    hue = saturation = 0;
    // Black has lightness 0 and is returned with hue and saturation 0.
    if (lightness <= 0)
        return;
    const double delta = max - min;
    saturation = delta;
    // A grey has delta 0, so its saturation stays 0 and its hue 0.
    if (delta <= 0)
        return;
    saturation = lightness <= 0.5 ? delta / (max + min) : delta / (2 - max - min);
    const double r2 = (max - r) / delta, g2 = (max - g) / delta, b2 = (max - b) / delta;
    if (r == max)
        hue = g == min ? 5 + b2 : 1 - g2;
    else if (g == max)
        hue = b == min ? 1 + r2 : 3 - b2;
    else
        hue = r == min ? 3 + g2 : 5 - r2;
    hue /= 6;
    if (hue == 1)
        hue = 0;
}

void HlsToRgb(double hue, double saturation, double lightness, double& r, double& g, double& b)
{
    // v is the largest output channel and m the smallest. Example: hue 0.083, saturation 1,
    // lightness 0.5 give v 1, m 0, sector 0 and f 0.5, which is (1, 0.5, 0).
    const double v = lightness <= 0.5 ? lightness * (1 + saturation) : lightness + saturation - lightness * saturation;
    if (v <= 0) {
        r = g = b = 0;
        return;
    }
    // A hue of 1 (or beyond) goes round again instead of falling into a seventh sector.
    hue -= std::floor(hue);
    const double m = 2 * lightness - v;
    const double sv = (v - m) / v;
    const double h6 = hue * 6;
    // The cap keeps a product that rounds up to 6 inside the last sector.
    const int sector = std::min(5, int(h6));
    const double f = h6 - sector;
    const double t = v * sv * f;
    const double up = m + t, down = v - t;
    switch (sector) {
    case 0: r = v, g = up, b = m; break;
    case 1: r = down, g = v, b = m; break;
    case 2: r = m, g = v, b = up; break;
    case 3: r = m, g = down, b = v; break;
    case 4: r = up, g = m, b = v; break;
    default: r = v, g = m, b = down; break;
    }
}

ColourRef PaleColour(ColourRef colour)
{
    double h, s, l;
    RgbToHls(RedOf(colour) / 255.0, GreenOf(colour) / 255.0, BlueOf(colour) / 255.0, h, s, l);
    double r, g, b;
    // Example: lightness 0.2 becomes 1 - 0.8/4 = 0.8; the channels are truncated, not rounded,
    // when converted back to bytes.
    HlsToRgb(h, s, 1 - (1 - l) / 4, r, g, b);
    return RgbColour(int(r * 255), int(g * 255), int(b * 255));
}

ColourRef InvertColour(ColourRef colour)
{
    return RgbColour(255 - RedOf(colour), 255 - GreenOf(colour), 255 - BlueOf(colour));
}

// An invalid surface is still returned, so callers must check IsValid. An empty width or height
// paints nothing.
std::unique_ptr<SMemoryDC> GradientSurface(ColourRef a, ColourRef b, int width, int height, TextureRandom* random)
{
    auto surface = std::make_unique<SMemoryDC>(nullptr, 0, width, height);
    if (!surface->IsValid())
        return surface;
    TextureRandom clockRandom;
    TextureRandom& numbers = random ? *random : clockRandom;
    const double from[3] = {double(RedOf(a)), double(GreenOf(a)), double(BlueOf(a))};
    const double to[3] = {double(RedOf(b)), double(GreenOf(b)), double(BlueOf(b))};
    QImage& image = surface->Image();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The jitter (128 - n % 256) * width >> 13 is about ±12 pixels for width 800. q can
            // leave 0 to width, so the channels are clamped.
            const int q = x + (((128 - numbers.Next() % 256) * width) >> 13);
            int c[3];
            for (int i = 0; i < 3; ++i)
                c[i] = Clamp(int(from[i] + q * (to[i] - from[i]) / width));
            image.setPixel(x, y, qRgb(c[0], c[1], c[2]));
        }
    return surface;
}
