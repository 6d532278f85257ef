#pragma once

// Every byte of a loaded text accounted for: outside the games' slices, a
// byte is blank space or inside a span that an entry names (text before the
// first game, text after a game that belongs to none, the rest of a text no
// further game could be read from); and every NUL byte is named for the game
// whose text, or whose blank space after it, holds it.

#include "foundation/blank_space.h"
#include "game/grid_frame.h"
#include "game/read_fault.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace byte_accounting {

struct Slice {
    std::size_t start = 0, end = 0;
};

inline bool Names(const std::vector<ReadFault>& faults, ReadFaultKind kind, int game)
{
    return std::any_of(faults.begin(), faults.end(),
                       [&](const ReadFault& fault) { return fault.kind == kind && fault.game == game; });
}

inline bool NamesAny(const std::vector<ReadFault>& faults, ReadFaultKind kind)
{
    return std::any_of(faults.begin(), faults.end(), [&](const ReadFault& fault) { return fault.kind == kind; });
}

// What of the text no game holds and no entry names; empty when every byte is accounted for.
inline std::vector<std::string> Unaccounted(std::string_view text, const std::vector<Slice>& slices,
                                            const std::vector<ReadFault>& faults)
{
    std::vector<std::string> problems;
    if (slices.empty())
        return problems;
    // The gaps: before the first game, after each game (up to the next one or the end).
    for (std::size_t i = 0; i <= slices.size(); ++i) {
        const std::size_t from = i == 0 ? 0 : slices[i - 1].end;
        const std::size_t to = i == slices.size() ? text.size() : slices[i].start;
        if (from >= to)
            continue;
        std::size_t at = from;
        while (at < to && BlankAt(text, at))
            at += BlankAt(text, at);
        if (at >= to)
            continue;
        const int before = int(i); // the game the gap follows (0: none)
        const bool named = i == 0 ? Names(faults, ReadFaultKind::LeadingText, 1)
                                  : Names(faults, ReadFaultKind::LooseText, before) ||
                                        NamesAny(faults, ReadFaultKind::NoFurtherGame);
        if (!named)
            problems.push_back("text at offset " + std::to_string(at) + " that no game holds is not named: " +
                               std::string(text.substr(at, std::min<std::size_t>(40, to - at))));
    }
    // NUL bytes: named for the game that holds them, or the game before the blank space that does.
    for (std::size_t at = text.find('\0'); at != std::string_view::npos; at = text.find('\0', at + 1)) {
        int game = 1;
        for (std::size_t i = 0; i < slices.size(); ++i)
            if (slices[i].start <= at)
                game = int(i + 1);
        if (!Names(faults, ReadFaultKind::ZeroBytes, game)) {
            problems.push_back("the NUL byte at offset " + std::to_string(at) + " is not named for game " +
                               std::to_string(game));
            break;
        }
    }
    return problems;
}

} // namespace byte_accounting
