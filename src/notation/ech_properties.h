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
int ECHPropertyTag(std::string_view name);

// Whether a property belongs to a game's header and to no move: GM, SZ, AP or a tag's.
bool ECHHeaderProperty(std::string_view name);

// True when the game whose '(' is the first at or after `start` holds a
// property name (or other name characters) outside values. When it holds none,
// `gameEnd` (when given) receives where the scan stopped: behind the game's
// closing bracket, at the next game where a value never closed, or at the end
// of the text.
bool ECHHasProperties(std::string_view text, std::size_t start, std::size_t* gameEnd = nullptr);
