#pragma once

#include "foundation/board_size.h"

#include <cstdint>
#include <vector>

// The build's start table for a variant, n² codes: 0 empty, 5 defender, 6 attacker, 25 king.
const std::int32_t* StartTableFor(int variant);
// The restricted squares the build adds for a variant.
std::vector<int> RestrictedSquaresFor(int variant);
