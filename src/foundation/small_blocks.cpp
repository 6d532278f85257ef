#include "foundation/small_blocks.h"

#include <array>

NodeArena& SmallBlockArena(std::size_t bytes)
{
    constexpr std::size_t Classes = LargestSmallBlock / SmallBlockGrain;
    // Never destroyed: blocks held by objects that outlive them go back to them at exit.
    static std::array<NodeArena*, Classes>* const arenas = [] {
        auto* made = new std::array<NodeArena*, Classes>;
        for (std::size_t i = 0; i < Classes; ++i) {
            (*made)[i] = new NodeArena;
            (*made)[i]->Serves((i + 1) * SmallBlockGrain);
        }
        return made;
    }();
    return *(*arenas)[(bytes - 1) / SmallBlockGrain];
}
