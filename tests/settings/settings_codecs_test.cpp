/*
 * Checks the text forms in which settings values are stored: YES/NO switches, six-digit hex
 * colours, the packed user-colour text, byte records as text, little-endian int32 fields, piece
 * initials, clamped sizes, ratios in thousandths and strict integer parsing. Each codec is tested
 * for round trips and for what it does with text it cannot read.
 */
#include "settings/settings_codecs.h"
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(SettingsCodecsTest, SwitchIsOnOnlyForExactYes)
{
    const struct {
        const char* text;
        bool on;
    } cases[] = {{"YES", true}, {"yes", false}, {"Yes", false}, {"NO", false},
                 {"YES ", false}, {"", false},   {"1", false},   {"garbage", false}};
    for (const auto& c : cases)
        EXPECT_EQ(SwitchFromText(c.text), c.on) << "'" << c.text << "'";
    EXPECT_EQ(SwitchText(true), "YES");
    EXPECT_EQ(SwitchText(false), "NO");
}

TEST(SettingsCodecsTest, ColourTextReadsBlueGreenRed)
{
    constexpr std::uint32_t Fallback = 0x123456;
    const struct {
        const char* text;
        std::uint32_t colour;
    } cases[] = {
        {"FF0000", 0xFF0000}, // pure blue: the blue byte is the third
        {"0000FF", 0x0000FF}, // pure red
        {"800000", 0x800000}, {"b3d7df", 0xB3D7DF}, {"000000", 0x000000},
        {"FF00", Fallback},   {"FF00000", Fallback}, {"GG0000", Fallback}, {"", Fallback},
        {"NULL", Fallback},   {" FF000", Fallback},  {"-FFFFF", Fallback},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColourFromText(c.text, Fallback), c.colour) << "'" << c.text << "'";

    const std::uint32_t blue = ColourFromText("FF0000", 0);
    EXPECT_EQ(blue & 0xFF, 0u) << "red byte";
    // The first pair of digits lands in bits 16 to 23, so the text's order is blue, green, red
    // from left to right.
    EXPECT_EQ(blue >> 16 & 0xFF, 0xFFu) << "blue byte";
    EXPECT_EQ(ColourText(0xB3D7DF), "B3D7DF");
    EXPECT_EQ(ColourText(0x00000A), "00000A");
    // The value is masked to 24 bits before formatting, so 0x1ABCDEF loses its leading 1.
    EXPECT_EQ(ColourText(0x1ABCDEF), "ABCDEF") << "only the 24 colour bits are written";
}

TEST(SettingsCodecsTest, UserColoursReadGroupByGroup)
{
    UserColourArray colours{};
    for (std::size_t i = 0; i < UserColourCount; ++i)
        colours[i] = std::uint32_t(0x010203 * (i + 1));
    const std::string text = UserColoursText(colours);
    ASSERT_EQ(text.size(), UserColoursTextSize);
    EXPECT_EQ(text.substr(6, 6), "020406");

    UserColourArray back{};
    UserColoursFromText(text, back);
    EXPECT_EQ(back, colours);

    // Text that is not a colour list resets every colour to white.
    UserColoursFromText("NULL", back);
    for (std::uint32_t colour : back)
        EXPECT_EQ(colour, 0xFFFFFFu);

    // Two whole groups, a bad one and a cut one: only the whole good groups are taken.
    UserColourArray partial{};
    partial.fill(0x111111);
    // The third group XYZXYZ is not hex and the last group has only two digits, so only groups 0
    // and 1 change and the rest keep 0x111111.
    UserColoursFromText("0000FF00FF00XYZXYZ12", partial);
    EXPECT_EQ(partial[0], 0x0000FFu);
    EXPECT_EQ(partial[1], 0x00FF00u);
    EXPECT_EQ(partial[2], 0x111111u);
    EXPECT_EQ(partial[3], 0x111111u);
    EXPECT_EQ(partial[15], 0x111111u);
}

TEST(SettingsCodecsTest, RecordTextRoundTripsEverySize)
{
    for (std::size_t size : {16u, 24u, 44u, 60u, 72u, 116u}) {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = std::uint8_t(i * 37 + 250);
        const std::string text = RecordText(bytes);
        // The text takes four characters for every three bytes, a last partial group included, so
        // 16 bytes give 24 characters.
        EXPECT_EQ(text.size(), 4 * ((size + 2) / 3));
        const auto back = RecordFromText(text, size);
        ASSERT_TRUE(back) << size;
        EXPECT_EQ(*back, bytes) << size;
    }
}

TEST(SettingsCodecsTest, RecordTextThatIsNotARecord)
{
    EXPECT_FALSE(RecordFromText("NULL", 16));
    EXPECT_FALSE(RecordFromText("", 16));
    const std::vector<std::uint8_t> ten(10, 0x41);
    // A text that decodes to fewer bytes than the record size asked for is refused.
    EXPECT_FALSE(RecordFromText(RecordText(ten), 72)) << "too short for the record";
    EXPECT_TRUE(RecordFromText(RecordText(ten), 10));

    // Line breaks and blanks inside the text are skipped.
    const std::vector<std::uint8_t> bytes = {'M', 'a', 'n', 'M', 'a', 'n'};
    // The blanks and the CR LF are skipped, so the eight remaining characters decode to six bytes.
    const auto broken = RecordFromText("TW\r\nFu TWFu", 6);
    ASSERT_TRUE(broken);
    EXPECT_EQ(*broken, bytes);
}

TEST(SettingsCodecsTest, Int32FieldsAreLittleEndian)
{
    std::vector<std::uint8_t> bytes(8, 0);
    PutInt32(bytes, 4, -2);
    // The least significant byte comes first, so -2 is FE FF FF FF.
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
    PutInt32(bytes, 0, 0x01020304);
    EXPECT_EQ(bytes[0], 0x04);
    EXPECT_EQ(GetInt32(bytes, 0), 0x01020304);
    EXPECT_EQ(GetInt32(bytes, 4), -2);
}

TEST(SettingsCodecsTest, PieceInitialsAreCompletedOrCut)
{
    const struct {
        const char* stored;
        const char* read;
    } cases[] = {{"KQ", "KQRBNP"},     {"KQRBNPX", "KQRBNP"}, {"ABC", "ABCBNP"},
                 {"", "KQRBNP"},       {"KDRLSB", "KDRLSB"},  {"TDTLSBXYZ", "TDTLSB"}};
    for (const auto& c : cases)
        EXPECT_EQ(CompletePieceInitials(c.stored), c.read) << c.stored;
}

TEST(SettingsCodecsTest, Clamps)
{
    // Dialog font sizes are held within 7 to 12, and backup counts only have a floor of 0.
    EXPECT_EQ(ClampDialogFontSize(20), 12);
    EXPECT_EQ(ClampDialogFontSize(3), 7);
    EXPECT_EQ(ClampDialogFontSize(9), 9);
    EXPECT_EQ(ClampBackupFiles(-5), 0);
    EXPECT_EQ(ClampBackupFiles(120), 120);

    const struct {
        int stored;
        int size;
    } squares[] = {{-1, 24}, {42, 42}, {43, 42}, {22, 22}, {21, 22}, {10, 22}, {0, 22},
                   {-2, 22}, {74, 74}, {75, 74}, {100, 74}, {23, 22}, {73, 72}};
    for (const auto& c : squares)
        EXPECT_EQ(ClampSquareSize(c.stored), c.size) << c.stored;
}

TEST(SettingsCodecsTest, RatiosInThousandths)
{
    EXPECT_DOUBLE_EQ(RatioFromThousandths(350), 0.35);
    // Conversion to thousandths truncates rather than rounds, so 0.3456 gives 345, and results are
    // held within 0 to 1000.
    EXPECT_EQ(RatioToThousandths(0.3456), 345);
    EXPECT_EQ(RatioToThousandths(0.0), 0);
    EXPECT_EQ(RatioToThousandths(1.0), 1000);
    EXPECT_EQ(RatioToThousandths(-0.5), 0);
    EXPECT_EQ(RatioToThousandths(7.0), 1000);
    // -1 read as unsigned is 4294967295, which divided by 1000 gives about 4.29 million.
    EXPECT_GT(RatioFromThousandths(-1), 4e6) << "read as an unsigned number";
    // A ratio read from the settings is written back as it was, run after run.
    for (int stored = 0; stored <= 1000; ++stored)
        ASSERT_EQ(RatioToThousandths(RatioFromThousandths(stored)), stored);
    // So is the ratio kept in single precision by the splitters.
    for (int stored = 0; stored <= 1000; ++stored)
        ASSERT_EQ(RatioToThousandths(float(RatioFromThousandths(stored))), stored);
}

TEST(SettingsCodecsTest, IntegersFromSettingsText)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {{"42", 42}, {" 42 ", 42}, {"+7", 7},  {"-3", -3}, {"4x", -99},
                 {"", -99},  {"0x10", -99}, {"99999999999", -99}, {"1.5", -99}};
    for (const auto& c : cases)
        EXPECT_EQ(IntFromSettingsText(c.text, -99), c.value) << "'" << c.text << "'";
}

} // namespace
