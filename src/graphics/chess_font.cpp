/*
 * Sets a font's type, symbol character set and face from the type number; an unlisted type keeps
 * its number but gets "Chess Merida".
 */
#include "graphics/chess_font.h"

void SelectChessFont(SChessFont& font, int type)
{
    font.type = std::int16_t(type);
    font.charSet = SymbolCharSet;
    switch (type) {
    case 0: font.face = "Chess Alpha"; break;
    case 1: font.face = "Chess Marroquin"; break;
    case 2: font.face = "Chess Maya"; break;
    case 4: font.face = "Chess Motif"; break;
    default: font.face = "Chess Merida"; break;
    }
}
