#pragma once

// Texts in each line-end style a file may have: CR LF, LF alone, CR alone.

#include <string>

namespace line_ends {

inline const char* const Styles[] = {"\r\n", "\n", "\r"};

inline std::string StyleName(const std::string& lineEnd)
{
    return lineEnd == "\r\n" ? "CRLF" : lineEnd == "\n" ? "LF" : "CR";
}

// The text with every CR LF made `lineEnd`.
inline std::string WithLineEnds(const std::string& text, const std::string& lineEnd)
{
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, 2, "\r\n") == 0) {
            out += lineEnd;
            ++at;
        } else {
            out += text[at];
        }
    }
    return out;
}

} // namespace line_ends
