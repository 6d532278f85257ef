#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class Reporter;

// What a game text is: 0 ECH, 1 PGN, 2 PGN recognised by "Hnefatafl" before any
// GM property, 4 nothing at all.
enum GameFileFormat { FormatECH = 0, FormatPGN = 1, FormatPGNByName = 2, FormatNone = 4 };

GameFileFormat GetFileFormat(const std::string& text);

// Drops what a game text cannot use: NUL bytes and a leading byte-order mark,
// and 0xFE/0xFF elsewhere only when the text is evidently UTF-16, so that the
// 'þ' and 'ÿ' of a single-byte text survive.
void CleanGameText(std::string& text);

// How many first bytes of a file tell whether it is text at all.
constexpr std::size_t BinaryLookLength = 64 * 1024;

// Whether a file's bytes are plainly no game text: in its first 64 KB, more than
// one byte in twenty is a control character that no game text holds (tab, line
// ends, form feed and the old end-of-file mark are text) or a NUL after a NUL
// (which UTF-16 text never holds).
bool LooksBinary(std::string_view text);

// The refusal of such a file, by name.
std::string NotGameTextMessage(const std::string& fileName);

// How many first bytes of a file must show a game, or the file is refused;
// counted after the blank space the file begins with.
constexpr std::size_t GameLookLength = 1024 * 1024;

// How many bytes at the start of a piece of a game file (at `offset` in the
// file) are blank space before its text: blanks, tabs and line ends, at the
// file's start a byte-order mark, and the zero bytes of a two-byte text (where a
// zero never follows a zero).
std::size_t BlankSpaceAtStart(std::string_view piece, std::size_t offset);

// Whether a cleaned text of the format shows a game anywhere in it: for ECH a
// game the ECH reader reads; for PGN a tag pair with its value, a move (a token
// that ends in a square, in any notation), a result or a comment.
bool ShowsGame(const std::string& text, GameFileFormat format);

// Reads a game file whole into text, cleaned, and gives its kind; FormatNone
// when it cannot be read or is no game text, reported under the caption. A file
// whose first bytes after its blank space are binary, or show no game
// (GameLookLength of them), is refused by them before the rest is read, so that
// a huge file of no games costs neither time nor memory.
GameFileFormat ReadGameFile(std::string& text, const std::string& fileName, const char* caption, Reporter& reporter);
