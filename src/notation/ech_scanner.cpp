#include "notation/ech_scanner.h"

#include "foundation/ascii.h"
#include "foundation/blank_space.h"
#include "foundation/byte_find.h"
#include "notation/ech_properties.h"

#include <algorithm>
#include <array>

namespace {

// Whether a ']' at `at` may close its value: what follows it past blank space
// is the end of the text, '[', ';', '(', ')' or a property name and its '['.
bool ClosesValueByTheWholeRule(std::string_view text, std::size_t at)
{
    const char* const chars = text.data();
    const std::size_t size = text.size();
    // Blank space of one byte is passed at once: it follows nearly every value.
    std::size_t i = at + 1;
    while (i < size && BlankLeadOf(chars[i]) == BlankByte)
        ++i;
    if (i < size && BlankLeadOf(chars[i]) == BlankMultiple)
        i = PastBlankSpace(text, i);
    if (i >= size)
        return true;
    const char c = chars[i];
    if (c == '[' || c == ';' || c == '(' || c == ')')
        return true;
    const std::size_t name = i;
    while (i < size && IsAsciiLetter(chars[i]))
        ++i;
    return i > name && i < size && chars[i] == '[';
}

// The same, told at once for what follows nearly every value: at most two
// blanks or line ends, then a bracket, a ';' or a name of one or two capitals
// and its '['.
inline bool ClosesValue(std::string_view text, std::size_t at)
{
    if (at + 6 <= text.size()) {
        const char* const next = text.data() + at + 1;
        int i = 0;
        while (i < 2 && (next[i] == ' ' || next[i] == '\r' || next[i] == '\n'))
            ++i;
        const char c = next[i];
        if (c == '(' || c == ')' || c == ';' || c == '[')
            return true;
        if (IsAsciiUpper(c) && (next[i + 1] == '[' || (IsAsciiUpper(next[i + 1]) && next[i + 2] == '[')))
            return true;
    }
    return ClosesValueByTheWholeRule(text, at);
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
    const ECHPlainName first = ECHPlainNameAt(text, at + 1, true);
    if (!first.afterLineEnd || !ECHHeaderProperty(first.name))
        return false;
    // The property's value closes on its own line, and another header property follows it.
    for (std::size_t i = first.bracket + 1; i < text.size() && !IsLineEnd(text[i]); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == ']') {
            const ECHPlainName next = ECHPlainNameAt(text, i + 1, false);
            return ECHHeaderProperty(next.name);
        }
    }
    return false;
}

// What a byte outside values is to the scanner.
enum class ByteClass : unsigned char {
    Name,       // a character of a name
    Blank,      // blank space of one byte
    MaybeBlank, // it may begin blank space of several bytes; else a character of a name
    Passed,     // ';' and '\': nothing between tokens
    Bracket,    // '(' and ')'
    ValueOpen,  // '['
};

constexpr auto ByteClasses = [] {
    std::array<ByteClass, 256> classes{};
    for (std::size_t c = 0; c < 256; ++c)
        classes[c] = BlankLeads[c] == BlankByte       ? ByteClass::Blank
                     : BlankLeads[c] == BlankMultiple ? ByteClass::MaybeBlank
                                                      : ByteClass::Name;
    classes[';'] = classes['\\'] = ByteClass::Passed;
    classes['('] = classes[')'] = ByteClass::Bracket;
    classes['['] = ByteClass::ValueOpen;
    return classes;
}();

// The characters of a value that the rule of its end looks at.
constexpr auto ValueStops = ByteTable("\\][\r\n");

// The characters between values that NextBracket looks at.
constexpr auto BracketStops = ByteTable("()[");

// Where the first character at or after `at` stands that the rule of a value's end looks at.
inline std::size_t PastValueLetters(const char* chars, std::size_t at, std::size_t size)
{
    while (at < size && !ValueStops[static_cast<unsigned char>(chars[at])])
        ++at;
    return at;
}

// The value from the stop at `from` on, where its first stop is no ']' that closes it.
ECHValueEnd ValueEndPastFirstStop(std::string_view text, std::size_t open, std::size_t from,
                                  ECHValueSearch* searched)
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
    const char* const chars = text.data();
    for (std::size_t i = from; i < size; ++i) {
        i = PastValueLetters(chars, i, size);
        if (i >= size)
            break;
        const char c = chars[i];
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
        } else {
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

} // namespace

ECHValueEnd ECHValueAt(std::string_view text, std::size_t open, ECHValueSearch* searched)
{
    // Most values, moves above all, are plain letters closed by the first ']'.
    const std::size_t stop = PastValueLetters(text.data(), open + 1, text.size());
    if (stop < text.size() && text[stop] == ']' && ClosesValue(text, stop))
        return {stop, stop + 1, ECHValueEnd::Closed, true};
    return ValueEndPastFirstStop(text, open, stop, searched);
}

ECHPlainName ECHPlainNameAt(std::string_view text, std::size_t at, bool semicolons)
{
    ECHPlainName found;
    for (;;) {
        if (const std::size_t blank = BlankAt(text, at)) {
            found.afterLineEnd = found.afterLineEnd || IsLineEnd(text[at]);
            at += blank;
        } else if (semicolons && at < text.size() && text[at] == ';') {
            ++at;
        } else {
            break;
        }
    }
    const std::size_t name = at;
    while (at < text.size() && IsAsciiUpper(text[at]))
        ++at;
    if (at == name || at >= text.size() || text[at] != '[')
        return {};
    found.name = text.substr(name, at - name);
    found.bracket = at;
    return found;
}

const EchToken& EchScanner::Emit(EchToken::Kind kind, std::size_t start, std::size_t end)
{
    token_.kind = kind;
    token_.start = start;
    token_.end = end;
    return token_;
}

const EchToken& EchScanner::EmitProperty(std::size_t start)
{
    token_.kind = EchToken::Kind::Property;
    token_.start = start;
    token_.open = pos_;
    token_.value = ECHValueAt(text_, pos_, &searched_);
    pos_ = token_.end = token_.value.next;
    return token_;
}

const EchToken& EchScanner::Next()
{
    name_.clear();
    const std::size_t size = text_.size();
    // Nearly every token is a name of one or two capitals right before its '[',
    // behind blank space of single bytes: taken at once.
    const char* const text = text_.data();
    while (pos_ < size && ByteClasses[static_cast<unsigned char>(text[pos_])] == ByteClass::Blank)
        ++pos_;
    if (pos_ + 2 < size && IsAsciiUpper(text[pos_])) {
        const std::size_t nameLength = text[pos_ + 1] == '['                                   ? 1
                                       : IsAsciiUpper(text[pos_ + 1]) && text[pos_ + 2] == '[' ? 2
                                                                                               : 0;
        if (nameLength != 0) {
            const std::size_t nameStart = pos_;
            for (std::size_t i = 0; i < nameLength; ++i)
                name_.push_back(text[pos_ + i]);
            pos_ += nameLength;
            return EmitProperty(nameStart);
        }
    }
    std::size_t nameStart = std::string_view::npos;
    while (pos_ < size) {
        const char c = text_[pos_];
        switch (ByteClasses[static_cast<unsigned char>(c)]) {
        case ByteClass::Blank:
        case ByteClass::Passed: ++pos_; continue;
        case ByteClass::MaybeBlank:
            if (const std::size_t blank = MultiByteBlankAt(text_, pos_)) {
                pos_ += blank;
                continue;
            }
            break;
        case ByteClass::Bracket:
            if (nameStart != std::string_view::npos)
                return Emit(EchToken::Kind::Text, nameStart, pos_);
            ++pos_;
            return Emit(c == '(' ? EchToken::Kind::Open : EchToken::Kind::Close, pos_ - 1, pos_);
        case ByteClass::ValueOpen: return EmitProperty(nameStart != std::string_view::npos ? nameStart : pos_);
        case ByteClass::Name: break;
        }
        if (nameStart == std::string_view::npos)
            nameStart = pos_;
        name_.push_back(c);
        ++pos_;
    }
    if (nameStart != std::string_view::npos)
        return Emit(EchToken::Kind::Text, nameStart, size);
    return Emit(EchToken::Kind::End, size, size);
}

const EchToken& EchScanner::NextBracket()
{
    name_.clear();
    const std::size_t size = text_.size();
    const char* const text = text_.data();
    for (std::size_t at = pos_; at < size; ++at) {
        while (!BracketStops[static_cast<unsigned char>(text[at])] && ++at < size) {
        }
        if (at >= size)
            break;
        if (text[at] != '[') {
            pos_ = at + 1;
            return Emit(text[at] == '(' ? EchToken::Kind::Open : EchToken::Kind::Close, at, at + 1);
        }
        const ECHValueEnd value = ECHValueAt(text_, at, &searched_);
        if (value.ending != ECHValueEnd::Closed) {
            pos_ = at;
            return EmitProperty(at);
        }
        at = value.next - 1;
    }
    pos_ = size;
    return Emit(EchToken::Kind::End, size, size);
}
