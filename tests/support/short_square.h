#pragma once

// The square at (column, row), short for the tests' tables of moves.

#include "rules/board.h"

inline int Sq(int column, int row) { return SquareIndex(column, row); }
