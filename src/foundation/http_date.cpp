/*
 * Writes a time in seconds since 1970 as an HTTP date and reads three date forms back. The parsers
 * walk the text with Scanner, which moves one position along a string_view and never reads past
 * its end. They hand the fields to ToSeconds, which checks them, counts the seconds through
 * std::chrono calendar types and fills the broken-down time. Each parser clears broken first, and
 * ToSeconds writes it only after every check passes, so a failed parse leaves it all zeros.
 */
#include "foundation/http_date.h"

#include "foundation/ascii.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::array<const char*, 12> Months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 7> Weekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

using namespace std::chrono;

// A small reader over the date text.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool AtEnd() const { return at_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
    bool PeekDigit() const { return IsAsciiDigit(Peek()); }
    bool PeekLetter() const { return IsAsciiLetter(Peek()); }

    // Skips until the given test holds; the parsers use it to pass weekday names and punctuation
    // on the way to a digit or a letter.
    void SkipTo(bool (Scanner::*test)() const)
    {
        while (!AtEnd() && !(this->*test)())
            ++at_;
    }
    // When c does not occur, the position is left at the end.
    void SkipPast(char c)
    {
        while (!AtEnd() && text_[at_] != c)
            ++at_;
        if (!AtEnd())
            ++at_;
    }
    void SkipSeparators()
    {
        while (!AtEnd() && (text_[at_] == ' ' || text_[at_] == '-' || text_[at_] == '\t'))
            ++at_;
    }

    // Digits as a number; false when there is none.
    bool Number(long long& value, int& digits)
    {
        value = 0;
        digits = 0;
        // At most nine digits are read, so the value cannot overflow, and any further digits stay
        // unread.
        while (PeekDigit() && digits < 9) {
            value = value * 10 + (text_[at_++] - '0');
            ++digits;
        }
        return digits > 0;
    }
    bool Number(long long& value)
    {
        int digits;
        return Number(value, digits);
    }

    bool Month(int& month)
    {
        if (at_ + 3 > text_.size())
            return false;
        for (int m = 0; m < 12; ++m) {
            // The match is case-sensitive. After the three letters the rest of a full name is
            // skipped, so "November" reads as 11.
            if (text_.compare(at_, 3, Months[std::size_t(m)]) == 0) {
                month = m + 1;
                at_ += 3;
                while (PeekLetter())
                    ++at_;
                return true;
            }
        }
        return false;
    }

    bool Clock(long long& hour, long long& minute, long long& second)
    {
        if (!Number(hour) || Peek() != ':')
            return false;
        ++at_;
        if (!Number(minute) || Peek() != ':')
            return false;
        ++at_;
        return Number(second);
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

std::optional<std::int64_t> ToSeconds(long long year, int month, long long day, long long hour, long long minute, long long second,
                       std::tm& broken)
{
    // The numbers are never negative here, so only the upper bounds and day 0 need checking.
    // Second 60 is let through and counts as the first second of the next minute.
    if (day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    const year_month_day date{std::chrono::year(static_cast<int>(year)), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    // ok() rejects a day the month lacks, such as 30 February, and a year outside
    // std::chrono::year's range.
    if (!date.ok())
        return std::nullopt;
    const sys_days days{date};
    // For example, 2 January 1970 00:00:01 is day 1, giving 86401.
    const std::int64_t seconds = std::int64_t(days.time_since_epoch().count()) * 86400 + hour * 3600 + minute * 60 + second;

    broken = std::tm{};
    broken.tm_year = static_cast<int>(year - 1900);
    broken.tm_mon = month - 1;
    broken.tm_mday = static_cast<int>(day);
    broken.tm_hour = static_cast<int>(hour);
    broken.tm_min = static_cast<int>(minute);
    broken.tm_sec = static_cast<int>(second);
    // c_encoding counts from Sunday as 0, as tm_wday does.
    broken.tm_wday = static_cast<int>(weekday(days).c_encoding());
    broken.tm_yday = static_cast<int>((days - sys_days{date.year() / January / 1}).count());
    return seconds;
}

} // namespace

std::string HttpDateText(std::int64_t time)
{
    // Years 1 to 9999: beyond them there is no four-digit year to write.
    constexpr std::int64_t First = -62135596800, Last = 253402300799;
    if (time < First || time > Last)
        return {};
    const sys_seconds moment{seconds{time}};
    // floor rounds toward earlier days, so time -1 falls on 31 December 1969 with a clock of
    // 23:59:59 rather than a negative time of day.
    const sys_days days = floor<std::chrono::days>(moment);
    const year_month_day date{days};
    const hh_mm_ss clock{moment - days};
    char text[64];
    std::snprintf(text, sizeof text, "%s, %u %s %04d %02d:%02d:%02d GMT", Weekdays[weekday(days).c_encoding()],
                  unsigned(date.day()), Months[unsigned(date.month()) - 1], int(date.year()),
                  int(clock.hours().count()), int(clock.minutes().count()), int(clock.seconds().count()));
    return text;
}

std::optional<std::int64_t> ParseRfc1123Date(std::string_view text, std::tm& broken)
{
    broken = std::tm{};
    Scanner scan(text);
    long long day, year, hour, minute, second;
    int month;
    scan.SkipTo(&Scanner::PeekDigit);
    if (!scan.Number(day))
        return std::nullopt;
    scan.SkipTo(&Scanner::PeekLetter);
    if (!scan.Month(month))
        return std::nullopt;
    scan.SkipTo(&Scanner::PeekDigit);
    if (!scan.Number(year))
        return std::nullopt;
    // A two-digit 94 becomes 2094 and a three-digit 994 becomes 1994; four or more digits are kept
    // as they are.
    if (year < 100)
        year += 2000;
    else if (year < 1000)
        year += 1000;
    scan.SkipTo(&Scanner::PeekDigit);
    // Nothing after the seconds is read, so the zone name is not checked.
    if (!scan.Clock(hour, minute, second))
        return std::nullopt;
    return ToSeconds(year, month, day, hour, minute, second, broken);
}

std::optional<std::int64_t> ParseHttpDate(std::string_view text, std::tm& broken)
{
    broken = std::tm{};
    Scanner scan(text);
    // The weekday before the first blank is dropped. Text without a blank ends up at its end and
    // fails below, since there it is neither a digit nor a letter.
    scan.SkipPast(' ');
    scan.SkipSeparators();
    long long day, year, hour, minute, second;
    int month;
    if (scan.PeekDigit()) {
        int digits;
        if (!scan.Number(day))
            return std::nullopt;
        scan.SkipSeparators();
        if (!scan.Month(month))
            return std::nullopt;
        scan.SkipSeparators();
        if (!scan.Number(year, digits))
            return std::nullopt;
        // Here a year of 94 becomes 1994, unlike in ParseRfc1123Date.
        if (digits < 4)
            year += 1900;
        scan.SkipSeparators();
        if (!scan.Clock(hour, minute, second))
            return std::nullopt;
    } else if (scan.PeekLetter()) {
        if (!scan.Month(month))
            return std::nullopt;
        scan.SkipSeparators();
        if (!scan.Number(day))
            return std::nullopt;
        scan.SkipSeparators();
        if (!scan.Clock(hour, minute, second))
            return std::nullopt;
        scan.SkipSeparators();
        // In this form the year comes last and is taken with however many digits it has.
        if (!scan.Number(year))
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    return ToSeconds(year, month, day, hour, minute, second, broken);
}
