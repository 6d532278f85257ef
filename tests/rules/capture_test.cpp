#include "rules/ulmar.h"
#include "ascii_board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ascii::Anchor;
using ascii::Draw;

SUlmar RulesFor(int variant)
{
    SUlmar rules;
    rules.variant = variant;
    rules.SetupVariant();
    return rules;
}

// The lower-case piece has just moved. `captured` is the expected capture text,
// naming squares as within the picture (see ascii::Position::Letters). A picture of
// 11 or 9 lines runs only in that build.
struct CaptureCase {
    const char* name;
    int variant;
    Anchor anchor;
    const char* picture;
    const char* captured;
};

Board Without(Board board, const std::string& captureText)
{
    for (std::size_t i = 0; i + 1 < captureText.size(); i += 2)
        board[SquareOfLetters(captureText[i], captureText[i + 1])] = 0;
    return board;
}

bool RunsInThisBuild(const char* picture)
{
    const int height = int(ascii::Rows(picture).size());
    return height <= 7 || height == n;
}

void RunFindCaptures(const std::vector<CaptureCase>& cases)
{
    for (const CaptureCase& c : cases) {
        if (!RunsInThisBuild(c.picture))
            continue;
        SCOPED_TRACE(c.name);
        const ascii::Position p = ascii::Parse(c.picture, c.anchor);
        ASSERT_GE(p.moverColumn, 0);
        const SUlmar rules = RulesFor(c.variant);
        const std::string expected = p.Letters(c.captured);

        Board board = p.board;
        std::string text;
        const int taken = rules.FindCaptures(board, p.moverColumn, p.moverRow, text);
        EXPECT_EQ(text, expected);
        EXPECT_EQ(taken, int(expected.size() / 2));
        EXPECT_EQ(Draw(board), Draw(Without(p.board, expected)));

        // Replaying the stored text gives the same position.
        Board replayed = p.board;
        std::string stored = text;
        ApplyCaptureList(replayed, stored);
        EXPECT_EQ(stored, text);
        EXPECT_EQ(Draw(replayed), Draw(board));
    }
}

TEST(Captures, CustodialCaptureAndHostileEmptySquares)
{
    RunFindCaptures({
        {"an attacker takes a defender man against an attacker", VariantTawlbwrdd, Anchor::Centre, R"(
            . . . . . . .
            . A D a . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        )", "cf"},
        {"a defender takes an attacker against the king", VariantTawlbwrdd, Anchor::Centre, R"(
            . . . . . . .
            . K A d . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        )", "cf"},
        {"the king takes an attacker against a defender", VariantTawlbwrdd, Anchor::Centre, R"(
            . . . . . . .
            . D A k . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        )", "cf"},
        {"no capture against an empty plain square", VariantTawlbwrdd, Anchor::Centre, R"(
            . . . . . . .
            . . D a . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        )", ""},
        {"no capture against a piece of the victim's side", VariantTawlbwrdd, Anchor::Centre, R"(
            . . . . . . .
            . D D a . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        )", ""},
        {"a diagonal neighbour is not taken", VariantTawlbwrdd, Anchor::Centre, R"(
            A . . . . . .
            . D . . . . .
            . . a . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        )", ""},
        {"the empty throne is hostile to a defender man", VariantTawlbwrdd, Anchor::Centre, R"(
            . . . . . . .
            . . . a . . .
            . . . D . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        )", "de"},
        {"the throne holding the king is not", VariantTawlbwrdd, Anchor::Centre, R"(
            . . . . . . .
            . . . a . . .
            . . . D . . .
            . . . K . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        )", ""},
        {"the empty throne is hostile to an attacker too", VariantTablut, Anchor::Centre, R"(
            . . . . . . .
            . . . d . . .
            . . . A . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        )", "de"},
        {"Brandubh: the empty throne is hostile to a man", VariantBrandubh, Anchor::Centre, R"(
            . . . . . . .
            . . . a . . .
            . . . D . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        )", "de"},
        {"Hnefatafl: the empty throne is hostile to a man", VariantHnefatafl, Anchor::Centre, R"(
            . . . . . . .
            . . . a . . .
            . . . D . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        )", "de"},
        {"Foteviken: the empty throne is hostile to a man", VariantFoteviken, Anchor::Centre, R"(
            . . . . . . .
            . . . a . . .
            . . . D . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        )", "de"},
        {"Foteviken9: the empty throne is not hostile", VariantFoteviken9, Anchor::Centre, R"(
            . . . . . . .
            . . . a . . .
            . . . D . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        )", ""},
        {"Ealdfaeder: the centre is a plain square", VariantEaldfaeder, Anchor::Centre, R"(
            . . . . . . .
            . . . a . . .
            . . . D . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        )", ""},
        {"Brandubh: an empty corner is hostile to a defender man", VariantBrandubh, Anchor::TopLeft, R"(
            . D a .
            . . . .
            . . . .
        )", "bc"},
        {"Brandubh: an empty corner is hostile to an attacker", VariantBrandubh, Anchor::TopLeft, R"(
            . A d .
            . . . .
            . . . .
        )", "bc"},
        {"Brandubh: an empty corner is hostile to the king away from the throne", VariantBrandubh,
         Anchor::TopLeft, R"(
            . K a .
            . . . .
            . . . .
        )", "bc"},
        {"Brandubh: a corner holding a piece of the victim's side is not", VariantBrandubh, Anchor::TopLeft, R"(
            D D a .
            . . . .
            . . . .
        )", ""},
        {"Tablut: the corners are plain squares", VariantTablut, Anchor::TopLeft, R"(
            . D a .
            . . . .
            . . . .
        )", ""},
        {"Hnefatafl: an empty corner is hostile", VariantHnefatafl, Anchor::TopLeft, R"(
            . D a .
            . . . .
            . . . .
        )", "bc"},
        {"Ealdfaeder: an empty corner is hostile", VariantEaldfaeder, Anchor::TopLeft, R"(
            . A d .
            . . . .
            . . . .
        )", "bc"},
        {"a man against the board edge is not taken", VariantTablut, Anchor::TopLeft, R"(
            . D . .
            . a . .
            . . . .
        )", ""},
    });
}

TEST(Captures, TextOrderIsDownUpRightLeft)
{
    RunFindCaptures({
        {"two sides at once", VariantTawlbwrdd, Anchor::Centre, R"(
            . . . . . . .
            . A D a D A .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        )", "efcf"},
        {"four sides at once", VariantTawlbwrdd, Anchor::Centre, R"(
            . . A . . . .
            . . D . . . .
            A D a D A . .
            . . D . . . .
            . . A . . . .
            . . . . . . .
            . . . . . . .
        )", "cdcfdebe"},
    });
}

TEST(Captures, TheKing)
{
    constexpr const char* OnTheThroneFourAttackers = R"(
        . . . . . . .
        . . . . . . .
        . . . A . . .
        . . A K a . .
        . . . A . . .
        . . . . . . .
        . . . . . . .
    )";
    constexpr const char* OnTheThroneThreeAttackers = R"(
        . . . . . . .
        . . . . . . .
        . . . A . . .
        . . A K a . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )";
    constexpr const char* BesideTheThroneTwoInLine = R"(
        . . . . . . .
        . . . . . . .
        . . A K a . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )";
    constexpr const char* BesideTheThroneOneAttacker = R"(
        . . . . . . .
        . . . a . . .
        . . . K . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )";
    constexpr const char* BesideTheThroneThreeAttackers = R"(
        . . . . . . .
        . . . A . . .
        . . A K a . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )";
    constexpr const char* AwayTwoInLine = R"(
        . . . . . . .
        . A K a . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )";
    constexpr const char* AwayFourAttackers = R"(
        . . . . . . .
        . . A . . . .
        . A K a . . .
        . . A . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )";
    constexpr const char* AtTheEdgeThreeAttackers = R"(
        . A K a .
        . . A . .
        . . . . .
    )";
    RunFindCaptures({
        {"Brandubh: the king on the throne falls to four attackers", VariantBrandubh, Anchor::Centre,
         OnTheThroneFourAttackers, "dd"},
        {"Brandubh: three attackers round the throne are not enough", VariantBrandubh, Anchor::Centre,
         OnTheThroneThreeAttackers, ""},
        {"Brandubh: beside the throne two attackers in line take the king", VariantBrandubh, Anchor::Centre,
         BesideTheThroneTwoInLine, "de"},
        {"Brandubh: an attacker and the empty throne do not", VariantBrandubh, Anchor::Centre,
         BesideTheThroneOneAttacker, ""},
        {"Brandubh: three attackers and the throne take the king beside it", VariantBrandubh, Anchor::Centre,
         BesideTheThroneThreeAttackers, "de"},
        {"Brandubh: away from the throne two attackers take the king", VariantBrandubh, Anchor::Centre,
         AwayTwoInLine, "cf"},
        {"Tablut: the king on the throne falls to four attackers", VariantTablut, Anchor::Centre,
         OnTheThroneFourAttackers, "dd"},
        {"Tablut: beside the throne two attackers in line do not take the king", VariantTablut,
         Anchor::Centre, BesideTheThroneTwoInLine, ""},
        {"Tablut: three attackers and the throne take the king beside it", VariantTablut, Anchor::Centre,
         BesideTheThroneThreeAttackers, "de"},
        {"Tablut: away from the throne two attackers take the king", VariantTablut, Anchor::Centre,
         AwayTwoInLine, "cf"},
        {"Tawlbwrdd: away from the throne two attackers take the king", VariantTawlbwrdd, Anchor::Centre,
         AwayTwoInLine, "cf"},
        {"Trondheim: two attackers do not take the strong king", VariantTrondheim, Anchor::Centre,
         AwayTwoInLine, ""},
        {"Trondheim: four attackers take it", VariantTrondheim, Anchor::Centre, AwayFourAttackers, "ce"},
        {"Trondheim: three attackers and the empty throne take it", VariantTrondheim, Anchor::Centre,
         BesideTheThroneThreeAttackers, "de"},
        {"Trondheim: the board edge and three attackers take it", VariantTrondheim, Anchor::TopLeft,
         AtTheEdgeThreeAttackers, "cc"},
        {"Foteviken: three attackers and the empty throne take the king", VariantFoteviken, Anchor::Centre,
         BesideTheThroneThreeAttackers, "de"},
        {"Foteviken: the board edge and three attackers take it", VariantFoteviken, Anchor::TopLeft,
         AtTheEdgeThreeAttackers, "cc"},
        {"Foteviken9: the empty throne counts against the king as well", VariantFoteviken9, Anchor::Centre,
         BesideTheThroneThreeAttackers, "de"},
        {"Foteviken9: two attackers do not take the king", VariantFoteviken9, Anchor::Centre, AwayTwoInLine,
         ""},
        {"Hnefatafl: the king alone between two attackers is not taken", VariantHnefatafl, Anchor::Centre,
         AwayTwoInLine, ""},
        {"Hnefatafl: the king shut in on four sides falls as a group of one", VariantHnefatafl, Anchor::Centre,
         AwayFourAttackers, "ce"},
        {"Hnefatafl: the board edge shuts it in", VariantHnefatafl, Anchor::TopLeft, AtTheEdgeThreeAttackers,
         "cc"},
        {"Hnefatafl: three attackers and the empty throne shut it in", VariantHnefatafl, Anchor::Centre,
         BesideTheThroneThreeAttackers, "de"},
        {"Ealdfaeder: the king shut in on four sides is taken", VariantEaldfaeder, Anchor::Centre,
         AwayFourAttackers, "ce"},
        {"Ealdfaeder: beside the plain centre three attackers are not enough", VariantEaldfaeder,
         Anchor::Centre, BesideTheThroneThreeAttackers, ""},
    });
}

TEST(Captures, EnclosedGroups)
{
    constexpr const char* GroupWithTheKing = R"(
        . . A A . . .
        . A D K A . .
        . . a D A . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )";
    RunFindCaptures({
        {"Hnefatafl: a group touching no empty plain square falls whole, the king with it",
         VariantHnefatafl, Anchor::Centre, GroupWithTheKing, "cfdfde"},
        {"Ealdfaeder: the same group breathes through the plain centre; two men fall one by one",
         VariantEaldfaeder, Anchor::Centre, GroupWithTheKing, "cfde"},
        {"Hnefatafl: one empty plain square saves the group; the man between two attackers still falls",
         VariantHnefatafl, Anchor::Centre, R"(
            . . A A . . .
            . A D K A . .
            . . a D . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        )", "cf"},
        {"Hnefatafl: attackers shut in by the edge and an empty corner fall to a defender",
         VariantHnefatafl, Anchor::TopLeft, R"(
            . A A D
            . D d .
            . . . .
        )", "bccc"},
        {"Ealdfaeder: the same", VariantEaldfaeder, Anchor::TopLeft, R"(
            . A A D
            . D d .
            . . . .
        )", "bccc"},
        {"Hnefatafl: two groups, the one below first, each in reading order", VariantHnefatafl,
         Anchor::Centre, R"(
            . A . . . . .
            A D A . . . .
            A D A . . . .
            . a A . . . .
            A D D A . . .
            . A A . . . .
            . . . . . . .
        )", "bcccbfbe"},
    });
}

TEST(Captures, RestrictedSquaresOfTrondheimAndFoteviken)
{
    RunFindCaptures({
        {"Trondheim: an empty restricted square is hostile to a defender", VariantTrondheim, Anchor::Centre, R"(
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . D . . . . .
            . . . . . a . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
        )", "fh"},
        {"Trondheim: and to an attacker", VariantTrondheim, Anchor::Centre, R"(
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . A d . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
        )", "df"},
        {"Trondheim: three attackers and an empty restricted square take the king", VariantTrondheim,
         Anchor::Centre, R"(
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . A K A . . . .
            . . . . . a . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
        )", "fh"},
        {"Foteviken: an empty restricted square is hostile to a defender", VariantFoteviken, Anchor::Centre, R"(
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . D . . . . .
            . . . . . a . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
        )", "fi"},
        {"Foteviken: and to an attacker", VariantFoteviken, Anchor::Centre, R"(
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . A d . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
            . . . . . . . . . . .
        )", "bh"},
        {"Foteviken9: an empty restricted square is not hostile to a man", VariantFoteviken9, Anchor::Centre, R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . D . . . .
            . . . . a . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
        )", ""},
        {"Foteviken9: but it is against the king", VariantFoteviken9, Anchor::Centre, R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . A K A . . .
            . . . . a . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
        )", "eg"},
    });
}

TEST(Captures, TextIsByteExactInThisBuild)
{
    // The four-sided capture and the two groups above, as this build names their squares.
    const char* fourSides = n == 11 ? "efehfgdg" : n == 9 ? "dedgefcf" : "cdcfdebe";
    const char* twoGroups = n == 11 ? "deeedhdg" : n == 9 ? "cdddcgcf" : "bcccbfbe";

    ascii::Position p = ascii::Parse(R"(
        . . A . . . .
        . . D . . . .
        A D a D A . .
        . . D . . . .
        . . A . . . .
        . . . . . . .
        . . . . . . .
    )");
    std::string text;
    EXPECT_EQ(RulesFor(VariantTawlbwrdd).FindCaptures(p.board, p.moverColumn, p.moverRow, text), 4);
    EXPECT_EQ(text, fourSides);

    p = ascii::Parse(R"(
        . A . . . . .
        A D A . . . .
        A D A . . . .
        . a A . . . .
        A D D A . . .
        . A A . . . .
        . . . . . . .
    )");
    text.clear();
    EXPECT_EQ(RulesFor(VariantHnefatafl).FindCaptures(p.board, p.moverColumn, p.moverRow, text), 4);
    EXPECT_EQ(text, twoGroups);
}

TEST(Captures, TheTextIsAppendedTo)
{
    ascii::Position p = ascii::Parse(R"(
        . . . . . . .
        . A D a . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )");
    std::string text = "xy";
    EXPECT_EQ(RulesFor(VariantTawlbwrdd).FindCaptures(p.board, p.moverColumn, p.moverRow, text), 1);
    EXPECT_EQ(text, "xy" + p.Letters("cf"));
}

TEST(Captures, NothingWhenTheMovedToSquareIsEmptyOrOffTheBoard)
{
    const ascii::Position p = ascii::Parse(R"(
        . . . . . . .
        . D A * A D .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )");
    for (int variant = 0; variant < VariantCount; ++variant) {
        const SUlmar rules = RulesFor(variant);
        Board board = p.board;
        std::string text = "ab";
        EXPECT_EQ(rules.FindCaptures(board, p.targetColumn, p.targetRow, text), 0) << variant;
        EXPECT_EQ(board, p.board);
        EXPECT_EQ(text, "ab");
        for (auto [column, row] : {std::pair{-1, 0}, {0, -1}, {n, 0}, {0, n}}) {
            EXPECT_EQ(rules.FindCaptures(board, column, row, text), 0);
            EXPECT_EQ(rules.FindCustodialCapturesOnly(board, column, row), 0);
        }
        EXPECT_EQ(rules.FindCustodialCapturesOnly(board, p.targetColumn, p.targetRow), 0);
        EXPECT_EQ(board, p.board);
    }
}

TEST(Captures, RoutinesCalledWithSquaresOffTheBoardTakeNothing)
{
    // Attackers fill the board, so that a routine looking past the edge finds
    // hostile pieces on every neighbour it can reach.
    Board full;
    full.fill(AttackerMan);
    for (int variant = 0; variant < VariantCount; ++variant) {
        SCOPED_TRACE(variant);
        const SUlmar rules = RulesFor(variant);
        Board board = full;
        std::string text;
        EXPECT_EQ(rules.TryCaptureKing(board, -1, 0, text), 0);
        EXPECT_EQ(rules.TryCaptureKing(board, 0, -1, text), 0);
        EXPECT_EQ(rules.TryCaptureKing(board, n, n - 1, text), 0);
        EXPECT_EQ(rules.TryCaptureInDirection(board, -1, 0, 1, 0, text), 0);
        EXPECT_EQ(rules.TryCaptureInDirection(board, 0, n, 0, -1, text), 0);
        EXPECT_EQ(rules.CaptureEnclosedGroup(board, -1, SideWhite, text), 0);
        EXPECT_EQ(rules.CaptureEnclosedGroup(board, SquareCount, SideBlack, text), 0);
        EXPECT_EQ(board, full);
        EXPECT_EQ(text, "");
    }
}

TEST(Captures, TheUnusedPlainRoutineTakesCustodiallyWithoutKingRules)
{
    const struct {
        const char* name;
        int variant;
        const char* picture;
        const char* captured;
    } cases[] = {
        {"the king falls against the empty throne like a man", VariantBrandubh, R"(
            . . . . . . .
            . . . a . . .
            . . . K . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        )", "de"},
        {"the strong king falls to two attackers", VariantTrondheim, R"(
            . . . . . . .
            . A K a . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        )", "cf"},
        {"Foteviken9's empty throne is hostile here", VariantFoteviken9, R"(
            . . . . . . .
            . . . a . . .
            . . . D . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        )", "de"},
        {"no group rule", VariantHnefatafl, R"(
            . . A A . . .
            . A D K A . .
            . . a D A . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        )", "cfde"},
        {"all four sides", VariantTawlbwrdd, R"(
            . . A . . . .
            . . D . . . .
            A D a D A . .
            . . D . . . .
            . . A . . . .
            . . . . . . .
            . . . . . . .
        )", "cdcfdebe"},
        {"an empty plain square is not hostile", VariantTawlbwrdd, R"(
            . . . . . . .
            . . D a . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        )", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ascii::Position p = ascii::Parse(c.picture);
        const std::string expected = p.Letters(c.captured);
        Board board = p.board;
        EXPECT_EQ(RulesFor(c.variant).FindCustodialCapturesOnly(board, p.moverColumn, p.moverRow),
                  int(expected.size() / 2));
        EXPECT_EQ(Draw(board), Draw(Without(p.board, expected)));
    }
}

} // namespace
