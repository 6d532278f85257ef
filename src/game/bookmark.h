#pragma once

#include <cstdint>
#include <string>

struct SMoveNode;

// A numbered, labelled mark on a node.
struct SBookmarkDetails {
    SBookmarkDetails(SMoveNode* node, std::int32_t moveNumber, std::int32_t bookmarkNumber, std::string label)
        : node(node), bookmarkNumber(bookmarkNumber), moveNumber(moveNumber), label(std::move(label))
    {
    }

    SMoveNode* node;
    std::int32_t bookmarkNumber;
    std::int32_t moveNumber;
    std::string label;
    std::int32_t ply = 0; // of the node when the bookmark was made, so the next one need not count from the root
};
