#include "foundation/huge_pages.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include <sys/mman.h>

namespace {

std::size_t Rounded(std::size_t bytes) { return (bytes + HugePageBytes - 1) / HugePageBytes * HugePageBytes; }

constexpr std::size_t SmallPageBytes = 4096;
std::size_t PageRounded(std::size_t bytes) { return (bytes + SmallPageBytes - 1) / SmallPageBytes * SmallPageBytes; }

// Maps `size` bytes on an `alignment` boundary: one more alignment is mapped,
// then what lies before the boundary and after the chunk is cut away.
char* MapAligned(std::size_t size, std::size_t alignment)
{
    void* mapped = ::mmap(nullptr, size + alignment, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    auto* start = static_cast<char*>(mapped);
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(start);
    auto* aligned = reinterpret_cast<char*>((address + alignment - 1) / alignment * alignment);
    if (aligned > start)
        ::munmap(start, std::size_t(aligned - start));
    const std::size_t tail = std::size_t(start + size + alignment - (aligned + size));
    if (tail > 0)
        ::munmap(aligned + size, tail);
    return aligned;
}

} // namespace

void* AllocateChunk(std::size_t bytes, bool zeroed)
{
    if (bytes < HugePageBytes) {
        const std::size_t size = bytes == 0 ? 1 : bytes;
        if (void* chunk = zeroed ? std::calloc(size, 1) : std::malloc(size))
            return chunk;
        throw std::bad_alloc();
    }
    const std::size_t size = Rounded(bytes);
    char* aligned = MapAligned(size, HugePageBytes);
    // Advice only: where large pages are off the chunk is simply made of small ones.
    ::madvise(aligned, size, MADV_HUGEPAGE);
    return aligned;
}

namespace {

// Small aligned chunks given back, kept for the next one of the same size: the
// pools of a collection read and dropped again and again (a reload, a header
// read) would otherwise fault in fresh pages each time, where a kept chunk
// costs clearing it.
struct KeptChunk {
    char* start;
    std::size_t size;
};
constexpr std::size_t KeptChunksMostBytes = std::size_t(8) << 20;

struct KeptChunks {
    std::vector<KeptChunk> chunks;
    std::size_t bytes = 0;
};

KeptChunks& Kept()
{
    static KeptChunks* const kept = new KeptChunks; // outlives every static pool
    return *kept;
}

std::size_t AlignedChunkSize(std::size_t bytes)
{
    return bytes >= HugePageBytes ? Rounded(bytes) : PageRounded(bytes == 0 ? 1 : bytes);
}

} // namespace

void* AllocateAlignedChunk(std::size_t bytes, std::size_t alignment)
{
    if (bytes >= HugePageBytes)
        alignment = alignment < HugePageBytes ? HugePageBytes : alignment;
    const std::size_t size = AlignedChunkSize(bytes);
    KeptChunks& kept = Kept();
    for (std::size_t i = kept.chunks.size(); i-- > 0;) {
        const KeptChunk chunk = kept.chunks[i];
        if (chunk.size == size && reinterpret_cast<std::uintptr_t>(chunk.start) % alignment == 0) {
            kept.chunks.erase(kept.chunks.begin() + std::ptrdiff_t(i));
            kept.bytes -= size;
            std::memset(chunk.start, 0, size);
            return chunk.start;
        }
    }
    char* aligned = MapAligned(size, alignment);
    if (size >= HugePageBytes)
        ::madvise(aligned, size, MADV_HUGEPAGE);
    return aligned;
}

void FreeAlignedChunk(void* chunk, std::size_t bytes) noexcept
{
    if (!chunk)
        return;
    const std::size_t size = AlignedChunkSize(bytes);
    KeptChunks& kept = Kept();
    if (size < HugePageBytes && kept.bytes + size <= KeptChunksMostBytes) {
        try {
            kept.chunks.push_back({static_cast<char*>(chunk), size});
            kept.bytes += size;
            return;
        } catch (...) {
            // Not kept: it goes back to the system.
        }
    }
    ::munmap(chunk, size);
}

void FreeChunk(void* chunk, std::size_t bytes) noexcept
{
    if (bytes < HugePageBytes)
        std::free(chunk);
    else if (chunk)
        ::munmap(chunk, Rounded(bytes));
}

namespace {

constexpr std::size_t SlicesPerPage = HugePageBytes / SliceBytes;

struct SliceStore {
    std::unordered_map<std::uintptr_t, std::size_t> pages; // large page → slices out
    std::vector<char*> free;                              // slices given back
    char* carving = nullptr;                              // the page slices are carved from
    std::size_t carved = 0;
};

SliceStore& Slices()
{
    static SliceStore* const store = new SliceStore; // outlives every static arena
    return *store;
}

std::uintptr_t PageOf(const void* slice) { return reinterpret_cast<std::uintptr_t>(slice) & ~(HugePageBytes - 1); }

} // namespace

void* TakeSlice()
{
    SliceStore& store = Slices();
    char* slice = nullptr;
    if (!store.free.empty()) {
        slice = store.free.back();
        store.free.pop_back();
    } else {
        if (!store.carving || store.carved == SlicesPerPage) {
            char* page = MapAligned(HugePageBytes, HugePageBytes);
            try {
                store.pages.emplace(PageOf(page), 0);
                store.free.reserve(store.pages.size() * SlicesPerPage); // so that a give back never allocates
            } catch (...) {
                store.pages.erase(PageOf(page));
                ::munmap(page, HugePageBytes);
                throw;
            }
            ::madvise(page, HugePageBytes, MADV_HUGEPAGE);
            store.carving = page;
            store.carved = 0;
        }
        slice = store.carving + store.carved++ * SliceBytes;
    }
    ++store.pages[PageOf(slice)];
    return slice;
}

void GiveSlice(void* slice) noexcept
{
    if (!slice)
        return;
    SliceStore& store = Slices();
    const auto page = store.pages.find(PageOf(slice));
    if (page == store.pages.end())
        return;
    if (--page->second > 0 || reinterpret_cast<char*>(page->first) == store.carving) {
        store.free.push_back(static_cast<char*>(slice));
        return;
    }
    // The last slice of a page that is no longer carved: the page goes.
    auto* start = reinterpret_cast<char*>(page->first);
    std::erase_if(store.free, [start](char* other) { return other >= start && other < start + HugePageBytes; });
    store.pages.erase(page);
    ::munmap(start, HugePageBytes);
}

void AdviseLargePages(const void* start, std::size_t bytes) noexcept
{
    const auto from = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t first = (from + SmallPageBytes - 1) & ~std::uintptr_t(SmallPageBytes - 1);
    const std::uintptr_t end = (from + bytes) & ~std::uintptr_t(SmallPageBytes - 1);
    if (end > first)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

void ReserveText(std::string& text, std::size_t bytes)
{
    if (text.capacity() >= bytes)
        return;
    text.reserve(bytes);
    if (text.capacity() >= LargeTextBytes)
        AdviseLargePages(text.data(), text.capacity());
}
