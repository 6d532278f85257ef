#include "foundation/text_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextEncodingTest, WhatCountsAsUtf8)
{
    const struct {
        std::string text;
        bool utf8;
    } cases[] = {
        {"", true},
        {"plain [Black \"Ann\"]", true},
        {"J\xC3\xB6rg", true},           // ö
        {"\xE2\x82\xAC 5", true},        // €
        {"\xF0\x9F\x98\x80", true},      // a four-byte character
        {"J\xF6rg", false},              // ö in Windows-1252
        {"\x80", false},                 // a lone continuation byte
        {"\xC0\x80", false},             // an overlong NUL
        {"\xE0\x80\xAF", false},         // an overlong '/'
        {"\xED\xA0\x80", false},         // a surrogate
        {"\xF4\x90\x80\x80", false},     // past U+10FFFF
        {"end \xE2\x82", false},         // cut short by the end
        {"\xC3(", false},                // a lead byte without its follower
        {"\xF8\x88\x80\x80\x80", false}, // five-byte forms are gone
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidUtf8(c.text), c.utf8) << c.text;
}

// Each character's code point and where the next one starts, in either encoding.
TEST(TextEncodingTest, CharactersOfEitherEncoding)
{
    const struct {
        TextEncoding encoding;
        std::string text;
        std::vector<char32_t> characters;
    } cases[] = {
        {TextEncoding::Utf8, "a\xC3\xB6\xE2\x82\xAC\xF0\xA0\xAE\xB7", {U'a', 0xF6, 0x20AC, 0x20BB7}},
        // A byte that begins no character is one U+FFFD, and the next byte starts afresh.
        {TextEncoding::Utf8, "\xF6rn \xE2\x82 x", {0xFFFD, U'r', U'n', U' ', 0xFFFD, 0xFFFD, U' ', U'x'}},
        {TextEncoding::Windows1252, "\xF6\xC5\xD8\x80\x81\x9F\xA0", {0xF6, 0xC5, 0xD8, 0x20AC, 0x81, 0x178, 0xA0}},
    };
    for (const auto& c : cases) {
        std::vector<char32_t> read;
        for (std::size_t at = 0; at < c.text.size();)
            read.push_back(NextCharacter(c.text, at, c.encoding));
        EXPECT_EQ(read, c.characters) << c.text;
    }
    EXPECT_EQ(EncodingOfText("J\xC3\xB6rg"), TextEncoding::Utf8);
    EXPECT_EQ(EncodingOfText("J\xF6rg"), TextEncoding::Windows1252);
}

} // namespace
