#pragma once

#include "game/game_test_support.h"

// Squares of the two left columns, rank counted from the bottom; ECH names a1 "aa".
inline int A(int rank) { return Sq(0, n - rank); }
inline int B(int rank) { return Sq(1, n - rank); }
