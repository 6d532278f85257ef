/*
 * Packs a LogFont into the fixed 60-byte little-endian record the settings keep, unpacks it, and
 * wraps the record in Base64. The five numbers fill bytes 0–27 together with the eight single-byte
 * fields, and the face starts at byte 28. Unpacking tolerates short input by reading missing bytes
 * as zero.
 */
#include "graphics/font_record.h"

#include "foundation/base64.h"

#include <algorithm>

namespace {

// Writes the two's complement bits low byte first, so a negative height survives the round trip
// through Get32.
void Put32(LogFontRecord& record, std::size_t at, std::int32_t value)
{
    const auto bits = std::uint32_t(value);
    for (std::size_t i = 0; i < 4; ++i)
        record[at + i] = std::uint8_t(bits >> (8 * i));
}

std::int32_t Get32(const LogFontRecord& record, std::size_t at)
{
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i)
        bits |= std::uint32_t(record[at + i]) << (8 * i);
    return std::int32_t(bits);
}

constexpr std::size_t FaceOffset = 28;

} // namespace

LogFontRecord PackLogFont(const LogFont& font)
{
    // Zero-initialised, and at most 31 face bytes are copied into the 32 available, so a zero byte
    // always follows the face.
    LogFontRecord record{};
    Put32(record, 0, font.height);
    Put32(record, 4, font.width);
    Put32(record, 8, font.escapement);
    Put32(record, 12, font.orientation);
    Put32(record, 16, font.weight);
    record[20] = font.italic;
    record[21] = font.underline;
    record[22] = font.strikeOut;
    record[23] = font.charSet;
    record[24] = font.outPrecision;
    record[25] = font.clipPrecision;
    record[26] = font.quality;
    record[27] = font.pitchAndFamily;
    const std::size_t length = std::min(font.face.size(), LogFontFaceSize - 1);
    std::copy_n(font.face.begin(), length, record.begin() + FaceOffset);
    return record;
}

LogFont UnpackLogFont(const std::uint8_t* bytes, std::size_t count)
{
    LogFontRecord record{};
    // Copies into a zeroed record first, so fields past count read as zero and any input beyond 60
    // bytes is ignored.
    std::copy_n(bytes, std::min(count, record.size()), record.begin());
    LogFont font;
    font.height = Get32(record, 0);
    font.width = Get32(record, 4);
    font.escapement = Get32(record, 8);
    font.orientation = Get32(record, 12);
    font.weight = Get32(record, 16);
    font.italic = record[20];
    font.underline = record[21];
    font.strikeOut = record[22];
    font.charSet = record[23];
    font.outPrecision = record[24];
    font.clipPrecision = record[25];
    font.quality = record[26];
    font.pitchAndFamily = record[27];
    // The last face byte is a terminator whatever the record holds there.
    const auto face = record.begin() + FaceOffset;
    // The face stops at the first zero byte within its first 31 bytes.
    font.face.assign(face, std::find(face, face + (LogFontFaceSize - 1), std::uint8_t(0)));
    return font;
}

std::string LogFontToBase64(const LogFont& font)
{
    const LogFontRecord record = PackLogFont(font);
    Base64Coder coder;
    coder.Encode(record.data(), record.size());
    return std::string(coder.GetEncoded(), coder.EncodedLength());
}

LogFont LogFontFromBase64(std::string_view text)
{
    Base64Coder coder;
    coder.Decode(text);
    LogFontRecord record{};
    coder.GetDecoded(record.data(), record.size());
    // Only the decoded bytes are unpacked; any field past the decoded length reads as zero.
    return UnpackLogFont(record.data(), std::min(coder.DecodedLength(), record.size()));
}
