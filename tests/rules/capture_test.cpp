/*
 * Tests each variant's capture rules. Positions are drawn as pictures, and each case states, per
 * variant, the capture text that the move of the lower-case piece produces. ForEachOutcome parses
 * each picture that fits this build, converts the expected text from picture letters to board
 * letters, and hands it to a check along with that variant's rules. RunFindCaptures checks the
 * text, count and board from FindCaptures, then replays the text through ApplyCaptureList. Further
 * tests pin the text order, exact names for each board size, appending to existing text, and
 * routines called on empty or off-board squares.
 */
#include "rules/ulmar.h"
#include "ascii_board.h"
#include "variant_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ascii::Anchor;
using ascii::Draw;

// What the move of the lower-case piece takes in one variant: the capture text,
// naming squares as within the picture (see ascii::Position::Letters).
struct Outcome {
    Variant variant;
    // Letter pairs, column then row, one pair per square taken; "" when nothing falls.
    const char* captured;
};

// One position and what its move takes in the variants named. A picture 11 or 9
// squares across runs only in that build.
struct CaptureCase {
    const char* name;
    Anchor anchor;
    const char* picture;
    std::vector<Outcome> outcomes;        // of FindCaptures
    // Most cases leave this empty; only outcomes listed here are run through the plain routine.
    std::vector<Outcome> custodialOnly{}; // of the plain routine, FindCustodialCapturesOnly
};

// Positions that more than one test looks at.
constexpr const char* DefenderBetweenAttackers = R"(
    . . . . . . .
    . A D a . . .
)";
// The mover sits at the centre of a plus, with each arm a defender backed by an attacker, so all
// four sides fall at once.
constexpr const char* FourSides = R"(
    . . A . . . .
    . . D . . . .
    A D a D A . .
    . . D . . . .
    . . A . . . .
)";
// Two defender groups shut in by attackers, one above and one below the moving attacker, for the
// group rule and its order.
constexpr const char* TwoGroups = R"(
    . A . . . . .
    A D A . . . .
    A D A . . . .
    . a A . . . .
    A D D A . . .
    . A A . . . .
)";

// Empties each square named by the text's pairs, giving the board expected after a capture; every
// pair must name a square on this board.
Board Without(Board board, const std::string& captureText)
{
    for (std::size_t i = 0; i + 1 < captureText.size(); i += 2)
        board[SquareOfLetters(captureText[i], captureText[i + 1])] = 0;
    return board;
}

bool RunsInThisBuild(const char* picture)
{
    const std::vector<std::string> rows = PictureRows(picture);
    // A picture counts as big as its larger side; up to 7 it fits every build, and larger only
    // fits the build of that size.
    const int size = std::max(int(rows.size()), rows.empty() ? 0 : int(rows.front().size()));
    return size <= 7 || size == n;
}

// Runs `check` for each outcome in `list` of each case this build has, with the parsed position.
template <class Check>
void ForEachOutcome(const std::vector<CaptureCase>& cases, std::vector<Outcome> CaptureCase::*list, Check check)
{
    for (const CaptureCase& c : cases) {
        if (!RunsInThisBuild(c.picture))
            continue;
        const ascii::Position p = ascii::Parse(c.picture, c.anchor);
        for (const Outcome& outcome : c.*list) {
            SCOPED_TRACE(std::string(c.name) + ", variant " + std::to_string(int(outcome.variant)));
            // Every case must draw a lower-case mover.
            ASSERT_GE(p.moverColumn, 0);
            // Letters turns the picture-relative expectation into real board letters before the
            // check sees it.
            check(p, RulesFor(outcome.variant), p.Letters(outcome.captured));
        }
    }
}

void RunFindCaptures(const std::vector<CaptureCase>& cases)
{
    ForEachOutcome(cases, &CaptureCase::outcomes, [](const ascii::Position& p, const SUlmar& rules,
                                                     const std::string& expected) {
        Board board = p.board;
        std::string text;
        // FindCaptures empties the taken squares, appends their pairs to text and returns how many
        // it took.
        const int taken = rules.FindCaptures(board, p.moverColumn, p.moverRow, text);
        EXPECT_EQ(text, expected);
        // Each taken square adds two letters.
        EXPECT_EQ(taken, int(expected.size() / 2));
        EXPECT_EQ(Draw(board), Draw(Without(p.board, expected)));

        // Replaying the stored text gives the same position.
        Board replayed = p.board;
        std::string stored = text;
        // The replay must keep the text as it is and give the same board.
        ApplyCaptureList(replayed, stored);
        EXPECT_EQ(stored, text);
        EXPECT_EQ(Draw(replayed), Draw(board));
    });
}

// Worked example: DefenderBetweenAttackers is 7 wide, so as a centred picture it is 7 high. On the
// 7 board it is not shifted, and the taken defender is column c, sixth row from the bottom, "cf".
// On the 11 board it lies 2 in from each side, so "cf" becomes "eh".
const std::vector<CaptureCase> CustodialCases = {
    {"an attacker takes a defender man against an attacker", Anchor::Centre, DefenderBetweenAttackers,
     {{Variant::Tawlbwrdd, "cf"}}},
    {"a defender takes an attacker against the king", Anchor::Centre, R"(
        . . . . . . .
        . K A d . . .
    )", {{Variant::Tawlbwrdd, "cf"}}},
    {"the king takes an attacker against a defender", Anchor::Centre, R"(
        . . . . . . .
        . D A k . . .
    )", {{Variant::Tawlbwrdd, "cf"}}},
    {"no capture against an empty plain square", Anchor::Centre, R"(
        . . . . . . .
        . . D a . . .
    )", {{Variant::Tawlbwrdd, ""}}, {{Variant::Tawlbwrdd, ""}}},
    {"no capture against a piece of the victim's side", Anchor::Centre, R"(
        . . . . . . .
        . D D a . . .
    )", {{Variant::Tawlbwrdd, ""}}},
    {"a diagonal neighbour is not taken", Anchor::Centre, R"(
        A . . . . . .
        . D . . . . .
        . . a . . . .
    )", {{Variant::Tawlbwrdd, ""}}},
    {"the empty throne is hostile to a defender man", Anchor::Centre, R"(
        . . . . . . .
        . . . a . . .
        . . . D . . .
    )",
     {{Variant::Tawlbwrdd, "de"},
      {Variant::Brandubh, "de"},
      {Variant::Hnefatafl, "de"},
      {Variant::Foteviken, "de"},
      {Variant::Foteviken9, ""},     // its empty throne is not hostile
      {Variant::Ealdfaeder, ""}},    // the centre is a plain square
     {{Variant::Foteviken9, "de"}}}, // but it is to the plain routine
    {"the throne holding the king is not", Anchor::Centre, R"(
        . . . . . . .
        . . . a . . .
        . . . D . . .
        . . . K . . .
    )", {{Variant::Tawlbwrdd, ""}}},
    {"the empty throne is hostile to an attacker too", Anchor::Centre, R"(
        . . . . . . .
        . . . d . . .
        . . . A . . .
    )", {{Variant::Tablut, "de"}}},
    {"an empty corner is hostile to a defender man", Anchor::TopLeft, R"(
        . D a .
        . . . .
        . . . .
    )", {{Variant::Brandubh, "bc"}, {Variant::Hnefatafl, "bc"}, {Variant::Tablut, ""}}}, // Tablut's corners are plain
    {"an empty corner is hostile to an attacker", Anchor::TopLeft, R"(
        . A d .
        . . . .
        . . . .
    )", {{Variant::Brandubh, "bc"}, {Variant::Ealdfaeder, "bc"}}},
    {"an empty corner is hostile to the king away from the throne", Anchor::TopLeft, R"(
        . K a .
        . . . .
        . . . .
    )", {{Variant::Brandubh, "bc"}}},
    {"a corner holding a piece of the victim's side is not", Anchor::TopLeft, R"(
        D D a .
        . . . .
        . . . .
    )", {{Variant::Brandubh, ""}}},
    {"a man against the board edge is not taken", Anchor::TopLeft, R"(
        . D . .
        . a . .
        . . . .
    )", {{Variant::Tablut, ""}}},
};

// Runs every custodial case on this build.
TEST(Captures, CustodialCaptureAndHostileEmptySquares) { RunFindCaptures(CustodialCases); }

// Several captures in one move are written in a fixed order. In FourSides, "cd" is below the
// mover, "cf" above, "de" right and "be" left.
const std::vector<CaptureCase> TextOrderCases = {
    {"two sides at once", Anchor::Centre, R"(
        . . . . . . .
        . A D a D A .
    )", {{Variant::Tawlbwrdd, "efcf"}}},
    {"four sides at once", Anchor::Centre, FourSides, {{Variant::Tawlbwrdd, "cdcfdebe"}},
     {{Variant::Tawlbwrdd, "cdcfdebe"}}},
};

TEST(Captures, TextOrderIsDownUpRightLeft) { RunFindCaptures(TextOrderCases); }

// The king falls in different ways per variant: on the throne it needs four attackers. Beside the
// throne, the empty throne may count as a side. Away from it, two attackers may be enough, or the
// king may need to be shut in as a group of one.
const std::vector<CaptureCase> KingCases = {
    {"on the throne, four attackers", Anchor::Centre, R"(
        . . . . . . .
        . . . . . . .
        . . . A . . .
        . . A K a . .
        . . . A . . .
    )", {{Variant::Brandubh, "dd"}, {Variant::Tablut, "dd"}}},
    {"on the throne, three attackers are not enough", Anchor::Centre, R"(
        . . . . . . .
        . . . . . . .
        . . . A . . .
        . . A K a . .
    )", {{Variant::Brandubh, ""}}},
    {"beside the throne, two attackers in line", Anchor::Centre, R"(
        . . . . . . .
        . . . . . . .
        . . A K a . .
    )", {{Variant::Brandubh, "de"}, {Variant::Tablut, ""}}},
    {"beside the throne, an attacker and the empty throne", Anchor::Centre, R"(
        . . . . . . .
        . . . a . . .
        . . . K . . .
    )", {{Variant::Brandubh, ""}},
     {{Variant::Brandubh, "de"}}}, // the plain routine takes the king like a man
    {"beside the throne, three attackers and the empty throne", Anchor::Centre, R"(
        . . . . . . .
        . . . A . . .
        . . A K a . .
    )",
     {{Variant::Brandubh, "de"},
      {Variant::Tablut, "de"},
      {Variant::Trondheim, "de"},
      {Variant::Foteviken, "de"},
      {Variant::Foteviken9, "de"},   // the empty throne counts against the king as well
      {Variant::Hnefatafl, "de"},    // they shut it in
      {Variant::Ealdfaeder, ""}}},   // beside the plain centre they are not enough
    {"away from the throne, two attackers", Anchor::Centre, R"(
        . . . . . . .
        . A K a . . .
    )",
     {{Variant::Brandubh, "cf"},
      {Variant::Tablut, "cf"},
      {Variant::Tawlbwrdd, "cf"},
      {Variant::Trondheim, ""},      // the strong king
      {Variant::Foteviken9, ""},
      {Variant::Hnefatafl, ""}},     // the king alone between two is no enclosed group
     {{Variant::Trondheim, "cf"}}},  // the plain routine has no strong king
    {"away from the throne, four attackers", Anchor::Centre, R"(
        . . . . . . .
        . . A . . . .
        . A K a . . .
        . . A . . . .
    )", {{Variant::Trondheim, "ce"}, {Variant::Hnefatafl, "ce"}, {Variant::Ealdfaeder, "ce"}}}, // a group of one
    {"at the board edge, three attackers", Anchor::TopLeft, R"(
        . A K a .
        . . A . .
        . . . . .
    )", {{Variant::Trondheim, "cc"}, {Variant::Foteviken, "cc"}, {Variant::Hnefatafl, "cc"}}},
};

TEST(Captures, TheKing) { RunFindCaptures(KingCases); }

// Where a variant has the group rule, a group of the victim's side with no empty plain neighbour
// falls whole, listed group by group. Otherwise only the men between two hostile squares fall.
const std::vector<CaptureCase> GroupCases = {
    {"a group touching no empty plain square falls whole, the king with it", Anchor::Centre, R"(
        . . A A . . .
        . A D K A . .
        . . a D A . .
    )",
     {{Variant::Hnefatafl, "cfdfde"},
      {Variant::Ealdfaeder, "cfde"}},  // it breathes through the plain centre; two men fall one by one
     {{Variant::Hnefatafl, "cfde"}}},  // the plain routine has no group rule
    {"one empty plain square saves the group; the man between two attackers still falls", Anchor::Centre, R"(
        . . A A . . .
        . A D K A . .
        . . a D . . .
    )", {{Variant::Hnefatafl, "cf"}}},
    {"attackers shut in by the edge and an empty corner fall to a defender", Anchor::TopLeft, R"(
        . A A D
        . D d .
        . . . .
    )", {{Variant::Hnefatafl, "bccc"}, {Variant::Ealdfaeder, "bccc"}}},
    {"two groups, the one below first, each in reading order", Anchor::Centre, TwoGroups,
     {{Variant::Hnefatafl, "bcccbfbe"}}},
};

TEST(Captures, EnclosedGroups) { RunFindCaptures(GroupCases); }

// These pictures are 11 or 9 wide, so each runs only in the build of that size, where it needs no
// shift and its letters are the real ones.
const std::vector<CaptureCase> RestrictedCases = {
    {"Trondheim: an empty restricted square is hostile to a defender", Anchor::Centre, R"(
        . . . . . . . . . . .
        . . . . . . . . . . .
        . . . . . . . . . . .
        . . . . . D . . . . .
        . . . . . a . . . . .
    )", {{Variant::Trondheim, "fh"}}},
    {"Trondheim: and to an attacker", Anchor::Centre, R"(
        . . . . . . . . . . .
        . . . . . . . . . . .
        . . . . . . . . . . .
        . . . . . . . . . . .
        . . . . . . . . . . .
        . . . A d . . . . . .
    )", {{Variant::Trondheim, "df"}}},
    {"Trondheim: three attackers and an empty restricted square take the king", Anchor::Centre, R"(
        . . . . . . . . . . .
        . . . . . . . . . . .
        . . . . . . . . . . .
        . . . . A K A . . . .
        . . . . . a . . . . .
    )", {{Variant::Trondheim, "fh"}}},
    {"Foteviken: an empty restricted square is hostile to a defender", Anchor::Centre, R"(
        . . . . . . . . . . .
        . . . . . . . . . . .
        . . . . . D . . . . .
        . . . . . a . . . . .
    )", {{Variant::Foteviken, "fi"}}},
    {"Foteviken: and to an attacker", Anchor::Centre, R"(
        . . . . . . . . . . .
        . . . . . . . . . . .
        . . . . . . . . . . .
        . A d . . . . . . . .
    )", {{Variant::Foteviken, "bh"}}},
    {"Foteviken9: an empty restricted square is not hostile to a man", Anchor::Centre, R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . D . . . .
        . . . . a . . . .
    )", {{Variant::Foteviken9, ""}}},
    {"Foteviken9: but it is against the king", Anchor::Centre, R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . A K A . . .
        . . . . a . . . .
    )", {{Variant::Foteviken9, "eg"}}},
};

TEST(Captures, RestrictedSquaresOfTrondheimAndFoteviken) { RunFindCaptures(RestrictedCases); }

TEST(Captures, TextIsByteExactInThisBuild)
{
    // The four-sided capture and the two groups above, as this build names their squares.
    const char* fourSides = n == 11 ? "efehfgdg" : n == 9 ? "dedgefcf" : "cdcfdebe";
    // These are the 7-board letters shifted by (n-7)/2 in both places: 2 on the 11 board, 1 on 9,
    // so "cd" becomes "ef" or "de".
    const char* twoGroups = n == 11 ? "deeedhdg" : n == 9 ? "cdddcgcf" : "bcccbfbe";

    ascii::Position p = ascii::Parse(FourSides);
    std::string text;
    // Four captures, one on each side.
    EXPECT_EQ(RulesFor(Variant::Tawlbwrdd).FindCaptures(p.board, p.moverColumn, p.moverRow, text), 4);
    EXPECT_EQ(text, fourSides);

    p = ascii::Parse(TwoGroups);
    text.clear();
    // Four men, spread over the two groups.
    EXPECT_EQ(RulesFor(Variant::Hnefatafl).FindCaptures(p.board, p.moverColumn, p.moverRow, text), 4);
    EXPECT_EQ(text, twoGroups);
}

TEST(Captures, TheTextIsAppendedTo)
{
    ascii::Position p = ascii::Parse(DefenderBetweenAttackers);
    // Existing text stays, and the new pair goes after it.
    std::string text = "xy";
    EXPECT_EQ(RulesFor(Variant::Tawlbwrdd).FindCaptures(p.board, p.moverColumn, p.moverRow, text), 1);
    EXPECT_EQ(text, "xy" + p.Letters("cf"));
}

TEST(Captures, NothingWhenTheMovedToSquareIsEmptyOrOffTheBoard)
{
    // The '*' square is empty, so treating it as the moved-to square takes nothing, even with
    // defenders beyond the attackers next to it.
    const ascii::Position p = ascii::Parse(R"(
        . . . . . . .
        . D A * A D .
    )");
    for (const VariantRow& variantRow : VariantTable) {
        const Variant variant = variantRow.variant;
        const SUlmar rules = RulesFor(variant);
        Board board = p.board;
        // A non-empty text shows that nothing gets appended.
        std::string text = "ab";
        EXPECT_EQ(rules.FindCaptures(board, p.targetColumn, p.targetRow, text), 0) << variant;
        EXPECT_EQ(board, p.board);
        EXPECT_EQ(text, "ab");
        // One step off each edge of the board.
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
    for (const VariantRow& variantRow : VariantTable) {
        const Variant variant = variantRow.variant;
        SCOPED_TRACE(variant);
        const SUlmar rules = RulesFor(variant);
        Board board = full;
        std::string text;
        // Each routine is given coordinates or an index just off the board: -1, or n, or
        // SquareCount.
        EXPECT_EQ(rules.TryCaptureKing(board, -1, 0, text), 0);
        EXPECT_EQ(rules.TryCaptureKing(board, 0, -1, text), 0);
        EXPECT_EQ(rules.TryCaptureKing(board, n, n - 1, text), 0);
        EXPECT_EQ(rules.TryCaptureInDirection(board, -1, 0, 1, 0, text), 0);
        EXPECT_EQ(rules.TryCaptureInDirection(board, 0, n, 0, -1, text), 0);
        EXPECT_EQ(rules.CaptureEnclosedGroup(board, -1, Side::White, text), 0);
        EXPECT_EQ(rules.CaptureEnclosedGroup(board, SquareCount, Side::Black, text), 0);
        EXPECT_EQ(board, full);
        EXPECT_EQ(text, "");
    }
}

TEST(Captures, TheUnusedPlainRoutineTakesCustodiallyWithoutKingRules)
{
    // Only each case's custodialOnly outcomes run here.
    for (const auto* cases : {&CustodialCases, &TextOrderCases, &KingCases, &GroupCases, &RestrictedCases})
        ForEachOutcome(*cases, &CaptureCase::custodialOnly,
                       [](const ascii::Position& p, const SUlmar& rules, const std::string& expected) {
                           Board board = p.board;
                           // The plain routine takes no text, so only its count and the board are
                           // checked.
                           EXPECT_EQ(rules.FindCustodialCapturesOnly(board, p.moverColumn, p.moverRow),
                                     int(expected.size() / 2));
                           EXPECT_EQ(Draw(board), Draw(Without(p.board, expected)));
                       });
}

} // namespace
