/*
 * Packs the window records into fixed-size little-endian byte arrays and unpacks them again, for
 * storing as Base64 text. Each record is a run of 32-bit fields at fixed offsets, and a rectangle
 * takes sixteen bytes in left, top, right, bottom order. Unpacking first pads its input with zeros
 * to the record size, so a short or empty span gives zero fields rather than reading past its end,
 * and extra bytes are ignored.
 */
#include "settings/settings_records.h"

#include "settings/settings_codecs.h"

#include <algorithm>

namespace {

// A copy of the given bytes padded with zeros to the record's size.
template <std::size_t Size>
std::array<std::uint8_t, Size> Padded(std::span<const std::uint8_t> bytes)
{
    std::array<std::uint8_t, Size> record{};
    // Copies at most Size bytes: ten bytes for a sixteen-byte rectangle fill left, top and half of
    // right, and leave bottom zero.
    std::copy_n(bytes.begin(), std::min(bytes.size(), Size), record.begin());
    return record;
}

void PutRect(std::span<std::uint8_t> bytes, std::size_t at, const RectRecord& rect)
{
    PutInt32(bytes, at, rect.left);
    PutInt32(bytes, at + 4, rect.top);
    PutInt32(bytes, at + 8, rect.right);
    PutInt32(bytes, at + 12, rect.bottom);
}

RectRecord GetRect(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return {GetInt32(bytes, at), GetInt32(bytes, at + 4), GetInt32(bytes, at + 8), GetInt32(bytes, at + 12)};
}

// Geometry keeps its window rectangle in bytes 0 to 15, the stored flag at 16, and column widths
// four bytes apart from 20.
constexpr std::size_t GeometryFlagOffset = 16;
constexpr std::size_t GeometryColumnsOffset = 20;
// The placement's seven leading fields take bytes 0 to 27, so its normal rectangle begins at 28.
constexpr std::size_t PlacementNormalOffset = 28;

} // namespace

std::array<std::uint8_t, RectRecord::RecordSize> PackRect(const RectRecord& rect)
{
    std::array<std::uint8_t, RectRecord::RecordSize> bytes{};
    PutRect(bytes, 0, rect);
    return bytes;
}

RectRecord UnpackRect(std::span<const std::uint8_t> bytes)
{
    const auto record = Padded<RectRecord::RecordSize>(bytes);
    return GetRect(record, 0);
}

std::array<std::uint8_t, GeometryRecord::RecordSize> PackGeometry(const GeometryRecord& record)
{
    std::array<std::uint8_t, GeometryRecord::RecordSize> bytes{};
    PutRect(bytes, 0, record.window);
    PutInt32(bytes, GeometryFlagOffset, record.stored);
    for (std::size_t i = 0; i < GeometryRecord::ColumnCount; ++i)
        PutInt32(bytes, GeometryColumnsOffset + 4 * i, record.columnWidths[i]);
    return bytes;
}

GeometryRecord UnpackGeometry(std::span<const std::uint8_t> bytes)
{
    const auto padded = Padded<GeometryRecord::RecordSize>(bytes);
    GeometryRecord record;
    record.window = GetRect(padded, 0);
    record.stored = GetInt32(padded, GeometryFlagOffset);
    for (std::size_t i = 0; i < GeometryRecord::ColumnCount; ++i)
        record.columnWidths[i] = GetInt32(padded, GeometryColumnsOffset + 4 * i);
    return record;
}

std::array<std::uint8_t, WindowPlacementRecord::RecordSize> PackWindowPlacement(const WindowPlacementRecord& record)
{
    // Zero-filled first, so any bytes no field covers are written as zeros.
    std::array<std::uint8_t, WindowPlacementRecord::RecordSize> bytes{};
    PutInt32(bytes, 0, record.length);
    PutInt32(bytes, 4, record.flags);
    PutInt32(bytes, 8, record.showCmd);
    PutInt32(bytes, 12, record.minX);
    PutInt32(bytes, 16, record.minY);
    PutInt32(bytes, 20, record.maxX);
    PutInt32(bytes, 24, record.maxY);
    PutRect(bytes, PlacementNormalOffset, record.normalPosition);
    return bytes;
}

WindowPlacementRecord UnpackWindowPlacement(std::span<const std::uint8_t> bytes)
{
    const auto padded = Padded<WindowPlacementRecord::RecordSize>(bytes);
    WindowPlacementRecord record;
    record.length = GetInt32(padded, 0);
    record.flags = GetInt32(padded, 4);
    record.showCmd = GetInt32(padded, 8);
    record.minX = GetInt32(padded, 12);
    record.minY = GetInt32(padded, 16);
    record.maxX = GetInt32(padded, 20);
    record.maxY = GetInt32(padded, 24);
    record.normalPosition = GetRect(padded, PlacementNormalOffset);
    return record;
}
