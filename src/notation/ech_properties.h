#pragma once

#include "game/tag_record.h"

#include <cstddef>
#include <string>
#include <string_view>

// What the ECH reader and writer both know of the properties of a game's text.

// A game tag an ECH header carries, by its property name.
struct ECHTagProperty {
    std::string_view name;
    int tag;
};

// Every tag a header carries, in the order the writer puts them.
inline constexpr ECHTagProperty ECHTagProperties[] = {
    {"PB", SSGFDetails::Black},       {"PW", SSGFDetails::White}, {"BR", SSGFDetails::BlackELO},
    {"WR", SSGFDetails::WhiteELO},    {"DT", SSGFDetails::Date},  {"RE", SSGFDetails::Result},
    {"PC", SSGFDetails::Site},        {"EV", SSGFDetails::Event}, {"ED", SSGFDetails::EventDate},
    {"RO", SSGFDetails::Round},       {"BO", SSGFDetails::Board}, {"TC", SSGFDetails::TimeControl},
    {"OP", SSGFDetails::Opening},     {"EC", SSGFDetails::ECO},   {"AN", SSGFDetails::Annotator},
    {"GC", SSGFDetails::Description},
};

// The game tag an ECH header property carries ("PB": the Black player), or -1 for none.
int ECHPropertyTag(const std::string& name);

// With `at` just behind a line end inside a value: where the '[' stands when the
// text from there (past blanks and line ends) begins with a property name in
// capitals and its '[', else npos. Outside a comment, such a line plainly starts
// the next property: the value before it lost its ']'.
std::size_t ECHPropertyAfterLineEnd(std::string_view text, std::size_t at);

// True when the game text from `start` holds a property name before its first
// move. The scan ends with the game's closing bracket; `gameEnd`, when given,
// receives where it stopped.
bool ECHHasProperties(const std::string& text, std::size_t start, std::size_t* gameEnd = nullptr);
