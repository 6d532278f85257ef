#pragma once

#include "rules/board.h"

#include <string>

class SGridFrame;
struct FENExtras;
struct SMoveNode;

// The placement field: rows from the top, empty runs as counts.
std::string BoardToFEN(const Board& board);

// The FEN of a node whose position is `board`; empty for no node.
std::string FENOfNode(const SGridFrame& game, const SMoveNode* node, const Board& board);

// Whether a writer must give the root's position, whose board is `rootBoard`: it
// is not the variant's start layout, or a composition there changes who moves
// first or the move number.
bool RootNeedsFEN(const SGridFrame& game, const Board& rootBoard);

// The FEN of the game's current node.
void GetFEN(const SGridFrame& game, std::string& text);

// What a FEN check or read found.
struct FENResult {
    bool good = true;             // no fault at all
    bool fatal = false;           // the text is unusable: nothing was read or changed
    std::string message;          // the first fault
    Side side = Side::White;      // a read's side to move, when not fatal
    FENExtras* extras = nullptr;  // where a read put the position, when not fatal
};

// Checks a FEN text and reads the fields after the placement into `extras`.
FENResult CheckFEN(const std::string& text, FENExtras& extras);

// Reads a FEN text into `target`, or, when none is given, into a new composed
// position of the game's current node. Not good on any fault; a fatal one changes nothing.
FENResult ReadFEN(SGridFrame& game, const std::string& text, FENExtras* target = nullptr);
