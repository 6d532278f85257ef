#pragma once

#include <QColor>

#include <cstdint>

// A colour as the settings keep it: red in the low byte, then green, then blue,
// so that its "%06X" text reads blue, green, red.
using ColourRef = std::uint32_t;

constexpr ColourRef White = 0xFFFFFF;
constexpr ColourRef Black = 0x000000;

constexpr ColourRef RgbColour(int red, int green, int blue)
{
    return ColourRef(red & 0xFF) | ColourRef(green & 0xFF) << 8 | ColourRef(blue & 0xFF) << 16;
}
constexpr int RedOf(ColourRef colour) { return int(colour & 0xFF); }
constexpr int GreenOf(ColourRef colour) { return int(colour >> 8 & 0xFF); }
constexpr int BlueOf(ColourRef colour) { return int(colour >> 16 & 0xFF); }

inline QColor ToQColor(ColourRef colour) { return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)); }
inline ColourRef FromQColor(const QColor& colour) { return RgbColour(colour.red(), colour.green(), colour.blue()); }
