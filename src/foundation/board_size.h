#pragma once

// The board size is fixed when the program is built: Ulmar11, Ulmar9 and Ulmar7.
constexpr int n = BOARD_N;
static_assert(n == 11 || n == 9 || n == 7, "the board is 11, 9 or 7 squares wide");

constexpr int SquareCount = n * n;
constexpr int ThroneSquare = (n * n - 1) / 2;

// The build's name and version as written into what the editor produces.
constexpr const char* BuildName = ULMAR_BUILD_NAME;
constexpr const char* BuildVersion = ULMAR_VERSION;
