#pragma once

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
        for (void* chunk : chunks_)
            ::operator delete(chunk, std::align_val_t(Alignment));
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
            free_ = block->next;
            return block;
        }
        if (left_ == 0)
            Grow();
        void* block = next_;
        next_ += blockSize_;
        --left_;
        return block;
    }

    void Give(void* block) noexcept
    {
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = free_;
        free_ = freed;
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t Alignment = alignof(std::max_align_t);

    void Grow()
    {
        // Chunks double up to 4,096 blocks, so a small index stays small.
        const std::size_t blocks = chunks_.empty() ? 16 : std::min<std::size_t>(lastBlocks_ * 2, 4096);
        chunks_.reserve(chunks_.size() + 1);
        next_ = static_cast<char*>(::operator new(blocks * blockSize_, std::align_val_t(Alignment)));
        chunks_.push_back(next_);
        left_ = blocks;
        lastBlocks_ = blocks;
    }

    std::size_t blockSize_ = 0;
    FreeBlock* free_ = nullptr;
    char* next_ = nullptr;
    std::size_t left_ = 0;
    std::size_t lastBlocks_ = 0;
    std::vector<void*> chunks_;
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
