#include "notation/ech_properties.h"

#include "notation/ech_scanner.h"

int ECHPropertyTag(std::string_view name)
{
    for (const auto& property : ECHTagProperties)
        if (name == property.name)
            return property.tag;
    // An older name of the board number: read, never written.
    return name == "BN" ? SSGFDetails::Board : -1;
}

bool ECHHeaderProperty(std::string_view name)
{
    return name == "GM" || name == "SZ" || name == "AP" || ECHPropertyTag(name) >= 0;
}

bool ECHHasProperties(std::string_view text, std::size_t start, std::size_t* gameEnd)
{
    const std::size_t open = text.find('(', start);
    if (open == std::string_view::npos)
        return false;
    EchScanner scanner(text, open + 1);
    std::size_t depth = 1;
    for (;;) {
        const EchToken& token = scanner.Next();
        if (token.kind == EchToken::Kind::Text || (token.kind == EchToken::Kind::Property && !scanner.Name().empty()))
            return true;
        // The scan ends with the game: the bracket that closes its opening one,
        // the next game where a value never closes, or the end of the text.
        const bool ends = token.kind == EchToken::Kind::End ||
                          (token.kind == EchToken::Kind::Property && token.value.ending == ECHValueEnd::AtNextGame) ||
                          (token.kind == EchToken::Kind::Close && --depth == 0);
        if (ends) {
            if (gameEnd)
                *gameEnd = token.end;
            return false;
        }
        if (token.kind == EchToken::Kind::Open)
            ++depth;
    }
}
