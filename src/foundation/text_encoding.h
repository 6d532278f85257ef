#pragma once

#include <cstddef>
#include <string_view>

// The encodings a collection's text is read in. Text is bytes as the file holds
// them: a collection whose text is valid UTF-8 is UTF-8, any other Windows-1252,
// the encoding of files written by older editors.
enum class TextEncoding { Utf8, Windows1252 };

bool IsValidUtf8(std::string_view text);

// The encoding a text reads in by the rule above.
inline TextEncoding EncodingOfText(std::string_view text)
{
    return IsValidUtf8(text) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

// The character a Windows-1252 byte stands for; the five bytes it leaves
// undefined keep their C1 code.
char32_t Windows1252Character(unsigned char byte);

// The character of `text` at `at` as a code point, and `at` moved past it. A
// byte that begins no UTF-8 character reads as U+FFFD, as the editor shows it.
char32_t NextCharacter(std::string_view text, std::size_t& at, TextEncoding encoding);

// The UTF-8 character at `at`: its length in bytes and its code point, or 0
// when the bytes there are no UTF-8 character (a stray or missing follower, an
// overlong form, a value past the last code point, and a surrogate unless
// `surrogates` lets one stand, as UTF-16 text with a lone half is kept).
std::size_t Utf8Character(std::string_view text, std::size_t at, char32_t& code, bool surrogates = false);
