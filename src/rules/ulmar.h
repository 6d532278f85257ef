#pragma once

#include "rules/board.h"
#include "rules/variants.h"

#include <cstdint>
#include <string>

// Types of the special-square map.
enum SquareType : std::uint8_t { SquarePlain = 0, SquareCorner = 1, SquareThrone = 2, SquareRestricted = 3 };

// The variant new games and the working board start with in this build.
constexpr Variant DefaultVariant = n == 11 ? Variant::Tawlbwrdd : n == 7 ? Variant::Brandubh : Variant::Tablut;

// A board shared by every rules record of one variant: the special squares and
// the start layout are fixed per variant, so a game points at them instead of
// carrying its own copies (a large collection holds a record per game).
class SharedBoard {
public:
    SharedBoard();
    explicit SharedBoard(const Board& board) : board_(&board) {}
    std::uint8_t operator[](int square) const { return (*board_)[square]; }
    const Board& Get() const { return *board_; }
    operator const Board&() const { return *board_; }

private:
    const Board* board_;
};

// The pieces of each side missing from a board against a start layout.
struct MissingPieceCounts {
    int defenders = 0; // White's, the king among them
    int attackers = 0; // Black's
};

// The rules record every game embeds, and the rules engine: move legality and
// captures for the eight tafl variants. It knows nothing of whose turn it is.
class SUlmar {
public:
    SUlmar();
    explicit SUlmar(Variant variant);

    // Sets the variant with everything it brings: its row's rules, its special
    // squares and its start layout. A number outside the table is kept as it is
    // and played by OutsideTableRow.
    void SetVariant(Variant variant);
    Variant GetVariant() const { return variant_; }
    // The row the rules read.
    const VariantRow& GetVariantRow() const { return *row_; }
    void GetStartPosition(Board& out) const { out = startLayout.Get(); }

    void GetVariantTagName(std::string& out) const;
    // The variant a file's tag value names (the one kept when it names none), set.
    void SetVariantFromTagName(const std::string& tagName);
    std::string GetVariantDisplayName() const;

    // Pieces missing from the board against the start layout that was loaded.
    MissingPieceCounts CountMissingPieces(const Board& board) const;

    bool IsLegalMove(const Board& board, int fromColumn, int fromRow, int toColumn, int toRow) const;
    // Foteviken: true when the path touches the throne or a restricted square in a way
    // the variant forbids.
    bool CrossesSpecialSquare(int fromColumn, int fromRow, int toColumn, int toRow) const;

    // The board already shows the move; captured squares are emptied and their
    // letter pairs appended to the capture text. Returns how many were taken.
    int FindCaptures(Board& board, int toColumn, int toRow, std::string& captureText) const;
    // The steps of FindCaptures; a square off the board takes nothing.
    int TryCaptureInDirection(Board& board, int x, int y, int dx, int dy, std::string& captureText) const;
    int TryCaptureKing(Board& board, int x, int y, std::string& captureText) const;
    int CaptureEnclosedGroup(Board& board, int victimSquare, Side enemySide, std::string& captureText) const;
    bool IsGroupEnclosed(const Board& board, int column, int row, Side side, Board& visited) const;
    // Plain custodial captures, every non-plain far square hostile, no king or
    // group rules and no capture text.
    int FindCustodialCapturesOnly(Board& board, int toColumn, int toRow) const;

    std::uint8_t TypeAt(int square) const { return specialSquares[square]; }

    // Both set by SetVariant.
    SharedBoard specialSquares;
    SharedBoard startLayout;

private:
    Variant variant_ = DefaultVariant; // kept as its number
    const VariantRow* row_ = &RulesRowOf(DefaultVariant);
};

// Turns a start table of 32-bit codes (5 defender, 6 attacker, 25 king) into piece codes.
void FillStartLayout(const std::int32_t* table, Board& out);
// The default variant's start layout: the working board before any game is shown.
void DefaultStartLayout(Board& out);
// Empties the squares a capture text from a file names. Digit rows ("c3") are
// rewritten as letters ("cc") in the caller's text first.
void ApplyCaptureList(Board& board, std::string& captureText);
