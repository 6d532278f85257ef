/*
 * Converts setting values to and from the text they are stored as: switches, hexadecimal colours,
 * Base64 records, little-endian integers inside those records, and range checks that turn any
 * stored number into one the program can use. Each reader gives a default, a fallback or none for
 * bad text instead of failing.
 */
#include "settings/settings_codecs.h"

#include "foundation/base64.h"
#include "foundation/hex_digits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr std::uint32_t ColourMask = 0xFFFFFF;
constexpr std::uint32_t WhiteColour = 0xFFFFFF;

} // namespace

bool SwitchFromText(std::string_view text) { return text == "YES"; }

std::string SwitchText(bool on) { return on ? "YES" : "NO"; }

std::string ColourText(std::uint32_t colour)
{
    char text[8];
    // Masking to 24 bits keeps the text at six digits, which fits the eight-byte buffer along with
    // its terminator.
    std::snprintf(text, sizeof text, "%06X", unsigned(colour & ColourMask));
    return text;
}

std::uint32_t ColourFromText(std::string_view text, std::uint32_t fallback)
{
    if (text.size() != 6)
        return fallback;
    std::uint32_t colour = 0;
    for (char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return fallback;
        // Digits shift in from the right, so "0000FF" gives 0xFF.
        colour = colour << 4 | std::uint32_t(digit);
    }
    return colour;
}

std::string UserColoursText(const UserColourArray& colours)
{
    std::string text;
    text.reserve(UserColoursTextSize);
    for (std::uint32_t colour : colours)
        text += ColourText(colour);
    return text;
}

void UserColoursFromText(std::string_view text, UserColourArray& colours)
{
    if (text == NotStoredText) {
        colours.fill(WhiteColour);
        return;
    }
    // Only whole six-character groups are read: a 20-character text fills colours 0 to 2 and
    // leaves 3 to 15 as they were; a bad group keeps its old colour as the fallback.
    for (std::size_t i = 0; i < UserColourCount && 6 * i + 6 <= text.size(); ++i)
        colours[i] = ColourFromText(text.substr(6 * i, 6), colours[i]);
}

std::string RecordText(std::span<const std::uint8_t> bytes)
{
    Base64Coder coder;
    coder.Encode(bytes.data(), bytes.size());
    return std::string(coder.GetEncoded(), coder.EncodedLength());
}

std::optional<std::vector<std::uint8_t>> RecordFromText(std::string_view text, std::size_t size)
{
    if (text == NotStoredText)
        return std::nullopt;
    Base64Coder coder;
    coder.Decode(text);
    if (coder.DecodedLength() < size)
        return std::nullopt;
    std::vector<std::uint8_t> record(size);
    coder.GetDecoded(record.data(), size);
    return record;
}

void PutInt32(std::span<std::uint8_t> bytes, std::size_t offset, std::int32_t value)
{
    // Going through unsigned keeps the shifts defined for negative values; -1 is stored as four
    // 0xFF bytes.
    const auto bits = std::uint32_t(value);
    for (std::size_t i = 0; i < 4; ++i)
        bytes[offset + i] = std::uint8_t(bits >> (8 * i));
}

std::int32_t GetInt32(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i)
        bits |= std::uint32_t(bytes[offset + i]) << (8 * i);
    return std::int32_t(bits);
}

std::string CompletePieceInitials(std::string_view text)
{
    const std::size_t size = DefaultPieceInitials.size();
    // For example, "AB" keeps its two letters and takes the default letters from place three on.
    if (text.size() >= size)
        return std::string(text.substr(0, size));
    return std::string(text) + std::string(DefaultPieceInitials.substr(text.size()));
}

int ClampDialogFontSize(int size) { return std::clamp(size, 7, 12); }

int ClampBackupFiles(int count) { return std::max(count, 0); }

int ClampSquareSize(int size)
{
    // -1 is tested before clamping, which would otherwise make it 22. Halving and doubling moves
    // an odd size down to the even one below: 23 gives 22, and 100 clamps to 74.
    if (size == -1)
        return 24;
    return std::clamp(size, MinSquareSize, MaxSquareSize) / 2 * 2;
}

// A negative stored number therefore becomes a large positive ratio.
double RatioFromThousandths(int stored) { return std::uint32_t(stored) * 0.001; }

int RatioToThousandths(double ratio)
{
    if (std::isnan(ratio))
        return 0;
    // The small allowance undoes the rounding of value × 0.001 (also when the
    // ratio was kept in single precision), which would otherwise lose a
    // thousandth at every exit.
    const double thousandths = std::clamp(ratio * 1000.0 + 1e-4, 0.0, 1000.0);
    return int(std::trunc(thousandths));
}

double ClampSplitterRatio(double ratio) { return std::clamp(ratio, 1.0 / 6.0, 5.0 / 6.0); }

bool PlausibleWindowRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    // Far beyond any desktop, and small enough that no sum of two of them overflows.
    constexpr std::int64_t Reach = 1 << 20;
    // Strict bounds, together with right > left and bottom > top, refuse empty and reversed
    // rectangles.
    auto within = [](std::int64_t v) { return v > -Reach && v < Reach; };
    return within(left) && within(top) && within(right) && within(bottom) && right > left && bottom > top;
}

std::int16_t ReadCoordinatesOption(int stored) { return stored == 1 ? 1 : 0; }

// The range check runs on the int before narrowing, so 65536 gives 3 instead of wrapping to 0.
std::int16_t ReadChessFontType(int stored) { return std::int16_t(stored >= 0 && stored <= 4 ? stored : 3); }

int ReadGradedOption(int stored) { return stored >= 0 && stored <= 7 ? stored : 3; }

PGNFormat ReadPGNExportFormat(std::int32_t stored)
{
    // Checked before the cast, so no number becomes a PGNFormat value outside 0 to 3.
    return stored >= 0 && stored <= 3 ? static_cast<PGNFormat>(stored) : PGNFormat::Short;
}
