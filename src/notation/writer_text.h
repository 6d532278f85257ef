#pragma once

#include "foundation/huge_pages.h"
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
        ReserveText(out, std::max(out.size() + more, 2 * out.capacity()));
}

// The writers put a token's pieces together in a buffer and append them at
// once: an append per piece costs more than the piece.

// The text put at `at`; returns the end.
inline char* PutText(char* at, std::string_view text) { return std::copy(text.begin(), text.end(), at); }

// The number in decimal, right-aligned with blanks to `width` characters
// (printf's "%*d"), put at `at`, which has room for `width` characters and for
// eleven; returns the end.
inline char* PutDecimal(char* at, int value, int width = 0)
{
    // Row and move numbers are nearly always below 100.
    if (value >= 0 && value < 100 && width <= 1) {
        if (value >= 10)
            *at++ = char('0' + value / 10);
        *at++ = char('0' + value % 10);
        return at;
    }
    char digits[11];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    for (int length = int(end - digits); width > length; --width)
        *at++ = ' ';
    return std::copy(digits, end, at);
}

// The number in decimal.
inline void AppendDecimal(std::string& out, int value)
{
    char digits[11];
    out.append(digits, PutDecimal(digits, value));
}

inline bool EndsALine(char c) { return c == '\r' || c == '\n'; }

// How a text ends its lines: CR LF where it ends any so, else LF where it
// ends any so, else CR where it does; CR LF in a text without line ends. What a
// save writes anew into a file ends its lines as the file does.
inline std::string_view LineEndOf(std::string_view text)
{
    if (text.find("\r\n") != std::string_view::npos)
        return "\r\n";
    if (text.find('\n') != std::string_view::npos)
        return "\n";
    if (text.find('\r') != std::string_view::npos)
        return "\r";
    return "\r\n";
}

// Every line end (CR LF, CR or LF) of the text from `from` on made `lineEnd`
// (a single CR or LF), in place. The writers end their lines with CR LF: text
// for such a file is left as they wrote it.
inline void UseLineEnds(std::string& text, std::size_t from, std::string_view lineEnd)
{
    if (lineEnd.size() != 1)
        return;
    std::size_t to = from;
    for (std::size_t at = from; at < text.size(); ++at) {
        const char c = text[at];
        if (EndsALine(c)) {
            if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
                ++at;
            text[to++] = lineEnd[0];
        } else {
            text[to++] = c;
        }
    }
    text.resize(to);
}

// The text appended with its line ends made `lineEnd`.
inline void AppendWithLineEnds(std::string& out, std::string_view text, std::string_view lineEnd)
{
    const std::size_t from = out.size();
    out += text;
    UseLineEnds(out, from, lineEnd);
}

// The letter pairs of a stored capture list that name squares of this board, in order.
template <class PairVisitor>
void ForEachCapturePair(std::string_view stored, PairVisitor visit)
{
    for (std::size_t i = 0; i + 1 < stored.size(); i += 2)
        if (SquareOfLetters(stored[i], stored[i + 1]) >= 0)
            visit(stored[i], stored[i + 1]);
}
