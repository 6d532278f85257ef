/*
 * Checks the rules record's single-move test, IsLegalMove, and its path helper,
 * CrossesSpecialSquare, in every variant the table lists. Small ASCII pictures are parsed into a
 * board with one mover and one target. Each picture carries one expected answer per variant.
 * Further cases cover off-board and occupied squares, and moves written in algebraic form on
 * otherwise empty boards for the variants whose restricted squares exist on only one board size.
 * Every check builds a fresh record through RulesFor, so no test depends on another's state.
 */
#include "rules/ulmar.h"
#include "ascii_board.h"
#include "variant_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ascii::Anchor;

// Each case gives its result in the variants 0 to 7, left to right ('1' legal).
// The lower-case piece moves to '*'. Centred pictures put the throne in their middle;
// they keep their paths off the picture squares (3,0), (0,3), (6,3) and (3,6), which
// are restricted squares in some builds.
struct MoveCase {
    const char* name;
    // How the picture is laid on the board. Centre lines up its middle with the throne. TopLeft
    // puts its first character on square (0,0), so the '*' in the corner cases lands on a corner.
    Anchor anchor;
    const char* picture;
    const char* legalIn;
};

// Every picture is at most seven squares wide and high, so the same table runs at each build's
// board size. For example, "a man may not stop on the throne" reads "00000001": only variant 7,
// whose row has no throne, lets the man stop there.
const MoveCase MoveCases[] = {
    {"a man moves along a row", Anchor::Centre, R"(
        . . . . . . .
        . a . . * . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )", "11111111"},
    {"a man moves along a column", Anchor::Centre, R"(
        . . . . . . .
        . * . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . a . . . . .
        . . . . . . .
    )", "11111111"},
    {"no diagonal step", Anchor::Centre, R"(
        . . . . . . .
        . a . . . . .
        . . * . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )", "00000000"},
    {"no knight-like step", Anchor::Centre, R"(
        . . . . . . .
        . d . . . . .
        . . . . . . .
        . . * . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )", "00000000"},
    {"no jumping over a piece", Anchor::Centre, R"(
        . . . . . . .
        . a . A * . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )", "00000000"},
    {"a man may not stop on the throne", Anchor::Centre, R"(
        . . . . . . .
        . . . a . . .
        . . . . . . .
        . . . * . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )", "00000001"},
    {"a defender man may not stop on the throne either", Anchor::Centre, R"(
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . * . d .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )", "00000001"},
    {"the king may stop on the throne, except from a plain square in Foteviken", Anchor::Centre, R"(
        . . . . . . .
        . . . k . . .
        . . . . . . .
        . . . * . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )", "11111001"},
    {"a man passes over the empty throne, except in Foteviken", Anchor::Centre, R"(
        . . . . . . .
        . . . a . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . * . . .
        . . . . . . .
    )", "11111001"},
    {"the king may not cross the throne from a plain square in Foteviken", Anchor::Centre, R"(
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . k . . . * .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )", "11111001"},
    {"the king on the throne may leave it", Anchor::Centre, R"(
        . . . . . . .
        . . . * . . .
        . . . . . . .
        . . . k . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )", "11111111"},
    {"a piece on the throne blocks the path", Anchor::Centre, R"(
        . . . . . . .
        . . . a . . .
        . . . . . . .
        . . . K . . .
        . . . . . . .
        . . . * . . .
        . . . . . . .
    )", "00000000"},
    {"a man may not stop on a corner in Brandubh, Hnefatafl and Ealdfaeder", Anchor::TopLeft, R"(
        * . a .
        . . . .
        . . . .
    )", "01101110"},
    {"a man may not stop on a corner coming down a column", Anchor::TopLeft, R"(
        * . . .
        . . . .
        d . . .
    )", "01101110"},
    {"the king may stop on a corner", Anchor::TopLeft, R"(
        * . k .
        . . . .
        . . . .
    )", "11111111"},
    {"a man may leave a corner", Anchor::TopLeft, R"(
        a . * .
        . . . .
        . . . .
    )", "11111111"},
};

TEST(LegalMoves, TableOverTheEightVariants)
{
    // A failed ASSERT returns from the test body, so a bad picture ends the whole test, not just
    // this case.
    for (const MoveCase& c : MoveCases) {
        const ascii::Position p = ascii::Parse(c.picture, c.anchor);
        ASSERT_GE(p.moverColumn, 0) << c.name;
        ASSERT_GE(p.targetColumn, 0) << c.name;
        for (const VariantRow& variantRow : VariantTable) {
            const Variant variant = variantRow.variant;
            const SUlmar rules = RulesFor(variant);
            // The variant's number indexes legalIn, so each string's characters must stay in
            // variant order 0 to 7, the numbers VariantTable's rows carry.
            EXPECT_EQ(rules.IsLegalMove(p.board, p.moverColumn, p.moverRow, p.targetColumn, p.targetRow),
                      c.legalIn[int(variant)] == '1')
                << c.name << ", variant " << variant;
        }
    }
}

TEST(LegalMoves, TargetTakenSameSquareAndSquaresOffTheBoard)
{
    // An attacker sits at (1,1) and a defender at (3,1). TopLeft places the picture's columns and
    // rows on the board exactly as written.
    const ascii::Position p = ascii::Parse(R"(
        . . . .
        . a . D
        . . . .
    )", Anchor::TopLeft);
    // Each case must be refused in every variant. Since n is one past the last index, it is the
    // first column or row off the board on the right and at the bottom.
    const struct {
        const char* name;
        int fromColumn, fromRow, toColumn, toRow;
    } cases[] = {
        {"target occupied", 1, 1, 3, 1},
        {"same square", 1, 1, 1, 1},
        {"target left of the board", 1, 1, -1, 1},
        {"target above the board", 1, 1, 1, -1},
        {"target right of the board", 1, 1, n, 1},
        {"target below the board", 1, 1, 1, n},
        {"source off the board", -1, 1, 2, 1},
    };
    for (const VariantRow& variantRow : VariantTable) {
        const Variant variant = variantRow.variant;
        const SUlmar rules = RulesFor(variant);
        for (const auto& c : cases)
            EXPECT_FALSE(rules.IsLegalMove(p.board, c.fromColumn, c.fromRow, c.toColumn, c.toRow))
                << c.name << ", variant " << variant;
        // The same piece stepping right onto the empty (2,1) is legal everywhere. This shows the
        // refusals above come from each case's squares, not from a piece that cannot move at all.
        EXPECT_TRUE(rules.IsLegalMove(p.board, 1, 1, 2, 1)) << "variant " << variant;
    }
}

// Moves on an otherwise empty board, written "f11-f9"; the piece letter first.
struct NamedMove {
    const char* move;
    bool legal;
};

// Each move gets a board of its own holding only the moving piece, so no piece blocks a path and
// only the special squares decide.
void ExpectMoves(Variant variant, const std::vector<NamedMove>& moves)
{
    const SUlmar rules = RulesFor(variant);
    for (const NamedMove& m : moves) {
        const std::string text = m.move;
        const std::size_t dash = text.find('-');
        // For "Af11-f10" the dash is at index 4, so substr(1, 3) gives "f11" and substr(5) gives
        // "f10". The length dash - 1 leaves out the piece letter, which sits before the source.
        const auto [fromColumn, fromRow] = ascii::Coords(text.substr(1, dash - 1));
        const auto [toColumn, toRow] = ascii::Coords(text.substr(dash + 1));
        Board board{};
        // text[0] is the piece letter, turned into a piece by PieceOf.
        board[SquareIndex(fromColumn, fromRow)] = ascii::PieceOf(text[0]);
        EXPECT_EQ(rules.IsLegalMove(board, fromColumn, fromRow, toColumn, toRow), m.legal)
            << m.move << " in variant " << variant;
    }
}

TEST(LegalMoves, FotevikenPathsOn11x11)
{
    // if constexpr keeps other build sizes from running squares that belong to this board, and
    // GTEST_SKIP returns before ExpectMoves is reached.
    if constexpr (n != 11)
        GTEST_SKIP() << "Foteviken's restricted squares exist on the 11x11 board only";
    ExpectMoves(Variant::Foteviken, {
        {"Af9-f10", 0},  // plain onto restricted
        {"Ac10-i10", 0}, // across restricted f10
        {"Ae10-e11", 0},
        {"Af11-f10", 1}, // restricted to restricted
        {"Af11-f8", 1},  // along restricted squares, then out onto plain ones
        {"Ae11-e10", 1},
        {"Ad11-h11", 1},
        {"Aa8-a4", 1},
        {"Aa8-a3", 1},
        {"Aa8-k8", 0}, // back onto restricted after a plain square
        {"Ab6-e6", 1},
        {"Kb6-g6", 0}, // the throne after plain squares
        {"Kj6-b6", 0},
        {"Kf6-f9", 1}, // the king leaves the throne
        {"Kf6-f10", 0},
        {"Ke6-g6", 0},
        {"Kf7-f6", 0},
        {"Dc3-c9", 1},
        {"De5-e7", 1},
    });
}

TEST(LegalMoves, Foteviken9PathsOn9x9)
{
    if constexpr (n != 9)
        GTEST_SKIP() << "Foteviken9's restricted squares exist on the 9x9 board only";
    ExpectMoves(Variant::Foteviken9, {
        {"Ae7-e8", 0},
        {"Ac8-g8", 0},
        {"Ae9-e8", 1},
        {"Ae9-e6", 1},
        {"Aa6-a4", 1},
        {"Aa6-i6", 0},
        {"Ke5-e7", 1},
        {"Ke5-e8", 0},
        {"Kc5-g5", 0},
        {"Kb5-d5", 1},
        {"Kd5-e5", 0},
        {"Dc3-c7", 1},
    });
}

TEST(LegalMoves, TrondheimRestrictedSquaresStopNobody)
{
    if constexpr (n != 11)
        GTEST_SKIP() << "Trondheim's restricted squares exist on the 11x11 board only";
    // These restricted squares bar no path. Every attacker move here is legal except Af8-f6, which
    // would stop a man on the throne at f6; the king may stop there.
    ExpectMoves(Variant::Trondheim, {
        {"Af8-f10", 1},
        {"Aa6-e6", 1},
        {"Af8-f9", 1},
        {"Kf6-f10", 1},
        {"Af8-f6", 0},
        {"Kf8-f6", 1},
    });
}

TEST(CrossesSpecialSquare, TheThroneAndTheShapeOfThePath)
{
    const SUlmar rules = RulesFor(Variant::Foteviken);
    // c is the middle index, 5 on the 11×11 board, so (c, c) is the throne these path shapes are
    // measured against.
    const int c = (n - 1) / 2;
    EXPECT_TRUE(rules.CrossesSpecialSquare(c - 2, c, c + 2, c));
    // Starting on the throne does not count as crossing it, while ending on it does, as the next
    // line shows.
    EXPECT_FALSE(rules.CrossesSpecialSquare(c, c, c, c - 1));
    EXPECT_TRUE(rules.CrossesSpecialSquare(c - 1, c, c, c)) << "stopping on it";
    EXPECT_FALSE(rules.CrossesSpecialSquare(c + 1, c, c + 2, c));
    EXPECT_TRUE(rules.CrossesSpecialSquare(c - 1, c - 1, c + 1, c + 1)) << "a diagonal through the throne";
    // A path that is neither along a row or column nor diagonal is reported as crossing, so a
    // caller treating true as a refusal refuses it.
    EXPECT_TRUE(rules.CrossesSpecialSquare(0, 0, 1, 2)) << "neither straight nor diagonal";
}

TEST(CrossesSpecialSquare, SquaresOffTheBoardAreRefused)
{
    const SUlmar rules = RulesFor(Variant::Foteviken);
    // A coordinate off the board at either end of the path also gives true.
    EXPECT_TRUE(rules.CrossesSpecialSquare(-1, 0, 2, 0));
    EXPECT_TRUE(rules.CrossesSpecialSquare(0, 0, 0, n));
    EXPECT_TRUE(rules.CrossesSpecialSquare(n, n, n + 3, n));
}

} // namespace
