/*
 * Reads characters from UTF-8 or Windows-1252 text. Utf8Character decodes one sequence and returns
 * its length, or 0 for a malformed, overlong, cut-short or out-of-range one; IsValidUtf8 and
 * NextCharacter build on it, the latter stepping one byte and yielding U+FFFD on failure so that a
 * read never stalls.
 */
#include "foundation/text_encoding.h"

#include <cstdint>

namespace {

// Windows-1252 at 0x80..0x9F.
constexpr char16_t High1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char32_t Replacement = 0xFFFD;

} // namespace

std::size_t Utf8Character(std::string_view text, std::size_t at, char32_t& code, bool surrogates)
{
    // Requires at < text.size(); when 0 is returned, code may hold a partial value.
    const auto byte = std::uint8_t(text[at]);
    std::size_t follow = 0;
    char32_t least = 0;
    if (byte < 0x80) {
        code = byte;
        return 1;
    } else if ((byte & 0xE0) == 0xC0) {
        // For C3 A9 the lead gives 3 and the follower 0x29: 3 << 6 | 0x29 = 0xE9, at least 0x80,
        // so the length is 2.
        follow = 1, code = byte & 0x1F, least = 0x80;
    } else if ((byte & 0xF0) == 0xE0) {
        follow = 2, code = byte & 0x0F, least = 0x800;
    } else if ((byte & 0xF8) == 0xF0) {
        follow = 3, code = byte & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (at + follow >= text.size())
        return 0; // cut short by the end of the text
    for (std::size_t k = 1; k <= follow; ++k) {
        const auto next = std::uint8_t(text[at + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // An overlong form such as C0 80 decodes to 0, below its least value 0x80, and is refused.
    if (code < least || (!surrogates && code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return follow + 1;
}

bool IsValidUtf8(std::string_view text)
{
    std::size_t at = 0;
    char32_t code = 0;
    while (at < text.size()) {
        const std::size_t length = Utf8Character(text, at, code);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

char32_t Windows1252Character(unsigned char byte)
{
    // Bytes outside 0x80..0x9F keep their number as the code point.
    return byte >= 0x80 && byte < 0xA0 ? High1252[byte - 0x80] : char32_t(byte);
}

char32_t NextCharacter(std::string_view text, std::size_t& at, TextEncoding encoding)
{
    if (encoding == TextEncoding::Windows1252)
        return Windows1252Character(static_cast<unsigned char>(text[at++]));
    char32_t code = 0;
    const std::size_t length = Utf8Character(text, at, code);
    at += length ? length : 1;
    return length ? code : Replacement;
}
