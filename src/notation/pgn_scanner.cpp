#include "notation/pgn_scanner.h"

#include "foundation/ascii.h"
#include "foundation/blank_space.h"
#include "foundation/byte_find.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

bool IsWhite(char c) { return c == ' ' || c == '\t' || IsLineEnd(c); }
bool IsLetter(char c) { return IsAsciiLetter(c); }

// Whether a tag name follows the '[' at `at`, past blank space on its line.
bool TagNameFollows(std::string_view text, std::size_t at)
{
    const std::size_t i = PastBlanksOnLine(text, at + 1);
    return i < text.size() && IsLetter(text[i]);
}

// Where the byte-order marks that stand right before `at` begin, no further back than `floor`.
std::size_t BeforeMarks(std::string_view text, std::size_t at, std::size_t floor)
{
    while (at >= floor + 3 && ByteOrderMarkAt(text, at - 3))
        at -= 3;
    return at;
}

// Blank space of several bytes at `at`, or a lone 0xA0: it ends a token, as a blank does.
std::size_t WideBlankAt(const char* text, std::size_t size, std::size_t at)
{
    return BlankLeadOf(text[at]) == BlankMultiple ? MultiByteBlankAt(std::string_view(text, size), at) : 0;
}

// Whether `at` begins a line, behind any byte-order marks.
bool AtLineStartIn(std::string_view text, std::size_t at)
{
    const std::size_t line = BeforeMarks(text, at, 0);
    return line == 0 || IsLineEnd(text[line - 1]);
}

// Where a tag name that begins at `from` stops: at a quote, a ']' or the line's end.
std::size_t TagNameStop(std::string_view text, std::size_t from)
{
    while (from < text.size() && text[from] != '"' && text[from] != ']' && !IsLineEnd(text[from]))
        ++from;
    return from;
}

std::string_view TrimmedBlanks(std::string_view name)
{
    // Most names stand without blanks around them.
    if (name.empty() || (BlankLeadOf(name.front()) == BlankNone && BlankBefore(name, name.size()) == 0))
        return name;
    const std::size_t start = PastBlankSpace(name, 0);
    return name.substr(start, BeforeBlankSpace(name, name.size()) - std::min(start, name.size()));
}

std::string InCapitals(std::string_view name)
{
    std::string capitals(name);
    std::transform(capitals.begin(), capitals.end(), capitals.begin(), AsciiUpper);
    return capitals;
}

// Whether a name is `capitals` when written in capitals.
bool SameInCapitals(std::string_view name, std::string_view capitals)
{
    return name.size() == capitals.size() &&
           std::equal(name.begin(), name.end(), capitals.begin(), [](char a, char b) { return AsciiUpper(a) == b; });
}

// Where the value of a tag pair begins (behind its opening quote) in the text
// after its '[', or npos.
std::size_t PGNTagValueStart(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (IsLetter(text[i]) || IsAsciiDigit(text[i]) || text[i] == '_'))
        ++i;
    if (i == 0 || i >= text.size() || BlankOnLineAt(text, i) == 0)
        return std::string_view::npos;
    i = PastBlanksOnLine(text, i);
    if (i >= text.size() || text[i] != '"')
        return std::string_view::npos;
    return i + 1;
}

// Where a tag value that starts at `from` closes on its line: its closing quote
// and where reading goes on behind the pair.
struct TagValueClose {
    std::size_t quote, resume;
    bool quoted, bracketed; // a quote ends the value, a ']' the pair
};

// The value's close on its line, looked for no further than it: many pairs on
// one long line each read only up to their own close. `lineEnd` is set to where
// the line ends when the value is not closed as the editor writes it.
std::optional<TagValueClose> TagValueCloseOnLine(std::string_view text, std::size_t from, std::size_t& lineEnd)
{
    // As the editor writes it: a quote that no backslash escapes, followed by
    // the ']' (or nothing more on the line). Several pairs may share a line.
    const std::size_t size = text.size();
    std::size_t i = from;
    for (; i < size && !IsLineEnd(text[i]); ++i) {
        if (text[i] == '\\' && i + 1 < size && (text[i + 1] == '"' || text[i + 1] == '\\')) {
            ++i;
        } else if (text[i] == '"') {
            const std::size_t after = PastBlanksOnLine(text, i + 1);
            if (after == size || IsLineEnd(text[after]))
                return TagValueClose{i, after, true, false};
            if (text[after] == ']')
                return TagValueClose{i, after + 1, true, true};
        }
    }
    lineEnd = i;
    // Written otherwise (a value that ends in a backslash, a quote left
    // unescaped): the value ends at the last quote before the ']' that ends
    // the line, or at that ']' when the value holds no quote.
    const std::size_t last = std::max(BeforeBlanksOnLine(text, lineEnd), from);
    if (last == from || text[last - 1] != ']')
        return std::nullopt;
    const std::size_t bracket = last - 1;
    const std::size_t quote = text.substr(from, bracket - from).rfind('"');
    if (quote == std::string_view::npos)
        return TagValueClose{bracket, last, false, true};
    return TagValueClose{from + quote, last, true, true};
}

// Whether a '[' at `at` plainly begins a tag section: at the start of a line, a
// tag name, a blank and a quoted value. A comment or variation left open ends
// there, so that it does not take every later game into itself.
bool PGNTagSectionAt(std::string_view text, std::size_t at)
{
    const std::size_t line = BeforeMarks(text, at, 0);
    if (line > 0 && !IsLineEnd(text[line - 1]))
        return false;
    std::size_t i = PGNTagValueStart(text.substr(at + 1));
    if (i == std::string_view::npos)
        return false;
    // The value closes on the same line.
    for (i += at + 1; i < text.size() && !IsLineEnd(text[i]); ++i)
        if (text[i] == '"')
            return true;
    return false;
}

// Where a brace comment read from `from` ends, and whether it was cut short.
struct CommentEnd {
    std::size_t at;   // its '}', the '[' where it was cut short, or the end of the text
    bool cut = false; // it never closes: the next game's tags begin at `at`
};

// Whether the line that begins at `at` (behind any byte-order marks) follows an
// empty line (or one of blank space): games are kept apart by one.
bool AfterEmptyLine(std::string_view text, std::size_t at)
{
    const std::size_t line = BeforeMarks(text, at, 0);
    std::size_t i = line;
    if (i > 0 && text[i - 1] == '\n')
        --i;
    if (i > 0 && text[i - 1] == '\r')
        --i;
    if (i == line)
        return false;
    i = BeforeBlanksOnLine(text, i);
    return i > 0 && IsLineEnd(text[i - 1]);
}

// Where the first of the characters `a` and `b` stands from `from` on, or the
// end of the text. It is looked for a stretch at a time, so that the search
// ends near the first of them however far away the other is.
std::size_t FindFirstOfTwo(std::string_view text, std::size_t from, char a, char b)
{
    constexpr std::size_t Stretch = 4096;
    const char* const data = text.data();
    for (std::size_t at = from; at < text.size(); at += Stretch) {
        const std::size_t length = std::min(Stretch, text.size() - at);
        const void* foundA = std::memchr(data + at, a, length);
        const std::size_t beforeA = foundA ? std::size_t(static_cast<const char*>(foundA) - data) - at : length;
        if (const void* foundB = std::memchr(data + at, b, beforeA))
            return std::size_t(static_cast<const char*>(foundB) - data);
        if (foundA)
            return at + beforeA;
    }
    return text.size();
}

// A comment ends at its '}'. A comment left open would take every later game
// into itself, so it is cut at a line inside it that begins as a tag pair, but
// only where it plainly never closes before that game: after that line, another
// comment opens before any '}' (which is then that comment's), or no '}' comes
// at all. A closed comment may hold lines that look like tag pairs. The cut is
// made at the first such line that follows an empty line, as a game does, else
// at the first one. Every search stops at the first '}', '{' or tag line that
// decides it, so that reading many comments, open or closed, stays linear.
CommentEnd PGNCommentEnd(std::string_view text, std::size_t from)
{
    std::size_t at = from;
    for (;;) {
        at = FindFirstOfTwo(text, at, '}', '[');
        if (at == text.size() || text[at] == '}')
            return {at};
        // A tag section can only begin after a line end.
        if (PGNTagSectionAt(text, at))
            break;
        ++at;
    }
    const std::size_t first = at;
    std::size_t lineEnd = first;
    while (lineEnd < text.size() && !IsLineEnd(text[lineEnd]))
        ++lineEnd;
    // A '{' in the tag line itself (in its value) opens nothing.
    std::size_t next = FindFirstOfTwo(text, first, '}', '{');
    while (next < lineEnd && text[next] == '{')
        next = FindFirstOfTwo(text, next + 1, '}', '{');
    if (next < text.size() && text[next] == '}')
        return {next};
    for (std::size_t i = first; i < next; ++i) {
        const void* bracket = std::memchr(text.data() + i, '[', next - i);
        if (!bracket)
            break;
        i = std::size_t(static_cast<const char*>(bracket) - text.data());
        if (PGNTagSectionAt(text, i) && AfterEmptyLine(text, i))
            return {i, true};
    }
    return {first, true};
}

// The bytes that a skip over the rest of a game stops at: brackets, a brace, ';',
// '%', and bytes past ASCII (blank space of several bytes begins with one). All
// others are blanks, dots or plain bytes of tokens, and only passed.
constexpr ByteSet SkipStops{
    [] {
        std::array<bool, 256> stops = ByteTable("()[{;%");
        for (std::size_t c = 0x80; c < stops.size(); ++c)
            stops[c] = true;
        return stops;
    }(),
    // '(' and ')' differ in their lowest bit, '[' and '{' in 0x20.
    [](ByteBlock bytes) {
        return (bytes >= 0x80) | ((bytes & 0xFE) == '(') | ((bytes & 0xDF) == '[') | (bytes == ';') | (bytes == '%');
    }};

// Whether a '%' at `at` stands at a line start for a skip that began at `floor`,
// where `startsLine` tells the same of `floor`: byte-order marks before it are passed.
bool AtSkipLineStart(std::string_view text, std::size_t at, std::size_t floor, bool startsLine)
{
    const std::size_t line = BeforeMarks(text, at, floor);
    return line == floor ? startsLine : IsLineEnd(text[line - 1]);
}

} // namespace

const PgnToken& PgnScanner::Next()
{
    const std::size_t size = text_.size();
    const char* const text = text_.data();
    std::size_t at = pos_;
    // Blank space and move-number dots mean nothing between tokens.
    for (;;) {
        if (at < size && text[at] == '.')
            ++at;
        else if (const std::size_t blank = BlankAt(text_, at))
            at += blank;
        else
            break;
    }
    const bool glued = at == gluedAt_;
    gluedAt_ = std::string_view::npos;
    pos_ = at;
    token_ = PgnToken{.start = at, .end = at};
    if (at >= size) {
        token_.kind = PgnToken::Kind::End;
        return token_;
    }
    const char c = text[at];
    switch (c) {
    case '[':
        // Once the moves began, a '[' that no tag name follows is no tag: it does not begin a game.
        if (movesBegun_ && !cutShort_ && !TagNameFollows(text_, at)) {
            ScanWordlike(PgnToken::Kind::Other);
            break;
        }
        if (movesBegun_ || cutShort_ || TagPairBeginsNextGame(at)) {
            token_.kind = PgnToken::Kind::NextGame;
            return token_; // pos_ stays on the '['
        }
        ScanTagPair();
        break;
    case '(':
    case ')':
        token_.kind = c == '(' ? PgnToken::Kind::Open : PgnToken::Kind::Close;
        pos_ = at + 1;
        break;
    case '{':
        token_.betweenTokens = !glued;
        ScanComment();
        break;
    case ';': ScanLineComment(); break;
    case '$': ScanWordlike(PgnToken::Kind::Nag); break;
    case '!':
    case '?':
    case '=':
    case '+':
    case '-': ScanWordlike(PgnToken::Kind::Symbol); break;
    case '%':
        // Comment text is never taken for an extension line: a comment is a token of its own.
        if (AtLineStart(at)) {
            ScanExtension();
            break;
        }
        ScanWordlike(PgnToken::Kind::Other);
        break;
    default:
        if (IsAsciiDigit(c) || c == '*' || IsLetter(c))
            ScanMoveToken();
        else
            ScanWordlike(PgnToken::Kind::Other);
        break;
    }
    token_.end = pos_;
    return token_;
}

bool PgnScanner::AtLineStart(std::size_t at) const
{
    at = BeforeMarks(text_, at, gameStart_);
    return at > gameStart_ && IsLineEnd(text_[at - 1]);
}

bool PgnScanner::TagPairBeginsNextGame(std::size_t at)
{
    // Inside one tag section a tag given twice stays in its game (the reader
    // names it). A section that begins again with the tag its game began with
    // is the next game's, and so is a tag section after an empty line.
    if (tagNames_.empty())
        return false;
    const std::size_t nameStart = at + 1;
    const std::size_t stop = TagNameStop(text_, nameStart);
    const std::string_view name = TrimmedBlanks(text_.substr(nameStart, stop - nameStart));
    // Only a name with its value after it is that tag again: a name the file's end cut short may be another's.
    const bool named = !name.empty() && stop < text_.size() && text_[stop] == '"';
    // The game's first tag is among those read: no need to look it up.
    if (named && tagNames_.size() > 1 && SameInCapitals(name, firstTagName_))
        return true;
    if (!AfterEmptyLine(text_, at) || !PGNTagSectionAt(text_, at))
        return false;
    token_.undecided = !(named && tagNames_.Contains(InCapitals(name)));
    return true;
}

void PgnScanner::ScanExtension()
{
    const std::size_t start = pos_;
    std::size_t end = start;
    while (end < text_.size() && !IsLineEnd(text_[end]))
        ++end;
    tokenText_ = text_.substr(start, end - start);
    // The line ends after it go with it.
    pos_ = end;
    while (pos_ < text_.size() && IsLineEnd(text_[pos_]))
        ++pos_;
    token_.kind = PgnToken::Kind::Extension;
}

void PgnScanner::ScanTagPair()
{
    // The name runs from behind the '[' to a quote, a ']' or the line's end.
    const std::size_t nameStart = pos_ + 1;
    const std::size_t stop = TagNameStop(text_, nameStart);
    writtenName_ = TrimmedBlanks(text_.substr(nameStart, stop - nameStart));
    if (!writtenName_.empty()) {
        capitals_.assign(writtenName_);
        std::transform(capitals_.begin(), capitals_.end(), capitals_.begin(), AsciiUpper);
        if (tagNames_.empty())
            firstTagName_ = capitals_;
        token_.repeatedAt = tagNames_.Note(capitals_, pos_);
    }
    // At most MaxTagName characters of it, then without blanks around, in capitals.
    const std::string_view name = TrimmedBlanks(text_.substr(nameStart, std::min(stop - nameStart, MaxTagName)));
    std::transform(name.begin(), name.end(), name_, AsciiUpper);
    nameSize_ = name.size();
    token_.kind = PgnToken::Kind::TagPair;
    if (stop < text_.size() && text_[stop] == '"') {
        ScanTagValue(stop);
        return;
    }
    // A pair without a value (or the text ends inside its name): nothing to take.
    if (stop < text_.size() && text_[stop] == ']') {
        token_.sectionEnd = stop + 1;
        token_.closingBracket = true;
    }
    pos_ = std::min(stop + 1, text_.size());
}

void PgnScanner::ScanTagValue(std::size_t quote)
{
    const std::size_t from = quote + 1;
    const std::string_view text = text_;
    // A tag pair is one line. A value that does not close on its line (older
    // files hold line breaks in values) goes on over the lines after it, but
    // never into an empty line or the next tag pair.
    auto endsValue = [&](std::size_t at) {
        for (std::size_t blank; (blank = BlankAt(text, at)) != 0 && !IsLineEnd(text[at]);)
            at += blank;
        return at >= text.size() || IsLineEnd(text[at]) ||
               (text[at] == '[' && PGNTagValueStart(text.substr(at + 1)) != std::string_view::npos);
    };
    std::size_t end = text.size(), resume = text.size();
    for (std::size_t line = from; line < text.size();) {
        std::size_t lineEnd = text.size();
        if (const auto close = TagValueCloseOnLine(text, line, lineEnd)) {
            end = close->quote;
            resume = close->resume;
            token_.closingQuote = close->quoted;
            token_.closingBracket = close->bracketed;
            break;
        }
        std::size_t next = lineEnd;
        if (next < text.size() && text[next] == '\r')
            ++next;
        if (next < text.size() && text[next] == '\n')
            ++next;
        if (next == lineEnd || endsValue(next)) {
            end = resume = lineEnd;
            break;
        }
        line = next;
    }
    // The escapes the editor writes: \" and \\. Any other backslash is itself.
    value_.clear();
    std::size_t i = from;
    while (i < end && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    std::size_t run = i;
    for (; i < end; ++i) {
        if (text[i] == '\\' && i + 1 < end && (text[i + 1] == '"' || text[i + 1] == '\\')) {
            value_.append(text, run, i - run);
            run = ++i; // the escaped character begins the next run
        }
    }
    value_.append(text, run, end - run);
    token_.hasValue = true;
    token_.valueQuote = quote;
    token_.sectionEnd = resume;
    pos_ = std::max(resume, from);
}

void PgnScanner::ScanMoveToken()
{
    // The whole token at once: its word and its capture text. A result run on
    // into a '[' ends there, as the '[' begins the next game.
    const char* const text = text_.data();
    const std::size_t size = text_.size();
    std::size_t at = pos_;
    PgnTokenWord word;
    bool inCaptures = false;
    captures_.clear();
    for (; at < size; ++at) {
        const char c = text[at];
        const unsigned char kind = PgnTokenKind(c);
        if (kind == PgnTokenKept) {
            if (WideBlankAt(text, size, at))
                break;
            if (inCaptures)
                captures_ += c;
            else if (c != '[' || !IsPgnResultWord(word))
                word.push_back(c);
            else
                break;
        } else if (kind == PgnTokenEnd) {
            break;
        } else if (kind != PgnTokenDropped) {
            AddPgnTokenChar(c, word, captures_, inCaptures);
        }
    }
    word_ = word;
    pos_ = at;
    gluedAt_ = at;
    if (word.empty()) {
        token_.kind = PgnToken::Kind::MoveNumber;
        return;
    }
    token_.kind = IsPgnResultWord(word) ? PgnToken::Kind::Result : PgnToken::Kind::Move;
    movesBegun_ = true;
}

void PgnScanner::ScanComment()
{
    const std::size_t start = pos_ + 1;
    const CommentEnd end = PGNCommentEnd(text_, start);
    tokenText_ = text_.substr(start, end.at - start);
    token_.kind = PgnToken::Kind::Comment;
    if (end.cut) {
        // The next game's tags begin at the cut: the '[' is read as the next game.
        token_.cut = true;
        cutShort_ = true;
        pos_ = end.at;
    } else {
        pos_ = std::min(end.at + 1, text_.size());
    }
}

void PgnScanner::ScanLineComment()
{
    const std::size_t start = pos_ + 1;
    std::size_t stop = start;
    while (stop < text_.size() && !IsLineEnd(text_[stop]))
        ++stop;
    tokenText_ = text_.substr(start, stop - start);
    token_.kind = PgnToken::Kind::Comment;
    pos_ = std::min(stop + 1, text_.size()); // the line end goes with it
}

void PgnScanner::ScanWordlike(PgnToken::Kind kind)
{
    const char* const text = text_.data();
    const std::size_t size = text_.size();
    std::size_t at = pos_;
    symbol_.assign(1, text[at]);
    for (++at; at < size && !PgnEndsToken(text[at]) && !WideBlankAt(text, size, at); ++at) {
        // A NAG keeps its digits, a symbol every character, MaxPgnToken at most.
        const bool kept = kind == PgnToken::Kind::Nag ? IsAsciiDigit(text[at]) : kind == PgnToken::Kind::Symbol;
        if (kept && symbol_.size() < MaxPgnToken)
            symbol_ += text[at];
    }
    token_.kind = kind == PgnToken::Kind::Symbol && symbol_ == "--" ? PgnToken::Kind::NoMove : kind;
    tokenText_ = symbol_;
    pos_ = at;
    gluedAt_ = at;
}

// Steps over comments, tokens and '%' lines as the tokens would, without
// making them: most characters are token characters, passed in a run of their own.
PgnSkipped PgnScanner::SkipRestOfGame()
{
    const char* const text = text_.data();
    const char* const end = text + text_.size();
    const char* const first = text + pos_;
    // A '%' right at the start begins an extension line only where a line ended before it.
    const bool startsLine = pos_ > gameStart_ && IsLineEnd(text[pos_ - 1]);
    PgnSkipped skipped;
    // Between two stops stand only blanks, dots and plain bytes of tokens. The last
    // stop (`from`) left the skip inside a token that began at `token`, or outside any.
    const char* from = first;
    const char* token = nullptr;
    // The token that the byte at `at` continues, or none where it begins anew.
    const auto tokenBefore = [&](const char* at) -> const char* {
        const char* dots = at;
        while (dots > from && dots[-1] == '.')
            --dots;
        // Dots go on with what stood before them; outside a token they are passed.
        if (dots == from)
            return token;
        if (BlankLeadOf(dots[-1]) == BlankByte)
            return nullptr;
        const char* start = dots - 1;
        while (start > from && BlankLeadOf(start[-1]) != BlankByte)
            --start;
        if (start == from && token)
            return token;
        while (*start == '.')
            ++start;
        return start;
    };
    const char* at = first;
    while ((at = FindFirstByte(at, end, SkipStops)) < end) {
        const char c = *at;
        if (c == '(' || c == ')') {
            ++(c == '(' ? skipped.opens : skipped.closes);
            from = ++at;
            token = nullptr;
        } else if (c == '{') {
            const CommentEnd comment = PGNCommentEnd(text_, std::size_t(at + 1 - text));
            at = text + comment.at;
            if (comment.cut) {
                skipped.nextGame = skipped.cut = true;
                break;
            }
            if (at >= end)
                break;
            from = ++at; // past the '}'
            token = nullptr;
        } else if (c == ';' || c == '%') {
            if (const char* const inside = tokenBefore(at)) {
                from = ++at; // a byte of the token
                token = inside;
            } else if (c == '%' && !AtSkipLineStart(text_, std::size_t(at - text), pos_, startsLine)) {
                token = at; // a token begins with it
                from = ++at;
            } else {
                // A comment to the line's end, or an extension line with the line ends after it.
                while (at < end && !IsLineEnd(*at))
                    ++at;
                if (c == '%')
                    while (at < end && IsLineEnd(*at))
                        ++at;
                else if (at < end)
                    ++at;
                from = at;
                token = nullptr;
            }
        } else if (c == '[') {
            const char* const inside = tokenBefore(at);
            const bool moveToken = inside && (IsAsciiDigit(*inside) || *inside == '*' || IsLetter(*inside));
            if (inside && !(moveToken && IsPgnResultBefore(std::string_view(inside, std::size_t(at - inside))))) {
                from = ++at; // a byte of the token
                token = inside;
            } else if (!TagNameFollows(text_, std::size_t(at - text))) {
                // As Next: a '[' that no tag name follows is no tag, and passed as a token.
                from = ++at;
                token = nullptr;
            } else {
                skipped.nextGame = true;
                break;
            }
        } else if (const std::size_t blank = WideBlankAt(text, text_.size(), std::size_t(at - text))) {
            from = at += blank;
            token = nullptr;
        } else {
            ++at; // a byte of a token past ASCII: passed as the others are
        }
    }
    pos_ = skipped.nextGame ? std::size_t(at - text) : text_.size();
    return skipped;
}

void AppendPgnCommentText(std::string_view raw, std::string& out)
{
    std::size_t at = 0;
    while (at < raw.size() && (IsWhite(raw[at]) || raw[at] == '{'))
        ++at;
    while (at < raw.size()) {
        const std::size_t open = raw.find('{', at);
        const std::size_t piece = open == std::string_view::npos ? raw.size() : open;
        out.append(raw.data() + at, piece - at);
        at = piece < raw.size() ? piece + 1 : raw.size();
    }
}

std::optional<std::size_t> PgnTextBeforeFirstGame(std::string_view text, std::size_t from)
{
    using Kind = PgnToken::Kind;
    // Made anew where a note goes on: a scanner keeps its tags in its own room.
    std::optional<PgnScanner> scanner(std::in_place, text, from);
    for (;;) {
        const PgnToken& token = scanner->Next();
        switch (token.kind) {
        case Kind::End: return std::nullopt;
        case Kind::TagPair:
        case Kind::NextGame:
            // A word in brackets inside a line of a note ("Club games [final]") is
            // no tag pair: it holds no value, and the note goes on behind its '['.
            if (token.start > from && !AtLineStartIn(text, token.start) &&
                PGNTagValueStart(text.substr(token.start + 1)) == std::string_view::npos) {
                const std::size_t behind = token.start + 1;
                scanner.emplace(text, behind);
                break;
            }
            // A '[' inside a line (a note's "[1]") may be a tag of a game without
            // a tag section: read as it always was. At a line's start it begins the
            // game, though its tag be written otherwise.
            if (token.start > from) {
                if (PGNTagSectionAt(text, token.start) ||
                    (AtLineStartIn(text, token.start) && TagNameFollows(text, token.start)))
                    return token.start;
            }
            return std::nullopt;
        case Kind::Move:
            if (PgnWordNamesMove(scanner->Word()))
                return std::nullopt;
            break;
        default: break;
        }
    }
}
