/*
 * Works out the edits that add or remove the XS[] mark in one game's ECH header, whose properties
 * come from KeptECHHeaderOf; adding makes at most one insertion, removing one deletion per XS
 * property.
 */
#include "notation/current_mark.h"

#include "notation/kept_header.h"
#include "notation/writer_text.h"

#include <algorithm>

namespace {

// The length of the line end at `at`: CR LF, CR or LF; 0 where none stands.
std::size_t LineEndLength(std::string_view text, std::size_t at)
{
    if (at >= text.size() || !EndsALine(text[at]))
        return 0;
    // The comparison is clamped at the end of the text, so a CR that is the last character counts
    // as 1.
    return text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
}

} // namespace

std::vector<KeptTextEdit> CurrentMarkEdits(std::string_view text, std::size_t from, std::size_t to, bool isCurrent,
                                           std::string_view lineEnd)
{
    const KeptECHHeader header = KeptECHHeaderOf(text, from, to);
    const std::vector<KeptECHProperty>& properties = header.properties;
    std::vector<KeptTextEdit> edits;
    if (isCurrent) {
        // No mark is added where the header has no property to place it beside, or already carries
        // one.
        if (properties.empty() || header.Has("XS"))
            return edits;
        const auto xc = std::find_if(properties.begin(), properties.end(),
                                     [](const KeptECHProperty& property) { return property.name == "XC"; });
        // With at equal to resume the edit inserts without replacing anything; the line end after
        // the mark leaves XC[] on a line of its own.
        if (xc != properties.end())
            edits.push_back({xc->start, xc->start, "XS[]" + std::string(lineEnd)});
        else
            edits.push_back({properties.back().end, properties.back().end, std::string(lineEnd) + "XS[]"});
        return edits;
    }
    for (const KeptECHProperty& property : properties) {
        if (property.name != "XS")
            continue;
        // A mark on a line of its own goes with its line end.
        const bool lineStart = property.start == 0 || EndsALine(text[property.start - 1]);
        edits.push_back(
            {property.start, property.end + (lineStart ? LineEndLength(text, property.end) : 0), std::string()});
    }
    return edits;
}
