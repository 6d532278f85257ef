#pragma once

#include <cstddef>
#include <string>

// Where the games of an ECH text begin, and what text between them is none.

// Whether the '(' at `at` opens a game: a header property (GM, SZ, AP or a
// tag's) follows it past blanks, line ends and ';', wherever it stands.
[[nodiscard]] bool ECHGameStartsAt(const std::string& text, std::size_t at);

// Whether the '(' at `at` plainly begins the next game inside an open one: it
// stands at the start of a line and a header property follows it past blanks
// and line ends. A game whose closing bracket is missing ends there, so that it
// does not take every later game into itself.
[[nodiscard]] bool ECHGameBeginsAt(const std::string& text, std::size_t at);

// Where the first game begins at or after `from`: the first '(' that opens a
// game (ECHGameStartsAt); npos when none does.
[[nodiscard]] std::size_t ECHFirstGameStart(const std::string& text, std::size_t from);

// Whether the '(' at `at` holds no property before its closing bracket (or the
// next game, or the end of the text): a remark in brackets, not a game.
[[nodiscard]] bool ECHRemarkAt(const std::string& text, std::size_t at);

// Whether the '(' at `at` opens a branch of moves (a move or a position follows
// it) that a stray ')' cut off the game before: from it up to the next game,
// the brackets outside values close once more than they open (that game's own
// closing bracket). Where they balance, `balancedTo` (when given) receives where
// the count ended: any later branch before it at the same level balances too.
[[nodiscard]] bool ECHBranchesCutOff(const std::string& text, std::size_t at, std::size_t* balancedTo = nullptr);

// Where the next game begins in text that follows a game but belongs to none (a
// stray ')' ended the game early; a note between games): the first '(' outside
// values that opens no branch of moves (no move or position follows it), or one
// at the start of a line that a header property follows, even inside a value.
// npos when no game follows.
[[nodiscard]] std::size_t ECHNextGameAfterLooseText(const std::string& text, std::size_t from);
