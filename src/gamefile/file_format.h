#pragma once

#include <string>

// What a game text is: 0 ECH, 1 PGN, 2 PGN recognised by "Hnefatafl" before any
// GM property, 4 nothing at all.
enum GameFileFormat { FormatECH = 0, FormatPGN = 1, FormatPGNByName = 2, FormatNone = 4 };

int GetFileFormat(const std::string& text);

// Drops what a game text cannot use: NUL bytes and a leading byte-order mark,
// and 0xFE/0xFF elsewhere only when the text is evidently UTF-16, so that the
// 'þ' and 'ÿ' of a single-byte text survive.
void CleanGameText(std::string& text);
