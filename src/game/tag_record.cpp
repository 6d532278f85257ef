/*
 * Tag values sit back to back in text_, and ends_ holds each tag's end offset, so a tag runs from
 * the previous tag's end (0 for the first) to its own end.
 */
#include "game/tag_record.h"

void SSGFDetails::Clear()
{
    text_.clear();
    ends_.fill(0);
}

bool SSGFDetails::IsEqual(const SSGFDetails& other) const
{
    return text_ == other.text_ && ends_ == other.ends_;
}

SSGFDetails SSGFDetails::Assign(const SSGFDetails& other)
{
    *this = other;
    return *this;
}

void SSGFDetails::Set(int tag, std::string_view value)
{
    const std::size_t index = std::size_t(tag);
    const std::uint32_t start = index == 0 ? 0 : ends_[index - 1];
    const std::uint32_t oldLength = ends_[index] - start;
    // The value may be a view into this record: copy it before the text moves.
    if (value.data() >= text_.data() && value.data() < text_.data() + text_.size()) {
        const std::string copy(value);
        Set(tag, copy);
        return;
    }
    text_.replace(start, oldLength, value.data(), value.size());
    // Every end from this tag on moves by the change in length; e.g. replacing a 3-character value
    // with 5 characters adds 2 to this end and to each later one.
    const std::int64_t delta = std::int64_t(value.size()) - std::int64_t(oldLength);
    for (std::size_t t = index; t < ends_.size(); ++t)
        ends_[t] = std::uint32_t(std::int64_t(ends_[t]) + delta);
}
