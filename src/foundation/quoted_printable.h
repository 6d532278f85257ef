#pragma once

#include "foundation/hex_digits.h"

#include <cstddef>
#include <string>
#include <string_view>

class Reporter;

// Quoted-printable without soft line breaks: every byte below ' ', '=' and every
// byte above '~' is written as '=' and two upper-case hexadecimal digits.
std::size_t QPLength(const void* bytes, std::size_t count);

// Appends the encoding to output, writing at most capacity characters; an
// encoded byte that no longer fits is not begun: "Insufficient allocate length"
// is shown and encoding stops. Returns the number of characters written.
std::size_t ToQP(const void* bytes, std::size_t count, std::string& output, std::size_t capacity, Reporter& reporter);

// '=' and two hexadecimal digits become one byte; anything else, and an '=' not
// followed by two digits, is copied.
std::string FromQP(std::string_view text);
