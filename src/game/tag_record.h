#pragma once

#include "foundation/small_blocks.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The sixteen descriptive tags of a game, in their fixed order. The values are
// kept one after another in one string: a collection holds a record per game,
// and sixteen strings of their own made the record five times its size.
class SSGFDetails {
public:
    enum Tag {
        Black, White, Site, Annotator, Result, Date, Event, Description,
        EventDate, BlackELO, WhiteELO, Opening, ECO, Round, Board, TimeControl,
        TagCount
    };

    void Clear();
    bool IsEqual(const SSGFDetails& other) const;
    SSGFDetails Assign(const SSGFDetails& other);

    // The tag's value; valid until the next Set or Clear. Const, so that an
    // assignment to it does not compile (Set changes a value).
    const std::string_view operator[](int tag) const
    {
        const std::uint32_t start = tag == 0 ? 0 : ends_[std::size_t(tag) - 1];
        return std::string_view(text_).substr(start, ends_[std::size_t(tag)] - start);
    }
    void Set(int tag, std::string_view value);

private:
    // From arenas of small blocks: a record per game of a large collection.
    std::basic_string<char, std::char_traits<char>, SmallBlockAllocator<char>> text_;
    std::array<std::uint32_t, TagCount> ends_{}; // where each value ends in text_
};
