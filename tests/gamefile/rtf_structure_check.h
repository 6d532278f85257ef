#pragma once

// The structural check run on every RTF document the tests make: the document
// is one group of 7-bit text, braces balance, every control word is one the
// writer knows and none of them was broken into text; the plain text comes back
// for searching, read as a word processor reads it: \uN as its character (the
// fallback characters \ucN counts skipped), \'hh in the ANSI code page.

#include "foundation/ascii.h"
#include "foundation/hex_digits.h"
#include "foundation/text_encoding.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

struct RTFScan {
    std::string error; // empty when the document is sound
    std::string text;  // the characters the document shows as UTF-8, "\n" for \par and "\t" for \tab
};

// Encodes one code point as one to four UTF-8 bytes, chosen by range. Surrogate values and values
// above U+10FFFF are not checked.
inline void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// A function-local static, built once; a control word missing from the set fails the scan.
inline const std::set<std::string>& KnownControlWords()
{
    static const std::set<std::string> words = {
        "rtf",     "ansi",     "deff",   "deftab",  "fonttbl",  "f",       "fswiss",  "froman",   "fcharset",
        "fprq",    "fmodern",  "colortbl", "red",   "green",    "blue",    "deflang", "pard",     "cf",
        "paperw",  "paperh",   "margl",  "margr",   "margt",    "margb",   "footer",  "fs",       "qr",
        "brdrt",   "brdrs",    "brdrw",  "brsp",    "field",    "fldinst", "fldrslt", "par",      "info",
        "author",  "b",        "trowd",  "trgaph",  "trleft",   "trbrdrl", "trbrdrt", "trbrdrr",  "trbrdrb",
        "brdrcf",  "trpaddl",  "trpaddr", "trpaddfl", "trpaddfr", "clbrdrl", "clbrdrt", "clbrdrr", "clbrdrb",
        "cellx",   "intbl",    "nowidctlpar", "qj", "fi",       "li",      "tx",      "cell",     "row",
        "sect",    "sectd",    "sbknone", "cols",   "colno",    "colw",    "colsr",   "keep",     "keepn",
        "qc",      "tab",      "u",      "uc",     "i",       "ul",
    };
    return words;
}

inline RTFScan ScanRTF(std::string_view doc)
{
    RTFScan scan;
    // Only the first error is kept, with up to 60 bytes of the document starting 20 bytes before
    // the fault.
    auto fail = [&](std::size_t at, const std::string& why) {
        if (scan.error.empty())
            scan.error = why + " at byte " + std::to_string(at) + ": \"" +
                         std::string(doc.substr(at > 20 ? at - 20 : 0, 60)) + "\"";
    };
    if (doc.substr(0, 6) != "{\\rtf1")
        fail(0, "no {\\rtf1 at the start");
    int depth = 0;
    std::vector<int> skipCounts{1}; // \uc of each open group; RTF starts at 1
    int skip = 0;                   // fallback characters still to skip
    char32_t highSurrogate = 0;
    auto character = [&](std::size_t at, char32_t code) {
        if (highSurrogate && (code < 0xDC00 || code > 0xDFFF))
            fail(at, "a high surrogate without its low one");
        if (code >= 0xD800 && code <= 0xDBFF) {
            highSurrogate = code;
            return;
        }
        if (code >= 0xDC00 && code <= 0xDFFF) {
            if (!highSurrogate)
                fail(at, "a low surrogate alone");
            code = 0x10000 + ((highSurrogate - 0xD800) << 10) + (code - 0xDC00);
        }
        highSurrogate = 0;
        AppendUtf8(scan.text, code);
    };
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const char c = doc[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            fail(i, "a byte past ASCII outside an escape");
            continue;
        }
        // A brace ends any pending fallback before it is handled as a group.
        if (c == '{' || c == '}')
            skip = 0; // a group ends the fallback
        // While skipping, a control symbol counts as one fallback character. \'hh moves on four
        // bytes (i += 3 plus the loop's step), any other escape two, and line breaks are not
        // counted.
        if (skip > 0 && c != '\r' && c != '\n') {
            --skip;
            if (c == '\\' && i + 1 < doc.size())
                i += doc[i + 1] == '\'' ? 3 : 1;
            continue;
        }
        if (c == '{') {
            ++depth;
            skipCounts.push_back(skipCounts.back());
        } else if (c == '}') {
            // A closing brace with no open group fails. So does one that closes the outer group
            // anywhere but at the last byte.
            if (--depth < 0)
                fail(i, "closing brace without a group");
            if (depth == 0 && i + 1 != doc.size())
                fail(i, "the document group closes before the end");
            // The base count of 1 is never popped, even on an unbalanced close.
            if (skipCounts.size() > 1)
                skipCounts.pop_back();
        } else if (c == '\r' || c == '\n') {
            continue;
        } else if (c == '\\') {
            if (i + 1 >= doc.size()) {
                fail(i, "backslash at the end");
                break;
            }
            const char next = doc[i + 1];
            if (IsAsciiLetter(next)) {
                std::size_t end = i + 1;
                while (end < doc.size() && IsAsciiLetter(doc[end]))
                    ++end;
                std::string word(doc.substr(i + 1, end - i - 1));
                // After the letters comes an optional minus sign and digits. hasNumber needs the
                // last of them to be a digit, so a lone minus does not count as a number.
                const std::size_t numberAt = end;
                if (end < doc.size() && doc[end] == '-')
                    ++end;
                while (end < doc.size() && IsAsciiDigit(doc[end]))
                    ++end;
                const bool hasNumber = end > numberAt && IsAsciiDigit(doc[end - 1]);
                const int number = hasNumber ? std::stoi(std::string(doc.substr(numberAt, end - numberAt))) : 0;
                if (!KnownControlWords().count(word))
                    fail(i, "unknown control word \\" + word);
                if (word == "par")
                    scan.text += '\n';
                else if (word == "tab")
                    scan.text += '\t';
                else if (word == "uc")
                    skipCounts.back() = number;
                else if (word == "u" && (!hasNumber || number < -32768 || number > 32767))
                    fail(i, "\\u without a signed 16-bit number");
                else if (word == "u")
                    character(i, char32_t(number < 0 ? number + 0x10000 : number));
                // One space after a control word is its delimiter and belongs to the word, not to
                // the text.
                if (end < doc.size() && doc[end] == ' ')
                    ++end;
                i = end - 1;
                // The skip starts only after i has moved past the word and its delimiter, so the
                // fallback characters counted are the ones that follow.
                if (word == "u")
                    skip = skipCounts.back();
            } else if (next == '\\' || next == '{' || next == '}') {
                scan.text += next;
                ++i;
            } else if (next == '\'') {
                if (i + 3 >= doc.size() || HexDigitValue(doc[i + 2]) < 0 || HexDigitValue(doc[i + 3]) < 0) {
                    fail(i, "\\' without two hex digits");
                } else {
                    // \'hh is read as Windows-1252, then appended as UTF-8.
                    AppendUtf8(scan.text, Windows1252Character(static_cast<unsigned char>(
                                              std::stoi(std::string(doc.substr(i + 2, 2)), nullptr, 16))));
                    i += 3;
                }
            } else if (next == '*') {
                // Only the star is consumed; the control word after it is checked like any other.
                ++i;
            } else {
                fail(i, std::string("broken control symbol \\") + next);
            }
        } else {
            scan.text += c;
        }
    }
    if (depth != 0)
        fail(doc.size(), "unbalanced braces: depth " + std::to_string(depth));
    // A control word of the layout escaped into text would read as a backslash and the word.
    for (const char* word : {"\\tab", "\\par", "\\uc3", "\\u177", "\\u8723", "\\u10865", "\\u10866", "\\'"})
        if (scan.text.find(word) != std::string::npos)
            fail(0, std::string("control word ") + word + " shows as text");
    return scan;
}

// Every RTF document of the tests goes through here.
inline RTFScan CheckedRTF(std::string_view doc)
{
    RTFScan scan = ScanRTF(doc);
    // A bad document fails the test but the scan is still returned, so the caller's searches run
    // and report too.
    EXPECT_EQ(scan.error, "");
    return scan;
}
