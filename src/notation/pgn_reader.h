#pragma once

#include "rules/board.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class SGridFrame;

// What of a game's text the PGN reader applies.
enum PGNReadMode { PGNReadFull = 0, PGNReadHeaderOnly = 1, PGNReadMovesOnly = 2 };

// Reads one game of PGN text from `cursor` into the game and leaves `cursor` on
// the character that ended it (the next game's '[' or the end of the text).
// Returns 1 when a game was read, 0 when only white space remained. `error` is
// set to 1 when a FEN error or unbalanced brackets were met. Faults go to the
// model's error list; reading never stops the load.
int Do_FilePGN(SGridFrame& game, Board& board, PGNReadMode mode, std::int16_t& modified, const std::string& fileName,
               const std::string& text, std::size_t& cursor, int& gameNumber, int& error);

// Whether the text after a '[' at the start of a line goes on as a tag pair
// does: a tag name, blanks and the value's opening quote. The reader ends a
// comment at such a line when the value also closes on it.
bool PGNTagPairFollows(std::string_view afterBracket);
