#pragma once

#include <cstdint>

// The two sides; Black (the attackers) moves first. A side's code is its
// pieces' colour bit (PieceBlack, PieceWhite) and the number files and
// settings keep: 1 Black, 2 White.
enum class Side : std::uint8_t {
    Black = 1,
    White = 2,
};

constexpr std::uint8_t ColourBit(Side side) { return static_cast<std::uint8_t>(side); }
// Whether the piece (a board byte) belongs to the side; an empty square belongs to neither.
constexpr bool OfSide(std::uint8_t piece, Side side) { return (piece & ColourBit(side)) != 0; }
constexpr Side Opponent(Side side) { return side == Side::Black ? Side::White : Side::Black; }
// "Black" or "White", as messages name the side.
constexpr const char* SideName(Side side) { return side == Side::Black ? "Black" : "White"; }
