#include "notation/pgn_reader.h"

#include "foundation/ascii.h"
#include "foundation/reporter.h"
#include "game/annotations.h"
#include "game/fen_extras.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/tree_builder.h"
#include "game/text_routines.h"
#include "game/error_list.h"
#include "notation/fen.h"
#include "notation/pgn_token.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

namespace {

enum State {
    Between = 0, TagName = 1, MoveToken = 3, Comment = 4, DroppedComment = 5, LineComment = 6,
    Nag = 7, Symbol = 8, OtherToken = 9,
};

constexpr std::size_t MaxTagName = 15;
constexpr int MaxBookmarkNumber = 999999;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }
bool IsWhite(char c) { return IsSpaceOrTab(c) || IsLineEnd(c); }
bool IsLetter(char c) { return IsAsciiLetter(c); }

// Where the value of a tag pair begins (behind its opening quote) in the text
// after its '[', or npos.
std::size_t PGNTagValueStart(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (IsLetter(text[i]) || IsAsciiDigit(text[i]) || text[i] == '_'))
        ++i;
    if (i == 0 || i >= text.size() || (text[i] != ' ' && text[i] != '\t'))
        return std::string_view::npos;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i >= text.size() || text[i] != '"')
        return std::string_view::npos;
    return i + 1;
}

// Where a tag value that starts at `from` closes on the line that ends at
// `lineEnd`: its closing quote and where reading goes on behind the pair.
struct TagValueClose {
    std::size_t quote, resume;
};

std::optional<TagValueClose> TagValueCloseOnLine(std::string_view text, std::size_t from, std::size_t lineEnd)
{
    // As the editor writes it: a quote that no backslash escapes, followed by
    // the ']' (or nothing more on the line). Several pairs may share a line.
    for (std::size_t i = from; i < lineEnd; ++i) {
        if (text[i] == '\\' && i + 1 < lineEnd && (text[i + 1] == '"' || text[i + 1] == '\\')) {
            ++i;
        } else if (text[i] == '"') {
            std::size_t after = i + 1;
            while (after < lineEnd && IsSpaceOrTab(text[after]))
                ++after;
            if (after == lineEnd)
                return TagValueClose{i, after};
            if (text[after] == ']')
                return TagValueClose{i, after + 1};
        }
    }
    // Written otherwise (a value that ends in a backslash, a quote left
    // unescaped): the value ends at the last quote before the ']' that ends
    // the line, or at that ']' when the value holds no quote.
    std::size_t last = lineEnd;
    while (last > from && IsSpaceOrTab(text[last - 1]))
        --last;
    if (last == from || text[last - 1] != ']')
        return std::nullopt;
    const std::size_t bracket = last - 1;
    const std::size_t quote = text.substr(from, bracket - from).rfind('"');
    return TagValueClose{quote == std::string_view::npos ? bracket : from + quote, last};
}

// Whether a '[' at `at` plainly begins a tag section: at the start of a line, a
// tag name, a blank and a quoted value. A comment or variation left open ends
// there, so that it does not take every later game into itself.
bool PGNTagSectionAt(std::string_view text, std::size_t at)
{
    if (at > 0 && !IsLineEnd(text[at - 1]))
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

// Whether the line that begins at `at` follows an empty line (or one of blanks):
// games are kept apart by one.
bool AfterEmptyLine(std::string_view text, std::size_t at)
{
    std::size_t i = at;
    if (i > 0 && text[i - 1] == '\n')
        --i;
    if (i > 0 && text[i - 1] == '\r')
        --i;
    if (i == at)
        return false;
    while (i > 0 && (text[i - 1] == ' ' || text[i - 1] == '\t'))
        --i;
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

struct TagSlot {
    std::string_view name; // a view, so that most names are told apart by their length alone
    int tag;
};

constexpr TagSlot ReadTags[] = {
    {"BLACK", SSGFDetails::Black},         {"WHITE", SSGFDetails::White},
    {"SITE", SSGFDetails::Site},           {"EVENTDATE", SSGFDetails::EventDate},
    {"RESULT", SSGFDetails::Result},       {"DATE", SSGFDetails::Date},
    {"EVENT", SSGFDetails::Event},         {"ROUND", SSGFDetails::Round},
    {"OPENING", SSGFDetails::Opening},     {"ECO", SSGFDetails::ECO},
    {"BLACKELO", SSGFDetails::BlackELO},   {"WHITEELO", SSGFDetails::WhiteELO},
    {"BOARD", SSGFDetails::Board},         {"TIMECONTROL", SSGFDetails::TimeControl},
};

class PGNReader {
public:
    explicit PGNReader(const GameReadRequest& request)
        : game_(request.game), model_(request.game.Model()), board_(request.board), mode_(request.mode),
          fileName_(request.fileName), text_(request.text), pos_(request.cursor), gameNumber_(request.gameNumber),
          tree_(request.game, request.board)
    {
    }

    GameReadResult Read();

private:
    char At(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
    // The end of the run of tag-name characters from pos_ that need no step of
    // their own: it stops at a quote, a ']' and a line end. A run holds at least
    // the character at pos_.
    std::size_t TagNameRun() const
    {
        std::size_t end = pos_ + 1;
        while (end < text_.size() && text_[end] != '"' && text_[end] != ']' && !IsLineEnd(text_[end]))
            ++end;
        return end;
    }
    bool AtEnd() const { return pos_ >= text_.size(); }

    void ExtensionLine();
    void BetweenTokens(char c);
    // The value of a tag pair whose opening quote is at pos_; pos_ is left on
    // the last character of the pair.
    void ReadTagValue();
    void FinishTag();
    void FinishMoveToken();
    void FinishMove(const PgnTokenWord& token);
    // The token's characters from pos_ up to the one before its end, in one
    // run; pos_ is left on the last one.
    void ReadTokenRun();
    void EnterMoveToken(std::string_view token, std::string_view captures, std::string_view annotation);
    void StopReading(const std::string& fault);
    void ApplyAnnotation(const std::string& text);
    void StoreSkippedText();
    void TakeCommentRun();
    bool CanSkipRestOfGame() const;
    bool SkipRestOfGame();
    // An entry of the reader error list for this game.
    void AddError(const std::string& message);
    void ReportFEN(const std::string& fenMessage, bool fatal);
    std::size_t LineNumber() { return model_.lineCounter.At(text_, pos_); }
    void ReportCaptures(std::string_view token, std::string_view captures);
    void ReportOpenComment();
    std::string TagLines() const;

    SGridFrame& game_;
    GameModel& model_;
    Board& board_;
    const GameReadMode mode_;
    const std::string& fileName_;
    const std::string& text_;
    std::size_t pos_;
    const int gameNumber_;
    TreeBuilder tree_;
    bool error_ = false;

    std::size_t gameStart_ = 0;
    char previous_ = '\0';
    State state_ = Between;
    bool reading_ = true;
    bool movesStarted_ = false;
    bool primarySet_ = false;
    PgnTokenWord token_;
    std::string captures_, tagName_, tagValue_, comment_, symbol_;
    EnteredMove move_;          // the move being entered, kept so that its text is not made anew for every move
    bool inCaptures_ = false;
    int opens_ = 0, closes_ = 0;
    // Where "--" stood for a move that was not entered (the writer's mark of a
    // position composed inside a line): the node and the bracket depth.
    struct UnenteredMove {
        const SMoveNode* node = nullptr;
        std::size_t depth = 0;
    } unenteredMove_;
    std::optional<std::size_t> skippedStart_;
    SMoveNode* stoppedAt_ = nullptr;
    std::optional<std::size_t> tagSectionEnd_;
    std::optional<std::size_t> commentCut_; // where the comment being read was cut short
    bool endAtTags_ = false; // a comment was cut short by the next tag section: the game ends there
    SSGFDetails tags_;
};

void PGNReader::ExtensionLine()
{
    // pos_ is on the '%'.
    std::size_t end = pos_;
    while (end < text_.size() && !IsLineEnd(text_[end]))
        ++end;
    const std::string line = text_.substr(pos_, end - pos_);
    SMoveNode* node = game_.current;
    if (reading_ && state_ == Between && node) {
        auto number = [&](int limit) -> std::optional<int> {
            const std::size_t open = line.find('[');
            if (open == std::string::npos || open + 1 >= line.size() || !IsAsciiDigit(line[open + 1]))
                return std::nullopt;
            long value = 0;
            for (std::size_t i = open + 1; i < line.size() && IsAsciiDigit(line[i]) && value <= limit; ++i)
                value = value * 10 + (line[i] - '0');
            if (value > limit)
                return std::nullopt;
            return int(value);
        };
        if (line.rfind("%FG[]", 0) == 0) {
            node->marks |= MarkPrintDiagram;
        } else if (line.rfind("%XF[]", 0) == 0) {
            game_.shownReversed = 1;
        } else if (line.rfind("%XP[]", 0) == 0) {
            game_.primary = node;
            game_.primaryChosen = 1;
            primarySet_ = true;
        } else if (line.rfind("%BM[", 0) == 0 && mode_ != GameReadHeaderOnly) {
            // 0 asks for the next free number; the bound keeps that number in range.
            if (auto value = number(MaxBookmarkNumber))
                game_.AddBookmark(node, *value);
        } else if (line.rfind("%XN[", 0) == 0 && mode_ != GameReadHeaderOnly) {
            if (auto value = number(9))
                game_.SetStoredPosition(char('0' + *value), node);
        }
    }
    pos_ = end;
    while (pos_ < text_.size() && IsLineEnd(text_[pos_]))
        ++pos_;
    previous_ = '\n';
}

void PGNReader::BetweenTokens(char c)
{
    if (c == '(') {
        ++opens_;
        // A variation after a move stands in for that move. After "--" no move
        // was entered: the variation stands in for the missing one and starts
        // from the current node, played by the side whose turn it is there.
        if (reading_ && unenteredMove_.node && unenteredMove_.node == game_.current &&
            unenteredMove_.depth == tree_.Depth())
            tree_.Open(reading_);
        else
            tree_.OpenTakingBack(reading_);
    } else if (c == ')') {
        ++closes_;
        if (tree_.Close() != TreeBuilder::Closed::Returned)
            return;
        if (!reading_)
            StoreSkippedText();
        reading_ = true;
    } else if (c == '{') {
        comment_.clear();
        state_ = game_.current && game_.current->Next() ? DroppedComment : Comment;
    } else if (c == ';') {
        comment_.clear();
        state_ = LineComment;
    } else if (c == '$') {
        symbol_ = "$";
        state_ = Nag;
    } else if (c == '!' || c == '?' || c == '=' || c == '+' || c == '-') {
        symbol_ = std::string(1, c);
        state_ = Symbol;
    } else if (IsAsciiDigit(c) || c == '*' || IsLetter(c)) {
        token_.clear();
        captures_.clear();
        inCaptures_ = false;
        if (reading_)
            skippedStart_ = pos_;
        state_ = MoveToken;
        --pos_; // the token's first character is read in its own state
    } else if (!IsWhite(c) && c != '.') {
        state_ = OtherToken;
    }
}

void PGNReader::ReadTagValue()
{
    const std::size_t from = pos_ + 1;
    auto lineEndFrom = [&](std::size_t at) {
        while (at < text_.size() && !IsLineEnd(text_[at]))
            ++at;
        return at;
    };
    // A tag pair is one line. A value that does not close on its line (older
    // files hold line breaks in values) goes on over the lines after it, but
    // never into an empty line or the next tag pair.
    auto endsValue = [&](std::size_t at) {
        while (at < text_.size() && IsSpaceOrTab(text_[at]))
            ++at;
        return at >= text_.size() || IsLineEnd(text_[at]) ||
               (text_[at] == '[' && PGNTagValueStart(std::string_view(text_).substr(at + 1)) != std::string_view::npos);
    };
    std::size_t end = text_.size(), resume = text_.size();
    for (std::size_t line = from; line < text_.size();) {
        const std::size_t lineEnd = lineEndFrom(line);
        if (const auto close = TagValueCloseOnLine(text_, line, lineEnd)) {
            end = close->quote;
            resume = close->resume;
            break;
        }
        std::size_t next = lineEnd;
        if (next < text_.size() && text_[next] == '\r')
            ++next;
        if (next < text_.size() && text_[next] == '\n')
            ++next;
        if (next == lineEnd || endsValue(next)) {
            end = resume = lineEnd;
            break;
        }
        line = next;
    }
    // The escapes the editor writes: \" and \\. Any other backslash is itself.
    tagValue_.clear();
    std::size_t i = from;
    while (i < end && IsSpaceOrTab(text_[i]))
        ++i;
    std::size_t run = i;
    for (; i < end; ++i) {
        if (text_[i] == '\\' && i + 1 < end && (text_[i + 1] == '"' || text_[i + 1] == '\\')) {
            tagValue_.append(text_, run, i - run);
            run = ++i; // the escaped character begins the next run
        }
    }
    tagValue_.append(text_, run, end - run);
    FinishTag();
    pos_ = std::max(resume, from) - 1;
    tagSectionEnd_ = resume;
    state_ = Between;
}

void PGNReader::FinishTag()
{
    // The name without its surrounding blanks, in capitals (it holds at most MaxTagName characters).
    std::string_view trimmed = tagName_;
    while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t'))
        trimmed.remove_prefix(1);
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t'))
        trimmed.remove_suffix(1);
    char capitals[MaxTagName];
    std::transform(trimmed.begin(), trimmed.end(), capitals, AsciiUpper);
    const std::string_view name(capitals, trimmed.size());

    if (mode_ != GameReadMovesOnly) {
        for (const auto& slot : ReadTags)
            if (name == slot.name)
                tags_.Set(slot.tag, tagValue_);
        if (name == "VARIANT") {
            game_.rules.SetVariantFromTagName(tagValue_);
            tree_.ForgetPositions();
            // A composed root keeps its board whatever the variant.
            if (!GetComposition(model_, game_.root))
                game_.rules.GetStartPosition(board_);
        }
    }
    if (name == "FEN" && game_.current) {
        const FENResult read = ReadFEN(game_, tagValue_);
        tree_.ForgetPositions();
        if (!read.good)
            ReportFEN(read.message, read.fatal);
        if (read.fatal) {
            reading_ = false;
            if (mode_ != GameReadHeaderOnly)
                game_.unplacedText = 1;
        } else if (read.extras) {
            tree_.TakeComposedPosition(game_.current, read.extras->board, read.side);
        }
    }
}

std::string PGNReader::TagLines() const
{
    std::string lines;
    auto add = [&](const char* label, std::string_view value) {
        if (!value.empty() && value != "?") {
            lines += label;
            lines += value;
        }
    };
    add("\r\nEvent    \t= ", tags_[SSGFDetails::Event]);
    add("\r\nPlayer W \t= ", tags_[SSGFDetails::White]);
    add("\r\nPlayer B \t= ", tags_[SSGFDetails::Black]);
    return lines;
}

void PGNReader::AddError(const std::string& message)
{
    model_.ErrorList.AddForFile(fileName_, message, std::uintptr_t(gameNumber_));
}

void PGNReader::ReportFEN(const std::string& fenMessage, bool fatal)
{
    error_ = true;
    const std::string extract = ErrorExtract(text_, gameStart_, pos_);
    char head[160];
    std::snprintf(head, sizeof head, "%sError in game number %d of the collection, on line number %zu.\r\n",
                  fatal ? "" : "Warning.\r\n", gameNumber_, LineNumber());
    std::string message = head;
    message += "The FEN string is invalid.\r\n( " + fenMessage + " ).\r\n";
    message += "The error occurred within the following extract from the file.\r\n\r\n" + extract;
    if (fatal)
        message += "\r\n\r\nThe variation was truncated at this point.";
    message += TagLines();
    AddError(message);
}

void PGNReader::StopReading(const std::string& fault)
{
    // The rest of this line is skipped: later moves would be entered at the wrong node.
    reading_ = false;
    stoppedAt_ = game_.current;
    if (mode_ != GameReadHeaderOnly)
        game_.unplacedText = 1;
    const std::string extract = ErrorExtract(text_, gameStart_, pos_);
    char head[160];
    std::snprintf(head, sizeof head, "Error in game number %d of the collection, on line number %zu.\r\n",
                  gameNumber_, LineNumber());
    std::string message = head;
    message += fault + "\r\n";
    message += "The error occurred within the following extract from the file.\r\n\r\n" + extract;
    message += "\r\n\r\nThe variation was truncated at this point.";
    message += TagLines();
    AddError(message);
}

void PGNReader::ReportCaptures(std::string_view token, std::string_view captures)
{
    char head[200];
    std::snprintf(head, sizeof head,
                  "Warning.\r\nError in game number %d of the collection, on line number %zu.\r\nThe capture list "
                  "of the move '",
                  gameNumber_, LineNumber());
    std::string message = head;
    message.append(token).append(":").append(captures).append("' is not a list of squares and was dropped.\r\n");
    message += "The error occurred within the following extract from the file.\r\n\r\n" +
               ErrorExtract(text_, gameStart_, pos_) + TagLines();
    AddError(message);
}

void PGNReader::ReportOpenComment()
{
    error_ = true;
    char head[240];
    std::snprintf(head, sizeof head,
                  "Error in game number %d of the collection, on line number %zu.\r\nA comment is not closed; it was "
                  "ended where the next game's tags begin.\r\n",
                  gameNumber_, LineNumber());
    std::string message = head;
    message += "The error occurred within the following extract from the file.\r\n\r\n" +
               ErrorExtract(text_, gameStart_, pos_) + TagLines();
    AddError(message);
}

void PGNReader::StoreSkippedText()
{
    if (reading_ || !model_.badContinuation || mode_ == GameReadHeaderOnly || !skippedStart_ || !stoppedAt_)
        return;
    const std::size_t start = *skippedStart_;
    const std::size_t end = std::min(pos_, text_.size());
    if (end > start)
        game_.AddBadPGNComment(stoppedAt_, text_.substr(start, end - start), end - start);
    skippedStart_.reset();
}

void PGNReader::ApplyAnnotation(const std::string& text)
{
    SMoveNode* node = game_.current;
    if (!node || !reading_)
        return;
    SetAnnotationFromSymbol(model_, node, text, true);
}

void PGNReader::EnterMoveToken(std::string_view token, std::string_view captures, std::string_view annotation)
{
    std::size_t end = token.size();
    EnteredMove& move = move_;
    if (!PgnSquareFromEnd(token, end, move.toColumn, move.toRow) ||
        !PgnSquareFromEnd(token, end, move.fromColumn, move.fromRow)) {
        StopReading("The move '" + std::string(token) + "' could not be entered.");
        return;
    }
    // Only squares are taken from a capture list: anything else would be
    // written back into a file unchecked.
    if (!ParseCaptureText(captures, move.captures)) {
        ReportCaptures(token, captures);
        move.captures.clear();
    }
    if (!tree_.Enter(move, EntryPgn)) {
        StopReading("The move '" + std::string(token) + "' could not be entered.");
        return;
    }
    // A move after "--" at the same depth: "--" stood for no move of a variation to follow.
    if (unenteredMove_.depth == tree_.Depth())
        unenteredMove_.node = nullptr;
    if (!annotation.empty())
        ApplyAnnotation(std::string(annotation));
}

void PGNReader::ReadTokenRun()
{
    // Kept in locals while the run is read: the word's bytes are then not taken
    // to change the reader's other fields.
    const char* const text = text_.data();
    const std::size_t size = text_.size();
    std::size_t at = pos_;
    PgnTokenWord word = token_;
    bool inCaptures = inCaptures_;
    for (;;) {
        AddPgnTokenChar(text[at], word, captures_, inCaptures);
        if (at + 1 >= size)
            break;
        const char next = text[at + 1];
        if (PgnEndsToken(next) || (next == '[' && !inCaptures && IsPgnResultWord(word)))
            break;
        ++at;
    }
    token_ = word;
    inCaptures_ = inCaptures;
    pos_ = at;
}

void PGNReader::FinishMoveToken()
{
    // The token is taken out of the reader's state; its capture text is cleared once the move is in.
    const PgnTokenWord taken = token_;
    token_.clear();
    inCaptures_ = false;
    if (!taken.empty())
        FinishMove(taken);
    captures_.clear();
}

void PGNReader::FinishMove(const PgnTokenWord& taken)
{
    // Any move token ends the header, also when reading is off (after a fatal
    // FEN error): the next '[' must start the next game, not add to this one.
    movesStarted_ = true;
    if (!reading_)
        return;
    auto result = [&](GameResult value) {
        if (game_.current)
            SetResultMark(model_, game_.current, value);
    };
    std::string_view word = taken;
    if (IsPgnResultWord(word)) {
        if (word == "10")
            result(GameResult::BlackWins);
        else if (word == "01")
            result(GameResult::WhiteWins);
        else if (word != "*")
            result(GameResult::Draw);
        if (!primarySet_) {
            game_.primary = game_.current;
            primarySet_ = true;
        }
        return;
    }
    if (word == "N")
        return;
    // Trailing '!' and '?' are the move's annotation.
    std::size_t annotated = word.size();
    while (annotated > 0 && (word[annotated - 1] == '!' || word[annotated - 1] == '?'))
        --annotated;
    const std::string_view annotation = word.substr(annotated);
    word = word.substr(0, annotated);
    if (mode_ == GameReadHeaderOnly) {
        reading_ = false;
        return;
    }
    if (std::none_of(word.begin(), word.end(), IsLetter))
        return;
    comment_.clear();
    EnterMoveToken(word, captures_, annotation);
}

// Takes a comment's text from pos_ up to its end (or the end of the text) in one
// piece, without its '{' characters and leading blanks, and leaves pos_ on the
// last character taken.
void PGNReader::TakeCommentRun()
{
    const char* const text = text_.data();
    const std::size_t size = text_.size();
    std::size_t stop = pos_;
    if (state_ == LineComment) {
        while (stop < size && !IsLineEnd(text[stop]))
            ++stop;
    } else {
        const CommentEnd end = PGNCommentEnd(text_, pos_);
        stop = end.at;
        if (end.cut)
            commentCut_ = stop;
    }
    // Only a comment that is going to be stored is gathered.
    if (state_ != DroppedComment && mode_ != GameReadHeaderOnly && reading_ && game_.current) {
        std::size_t at = pos_;
        if (comment_.empty())
            while (at < stop && (IsWhite(text[at]) || text[at] == '{'))
                ++at;
        while (at < stop) {
            const void* open = std::memchr(text + at, '{', stop - at);
            const std::size_t piece = open ? std::size_t(static_cast<const char*>(open) - text) : stop;
            comment_.append(text + at, piece - at);
            at = piece < stop ? piece + 1 : stop;
        }
    }
    previous_ = text[stop - 1];
    pos_ = stop - 1;
}

// A header-only read that has met its first move enters nothing more: the rest
// of the game is only looked through for its end, its brackets and its lines.
bool PGNReader::CanSkipRestOfGame() const
{
    return mode_ == GameReadHeaderOnly && !reading_ && movesStarted_ && state_ == Between && !tree_.AnyReturnSaved();
}

// From pos_ (between tokens) to the '[' that starts the next game, which it
// returns true on, or to the end of the text. Comments, tokens and '%' lines are
// stepped over as the main loop steps over them with reading off, and the
// brackets are counted as it counts them.
bool PGNReader::SkipRestOfGame()
{
    // What each character is to this scan: most are token characters, passed in
    // a run of their own.
    enum : unsigned char { TokenChar, Blank, LineEnd, Dot, Percent, Open, Close, Brace, Semicolon, Bracket };
    static constexpr auto Kinds = [] {
        std::array<unsigned char, 256> kinds{};
        kinds[' '] = kinds['\t'] = Blank;
        kinds['\r'] = kinds['\n'] = LineEnd;
        kinds['.'] = Dot;
        kinds['%'] = Percent;
        kinds['('] = Open;
        kinds[')'] = Close;
        kinds['{'] = Brace;
        kinds[';'] = Semicolon;
        kinds['['] = Bracket;
        return kinds;
    }();
    // A token runs to a blank, a line end or a bracket; a '[' inside it ends it
    // only after a result.
    static constexpr auto EndsTokenRun = [] {
        std::array<bool, 256> ends{};
        for (unsigned char c : std::string_view(" \t\r\n(){"))
            ends[c] = true;
        return ends;
    }();
    const char* const text = text_.data();
    const char* const end = text + text_.size();
    const char* at = text + pos_;
    char previous = previous_;
    int opens = 0, closes = 0;
    bool found = false;
    while (at < end) {
        const char c = *at;
        const unsigned char kind = Kinds[static_cast<unsigned char>(c)];
        if (kind == TokenChar || (kind == Percent && previous != '\r' && previous != '\n')) {
            const char* const start = at;
            const bool moveToken = IsAsciiDigit(c) || c == '*' || IsLetter(c);
            while (at < end && !EndsTokenRun[static_cast<unsigned char>(*at)] &&
                   (*at != '[' || !moveToken || !IsPgnResultBefore(std::string_view(start, std::size_t(at - start)))))
                ++at;
            if (at >= end)
                break;
            previous = at[-1];
            continue;
        }
        if (kind == Percent) {
            // An extension line, passed with the line ends after it.
            while (at < end && !IsLineEnd(*at))
                ++at;
            while (at < end && IsLineEnd(*at))
                ++at;
            previous = '\n';
            continue;
        }
        if (kind == Bracket) {
            found = true;
            break;
        }
        // The brackets only count: with reading off they save no node to return to.
        if (kind == Open) {
            ++opens;
        } else if (kind == Close) {
            ++closes;
        } else if (kind == Brace || kind == Semicolon) {
            ++at;
            if (kind == Brace) {
                const CommentEnd comment = PGNCommentEnd(text_, std::size_t(at - text));
                at = text + comment.at;
                if (comment.cut) {
                    pos_ = std::size_t(at - text);
                    ReportOpenComment();
                    found = true;
                    break;
                }
            } else {
                while (at < end && !IsLineEnd(*at))
                    ++at;
            }
            if (at >= end)
                break;
        }
        previous = *at;
        ++at;
    }
    opens_ += opens;
    closes_ += closes;
    previous_ = previous;
    pos_ = found ? std::size_t(at - text) : text_.size();
    return found;
}

GameReadResult PGNReader::Read()
{
    while (pos_ < text_.size() && IsWhite(text_[pos_]))
        ++pos_;
    if (AtEnd())
        return {.cursor = pos_};
    gameStart_ = pos_;
    tags_.Clear();

    for (; pos_ < text_.size(); ++pos_) {
        if (CanSkipRestOfGame()) {
            if (SkipRestOfGame())
                goto endOfGame;
            break;
        }
        char c = text_[pos_];
        const bool inComment = state_ == Comment || state_ == DroppedComment || state_ == LineComment;
        // Comment text is never taken for an extension line.
        if (c == '%' && (previous_ == '\r' || previous_ == '\n') && !inComment) {
            ExtensionLine();
            --pos_;
            continue;
        }
        switch (state_) {
        case Between:
            if (IsWhite(c) || c == '.') {
                // Blanks, line ends and move-number dots mean nothing here: a run of them is passed at once.
                while (pos_ + 1 < text_.size() && (IsWhite(text_[pos_ + 1]) || text_[pos_ + 1] == '.'))
                    ++pos_;
                c = text_[pos_];
            } else if (c == '[') {
                if (movesStarted_ || endAtTags_)
                    goto endOfGame;
                tagName_.clear();
                state_ = TagName;
            } else {
                BetweenTokens(c);
                if (state_ == MoveToken) {
                    // A token is read at once, with the blank that ends it: the
                    // steps the loop would take for them do the same.
                    ++pos_;
                    ReadTokenRun();
                    c = text_[pos_];
                    if (pos_ + 1 < text_.size() && IsWhite(text_[pos_ + 1])) {
                        c = text_[++pos_];
                        FinishMoveToken();
                        state_ = Between;
                    }
                }
            }
            break;
        case TagName:
            if (c == '"') {
                ReadTagValue();
                c = text_[pos_];
            } else if (c == ']' || IsLineEnd(c)) {
                // A tag pair without a value: nothing to take.
                if (c == ']')
                    tagSectionEnd_ = pos_ + 1;
                state_ = Between;
            } else {
                const std::size_t end = TagNameRun();
                if (tagName_.size() < MaxTagName)
                    tagName_.append(text_, pos_, std::min(end - pos_, MaxTagName - tagName_.size()));
                pos_ = end - 1;
                c = text_[pos_];
            }
            break;
        case MoveToken:
            if (PgnEndsToken(c) || (c == '[' && !inCaptures_ && IsPgnResultWord(token_))) {
                FinishMoveToken();
                state_ = c == '{' ? Comment : Between;
                if (c == '{')
                    comment_.clear();
                if (c == '(' || c == ')')
                    BetweenTokens(c);
                if (c == '[')
                    --pos_; // read again between tokens: a tag, or the next game
                break;
            }
            ReadTokenRun();
            c = text_[pos_];
            break;
        case Comment:
        case DroppedComment:
        case LineComment: {
            const bool cutShort = state_ != LineComment && commentCut_ == pos_;
            const bool ends = state_ == LineComment ? IsLineEnd(c) : c == '}' || cutShort;
            if (ends) {
                if (state_ != DroppedComment && mode_ != GameReadHeaderOnly && reading_ && game_.current &&
                    !comment_.empty())
                    game_.SetComment(game_.current, comment_, false);
                comment_.clear();
                state_ = Between;
                if (cutShort) {
                    ReportOpenComment();
                    endAtTags_ = true;
                    --pos_; // the '[' is read again between tokens: the next game
                    previous_ = '\n';
                    continue;
                }
            } else {
                TakeCommentRun();
                continue;
            }
            break;
        }
        case Nag:
        case Symbol:
        case OtherToken:
            if (PgnEndsToken(c)) {
                if (state_ == Symbol && reading_ && symbol_ == "--")
                    unenteredMove_ = {game_.current, tree_.Depth()};
                if (state_ != OtherToken && reading_)
                    ApplyAnnotation(symbol_);
                state_ = c == '{' ? Comment : Between;
                comment_.clear();
                if (c == '(' || c == ')')
                    BetweenTokens(c);
            } else if (state_ == Nag ? IsAsciiDigit(c) : state_ == Symbol) {
                if (symbol_.size() < MaxPgnToken)
                    symbol_ += c;
            }
            break;
        }
        previous_ = c;
    }
    // The text ended inside a token or a comment: finish what was open.
    if (state_ == MoveToken)
        FinishMoveToken();
    else if ((state_ == Comment || state_ == LineComment) && mode_ != GameReadHeaderOnly && reading_ &&
             game_.current && !comment_.empty())
        game_.SetComment(game_.current, comment_, false);
    else if ((state_ == Nag || state_ == Symbol) && reading_)
        ApplyAnnotation(symbol_);

endOfGame:
    if (opens_ != closes_) {
        error_ = true;
        char message[512];
        std::snprintf(message, sizeof message,
                      "'%s'\r\n\r\nWarning.\r\nBad PGN formatting detected.\r\nThere are an irregular number of "
                      "variation brackets in game number %d of the collection.\r\nNumbers of '(', ')' are %d %d",
                      fileName_.c_str(), gameNumber_, opens_, closes_);
        // Into the list with the other faults: a box per game would stop the
        // load once for every game of a damaged file.
        AddError(message);
    }
    tree_.CloseAll();
    StoreSkippedText();

    tree_.StandInRootLine();
    if (game_.current)
        game_.DisplayLine(game_.current);
    tree_.SettlePrimary(primarySet_);
    if (mode_ != GameReadMovesOnly) {
        game_.tags = tags_; // a copy is as long as its text; the read one has grown by doubling
    }
    if (mode_ != GameReadHeaderOnly)
        game_.movesParsed = 1;

    // The header ends where the tag section ends, so a renewed header keeps the
    // root's comment and extension lines that follow it.
    std::size_t header = tagSectionEnd_.value_or(gameStart_);
    while (header < pos_ && IsWhite(text_[header]))
        ++header;
    game_.headerLength = tagSectionEnd_ ? header - gameStart_ : 0;

    return {.read = true, .cursor = pos_, .modified = tree_.Modified(), .error = error_};
}

} // namespace

GameReadResult Do_FilePGN(const GameReadRequest& request)
{
    return PGNReader(request).Read();
}
