#pragma once

#include "foundation/huge_pages.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

// Blocks of one size for the nodes of a node-based container: taken from
// chunks that grow as the container grows, returned to a free list, and given
// back to the system only when the arena goes. A collection's indexes make
// millions of small nodes while games are read; taking each from the general
// heap was the largest single cost of reading, and their scattered pages the
// largest part of the memory beyond the nodes themselves.
class NodeArena {
public:
    NodeArena() = default;
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;
    ~NodeArena() { Release(); }

    // Gives every chunk back; only when no block is taken.
    void Release() noexcept
    {
        for (const Chunk& chunk : chunks_) {
            ASAN_UNPOISON_MEMORY_REGION(chunk.start, chunk.bytes);
            if (chunk.slice)
                GiveSlice(chunk.start);
            else
                FreeChunk(chunk.start, chunk.bytes);
        }
        chunks_.clear();
        free_ = nullptr;
        next_ = nullptr;
        left_ = 0;
        lastBlocks_ = 0;
    }

    // Serves blocks of at most `size` bytes; the first request fixes the size.
    bool Serves(std::size_t size)
    {
        if (blockSize_ == 0)
            blockSize_ = (std::max(size, sizeof(FreeBlock)) + Alignment - 1) / Alignment * Alignment;
        return size <= blockSize_;
    }

    void* Take()
    {
        if (free_) {
            FreeBlock* block = free_;
            ASAN_UNPOISON_MEMORY_REGION(block, blockSize_);
            free_ = block->next;
            return block;
        }
        if (left_ == 0)
            Grow();
        void* block = next_;
        ASAN_UNPOISON_MEMORY_REGION(block, blockSize_);
        next_ += blockSize_;
        --left_;
        return block;
    }

    // A block given back is poisoned for the address checker until taken again,
    // so that a use after it was freed is found as with the general heap.
    void Give(void* block) noexcept
    {
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = free_;
        free_ = freed;
        ASAN_POISON_MEMORY_REGION(block, blockSize_);
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Chunk {
        void* start;
        std::size_t bytes;
        bool slice; // a shared large page's slice, else a chunk of its own
    };
    static constexpr std::size_t Alignment = alignof(std::max_align_t);

    void Grow()
    {
        // Chunks double up to a slice of a large page, so a small index stays
        // small and a large one is made of slices of whole large pages. A block
        // too large for a slice takes a chunk of its own.
        const bool sliced = blockSize_ <= SliceBytes / 16;
        const std::size_t most = std::max<std::size_t>(1, (sliced ? SliceBytes : HugePageBytes) / blockSize_);
        const std::size_t blocks = std::min<std::size_t>(chunks_.empty() ? 16 : lastBlocks_ * 2, most);
        const bool slice = sliced && blocks == most;
        const std::size_t bytes = slice ? SliceBytes
                                  : blocks == most ? std::max(HugePageBytes, blocks * blockSize_)
                                                   : blocks * blockSize_;
        chunks_.reserve(chunks_.size() + 1);
        next_ = static_cast<char*>(slice ? TakeSlice() : AllocateChunk(bytes));
        chunks_.push_back({next_, bytes, slice});
        ASAN_POISON_MEMORY_REGION(next_, bytes);
        left_ = blocks;
        lastBlocks_ = blocks;
    }

    std::size_t blockSize_ = 0;
    FreeBlock* free_ = nullptr;
    char* next_ = nullptr;
    std::size_t left_ = 0;
    std::size_t lastBlocks_ = 0;
    std::vector<Chunk> chunks_;
};

// A standard allocator that takes single nodes from a NodeArena and anything
// else (arrays, larger objects) from the general heap.
template <class T>
class ArenaAllocator {
public:
    using value_type = T;

    explicit ArenaAllocator(NodeArena& arena) noexcept : arena_(&arena) {}
    template <class U>
    ArenaAllocator(const ArenaAllocator<U>& other) noexcept : arena_(other.arena_)
    {
    }

    T* allocate(std::size_t n)
    {
        if (n == 1 && alignof(T) <= alignof(std::max_align_t) && arena_->Serves(sizeof(T)))
            return static_cast<T*>(arena_->Take());
        return std::allocator<T>().allocate(n);
    }

    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n == 1 && alignof(T) <= alignof(std::max_align_t) && arena_->Serves(sizeof(T)))
            arena_->Give(p);
        else
            std::allocator<T>().deallocate(p, n);
    }

    template <class U>
    bool operator==(const ArenaAllocator<U>& other) const noexcept
    {
        return arena_ == other.arena_;
    }

private:
    template <class U>
    friend class ArenaAllocator;
    NodeArena* arena_;
};
