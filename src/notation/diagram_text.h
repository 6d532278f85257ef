#pragma once

#include "rules/board.h"

#include <cstdint>
#include <string>

class SGridFrame;
struct SMoveNode;

// Diagram styles: 0 the rows for the "Chess Alpha" font, 5 ASCII, any other
// value the rows for the other chess fonts.
constexpr int DiagramStyleAlpha = 0;
constexpr int DiagramStyleAscii = 5;

// 0..9 into " okrp+OKRP": a square is dark when row + column is even.
int DiagramGlyph(int row, int column, std::uint8_t piece);

// Appends the board as text: an ASCII diagram or chess-font rows, with CRLF or
// "\par" line ends, optionally turned by half a turn.
void BoardDiagramText(const std::string& pieceInitials, const Board& board, int style, bool percentPrefix,
                      bool rtfLineEnds, bool flipped, std::string& text);

// The position at the node as BoardDiagramText, turned when the game is shown reversed.
void DiagramOfNode(const std::string& pieceInitials, const SGridFrame& game, const SMoveNode* node, int style,
                   bool percentPrefix, bool rtfLineEnds, std::string& text);
