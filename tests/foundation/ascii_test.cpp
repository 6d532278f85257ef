/*
 * Compares each ASCII class and case helper with the C library for all 256 byte values, under the
 * "C" locale.
 */
#include "foundation/ascii.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>

// The readers' classes agree with the C library's in the "C" locale for every byte.
TEST(AsciiClasses, AgreeWithTheCLocaleForEveryByte)
{
    ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
    for (int byte = 0; byte < 256; ++byte) {
        const char c = char(byte);
        SCOPED_TRACE(byte);
        EXPECT_EQ(IsAsciiLetter(c), std::isalpha(byte) != 0);
        EXPECT_EQ(IsAsciiUpper(c), std::isupper(byte) != 0);
        EXPECT_EQ(IsAsciiLower(c), std::islower(byte) != 0);
        EXPECT_EQ(IsAsciiDigit(c), std::isdigit(byte) != 0);
        EXPECT_EQ(IsAsciiSpace(c), std::isspace(byte) != 0);
        // The cast turns a high byte, negative when char is signed, back into the 0 to 255 range
        // the library returns.
        EXPECT_EQ(static_cast<unsigned char>(AsciiLower(c)), std::tolower(byte));
        EXPECT_EQ(static_cast<unsigned char>(AsciiUpper(c)), std::toupper(byte));
    }
}
