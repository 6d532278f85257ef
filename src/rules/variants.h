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
    // A move may not reach or cross the throne or a restricted square from a plain square.
    bool specialSquaresBarPaths;
    // A king beside the throne is taken by two like a man; only the throne itself shelters it.
    bool kingBesideThroneTakenByTwo;
    // The empty throne beyond the king helps to take it.
    bool emptyThroneHostileToKing;
    // An empty special square beyond a piece helps to take it.
    bool emptySpecialSquaresHostile;
    int board;                    // the board size the variant is played on
    std::string_view layout;      // rows from the top: A attacker, D defender, K king, R empty restricted
    RestrictedSquares restricted; // added on its own board only
    bool gridOutline;             // its special squares are outlined in the grid colour
    int newGameOrder;             // its place in its board's new-game list, 1 first; 0 none
    int serverKind;               // the kind of game a game server's record names for it on its own board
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
    {.variant = Variant::Brandubh,
     .tagName = "Brandubh",
     .displayName = "  Brandubh",
     .choiceName = "",
     .attackers = 8,
     .defenders = 5,
     .throne = 1,
     .corners = 1,
     .strongKing = 0,
     .groupCapture = 0,
     .specialSquaresBarPaths = false,
     .kingBesideThroneTakenByTwo = true,
     .emptyThroneHostileToKing = false,
     .emptySpecialSquaresHostile = true,
     .board = 7,
     .layout = variant_layouts::Brandubh,
     .restricted = RestrictedSquares::None,
     .gridOutline = false,
     .newGameOrder = 0,
     .serverKind = 0},
    {.variant = Variant::Tablut,
     .tagName = "Tablut",
     .displayName = "  Tablut",
     .choiceName = "TABLUT",
     .attackers = 16,
     .defenders = 9,
     .throne = 1,
     .corners = 0,
     .strongKing = 0,
     .groupCapture = 0,
     .specialSquaresBarPaths = false,
     .kingBesideThroneTakenByTwo = false,
     .emptyThroneHostileToKing = true,
     .emptySpecialSquaresHostile = true,
     .board = 9,
     .layout = variant_layouts::Tablut,
     .restricted = RestrictedSquares::None,
     .gridOutline = false,
     .newGameOrder = 1,
     .serverKind = 1},
    {.variant = Variant::Tawlbwrdd,
     .tagName = "Tawlbwrdd",
     .displayName = "  Tawlbwrdd",
     .choiceName = "TAWLBWRDD",
     .attackers = 24,
     .defenders = 13,
     .throne = 1,
     .corners = 0,
     .strongKing = 0,
     .groupCapture = 0,
     .specialSquaresBarPaths = false,
     .kingBesideThroneTakenByTwo = false,
     .emptyThroneHostileToKing = true,
     .emptySpecialSquaresHostile = true,
     .board = 11,
     .layout = variant_layouts::Tawlbwrdd,
     .restricted = RestrictedSquares::None,
     .gridOutline = false,
     .newGameOrder = 1,
     .serverKind = 2},
    {.variant = Variant::Hnefatafl,
     .tagName = "Hnefatafl",
     .displayName = "  Hnefatafl",
     .choiceName = "HNEFATAFL",
     .attackers = 24,
     .defenders = 13,
     .throne = 1,
     .corners = 1,
     .strongKing = 1,
     .groupCapture = 1,
     .specialSquaresBarPaths = false,
     .kingBesideThroneTakenByTwo = false,
     .emptyThroneHostileToKing = true,
     .emptySpecialSquaresHostile = true,
     .board = 11,
     .layout = variant_layouts::Hnefatafl,
     .restricted = RestrictedSquares::None,
     .gridOutline = false,
     .newGameOrder = 2,
     .serverKind = 3},
    {.variant = Variant::Trondheim,
     .tagName = "Trondheim",
     .displayName = "  Trondheim",
     .choiceName = "TRONDHEIM",
     .attackers = 24,
     .defenders = 13,
     .throne = 1,
     .corners = 0,
     .strongKing = 1,
     .groupCapture = 0,
     .specialSquaresBarPaths = false,
     .kingBesideThroneTakenByTwo = false,
     .emptyThroneHostileToKing = true,
     .emptySpecialSquaresHostile = true,
     .board = 11,
     .layout = variant_layouts::Trondheim,
     .restricted = RestrictedSquares::Marked,
     .gridOutline = true,
     .newGameOrder = 4,
     .serverKind = 3},
    {.variant = Variant::Foteviken9,
     .tagName = "Foteviken9",
     .displayName = "  Foteviken",
     .choiceName = "FOTEVIKEN",
     .attackers = 16,
     .defenders = 9,
     .throne = 1,
     .corners = 0,
     .strongKing = 1,
     .groupCapture = 0,
     .specialSquaresBarPaths = true,
     .kingBesideThroneTakenByTwo = false,
     .emptyThroneHostileToKing = true,
     .emptySpecialSquaresHostile = false,
     .board = 9,
     .layout = variant_layouts::Tablut,
     .restricted = RestrictedSquares::UnderAttackers,
     .gridOutline = true,
     .newGameOrder = 3,
     .serverKind = 1},
    {.variant = Variant::Foteviken,
     .tagName = "Foteviken",
     .displayName = "  Foteviken",
     .choiceName = "FOTEVIKEN",
     .attackers = 24,
     .defenders = 13,
     .throne = 1,
     .corners = 0,
     .strongKing = 1,
     .groupCapture = 0,
     .specialSquaresBarPaths = true,
     .kingBesideThroneTakenByTwo = false,
     .emptyThroneHostileToKing = true,
     .emptySpecialSquaresHostile = true,
     .board = 11,
     .layout = variant_layouts::Hnefatafl,
     .restricted = RestrictedSquares::UnderAttackers,
     .gridOutline = true,
     .newGameOrder = 3,
     .serverKind = 3},
    {.variant = Variant::Ealdfaeder,
     .tagName = "Ealdfaeder",
     .displayName = "  Ealdfaeder",
     .choiceName = "EALDFAEDER",
     .attackers = 16,
     .defenders = 9,
     .throne = 0,
     .corners = 1,
     .strongKing = 1,
     .groupCapture = 1,
     .specialSquaresBarPaths = false,
     .kingBesideThroneTakenByTwo = false,
     .emptyThroneHostileToKing = true,
     .emptySpecialSquaresHostile = true,
     .board = 9,
     .layout = variant_layouts::Ealdfaeder,
     .restricted = RestrictedSquares::None,
     .gridOutline = false,
     .newGameOrder = 2,
     .serverKind = 1},
};

// The rules a number outside the table is played by: the throne alone, on no
// board of its own, with no counts and no kind of its own for a game server (its
// record takes the row of the layout it starts from).
inline constexpr VariantRow OutsideTableRow = {.variant = Variant(-1),
                                               .tagName = "Hnefatafl",
                                               .displayName = "",
                                               .choiceName = "",
                                               .attackers = 0,
                                               .defenders = 0,
                                               .throne = 1,
                                               .corners = 0,
                                               .strongKing = 0,
                                               .groupCapture = 0,
                                               .specialSquaresBarPaths = false,
                                               .kingBesideThroneTakenByTwo = false,
                                               .emptyThroneHostileToKing = true,
                                               .emptySpecialSquaresHostile = true,
                                               .board = 0,
                                               .layout = "",
                                               .restricted = RestrictedSquares::None,
                                               .gridOutline = false,
                                               .newGameOrder = 0,
                                               .serverKind = -1};

// The row of a variant; none for a number outside the table.
constexpr const VariantRow* VariantRowOf(Variant variant)
{
    const auto number = static_cast<std::int32_t>(variant);
    return number >= 0 && number < VariantCount ? &VariantTable[number] : nullptr;
}

// The row whose rules a variant is played by: its own, OutsideTableRow for a number outside the table.
constexpr const VariantRow& RulesRowOf(Variant variant)
{
    const VariantRow* row = VariantRowOf(variant);
    return row ? *row : OutsideTableRow;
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
