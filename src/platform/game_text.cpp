/*
 * Converts between collection bytes and QString: as UTF-8, or as Windows-1252 with exactly one
 * character per byte.
 */
#include "platform/game_text.h"

QString GameTextCodec::ToQt(std::string_view bytes) const
{
    if (utf8_)
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (const char c : bytes)
        text += QChar(char16_t(Windows1252Character(static_cast<unsigned char>(c))));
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
        // Below 0x80 and from 0xA0 to 0xFF a code is its own byte.
        if (code < 0x80 || (code >= 0xA0 && code < 0x100))
            byte = char(code);
        // Any other code is looked up among the bytes 0x80 to 0x9F through Windows1252Character.
        for (unsigned char high = 0x80; high < 0xA0; ++high)
            if (Windows1252Character(high) == code)
                byte = char(high);
        bytes += byte;
    }
    return bytes;
}
