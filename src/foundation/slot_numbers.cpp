#include "foundation/slot_numbers.h"

#include <cstring>

namespace {

// Where the search for a free chunk number starts: numbers are handed out in
// turn, so a number given back is not at once given to another chunk.
std::uint32_t slotNumbersNextChunk = 1;

} // namespace

bool NumberChunk(void* start)
{
    using slot_numbers_detail::chunkStarts;
    for (std::uint32_t tried = 1; tried < ChunkNumberLimit; ++tried) {
        const std::uint32_t number = slotNumbersNextChunk;
        slotNumbersNextChunk = number + 1 < ChunkNumberLimit ? number + 1 : 1;
        if (chunkStarts[number] == 0) {
            chunkStarts[number] = reinterpret_cast<std::uintptr_t>(start);
            std::memcpy(start, &number, sizeof number);
            return true;
        }
    }
    return false;
}

void ForgetChunk(void* start) noexcept
{
    std::uint32_t number = 0;
    std::memcpy(&number, start, sizeof number);
    if (number != 0 && number < ChunkNumberLimit &&
        slot_numbers_detail::chunkStarts[number] == reinterpret_cast<std::uintptr_t>(start))
        slot_numbers_detail::chunkStarts[number] = 0;
}
