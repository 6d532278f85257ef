#pragma once

#include "rules/ulmar.h"

// A rules record switched to a variant the way a game's record is: set up for the
// build's default first, then for the variant given.
inline SUlmar RulesFor(Variant variant)
{
    SUlmar rules;
    rules.variant = variant;
    rules.SetupVariant();
    return rules;
}
