/*
 * Checks conversion between signed 64-bit Unix seconds and HTTP date text. HttpDateText writes the
 * RFC 1123 form with an unpadded day. The parsers return an optional time and fill a std::tm;
 * ParseRfc1123Date also takes dates without a weekday or zone, and ParseHttpDate reads the RFC 850
 * and asctime forms.
 */
#include "foundation/http_date.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::int64_t November6th1994 = 784111777; // Sun, 06 Nov 1994 08:49:37 GMT

TEST(HttpDate, WritesRfc1123Dates)
{
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {0, "Thu, 1 Jan 1970 00:00:00 GMT"},
        {November6th1994, "Sun, 6 Nov 1994 08:49:37 GMT"},
        {951782400, "Tue, 29 Feb 2000 00:00:00 GMT"},
        {2208988800, "Sun, 1 Jan 2040 00:00:00 GMT"}, // past 32-bit seconds
        {-1, "Wed, 31 Dec 1969 23:59:59 GMT"},
    };
    for (const auto& [time, text] : cases)
        EXPECT_EQ(HttpDateText(time), text) << time;
    // 2 to the 60th seconds is out of range and gives the empty string.
    EXPECT_EQ(HttpDateText(std::int64_t(1) << 60), "");
}

TEST(HttpDate, ReadsTheThreeHttpForms)
{
    std::tm broken;
    EXPECT_EQ(ParseRfc1123Date("Sun, 06 Nov 1994 08:49:37 GMT", broken), November6th1994);
    // The fields follow std::tm: years since 1900, a zero-based month (10 is November), Sunday as
    // weekday 0, and a zero-based day of year, which is 304 days of January to October plus 6,
    // less 1, giving 309.
    EXPECT_EQ(broken.tm_year, 94);
    EXPECT_EQ(broken.tm_mon, 10);
    EXPECT_EQ(broken.tm_mday, 6);
    EXPECT_EQ(broken.tm_wday, 0);
    EXPECT_EQ(broken.tm_yday, 309);

    // The RFC 850 form with year 94 or 1994, and the asctime form with its space-padded day, must
    // all give the same second.
    EXPECT_EQ(ParseHttpDate("Sunday, 06-Nov-94 08:49:37 GMT", broken), November6th1994);
    EXPECT_EQ(ParseHttpDate("Sunday, 06-Nov-1994 08:49:37 GMT", broken), November6th1994);
    EXPECT_EQ(ParseHttpDate("Sun Nov  6 08:49:37 1994", broken), November6th1994);
    EXPECT_EQ(broken.tm_hour, 8);
    EXPECT_EQ(broken.tm_sec, 37);
}

TEST(HttpDate, ShortYearsAreCompletedAndAnyYearConverts)
{
    std::tm broken;
    EXPECT_EQ(ParseRfc1123Date("Fri, 01 Jan 10 00:00:00 GMT", broken), ParseRfc1123Date("1 Jan 2010 00:00:00", broken));
    EXPECT_EQ(ParseRfc1123Date("1 Jan 999 00:00:00", broken), ParseRfc1123Date("1 Jan 1999 00:00:00", broken));
    // Years outside 1970 to 2037 keep their own date.
    EXPECT_EQ(ParseRfc1123Date("Sun, 01 Jan 2040 00:00:00 GMT", broken), 2208988800);
    EXPECT_EQ(broken.tm_year, 140);
    EXPECT_EQ(ParseRfc1123Date("Wed, 31 Dec 1969 23:59:59 GMT", broken), -1);
    EXPECT_EQ(broken.tm_year, 69);
}

TEST(HttpDate, RoundTripsThroughText)
{
    std::tm broken;
    // 2147483647 is the largest signed 32-bit count, so the round trip is checked on both sides of
    // it.
    for (std::int64_t time : {std::int64_t(0), November6th1994, std::int64_t(2147483647), std::int64_t(4102444799)})
        EXPECT_EQ(ParseRfc1123Date(HttpDateText(time), broken), time) << time;
}

TEST(HttpDate, TextsThatAreNoDatesGiveNothing)
{
    std::tm broken;
    // Each text lacks a part or holds an invalid one: an unknown month, no time, or a day past the
    // end of February.
    for (const char* text : {"", "no date here", "Sun, 06 Xyz 1994 08:49:37 GMT", "Sun, 06 Nov 1994", "31 Feb 2001 00:00:00"})
        EXPECT_FALSE(ParseRfc1123Date(text, broken).has_value()) << text;
    for (const char* text : {"", "Sun", "Sunday, 06-Nov-94", "Sun Nov  6 08:49:37"})
        EXPECT_FALSE(ParseHttpDate(text, broken).has_value()) << text;
}

} // namespace
