#pragma once

#include <cstdint>
#include <string>

struct SMoveNode;

// A move handed to the game: its squares by column and row (off the board it is
// refused) and, for a move read from a text, the captures the text gives with it.
struct EnteredMove {
    int fromColumn = 0;
    int fromRow = 0;
    int toColumn = 0;
    int toRow = 0;
    std::string captures; // read with ECH captures and PGN; the rules find them otherwise
};

// The board's selection of a piece, and what the game hands back after a move:
// its captures and the status text.
struct MoveEntry {
    std::int32_t toColumn = 0;
    std::int32_t toRow = 0;
    std::int32_t fromColumn = 0;
    std::int32_t fromRow = 0;
    std::string captureText;          // of the last move: from the text (types 0, 2) or found by the rules (1, 3)
    SMoveNode* selection = nullptr;   // node at which the user selected a piece
    std::string statusText;           // the message under the board
};

// How a move reaches the game: which decides legality, captures and new lines.
enum EntryType {
    EntryEchWithCaptures = 0,
    EntryEchWithoutCaptures = 1,
    EntryPgn = 2,
    EntryUser = 3,
};
