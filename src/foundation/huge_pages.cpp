#include "foundation/huge_pages.h"

#include <cstdlib>
#include <new>

#include <sys/mman.h>

void* AllocateChunk(std::size_t bytes)
{
    if (bytes < HugePageBytes) {
        if (void* chunk = std::malloc(bytes == 0 ? 1 : bytes))
            return chunk;
        throw std::bad_alloc();
    }
    const std::size_t rounded = (bytes + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
    void* chunk = std::aligned_alloc(HugePageBytes, rounded);
    if (!chunk)
        throw std::bad_alloc();
    // Advice only: where large pages are off the chunk is simply made of small ones.
    ::madvise(chunk, rounded, MADV_HUGEPAGE);
    return chunk;
}

void FreeChunk(void* chunk, std::size_t) noexcept { std::free(chunk); }
