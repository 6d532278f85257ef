#include "rules/start_layouts.h"

#include <array>
#include <string_view>

namespace {

// The tables as drawn, row 0 at the top: A attacker man, D defender man, K king.
constexpr std::string_view Tawlbwrdd =
    "....AAA...."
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

constexpr std::string_view Hnefatafl =
    "...AAAAA..."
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

constexpr std::string_view Trondheim =
    "...AAAAA..."
    "..........."
    "..........."
    "A....D....A"
    "A....D....A"
    "A..DDKDD..A"
    "A....D....A"
    "A....D....A"
    "..........."
    "..........."
    "...AAAAA...";

constexpr std::string_view Brandubh =
    "...A..."
    "...A..."
    "...D..."
    "AADKDAA"
    "...D..."
    "...A..."
    "...A...";

constexpr std::string_view Tablut =
    "...AAA..."
    "....A...."
    "....D...."
    "A...D...A"
    "AADDKDDAA"
    "A...D...A"
    "....D...."
    "....A...."
    "...AAA...";

constexpr std::string_view Ealdfaeder =
    "...AAA..."
    "....A...."
    "........."
    "A..DDD..A"
    "AA.DKD.AA"
    "A..DDD..A"
    "........."
    "....A...."
    "...AAA...";

constexpr std::array<std::int32_t, SquareCount> Codes(std::string_view drawing)
{
    std::array<std::int32_t, SquareCount> table{};
    for (int i = 0; i < SquareCount && i < int(drawing.size()); ++i)
        table[i] = drawing[i] == 'A' ? 6 : drawing[i] == 'D' ? 5 : drawing[i] == 'K' ? 25 : 0;
    return table;
}

} // namespace

const std::int32_t* StartTableFor(int variant)
{
    if constexpr (n == 11) {
        static constexpr auto tawlbwrdd = Codes(Tawlbwrdd);
        static constexpr auto hnefatafl = Codes(Hnefatafl);
        static constexpr auto trondheim = Codes(Trondheim);
        if (variant == 4)
            return trondheim.data();
        if (variant == 2)
            return tawlbwrdd.data();
        return hnefatafl.data();
    } else if constexpr (n == 9) {
        static constexpr auto tablut = Codes(Tablut);
        static constexpr auto ealdfaeder = Codes(Ealdfaeder);
        return variant == 7 ? ealdfaeder.data() : tablut.data();
    } else {
        static constexpr auto brandubh = Codes(Brandubh);
        (void)variant;
        return brandubh.data();
    }
}

std::vector<int> RestrictedSquaresFor(int variant)
{
    std::vector<int> squares;
    if constexpr (n == 11) {
        if (variant == 6) {
            for (int i = 0; i < SquareCount; ++i)
                if (Hnefatafl[i] == 'A')
                    squares.push_back(i);
        } else if (variant == 4) {
            squares = {16, 27, 56, 57, 63, 64, 93, 104};
        }
    } else if constexpr (n == 9) {
        if (variant == 5) {
            for (int i = 0; i < SquareCount; ++i)
                if (Tablut[i] == 'A')
                    squares.push_back(i);
        }
    } else {
        (void)variant;
    }
    return squares;
}
