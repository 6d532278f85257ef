#pragma once

#include <cstddef>

// Memory for large chunks of small, long-lived objects (game records, index
// and tree nodes), in 2 MB pages where the system offers them. Touching fresh
// memory a 4 KB page at a time was the largest single cost of opening and
// reading a large collection; a chunk of whole 2 MB pages costs one fault per
// 2 MB. Chunks smaller than a large page come from the general heap.
constexpr std::size_t HugePageBytes = std::size_t(2) << 20;

// Uninitialised memory of at least `bytes`, aligned for any object; throws
// std::bad_alloc when there is none.
void* AllocateChunk(std::size_t bytes);
// Gives back a chunk of AllocateChunk with the same size.
void FreeChunk(void* chunk, std::size_t bytes) noexcept;
