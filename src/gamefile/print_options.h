#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The options of the RTF export, kept as the setting "Print Options": 29 signed
// 32-bit integers (116 bytes, little-endian) in the order of the fields below.
// Switches are on when not 0.
struct PrintOptions {
    static constexpr std::size_t FieldCount = 29;
    static constexpr std::size_t RecordSize = FieldCount * 4;
    // The largest text or diagram size, in points, that the options take.
    static constexpr int MaxPointSize = 144;

    std::int32_t unused0 = 6;              // offset 0
    std::int32_t pageNumbers = 1;          // 4
    std::int32_t twoColumns = 1;           // 8
    std::int32_t justifyInline = 0;        // 12: inline moves in full justification
    std::int32_t endDiagramAllLines = 0;   // 16: end diagram of the main line and of every variation
    std::int32_t textSize = 10;            // 20: points
    std::int32_t squareSize = 18;          // 24: diagram font, points
    std::int32_t indentMainLine = 1;       // 28
    std::int32_t boldMainLine = 1;         // 32
    std::int32_t shortMainLine = 0;        // 36: the export sets it to 0 after the dialog
    std::int32_t allLines = 1;             // 40: else the current line only
    std::int32_t gameInformation = 1;      // 44: the information table
    std::int32_t dateRow = 1;              // 48
    std::int32_t eventRow = 1;             // 52
    std::int32_t playersRow = 1;           // 56
    std::int32_t openingRow = 1;           // 60
    std::int32_t footer = 1;               // 64
    std::int32_t header = 1;               // 68
    std::int32_t endDiagramMainLine = 1;   // 72
    std::int32_t unused76 = 1;             // 76
    std::int32_t diagramAtComments = 1;    // 80
    std::int32_t diagramAtBookmarks = 1;   // 84
    std::int32_t noFilePrompt = 0;         // 88: temporary file, opened at once
    std::int32_t shortVariations = 1;      // 92: the export sets it to 0 after the dialog
    std::int32_t fileNameRow = 1;          // 96
    std::int32_t descriptionRow = 1;       // 100
    std::int32_t indentComments = 1;       // 104
    std::int32_t variationsColour = 0x8C0000; // 108: red in bits 0-7, green 8-15, blue 16-23
    std::int32_t courierMainLine = 1;      // 112

    // The fields in record order.
    static const std::array<std::int32_t PrintOptions::*, FieldCount>& Fields();

    // Integers 0, 5 and 6 (the unused first one and the two sizes) are raised to
    // 0 when a stored record holds them negative.
    void RaiseNegativeSizes();

    bool operator==(const PrintOptions&) const = default;
};

std::array<std::uint8_t, PrintOptions::RecordSize> PackPrintOptions(const PrintOptions& options);

// Reads the first 116 bytes (the settings writer may store a longer buffer).
// Fewer bytes leave `out` untouched and give false.
bool UnpackPrintOptions(std::span<const std::uint8_t> bytes, PrintOptions& out);
