#pragma once

#include "foundation/fixed_text.h"

#include <cstddef>
#include <string_view>

// Takes an ECH text apart into tokens: brackets, properties with their values,
// and the name characters that no value follows. Every rule of the reader and of
// the cutting into games is a loop over these tokens; blank space between them
// is the one definition of foundation/blank_space.h.

// The longest property name the reader keeps; further letters are dropped.
constexpr std::size_t ECHMaxName = 15;

// Where the value whose '[' stands at `open` ends. Its closing ']' is the first
// one without a protecting backslash that the rest of a game may follow: past
// blank space the end of the text, '[', ';', '(', ')' or a property name and
// its '['; any other ']' is part of the value. A value that never closes ends
// where a game plainly begins inside it: at a line's start a '(' that a header
// property follows past blank space, ';' and at least one line end, with that
// property's value closed on its own line and another header property behind it
// (a shape the writer never leaves in a value); or at the end of the text.
struct ECHValueEnd {
    enum Ending { Closed, AtNextGame, AtEndOfText };
    std::size_t end;  // the closing ']'; or where the value's text ends, before its last line ends
    std::size_t next; // where reading goes on: behind the ']', at the next game's '(', or the end of the text
    Ending ending;
    bool plain = false; // it holds no line end, '\\' or '[': a ']' closed it where the letters end
};
// A reader that takes one value after another keeps this between them: past a
// ']' that could not close its value, the text from `from` to `stop` was
// searched and no ']' there could. A later value whose first such ']' lies in
// between ends at it at once, so that many of them cost no more than the text.
struct ECHValueSearch {
    std::size_t from = 0, stop = 0;
};
[[nodiscard]] ECHValueEnd ECHValueAt(std::string_view text, std::size_t open, ECHValueSearch* searched = nullptr);

// A property name written plainly: capitals right before their '['.
struct ECHPlainName {
    std::string_view name;                       // empty when none follows
    std::size_t bracket = std::string_view::npos; // its '['
    bool afterLineEnd = false;                   // a line end stands on the way to it
};
// The plain property name that follows `at` past blank space, and past ';' too
// where `semicolons`; an empty one when anything else comes first.
[[nodiscard]] ECHPlainName ECHPlainNameAt(std::string_view text, std::size_t at, bool semicolons);

// One token of an ECH text.
struct EchToken {
    enum class Kind : unsigned char {
        End,      // the end of the text
        Open,     // '('
        Close,    // ')'
        Property, // a name and its value; the name may be empty
        Text,     // name characters that a bracket or the end of the text follows before any value
    };
    Kind kind = Kind::End;
    // Open, Close: the bracket. Property, Text: the name's first character; the
    // '[' of a property without a name.
    std::size_t start = 0;
    std::size_t end = 0;  // behind the token; a property's: where its value says reading goes on
    std::size_t open = 0; // Property: its '['
    ECHValueEnd value{};  // Property
};

class EchScanner {
public:
    EchScanner(std::string_view text, std::size_t position) : text_(text), pos_(position) {}

    // The next token. Blank space, ';' and '\' between tokens are passed; the
    // characters of a name are every other one, ']' included.
    const EchToken& Next();
    // The next bracket, or property whose value does not close (AtNextGame or
    // AtEndOfText), or the end: names and closed values are passed unread.
    const EchToken& NextBracket();
    // Property, Text: the name as the reader keeps it, at most ECHMaxName
    // characters, without the blank space, ';' and '\' among them. As long as the
    // token is the latest one.
    std::string_view Name() const { return name_; }
    // The value of the latest property, as written.
    std::string_view Value() const { return text_.substr(token_.open + 1, token_.value.end - token_.open - 1); }

    const EchToken& Token() const { return token_; }
    std::size_t Position() const { return pos_; }
    // Goes on from `at`: a reader that cut a value short reads what follows it.
    void Seek(std::size_t at) { pos_ = at; }

private:
    const EchToken& Emit(EchToken::Kind kind, std::size_t start, std::size_t end);
    const EchToken& EmitProperty(std::size_t start);

    std::string_view text_;
    std::size_t pos_;
    EchToken token_;
    FixedText<ECHMaxName> name_;
    ECHValueSearch searched_;
};
