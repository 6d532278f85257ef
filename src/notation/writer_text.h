#pragma once

#include "rules/board.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

// What the writers share for appending their text straight into the output:
// a collection is written token by token, and a string made per token would
// cost more than the writing itself.

// Room for `more` bytes after the text, grown by at least doubling, so that
// reserving ahead per game never copies the whole output more than a few times.
inline void ReserveAhead(std::string& out, std::size_t more)
{
    if (out.capacity() - out.size() < more)
        out.reserve(std::max(out.size() + more, 2 * out.capacity()));
}

// The number in decimal, right-aligned with blanks to `width` characters (printf's "%*d").
inline void AppendDecimal(std::string& out, int value, int width = 0)
{
    // Row and move numbers are nearly always below 100.
    if (value >= 0 && value < 100 && width <= 1) {
        if (value >= 10)
            out += char('0' + value / 10);
        out += char('0' + value % 10);
        return;
    }
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const int length = int(end - digits);
    if (width > length)
        out.append(std::size_t(width - length), ' ');
    out.append(digits, end);
}

// The letter pairs of a stored capture list that name squares of this board, in order.
template <class PairVisitor>
void ForEachCapturePair(std::string_view stored, PairVisitor visit)
{
    for (std::size_t i = 0; i + 1 < stored.size(); i += 2)
        if (SquareOfLetters(stored[i], stored[i + 1]) >= 0)
            visit(stored[i], stored[i + 1]);
}
