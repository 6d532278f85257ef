#pragma once

#include <array>
#include <string>

// The sixteen descriptive tags of a game, in their fixed order.
class SSGFDetails {
public:
    enum Tag {
        Black, White, Site, Annotator, Result, Date, Event, Description,
        EventDate, BlackELO, WhiteELO, Opening, ECO, Round, Board, TimeControl,
        TagCount
    };

    void Clear();
    int IsEqual(const SSGFDetails& other) const;
    SSGFDetails Assign(const SSGFDetails& other);

    std::string& operator[](int tag) { return values[tag]; }
    const std::string& operator[](int tag) const { return values[tag]; }

    std::array<std::string, TagCount> values;
};
