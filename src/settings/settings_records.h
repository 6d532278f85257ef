#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The fixed-size records the settings keep as Base64 text, packed and unpacked
// field by field as little-endian 32-bit integers. Unpacking reads bytes beyond
// the given ones as zero.

// A window rectangle; right and bottom lie just outside it.
struct RectRecord {
    static constexpr std::size_t RecordSize = 16;

    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    // Wide enough for any two stored corners.
    std::int64_t Width() const { return std::int64_t(right) - left; }
    std::int64_t Height() const { return std::int64_t(bottom) - top; }
    bool operator==(const RectRecord&) const = default;
};

std::array<std::uint8_t, RectRecord::RecordSize> PackRect(const RectRecord& rect);
RectRecord UnpackRect(std::span<const std::uint8_t> bytes);

// A dialog's size and the widths of its list's columns: the window rectangle, a
// stored flag (not 0 once the dialog has kept its geometry), 13 column widths.
struct GeometryRecord {
    static constexpr std::size_t RecordSize = 72;
    static constexpr std::size_t ColumnCount = 13;

    RectRecord window;
    std::int32_t stored = 0;
    std::array<std::int32_t, ColumnCount> columnWidths{};

    bool IsStored() const { return stored != 0; }
    bool operator==(const GeometryRecord&) const = default;
};

std::array<std::uint8_t, GeometryRecord::RecordSize> PackGeometry(const GeometryRecord& record);
GeometryRecord UnpackGeometry(std::span<const std::uint8_t> bytes);

// Show states of a window placement.
constexpr std::int32_t ShowNormal = 1;
constexpr std::int32_t ShowMinimized = 2;
constexpr std::int32_t ShowMaximized = 3;
constexpr std::int32_t ShowRestore = 9;

// Where a top-level window lies: the record's own length, flags, show state,
// the minimised and maximised positions and the normal (restored) rectangle.
struct WindowPlacementRecord {
    static constexpr std::size_t RecordSize = 44;

    std::int32_t length = std::int32_t(RecordSize);
    std::int32_t flags = 0;
    std::int32_t showCmd = ShowNormal;
    std::int32_t minX = 0;
    std::int32_t minY = 0;
    std::int32_t maxX = 0;
    std::int32_t maxY = 0;
    RectRecord normalPosition;

    bool operator==(const WindowPlacementRecord&) const = default;
};

std::array<std::uint8_t, WindowPlacementRecord::RecordSize> PackWindowPlacement(const WindowPlacementRecord& record);
WindowPlacementRecord UnpackWindowPlacement(std::span<const std::uint8_t> bytes);
