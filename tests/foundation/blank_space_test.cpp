#include "foundation/blank_space.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// Every kind of blank space other hands put between tokens, each read as one
// blank of its own length forwards and backwards, between two letters.
TEST(BlankSpace, EveryKindIsOneBlankBothWays)
{
    const struct {
        const char* name;
        std::string blank;
    } cases[] = {
        {"blank", " "},
        {"tab", "\t"},
        {"CR", "\r"},
        {"LF", "\n"},
        {"form feed", "\f"},
        {"vertical tab", "\v"},
        {"NUL", "\0"s},
        {"no-break space", "\xC2\xA0"},
        {"ogham space", "\xE1\x9A\x80"},
        {"en quad", "\xE2\x80\x80"},
        {"thin space", "\xE2\x80\x89"},
        {"zero-width space", "\xE2\x80\x8B"},
        {"line separator", "\xE2\x80\xA8"},
        {"paragraph separator", "\xE2\x80\xA9"},
        {"narrow no-break space", "\xE2\x80\xAF"},
        {"medium mathematical space", "\xE2\x81\x9F"},
        {"ideographic space", "\xE3\x80\x80"},
        {"byte-order mark", "\xEF\xBB\xBF"},
        {"8-bit no-break space", "\xA0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = "a" + c.blank + "b";
        EXPECT_EQ(BlankAt(text, 1), c.blank.size());
        EXPECT_EQ(BlankBefore(text, 1 + c.blank.size()), c.blank.size());
        EXPECT_EQ(PastBlankSpace(text, 1), 1 + c.blank.size());
        EXPECT_EQ(BeforeBlankSpace(text, 1 + c.blank.size()), 1u);
        EXPECT_EQ(BlankAt(text, 0), 0u);
    }
}

// Letters that hold the same bytes are no blank space: UTF-8 characters with a
// 0xA0 byte, neighbours of the blanks, and blanks cut short by the text's end.
TEST(BlankSpace, LettersThatShareItsBytesAreNone)
{
    const struct {
        const char* name;
        std::string text;
        std::size_t at;
    } cases[] = {
        {"the a-grave of UTF-8", "\xC3\xA0", 1},
        {"the dagger of UTF-8", "\xE2\x80\xA0", 0},
        {"the dagger's last byte", "\xE2\x80\xA0", 2},
        {"U+200C, beside the zero-width space", "\xE2\x80\x8C", 0},
        {"U+205E", "\xE2\x81\x9E", 0},
        {"a mark cut short", "\xEF\xBB", 0},
        {"a no-break space cut short", "\xC2", 0},
        {"a Latin capital A with circumflex before a letter", "\xC2x", 0},
        {"a 4-byte character ending in 0xA0", "\xF0\x9F\x98\xA0", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BlankAt(c.text, c.at), 0u);
        EXPECT_EQ(BlankBefore(c.text, c.text.size()), 0u);
    }
    // An 8-bit e-acute before a no-break space: the two make no UTF-8 character.
    EXPECT_EQ(BlankAt("\xE9\xA0x", 1), 1u);
}

// A line's blank space stops at its line end; a line end is CR or LF only.
TEST(BlankSpace, BlanksOnALineStopAtItsEnd)
{
    const std::string text = "a \xC2\xA0\t\r\n \xE2\x80\xA8" "b";
    EXPECT_EQ(PastBlanksOnLine(text, 1), 5u);
    EXPECT_EQ(BeforeBlanksOnLine(text, text.size() - 1), 7u);
    EXPECT_EQ(PastBlankSpace(text, 1), text.size() - 1);
    EXPECT_FALSE(IsLineEnd('\f'));
    EXPECT_EQ(BlankOnLineAt(text, 5), 0u);
}

} // namespace
