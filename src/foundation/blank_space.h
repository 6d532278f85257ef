#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Blank space and line ends in game text: the one definition that both readers
// and every one of their rules use. Files from web pages, word processors and
// other editors separate their tokens with more than blanks and tabs: a
// no-break space (UTF-8, or the lone 0xA0 byte of 8-bit text), a form feed, a
// line separator, a zero-width space, a byte-order mark where files were joined,
// the NUL bytes a crash leaves. Between tokens they all mean nothing; inside a
// value or a comment they stay as written.

// What a byte says of the blank space that may begin with it.
enum BlankLead : unsigned char {
    BlankNone,     // it begins no blank
    BlankByte,     // a blank of one byte: blank, tab, CR, LF, FF, VT, NUL
    BlankMultiple, // it may begin a blank of several bytes (or be a lone 0xA0): look at the bytes around it
};

inline constexpr auto BlankLeads = [] {
    std::array<unsigned char, 256> leads{};
    for (const unsigned char c : {' ', '\t', '\r', '\n', '\f', '\v'})
        leads[c] = BlankByte;
    leads[0] = BlankByte;
    for (const unsigned char c : {0xC2, 0xE1, 0xE2, 0xE3, 0xEF, 0xA0})
        leads[c] = BlankMultiple;
    return leads;
}();

inline unsigned char BlankLeadOf(char c) { return BlankLeads[static_cast<unsigned char>(c)]; }

// The length of a blank of several bytes at `at`, or of a lone 0xA0; 0 for none.
[[nodiscard]] std::size_t MultiByteBlankAt(std::string_view text, std::size_t at);

// How many bytes of blank space stand at `at` (one character of it); 0 for none.
[[nodiscard]] inline std::size_t BlankAt(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return 0;
    switch (BlankLeadOf(text[at])) {
    case BlankByte: return 1;
    case BlankMultiple: return MultiByteBlankAt(text, at);
    default: return 0;
    }
}

// The length of a blank of several bytes, or of a lone 0xA0, that ends right before `at`; 0 for none.
[[nodiscard]] std::size_t MultiByteBlankBefore(std::string_view text, std::size_t at);

// How many bytes of blank space end right before `at` (one character of it); 0 for none.
[[nodiscard]] inline std::size_t BlankBefore(std::string_view text, std::size_t at)
{
    if (at == 0 || at > text.size())
        return 0;
    const unsigned char last = static_cast<unsigned char>(text[at - 1]);
    if (BlankLeads[last] == BlankByte)
        return 1;
    // Every blank of several bytes, and the lone 0xA0, ends in a byte past ASCII.
    return last < 0x80 ? 0 : MultiByteBlankBefore(text, at);
}

// Where the blank space from `at` on ends.
[[nodiscard]] inline std::size_t PastBlankSpace(std::string_view text, std::size_t at)
{
    while (const std::size_t blank = BlankAt(text, at))
        at += blank;
    return at;
}

// Where the blank space that ends at `at` begins.
[[nodiscard]] inline std::size_t BeforeBlankSpace(std::string_view text, std::size_t at)
{
    while (const std::size_t blank = BlankBefore(text, at))
        at -= blank;
    return at;
}

// A line ends at a CR, an LF or a CR LF; every other blank stays on its line.
inline bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Blank space that stays on its line at `at`: its length, 0 at a line end or at no blank.
[[nodiscard]] inline std::size_t BlankOnLineAt(std::string_view text, std::size_t at)
{
    return at < text.size() && IsLineEnd(text[at]) ? 0 : BlankAt(text, at);
}

// Where the blank space on the line from `at` on ends (at a line end or a character that is no blank).
[[nodiscard]] inline std::size_t PastBlanksOnLine(std::string_view text, std::size_t at)
{
    while (const std::size_t blank = BlankOnLineAt(text, at))
        at += blank;
    return at;
}

// Where the blank space on the line that ends at `at` begins.
[[nodiscard]] inline std::size_t BeforeBlanksOnLine(std::string_view text, std::size_t at)
{
    for (;;) {
        const std::size_t blank = BlankBefore(text, at);
        if (blank == 0 || (blank == 1 && IsLineEnd(text[at - 1])))
            return at;
        at -= blank;
    }
}
