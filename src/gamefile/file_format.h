#pragma once

#include "foundation/file_text.h"

#include <cstddef>
#include <string>
#include <string_view>

class Reporter;

// What a game text is: 0 ECH, 1 PGN, 2 PGN recognised by "Hnefatafl" before any
// GM property, 4 nothing at all.
enum GameFileFormat { FormatECH = 0, FormatPGN = 1, FormatPGNByName = 2, FormatNone = 4 };

GameFileFormat GetFileFormat(const std::string& text);

// How many first bytes of a file tell whether it is text at all.
constexpr std::size_t BinaryLookLength = 64 * 1024;

// Whether a decoded text is plainly no game text: in its first 64 KB, more than
// one byte in twenty is a control character that no game text holds (tab, line
// ends, form feed, vertical tab and the old end-of-file mark are text).
bool LooksBinary(std::string_view text);

// Where binary data that ends a text begins (what a crash or a power loss leaves
// behind the last game, or a picture appended to the file): at a NUL byte from
// which on the text looks binary, taken back over the bytes of no text before
// it; npos when the text ends in none.
std::size_t BinaryTailStart(std::string_view text);

// The refusal of such a file, by name.
std::string NotGameTextMessage(const std::string& fileName);

// How many first bytes of a file must show a game, or the file is refused;
// counted after the blank space the file begins with.
constexpr std::size_t GameLookLength = 1024 * 1024;

// How many bytes at the start of a piece of a game file (at `offset` in the
// file) are blank space before its text: blank space of every kind, and the
// zero bytes of a two-byte text (where a zero never follows a zero).
std::size_t BlankSpaceAtStart(std::string_view piece, std::size_t offset);

// Whether a cleaned text of the format shows a game anywhere in it: for ECH a
// game the ECH reader reads; for PGN a tag pair with its value, a move (a token
// that ends in a square, in any notation), a result or a comment.
bool ShowsGame(const std::string& text, GameFileFormat format);

// A game file as read.
struct GameFileText {
    GameFileFormat kind = FormatNone; // FormatNone: not read, or no game text (reported)
    FileTextForm form = FileTextForm::Bytes;
    // Binary data after the games: where it began in the text, and how many
    // bytes of it were cut off the text (0 for none).
    std::size_t binaryTail = 0, binaryTailLength = 0;
    bool binary = false; // binary data stands before any game: no game text
};

// A file's bytes made the text the readers read: decoded in place, with binary
// data after its games cut off; its kind is FormatNone for a text of nothing.
GameFileText DecodeGameFile(std::string& text);

// Reads a game file whole into text, decoded, and gives its kind; FormatNone
// when it cannot be read or is no game text, reported under the caption. A file
// whose first bytes after its blank space are binary, or show no game
// (GameLookLength of them), is refused by them before the rest is read, so that
// a huge file of no games costs neither time nor memory. Binary data after
// games is cut off the text, for the caller to name.
GameFileText ReadGameFile(std::string& text, const std::string& fileName, const char* caption, Reporter& reporter);
