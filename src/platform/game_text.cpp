#include "platform/game_text.h"

#include <cstdint>

namespace {

// Windows-1252 at 0x80..0x9F; the five bytes it leaves undefined keep their C1 code.
const char16_t High1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

bool IsValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = std::uint8_t(text[i]);
        int follow = 0;
        std::uint32_t code = 0, least = 0;
        if (byte < 0x80) {
            ++i;
            continue;
        } else if ((byte & 0xE0) == 0xC0) {
            follow = 1, code = byte & 0x1F, least = 0x80;
        } else if ((byte & 0xF0) == 0xE0) {
            follow = 2, code = byte & 0x0F, least = 0x800;
        } else if ((byte & 0xF8) == 0xF0) {
            follow = 3, code = byte & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (i + std::size_t(follow) >= text.size())
            return false; // cut short by the end of the text
        for (int k = 1; k <= follow; ++k) {
            const auto next = std::uint8_t(text[i + std::size_t(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are not UTF-8.
        if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        i += std::size_t(follow) + 1;
    }
    return true;
}

QString GameTextCodec::ToQt(std::string_view bytes) const
{
    if (utf8_)
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (const char c : bytes) {
        const auto byte = std::uint8_t(c);
        text += QChar(byte >= 0x80 && byte < 0xA0 ? High1252[byte - 0x80] : char16_t(byte));
    }
    return text;
}

std::string GameTextCodec::FromQt(const QString& text) const
{
    if (utf8_)
        return text.toStdString();
    std::string bytes;
    bytes.reserve(std::size_t(text.size()));
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        char byte = '?';
        if (code < 0x80 || (code >= 0xA0 && code < 0x100))
            byte = char(code);
        for (int i = 0; i < 32; ++i)
            if (High1252[i] == code)
                byte = char(0x80 + i);
        bytes += byte;
    }
    return bytes;
}
