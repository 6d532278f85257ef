#include "notation/ech_properties.h"

#include "foundation/ascii.h"

#include <cstring>

int ECHPropertyTag(const std::string& name)
{
    const std::string_view wanted = name;
    for (const auto& property : ECHTagProperties)
        if (wanted == property.name)
            return property.tag;
    // An older name of the board number: read, never written.
    return name == "BN" ? SSGFDetails::Board : -1;
}

std::size_t ECHPropertyAfterLineEnd(std::string_view text, std::size_t at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
        ++at;
    const std::size_t name = at;
    while (at < text.size() && IsAsciiUpper(text[at]))
        ++at;
    return at > name && at < text.size() && text[at] == '[' ? at : std::string_view::npos;
}

bool ECHHasProperties(const std::string& text, std::size_t start, std::size_t* gameEnd)
{
    std::size_t i = text.find('(', start);
    if (i == std::string::npos)
        return false;
    bool found = false;
    std::string name;
    // The scan ends with the game: the bracket that closes its opening one.
    std::size_t depth = 1;
    for (++i; i < text.size() && depth > 0; ++i) {
        const char c = text[i];
        if (c == '[') {
            // The value ends at the first ']' after an even run of backslashes.
            const std::size_t start = ++i;
            for (;;) {
                const void* close = std::memchr(text.data() + i, ']', text.size() - i);
                if (!close) {
                    i = text.size();
                    break;
                }
                i = std::size_t(static_cast<const char*>(close) - text.data());
                std::size_t slashes = 0;
                while (i - slashes > start && text[i - slashes - 1] == '\\')
                    ++slashes;
                if (slashes % 2 == 0)
                    break;
                ++i;
            }
            if (name == "B" || name == "W")
                break;
            name.clear();
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ';' || c == '\\' || c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        } else {
            found = true;
            if (IsAsciiUpper(c) && name.size() < 19)
                name += c;
        }
    }
    if (gameEnd)
        *gameEnd = i;
    return found;
}
