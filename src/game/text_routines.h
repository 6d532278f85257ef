#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Copies `length` characters: CR dropped, LF written as CRLF, the character after
// a backslash taken literally (the pair counts as two of the length).
std::string UnescapeText(std::string_view text, std::size_t length);

// 1 + the number of LFs before the position (or the end of the text).
std::size_t LineNumberAt(std::string_view text, std::size_t position);

// LineNumberAt for a reader that asks again and again as it moves on: each call
// counts on from the last one, so reading a whole file costs one pass over it.
class LineCounter {
public:
    std::size_t At(std::string_view text, std::size_t position);

private:
    const char* text_ = nullptr;
    std::size_t size_ = 0;
    std::size_t position_ = 0;
    std::size_t line_ = 1;
};

// The next file name of a command line: a quoted name up to the closing quote,
// else up to the next blank. The cursor is left behind the name.
std::string NextCommandLineFile(std::string_view commandLine, std::size_t& cursor);
