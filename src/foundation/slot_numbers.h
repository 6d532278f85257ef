#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

// 32-bit numbers for the slots of the node pools, so that a node links to
// another in four bytes instead of eight.
//
// The pools' memory comes in chunks that start on a ChunkSpan boundary and are
// no longer than ChunkSpan. A chunk keeps its own number in its first four
// bytes, and the table below gives each number's chunk. A slot's number is its
// chunk's number above the slot's offset in the chunk, counted in four-byte
// units, so both ways are a few instructions: a slot's number from its address
// reads the chunk's first word, an address from a number reads the table.
// Number 0 names no chunk, so slot number 0 stands for none.
using SlotNumber = std::uint32_t;
constexpr SlotNumber NoSlot = 0;

constexpr int SlotOffsetBits = 19;
constexpr std::size_t SlotUnit = 4; // slots start on four-byte boundaries
constexpr std::size_t ChunkSpan = SlotUnit << SlotOffsetBits; // 2 MB
constexpr std::uint32_t ChunkNumberLimit = std::uint32_t(1) << (32 - SlotOffsetBits);
// The chunk's number is kept here; its blocks start behind.
constexpr std::size_t ChunkHeaderBytes = alignof(std::max_align_t);

namespace slot_numbers_detail {
// The start of every chunk by number; entry 0 stays empty.
inline std::uintptr_t chunkStarts[ChunkNumberLimit] = {};
constexpr std::uintptr_t OffsetMask = (std::uintptr_t(1) << SlotOffsetBits) - 1;
} // namespace slot_numbers_detail

// Gives the chunk at `start` (ChunkSpan-aligned, ChunkHeaderBytes writable) a
// number and writes it at its start; false when every number is taken.
bool NumberChunk(void* start);
// Takes a chunk's number back before its memory goes.
void ForgetChunk(void* start) noexcept;

// The number of a slot in a numbered chunk; NoSlot for none.
inline SlotNumber SlotNumberOf(const void* slot)
{
    if (!slot)
        return NoSlot;
    const auto address = reinterpret_cast<std::uintptr_t>(slot);
    const std::uintptr_t start = address & ~std::uintptr_t(ChunkSpan - 1);
    const std::uint32_t chunk = *reinterpret_cast<const std::uint32_t*>(start);
    assert(chunk != 0 && chunk < ChunkNumberLimit && slot_numbers_detail::chunkStarts[chunk] == start &&
           (address - start) % SlotUnit == 0 && "a slot outside the node pools");
    return (SlotNumber(chunk) << SlotOffsetBits) | SlotNumber((address - start) / SlotUnit);
}

// The slot a number names; none for NoSlot.
inline void* SlotAt(SlotNumber number)
{
    return reinterpret_cast<void*>(slot_numbers_detail::chunkStarts[number >> SlotOffsetBits] +
                                   (std::uintptr_t(number) & slot_numbers_detail::OffsetMask) * SlotUnit);
}
