#pragma once

#include "foundation/slot_numbers.h"

#include <cstdint>

struct SMoveNode;

// How a node becomes the key of the indexes keyed by node, and back: the one
// place that knows what a node's key is. The key is the number of the node's
// pool slot, as in the node's links.
inline std::uintptr_t NodeKey(const SMoveNode* node) { return SlotNumberOf(node); }
inline SMoveNode* NodeOfKey(std::uintptr_t key) { return static_cast<SMoveNode*>(SlotAt(SlotNumber(key))); }
