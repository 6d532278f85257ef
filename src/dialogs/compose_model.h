#pragma once

#include "game/fen_extras.h"
#include "rules/board.h"

#include <string>
#include <vector>

class SGridFrame;

// What the position composer works on, without its window: the composed
// position and its FEN fields as text, the keyboard cursor and the other corner
// of the rectangular selection (both in screen coordinates), and the edits the
// keys and commands make.
class ComposeModel {
public:
    // The game gives the rules (start layout) and the reversed view; it is only
    // named when a FEN text is read into the composed position.
    ComposeModel(SGridFrame& game, const Board& board, Side sideToMove, std::string pieceInitials);

    // The board square under a screen square.
    int BoardSquare(int column, int row) const;
    bool IsSelected(int column, int row) const;
    bool SingleSelection() const { return cursorColumn == selectionColumn && cursorRow == selectionRow; }
    // The board squares of the selection, in screen reading order.
    std::vector<int> SelectedSquares() const;
    // The top-left corner's board square name, and " - " and the bottom-right one's when they differ.
    std::string SelectionText() const;
    bool BoardEmpty() const;

    // The fields after the placement of the current node's FEN.
    void TakeInitialFEN(const std::string& fen);

    // A man of the side to move for the man letter, the king for the king letter
    // while White moves; true when the selected squares took a piece.
    bool PlacePiece(char letter, bool shift);
    void EraseSelection();
    void ClearBoard();
    // On to the next square in reading order (the last square stays), the selection on it.
    void AdvanceCursor();
    // One square, wrapping at the board's edges; without shift the selection follows.
    void MoveCursor(int columnStep, int rowStep, bool shift);
    void MoveCursorTo(int column, int row, bool shift);
    void CollapseSelection();
    void StartPosition();
    void ToggleSide();

    // The composer's FEN: placement, side, '-', en passant, half-move and full-move texts.
    std::string FEN() const;
    // Empty when the move-number texts are numbers in range, else the message naming the field.
    std::string CheckMoveNumbers() const;
    // The texts into the composed position (after CheckMoveNumbers said yes).
    void TakeTexts();
    // Reads a FEN text into the composed position; a fatal fault leaves it. The
    // texts are made again from the position either way. False with the message on any fault.
    bool ReadFENText(const std::string& text, std::string& message);

    FENExtras position;
    std::string enPassantText;
    std::string halfMoveText;
    std::string fullMoveText;
    int cursorColumn = 0;
    int cursorRow = 0;
    int selectionColumn = 0;
    int selectionRow = 0;
    bool reversed = false;

private:
    void TextsFromPosition();

    SGridFrame& game_;
    std::string pieceInitials_;
};

constexpr int HighestMoveNumber = 99999;
