#include "notation/pgn_token.h"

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
