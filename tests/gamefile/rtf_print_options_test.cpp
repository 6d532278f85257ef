/*
 * Tests of the byte record that PrintOptions is stored as. Each field is a 32-bit little-endian
 * integer at four times its index in Fields(). PackPrintOptions writes the record, and
 * UnpackPrintOptions reads it back only when enough bytes are given. RaiseNegativeSizes clamps
 * only certain fields.
 */
#include "gamefile/print_options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Reads four bytes low first; building the value as unsigned before the cast keeps a set top byte
// from overflowing a signed shift.
std::int32_t At(const std::array<std::uint8_t, PrintOptions::RecordSize>& bytes, std::size_t offset)
{
    return std::int32_t(std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 |
                        std::uint32_t(bytes[offset + 2]) << 16 | std::uint32_t(bytes[offset + 3]) << 24);
}

TEST(PrintOptionsTest, DefaultsByOffset)
{
    const std::int32_t defaults[PrintOptions::FieldCount] = {6, 1, 1, 0, 0, 10, 18, 1, 1, 0, 1, 1, 1, 1, 1,
                                                             1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0x8C0000, 1};
    const auto bytes = PackPrintOptions(PrintOptions{});
    for (std::size_t i = 0; i < PrintOptions::FieldCount; ++i)
        EXPECT_EQ(At(bytes, 4 * i), defaults[i]) << "offset " << 4 * i;
    // The colour field 0x8C0000 sits at offset 108, index 27, as the bytes 00 00 8C 00.
    EXPECT_EQ(bytes[108], 0x00);
    EXPECT_EQ(bytes[110], 0x8C) << "the colour's blue byte is its third";
}

TEST(PrintOptionsTest, NamedFieldsSitAtTheirOffsets)
{
    PrintOptions options;
    // The field at offset 20, index 5, must come out as 04 03 02 01. The fields at offsets 88 and
    // 112 are indexes 22 and 28.
    options.textSize = 0x01020304;
    options.noFilePrompt = -2;
    options.courierMainLine = 7;
    const auto bytes = PackPrintOptions(options);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 20, bytes.begin() + 24),
              (std::vector<std::uint8_t>{0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(At(bytes, 88), -2);
    EXPECT_EQ(At(bytes, 112), 7);
}

TEST(PrintOptionsTest, UnpackReadsWhatPackWrote)
{
    PrintOptions options;
    int value = -500;
    // Every field gets a distinct value, the first (−500 + 37) × 1009 = −467167, so a field read
    // from the wrong offset would not match.
    for (auto field : PrintOptions::Fields())
        options.*field = (value += 37) * 1009;
    const auto bytes = PackPrintOptions(options);

    PrintOptions read;
    ASSERT_TRUE(UnpackPrintOptions(bytes, read));
    EXPECT_EQ(read, options);

    // A record with two extra bytes must still unpack, and the extra bytes are ignored.
    std::vector<std::uint8_t> padded(bytes.begin(), bytes.end());
    padded.push_back(0xFF);
    padded.push_back(0xFF);
    PrintOptions fromPadded;
    ASSERT_TRUE(UnpackPrintOptions(padded, fromPadded)) << "the settings store records with two more bytes";
    EXPECT_EQ(fromPadded, options);

    PrintOptions untouched;
    // One byte short must fail and leave the target exactly as it was constructed.
    EXPECT_FALSE(UnpackPrintOptions(std::span<const std::uint8_t>(bytes.data(), bytes.size() - 1), untouched));
    EXPECT_EQ(untouched, PrintOptions{});
}

TEST(PrintOptionsTest, NegativeSizesAreRaised)
{
    PrintOptions options;
    for (auto field : PrintOptions::Fields())
        options.*field = -3;
    options.RaiseNegativeSizes();
    const auto bytes = PackPrintOptions(options);
    for (std::size_t i = 0; i < PrintOptions::FieldCount; ++i)
        EXPECT_EQ(At(bytes, 4 * i), i == 0 || i == 5 || i == 6 ? 0 : -3) << "integer " << i;
}

} // namespace
