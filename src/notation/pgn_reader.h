#pragma once

#include "notation/game_read.h"

#include <string_view>

// Reads one game of PGN text from the request's cursor into the game. The
// result's cursor is the character that ended it (the next game's '[' or the
// end of the text); nothing is read when only white space remained. Faults go
// to the model's error list; reading never stops the load.
[[nodiscard]] GameReadResult Do_FilePGN(const GameReadRequest& request);

// Whether the text after a '[' at the start of a line goes on as a tag pair
// does: a tag name, blanks and the value's opening quote. The reader ends a
// comment at such a line when the value also closes on it.
bool PGNTagPairFollows(std::string_view afterBracket);
