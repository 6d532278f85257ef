/*
 * Hands out zero-filled blocks of one fixed size, carved in order from chunks aligned to ChunkSpan
 * and kept in a map by start address. Take reuses a returned block first; otherwise it carves the
 * next block from carving_, asking AddChunk for a new chunk once that one is full. Give counts a
 * block back into its chunk, and frees the chunk when its live count reaches zero. Chunk sizes
 * double from one block, and a chunk that would reach a large page takes a whole span.
 */
#include "foundation/block_chunks.h"

#include "foundation/huge_pages.h"
#include "foundation/slot_numbers.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

BlockChunks::BlockChunks(std::size_t blockBytes, BlockAllocator allocate)
    : blockBytes_((blockBytes + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                  alignof(std::max_align_t)),
      allocate_(allocate)
{
}

BlockChunks::~BlockChunks()
{
    for (auto& [start, chunk] : chunks_)
        FreeChunkMemory(start, chunk);
}

void BlockChunks::FreeChunkMemory(char* start, const Chunk& chunk) noexcept
{
    ForgetChunk(start);
    if (chunk.allocated)
        std::free(chunk.allocated);
    else
        FreeAlignedChunk(start, chunk.bytes);
}

bool BlockChunks::AddChunk()
{
    // A chunk holds its number, then its blocks, within one span.
    const std::size_t most = (ChunkSpan - ChunkHeaderBytes) / blockBytes_;
    if (most == 0) {
        errno = ENOMEM;
        return false;
    }
    // Chunk sizes run 1, 2, 4 and so on, never above what one span holds.
    std::size_t blocks = std::min(lastBlocks_ ? lastBlocks_ * 2 : 1, most);
    std::size_t bytes = ChunkHeaderBytes + blocks * blockBytes_;
    if (bytes >= HugePageBytes) {
        // A whole span on large pages, holding as many blocks as fit.
        bytes = ChunkSpan;
        blocks = most;
    }
    char* start = nullptr;
    void* allocated = nullptr;
    if (allocate_) {
        errno = 0;
        // An extra span is asked for so that a ChunkSpan-aligned start can be found inside the
        // memory; std::free later gets the original pointer.
        allocated = allocate_(bytes + ChunkSpan);
        if (!allocated) {
            if (errno == 0)
                errno = ENOMEM;
            return false;
        }
        const auto address = reinterpret_cast<std::uintptr_t>(allocated);
        start = reinterpret_cast<char*>((address + ChunkSpan - 1) / ChunkSpan * ChunkSpan);
    } else {
        try {
            start = static_cast<char*>(AllocateAlignedChunk(bytes, ChunkSpan));
        } catch (const std::bad_alloc&) {
            errno = ENOMEM;
            return false;
        }
    }
    const Chunk chunk{bytes, blocks, 0, 0, allocated};
    // A chunk that cannot be numbered is freed at once, so it never enters the map.
    if (!NumberChunk(start)) {
        FreeChunkMemory(start, chunk);
        errno = ENOMEM;
        return false;
    }
    try {
        chunks_.emplace(start, chunk);
    } catch (const std::bad_alloc&) {
        FreeChunkMemory(start, chunk);
        errno = ENOMEM;
        return false;
    }
    carving_ = start;
    lastBlocks_ = blocks;
    return true;
}

std::map<char*, BlockChunks::Chunk>::iterator BlockChunks::ChunkOf(void* block)
{
    // The chunk whose start is the greatest at or below the block. This holds only for blocks that
    // Take handed out.
    auto it = chunks_.upper_bound(static_cast<char*>(block));
    return std::prev(it);
}

void* BlockChunks::Take()
{
    if (!returned_.empty()) {
        void* block = returned_.back();
        returned_.pop_back();
        ++ChunkOf(block)->second.live;
        // Reused blocks are zeroed here; freshly carved ones come from memory that starts
        // zero-filled.
        std::memset(block, 0, blockBytes_);
        return block;
    }
    if (!carving_ || chunks_[carving_].carved == chunks_[carving_].blocks) {
        if (!AddChunk())
            return nullptr;
    }
    Chunk& chunk = chunks_[carving_];
    void* block = carving_ + ChunkHeaderBytes + chunk.carved * blockBytes_;
    ++chunk.carved;
    ++chunk.live;
    return block;
}

void BlockChunks::Give(void* block) noexcept
{
    auto it = ChunkOf(block);
    char* const start = it->first;
    Chunk& chunk = it->second;
    if (--chunk.live > 0) {
        try {
            returned_.push_back(block);
        } catch (...) {
            // Not handed out again; it goes with its chunk.
        }
        return;
    }
    // Returned blocks that lie in the dying chunk must leave the list before its memory goes.
    std::erase_if(returned_, [&](void* other) {
        return static_cast<char*>(other) >= start && static_cast<char*>(other) < start + chunk.bytes;
    });
    FreeChunkMemory(start, chunk);
    // Dropping carving_ makes the next Take add a fresh chunk rather than carve from freed memory.
    if (carving_ == start)
        carving_ = nullptr;
    chunks_.erase(it);
}
