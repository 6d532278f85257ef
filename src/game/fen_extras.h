#pragma once

#include "rules/board.h"

#include <array>
#include <cstdint>

// A composed position: the board and the FEN fields that go with it.
struct FENExtras {
    Board board{};
    std::uint8_t castling = 0;           // unused by tafl: FEN always has "-"
    std::array<char, 3> enPassant{};     // up to two characters and a zero byte
    std::int32_t halfMove = 0;
    std::int32_t fullMove = 1;
    Side sideToMove = Side::White;
};
