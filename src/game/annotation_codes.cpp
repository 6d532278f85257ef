#include "game/annotation_codes.h"

GameResult ResultOfCode(int code)
{
    for (const ResultTexts& row : ResultTable)
        if (int(row.result) == code)
            return row.result;
    return GameResult::None;
}

const ResultTexts* TextsOf(GameResult result)
{
    for (const ResultTexts& row : ResultTable)
        if (row.result == result)
            return &row;
    return nullptr;
}

GameResult ResultOfScore(std::string_view text)
{
    for (const ResultTexts& row : ResultTable)
        if (text == row.score)
            return row.result;
    return GameResult::None;
}

GameResult ResultAtStartOf(std::string_view text)
{
    for (const ResultTexts& row : ResultTable)
        if (text.starts_with(row.score))
            return row.result;
    return GameResult::None;
}
