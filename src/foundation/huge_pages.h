#pragma once

#include <cstddef>
#include <string>

// Memory for large chunks of small, long-lived objects (game records, index
// and tree nodes), in 2 MB pages where the system offers them. Touching fresh
// memory a 4 KB page at a time was the largest single cost of opening and
// reading a large collection; a chunk of whole 2 MB pages costs one fault per
// 2 MB. Chunks smaller than a large page come from the general heap.
constexpr std::size_t HugePageBytes = std::size_t(2) << 20;

// Memory of at least `bytes`, aligned for any object (a large chunk on a large
// page); zero-filled when asked, which costs nothing for a large chunk: it is
// fresh from the system. Throws std::bad_alloc when there is none.
void* AllocateChunk(std::size_t bytes, bool zeroed = false);
// Gives back a chunk of AllocateChunk with the same size.
void FreeChunk(void* chunk, std::size_t bytes) noexcept;

// Zero-filled memory of at least `bytes` that starts on a multiple of
// `alignment` (a power of two, at least a small page), mapped from the system;
// large pages where it is a large page or more. Throws std::bad_alloc.
void* AllocateAlignedChunk(std::size_t bytes, std::size_t alignment);
// Gives back a chunk of AllocateAlignedChunk with the same size.
void FreeAlignedChunk(void* chunk, std::size_t bytes) noexcept;

// Slices of large pages shared by every arena that has outgrown its first
// chunks. A large page comes in whole at the first touch, so an arena taking
// whole large pages holds, on average, half of one it has not filled; with a
// dozen large indexes that was a tenth of a large collection's memory. Arenas
// that take slices instead leave at most one slice unfilled each, and only the
// large page being sliced is partly unused.
constexpr std::size_t SliceBytes = std::size_t(256) << 10;
// A slice of SliceBytes, not zero-filled. Throws std::bad_alloc.
void* TakeSlice();
// Returns a slice; a large page whose slices have all come back goes back to
// the system.
void GiveSlice(void* slice) noexcept;

// A text is large from here on: its room is asked to come in large pages.
constexpr std::size_t LargeTextBytes = std::size_t(4) << 20;
// Asks that the whole small pages of [start, start + bytes) come in large pages
// where the system offers them. Advice only: nothing changes where it is not taken.
void AdviseLargePages(const void* start, std::size_t bytes) noexcept;
// Room for at least `bytes` in the text. The room of a large text is advised
// into large pages: the text of a collection read, saved or written anew is a
// hundred megabytes, and faulting it in a small page at a time cost more than
// reading or writing it.
void ReserveText(std::string& text, std::size_t bytes);
