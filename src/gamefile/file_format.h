#pragma once

#include <string>

// What a game text is: 0 ECH, 1 PGN, 2 PGN recognised by "Hnefatafl" before any
// GM property, 4 nothing at all.
enum GameFileFormat { FormatECH = 0, FormatPGN = 1, FormatPGNByName = 2, FormatNone = 4 };

GameFileFormat GetFileFormat(const std::string& text);

// Drops what a game text cannot use: NUL bytes and a leading byte-order mark,
// and 0xFE/0xFF elsewhere only when the text is evidently UTF-16, so that the
// 'þ' and 'ÿ' of a single-byte text survive.
void CleanGameText(std::string& text);

// Whether a file's bytes are plainly no game text: in its first 64 KB, more than
// one byte in twenty is a control character that no game text holds (tab, line
// ends, form feed and the old end-of-file mark are text) or a NUL after a NUL
// (which UTF-16 text never holds).
bool LooksBinary(const std::string& text);

// The refusal of such a file, by name.
std::string NotGameTextMessage(const std::string& fileName);
