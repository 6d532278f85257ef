#pragma once

#include "rules/ulmar.h"

// A rules record switched to a variant the way a game's record is: set up for the
// build's default first, then for the number given.
inline SUlmar RulesFor(int variant)
{
    SUlmar rules;
    rules.variant = variant;
    rules.SetupVariant();
    return rules;
}
