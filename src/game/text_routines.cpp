/*
 * Text helpers for the readers: they unescape a stored span of text, find the line a position
 * falls on, and split file names off a command line. The line can be counted once per call or
 * through LineCounter, which keeps the text, position and line of its last call and counts on from
 * there.
 */
#include "game/text_routines.h"

#include <algorithm>

std::string UnescapeText(std::string_view text, std::size_t length)
{
    length = std::min(length, text.size());
    std::string out;
    out.reserve(length + length / 8);
    // Runs of plain characters are copied whole.
    std::size_t run = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (c != '\\' && c != '\n' && c != '\r')
            continue;
        // The plain run is flushed before the special character; e.g. "ab\cd" with length 5
        // appends "ab" at the backslash, then 'c' literally, then "d" after the loop, giving
        // "abcd".
        out.append(text.data() + run, i - run);
        run = i + 1;
        if (c == '\\') {
            // A backslash that is the last counted character ends the output without it.
            if (++i >= length)
                return out;
            out += text[i];
            run = i + 1;
        } else if (c == '\n') {
            out += "\r\n";
        }
    }
    out.append(text.data() + run, length - run);
    return out;
}

std::size_t LineNumberAt(std::string_view text, std::size_t position)
{
    position = std::min(position, text.size());
    return 1 + std::size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(position), '\n'));
}

std::size_t LineCounter::At(std::string_view text, std::size_t position)
{
    position = std::min(position, text.size());
    // Another text, or a step back: count again from the start.
    if (text.data() != text_ || text.size() != size_ || position < position_) {
        text_ = text.data();
        size_ = text.size();
        position_ = 0;
        line_ = 1;
    }
    line_ += std::size_t(std::count(text.begin() + std::ptrdiff_t(position_), text.begin() + std::ptrdiff_t(position), '\n'));
    position_ = position;
    return line_;
}

std::string NextCommandLineFile(std::string_view commandLine, std::size_t& cursor)
{
    while (cursor < commandLine.size() && commandLine[cursor] == ' ')
        ++cursor;
    std::string name;
    if (cursor < commandLine.size() && commandLine[cursor] == '"') {
        ++cursor;
        while (cursor < commandLine.size() && commandLine[cursor] != '"')
            name += commandLine[cursor++];
        if (cursor < commandLine.size())
            ++cursor;
    } else {
        while (cursor < commandLine.size() && commandLine[cursor] != ' ')
            name += commandLine[cursor++];
    }
    return name;
}
