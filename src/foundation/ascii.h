#pragma once

// Character classes of the file formats, which are ASCII whatever the user's
// locale: the readers ask them of every byte, where the C library's classes
// cost a call each and vary with the locale for bytes above 127.

inline bool IsAsciiLetter(char c) { return unsigned((static_cast<unsigned char>(c) | 0x20) - 'a') < 26u; }

inline bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }

inline bool IsAsciiLower(char c) { return c >= 'a' && c <= 'z'; }

inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Blank, tab, line feed, vertical tab, form feed and carriage return.
inline bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

inline char AsciiLower(char c) { return IsAsciiUpper(c) ? char(c + ('a' - 'A')) : c; }

inline char AsciiUpper(char c) { return IsAsciiLower(c) ? char(c - ('a' - 'A')) : c; }
