#pragma once

#include "foundation/memory_pool.h"
#include "game/move_node.h"

#include <cstddef>
#include <vector>

// A few nodes in a pool of their own, cleared and marked in use, for tests that
// link nodes by hand: node links and node keys are the numbers of pool slots.
class PoolNodes {
public:
    explicit PoolNodes(std::size_t count) : pool_(NodesPerBlock, MoveNodeSlotSize, nullptr)
    {
        for (std::size_t i = 0; i < count; ++i) {
            auto* node = reinterpret_cast<SMoveNode*>(pool_.Allocate());
            *node = SMoveNode{};
            node->flags = FlagInUse;
            nodes_.push_back(node);
        }
    }

    SMoveNode& operator[](std::size_t index) { return *nodes_.at(index); }
    SMoveNode* Node(std::size_t index) { return nodes_.at(index); }

private:
    SMemoryManager pool_;
    std::vector<SMoveNode*> nodes_;
};
