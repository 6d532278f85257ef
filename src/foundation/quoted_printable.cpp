/*
 * Turns bytes into quoted-printable text and back. QPLength counts exactly what ToQP writes for
 * the whole input, so passing its result as the capacity lets every byte through; a smaller
 * capacity stops ToQP early and reports it. FromQP undoes the encoding and copies anything it
 * cannot read.
 */
#include "foundation/quoted_printable.h"

#include "foundation/reporter.h"

namespace {

// Space and '~' stay literal; '=' itself must be escaped, or FromQP would read it as the start of
// a code.
bool NeedsEscape(unsigned char byte) { return byte < ' ' || byte == '=' || byte > '~'; }

} // namespace

std::size_t QPLength(const void* bytes, std::size_t count)
{
    auto* p = static_cast<const unsigned char*>(bytes);
    std::size_t length = 0;
    for (std::size_t i = 0; i < count; ++i)
        length += NeedsEscape(p[i]) ? 3 : 1;
    return length;
}

std::size_t ToQP(const void* bytes, std::size_t count, std::string& output, std::size_t capacity, Reporter& reporter)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    auto* p = static_cast<const unsigned char*>(bytes);
    std::size_t written = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t need = NeedsEscape(p[i]) ? 3 : 1;
        // Checked before anything is appended, so an escape is never split: with capacity 2 and
        // input "a=", 'a' is written, '=' needs 1 + 3 > 2, and 1 is returned.
        if (written + need > capacity) {
            reporter.Report("ToQP()", "Insufficient allocate length\nEstimated " + std::to_string(capacity) + ", got " +
                                          std::to_string(written));
            break;
        }
        if (need == 3) {
            output += '=';
            output += Digits[p[i] >> 4];
            output += Digits[p[i] & 15];
        } else {
            output += static_cast<char>(p[i]);
        }
        written += need;
    }
    return written;
}

std::string FromQP(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 &&
            HexDigitValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}
