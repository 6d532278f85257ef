#pragma once

#include "game/move_node.h"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <vector>

// Nodes collected from a game's tree with a cursor into them. Clearing drops
// both, so a cursor can never stand past a list that was emptied elsewhere.
class NodeWalkList {
public:
    NodeWalkList() = default;
    NodeWalkList(std::initializer_list<SMoveNode*> nodes) : nodes_(nodes) {}
    NodeWalkList& operator=(std::initializer_list<SMoveNode*> nodes)
    {
        nodes_ = nodes;
        cursor_.reset();
        return *this;
    }

    void clear()
    {
        nodes_.clear();
        cursor_.reset();
    }
    bool empty() const { return nodes_.empty(); }
    std::size_t size() const { return nodes_.size(); }
    void push_back(SMoveNode* node) { nodes_.push_back(node); }
    const std::vector<SMoveNode*>& Nodes() const { return nodes_; }

    bool HasCursor() const { return cursor_.has_value(); }
    void ClearCursor() { cursor_.reset(); }
    // Puts the cursor on the head (forwards) or the tail (backwards).
    void ToEnd(bool backward) { cursor_ = backward ? nodes_.size() - 1 : 0; }
    // One place on, wrapping at the ends; from no cursor it goes to the head or tail.
    void Step(bool backward)
    {
        if (!cursor_)
            ToEnd(backward);
        else if (backward)
            cursor_ = *cursor_ == 0 ? nodes_.size() - 1 : *cursor_ - 1;
        else
            cursor_ = *cursor_ + 1 >= nodes_.size() ? 0 : *cursor_ + 1;
    }
    SMoveNode* AtCursor() const { return cursor_ && *cursor_ < nodes_.size() ? nodes_[*cursor_] : nullptr; }

private:
    std::vector<SMoveNode*> nodes_;
    std::optional<std::size_t> cursor_;
};
