#pragma once

#include <cstdint>
#include <string>

struct SMoveNode;

// The record through which the board clicks and the readers hand a move to the
// game, and through which the game hands back captures and the status text.
struct MoveEntry {
    std::int32_t toColumn = 0;
    std::int32_t toRow = 0;
    std::int32_t fromColumn = 0;
    std::int32_t fromRow = 0;
    std::string captureText;          // from the text (types 0, 2) or found by the rules (1, 3)
    SMoveNode* selection = nullptr;   // node at which the user selected a piece
    std::string statusText;           // the message under the board

    // A reader's move: its squares and the capture text the file gives with it.
    void SetMove(int fromColumn, int fromRow, int toColumn, int toRow, const std::string& captures)
    {
        this->fromColumn = fromColumn;
        this->fromRow = fromRow;
        this->toColumn = toColumn;
        this->toRow = toRow;
        captureText = captures;
    }
};

// How a move reaches the game: which decides legality, captures and new lines.
enum EntryType {
    EntryEchWithCaptures = 0,
    EntryEchWithoutCaptures = 1,
    EntryPgn = 2,
    EntryUser = 3,
};
