#pragma once

#include "foundation/node_arena.h"

#include <cstddef>
#include <memory>

// Small blocks from arenas of one size each (rounded up to 32 bytes, up to
// 512), for the many small, long-lived texts of a large collection such as the
// tags of every game; larger requests go to the general heap. The arenas live
// as long as the program.
constexpr std::size_t SmallBlockGrain = 32;
constexpr std::size_t LargestSmallBlock = 512;

// The arena serving blocks of `bytes` (1 to LargestSmallBlock).
NodeArena& SmallBlockArena(std::size_t bytes);

template <class T>
class SmallBlockAllocator {
public:
    using value_type = T;

    SmallBlockAllocator() noexcept = default;
    template <class U>
    SmallBlockAllocator(const SmallBlockAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        const std::size_t bytes = count * sizeof(T);
        if (bytes != 0 && bytes <= LargestSmallBlock && alignof(T) <= alignof(std::max_align_t))
            return static_cast<T*>(SmallBlockArena(bytes).Take());
        return std::allocator<T>().allocate(count);
    }

    void deallocate(T* block, std::size_t count) noexcept
    {
        const std::size_t bytes = count * sizeof(T);
        if (bytes != 0 && bytes <= LargestSmallBlock && alignof(T) <= alignof(std::max_align_t))
            SmallBlockArena(bytes).Give(block);
        else
            std::allocator<T>().deallocate(block, count);
    }

    template <class U>
    bool operator==(const SmallBlockAllocator<U>&) const noexcept
    {
        return true;
    }
};
