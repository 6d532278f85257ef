/*
 * Checks the colour and texture code in three layers. HLS conversion is checked on known colours
 * and round trips, along with the pale and inverted helpers. GenerateTexture is checked in both of
 * its targets: mode 0 writes a depth-24 buffer through Bits(), and mode 1 paints a depth-0 surface
 * through a GdiPainter. Its grades, corner cases, seeded noise and GradientSurface are covered.
 * Pixel24 reads the mode-0 buffer back, so the two modes can be compared pixel for pixel. The
 * background and colour-attribute defaults close the file.
 */
#include "graphics/bg_colour.h"
#include "graphics/colour_attributes.h"
#include "graphics/gdi_painter.h"
#include "graphics/memory_dc.h"
#include "graphics/texture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Channels lie in 0..1. Hue is a fraction of a full turn, as the cases below show: green is 1/3
// and blue is 2/3.
struct Rgb3 {
    double r, g, b;
};
struct Hls3 {
    double h, s, l;
};

Hls3 ToHls(Rgb3 c)
{
    Hls3 out{};
    RgbToHls(c.r, c.g, c.b, out.h, out.s, out.l);
    return out;
}

Rgb3 ToRgb(Hls3 c)
{
    // Starting at -1 lets a channel that HlsToRgb never writes show up as out of range rather than
    // as a plausible colour.
    Rgb3 out{-1, -1, -1};
    HlsToRgb(c.h, c.s, c.l, out.r, out.g, out.b);
    return out;
}

// Greys get hue and saturation 0. For (0.5, 0.25, 0.25), lightness is (0.5 + 0.25) / 2 = 0.375.
// Since that is below one half, saturation is (0.5 - 0.25) / (0.5 + 0.25) = 1/3.
TEST(HlsTest, KnownColours)
{
    const struct {
        Rgb3 rgb;
        Hls3 hls;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0.5}},
        {{0, 1, 0}, {1.0 / 3, 1, 0.5}},
        {{0, 0, 1}, {2.0 / 3, 1, 0.5}},
        {{1, 1, 0}, {1.0 / 6, 1, 0.5}},
        {{1, 0, 1}, {5.0 / 6, 1, 0.5}},
        {{0.5, 0.5, 0.5}, {0, 0, 0.5}},
        {{0, 0, 0}, {0, 0, 0}},
        {{1, 1, 1}, {0, 0, 1}},
        {{0.5, 0.25, 0.25}, {0, 1.0 / 3, 0.375}},
    };
    for (const auto& c : cases) {
        const Hls3 hls = ToHls(c.rgb);
        SCOPED_TRACE(testing::Message() << c.rgb.r << " " << c.rgb.g << " " << c.rgb.b);
        EXPECT_NEAR(hls.h, c.hls.h, 1e-12);
        EXPECT_NEAR(hls.s, c.hls.s, 1e-12);
        EXPECT_NEAR(hls.l, c.hls.l, 1e-12);
        const Rgb3 back = ToRgb(hls);
        EXPECT_NEAR(back.r, c.rgb.r, 1e-12);
        EXPECT_NEAR(back.g, c.rgb.g, 1e-12);
        EXPECT_NEAR(back.b, c.rgb.b, 1e-12);
    }
}

// The steps 15, 17 and 51 all divide 255, so each channel reaches both 0 and 255. That gives 18 *
// 16 * 6 mixes, each required back to within 1e-9 on the 0..255 scale.
TEST(HlsTest, RoundTripsOfEveryChannelMix)
{
    for (int r = 0; r <= 255; r += 15)
        for (int g = 0; g <= 255; g += 17)
            for (int b = 0; b <= 255; b += 51) {
                const Rgb3 back = ToRgb(ToHls({r / 255.0, g / 255.0, b / 255.0}));
                ASSERT_NEAR(back.r * 255, r, 1e-9) << r << "," << g << "," << b;
                ASSERT_NEAR(back.g * 255, g, 1e-9) << r << "," << g << "," << b;
                ASSERT_NEAR(back.b * 255, b, 1e-9) << r << "," << g << "," << b;
            }
}

// A hue of 1 wraps to pure red like hue 0, and saturation 0 gives grey at the lightness whatever
// the hue.
TEST(HlsTest, HueOfOneIsHueZero)
{
    const Rgb3 one = ToRgb({1, 1, 0.5});
    const Rgb3 zero = ToRgb({0, 1, 0.5});
    EXPECT_DOUBLE_EQ(one.r, zero.r);
    EXPECT_DOUBLE_EQ(one.g, zero.g);
    EXPECT_DOUBLE_EQ(one.b, zero.b);
    EXPECT_DOUBLE_EQ(zero.r, 1);
    const Rgb3 grey = ToRgb({1, 0, 0.5});
    EXPECT_DOUBLE_EQ(grey.g, 0.5);
}

TEST(ColourHelpersTest, PaleAndInvertedColours)
{
    // Every one of the 24 colour bits is flipped: 0x123456 XOR 0xFFFFFF = 0xEDCBA9.
    EXPECT_EQ(InvertColour(0x123456), 0xEDCBA9u);
    // Red at lightness 0.5 goes to 0.875: full red with the other channels at 0.75.
    EXPECT_EQ(PaleColour(0x0000FF), RgbColour(255, 191, 191));
    // Black, at lightness 0, comes out as a grey of 191, about 0.75 of full.
    EXPECT_EQ(PaleColour(0x000000), RgbColour(191, 191, 191));
}

// Pixel (x, y) of a depth-24 surface as a colour.
QRgb Pixel24(SMemoryDC& surface, int x, int y)
{
    // Rows lie BytesPerLine apart, which may include padding. Each pixel is three bytes stored
    // blue, green, red.
    const std::uint8_t* p = surface.Bits() + std::size_t(y) * surface.BytesPerLine() + std::size_t(x) * 3;
    return qRgb(p[2], p[1], p[0]);
}

// ColourRef keeps red in the low byte, so this colour reads back as qRgb(0xDF, 0xD7, 0xB3).
constexpr ColourRef Background = 0xB3D7DF;

// For three heights and all eight styles, with the argument after 75 at 0 and no engine, writing
// the buffer directly must give exactly the pixels painted through the painter.
TEST(TextureTest, StripAndFullModeAgreeWithoutNoise)
{
    const int width = 120;
    for (int height : {100, 150, 333}) {
        for (int style = 0; style <= 7; ++style) {
            SCOPED_TRACE(testing::Message() << "height " << height << " style " << style);
            SMemoryDC full(nullptr, 24, width, height);
            ASSERT_EQ(GenerateTexture(nullptr, full.Bits(), Background, White, 0, style, 75, 0, width, height), 1);
            SMemoryDC screen(nullptr, 0, width, height);
            {
                GdiPainter dc(screen.Image());
                ASSERT_EQ(GenerateTexture(&dc, nullptr, Background, White, 1, style, 75, 0, width, height), 1);
            }
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(screen.Image().pixel(x, y), Pixel24(full, x, y)) << x << "," << y;
        }
    }
}

// Styles 0..7 must succeed on a single pixel and on a 30-row picture in either mode.
TEST(TextureTest, LowPicturesAndSinglePixelsArePaintedWhole)
{
    for (int style = 0; style <= 7; ++style) {
        SMemoryDC pixel(nullptr, 24, 1, 1);
        EXPECT_EQ(GenerateTexture(nullptr, pixel.Bits(), Background, White, 0, style, 75, 0, 1, 1), 1);
        SMemoryDC low(nullptr, 0, 50, 30);
        GdiPainter dc(low.Image());
        EXPECT_EQ(GenerateTexture(&dc, nullptr, Background, White, 1, style, 75, 0, 50, 30), 1) << style;
        SMemoryDC tiny(nullptr, 0, 1, 1);
        GdiPainter one(tiny.Image());
        EXPECT_EQ(GenerateTexture(&one, nullptr, Background, White, 1, style, 75, 5, 1, 1), 1) << style;
    }
    SMemoryDC pixel(nullptr, 24, 1, 1);
    // One pixel of TextureNoise comes out as the background itself.
    GenerateTexture(nullptr, pixel.Bits(), Background, White, 0, TextureNoise, 75, 0, 1, 1);
    EXPECT_EQ(Pixel24(pixel, 0, 0), qRgb(0xDF, 0xD7, 0xB3));
    // With neither a painter nor a buffer the call returns 0.
    EXPECT_EQ(GenerateTexture(nullptr, nullptr, Background, White, 1, 3, 75, 5, 10, 10), 0) << "nowhere to paint";
}

TEST(TextureTest, GradesRunFromTheTopLeftToTheBottomRight)
{
    const int w = 64, h = 48;
    // Linear grade from A to B: A at the top-left, B at the bottom-right.
    SMemoryDC linear(nullptr, 24, w, h);
    // 0xFF8040 reads as red 0x40, green 0x80, blue 0xFF, because red is the low byte.
    GenerateTexture(nullptr, linear.Bits(), 0x000000, 0xFF8040, 0, TextureLinear, 75, 0, w, h);
    EXPECT_EQ(Pixel24(linear, 0, 0), qRgb(0, 0, 0));
    const QRgb far = Pixel24(linear, w - 1, h - 1);
    EXPECT_NEAR(qRed(far), 0x40, 1);
    EXPECT_NEAR(qGreen(far), 0x80, 1);
    EXPECT_NEAR(qBlue(far), 0xFF, 1);

    // Same colours: flat.
    SMemoryDC flat(nullptr, 24, w, h);
    TextureRandom seeded(7);
    // Equal end colours give the background at every sampled point, even with 5 passed and a
    // seeded engine.
    GenerateTexture(nullptr, flat.Bits(), Background, Background, 0, TextureLinear, 75, 5, w, h, &seeded);
    for (int y = 0; y < h; y += 5)
        for (int x = 0; x < w; x += 3)
            ASSERT_EQ(Pixel24(flat, x, y), qRgb(0xDF, 0xD7, 0xB3));

    // Lightening: the end colour at the middle diagonal, the clamp at the far corner.
    SMemoryDC light(nullptr, 24, 101, 101);
    GenerateTexture(nullptr, light.Bits(), 0x404040, White, 0, TextureLighten, 75, 0, 101, 101);
    // The end is 75% of the way from 0x40 to 255: (25 * 64 + 75 * 255) / 100 = 207. Corners (100,
    // 0) and (0, 100) lie on the middle diagonal of a 101-pixel square.
    const int end = (25 * 0x40 + 75 * 255) / 100;
    EXPECT_NEAR(qRed(Pixel24(light, 100, 0)), end, 1);
    EXPECT_NEAR(qRed(Pixel24(light, 0, 100)), end, 1);
    EXPECT_EQ(Pixel24(light, 100, 100), qRgb(255, 255, 255));

    // Darkening: from a quarter of the colour to the colour at the middle diagonal.
    SMemoryDC dark(nullptr, 24, 101, 101);
    GenerateTexture(nullptr, dark.Bits(), 0x808080, White, 0, TextureDarken, 75, 0, 101, 101);
    // A quarter of 0x80 is 32 at the top-left, and the centre (50, 50), on the middle diagonal,
    // holds 0x80 itself.
    EXPECT_EQ(Pixel24(dark, 0, 0), qRgb(32, 32, 32));
    EXPECT_NEAR(qRed(Pixel24(dark, 50, 50)), 0x80, 1);

    // Lightness: a colour of lightness 0.9 runs from lightness 0.15 (a dark red, twice 0.15 of
    // full red) to white.
    SMemoryDC pale(nullptr, 24, w, h);
    // (255, 204, 204) has lightness (1 + 0.8) / 2 = 0.9. At lightness 0.15 and full saturation,
    // red is 2 * 0.15 * 255 = 76.5, stored as 76.
    GenerateTexture(nullptr, pale.Bits(), RgbColour(255, 204, 204), White, 0, TextureLightness, 75, 0, w, h);
    EXPECT_EQ(Pixel24(pale, 0, 0), qRgb(76, 0, 0));
    EXPECT_EQ(Pixel24(pale, w - 1, h - 1), qRgb(255, 255, 255));

    // The HLS blend ends at B.
    SMemoryDC blend(nullptr, 24, w, h);
    // 0x0000FF is pure red in ColourRef order, the start of this blend.
    GenerateTexture(nullptr, blend.Bits(), 0x0000FF, White, 0, TextureHlsBlend, 75, 0, w, h);
    EXPECT_EQ(Pixel24(blend, 0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(Pixel24(blend, w - 1, h - 1), qRgb(255, 255, 255));
}

// Three distinct channels make a red-blue swap at the centre show up as a failure.
TEST(TextureTest, ColourWithDistinctChannelsKeepsRedAndBlueApart)
{
    // Style 1 leaves hue and saturation alone: the middle of the grade keeps the colour's hue.
    const ColourRef colour = RgbColour(200, 60, 20); // a red-orange
    SMemoryDC surface(nullptr, 24, 101, 101);
    GenerateTexture(nullptr, surface.Bits(), colour, White, 0, TextureNoise, 75, 0, 101, 101);
    EXPECT_EQ(Pixel24(surface, 50, 50), qRgb(200, 60, 20));
    // Passing 0 instead of 75 still keeps the centre within 1 of the colour.
    GenerateTexture(nullptr, surface.Bits(), colour, White, 0, TextureLightness, 0, 0, 101, 101);
    const QRgb middle = Pixel24(surface, 50, 50);
    EXPECT_NEAR(qRed(middle), 200, 1);
    EXPECT_NEAR(qGreen(middle), 60, 1);
    EXPECT_NEAR(qBlue(middle), 20, 1);
}

TEST(TextureTest, NoiseComesFromTheSeededEngineAndStaysSmall)
{
    const int w = 40, h = 30;
    SMemoryDC first(nullptr, 24, w, h), second(nullptr, 24, w, h), other(nullptr, 24, w, h);
    // Engines with equal seeds must give equal pictures, and a different seed a different one.
    TextureRandom a(42), b(42), c(43);
    GenerateTexture(nullptr, first.Bits(), Background, White, 0, TextureNoise, 75, 5, w, h, &a);
    GenerateTexture(nullptr, second.Bits(), Background, White, 0, TextureNoise, 75, 5, w, h, &b);
    GenerateTexture(nullptr, other.Bits(), Background, White, 0, TextureNoise, 75, 5, w, h, &c);
    EXPECT_EQ(first.Image(), second.Image());
    EXPECT_NE(first.Image(), other.Image());
    bool varied = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = Pixel24(first, x, y);
            // Noise 5 keeps every channel within 6 of the background, and the later check requires
            // that at least one pixel moved.
            ASSERT_LE(std::abs(qRed(p) - 0xDF), 6);
            ASSERT_LE(std::abs(qGreen(p) - 0xD7), 6);
            ASSERT_LE(std::abs(qBlue(p) - 0xB3), 6);
            varied = varied || p != qRgb(0xDF, 0xD7, 0xB3);
        }
    EXPECT_TRUE(varied);
}

TEST(TextureTest, GradientSurfaceRunsFromLeftToRight)
{
    TextureRandom seeded(1);
    // The tolerances of 8 at the left and 240 at the right leave room for the seeded noise. A
    // width of 0 yields an invalid surface.
    const auto surface = GradientSurface(0x000000, 0xFFFFFF, 256, 4, &seeded);
    ASSERT_TRUE(surface->IsValid());
    EXPECT_LE(qRed(surface->Image().pixel(0, 0)), 8);
    EXPECT_GE(qRed(surface->Image().pixel(255, 3)), 240);
    EXPECT_FALSE(GradientSurface(0, 0, 0, 4)->IsValid());
}

TEST(BackgroundTest, DefaultsAndColourAttributes)
{
    SBGColour background;
    EXPECT_EQ(background.BackgroundColour(), 0xB3D7DFu);
    EXPECT_EQ(background.GradedOption(), 3);
    EXPECT_EQ(background.Surface(), nullptr);

    SColourAttributes colour;
    // The colour set with true is what SavedColour returns. The later call with false changes
    // Colour alone, and the brush follows it.
    colour.SetColour(0x123456, true);
    colour.SetColour(0x654321, false);
    EXPECT_EQ(colour.Colour(), 0x654321u);
    EXPECT_EQ(colour.SavedColour(), 0x123456u);
    EXPECT_EQ(FromQColor(colour.Brush().colour), 0x654321u);
}

} // namespace
