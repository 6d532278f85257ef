#pragma once

#include "rules/board.h"

#include <cstddef>
#include <optional>

class GameCollection;
struct FENExtras;

// The two ways a composed position enters the collection. Both go through the
// move tree's own composition entry and mark the game's tree changed and the
// collection modified, so that a save writes them anew.

// Whether the composed side to move or any square differs from the shown position.
bool CompositionDiffers(const FENExtras& position, const Board& shown, Side sideToMove);

// A new game with the current game's rules and reversed view whose root holds the
// position, inserted after the current game; its index, for the caller to make it current.
// None, with one box and nothing changed, when memory for the game cannot be had.
std::optional<std::size_t> NewGameFromComposition(GameCollection& collection, const FENExtras& position);

// The position as a composition node after the current node of the current game
// (a new line when that node has a continuation), made current; false, with
// nothing changed, when no node could be had.
bool ApplyComposition(GameCollection& collection, const FENExtras& position);
