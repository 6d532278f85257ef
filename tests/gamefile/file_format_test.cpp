#include "gamefile/file_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(GetFileFormat, DecidesByTheFirstHundredCharacters)
{
    const std::string pad95(95, 'x');
    struct Case {
        const char* name;
        std::string text;
        int format;
    };
    const Case cases[] = {
        {"empty", "", FormatNone},
        {"plain PGN", "[Event \"E\"]\r\n\r\n1. a1-a2 *\r\n", FormatPGN},
        {"ECH", "(\r\nGM[Tablut]\r\nSZ[9]\r\n)", FormatECH},
        {"every known game name", "(;GM[Foteviken9]", FormatECH},
        {"the single digit", "(;GM[3]", FormatECH},
        {"any case", "(;GM[tAbLuT]", FormatECH},
        {"blanks and line ends inside the brackets", "(;GM[ Ta\r\nb lut ]", FormatECH},
        {"more than one bracket", "(;GM[[Brandubh]", FormatECH},
        {"a tab stays in the name", "(;GM[Tab\tlut]", FormatPGN},
        {"an unknown game, nothing else", "(;GM[Go]SZ[19]", FormatPGN},
        {"an unknown game, then a known one", "(;GM[Go]GM[Tablut]", FormatECH},
        {"gm is case-sensitive", "(;gm[Tablut]", FormatPGN},
        {"Hnefatafl before any GM", "[Variant \"Hnefatafl\"]\r\n(;GM[Tablut]", FormatPGNByName},
        {"Hnefatafl inside a GM value is ECH", "(;GM[Hnefatafl]", FormatECH},
        {"hnefatafl is case-sensitive", "[Variant \"hnefatafl\"]", FormatPGN},
        {"GM beyond the budget", std::string(100, ' ') + "(;GM[Tablut]", FormatPGN},
        {"a name cut by the budget", pad95 + "GM[Tablut]", FormatPGN},
        {"a name that fits the budget", std::string(86, ' ') + "GM[Tablut]", FormatECH},
        {"GM without a bracket", "GM" + std::string(200, ' ') + "[Tablut]", FormatPGN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFileFormat(c.text), c.format) << c.name;
}

TEST(CleanGameText, DropsZeroBytesAndByteOrderMarksButKeepsSingleByteLetters)
{
    struct Case {
        const char* name;
        std::string text;
        std::string cleaned;
    };
    const Case cases[] = {
        {"plain text", "[Event \"E\"]\r\n", "[Event \"E\"]\r\n"},
        {"zero bytes anywhere", "\0[E\0v]\0"s, "[Ev]"},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF[Event]", "[Event]"},
        {"a UTF-8 mark inside the text stays", "[E\xEF\xBB\xBF]", "[E\xEF\xBB\xBF]"},
        {"thorn and y-diaeresis of a single-byte text", "[Black \"\xFEora \xFF\"]", "[Black \"\xFEora \xFF\"]"},
        {"UTF-16 little-endian", "\xFF\xFE[\0E\0v\0"s, "[Ev"},
        {"UTF-16 big-endian", "\xFE\xFF\0[\0E"s, "[E"},
        {"zero bytes make 0xFE and 0xFF go too", "\0A\xFF\0B\xFE"s, "AB"},
        {"nothing but dropped bytes", "\0\xFF\xFE\0"s, ""},
        {"only a mark", "\xFF\xFE", ""},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        CleanGameText(text);
        EXPECT_EQ(text, c.cleaned) << c.name;
    }
}

TEST(CleanGameText, ATwoByteTextReadsAsItsPlainCharacters)
{
    const std::string plain = "[Event \"E\"]\r\n\r\n1. a1-a2 *\r\n";
    std::string wide = "\xFF\xFE";
    for (char c : plain)
        wide += std::string{c, '\0'};
    CleanGameText(wide);
    EXPECT_EQ(wide, plain);
    EXPECT_EQ(GetFileFormat(wide), FormatPGN);
}

} // namespace
