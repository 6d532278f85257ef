#pragma once

#include "rules/ulmar.h"

// A rules record switched to a variant the way a game's record is: set up for the
// build's default first, then for the variant given.
inline SUlmar RulesFor(Variant variant)
{
    SUlmar rules;
    rules.SetVariant(variant);
    return rules;
}
