#include "game/tag_record.h"

void SSGFDetails::Clear()
{
    for (auto& value : values)
        value.clear();
}

int SSGFDetails::IsEqual(const SSGFDetails& other) const { return values == other.values ? 1 : 0; }

SSGFDetails SSGFDetails::Assign(const SSGFDetails& other)
{
    values = other.values;
    return *this;
}
