#include "notation/pgn_token.h"

#include "foundation/ascii.h"
#include "foundation/board_size.h"

bool IsPgnResultWord(std::string_view word)
{
    return word == "10" || word == "01" || word.starts_with("1/2") || word == "*";
}

bool IsPgnResultBefore(std::string_view characters)
{
    PgnTokenWord word;
    std::string captures;
    bool inCaptures = false;
    for (char c : characters)
        AddPgnTokenChar(c, word, captures, inCaptures);
    return !inCaptures && IsPgnResultWord(word);
}

std::optional<PgnSquare> PgnSquareFromEnd(std::string_view word, std::size_t& end)
{
    if (end == 0 || !IsAsciiDigit(word[end - 1]))
        return std::nullopt;
    int number = word[end - 1] - '0';
    --end;
    if (end >= 1 && word[end - 1] == '1' && end >= 2 && IsAsciiLetter(word[end - 2])) {
        number += 10;
        --end;
    }
    if (end == 0 || !IsAsciiLetter(word[end - 1]))
        return std::nullopt;
    const int column = AsciiLower(word[end - 1]) - 'a';
    --end;
    return PgnSquare{column, n - number};
}
