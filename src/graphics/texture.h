#pragma once

#include "graphics/colour_ref.h"

#include <cstdint>
#include <memory>
#include <random>

class GdiPainter;
class SMemoryDC;

// The texture's own pseudo-random numbers, 0 to 32767, apart from every other
// generator of the program; seeded with the time unless a test seeds it.
class TextureRandom {
public:
    TextureRandom();
    explicit TextureRandom(std::uint32_t seed) : engine_(seed) {}
    int Next() { return int(engine_() % 32768); }

private:
    std::minstd_rand engine_;
};

// Texture styles; the callers paint style 0 as a flat colour themselves.
enum TextureStyle {
    TextureNoise = 0,      // the colour with noise
    TextureLightness = 1,  // dark at the top-left to light at the bottom-right
    TextureLighten = 2,    // towards white by the percentage, reached at the middle diagonal
    TextureDarken = 3,     // from darker by the percentage to the colour
    TextureLinear = 4,     // from colour A to colour B
    TextureHlsBlend = 5,
    TextureHue = 6,
    TextureSaturation = 7,
};

// Paints a diagonal colour grade from the top-left to the bottom-right corner
// with noise of about ±noise per cent in every channel.
// Strip mode 0 writes the pixel bytes of a depth-24 surface of width x height.
// Strip mode 1 paints into the device context, computing one band of 100 rows
// and copying it down the picture; a picture under 100 rows is painted whole.
// Returns 0 when a working surface cannot be made (or there is nowhere to paint).
int GenerateTexture(GdiPainter* dc, std::uint8_t* pixels, ColourRef a, ColourRef b, int stripMode, int style,
                    int percent, int noise, int width, int height, TextureRandom* random = nullptr);

// Colours as three channels of 0 to 1; the hue runs from 0 to 1, a sixth per sector.
void RgbToHls(double r, double g, double b, double& hue, double& saturation, double& lightness);
// A hue of 1 is the hue 0 again.
void HlsToRgb(double hue, double saturation, double lightness, double& r, double& g, double& b);

// The colour with its lightness taken three quarters of the way to white.
ColourRef PaleColour(ColourRef colour);
ColourRef InvertColour(ColourRef colour);
// A new surface graded from A at the left to B at the right, with jitter.
std::unique_ptr<SMemoryDC> GradientSurface(ColourRef a, ColourRef b, int width, int height,
                                           TextureRandom* random = nullptr);
