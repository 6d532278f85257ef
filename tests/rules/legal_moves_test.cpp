/*
 * Checks LegalMoves, which lists one side's moves, against the rules' single-move test. The
 * reference is a brute-force list built by asking IsLegalMove about every source and target pair.
 * Random boards of varied density compare the two in every variant. Fixed boards check the
 * start-position counts, that only the asked side's pieces move, that a man passes over the
 * throne, and the order in which the generator gives its moves.
 */
#include "rules/legal_moves.h"
#include "ascii_board.h"
#include "variant_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Every (source, target) pair of the board put to the rules' move test: what the
// generator must give, in the same order once both are sorted.
std::vector<BoardMove> EveryPairLegalMoves(const SUlmar& rules, const Board& board, Side side)
{
    // Sources and targets run in ascending square order, so this list is already sorted by source,
    // then target. That matches SortedLegalMoves' order without a sort of its own.
    std::vector<BoardMove> moves;
    for (int from = 0; from < SquareCount; ++from) {
        if (!OfSide(board[from], side))
            continue;
        for (int to = 0; to < SquareCount; ++to)
            if (rules.IsLegalMove(board, ColumnOf(from), RowOf(from), ColumnOf(to), RowOf(to)))
                moves.push_back({from, to});
    }
    return moves;
}

std::vector<BoardMove> SortedLegalMoves(std::vector<BoardMove> moves)
{
    // Orders by source square, then target, the order EveryPairLegalMoves produces. The
    // generator's own order differs (see OrderOfTheMoves), so its list is sorted before the two
    // are compared.
    std::sort(moves.begin(), moves.end(),
              [](const BoardMove& a, const BoardMove& b) { return a.from != b.from ? a.from < b.from : a.to < b.to; });
    return moves;
}

bool HasLegalMove(const std::vector<BoardMove>& moves, int from, int to)
{
    // Relies on BoardMove comparing equal by value through ==.
    return std::find(moves.begin(), moves.end(), BoardMove{from, to}) != moves.end();
}

} // namespace

// Counted by hand from the start layouts: no man may stop on a corner where the
// corners are special, and at the start no king can move.
TEST(LegalMovesOfASide, CountsInTheStartPositions)
{
    struct StartCount {
        Variant variant;
        int black, white;
    };
    std::vector<StartCount> counts;
    // Only the variants of this build's board size are counted; each pair is the two sides' move
    // totals at the start.
    if constexpr (n == 11)
        counts = {{Variant::Tawlbwrdd, 136, 56}, {Variant::Hnefatafl, 116, 60}};
    else if constexpr (n == 9)
        counts = {{Variant::Tablut, 80, 56}};
    else
        counts = {{Variant::Brandubh, 40, 24}};
    for (const StartCount& c : counts) {
        const SUlmar rules = RulesFor(c.variant);
        Board start;
        // GetStartPosition fills the uninitialised board with the record's start layout before any
        // move is counted.
        rules.GetStartPosition(start);
        EXPECT_EQ(LegalMoves(rules, start, Side::Black).size(), std::size_t(c.black)) << "variant " << c.variant;
        EXPECT_EQ(LegalMoves(rules, start, Side::White).size(), std::size_t(c.white)) << "variant " << c.variant;
    }
}

TEST(LegalMovesOfASide, OnlyThePiecesOfTheSideMove)
{
    // One attacker man and the king near the bottom right, so each side has moves and neither
    // blocks all of the other's.
    const Board board = ascii::BoardOf(R"(
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . A .
        . . . . . . K
    )");
    const SUlmar rules = RulesFor(DefaultVariant);
    for (Side side : {Side::Black, Side::White}) {
        const std::vector<BoardMove> moves = LegalMoves(rules, board, side);
        // Without this check, a side with no moves would let the loop below pass while checking
        // nothing.
        ASSERT_FALSE(moves.empty()) << "side " << SideName(side);
        for (const BoardMove& move : moves)
            EXPECT_EQ(board[move.from], side == Side::Black ? AttackerMan : King) << "side " << SideName(side);
    }
    // An empty board gives an empty list rather than a failure.
    EXPECT_TRUE(LegalMoves(rules, Board{}, Side::Black).empty());
}

// A man may not stop on the throne but passes over it to the squares beyond.
TEST(LegalMovesOfASide, AManPassesOverTheThrone)
{
    const ascii::Position p = ascii::Parse(R"(
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . a . * . . .
    )");
    const SUlmar rules = RulesFor(DefaultVariant);
    const std::vector<BoardMove> moves = LegalMoves(rules, p.board, Side::Black);
    // Here the '*' marks the throne. throne + 1 is the next square along its row, one step past
    // it.
    const int throne = SquareIndex(p.targetColumn, p.targetRow);
    EXPECT_FALSE(HasLegalMove(moves, p.Mover(), throne));
    EXPECT_TRUE(HasLegalMove(moves, p.Mover(), throne + 1));
    // n - 1 is the last column, so the man reaches the board's edge by passing over the empty
    // throne.
    EXPECT_TRUE(HasLegalMove(moves, p.Mover(), SquareIndex(n - 1, p.targetRow)));
}

// Sources in board order; from each, right, left, down and up, the nearest target first.
TEST(LegalMovesOfASide, OrderOfTheMoves)
{
    // The attacker at (1,1) comes first in board order. Defenders cut the paths of the man at
    // (2,2) to two squares right, one left, two down and one up: six moves in all.
    const Board board = ascii::BoardOf(R"(
        . . D . . .
        . A . . . .
        D . a . . D
        . . . . . .
        . . . . . .
        . . D . . .
    )", ascii::Anchor::TopLeft);
    const SUlmar rules = RulesFor(DefaultVariant);
    const std::vector<BoardMove> moves = LegalMoves(rules, board, Side::Black);
    const int first = SquareIndex(1, 1), second = SquareIndex(2, 2);
    // split is the first move not from (1,1). Everything from there on must be the second piece's
    // six moves, in the order listed.
    const auto split = std::find_if(moves.begin(), moves.end(), [&](const BoardMove& m) { return m.from != first; });
    ASSERT_NE(split, moves.begin());
    EXPECT_EQ(std::vector<BoardMove>(split, moves.end()),
              (std::vector<BoardMove>{{second, SquareIndex(3, 2)},
                                      {second, SquareIndex(4, 2)},
                                      {second, SquareIndex(1, 2)},
                                      {second, SquareIndex(2, 3)},
                                      {second, SquareIndex(2, 4)},
                                      {second, SquareIndex(2, 1)}}));
}

// Random boards of every density, every variant: the generator and the move test
// of every pair agree.
TEST(LegalMovesOfASide, AgreesWithEveryPairOnRandomBoards)
{
    // The fixed seed makes every run build the same sixty boards, so a failure can be repeated.
    std::mt19937 random(2024);
    for (int round = 0; round < 60; ++round) {
        Board board{};
        // Density cycles through 5, 17, 29, 41, 53 and 65 percent. For example, round 7 gives 5 +
        // 1 * 12 = 17.
        const int percent = 5 + round % 6 * 12;
        for (std::uint8_t& square : board) {
            if (int(random() % 100) >= percent)
                continue;
            const unsigned kind = random() % 9;
            // kind 0 to 4 gives an attacker man, 5 to 7 a defender man and 8 a king, so a board
            // may hold several kings or none.
            square = kind < 5 ? AttackerMan : kind < 8 ? DefenderMan : King;
        }
        for (const VariantRow& variantRow : VariantTable) {
            const Variant variant = variantRow.variant;
            const SUlmar rules = RulesFor(variant);
            // ASSERT stops at the first disagreement and prints the board, so the case can be
            // rebuilt as a picture.
            for (Side side : {Side::Black, Side::White})
                ASSERT_EQ(SortedLegalMoves(LegalMoves(rules, board, side)), EveryPairLegalMoves(rules, board, side))
                    << "round " << round << ", variant " << variant << ", side " << SideName(side) << "\n"
                    << ascii::Draw(board);
        }
    }
}
