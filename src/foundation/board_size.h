#pragma once

// The board size is fixed when the program is built: Ulmar11, Ulmar9 and Ulmar7.
// Code that includes this header, directly or through another, is built once per
// board size; everything else once for all three (cmake/SizeDependence.cmake).
#ifndef BOARD_N
#error "built once for all board sizes, yet includes the board size: run cmake again to sort the file anew"
#endif
constexpr int n = BOARD_N;
static_assert(n == 11 || n == 9 || n == 7, "the board is 11, 9 or 7 squares wide");

constexpr int SquareCount = n * n;
constexpr int ThroneSquare = (n * n - 1) / 2;
