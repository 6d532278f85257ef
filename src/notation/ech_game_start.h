#pragma once

#include "notation/ech_scanner.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Where the games of an ECH text begin and what text between games is none:
// each rule a loop over the scanner's tokens.

// Whether the '(' at `at` opens a game: a header property (GM, SZ, AP or a
// tag's) follows it past blank space and ';', wherever it stands. Outside
// values, such a bracket inside an open game begins the next game: a branch
// holds moves, never a header.
[[nodiscard]] bool ECHGameStartsAt(std::string_view text, std::size_t at);

// Where the first game begins at or after `from`: the first '(' that opens a
// game (ECHGameStartsAt); npos when none does.
[[nodiscard]] std::size_t ECHFirstGameStart(std::string_view text, std::size_t from);

// Whether the '(' at `at` is a remark in brackets, no game: no header property,
// move or position stands in it before its closing bracket or the next game. A
// bracket the text ends in before it closes is a game cut short. `end`, when
// given, receives where the remark ends.
[[nodiscard]] bool ECHRemarkAt(std::string_view text, std::size_t at, std::size_t* end = nullptr);

// Whether the '(' at `at` opens a branch of moves (a move or a position follows
// it) that a stray ')' cut off the game before: from it up to the next game,
// the brackets outside values close once more than they open (that game's own
// closing bracket). Where they balance, `balancedTo` (when given) receives where
// the count ended: any later branch before it at the same level balances too.
[[nodiscard]] bool ECHBranchesCutOff(std::string_view text, std::size_t at, std::size_t* balancedTo = nullptr);

// Where the next game begins in text that follows a game but belongs to none (a
// stray ')' ended the game early; a note or a remark between games): the first
// '(' outside values that opens neither a branch of moves (no move or position
// follows it) nor a remark, or a game that begins inside a value that never
// closes. npos when no game follows.
[[nodiscard]] std::size_t ECHNextGameAfterLooseText(std::string_view text, std::size_t from);

// One property of a game's text as written.
struct ECHProperty {
    std::string_view name;  // as the reader keeps it: at most ECHMaxName characters
    std::size_t at;         // where the name starts; the '[' of a property without one
    std::string_view value; // nothing decoded
};

// Each property of text[from, to) outside values, in order, as the reader takes
// them; the scan ends where a value never closes.
void ECHPropertiesIn(std::string_view text, std::size_t from, std::size_t to,
                     const std::function<void(const ECHProperty&)>& each);
