#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string_view>
#include <vector>

// The eight tafl variants by the number the rules record keeps. A number
// outside the table stays as it is: it names no variant, its tag name reads
// "Hnefatafl" and its display name is empty.
enum class Variant : std::int32_t {
    Brandubh = 0,
    Tablut = 1,
    Tawlbwrdd = 2,
    Hnefatafl = 3,
    Trondheim = 4,
    Foteviken9 = 5,
    Foteviken = 6,
    Ealdfaeder = 7,
};
constexpr int VariantCount = 8;

// The restricted squares a variant adds on its own board.
enum class RestrictedSquares : std::uint8_t {
    None,
    UnderAttackers, // every square an attacker stands on in the start layout
    Marked,         // the squares marked 'R' in the start layout
};

// One variant: its names, its counts and rule flags, and the board it is
// played on with its start layout there.
struct VariantRow {
    Variant variant;
    std::string_view tagName;     // the PGN tag Variant, the ECH property GM
    std::string_view displayName; // beside the board, after two blanks
    std::string_view choiceName;  // in the new-game list; empty where no list offers it
    std::int32_t attackers, defenders;
    std::int32_t throne, corners, strongKing, groupCapture;
    int board;                    // the board size the variant is played on
    std::string_view layout;      // rows from the top: A attacker, D defender, K king, R empty restricted
    RestrictedSquares restricted; // added on its own board only
    bool gridOutline;             // its special squares are outlined in the grid colour
    int newGameOrder;             // its place in its board's new-game list, 1 first; 0 none
};

namespace variant_layouts {

inline constexpr std::string_view Tawlbwrdd = "....AAA...."
                                              "....A.A...."
                                              ".....A....."
                                              ".....D....."
                                              "AA..DDD..AA"
                                              "A.ADDKDDA.A"
                                              "AA..DDD..AA"
                                              ".....D....."
                                              ".....A....."
                                              "....A.A...."
                                              "....AAA....";

inline constexpr std::string_view Hnefatafl = "...AAAAA..."
                                              ".....A....."
                                              "..........."
                                              "A....D....A"
                                              "A...DDD...A"
                                              "AA.DDKDD.AA"
                                              "A...DDD...A"
                                              "A....D....A"
                                              "..........."
                                              ".....A....."
                                              "...AAAAA...";

inline constexpr std::string_view Trondheim = "...AAAAA..."
                                              ".....R....."
                                              ".....R....."
                                              "A....D....A"
                                              "A....D....A"
                                              "ARRDDKDDRRA"
                                              "A....D....A"
                                              "A....D....A"
                                              ".....R....."
                                              ".....R....."
                                              "...AAAAA...";

inline constexpr std::string_view Brandubh = "...A..."
                                             "...A..."
                                             "...D..."
                                             "AADKDAA"
                                             "...D..."
                                             "...A..."
                                             "...A...";

inline constexpr std::string_view Tablut = "...AAA..."
                                           "....A...."
                                           "....D...."
                                           "A...D...A"
                                           "AADDKDDAA"
                                           "A...D...A"
                                           "....D...."
                                           "....A...."
                                           "...AAA...";

inline constexpr std::string_view Ealdfaeder = "...AAA..."
                                               "....A...."
                                               "........."
                                               "A..DDD..A"
                                               "AA.DKD.AA"
                                               "A..DDD..A"
                                               "........."
                                               "....A...."
                                               "...AAA...";

} // namespace variant_layouts

// The variant table, in number order.
inline constexpr VariantRow VariantTable[VariantCount] = {
    {Variant::Brandubh, "Brandubh", "  Brandubh", "", 8, 5, 1, 1, 0, 0, 7, variant_layouts::Brandubh,
     RestrictedSquares::None, false, 0},
    {Variant::Tablut, "Tablut", "  Tablut", "TABLUT", 16, 9, 1, 0, 0, 0, 9, variant_layouts::Tablut,
     RestrictedSquares::None, false, 1},
    {Variant::Tawlbwrdd, "Tawlbwrdd", "  Tawlbwrdd", "TAWLBWRDD", 24, 13, 1, 0, 0, 0, 11, variant_layouts::Tawlbwrdd,
     RestrictedSquares::None, false, 1},
    {Variant::Hnefatafl, "Hnefatafl", "  Hnefatafl", "HNEFATAFL", 24, 13, 1, 1, 1, 1, 11, variant_layouts::Hnefatafl,
     RestrictedSquares::None, false, 2},
    {Variant::Trondheim, "Trondheim", "  Trondheim", "TRONDHEIM", 24, 13, 1, 0, 1, 0, 11, variant_layouts::Trondheim,
     RestrictedSquares::Marked, true, 4},
    {Variant::Foteviken9, "Foteviken9", "  Foteviken", "FOTEVIKEN", 16, 9, 1, 0, 1, 0, 9, variant_layouts::Tablut,
     RestrictedSquares::UnderAttackers, true, 3},
    {Variant::Foteviken, "Foteviken", "  Foteviken", "FOTEVIKEN", 24, 13, 1, 0, 1, 0, 11, variant_layouts::Hnefatafl,
     RestrictedSquares::UnderAttackers, true, 3},
    {Variant::Ealdfaeder, "Ealdfaeder", "  Ealdfaeder", "EALDFAEDER", 16, 9, 0, 1, 1, 1, 9, variant_layouts::Ealdfaeder,
     RestrictedSquares::None, false, 2},
};

// The row of a variant; none for a number outside the table.
constexpr const VariantRow* VariantRowOf(Variant variant)
{
    const auto number = static_cast<std::int32_t>(variant);
    return number >= 0 && number < VariantCount ? &VariantTable[number] : nullptr;
}

// The tag name; "Hnefatafl" for a number outside the table.
constexpr std::string_view VariantTagName(Variant variant)
{
    const VariantRow* row = VariantRowOf(variant);
    return row ? row->tagName : "Hnefatafl";
}

// The display name with its two leading blanks; empty for a number outside the table.
constexpr std::string_view VariantDisplayName(Variant variant)
{
    const VariantRow* row = VariantRowOf(variant);
    return row ? row->displayName : std::string_view();
}

// The variant a tag value names, compared exactly; none when it names none.
constexpr std::optional<Variant> VariantOfTagName(std::string_view tagName)
{
    for (const VariantRow& row : VariantTable)
        if (row.tagName == tagName)
            return row.variant;
    return std::nullopt;
}

// Whether the board drawing outlines the variant's special squares in the grid colour.
constexpr bool HasGridOutline(Variant variant)
{
    const VariantRow* row = VariantRowOf(variant);
    return row && row->gridOutline;
}

// The variants a new game of another rule set offers on a board, in list order.
std::vector<Variant> NewGameVariants(int board);

// "Tablut (1)"; a number outside the table as the number alone (test traces).
std::ostream& operator<<(std::ostream& out, Variant variant);
