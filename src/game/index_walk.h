#pragma once

#include "foundation/index.h"

#include <cstdint>
#include <vector>

// The values under a key in index order (newest first), read in one go so that
// the caller may change the index while it works through them.
inline std::vector<std::uintptr_t> ValuesUnder(SIndex_t& index, std::uintptr_t key)
{
    std::vector<std::uintptr_t> values;
    SIndexIIData entry;
    if (index.Find(key, SIndex_t::ModeFirst, entry)) {
        do
            values.push_back(entry.value);
        while (index.FindNext(entry));
    }
    return values;
}

template <class T>
std::vector<T*> PointersUnder(SIndex_t& index, std::uintptr_t key)
{
    std::vector<T*> out;
    for (std::uintptr_t value : ValuesUnder(index, key))
        out.push_back(reinterpret_cast<T*>(value));
    return out;
}
