#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// HTTP dates in UTC. Times are 64-bit seconds since 1 January 1970, so every
// year converts as it is.

// "Thu, 1 Jan 1970 00:00:00 GMT": the day of the month without a leading zero;
// empty outside the years 1 to 9999.
std::string HttpDateText(std::int64_t time);

// RFC 1123 ("Sun, 06 Nov 1994 08:49:37 GMT"): from the first digit the day, the
// month's English three letters, the year (2000 is added below 100, 1000 below
// 1000) and hh:mm:ss. Fills the broken-down time and returns the seconds, or
// nothing when the text is not such a date.
std::optional<std::int64_t> ParseRfc1123Date(std::string_view text, std::tm& broken);

// After the first blank either "06-Nov-94 08:49:37" (a four-digit year taken
// whole, a shorter one as years since 1900) or "Nov  6 08:49:37 1994".
std::optional<std::int64_t> ParseHttpDate(std::string_view text, std::tm& broken);
