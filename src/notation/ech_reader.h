#pragma once

#include "notation/game_read.h"

#include <string_view>

// Reads one game of ECH (or WTF) text from the request's cursor into the game.
// The result's cursor is behind its closing bracket. Nothing is read at the end
// of the text or when the game holds no property. Faults go to the model's
// error list.
[[nodiscard]] GameReadResult Do_FileECH(const GameReadRequest& request);

// Whether the reader acts on a property of that name (as read: at most 15
// characters). The writer writes no other.
[[nodiscard]] bool ECHKnownProperty(std::string_view name);
