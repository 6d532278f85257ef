/*
 * Checks that GameTextCodec reads UTF-8 until SetFromText meets collection text that is not valid
 * UTF-8. It then decodes as Windows-1252, and it returns to UTF-8 when the text is valid again.
 */
#include "platform/game_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GameTextTest, CollectionsReadInTheirEncoding)
{
    GameTextCodec codec;
    EXPECT_TRUE(codec.IsUtf8()) << "no collection yet";
    EXPECT_EQ(codec.ToQt("J\xC3\xB6rg"), QString::fromUtf8("J\xC3\xB6rg"));

    codec.SetFromText("[Black \"J\xF6rg\"]\r\n1. a1-a2 \x93quoted\x94 \x80\x81");
    EXPECT_FALSE(codec.IsUtf8());
    EXPECT_EQ(codec.Encoding(), TextEncoding::Windows1252);
    EXPECT_EQ(codec.ToQt("J\xF6rg"), QString::fromUtf16(u"J\u00F6rg"));
    EXPECT_EQ(codec.ToQt("\x93q\x94 \x80 \x9F \x81"), QString::fromUtf16(u"\u201Cq\u201D \u20AC \u0178 \u0081"));

    codec.SetFromText("J\xC3\xB6rg");
    EXPECT_TRUE(codec.IsUtf8());
}

} // namespace
