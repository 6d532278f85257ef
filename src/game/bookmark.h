#pragma once

#include <cstdint>
#include <string>

struct SMoveNode;

// A numbered, labelled mark on a node.
struct SBookmarkDetails {
    SBookmarkDetails(SMoveNode* node, std::int32_t moveNumber, std::int32_t bookmarkNumber)
        : node(node), bookmarkNumber(bookmarkNumber), moveNumber(moveNumber)
    {
    }

    SMoveNode* node;
    std::int32_t bookmarkNumber;
    std::int32_t moveNumber;
    std::int32_t ply = 0; // of the node when the bookmark was made, so the next one need not count from the root
};
