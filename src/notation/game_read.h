#pragma once

#include "rules/board.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class SGridFrame;

// What of a game's text a reader applies.
enum GameReadMode {
    GameReadFull = 0,
    GameReadHeaderOnly = 1, // the tags and the game's extent; no moves are entered
    GameReadMovesOnly = 2,  // the tags were read before and are not applied again
};

// One game to read from a text (PGN or ECH).
struct GameReadRequest {
    SGridFrame& game;
    Board& board; // the working board: the position at the game's current node, before and after
    GameReadMode mode = GameReadFull;
    const std::string& text;
    std::size_t cursor = 0;   // where the game's text starts
    std::string fileName{};   // for messages; none for a text that is not a file's
    int gameNumber = 1;       // the game's number in messages (its place in the collection)
};

// What a read did.
struct GameReadResult {
    bool read = false;       // a game was read (not only blanks or the end of the text)
    std::size_t cursor = 0;  // where the game's text ended: the next game starts there
    bool modified = false;   // the game's tree changed
    SGridFrame* marked = nullptr; // ECH: the game, when its header marks it the current game (XS)
    std::string unknownVariant{}; // a Variant tag (PGN) or GM value (ECH) that names no variant (the game keeps its own)
    std::size_t unknownVariantAt = 0; // where that tag stands
    // ECH: the property names the reader does not know, with where each stands,
    // as far as it read (a header-only read: the header).
    std::vector<std::pair<std::string, std::size_t>> unknownNames{};
};
