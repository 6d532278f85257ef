#pragma once

#include <ctime>

// 4 April 2022, 12:52:13 local time: a moment whose printed forms tests spell out.
inline std::time_t FixedTime()
{
    std::tm local{};
    local.tm_year = 2022 - 1900;
    local.tm_mon = 3;
    local.tm_mday = 4;
    local.tm_hour = 12;
    local.tm_min = 52;
    local.tm_sec = 13;
    local.tm_isdst = -1;
    return std::mktime(&local);
}
