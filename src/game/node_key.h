#pragma once

#include <cstdint>

struct SMoveNode;

// How a node becomes the key of the indexes keyed by node, and back: the one
// place that knows what a node's key is.
inline std::uintptr_t NodeKey(const SMoveNode* node) { return reinterpret_cast<std::uintptr_t>(node); }
inline SMoveNode* NodeOfKey(std::uintptr_t key) { return reinterpret_cast<SMoveNode*>(key); }
