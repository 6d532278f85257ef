/*
 * Turns the layout drawings of the variant table into start tables of codes, built at compile
 * time, and lists the restricted squares a layout marks. Only variants whose board equals n get a
 * table of their own; StartTableFor sends every other variant, and any number outside the table,
 * to the row LayoutRowFor picks.
 */
#include "rules/start_layouts.h"

#include <array>
#include <string_view>

namespace {

using StartTable = std::array<std::int32_t, SquareCount>;

// A drawing shorter than the board leaves the rest of the table at 0, and 'R' and '.' both give 0,
// so restricted marks start empty.
constexpr StartTable Codes(std::string_view drawing)
{
    StartTable table{};
    for (int i = 0; i < SquareCount && i < int(drawing.size()); ++i)
        table[i] = drawing[i] == 'A' ? 6 : drawing[i] == 'D' ? 5 : drawing[i] == 'K' ? 25 : 0;
    return table;
}

// The fallback row must be on this board, or no table would be filled for it.
static_assert(OnThisBoard(*VariantRowOf(OtherBoardsLayout)));

} // namespace

const std::int32_t* StartTableFor(Variant variant)
{
    static constexpr auto tables = [] {
        std::array<StartTable, VariantCount> made{};
        for (const VariantRow& row : VariantTable)
            if (OnThisBoard(row))
                made[std::size_t(row.variant)] = Codes(row.layout);
        return made;
    }();
    return tables[std::size_t(LayoutRowFor(variant).variant)].data();
}

std::vector<int> RestrictedSquaresFor(Variant variant)
{
    std::vector<int> squares;
    const VariantRow* row = VariantRowOf(variant);
    if (!row || !OnThisBoard(*row) || row->restricted == RestrictedSquares::None)
        return squares;
    // UnderAttackers takes the squares drawn 'A'; Marked takes those drawn 'R'.
    const char marked = row->restricted == RestrictedSquares::UnderAttackers ? 'A' : 'R';
    for (int i = 0; i < SquareCount; ++i)
        if (row->layout[std::size_t(i)] == marked)
            squares.push_back(i);
    return squares;
}
