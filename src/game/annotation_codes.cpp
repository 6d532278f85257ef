/*
 * Maps stored code numbers and score texts to the annotation enums through the header's tables.
 * Compile-time checks confirm that each table lists its codes 1, 2, 3 … in order, which the lookup
 * by row number depends on.
 */
#include "game/annotation_codes.h"

#include <cstddef>

namespace {

// What RowOf counts on: each table holds its codes 1, 2, 3 ... in order.
template <class Row, std::size_t Rows, class Code>
constexpr bool InCodeOrder(const Row (&table)[Rows], Code Row::*code)
{
    for (std::size_t i = 0; i < Rows; ++i)
        if (int(table[i].*code) != int(i) + 1)
            return false;
    return true;
}
static_assert(InCodeOrder(RatingTable, &RatingTexts::rating));
static_assert(InCodeOrder(AssessmentTable, &AssessmentTexts::assessment));
static_assert(InCodeOrder(ResultTable, &ResultTexts::result));

template <class Row, std::size_t Rows, class Code>
Code CodeOf(const Row (&table)[Rows], Code Row::*code, int number)
{
    const Row* row = annotation_codes_detail::RowOf(table, number);
    // A number outside 1..rows has no row, so RatingOfCode(7) on the six rating rows gives None.
    return row ? row->*code : Code::None;
}

} // namespace

MoveRating RatingOfCode(int code) { return CodeOf(RatingTable, &RatingTexts::rating, code); }
Assessment AssessmentOfCode(int code) { return CodeOf(AssessmentTable, &AssessmentTexts::assessment, code); }
GameResult ResultOfCode(int code) { return CodeOf(ResultTable, &ResultTexts::result, code); }

GameResult ResultOfScore(std::string_view text)
{
    for (const ResultTexts& row : ResultTable)
        if (text == row.score)
            return row.result;
    return GameResult::None;
}

GameResult ResultAtStartOf(std::string_view text)
{
    // The first row that matches wins; "1-0 resigned" gives BlackWins, and "1/2-1/2" cannot match
    // "1-0" because the second character differs.
    for (const ResultTexts& row : ResultTable)
        if (text.starts_with(row.score))
            return row.result;
    return GameResult::None;
}
