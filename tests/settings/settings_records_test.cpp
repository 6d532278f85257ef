#include "settings/settings_codecs.h"
#include "settings/settings_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Checks the fixed byte layouts of the geometry, window-placement and rectangle records, how
// unpacking fills short input with zeros, and that rectangle widths are computed without 32-bit
// overflow.
TEST(SettingsRecordsTest, GeometryLayout)
{
    GeometryRecord record;
    record.window = {10, 20, 610, 420};
    record.stored = 1;
    for (std::size_t i = 0; i < GeometryRecord::ColumnCount; ++i)
        record.columnWidths[i] = std::int32_t(50 + i);
    const auto bytes = PackGeometry(record);
    // The 72 bytes are a 16-byte rectangle, the stored flag at offset 16, and thirteen int32
    // column widths from offset 20.
    ASSERT_EQ(bytes.size(), 72u);
    EXPECT_EQ(GetInt32(bytes, 0), 10);
    EXPECT_EQ(GetInt32(bytes, 12), 420);
    EXPECT_EQ(GetInt32(bytes, 16), 1) << "stored flag";
    EXPECT_EQ(GetInt32(bytes, 20), 50) << "first column";
    // The thirteenth column sits at 20 plus 12 times 4, which is offset 68, and holds 50 plus 12.
    EXPECT_EQ(GetInt32(bytes, 68), 62) << "thirteenth column";
    EXPECT_EQ(UnpackGeometry(bytes), record);
}

TEST(SettingsRecordsTest, WindowPlacementLayout)
{
    WindowPlacementRecord placement;
    placement.flags = 2;
    placement.showCmd = ShowMaximized;
    placement.minX = -1;
    placement.minY = -2;
    placement.maxX = -8;
    placement.maxY = -9;
    placement.normalPosition = {80, 50, 720, 500};
    const auto bytes = PackWindowPlacement(placement);
    ASSERT_EQ(bytes.size(), 44u);
    // The record starts with its own length, 44. showCmd is at offset 8, and the normal rectangle
    // fills offsets 28 to 43.
    EXPECT_EQ(GetInt32(bytes, 0), 44) << "the record's own length";
    EXPECT_EQ(GetInt32(bytes, 8), ShowMaximized);
    EXPECT_EQ(GetInt32(bytes, 20), -8);
    EXPECT_EQ(GetInt32(bytes, 28), 80) << "normal rectangle";
    EXPECT_EQ(GetInt32(bytes, 40), 500);
    EXPECT_EQ(UnpackWindowPlacement(bytes), placement);
}

TEST(SettingsRecordsTest, RectAndShortInput)
{
    const RectRecord rect{-5, 6, 700, 800};
    EXPECT_EQ(UnpackRect(PackRect(rect)), rect);

    const std::vector<std::uint8_t> six = {1, 0, 0, 0, 2, 0};
    // Six bytes give the first field whole and two bytes of the second, and every byte that is not
    // there counts as zero.
    EXPECT_EQ(UnpackRect(six), (RectRecord{1, 2, 0, 0})) << "missing bytes read as zero";
    EXPECT_EQ(UnpackGeometry({}), GeometryRecord{});
}

TEST(SettingsRecordsTest, SizesOfExtremeRectangles)
{
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    const RectRecord wide{Min, Min, Max, Max};
    // Width is 64-bit, so Max minus Min, 4294967295, does not overflow.
    EXPECT_EQ(wide.Width(), std::int64_t(Max) - Min);
    // A right edge left of the left edge gives a negative width, which is not clamped to zero.
    EXPECT_LT((RectRecord{Max, 0, Min, 0}).Width(), 0);
}

} // namespace
