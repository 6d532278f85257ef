/*
 * Tests quoted-printable encoding: ToQP writes into a string up to a given capacity and reports
 * overflow, and QPLength estimates the encoded length. It also tests decoding with FromQP and
 * single hex-digit parsing.
 */
#include "foundation/quoted_printable.h"

#include "support/recording_reporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(QuotedPrintable, EncodesControlBytesEqualsAndHighBytes)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"A=B\r\n", "A=3DB=0D=0A"},
        {"a b~", "a b~"},
        {std::string("\0\x7f\xff", 3), "=00=7F=FF"},
        {"", ""},
    };
    RecordingReporter reporter;
    for (const auto& [bytes, text] : cases) {
        // The "<" prefix shows that ToQP appends to the string and returns only the count it
        // added.
        std::string out = "<";
        EXPECT_EQ(ToQP(bytes.data(), bytes.size(), out, QPLength(bytes.data(), bytes.size()), reporter), text.size());
        EXPECT_EQ(out, "<" + text);
        EXPECT_EQ(QPLength(bytes.data(), bytes.size()), text.size());
        EXPECT_EQ(FromQP(text), bytes);
    }
    // Three of the five bytes need a three-character escape, so the length is 2 + 3 * 3 = 11.
    EXPECT_EQ(QPLength("A=B\r\n", 5), 11u);
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST(QuotedPrintable, StopsWhenTheCapacityIsReached)
{
    RecordingReporter reporter;
    std::string out;
    // With capacity 3, "A" and "B" fit but "=3D" would need three more characters, so it is left
    // out. The report then gives the estimate of 3 against the 2 written.
    EXPECT_EQ(ToQP("AB=C", 4, out, 3, reporter), 2u);
    EXPECT_EQ(out, "AB"); // an escape is written whole or not at all
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "ToQP()");
    EXPECT_EQ(reporter.boxes[0].text, "Insufficient allocate length\nEstimated 3, got 2");
}

TEST(QuotedPrintable, DecodingNeverReadsPastTheText)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"=41=62c", "Abc"},
        {"=4a=4A", "JJ"},
        {"abc=", "abc="},
        {"abc=4", "abc=4"},
        {"=G1x", "=G1x"},
        {"==41", "=A"},
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(FromQP(text), bytes) << text;
}

TEST(QuotedPrintable, HexDigitValues)
{
    const std::vector<std::pair<char, int>> cases = {
        {'0', 0}, {'9', 9}, {'A', 10}, {'F', 15}, {'a', 10}, {'f', 15}, {'g', -1}, {'G', -1}, {' ', -1}, {'=', -1},
    };
    for (const auto& [c, value] : cases)
        EXPECT_EQ(HexDigitValue(c), value) << c;
}

} // namespace
