#pragma once

#include "rules/board.h"

#include <unordered_map>
#include <vector>

class SGridFrame;
struct SMoveNode;

// The position at a node for a reader that goes back again and again (to the
// move before a variation, to the node an open bracket saved). A replay stops
// at a checkpoint kept every few dozen nodes of the lines it has replayed, so
// no return costs more than a short replay whatever the depth. It serves one
// read, while the tree only grows: a change of variant or of a stored position
// must Clear it.
class PositionCache {
public:
    explicit PositionCache(const SGridFrame& game) : game_(game) {}

    void At(const SMoveNode* node, Board& out);
    void Clear() { marks_.clear(); }

private:
    static constexpr std::size_t Spacing = 32;

    const SGridFrame& game_;
    std::unordered_map<const SMoveNode*, Board> marks_;
    std::vector<const SMoveNode*> replay_;
};
