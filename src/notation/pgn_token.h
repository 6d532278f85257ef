#pragma once

#include "foundation/ascii.h"
#include "foundation/blank_space.h"
#include "foundation/fixed_text.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The words of PGN move text, as the PGN reader takes them apart: a move token
// ("12...e1-e5:e6,f5!") gives a word (its move or result, without the dropped
// characters) and the capture text after its ':'.

constexpr std::size_t MaxPgnToken = 12; // the word of a move token

// What a character is to a move token: most are kept in the word.
enum PgnTokenChar : unsigned char { PgnTokenKept, PgnTokenDot, PgnTokenDropped, PgnTokenColon, PgnTokenEnd };

inline constexpr auto PgnTokenChars = [] {
    std::array<unsigned char, 256> kinds{};
    for (unsigned char c : std::string_view(" \t\r\n\f\v(){"))
        kinds[c] = PgnTokenEnd;
    kinds[0] = PgnTokenEnd; // blank space of one byte ends a token; of several, see BlankAt
    for (unsigned char c : std::string_view("-x+#=,"))
        kinds[c] = PgnTokenDropped;
    kinds['.'] = PgnTokenDot;
    kinds[':'] = PgnTokenColon;
    return kinds;
}();

inline unsigned char PgnTokenKind(char c) { return PgnTokenChars[static_cast<unsigned char>(c)]; }
// A blank, a line end, a bracket or a brace ends a token.
inline bool PgnEndsToken(char c) { return PgnTokenKind(c) == PgnTokenEnd; }

// A UTF-8 byte-order mark. Files joined with `cat` hold one at every join, and
// a text may begin with two: the PGN reader takes it for blank space.
inline bool ByteOrderMarkAt(std::string_view text, std::size_t at)
{
    return at + 3 <= text.size() && text[at] == '\xEF' && text[at + 1] == '\xBB' && text[at + 2] == '\xBF';
}


// The word of a move token, kept in place: it never holds more than MaxPgnToken characters.
using PgnTokenWord = FixedText<MaxPgnToken>;

// One character of a move token: '.' starts the word again (a move number
// before a move vanishes), "-x+#=," are dropped, ':' starts the capture list;
// the word keeps MaxPgnToken characters at most.
inline void AddPgnTokenChar(char c, PgnTokenWord& word, std::string& captures, bool& inCaptures)
{
    switch (PgnTokenKind(c)) {
    case PgnTokenDot:
        word.clear();
        captures.clear();
        inCaptures = false;
        break;
    case PgnTokenDropped: break;
    case PgnTokenColon: inCaptures = true; break;
    default:
        if (inCaptures)
            captures += c;
        else if (word.size() < MaxPgnToken)
            word.push_back(c);
        break;
    }
}

// "10", "01", "1/2..." and "*": the words of the results.
bool IsPgnResultWord(std::string_view word);

// Whether a token's characters so far make a result. A result run on into a
// '[' ("1-0[Event", a game pasted on one line, or a file's last line without a
// line end followed by another game) ends there: the '[' begins the next game.
bool IsPgnResultBefore(std::string_view characters);

// A square as a move token writes it: the column (0 for 'a') and the row number,
// counted from the bottom (1 for the first row).
struct PgnSquare {
    int column = 0;
    int number = 0;
};

// Reads "<column letter><row number>" backwards from `end` in a word, moving
// `end` in front of it; none when the word does not hold a square there. Inline:
// the PGN reader reads two for every move.
inline std::optional<PgnSquare> PgnSquareFromEnd(std::string_view word, std::size_t& end)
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
    return PgnSquare{column, number};
}

// Whether a move token's word names a move the reader would enter: two squares
// at its end, behind which only '!' and '?' may stand.
bool PgnWordNamesMove(std::string_view word);
