#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A font description in the 60-byte form the settings keep (Base64 of the
// record): five 32-bit little-endian numbers, eight bytes, and a face of at most
// 31 bytes, always terminated.
struct LogFont {
    std::int32_t height = 0; // negative: character height in pixels; positive: cell height
    std::int32_t width = 0;
    std::int32_t escapement = 0; // tenths of a degree
    std::int32_t orientation = 0;
    std::int32_t weight = 0; // 400 normal, 700 bold
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0; // 4: antialiased
    std::uint8_t pitchAndFamily = 0;
    std::string face;

    bool operator==(const LogFont&) const = default;
};

constexpr std::size_t LogFontRecordSize = 60;
constexpr std::size_t LogFontFaceSize = 32;
constexpr int WeightNormal = 400;
constexpr int WeightBold = 700;
constexpr std::uint8_t QualityAntialiased = 4;

// Pitch-and-family bits.
constexpr std::uint8_t FixedPitch = 0x01;
constexpr std::uint8_t FamilyRoman = 0x10;
constexpr std::uint8_t FamilySwiss = 0x20;
constexpr std::uint8_t FamilyModern = 0x30;
constexpr std::uint8_t FamilyMask = 0xF0;

using LogFontRecord = std::array<std::uint8_t, LogFontRecordSize>;

// A face longer than 31 bytes is cut.
LogFontRecord PackLogFont(const LogFont& font);
// Reads no more than the count; missing bytes read as zero.
LogFont UnpackLogFont(const std::uint8_t* bytes, std::size_t count);

std::string LogFontToBase64(const LogFont& font);
LogFont LogFontFromBase64(std::string_view text);

// The text metrics of a font as a device reports them.
struct TextMetrics {
    std::int32_t height = 0;
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    std::int32_t internalLeading = 0;
    std::int32_t externalLeading = 0;
    std::int32_t aveCharWidth = 0;
    std::int32_t maxCharWidth = 0;
    std::int32_t weight = 0;
    std::int32_t overhang = 0;
    std::int32_t digitizedAspectX = 0;
    std::int32_t digitizedAspectY = 0;
    std::uint8_t firstChar = 0;
    std::uint8_t lastChar = 0;
    std::uint8_t defaultChar = 0;
    std::uint8_t breakChar = 0;
    std::uint8_t italic = 0;
    std::uint8_t underlined = 0;
    std::uint8_t struckOut = 0;
    std::uint8_t pitchAndFamily = 0; // low bit set: variable pitch
    std::uint8_t charSet = 0;
};

// The low pitch-and-family bit of the metrics marks a variable-pitch font.
constexpr std::uint8_t MetricsVariablePitch = 0x01;
