#pragma once

#include "rules/board.h"

#include <cstddef>
#include <cstdint>
#include <string>

class SGridFrame;

enum ECHReadMode { ECHReadFull = 0, ECHReadHeaderOnly = 1, ECHReadMovesOnly = 2 };

// Reads one game of ECH (or WTF) text from `cursor` into the game and leaves
// `cursor` behind its closing bracket. Returns 0 at the end of the text or when
// the game holds no property. `currentGame` is set to the game when its header
// holds XS[]. Faults go to the model's error list.
int Do_FileECH(SGridFrame& game, Board& board, ECHReadMode mode, std::int16_t& modified, const std::string& text,
               std::size_t& cursor, const std::string& fileName, int gameNumber, SGridFrame*& currentGame);
