/*
 * Converts typed text to the collection's bytes one code point at a time. A character is refused
 * when its encoding does not convert back to itself. TypedField keeps a field's original bytes
 * beside the text shown for them, so an unchanged field gives back its exact bytes, even bytes the
 * codec could not round-trip.
 */
#include "platform/typed_text.h"

bool TypedTextToBytes(const GameTextCodec& codec, const QString& text, std::string& bytes, QString& refused)
{
    bytes.clear();
    qsizetype i = 0;
    while (i < text.size()) {
        // One code point at a time, so that a pair of surrogates is judged whole.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QString character = text.mid(i, length);
        const std::string encoded = codec.FromQt(character);
        // A lone surrogate is always refused. Any other character that comes back different from
        // the codec, such as one the encoding lacks, is refused too.
        if ((character.at(0).isSurrogate() && length == 1) || codec.ToQt(encoded) != character) {
            refused = character;
            return false;
        }
        bytes += encoded;
        i += length;
    }
    return true;
}

QString RefusedCharacterText(const GameTextCodec& codec, const QString& refused)
{
    // A surrogate pair gives its full code point, such as 1F600. Shorter codes are padded to four
    // digits, so U+E9 appears as U+00E9.
    const char32_t code = refused.size() == 2 ? QChar::surrogateToUcs4(refused[0], refused[1]) : refused[0].unicode();
    return QString("The character '%1' (U+%2) cannot be written in this collection's encoding (%3).\r\n\r\n"
                   "Please replace it and try again.")
        .arg(refused, QString::number(uint(code), 16).toUpper().rightJustified(4, QChar('0')),
             codec.IsUtf8() ? "UTF-8" : "Windows-1252");
}

TypedField TypedField::Of(const GameTextCodec& codec, const std::string& bytes, bool multiLine)
{
    TypedField field{bytes, codec.ToQt(bytes), multiLine};
    if (multiLine)
        field.shown.replace("\r\n", "\n");
    return field;
}

bool TypedField::Read(const GameTextCodec& codec, const QString& text, std::string& bytes, QString& refused) const
{
    if (text == shown) {
        bytes = original;
        return true;
    }
    QString typed = text;
    if (multiLine) {
        // Folding "\r\n" to "\n" first stops existing pairs from becoming "\r\r\n".
        typed.replace("\r\n", "\n");
        typed.replace("\n", "\r\n");
    }
    return TypedTextToBytes(codec, typed, bytes, refused);
}
