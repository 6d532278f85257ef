#include "platform/game_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GameTextTest, WhatCountsAsUtf8)
{
    const struct {
        std::string text;
        bool utf8;
    } cases[] = {
        {"", true},
        {"plain [Black \"Ann\"]", true},
        {"J\xC3\xB6rg", true},             // ö
        {"\xE2\x82\xAC 5", true},           // €
        {"\xF0\x9F\x98\x80", true},         // a four-byte character
        {"J\xF6rg", false},                 // ö in Windows-1252
        {"\x80", false},                    // a lone continuation byte
        {"\xC0\x80", false},                // an overlong NUL
        {"\xE0\x80\xAF", false},            // an overlong '/'
        {"\xED\xA0\x80", false},            // a surrogate
        {"\xF4\x90\x80\x80", false},        // past U+10FFFF
        {"end \xE2\x82", false},            // cut short by the end
        {"\xC3(", false},                   // a lead byte without its follower
        {"\xF8\x88\x80\x80\x80", false},    // five-byte forms are gone
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidUtf8(c.text), c.utf8) << c.text;
}

TEST(GameTextTest, CollectionsReadInTheirEncoding)
{
    GameTextCodec codec;
    EXPECT_TRUE(codec.IsUtf8()) << "no collection yet";
    EXPECT_EQ(codec.ToQt("J\xC3\xB6rg"), QString::fromUtf8("J\xC3\xB6rg"));

    codec.SetFromText("[Black \"J\xF6rg\"]\r\n1. a1-a2 \x93quoted\x94 \x80\x81");
    EXPECT_FALSE(codec.IsUtf8());
    EXPECT_EQ(codec.ToQt("J\xF6rg"), QString::fromUtf16(u"J\u00F6rg"));
    EXPECT_EQ(codec.ToQt("\x93q\x94 \x80 \x9F \x81"), QString::fromUtf16(u"\u201Cq\u201D \u20AC \u0178 \u0081"));

    codec.SetFromText("J\xC3\xB6rg");
    EXPECT_TRUE(codec.IsUtf8());
}

} // namespace
