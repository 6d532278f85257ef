#pragma once

#include <cstdint>
#include <string>

// A move handed to the game: its squares by column and row as the game holds
// them (a board shown turned is the window's to turn back; off the board the
// move is refused) and, for a move read from a text, the captures the text
// gives with it.
struct EnteredMove {
    int fromColumn = 0;
    int fromRow = 0;
    int toColumn = 0;
    int toRow = 0;
    std::string captures; // read with ECH captures and PGN; the rules find them otherwise
};

// How a move reaches the game: which decides legality, captures and new lines.
enum EntryType {
    EntryEchWithCaptures = 0,
    EntryEchWithoutCaptures = 1,
    EntryPgn = 2,
    EntryUser = 3,
};

// What became of a move handed to the game.
enum class MoveOutcome : std::uint8_t {
    Refused,  // nothing changed
    Followed, // the move was there: the continuation or an alternative became current
    Entered,  // a new node holds it and is current
};

struct MoveResult {
    MoveOutcome outcome = MoveOutcome::Refused;
    // Whether the tree changed: a new node, or an alternative the user
    // followed became the continuation.
    bool treeChanged = false;
    // The squares an entered move took, as letter pairs: from the text (ECH
    // with captures, PGN) or found by the rules (the user, ECH without).
    // Empty for a followed or refused move.
    std::string captures;
    // Why the user's move was refused ("Black: Invalid Move 'e2-e4'."); empty
    // otherwise, and for a move refused for squares off the board or want of memory.
    std::string refusal;

    bool Taken() const { return outcome != MoveOutcome::Refused; }
};
