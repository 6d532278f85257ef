#pragma once

#include "notation/game_read.h"

// Reads one game of ECH (or WTF) text from the request's cursor into the game.
// The result's cursor is behind its closing bracket. Nothing is read at the end
// of the text or when the game holds no property. Faults go to the model's
// error list.
[[nodiscard]] GameReadResult Do_FileECH(const GameReadRequest& request);
