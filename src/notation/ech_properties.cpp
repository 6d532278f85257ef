#include "notation/ech_properties.h"

#include "foundation/ascii.h"
#include "notation/ech_game_start.h"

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
    // The scan ends with the game: the bracket that closes its opening one, or
    // the next game where a value never closed.
    std::size_t depth = 1;
    ECHValueSearch searched;
    for (++i; i < text.size() && depth > 0;) {
        if (const std::size_t blank = BlankAt(text, i)) {
            i += blank;
            continue;
        }
        const char c = text[i];
        if (c == '[') {
            const ECHValueEnd value = ECHValueAt(text, i, &searched);
            i = value.next;
            if (value.ending == ECHValueEnd::AtNextGame || name == "B" || name == "W")
                break;
            name.clear();
            continue;
        }
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c != ';' && c != '\\') {
            found = true;
            if (IsAsciiUpper(c) && name.size() < 19)
                name += c;
        }
        ++i;
    }
    if (gameEnd)
        *gameEnd = i;
    return found;
}
