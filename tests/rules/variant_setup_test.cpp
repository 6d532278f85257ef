/*
 * Checks what SetVariant loads into a rules record: the variant's table row with its names, piece
 * counts and capture flags, its special squares, and its start layout. Layouts are compared square
 * by square against ASCII pictures through Draw. Numbers outside the table get a shared row with a
 * plain throne and this build's layout. Setting up a record again must leave it exactly like a
 * fresh record of the last variant. Further tests cover the new-game lists, the build's default,
 * how layout table codes become pieces, and CountMissingPieces, which counts what is gone from the
 * layout actually loaded.
 */
#include "rules/ulmar.h"
#include "ascii_board.h"
#include "variant_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using ascii::Draw;

// Start pictures in the form ascii::BoardOf reads: A is an attacker man, D a defender man and K
// the king.
constexpr const char* TawlbwrddLayout = R"(
    . . . . A A A . . . .
    . . . . A . A . . . .
    . . . . . A . . . . .
    . . . . . D . . . . .
    A A . . D D D . . A A
    A . A D D K D D A . A
    A A . . D D D . . A A
    . . . . . D . . . . .
    . . . . . A . . . . .
    . . . . A . A . . . .
    . . . . A A A . . . .
)";

constexpr const char* HnefataflLayout = R"(
    . . . A A A A A . . .
    . . . . . A . . . . .
    . . . . . . . . . . .
    A . . . . D . . . . A
    A . . . D D D . . . A
    A A . D D K D D . A A
    A . . . D D D . . . A
    A . . . . D . . . . A
    . . . . . . . . . . .
    . . . . . A . . . . .
    . . . A A A A A . . .
)";

constexpr const char* TrondheimLayout = R"(
    . . . A A A A A . . .
    . . . . . . . . . . .
    . . . . . . . . . . .
    A . . . . D . . . . A
    A . . . . D . . . . A
    A . . D D K D D . . A
    A . . . . D . . . . A
    A . . . . D . . . . A
    . . . . . . . . . . .
    . . . . . . . . . . .
    . . . A A A A A . . .
)";

constexpr const char* BrandubhLayout = R"(
    . . . A . . .
    . . . A . . .
    . . . D . . .
    A A D K D A A
    . . . D . . .
    . . . A . . .
    . . . A . . .
)";

constexpr const char* TablutLayout = R"(
    . . . A A A . . .
    . . . . A . . . .
    . . . . D . . . .
    A . . . D . . . A
    A A D D K D D A A
    A . . . D . . . A
    . . . . D . . . .
    . . . . A . . . .
    . . . A A A . . .
)";

constexpr const char* EaldfaederLayout = R"(
    . . . A A A . . .
    . . . . A . . . .
    . . . . . . . . .
    A . . D D D . . A
    A A . D K D . A A
    A . . D D D . . A
    . . . . . . . . .
    . . . . A . . . .
    . . . A A A . . .
)";

// The build's table for a variant: 11×11 has three, 9×9 two, 7×7 one.
const char* LayoutFor(Variant variant)
{
    // A variant of another board size falls back to this build's table. On 11×11 every number but
    // Trondheim and Tawlbwrdd reads Hnefatafl's, Brandubh and the outside numbers included. On 9×9
    // all but Ealdfaeder read Tablut's, and on 7×7 every number reads Brandubh's.
    if constexpr (n == 11)
        return variant == Variant::Trondheim   ? TrondheimLayout
               : variant == Variant::Tawlbwrdd ? TawlbwrddLayout
                                               : HnefataflLayout;
    else if constexpr (n == 9)
        return variant == Variant::Ealdfaeder ? EaldfaederLayout : TablutLayout;
    else
        return BrandubhLayout;
}

// The variants the tests run over: the eight of the table and numbers outside it.
const std::vector<Variant> AllVariantNumbers = {Variant(0), Variant(1),  Variant(2),  Variant(3),
                                                Variant(4), Variant(5),  Variant(6),  Variant(7),
                                                Variant(8), Variant(-1), Variant(100)};

std::vector<int> SquaresOfType(const SUlmar& rules, int type)
{
    // Squares come out in ascending order, so the result compares directly with the sorted lists
    // below.
    std::vector<int> squares;
    for (int square = 0; square < SquareCount; ++square)
        if (rules.TypeAt(square) == type)
            squares.push_back(square);
    return squares;
}

// Expected indices of restricted squares, in ascending order. Each list belongs to one variant on
// one board size; every other variant or build expects none.
std::vector<int> RestrictedSquaresOf(Variant variant)
{
    if constexpr (n == 11) {
        if (variant == Variant::Foteviken)
            return {3, 4, 5, 6, 7, 16, 33, 43, 44, 54, 55, 56, 64, 65, 66, 76, 77, 87, 104, 113, 114, 115, 116, 117};
        if (variant == Variant::Trondheim)
            return {16, 27, 56, 57, 63, 64, 93, 104};
    } else if constexpr (n == 9) {
        if (variant == Variant::Foteviken9)
            return {3, 4, 5, 13, 27, 35, 36, 37, 43, 44, 45, 53, 67, 75, 76, 77};
    }
    return {};
}

TEST(Variants, TableOfNamesCountsAndFlags)
{
    const struct {
        Variant variant;
        const char* tagName;
        const char* displayName;
        // The row's int columns. For example, Ealdfaeder's row has throne 0 and corners 1, and its
        // special squares follow from those.
        int attackers, defenders, throne, corners, strongKing, groupCapture;
        // The capture rules' own columns: paths barred, king beside the throne taken by two,
        // the empty throne hostile to the king, empty special squares hostile.
        bool barredPaths, kingBesideThrone, throneHostileToKing, emptySquaresHostile;
    } rows[] = {
        {Variant(0), "Brandubh", "  Brandubh", 8, 5, 1, 1, 0, 0, false, true, false, true},
        {Variant(1), "Tablut", "  Tablut", 16, 9, 1, 0, 0, 0, false, false, true, true},
        {Variant(2), "Tawlbwrdd", "  Tawlbwrdd", 24, 13, 1, 0, 0, 0, false, false, true, true},
        {Variant(3), "Hnefatafl", "  Hnefatafl", 24, 13, 1, 1, 1, 1, false, false, true, true},
        {Variant(4), "Trondheim", "  Trondheim", 24, 13, 1, 0, 1, 0, false, false, true, true},
        {Variant(5), "Foteviken9", "  Foteviken", 16, 9, 1, 0, 1, 0, true, false, true, false},
        {Variant(6), "Foteviken", "  Foteviken", 24, 13, 1, 0, 1, 0, true, false, true, true},
        {Variant(7), "Ealdfaeder", "  Ealdfaeder", 16, 9, 0, 1, 1, 1, false, false, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tagName);
        const SUlmar rules = RulesFor(row.variant);
        // Pre-filled so the check shows GetVariantTagName replaces the string rather than leaving
        // or extending it.
        std::string tag = "left over";
        rules.GetVariantTagName(tag);
        EXPECT_EQ(tag, row.tagName);
        // Display names carry two leading spaces, and Foteviken9 shares Foteviken's display name,
        // so only the tag name tells those two apart.
        EXPECT_EQ(rules.GetVariantDisplayName(), row.displayName);
        const VariantRow& read = rules.GetVariantRow();
        // Compared by address: the record points into the table rather than holding a copy of the
        // row.
        EXPECT_EQ(&read, VariantRowOf(row.variant)) << "the rules read the table's own row";
        EXPECT_EQ(read.attackers, row.attackers);
        EXPECT_EQ(read.defenders, row.defenders);
        EXPECT_EQ(read.throne, row.throne);
        EXPECT_EQ(read.corners, row.corners);
        EXPECT_EQ(read.strongKing, row.strongKing);
        EXPECT_EQ(read.groupCapture, row.groupCapture);
        EXPECT_EQ(read.specialSquaresBarPaths, row.barredPaths);
        EXPECT_EQ(read.kingBesideThroneTakenByTwo, row.kingBesideThrone);
        EXPECT_EQ(read.emptyThroneHostileToKing, row.throneHostileToKing);
        EXPECT_EQ(read.emptySpecialSquaresHostile, row.emptySquaresHostile);
        // VariantOfTagName turns the tag name back into the number, the reverse of
        // GetVariantTagName.
        EXPECT_EQ(VariantOfTagName(row.tagName), row.variant) << "the tag name reads back as the number";
        ASSERT_NE(VariantRowOf(row.variant), nullptr);
        EXPECT_EQ(VariantRowOf(row.variant)->variant, row.variant) << "the row is found by the number";
    }
}

TEST(Variants, NumbersAndNamesOutsideTheTableNameNoVariant)
{
    // -2147483647 - 1 spells the lowest int, because 2147483648 does not fit an int and so cannot
    // be negated as an int literal.
    for (const Variant outside :
         {Variant(8), Variant(-1), Variant(100), Variant(-2147483647 - 1), Variant(2147483647)}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(VariantRowOf(outside), nullptr);
        // An outside number falls back to the Hnefatafl tag name but gets an empty display name
        // and no row.
        EXPECT_EQ(VariantTagName(outside), "Hnefatafl");
        EXPECT_EQ(VariantDisplayName(outside), "");
        EXPECT_FALSE(HasGridOutline(outside));
    }
    // Tag names are compared exactly.
    for (const char* name : {"hnefatafl", "Hnefatafl ", " Tablut", "", "Chess", "Foteviken99", "Foteviken 9"})
        EXPECT_EQ(VariantOfTagName(name), std::nullopt) << '"' << name << '"';
}

TEST(Variants, TheNewGameListsAndTheGridOutlines)
{
    // Each list is compared in full, order included; the 7×7 size offers no list.
    EXPECT_EQ(NewGameVariants(11),
              (std::vector<Variant>{Variant::Tawlbwrdd, Variant::Hnefatafl, Variant::Foteviken, Variant::Trondheim}));
    EXPECT_EQ(NewGameVariants(9), (std::vector<Variant>{Variant::Tablut, Variant::Ealdfaeder, Variant::Foteviken9}));
    EXPECT_TRUE(NewGameVariants(7).empty());
    // The variants with restricted squares are the ones outlined in the grid colour.
    for (const VariantRow& row : VariantTable)
        EXPECT_EQ(HasGridOutline(row.variant), row.restricted != RestrictedSquares::None) << row.variant;
}

TEST(Variants, ANumberOutsideTheTableIsKeptAndGetsAPlainThrone)
{
    for (const Variant outside : {Variant(8), Variant(-1), Variant(100), Variant(-2147483647 - 1)}) {
        SCOPED_TRACE(outside);
        // The record goes through two table variants before the outside number, so a leftover from
        // either would show.
        SUlmar rules = RulesFor(Variant::Hnefatafl);
        rules.SetVariant(Variant::Brandubh);
        rules.SetVariant(outside);
        EXPECT_EQ(rules.GetVariant(), outside);
        const VariantRow& read = rules.GetVariantRow();
        // Every outside number shares the one OutsideTableRow: zero counts, a throne, no corners
        // and no barred paths.
        EXPECT_EQ(&read, &OutsideTableRow);
        EXPECT_EQ(read.attackers, 0) << "no counts left over from the variant before";
        EXPECT_EQ(read.defenders, 0);
        EXPECT_EQ(read.throne, 1);
        EXPECT_EQ(read.corners, 0);
        EXPECT_EQ(read.strongKing, 0);
        EXPECT_EQ(read.groupCapture, 0);
        EXPECT_FALSE(read.specialSquaresBarPaths);
        EXPECT_FALSE(read.kingBesideThroneTakenByTwo);
        EXPECT_TRUE(read.emptyThroneHostileToKing);
        EXPECT_TRUE(read.emptySpecialSquaresHostile);
        std::string tag;
        rules.GetVariantTagName(tag);
        EXPECT_EQ(tag, "Hnefatafl");
        EXPECT_EQ(rules.GetVariantDisplayName(), "");
        // Constructing with the number reaches the same shared row as SetVariant.
        EXPECT_EQ(&SUlmar(outside).GetVariantRow(), &OutsideTableRow);
    }
}

TEST(Variants, TheBuildsDefaultVariant)
{
    // The default is Tawlbwrdd (2) on 11×11, Brandubh (0) on 7×7 and Tablut (1) on 9×9.
    const Variant expected = n == 11 ? Variant(2) : n == 7 ? Variant(0) : Variant(1);
    const SUlmar rules;
    EXPECT_EQ(rules.GetVariant(), expected);
    // Layouts are compared through Draw, so a mismatch prints as two board pictures.
    EXPECT_EQ(Draw(rules.startLayout.Get()), Draw(RulesFor(expected).startLayout.Get()));
    EXPECT_TRUE(SquaresOfType(rules, SquareRestricted).empty());

    // DefaultStartLayout fills a board without a record; the result must match the default
    // variant's picture.
    Board working{};
    DefaultStartLayout(working);
    EXPECT_EQ(Draw(working), Draw(ascii::BoardOf(LayoutFor(expected))));

    Board copy{};
    // GetStartPosition hands out a board equal to the record's own startLayout.
    rules.GetStartPosition(copy);
    EXPECT_EQ(copy, rules.startLayout.Get());
}

TEST(Variants, ConstructorWithANumberEqualsSettingItUp)
{
    for (const Variant variant : AllVariantNumbers) {
        SCOPED_TRACE(variant);
        // Constructing with a number and setting it on a default-built record must load the same
        // special squares, layout and row.
        const SUlmar direct(variant);
        const SUlmar set = RulesFor(variant);
        EXPECT_EQ(direct.specialSquares.Get(), set.specialSquares.Get());
        EXPECT_EQ(direct.startLayout.Get(), set.startLayout.Get());
        EXPECT_EQ(&direct.GetVariantRow(), &set.GetVariantRow());
    }
}

TEST(Variants, EachVariantLoadsTheBuildsTable)
{
    for (const Variant variant : AllVariantNumbers) {
        SCOPED_TRACE(variant);
        // Includes the outside numbers, which load this build's table as LayoutFor chooses it.
        EXPECT_EQ(Draw(RulesFor(variant).startLayout.Get()), Draw(ascii::BoardOf(LayoutFor(variant))));
    }
}

TEST(Variants, StartTablesHoldTheirPieceCounts)
{
    // Trondheim's table holds fewer pieces than its variant's counts say.
    const struct {
        const char* layout;
        int attackers, defenders;
    } tables[] = {
        {TawlbwrddLayout, 24, 13}, {HnefataflLayout, 24, 13}, {TrondheimLayout, 20, 9},
        {BrandubhLayout, 8, 5},    {TablutLayout, 16, 9},     {EaldfaederLayout, 16, 9},
    };
    for (const auto& table : tables) {
        // Only the pictures drawn at this build's size are counted; the rest are skipped.
        if (int(PictureRows(table.layout).size()) != n)
            continue;
        const Board board = ascii::BoardOf(table.layout);
        // The defender count includes the king, as the rows' defender columns do.
        int attackers = 0, defenders = 0, kings = 0;
        for (std::uint8_t piece : board) {
            attackers += piece == AttackerMan;
            defenders += piece == DefenderMan || piece == King;
            kings += piece == King;
        }
        EXPECT_EQ(attackers, table.attackers);
        EXPECT_EQ(defenders, table.defenders);
        EXPECT_EQ(kings, 1);
        // Every table starts the king on ThroneSquare, Ealdfaeder's too, although that variant
        // marks no throne.
        EXPECT_EQ(board[ThroneSquare], King);
    }
}

TEST(Variants, SpecialSquaresOfEveryVariant)
{
    // The four corner indices in ascending order; for n = 7 they are 0, 6, 42 and 48.
    const std::vector<int> corners = {0, n - 1, n * (n - 1), n * n - 1};
    for (const Variant variant : AllVariantNumbers) {
        SCOPED_TRACE(variant);
        const SUlmar rules = RulesFor(variant);
        // Every number but Ealdfaeder has the throne marked, the outside numbers included.
        const bool throne = variant != Variant::Ealdfaeder;
        const bool cornersSpecial =
            variant == Variant::Brandubh || variant == Variant::Hnefatafl || variant == Variant::Ealdfaeder;
        EXPECT_EQ(SquaresOfType(rules, SquareThrone), throne ? std::vector<int>{ThroneSquare} : std::vector<int>{});
        EXPECT_EQ(SquaresOfType(rules, SquareCorner), cornersSpecial ? corners : std::vector<int>{});
        EXPECT_EQ(SquaresOfType(rules, SquareRestricted), RestrictedSquaresOf(variant));
    }
}

TEST(Variants, TrondheimRestrictedSquaresOn11x11)
{
    if constexpr (n != 11)
        GTEST_SKIP() << "Trondheim's restricted squares exist on the 11x11 board only";
    const SUlmar rules = RulesFor(Variant::Trondheim);
    std::string map;
    for (int square = 0; square < SquareCount; ++square) {
        // TypeAt's value picks one of the four characters, and a newline follows each row's last
        // column, so the string draws the board row by row.
        map += ".CTR"[rules.TypeAt(square)];
        if (ColumnOf(square) == n - 1)
            map += '\n';
    }
    EXPECT_EQ(map,
              "...........\n"
              ".....R.....\n"
              ".....R.....\n"
              "...........\n"
              "...........\n"
              ".RR..T..RR.\n"
              "...........\n"
              "...........\n"
              ".....R.....\n"
              ".....R.....\n"
              "...........\n");
}

TEST(Variants, SettingUpAgainForgetsTheEarlierVariant)
{
    // A file naming two variants, or the composer changing one, sets up the same
    // record twice: it must end exactly as if only the last variant was set up.
    for (const Variant first : AllVariantNumbers) {
        // Every ordered pair of the eleven numbers, 121 in all, including each number set up
        // twice.
        for (const Variant second : AllVariantNumbers) {
            SCOPED_TRACE(std::to_string(int(first)) + " then " + std::to_string(int(second)));
            SUlmar rules = RulesFor(first);
            rules.SetVariant(second);
            // The reference is a fresh record set up only for the second number.
            const SUlmar fresh = RulesFor(second);
            EXPECT_EQ(rules.GetVariant(), second);
            EXPECT_EQ(rules.specialSquares.Get(), fresh.specialSquares.Get());
            EXPECT_EQ(rules.startLayout.Get(), fresh.startLayout.Get());
            EXPECT_EQ(&rules.GetVariantRow(), &fresh.GetVariantRow());
        }
    }
}

TEST(Variants, FotevikenThenTawlbwrddHasNoRestrictedSquares)
{
    // The restricted variant chosen is the one whose squares exist at this build's board size.
    const Variant restricted = n == 9 ? Variant::Foteviken9 : Variant::Foteviken;
    SUlmar rules = RulesFor(restricted);
    rules.SetVariant(Variant::Tawlbwrdd);
    EXPECT_TRUE(SquaresOfType(rules, SquareRestricted).empty());
    // Trondheim then loads exactly its own restricted squares, with none kept from Foteviken.
    rules.SetVariant(Variant::Trondheim);
    EXPECT_EQ(SquaresOfType(rules, SquareRestricted), RestrictedSquaresOf(Variant::Trondheim));
}

TEST(Variants, SetVariantGivesOneVariantsRulesAndBoardsTogether)
{
    // Taking another record's variant gives its flags, counts, special squares and
    // start layout in one step: never one variant's flags on another's boards.
    const SUlmar from = RulesFor(Variant::Ealdfaeder);
    SUlmar to = RulesFor(Variant::Tablut);
    // Passing the number alone carries over everything the first record loaded.
    to.SetVariant(from.GetVariant());
    EXPECT_EQ(to.GetVariant(), Variant::Ealdfaeder);
    const VariantRow& read = to.GetVariantRow();
    EXPECT_EQ(&read, VariantRowOf(Variant::Ealdfaeder));
    EXPECT_EQ(read.throne, 0);
    EXPECT_EQ(read.corners, 1);
    EXPECT_EQ(read.strongKing, 1);
    EXPECT_EQ(read.groupCapture, 1);
    EXPECT_EQ(read.attackers, 16);
    EXPECT_EQ(read.defenders, 9);
    EXPECT_EQ(to.specialSquares.Get(), from.specialSquares.Get());
    EXPECT_EQ(to.startLayout.Get(), from.startLayout.Get());
    EXPECT_TRUE(SquaresOfType(to, SquareThrone).empty()) << "Ealdfaeder's board has no throne";
}

TEST(Variants, FillStartLayoutTranslatesTheTableCodes)
{
    // Every square starts at code 0; the first fourteen are overwritten with the codes below.
    std::vector<std::int32_t> table(SquareCount, 0);
    // Only codes 5, 6, 25, 8 and 9 give a piece: 8 becomes 10 and 9 stays 9. Every other code
    // gives an empty square, including 0x106, whose low byte is 6, so the whole 32-bit value
    // decides and not just its low byte.
    const struct {
        std::int32_t code;
        std::uint8_t piece;
    } codes[] = {
        {0, 0}, {5, DefenderMan}, {6, AttackerMan}, {25, King}, {8, 10}, {9, 9},
        {1, 0}, {2, 0}, {4, 0},   {7, 0},           {10, 0},    {130, 0}, {-5, 0}, {0x106, 0},
    };
    for (std::size_t i = 0; i < std::size(codes); ++i)
        table[i] = codes[i].code;
    Board board;
    // Pre-filled with 0xEE, so any square FillStartLayout leaves unwritten shows up as a mismatch.
    board.fill(0xEE);
    FillStartLayout(table.data(), board);
    for (std::size_t i = 0; i < std::size(codes); ++i)
        EXPECT_EQ(board[i], codes[i].piece) << "code " << codes[i].code;
    for (std::size_t i = std::size(codes); i < SquareCount; ++i)
        EXPECT_EQ(board[i], 0) << "square " << i;
}

TEST(MissingPieces, NoneAtTheStartOfAnyVariant)
{
    // Counted against the layout actually loaded: Trondheim's table holds fewer
    // pieces than its counts, and a variant from another build uses this build's table.
    for (const Variant variant : AllVariantNumbers) {
        SCOPED_TRACE(variant);
        const SUlmar rules = RulesFor(variant);
        // Counted against the record's own loaded layout, which must show nothing missing for
        // every number.
        const MissingPieceCounts missing = rules.CountMissingPieces(rules.startLayout.Get());
        EXPECT_EQ(missing.defenders, 0);
        EXPECT_EQ(missing.attackers, 0);
    }
}

TEST(MissingPieces, CountsWhatCapturesTook)
{
    for (const VariantRow& row : VariantTable) {
        const Variant variant = row.variant;
        SCOPED_TRACE(variant);
        const SUlmar rules = RulesFor(variant);
        Board board = rules.startLayout;
        int attackersTaken = 0;
        for (std::uint8_t& piece : board) {
            // Clears the first three attackers in board order.
            if (piece == AttackerMan && attackersTaken < 3) {
                piece = 0;
                ++attackersTaken;
            }
        }
        // Clears the king from ThroneSquare, where every table starts it, so exactly one defender
        // is missing.
        board[ThroneSquare] = 0;
        const MissingPieceCounts missing = rules.CountMissingPieces(board);
        EXPECT_EQ(missing.defenders, 1) << "the king";
        EXPECT_EQ(missing.attackers, 3);
    }
}

TEST(MissingPieces, ExtraPiecesNeverCountBelowZeroAndBothSideBitsCountAsWhite)
{
    // Built with no number, so the build's default variant and layout apply.
    const SUlmar rules;
    struct Case {
        const char* name;
        std::uint8_t piece; // put on every empty square
        int defenders, attackers;
    };
    // The number of attackers in the default layout, expected as missing once all of them are
    // removed below.
    const int startBlack = int(std::count(rules.startLayout.Get().begin(), rules.startLayout.Get().end(), AttackerMan));
    // Each case fills every empty square with one piece. Missing counts must stay at zero rather
    // than go negative; the first case places pieces carrying both side bits.
    for (const Case& c : {Case{"both side bits are White", PieceBlack | PieceWhite | PieceRook, 0, 0},
                          Case{"extra attackers", AttackerMan, 0, 0}, Case{"extra defenders", DefenderMan, 0, 0}}) {
        SCOPED_TRACE(c.name);
        Board board = rules.startLayout;
        for (std::uint8_t& square : board)
            if (square == 0)
                square = c.piece;
        const MissingPieceCounts missing = rules.CountMissingPieces(board);
        EXPECT_EQ(missing.defenders, c.defenders);
        EXPECT_EQ(missing.attackers, c.attackers);
    }
    // Extra pieces of one side leave the other side's captures counted.
    Board board = rules.startLayout;
    for (std::uint8_t& square : board)
        if (square == AttackerMan)
            square = 0;
    // Places two more defenders than the start had attackers, on empty squares off the throne, so
    // White ends up above its start count.
    for (int i = 0, placed = 0; i < SquareCount && placed < startBlack + 2; ++i)
        if (board[i] == 0 && i != ThroneSquare) {
            board[i] = DefenderMan;
            ++placed;
        }
    // The defenders' surplus does not hide the attackers' loss: defenders stay at zero and every
    // removed attacker is still counted.
    MissingPieceCounts missing = rules.CountMissingPieces(board);
    EXPECT_EQ(missing.defenders, 0);
    EXPECT_EQ(missing.attackers, startBlack);

    Board empty{};
    // On an empty board every start piece is missing, and the defender count includes the king.
    missing = rules.CountMissingPieces(empty);
    int white = 0, black = 0;
    for (std::uint8_t piece : rules.startLayout.Get()) {
        white += piece == DefenderMan || piece == King;
        black += piece == AttackerMan;
    }
    EXPECT_EQ(missing.defenders, white);
    EXPECT_EQ(missing.attackers, black);
}

} // namespace
