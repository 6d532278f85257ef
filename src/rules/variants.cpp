/*
 * Checks at compile time that the variant table stands in number order, so VariantRowOf can index
 * it by number. Also gives a variant's stream form and the new-game list of a board.
 */
#include "rules/variants.h"

#include <algorithm>
#include <ostream>

namespace {

constexpr bool InNumberOrder()
{
    for (int number = 0; number < VariantCount; ++number)
        if (static_cast<int>(VariantTable[number].variant) != number)
            return false;
    return true;
}
static_assert(InNumberOrder(), "a variant's row is found by its number");

} // namespace

std::ostream& operator<<(std::ostream& out, Variant variant)
{
    const auto number = static_cast<std::int32_t>(variant);
    if (const VariantRow* row = VariantRowOf(variant))
        return out << row->tagName << " (" << number << ")";
    return out << number;
}

// Rows with newGameOrder 0 are left out and the rest sorted by it. Example: board 9 gives Tablut
// (1), Ealdfaeder (2), Foteviken9 (3).
std::vector<Variant> NewGameVariants(int board)
{
    std::vector<const VariantRow*> offered;
    for (const VariantRow& row : VariantTable)
        if (row.board == board && row.newGameOrder > 0)
            offered.push_back(&row);
    std::sort(offered.begin(), offered.end(),
              [](const VariantRow* a, const VariantRow* b) { return a->newGameOrder < b->newGameOrder; });
    std::vector<Variant> variants;
    for (const VariantRow* row : offered)
        variants.push_back(row->variant);
    return variants;
}
