#include "foundation/huge_pages.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace {

std::size_t Rounded(std::size_t bytes) { return (bytes + HugePageBytes - 1) / HugePageBytes * HugePageBytes; }

} // namespace

void* AllocateChunk(std::size_t bytes, bool zeroed)
{
    if (bytes < HugePageBytes) {
        const std::size_t size = bytes == 0 ? 1 : bytes;
        if (void* chunk = zeroed ? std::calloc(size, 1) : std::malloc(size))
            return chunk;
        throw std::bad_alloc();
    }
    // Mapped a large page more than needed, then cut to a large-page boundary.
    const std::size_t size = Rounded(bytes);
    void* mapped = ::mmap(nullptr, size + HugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    auto* start = static_cast<char*>(mapped);
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(start);
    auto* aligned = reinterpret_cast<char*>((address + HugePageBytes - 1) / HugePageBytes * HugePageBytes);
    if (aligned > start)
        ::munmap(start, std::size_t(aligned - start));
    const std::size_t tail = std::size_t(start + size + HugePageBytes - (aligned + size));
    if (tail > 0)
        ::munmap(aligned + size, tail);
    // Advice only: where large pages are off the chunk is simply made of small ones.
    ::madvise(aligned, size, MADV_HUGEPAGE);
    return aligned;
}

void FreeChunk(void* chunk, std::size_t bytes) noexcept
{
    if (bytes < HugePageBytes)
        std::free(chunk);
    else if (chunk)
        ::munmap(chunk, Rounded(bytes));
}
