#pragma once

#include "game/grid_frame.h"

#include <string>

// The tag name of a variant whose start layout is not the game's own; empty
// where every variant of the board starts alike. The game's rules are changed:
// pass a game made for the question.
inline std::string OtherLayoutVariantName(SGridFrame& probe)
{
    Board start, layout;
    probe.GetStartBoard(start);
    std::string other;
    for (const VariantRow& row : VariantTable) {
        if (!other.empty())
            break;
        probe.SetVariant(row.variant);
        probe.GetStartBoard(layout);
        if (layout != start)
            probe.Rules().GetVariantTagName(other);
    }
    return other;
}
