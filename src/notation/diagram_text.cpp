/*
 * Turns a board position into diagram text, either an ASCII grid or rows of characters for chess
 * diagram fonts. DiagramGlyph gives each square an index 0..9; font rows use it to pick a
 * character of " okrp+OKRP", and ASCII rows pass it to AsciiSquare, which takes letters from the
 * piece initials. DiagramOfNode rebuilds the position at a node and passes the game's reversed
 * view as the flip.
 */
#include "notation/diagram_text.h"

#include "game/grid_frame.h"
#include "game/move_text.h"

int DiagramGlyph(int row, int column, std::uint8_t piece)
{
    // Shading follows the printed row and column: at row 0, column 0 an empty square gives 5 and a
    // white man 4 + 5 = 9.
    const int dark = (row + column) % 2 == 0 ? 5 : 0;
    if (piece == 0)
        return dark;
    if (piece & PieceWhite) {
        if (piece & PieceMan)
            return 4 + dark;
        if (piece & PieceRook)
            return 3 + dark;
        if (piece & PieceKing)
            return 2 + dark;
        return 4 + dark; // a white piece the diagram fonts have no glyph for shows as a man
    }
    return 1 + dark; // any black piece shows as a black man
}

namespace {

char AsciiSquare(const std::string& initials, int glyph)
{
    // Taking the glyph modulo 5 drops the shading: glyphs 4 and 9 both give the initial at index
    // 6, and a black man (1 or 6) gives that initial in lower case.
    switch (glyph % 5) {
    case 1: {
        const char man = PieceInitialAt(initials, 6);
        return man >= 'A' && man <= 'Z' ? char(man - 'A' + 'a') : man;
    }
    case 2: return PieceInitialAt(initials, 1);
    case 3: return PieceInitialAt(initials, 3);
    case 4: return PieceInitialAt(initials, 6);
    default: return glyph == 5 ? '-' : ' ';
    }
}

} // namespace

void BoardDiagramText(const std::string& pieceInitials, const Board& board, int style, bool percentPrefix,
                      bool rtfLineEnds, bool flipped, std::string& text)
{
    const bool ascii = style == DiagramStyleAscii;
    const bool prefix = ascii && percentPrefix;
    const char* lineEnd = rtfLineEnds ? "\\par" : "\r\n";

    std::string border;
    // Each square fills two characters of an ASCII row, hence 2n + 1 dashes.
    if (ascii)
        border = " " + std::string(2 * n + 1, '-');
    else if (style == DiagramStyleAlpha)
        border = "1" + std::string(n, '2') + "3";
    else
        border = "!" + std::string(n, '"') + "#";

    if (prefix)
        text += "%  ";
    text += border;
    for (int r = 0; r < n; ++r) {
        text += lineEnd;
        if (prefix)
            text += "%  ";
        text += ascii ? "| " : style == DiagramStyleAlpha ? " 4" : "$";
        for (int c = 0; c < n; ++c) {
            // A flip reverses the square index, so row 0, column 0 reads square SquareCount - 1,
            // while the shading still follows r and c.
            const int square = flipped ? SquareCount - 1 - (r * n + c) : r * n + c;
            const int glyph = DiagramGlyph(r, c, board[square]);
            if (ascii) {
                text += AsciiSquare(pieceInitials, glyph);
                text += ' ';
            } else {
                text += " okrp+OKRP"[glyph];
            }
        }
        text += ascii ? "| " : style == DiagramStyleAlpha ? "5" : "%";
    }
    text += lineEnd;
    if (prefix)
        text += "%  ";
    if (ascii)
        text += border + "\r\n";
    else if (style == DiagramStyleAlpha)
        text += " 6" + std::string(n, '7') + "8";
    else
        text += "/" + std::string(n, '(') + ")";
}

void DiagramOfNode(const std::string& pieceInitials, const SGridFrame& game, const SMoveNode* node, int style,
                   bool percentPrefix, bool rtfLineEnds, std::string& text)
{
    Board board;
    PositionAtNode(game, node, board);
    BoardDiagramText(pieceInitials, board, style, percentPrefix, rtfLineEnds, game.ShownReversed(), text);
}
