#pragma once

// The board's square sizes that Size Up and Size Down step through.
inline constexpr int SmallestSquareSize = 22;
inline constexpr int LargestSquareSize = 74;

// The square size after one Size Up (up) or Size Down: two pixels more or
// less, rounded down to even and kept within 22..74 (the sizes the window
// reads and writes); nothing changes above 73 going up or below 23 going down.
constexpr int SquareSizeStep(int size, bool up)
{
    if (up ? size > LargestSquareSize - 1 : size < SmallestSquareSize + 1)
        return size;
    const int next = up ? size + 2 : size - 2;
    const int even = next - next % 2;
    return even < SmallestSquareSize ? SmallestSquareSize : even > LargestSquareSize ? LargestSquareSize : even;
}
