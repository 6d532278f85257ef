#include "foundation/file_text.h"

#include "foundation/huge_pages.h"
#include "foundation/text_encoding.h"

#include <algorithm>

namespace {

// How many bytes of a file tell its form without a mark.
constexpr std::size_t FormLookLength = 4096;

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

void AppendUnit(std::string& out, unsigned unit, FileTextForm form)
{
    const char high = char(unit >> 8), low = char(unit & 0xFF);
    if (form == FileTextForm::Utf16LE) {
        out += low;
        out += high;
    } else {
        out += high;
        out += low;
    }
}

// The character of UTF-8 text at `at`, and `at` moved past it. Surrogates in
// their three-byte form are taken as they stand; a byte that begins no
// character stands for itself.
char32_t NextCodePoint(std::string_view text, std::size_t& at)
{
    char32_t code = 0;
    const std::size_t length = Utf8Character(text, at, code, true);
    if (length == 0) {
        code = static_cast<unsigned char>(text[at]);
        ++at;
    }
    at += length;
    return code;
}

} // namespace

FileTextForm FileTextFormOf(std::string_view bytes)
{
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
        return FileTextForm::Utf16LE;
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF')
        return FileTextForm::Utf16BE;
    // Without a mark: text of ASCII characters has a zero byte in most of its
    // pairs, all on one side; binary data has them on both sides or in few.
    const std::size_t pairs = std::min(bytes.size(), FormLookLength) / 2;
    if (pairs < 2)
        return FileTextForm::Bytes;
    std::size_t evenZeros = 0, oddZeros = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        evenZeros += bytes[2 * i] == '\0';
        oddZeros += bytes[2 * i + 1] == '\0';
    }
    if (oddZeros * 5 >= pairs * 2 && evenZeros * 10 <= pairs)
        return FileTextForm::Utf16LE;
    if (evenZeros * 5 >= pairs * 2 && oddZeros * 10 <= pairs)
        return FileTextForm::Utf16BE;
    return FileTextForm::Bytes;
}

void DecodeFileText(std::string& bytes, FileTextForm form)
{
    if (form == FileTextForm::Bytes)
        return;
    const bool little = form == FileTextForm::Utf16LE;
    const std::size_t units = bytes.size() / 2;
    auto unitAt = [&](std::size_t i) {
        const unsigned a = static_cast<unsigned char>(bytes[2 * i]), b = static_cast<unsigned char>(bytes[2 * i + 1]);
        return little ? a | (b << 8) : (a << 8) | b;
    };
    std::string text;
    ReserveText(text, bytes.size() + bytes.size() / 2);
    for (std::size_t i = 0; i < units; ++i) {
        const unsigned unit = unitAt(i);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
            const unsigned next = unitAt(i + 1);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                AppendUtf8(text, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        AppendUtf8(text, unit);
    }
    if (bytes.size() % 2)
        AppendUtf8(text, 0xFFFD);
    bytes = std::move(text);
}

std::string EncodeFileText(std::string_view text, FileTextForm form)
{
    if (form == FileTextForm::Bytes)
        return std::string(text);
    std::string bytes;
    ReserveText(bytes, text.size() * 2);
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = NextCodePoint(text, at);
        if (c >= 0x10000) {
            AppendUnit(bytes, unsigned(0xD800 + ((c - 0x10000) >> 10)), form);
            AppendUnit(bytes, unsigned(0xDC00 + ((c - 0x10000) & 0x3FF)), form);
        } else {
            AppendUnit(bytes, unsigned(c), form);
        }
    }
    return bytes;
}
