/*
 * Judges move-token words, built by the same character rules the scanner uses: whether they form a
 * result or end in two squares.
 */
#include "notation/pgn_token.h"

bool IsPgnResultWord(std::string_view word)
{
    // Dashes are dropped from the word, so "1-0" arrives as "10".
    return word == "10" || word == "01" || word.starts_with("1/2") || word == "*";
}

bool IsPgnResultBefore(std::string_view characters)
{
    PgnTokenWord word;
    std::string captures;
    bool inCaptures = false;
    for (char c : characters)
        AddPgnTokenChar(c, word, captures, inCaptures);
    // A ':' means capture text follows, which no result has.
    return !inCaptures && IsPgnResultWord(word);
}

bool PgnWordNamesMove(std::string_view word)
{
    std::size_t end = word.size();
    while (end > 0 && (word[end - 1] == '!' || word[end - 1] == '?'))
        --end;
    // The first call reads the target square and moves `end` in front of it; the second then reads
    // the from square.
    return PgnSquareFromEnd(word, end) && PgnSquareFromEnd(word, end);
}
