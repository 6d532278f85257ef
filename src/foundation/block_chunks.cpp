#include "foundation/block_chunks.h"

#include "foundation/huge_pages.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>

namespace {

// Beyond this a chunk grows no more: a pool's last chunk is mostly untouched.
constexpr std::size_t MaxChunkBytes = std::size_t(4) << 20;

std::size_t RoundUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

} // namespace

BlockChunks::~BlockChunks()
{
    for (auto& [start, chunk] : chunks_)
        FreeChunk(start, chunk.bytes);
}

bool BlockChunks::AddChunk()
{
    std::size_t blocks = lastBlocks_ ? lastBlocks_ * 2 : 1;
    std::size_t bytes = blocks * blockBytes_;
    if (bytes >= HugePageBytes) {
        // Whole large pages, holding as many blocks as fit.
        bytes = std::max(RoundUp(std::min(bytes, MaxChunkBytes), HugePageBytes), RoundUp(blockBytes_, HugePageBytes));
        blocks = bytes / blockBytes_;
    }
    char* start = nullptr;
    try {
        start = static_cast<char*>(AllocateChunk(bytes, true));
        chunks_.emplace(start, Chunk{bytes, blocks, 0, 0});
    } catch (const std::bad_alloc&) {
        if (start)
            FreeChunk(start, bytes);
        errno = ENOMEM;
        return false;
    }
    carving_ = start;
    lastBlocks_ = blocks;
    return true;
}

std::map<char*, BlockChunks::Chunk>::iterator BlockChunks::ChunkOf(void* block)
{
    auto it = chunks_.upper_bound(static_cast<char*>(block));
    return std::prev(it);
}

void* BlockChunks::Take()
{
    if (!returned_.empty()) {
        void* block = returned_.back();
        returned_.pop_back();
        ++ChunkOf(block)->second.live;
        std::memset(block, 0, blockBytes_);
        return block;
    }
    if (!carving_ || chunks_[carving_].carved == chunks_[carving_].blocks) {
        if (!AddChunk())
            return nullptr;
    }
    Chunk& chunk = chunks_[carving_];
    void* block = carving_ + chunk.carved * blockBytes_;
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
    std::erase_if(returned_, [&](void* other) {
        return static_cast<char*>(other) >= start && static_cast<char*>(other) < start + chunk.bytes;
    });
    FreeChunk(start, chunk.bytes);
    if (carving_ == start)
        carving_ = nullptr;
    chunks_.erase(it);
}
