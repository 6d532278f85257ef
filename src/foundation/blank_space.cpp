#include "foundation/blank_space.h"

#include "foundation/text_encoding.h"

namespace {

// Whether the 0xA0 at `at` is part of a UTF-8 character (the 'à' of UTF-8 ends in it).
bool InUtf8Character(std::string_view text, std::size_t at)
{
    for (std::size_t back = 1; back <= 3 && back <= at; ++back) {
        if ((static_cast<unsigned char>(text[at - back]) & 0xC0) != 0x80) {
            char32_t code = 0;
            return Utf8Character(text, at - back, code, true) > back;
        }
    }
    return false;
}

} // namespace

std::size_t MultiByteBlankAt(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
    };
    switch (byte(0)) {
    case 0xC2: return byte(1) == 0xA0 ? 2 : 0;                         // U+00A0
    case 0xE1: return byte(1) == 0x9A && byte(2) == 0x80 ? 3 : 0;      // U+1680
    case 0xE3: return byte(1) == 0x80 && byte(2) == 0x80 ? 3 : 0;      // U+3000
    case 0xEF: return byte(1) == 0xBB && byte(2) == 0xBF ? 3 : 0;      // U+FEFF
    case 0xE2: {
        const unsigned second = byte(1), third = byte(2);
        if (second == 0x80) // U+2000 to U+200B, U+2028, U+2029, U+202F
            return (third >= 0x80 && third <= 0x8B) || third == 0xA8 || third == 0xA9 || third == 0xAF ? 3 : 0;
        return second == 0x81 && third == 0x9F ? 3 : 0; // U+205F
    }
    case 0xA0: return InUtf8Character(text, at) ? 0 : 1; // the no-break space of 8-bit text
    default: return 0;
    }
}

std::size_t MultiByteBlankBefore(std::string_view text, std::size_t at)
{
    if (at >= 3 && MultiByteBlankAt(text, at - 3) == 3)
        return 3;
    if (at >= 2 && MultiByteBlankAt(text, at - 2) == 2)
        return 2;
    return at >= 1 && MultiByteBlankAt(text, at - 1) == 1 ? 1 : 0;
}
