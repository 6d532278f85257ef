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

// Checks a FEN text and reads the fields after the placement into `extras`.
// `message` receives the first fault; `fatal` is 1 when the text is unusable.
bool CheckFEN(const std::string& text, std::string& message, FENExtras& extras, int& fatal);

// Reads a FEN text into `extras`, or, when none is given, into a new composed
// position of the game's current node. False on any fault; a fatal one changes nothing.
bool ReadFEN(SGridFrame& game, const std::string& text, std::string& message, FENExtras*& extras, int& side,
             int& fatal);
