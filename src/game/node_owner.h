#pragma once

#include <cstddef>
#include <optional>

class GameModel;
struct SMoveNode;

// The place in the game list of the game whose tree holds the node: the node's
// line is followed back to its root. None for a node of no listed game.
std::optional<std::size_t> GameIndexOfNode(const GameModel& model, const SMoveNode* node);
