#include "foundation/block_chunks.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;
// Beyond this a chunk grows no more: a pool's last chunk is mostly untouched.
constexpr std::size_t MaxChunkBytes = std::size_t(4) << 20;

std::size_t RoundUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

// Anonymous pages come zero-filled; a chunk of whole huge pages is aligned to them.
char* MapZeroed(std::size_t bytes)
{
    const bool huge = bytes % HugePage == 0;
    const std::size_t mapped = huge ? bytes + HugePage : bytes;
    void* at = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED)
        return nullptr;
    char* start = static_cast<char*>(at);
    if (huge) {
        char* aligned = reinterpret_cast<char*>(RoundUp(reinterpret_cast<std::uintptr_t>(start), HugePage));
        if (aligned > start)
            ::munmap(start, std::size_t(aligned - start));
        if (const std::size_t tail = std::size_t(start + mapped - (aligned + bytes)))
            ::munmap(aligned + bytes, tail);
        start = aligned;
        ::madvise(start, bytes, MADV_HUGEPAGE); // advice only: without it the chunk still serves
    }
    return start;
}

} // namespace

BlockChunks::~BlockChunks()
{
    for (auto& [start, chunk] : chunks_)
        ::munmap(start, chunk.bytes);
}

bool BlockChunks::MapChunk()
{
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    std::size_t blocks = lastBlocks_ ? lastBlocks_ * 2 : 1;
    std::size_t bytes = RoundUp(blocks * blockBytes_, page);
    if (bytes >= HugePage) {
        bytes = std::max(RoundUp(std::min(bytes, MaxChunkBytes), HugePage), RoundUp(blockBytes_, HugePage));
        blocks = bytes / blockBytes_;
    } else {
        blocks = bytes / blockBytes_;
    }
    char* start = MapZeroed(bytes);
    if (!start)
        return false;
    chunks_[start] = Chunk{bytes, blocks, 0, 0};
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
        if (!MapChunk()) {
            if (!errno)
                errno = ENOMEM;
            return nullptr;
        }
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
    ::munmap(start, chunk.bytes);
    if (carving_ == start)
        carving_ = nullptr;
    chunks_.erase(it);
}
