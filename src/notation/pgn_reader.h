#pragma once

#include "notation/game_read.h"

// Reads one game of PGN text from the request's cursor into the game. The
// result's cursor is the character that ended it (the next game's '[' or the
// end of the text); nothing is read when only white space remained. Faults go
// to the model's error list; reading never stops the load.
[[nodiscard]] GameReadResult Do_FilePGN(const GameReadRequest& request);
