#include "notation/ech_game_start.h"

#include "notation/ech_properties.h"

namespace {

// The longest property name the reader keeps.
constexpr std::size_t MaxName = 15;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The name of the property that follows the '(' at `at` past blanks and line
// ends (and ';' when asked), when its '[' follows it; else an empty name.
std::string PropertyAfterBracket(const std::string& text, std::size_t at, bool passSemicolons)
{
    std::size_t i = at + 1;
    while (i < text.size() && (IsBlank(text[i]) || (passSemicolons && text[i] == ';')))
        ++i;
    std::string name;
    while (i < text.size() && text[i] >= 'A' && text[i] <= 'Z' && name.size() <= MaxName)
        name += text[i++];
    if (i >= text.size() || text[i] != '[')
        return {};
    return name;
}

bool IsHeaderProperty(const std::string& name)
{
    return name == "GM" || name == "SZ" || name == "AP" || ECHPropertyTag(name) >= 0;
}

// The moves that a stray ')' cut off open their branches with a move or a position.
bool OpensMoves(const std::string& name) { return name == "B" || name == "W" || name == "FN"; }

bool AtLineStart(const std::string& text, std::size_t at)
{
    return at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r';
}

// Inside a value: a '(' at a line's start with a header property behind it
// begins a game, so that a value that never closes does not take it in.
bool GameBeginsInValue(const std::string& text, std::size_t at)
{
    return AtLineStart(text, at) && IsHeaderProperty(PropertyAfterBracket(text, at, true));
}

// The next '(' or ')' at or after `from` outside values, which are passed with
// their backslashes in one pass, so that a long text of brackets costs no more
// than its length. `inValue`: a game begins inside a value that never closed.
struct ValueBracket {
    std::size_t at;
    bool inValue;
};
ValueBracket NextBracketOutsideValues(const std::string& text, std::size_t from)
{
    bool inValue = false;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (inValue) {
            if (c == '\\')
                ++i;
            else if (c == ']')
                inValue = false;
            else if (c == '(' && GameBeginsInValue(text, i))
                return {i, true};
        } else if (c == '[') {
            inValue = true;
        } else if (c == '(' || c == ')') {
            return {i, false};
        }
    }
    return {std::string::npos, false};
}

} // namespace

bool ECHGameStartsAt(const std::string& text, std::size_t at)
{
    return at < text.size() && text[at] == '(' && IsHeaderProperty(PropertyAfterBracket(text, at, true));
}

bool ECHGameBeginsAt(const std::string& text, std::size_t at)
{
    return AtLineStart(text, at) && IsHeaderProperty(PropertyAfterBracket(text, at, false));
}

std::size_t ECHFirstGameStart(const std::string& text, std::size_t from)
{
    for (std::size_t at = text.find('(', from); at != std::string::npos; at = text.find('(', at + 1))
        if (ECHGameStartsAt(text, at))
            return at;
    return std::string::npos;
}

bool ECHRemarkAt(const std::string& text, std::size_t at)
{
    std::size_t depth = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '[')
            return false;
        if (c == '(') {
            if (i > at && ECHGameStartsAt(text, i))
                return true;
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return true;
        }
    }
    return true;
}

bool ECHBranchesCutOff(const std::string& text, std::size_t at, std::size_t* balancedTo)
{
    if (!OpensMoves(PropertyAfterBracket(text, at, true)))
        return false;
    std::size_t depth = 0;
    std::size_t end = text.size();
    for (std::size_t i = at;; ++i) {
        const ValueBracket bracket = NextBracketOutsideValues(text, i);
        if (bracket.at == std::string::npos)
            break;
        i = bracket.at;
        if (bracket.inValue || (text[i] == '(' && !OpensMoves(PropertyAfterBracket(text, i, true)))) {
            end = i;
            break;
        }
        if (text[i] == '(')
            ++depth;
        else if (depth-- == 0)
            return true;
    }
    if (balancedTo)
        *balancedTo = end;
    return false;
}

std::size_t ECHNextGameAfterLooseText(const std::string& text, std::size_t from)
{
    for (std::size_t i = from;; ++i) {
        const ValueBracket bracket = NextBracketOutsideValues(text, i);
        if (bracket.at == std::string::npos)
            return std::string::npos;
        i = bracket.at;
        // A value that never closes does not take the next game into itself.
        if (bracket.inValue || (text[i] == '(' && !OpensMoves(PropertyAfterBracket(text, i, true))))
            return i;
    }
}
