/*
 * Serializes font choices into a little-endian byte archive held in a std::string, converts them
 * to and from LogFont records, and formats them as labels. Strings go through StoreArchiveString
 * and LoadArchiveString with a length prefix that widens in steps. SFontDetails::Store writes the
 * face that way, then the size and three style bytes, and Load reads them back in that order. Load
 * commits its fields and the position only after every read has succeeded. SFontNameList takes its
 * family names once, at construction.
 */
#include "graphics/font_details.h"

#include <QFontDatabase>

#include <cstdio>

namespace {

// Low byte first; LoadBits reassembles the bytes in the same order.
void Store16(std::string& archive, std::uint16_t value)
{
    archive += char(value & 0xFF);
    archive += char(value >> 8);
}

void Store32(std::string& archive, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        archive += char(value >> (8 * i) & 0xFF);
}

// Reads count bytes (at most 4 fit in value) low byte first and advances position. When fewer than
// count bytes remain it returns false with position and value untouched. The first test keeps
// size() - position from wrapping when position is already past the end.
bool LoadBits(const std::string& archive, std::size_t& position, std::size_t count, std::uint32_t& value)
{
    if (archive.size() < position || archive.size() - position < count)
        return false;
    value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value |= std::uint32_t(std::uint8_t(archive[position + i])) << (8 * i);
    position += count;
    return true;
}

} // namespace

// Worked sizes: 10 bytes writes 0x0A; 300 bytes writes 0xFF, then 0x2C 0x01; 70000 bytes writes
// 0xFF, 0xFF 0xFF, then four length bytes. A length equal to a tier's marker moves up a tier, so a
// one-byte 0xFF never means a length.
void StoreArchiveString(std::string& archive, const std::string& text)
{
    const std::size_t length = text.size();
    if (length < 0xFF) {
        archive += char(length);
    } else if (length < 0xFFFF) {
        archive += char(0xFF);
        Store16(archive, std::uint16_t(length));
    } else {
        archive += char(0xFF);
        Store16(archive, 0xFFFF);
        Store32(archive, std::uint32_t(length));
    }
    archive += text;
}

bool LoadArchiveString(const std::string& archive, std::size_t& position, std::string& text)
{
    // Reads through a copy of position, so a truncated archive leaves the caller's position
    // unchanged.
    std::size_t at = position;
    std::uint32_t length = 0;
    if (!LoadBits(archive, at, 1, length))
        return false;
    // 0xFF escapes to a 16-bit length, and 0xFFFF in turn to a 32-bit one, mirroring
    // StoreArchiveString.
    if (length == 0xFF) {
        if (!LoadBits(archive, at, 2, length))
            return false;
        if (length == 0xFFFF && !LoadBits(archive, at, 4, length))
            return false;
    }
    // at never passes the archive's end here, because LoadBits only advances within it, so the
    // subtraction cannot wrap.
    if (archive.size() - at < length)
        return false;
    text = archive.substr(at, length);
    position = at + length;
    return true;
}

// Any weight of 700 or more counts as bold, and the height is narrowed to 16 bits.
SFontDetails::SFontDetails(const LogFont& record)
    : size(std::int16_t(record.height)), bold(record.weight >= WeightBold ? 1 : 0), italic(record.italic),
      underline(record.underline), face(record.face)
{
}

LogFont SFontDetails::ToLogFont(bool rotate) const
{
    LogFont record;
    record.height = size;
    record.escapement = record.orientation = rotate ? 900 : 0;
    record.weight = bold ? WeightBold : WeightNormal;
    record.italic = italic ? 1 : 0;
    record.underline = underline ? 1 : 0;
    record.pitchAndFamily = 16;
    record.face = face.substr(0, LogFontFaceSize - 1);
    return record;
}

LogFont SFontDetails::ToLogFontForDevice(bool rotate, int a, int b) const
{
    LogFont record = ToLogFont(rotate);
    if (a > 0)
        record.height = std::int32_t((std::int64_t(a) + std::int64_t(b) * size * 2) / (2 * std::int64_t(a)));
    return record;
}

bool SFontDetails::Differs(const SFontDetails& other) const
{
    return size != other.size || bold != other.bold || italic != other.italic || underline != other.underline ||
           face != other.face;
}

std::string SFontDetails::ShortLabel() const
{
    std::string label = face;
    if (bold || italic || underline) {
        label += "  + ";
        if (bold)
            label += 'B';
        if (italic)
            label += 'I';
        if (underline)
            label += 'U';
    }
    char number[32];
    // The 32-byte buffer easily holds any 16-bit size, and snprintf bounds the write.
    std::snprintf(number, sizeof number, "  ( %d )  ", int(size));
    return label + number;
}

std::string SFontDetails::LongLabel() const
{
    char number[32];
    std::snprintf(number, sizeof number, " ( %d )", int(size));
    std::string label = face + number;
    if (bold)
        label += ", bold";
    if (italic)
        label += ", italic";
    if (underline)
        label += ", underline";
    return label;
}

void SFontDetails::Store(std::string& archive) const
{
    // Load reads this layout back in the same order.
    StoreArchiveString(archive, face);
    Store16(archive, std::uint16_t(size));
    archive += char(bold ? 1 : 0);
    archive += char(italic ? 1 : 0);
    archive += char(underline ? 1 : 0);
}

bool SFontDetails::Load(const std::string& archive, std::size_t& position)
{
    // Works on locals, so a failed read changes neither the fields nor position.
    std::size_t at = position;
    std::string text;
    std::uint32_t sizeBits = 0, boldBit = 0, italicBit = 0, underlineBit = 0;
    if (!LoadArchiveString(archive, at, text) || !LoadBits(archive, at, 2, sizeBits) ||
        !LoadBits(archive, at, 1, boldBit) || !LoadBits(archive, at, 1, italicBit) ||
        !LoadBits(archive, at, 1, underlineBit))
        return false;
    face = std::move(text);
    // Reinterpreting the 16 bits as signed restores a negative size written by Store.
    size = std::int16_t(sizeBits);
    bold = std::int32_t(boldBit);
    italic = std::int32_t(italicBit);
    underline = std::int32_t(underlineBit);
    position = at;
    return true;
}

SFontNameList::SFontNameList()
{
    // The list is fixed here; Contains and Names only ever see this snapshot.
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families)
        if (!family.startsWith(QLatin1Char('@')))
            names_ << family;
}
