#pragma once

#include <cstdint>
#include <string>

// The chess diagram font the pieces are drawn with: 0 "Chess Alpha",
// 1 "Chess Marroquin", 2 "Chess Maya", 3 "Chess Merida", 4 "Chess Motif".
struct SChessFont {
    std::int16_t type = 3;
    std::int32_t charSet = 2; // the symbol character set
    std::string face = "Chess Merida";
};

constexpr int SymbolCharSet = 2;

// Any type but 0, 1, 2 and 4 is "Chess Merida".
void SelectChessFont(SChessFont& font, int type);
