#include "notation/ech_game_start.h"

#include "foundation/ascii.h"
#include "foundation/blank_space.h"
#include "notation/ech_properties.h"

#include <algorithm>

namespace {


// The name of the property that follows the '(' at `at` past blank space and
// ';', when its '[' follows it; else an empty name. `lineEnds` counts the line
// ends passed on the way.
std::string PropertyAfterBracket(std::string_view text, std::size_t at, int* lineEnds = nullptr)
{
    std::size_t i = at + 1;
    for (;;) {
        if (const std::size_t blank = BlankAt(text, i)) {
            if (lineEnds && text[i] == '\n')
                ++*lineEnds;
            if (lineEnds && text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
                ++*lineEnds;
            i += blank;
        } else if (i < text.size() && text[i] == ';') {
            ++i;
        } else {
            break;
        }
    }
    std::string name;
    while (i < text.size() && IsAsciiUpper(text[i]) && name.size() <= ECHMaxName)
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

// What a game holds that text in brackets does not: a header property, a move or a position.
bool MakesAGame(const std::string& name) { return IsHeaderProperty(name) || OpensMoves(name); }

// Whether a ']' at `at` may close its value: what follows it past blank space
// is the end of the text, '[', ';', '(', ')' or a property name and its '['.
bool ClosesValue(std::string_view text, std::size_t at)
{
    std::size_t i = PastBlankSpace(text, at + 1);
    if (i >= text.size())
        return true;
    const char c = text[i];
    if (c == '[' || c == ';' || c == '(' || c == ')')
        return true;
    const std::size_t name = i;
    while (i < text.size() && IsAsciiLetter(text[i]))
        ++i;
    return i > name && i < text.size() && text[i] == '[';
}

// Whether the '[' at `at` follows a property name that stands after blank space
// or a bracket: the start of a property, not text in brackets.
bool PropertyNameBefore(std::string_view text, std::size_t at)
{
    std::size_t name = at;
    while (name > 0 && IsAsciiLetter(text[name - 1]))
        --name;
    if (name == at)
        return false;
    if (name == 0)
        return true;
    const char before = text[name - 1];
    return BlankBefore(text, name) != 0 || before == ']' || before == ';' || before == '(' || before == ')';
}

// Inside a value, at a line's start: whether the '(' at `at` plainly begins a
// game (see ECHValueAt).
bool GameBeginsInValue(std::string_view text, std::size_t at)
{
    int lineEnds = 0;
    const std::string name = PropertyAfterBracket(text, at, &lineEnds);
    if (lineEnds == 0 || !IsHeaderProperty(name))
        return false;
    // The property's value closes on its own line, and another header property follows it.
    for (std::size_t i = text.find('[', at) + 1; i < text.size() && !IsLineEnd(text[i]); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == ']') {
            std::size_t next = PastBlankSpace(text, i + 1);
            std::string following;
            while (next < text.size() && IsAsciiUpper(text[next]) && following.size() <= ECHMaxName)
                following += text[next++];
            return next < text.size() && text[next] == '[' && IsHeaderProperty(following);
        }
    }
    return false;
}

// The next '(' or ')' at or after `from` outside values, which are passed in one
// pass each, so that a long text of brackets costs no more than its length.
// `inValue`: a game begins inside a value that never closed.
struct ValueBracket {
    std::size_t at;
    bool inValue;
};
ValueBracket NextBracketOutsideValues(const std::string& text, std::size_t from, ECHValueSearch& searched)
{
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '[') {
            const ECHValueEnd value = ECHValueAt(text, i, &searched);
            if (value.ending == ECHValueEnd::AtNextGame)
                return {value.next, true};
            i = value.next - 1;
        } else if (c == '(' || c == ')') {
            return {i, false};
        }
    }
    return {std::string::npos, false};
}

} // namespace


bool ECHGameStartsAt(std::string_view text, std::size_t at)
{
    return at < text.size() && text[at] == '(' && IsHeaderProperty(PropertyAfterBracket(text, at));
}

ECHValueEnd ECHValueAt(std::string_view text, std::size_t open, ECHValueSearch* searched)
{
    // Where no later ']' can close the value before it would take in the next
    // property or game, or the rest of the text, the first ']' closes it after all.
    std::size_t firstBracket = std::string_view::npos;
    auto closedAtFirst = [&](std::size_t stop) {
        if (searched)
            *searched = {firstBracket, stop};
        return ECHValueEnd{firstBracket, firstBracket + 1, ECHValueEnd::Closed};
    };
    const std::size_t size = text.size();
    for (std::size_t i = open + 1; i < size; ++i) {
        const char c = text[i];
        if (c == '\\') {
            ++i;
        } else if (c == ']') {
            if (ClosesValue(text, i))
                return {i, i + 1, ECHValueEnd::Closed};
            if (firstBracket == std::string_view::npos) {
                firstBracket = i;
                // The text up to there was searched before from an earlier bracket: none closes.
                if (searched && searched->from <= i && i < searched->stop)
                    return closedAtFirst(searched->stop);
            }
        } else if (c == '[') {
            if (firstBracket != std::string_view::npos && PropertyNameBefore(text, i))
                return closedAtFirst(i);
        } else if (IsLineEnd(c)) {
            const std::size_t line = c == '\r' && i + 1 < size && text[i + 1] == '\n' ? i + 2 : i + 1;
            const std::size_t bracket = PastBlanksOnLine(text, line);
            if (bracket < size && text[bracket] == '(' && GameBeginsInValue(text, bracket)) {
                if (firstBracket != std::string_view::npos)
                    return closedAtFirst(i);
                const std::size_t end = std::max(BeforeBlankSpace(text, i), open + 1);
                return {end, bracket, ECHValueEnd::AtNextGame};
            }
            i = line - 1;
        }
    }
    if (firstBracket != std::string_view::npos)
        return closedAtFirst(size);
    return {size, size, ECHValueEnd::AtEndOfText};
}

std::size_t ECHFirstGameStart(const std::string& text, std::size_t from)
{
    for (std::size_t at = text.find('(', from); at != std::string::npos; at = text.find('(', at + 1))
        if (ECHGameStartsAt(text, at))
            return at;
    return std::string::npos;
}

bool ECHRemarkAt(std::string_view text, std::size_t at, std::size_t* end)
{
    auto ends = [end](std::size_t at) {
        if (end)
            *end = at;
        return true;
    };
    std::size_t depth = 0;
    std::string name;
    ECHValueSearch searched;
    for (std::size_t i = at; i < text.size();) {
        if (const std::size_t blank = BlankAt(text, i)) {
            i += blank;
            continue;
        }
        const char c = text[i];
        if (c == '[') {
            if (MakesAGame(name))
                return false;
            const ECHValueEnd value = ECHValueAt(text, i, &searched);
            if (value.ending != ECHValueEnd::Closed)
                return ends(value.next);
            i = value.next;
            name.clear();
            continue;
        }
        if (c == '(') {
            if (i > at && ECHGameStartsAt(text, i))
                return ends(i);
            ++depth;
            name.clear();
        } else if (c == ')') {
            if (--depth == 0)
                return ends(i + 1);
            name.clear();
        } else if (c != ';' && c != '\\' && name.size() < ECHMaxName) {
            name += c;
        }
        ++i;
    }
    // Cut short by the end of the text: a game the file lost the rest of, not a remark.
    return false;
}

bool ECHBranchesCutOff(const std::string& text, std::size_t at, std::size_t* balancedTo)
{
    if (!OpensMoves(PropertyAfterBracket(text, at)))
        return false;
    std::size_t depth = 0;
    std::size_t end = text.size();
    ECHValueSearch searched;
    for (std::size_t i = at;; ++i) {
        const ValueBracket bracket = NextBracketOutsideValues(text, i, searched);
        if (bracket.at == std::string::npos)
            break;
        i = bracket.at;
        if (bracket.inValue || (text[i] == '(' && !OpensMoves(PropertyAfterBracket(text, i)))) {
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
    ECHValueSearch searched;
    for (std::size_t i = from;; ++i) {
        const ValueBracket bracket = NextBracketOutsideValues(text, i, searched);
        if (bracket.at == std::string::npos)
            return std::string::npos;
        i = bracket.at;
        // A value that never closes does not take the next game into itself.
        if (bracket.inValue)
            return i;
        if (text[i] != '(' || OpensMoves(PropertyAfterBracket(text, i)))
            continue;
        std::size_t remarkEnd = 0;
        if (!ECHRemarkAt(text, i, &remarkEnd))
            return i;
        if (remarkEnd >= text.size())
            return std::string::npos;
        i = remarkEnd - 1;
    }
}

void ECHPropertiesIn(std::string_view text, std::size_t from, std::size_t to,
                     const std::function<void(const ECHProperty&)>& each)
{
    to = std::min(to, text.size());
    std::string name;
    std::size_t nameStart = from;
    ECHValueSearch searched;
    for (std::size_t i = from; i < to;) {
        if (const std::size_t blank = BlankAt(text, i)) {
            i += blank;
            continue;
        }
        const char c = text[i];
        if (c == '[') {
            const ECHValueEnd value = ECHValueAt(text, i, &searched);
            if (value.ending != ECHValueEnd::Closed)
                return;
            each({name, nameStart, text.substr(i + 1, value.end - i - 1)});
            name.clear();
            i = value.next;
            continue;
        }
        if (c == '(' || c == ')') {
            name.clear();
        } else if (c != ';' && c != '\\') {
            if (name.empty())
                nameStart = i;
            if (name.size() < ECHMaxName)
                name += c;
        }
        ++i;
    }
}
