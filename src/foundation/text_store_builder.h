#pragma once

#include "foundation/text_store.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The tables of a text store as the builder makes them.
struct TextStoreTables {
    TextStoreTables() = default;
    TextStoreTables(TextStoreTables&&) = default;
    TextStoreTables& operator=(TextStoreTables&&) = default;
    // A copy's check pointers would still point into the original.
    TextStoreTables(const TextStoreTables&) = delete;
    TextStoreTables& operator=(const TextStoreTables&) = delete;

    std::vector<std::uint32_t> blocks;
    std::vector<std::uint32_t> ranges;
    std::vector<std::string> checks;
    std::vector<const char*> checkTexts; // points into checks

    SBlowData View() const { return SBlowData(blocks, ranges, checkTexts); }
};

class TextStoreLimitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Enciphers the texts in order (entry 0 first). Each entry is keyed with the
// lower-case hexadecimal MD5 of a random number written in decimal; the seed
// makes the tables reproducible. Throws TextStoreLimitError for a text holding a
// zero byte, an entry or a store beyond the block limits, or a range pair that
// would read as the end marker.
TextStoreTables BuildTextStore(const std::vector<std::string>& texts, std::uint32_t seed);

// The tables as C++ source that defines SBlowData::Program().
std::string TextStoreSource(const TextStoreTables& tables, std::string_view buildName);
