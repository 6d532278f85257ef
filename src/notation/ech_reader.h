#pragma once

#include "notation/game_read.h"

// Reads one game of ECH (or WTF) text from the request's cursor into the game.
// The result's cursor is behind its closing bracket. Nothing is read at the end
// of the text or when the game holds no property. Faults go to the model's
// error list.
[[nodiscard]] GameReadResult Do_FileECH(const GameReadRequest& request);

// Where the next game begins in text that follows a game but belongs to none (a
// stray ')' ended the game early; a note between games): the first '(' outside
// values that opens no branch of moves (no move or position follows it), or one
// at the start of a line that a header property follows, even inside a value.
// npos when no game follows.
[[nodiscard]] std::size_t ECHNextGameAfterLooseText(const std::string& text, std::size_t from);

// Where the first game plainly begins at or after `from` (a '(' at a line's
// start followed by a header property); npos when none does.
[[nodiscard]] std::size_t ECHFirstGameStart(const std::string& text, std::size_t from);
