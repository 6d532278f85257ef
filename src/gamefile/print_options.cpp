/*
 * Maps PrintOptions to and from its stored record through one table of member pointers, so
 * packing, unpacking and the field order cannot drift apart. Each field takes four bytes, lowest
 * byte first, in the order Fields gives. Unpacking reads that same order back into the struct, and
 * RaiseNegativeSizes then clamps the size fields of a record read that way.
 */
#include "gamefile/print_options.h"

#include <algorithm>

const std::array<std::int32_t PrintOptions::*, PrintOptions::FieldCount>& PrintOptions::Fields()
{
    // The index in this list times four is the field's byte offset, and it matches the offsets
    // noted beside the fields. Reordering the list would misread records stored earlier.
    static const std::array<std::int32_t PrintOptions::*, FieldCount> fields = {
        &PrintOptions::unused0,           &PrintOptions::pageNumbers,        &PrintOptions::twoColumns,
        &PrintOptions::justifyInline,     &PrintOptions::endDiagramAllLines, &PrintOptions::textSize,
        &PrintOptions::squareSize,        &PrintOptions::indentMainLine,     &PrintOptions::boldMainLine,
        &PrintOptions::shortMainLine,     &PrintOptions::allLines,           &PrintOptions::gameInformation,
        &PrintOptions::dateRow,           &PrintOptions::eventRow,           &PrintOptions::playersRow,
        &PrintOptions::openingRow,        &PrintOptions::footer,             &PrintOptions::header,
        &PrintOptions::endDiagramMainLine, &PrintOptions::unused76,          &PrintOptions::diagramAtComments,
        &PrintOptions::diagramAtBookmarks, &PrintOptions::noFilePrompt,      &PrintOptions::shortVariations,
        &PrintOptions::fileNameRow,       &PrintOptions::descriptionRow,     &PrintOptions::indentComments,
        &PrintOptions::variationsColour,  &PrintOptions::courierMainLine,
    };
    return fields;
}

void PrintOptions::RaiseNegativeSizes()
{
    unused0 = std::max(unused0, 0);
    textSize = std::max(textSize, 0);
    squareSize = std::max(squareSize, 0);
}

std::array<std::uint8_t, PrintOptions::RecordSize> PackPrintOptions(const PrintOptions& options)
{
    std::array<std::uint8_t, PrintOptions::RecordSize> bytes{};
    std::size_t at = 0;
    for (auto field : PrintOptions::Fields()) {
        // A negative value packs as its two's-complement bit pattern; for example, -1 becomes four
        // 0xFF bytes.
        const auto value = static_cast<std::uint32_t>(options.*field);
        for (int shift = 0; shift < 32; shift += 8)
            bytes[at++] = static_cast<std::uint8_t>(value >> shift);
    }
    return bytes;
}

bool UnpackPrintOptions(std::span<const std::uint8_t> bytes, PrintOptions& out)
{
    if (bytes.size() < PrintOptions::RecordSize)
        return false;
    std::size_t at = 0;
    for (auto field : PrintOptions::Fields()) {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8)
            value |= std::uint32_t(bytes[at++]) << shift;
        // Converting the unsigned value back to int32 restores negative values from their bit
        // pattern.
        out.*field = static_cast<std::int32_t>(value);
    }
    return true;
}
