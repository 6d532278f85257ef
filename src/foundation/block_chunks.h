#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

// Where a chunk's zero-filled memory comes from in place of the system's
// mappings; a test passes one so that a failing allocation can be tried.
using BlockAllocator = void* (*)(std::size_t bytes);

// Zero-filled memory for the blocks of one node pool, carved from large chunks.
// Reading a large collection makes thousands of blocks: taking each from the
// heap faulted its pages in one by one. Chunks double in size up to a large
// page, so a small pool stays small and a large one is made of whole large
// pages. Every chunk is numbered (foundation/slot_numbers.h), so that its
// slots have numbers too. A chunk is given back when the last of its blocks
// comes back.
class BlockChunks {
public:
    // Blocks lie a multiple of the strictest alignment apart; a block must fit
    // a chunk with its header.
    explicit BlockChunks(std::size_t blockBytes, BlockAllocator allocate = nullptr);
    ~BlockChunks();
    BlockChunks(const BlockChunks&) = delete;
    BlockChunks& operator=(const BlockChunks&) = delete;

    // A zero-filled block, or none (errno set) when no memory could be had.
    void* Take();
    // Returns a block Take gave.
    void Give(void* block) noexcept;

private:
    struct Chunk {
        std::size_t bytes = 0;
        std::size_t blocks = 0; // blocks it can hold
        std::size_t carved = 0; // blocks handed out from its start at least once
        std::size_t live = 0;   // blocks out now
        void* allocated = nullptr; // the allocator's memory it lies in, when from an allocator
    };
    bool AddChunk();
    void FreeChunkMemory(char* start, const Chunk& chunk) noexcept;
    std::map<char*, Chunk>::iterator ChunkOf(void* block);

    std::size_t blockBytes_;
    BlockAllocator allocate_;
    std::map<char*, Chunk> chunks_;         // by start address
    char* carving_ = nullptr;               // the chunk new blocks are carved from
    std::vector<void*> returned_;           // blocks given back, to be zeroed and handed out again
    std::size_t lastBlocks_ = 0;
};
