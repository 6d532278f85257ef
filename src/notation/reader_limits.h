#pragma once

#include <cstddef>

// Variations nested deeper than this are not read: every routine that walks a
// game's tree goes down one level of its stack per level of nesting.
constexpr std::size_t MaxVariationNesting = 500;
