#pragma once

#include "foundation/board_size.h"
#include "rules/variants.h"

#include <cstdint>
#include <vector>

// The build's start table for a variant, n² codes: 0 empty, 5 defender, 6 attacker,
// 25 king. A variant played on this board has its own layout; any other variant
// (and a number outside the table) takes the layout of OtherBoardsLayout.
const std::int32_t* StartTableFor(Variant variant);
// The restricted squares the build adds for a variant: only a variant played on
// this board adds any.
std::vector<int> RestrictedSquaresFor(Variant variant);

// The variant whose start layout the variants of other boards take in this build.
constexpr Variant OtherBoardsLayout = n == 11 ? Variant::Hnefatafl : n == 9 ? Variant::Tablut : Variant::Brandubh;

constexpr bool OnThisBoard(const VariantRow& row) { return row.board == n; }

// The row whose layout a variant starts from here: its own on this board, else OtherBoardsLayout's.
constexpr const VariantRow& LayoutRowFor(Variant variant)
{
    const VariantRow* row = VariantRowOf(variant);
    return row && OnThisBoard(*row) ? *row : *VariantRowOf(OtherBoardsLayout);
}
