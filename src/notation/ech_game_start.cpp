#include "notation/ech_game_start.h"

#include "notation/ech_properties.h"

#include <algorithm>

namespace {

using Kind = EchToken::Kind;

// The moves that a stray ')' cut off open their branches with a move or a position.
bool OpensMoves(std::string_view name) { return name == "B" || name == "W" || name == "FN"; }

// What a game holds that text in brackets does not: a header property, a move or a position.
bool MakesAGame(std::string_view name) { return ECHHeaderProperty(name) || OpensMoves(name); }

// Whether the '(' at `at` opens a branch of moves: a move or a position follows it.
bool OpensBranchOfMoves(std::string_view text, std::size_t at)
{
    return OpensMoves(ECHPlainNameAt(text, at + 1, true).name);
}

// A bracket, or a value that ends where the next game begins inside it.
bool IsBracketOrGameInValue(const EchToken& token)
{
    return token.kind != Kind::Property || token.value.ending == ECHValueEnd::AtNextGame;
}

} // namespace

bool ECHGameStartsAt(std::string_view text, std::size_t at)
{
    return at < text.size() && text[at] == '(' && ECHHeaderProperty(ECHPlainNameAt(text, at + 1, true).name);
}

std::size_t ECHFirstGameStart(std::string_view text, std::size_t from)
{
    // Inside a value too: a game there is one a value that never closed ran into.
    for (std::size_t at = text.find('(', from); at != std::string_view::npos; at = text.find('(', at + 1))
        if (ECHGameStartsAt(text, at))
            return at;
    return std::string_view::npos;
}

bool ECHRemarkAt(std::string_view text, std::size_t at, std::size_t* end)
{
    auto ends = [end](std::size_t at) {
        if (end)
            *end = at;
        return true;
    };
    EchScanner scanner(text, at);
    std::size_t depth = 0;
    for (;;) {
        const EchToken& token = scanner.Next();
        switch (token.kind) {
        case Kind::End:
            // Cut short by the end of the text: a game the file lost the rest of, not a remark.
            return false;
        case Kind::Text: break;
        case Kind::Property:
            if (MakesAGame(scanner.Name()))
                return false;
            if (token.value.ending != ECHValueEnd::Closed)
                return ends(token.value.next);
            break;
        case Kind::Open:
            if (token.start > at && ECHGameStartsAt(text, token.start))
                return ends(token.start);
            ++depth;
            break;
        case Kind::Close:
            if (--depth == 0)
                return ends(token.end);
            break;
        }
    }
}

bool ECHBranchesCutOff(std::string_view text, std::size_t at, std::size_t* balancedTo)
{
    if (!OpensBranchOfMoves(text, at))
        return false;
    std::size_t depth = 0;
    std::size_t end = text.size();
    EchScanner scanner(text, at);
    for (;;) {
        const EchToken& token = scanner.NextBracket();
        if (token.kind == Kind::End || !IsBracketOrGameInValue(token))
            break;
        // The count ends where the next game begins: in a value, or at a '(' that opens no branch of moves.
        if (token.kind == Kind::Property) {
            end = token.value.next;
            break;
        }
        if (token.kind == Kind::Open && !OpensBranchOfMoves(text, token.start)) {
            end = token.start;
            break;
        }
        if (token.kind == Kind::Open)
            ++depth;
        else if (depth-- == 0)
            return true;
    }
    if (balancedTo)
        *balancedTo = end;
    return false;
}

std::size_t ECHNextGameAfterLooseText(std::string_view text, std::size_t from)
{
    EchScanner scanner(text, from);
    for (;;) {
        const EchToken& token = scanner.NextBracket();
        if (token.kind == Kind::End || !IsBracketOrGameInValue(token))
            return std::string_view::npos;
        // A value that never closes does not take the next game into itself.
        if (token.kind == Kind::Property)
            return token.value.next;
        if (token.kind == Kind::Close || OpensBranchOfMoves(text, token.start))
            continue;
        std::size_t remarkEnd = 0;
        if (!ECHRemarkAt(text, token.start, &remarkEnd))
            return token.start;
        if (remarkEnd >= text.size())
            return std::string_view::npos;
        scanner.Seek(remarkEnd);
    }
}

void ECHPropertiesIn(std::string_view text, std::size_t from, std::size_t to,
                     const std::function<void(const ECHProperty&)>& each)
{
    to = std::min(to, text.size());
    EchScanner scanner(text, from);
    for (;;) {
        const EchToken& token = scanner.Next();
        const bool property = token.kind == Kind::Property;
        if (token.kind == Kind::End || (property ? token.open : token.start) >= to)
            return;
        if (!property)
            continue;
        if (token.value.ending != ECHValueEnd::Closed)
            return;
        each({scanner.Name(), token.start, scanner.Value()});
    }
}
