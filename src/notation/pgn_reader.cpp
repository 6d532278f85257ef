#include "notation/pgn_reader.h"

#include "foundation/ascii.h"
#include "foundation/blank_space.h"
#include "foundation/board_size.h"
#include "game/annotations.h"
#include "game/error_list.h"
#include "game/fen_extras.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/text_routines.h"
#include "game/tree_builder.h"
#include "notation/fen.h"
#include "notation/pgn_scanner.h"
#include "rules/variants.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr int MaxBookmarkNumber = 999999;
// A faulty move is named as the file holds it, so that it can be searched for;
// a run of text that is no move is named by its start.
constexpr std::size_t MaxShownMove = 60;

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

// The number in "[...]" of an extension line, when it holds one no larger than the limit.
std::optional<int> ExtensionNumber(std::string_view line, int limit)
{
    const std::size_t open = line.find('[');
    if (open == std::string_view::npos || open + 1 >= line.size() || !IsAsciiDigit(line[open + 1]))
        return std::nullopt;
    long value = 0;
    for (std::size_t i = open + 1; i < line.size() && IsAsciiDigit(line[i]) && value <= limit; ++i)
        value = value * 10 + (line[i] - '0');
    if (value > limit)
        return std::nullopt;
    return int(value);
}

// Whether the game that starts at `start` has begun its moves and its last move
// or result outside the variations is no result.
bool EndsWithoutResult(std::string_view text, std::size_t start)
{
    using Kind = PgnToken::Kind;
    PgnScanner scanner(text, start);
    std::size_t depth = 0;
    bool result = false;
    for (;;) {
        const PgnToken& token = scanner.Next();
        switch (token.kind) {
        case Kind::End:
        case Kind::NextGame: return scanner.MovesBegun() && !result;
        case Kind::Open: ++depth; break;
        case Kind::Close: depth -= depth > 0 ? 1 : 0; break;
        case Kind::Move:
        case Kind::Result:
            if (depth == 0)
                result = token.kind == Kind::Result;
            break;
        default: break;
        }
    }
}

// Builds a game from the tokens of its PGN text: the tags, the moves through
// TreeBuilder, the brackets, comments, annotations and extension lines.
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
    // What one token does; false when the game ends at it.
    bool Take(const PgnToken& token);
    void TagPair(std::string_view name, const std::string& value);
    void ExtensionLine(std::string_view line);
    void OpenBracket();
    void CloseBracket(std::size_t at);
    void Comment(const PgnToken& token);
    void MoveToken(const PgnToken& token);
    void Result(std::string_view word);
    void EnterMoveToken(std::string_view token, std::string_view captures, std::string_view annotation);
    // The move token being entered as the file holds it, without a move number glued to it.
    std::string_view WrittenMove() const;
    // The move token was refused: reading stops for the rest of its line.
    void StopReading();
    void ApplyAnnotation(std::string_view text);
    // Keeps the text skipped since the refused move, up to `end`, as a comment where reading stopped.
    void StoreSkippedText(std::size_t end);
    // A header-only read that has met its first move enters nothing more: the
    // rest of the game is only looked through for its end and its brackets.
    bool CanSkipRestOfGame() const
    {
        return mode_ == GameReadHeaderOnly && !reading_ && scanner_->MovesBegun() && !tree_.AnyReturnSaved();
    }
    void SkipRestOfGame();
    void FinishGame();

    // A fault of this game at pos_, with the extract and the tags read so far.
    ReadFault Fault(ReadFaultKind kind, ReadFaultKept kept);
    void ReportFEN(const std::string& fenMessage, bool fatal);
    void ReportCaptures();
    // The game's moves or tags run to the end of a file that ends without a result or a line end.
    void ReportCutShort();
    // A file (not pasted text, which often ends so) whose last line has no line end.
    bool EndsWithoutLineEnd() const { return !fileName_.empty() && !text_.empty() && !IsLineEnd(text_.back()); }
    void ReportBrokenTag(const PgnToken& token);
    void ReportOpenComment();
    void ReportTagsOnlyGameEnded(const PgnToken& token);
    // A token that is none the reader takes, said where its part of the game is read.
    void ReportSkippedText(const PgnToken& token);
    // A tag given a second time in the game's tags: the later value is kept, and both are named.
    void NoteRepeatedTag(const PgnToken& token);
    bool StoresComments() const { return mode_ != GameReadHeaderOnly && reading_ && game_.Current(); }

    SGridFrame& game_;
    GameModel& model_;
    Board& board_;
    const GameReadMode mode_;
    const std::string& fileName_;
    const std::string& text_;
    // Where the token being taken stands for a fault (a move token's end, a
    // tag value's quote, a comment's cut), and at the end where the game ends.
    std::size_t pos_;
    const int gameNumber_;
    TreeBuilder tree_;
    std::optional<PgnScanner> scanner_; // made where the game begins

    std::size_t gameStart_ = 0;
    bool reading_ = true;
    std::string unknownVariant_;
    std::size_t unknownVariantAt_ = 0;
    bool primarySet_ = false;
    std::string comment_; // the comment being stored, kept so that its room is not made anew for each
    EnteredMove move_;    // the move being entered, kept so that its text is not made anew for every move
    int opens_ = 0, closes_ = 0;
    // Where "--" stood for a move that was not entered (the writer's mark of a
    // position composed inside a line): the node and the bracket depth.
    struct UnenteredMove {
        const SMoveNode* node = nullptr;
        std::size_t depth = 0;
    } unenteredMove_;
    std::optional<std::size_t> skippedStart_;
    SMoveNode* stoppedAt_ = nullptr;
    std::pair<std::size_t, std::size_t> moveToken_{}; // where the move token being entered begins and ends
    std::optional<std::size_t> tagSectionEnd_;
    bool cutInTag_ = false; // the text ends inside a tag pair
    SSGFDetails tags_;
};

GameReadResult PGNReader::Read()
{
    pos_ = PastBlankSpace(text_, pos_);
    if (pos_ >= text_.size())
        return {.cursor = pos_};
    gameStart_ = pos_;
    scanner_.emplace(text_, pos_);
    tags_.Clear();

    for (;;) {
        if (CanSkipRestOfGame()) {
            SkipRestOfGame();
            break;
        }
        if (!Take(scanner_->Next()))
            break;
    }
    pos_ = scanner_->Position();
    FinishGame();
    return {.read = true,
            .cursor = pos_,
            .modified = tree_.Modified(),
            .unknownVariant = std::move(unknownVariant_),
            .unknownVariantAt = unknownVariantAt_};
}

bool PGNReader::Take(const PgnToken& token)
{
    using Kind = PgnToken::Kind;
    switch (token.kind) {
    case Kind::End: return false;
    case Kind::NextGame:
        if (token.undecided)
            ReportTagsOnlyGameEnded(token);
        return false;
    case Kind::TagPair:
        pos_ = token.valueQuote;
        if (token.hasValue) {
            NoteRepeatedTag(token);
            TagPair(scanner_->Name(), scanner_->Value());
        }
        if (token.sectionEnd)
            tagSectionEnd_ = token.sectionEnd;
        if (!token.closingQuote || !token.closingBracket)
            ReportBrokenTag(token);
        break;
    case Kind::Extension: ExtensionLine(scanner_->Text()); break;
    case Kind::MoveNumber:
    case Kind::Move:
    case Kind::Result:
        if (reading_)
            skippedStart_ = token.start;
        MoveToken(token);
        break;
    case Kind::Comment: Comment(token); break;
    case Kind::Nag:
    case Kind::Symbol: ApplyAnnotation(scanner_->Text()); break;
    case Kind::NoMove:
        if (reading_)
            unenteredMove_ = {game_.Current(), tree_.Depth()};
        break;
    case Kind::Open: OpenBracket(); break;
    case Kind::Close: CloseBracket(token.start); break;
    case Kind::Other: ReportSkippedText(token); break;
    }
    return true;
}

void PGNReader::TagPair(std::string_view name, const std::string& value)
{
    if (mode_ != GameReadMovesOnly) {
        for (const auto& slot : ReadTags)
            if (name == slot.name)
                tags_.Set(slot.tag, value);
        if (name == "VARIANT") {
            if (!VariantOfTagName(value) && unknownVariant_.empty()) {
                unknownVariant_ = value;
                unknownVariantAt_ = pos_;
            }
            game_.SetVariantFromTagName(value);
            tree_.ForgetPositions();
            // A composed root keeps its board whatever the variant.
            if (!GetComposition(model_, game_.Root()))
                game_.Rules().GetStartPosition(board_);
        }
    }
    if (name == "FEN" && game_.Current()) {
        const FENResult read = ReadFEN(game_, value);
        tree_.ForgetPositions();
        if (!read.good)
            ReportFEN(read.message, read.fatal);
        if (read.fatal) {
            reading_ = false;
            if (mode_ != GameReadHeaderOnly)
                game_.MarkUnplacedText();
        } else if (read.extras) {
            tree_.TakeComposedPosition(game_.Current(), read.extras->board, read.side);
        }
    }
}

void PGNReader::ExtensionLine(std::string_view line)
{
    SMoveNode* node = game_.Current();
    if (!reading_ || !node)
        return;
    if (line.starts_with("%FG[]")) {
        node->marks |= MarkPrintDiagram;
    } else if (line.starts_with("%XF[]")) {
        game_.SetShownReversed(true);
    } else if (line.starts_with("%XP[]")) {
        game_.SetPrimary(node, true);
        primarySet_ = true;
    } else if (line.starts_with("%BM[") && mode_ != GameReadHeaderOnly) {
        // 0 asks for the next free number; the bound keeps that number in range.
        if (auto value = ExtensionNumber(line, MaxBookmarkNumber))
            game_.AddBookmark(node, *value);
    } else if (line.starts_with("%XN[") && mode_ != GameReadHeaderOnly) {
        if (auto value = ExtensionNumber(line, 9))
            game_.SetStoredPosition(char('0' + *value), node);
    }
}

void PGNReader::OpenBracket()
{
    ++opens_;
    // A variation after a move stands in for that move. After "--" no move
    // was entered: the variation stands in for the missing one and starts
    // from the current node, played by the side whose turn it is there.
    if (reading_ && unenteredMove_.node && unenteredMove_.node == game_.Current() &&
        unenteredMove_.depth == tree_.Depth())
        tree_.Open(reading_);
    else
        tree_.OpenTakingBack(reading_);
}

void PGNReader::CloseBracket(std::size_t at)
{
    ++closes_;
    if (tree_.Close() != TreeBuilder::Closed::Returned)
        return;
    if (!reading_)
        StoreSkippedText(at);
    reading_ = true;
}

void PGNReader::Comment(const PgnToken& token)
{
    // A comment between tokens after a node that already has a continuation
    // (a variation returned to it) is not the node's.
    const bool dropped = token.betweenTokens && game_.Current() && game_.Current()->Next();
    if (!dropped && StoresComments()) {
        comment_.clear();
        AppendPgnCommentText(scanner_->Text(), comment_);
        if (!comment_.empty())
            game_.SetComment(game_.Current(), comment_, false);
    }
    if (token.cut) {
        pos_ = token.end;
        ReportOpenComment();
    }
}

void PGNReader::MoveToken(const PgnToken& token)
{
    pos_ = token.end;
    if (token.kind == PgnToken::Kind::MoveNumber || !reading_)
        return;
    std::string_view word = scanner_->Word();
    if (token.kind == PgnToken::Kind::Result) {
        Result(word);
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
    if (std::none_of(word.begin(), word.end(), IsAsciiLetter))
        return;
    moveToken_ = {token.start, token.end};
    EnterMoveToken(word, scanner_->Captures(), annotation);
}

void PGNReader::Result(std::string_view word)
{
    if (game_.Current()) {
        if (word == "10")
            SetResultMark(model_, game_.Current(), GameResult::BlackWins);
        else if (word == "01")
            SetResultMark(model_, game_.Current(), GameResult::WhiteWins);
        else if (word != "*")
            SetResultMark(model_, game_.Current(), GameResult::Draw);
    }
    if (!primarySet_) {
        game_.SetPrimary(game_.Current(), game_.PrimaryChosen());
        primarySet_ = true;
    }
}

void PGNReader::EnterMoveToken(std::string_view token, std::string_view captures, std::string_view annotation)
{
    std::size_t end = token.size();
    EnteredMove& move = move_;
    const std::optional<PgnSquare> to = PgnSquareFromEnd(token, end);
    const std::optional<PgnSquare> from = to ? PgnSquareFromEnd(token, end) : std::nullopt;
    if (!from) {
        StopReading();
        return;
    }
    move.fromColumn = from->column;
    move.fromRow = n - from->number;
    move.toColumn = to->column;
    move.toRow = n - to->number;
    // Only squares are taken from a capture list: anything else would be
    // written back into a file unchecked.
    if (!ParseCaptureText(captures, move.captures)) {
        ReportCaptures();
        move.captures.clear();
    }
    if (!tree_.Enter(move, EntryPgn)) {
        StopReading();
        return;
    }
    // A move after "--" at the same depth: "--" stood for no move of a variation to follow.
    if (unenteredMove_.depth == tree_.Depth())
        unenteredMove_.node = nullptr;
    if (!annotation.empty())
        ApplyAnnotation(annotation);
}

void PGNReader::ApplyAnnotation(std::string_view text)
{
    SMoveNode* node = game_.Current();
    if (!node || !reading_)
        return;
    SetAnnotationFromSymbol(model_, node, std::string(text), true);
}

void PGNReader::StoreSkippedText(std::size_t end)
{
    if (reading_ || !model_.badContinuation || mode_ == GameReadHeaderOnly || !skippedStart_ || !stoppedAt_)
        return;
    const std::size_t start = *skippedStart_;
    end = std::min(end, text_.size());
    if (end > start)
        game_.AddBadPGNComment(stoppedAt_, std::string_view(text_).substr(start, end - start), end - start);
    skippedStart_.reset();
}

void PGNReader::SkipRestOfGame()
{
    const PgnSkipped skipped = scanner_->SkipRestOfGame();
    opens_ += skipped.opens;
    closes_ += skipped.closes;
    if (skipped.cut) {
        pos_ = scanner_->Position();
        ReportOpenComment();
    }
}

void PGNReader::FinishGame()
{
    if (opens_ != closes_) {
        // Into the list with the other faults: a box per game would stop the
        // load once for every game of a damaged file.
        model_.ErrorList.Add({.kind = ReadFaultKind::UnbalancedBrackets, .game = gameNumber_, .file = fileName_,
                              .opens = opens_, .closes = closes_});
    }
    if (mode_ != GameReadMovesOnly && pos_ >= text_.size() && EndsWithoutLineEnd() &&
        (cutInTag_ || EndsWithoutResult(text_, gameStart_)))
        ReportCutShort();
    tree_.CloseAll();
    StoreSkippedText(pos_);

    tree_.StandInRootLine();
    if (game_.Current())
        game_.DisplayLine(game_.Current());
    tree_.SettlePrimary(primarySet_);
    if (mode_ != GameReadMovesOnly)
        game_.SetReadTags(tags_); // a copy is as long as its text; the read one has grown by doubling
    // The header ends where the tag section ends, so a renewed header keeps the
    // root's comment and extension lines that follow it.
    std::size_t header = tagSectionEnd_.value_or(gameStart_);
    for (std::size_t blank; header < pos_ && (blank = BlankAt(text_, header)) != 0;)
        header += blank;
    header = std::min(header, pos_);
    game_.SetReadOutcome(mode_ != GameReadHeaderOnly || game_.MovesParsed(), tagSectionEnd_ ? header - gameStart_ : 0);
}

ReadFault PGNReader::Fault(ReadFaultKind kind, ReadFaultKept kept)
{
    ReadFault fault{.kind = kind, .kept = kept, .game = gameNumber_, .line = model_.lineCounter.At(text_, pos_),
                    .file = fileName_};
    fault.extract = ErrorExtract(text_, gameStart_, pos_);
    fault.event = tags_[SSGFDetails::Event];
    fault.white = tags_[SSGFDetails::White];
    fault.black = tags_[SSGFDetails::Black];
    return fault;
}

void PGNReader::ReportFEN(const std::string& fenMessage, bool fatal)
{
    ReadFault fault = Fault(ReadFaultKind::BadFEN, fatal ? ReadFaultKept::UpToFault : ReadFaultKept::All);
    fault.subject = fenMessage;
    model_.ErrorList.Add(std::move(fault));
}

std::string_view PGNReader::WrittenMove() const
{
    std::string_view written = std::string_view(text_).substr(moveToken_.first, moveToken_.second - moveToken_.first);
    if (const std::size_t dot = written.rfind('.'); dot != std::string_view::npos)
        written.remove_prefix(dot + 1);
    return written.substr(0, MaxShownMove);
}

void PGNReader::StopReading()
{
    // The rest of this line is skipped: later moves would be entered at the wrong node.
    reading_ = false;
    stoppedAt_ = game_.Current();
    if (mode_ != GameReadHeaderOnly)
        game_.MarkUnplacedText();
    ReadFault fault = Fault(ReadFaultKind::MoveRefused, ReadFaultKept::UpToFault);
    fault.subject = WrittenMove();
    model_.ErrorList.Add(std::move(fault));
}

void PGNReader::ReportCaptures()
{
    ReadFault fault = Fault(ReadFaultKind::BadCaptureList, ReadFaultKept::All);
    fault.subject = WrittenMove();
    model_.ErrorList.Add(std::move(fault));
}

void PGNReader::ReportCutShort()
{
    // Said where the game is first read (a load reads it header first), not again with its moves.
    model_.ErrorList.Add(Fault(ReadFaultKind::FileEndsInGame, ReadFaultKept::UpToEndOfText));
}

void PGNReader::ReportBrokenTag(const PgnToken& token)
{
    // Said where the tags are read, not again when the moves are read on their own.
    if (mode_ == GameReadMovesOnly)
        return;
    // A file that ends inside the pair was cut short: the game's end says so.
    if (token.end >= text_.size() && EndsWithoutLineEnd()) {
        cutInTag_ = true;
        return;
    }
    pos_ = token.start;
    ReadFault fault = Fault(ReadFaultKind::BrokenTag, ReadFaultKept::All);
    fault.subject = scanner_->WrittenName();
    fault.tagBreak = !token.hasValue        ? TagBreak::Value
                     : token.closingBracket ? TagBreak::ClosingQuote
                     : token.closingQuote   ? TagBreak::ClosingBracket
                                            : TagBreak::ClosingQuoteAndBracket;
    if (token.hasValue)
        fault.value = scanner_->Value();
    model_.ErrorList.Add(std::move(fault));
}

void PGNReader::ReportOpenComment()
{
    model_.ErrorList.Add(Fault(ReadFaultKind::OpenComment, ReadFaultKept::UpToNextGame));
}

void PGNReader::ReportTagsOnlyGameEnded(const PgnToken& token)
{
    // Said where the tags are read, not again when the moves are read on their own.
    if (mode_ == GameReadMovesOnly)
        return;
    pos_ = token.start;
    const std::size_t nameStart = token.start + 1;
    const std::size_t nameEnd = std::min(text_.find('"', nameStart), text_.size());
    ReadFault fault = Fault(ReadFaultKind::TagsOnlyGameEnded, ReadFaultKept::All);
    std::string_view name = std::string_view(text_).substr(nameStart, std::min(nameEnd - nameStart, MaxShownMove));
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
        name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.remove_suffix(1);
    fault.subject = name;
    model_.ErrorList.Add(std::move(fault));
}

void PGNReader::ReportSkippedText(const PgnToken& token)
{
    if (scanner_->MovesBegun() ? mode_ == GameReadHeaderOnly : mode_ == GameReadMovesOnly)
        return;
    pos_ = token.start;
    ReadFault fault = Fault(ReadFaultKind::SkippedText, ReadFaultKept::All);
    fault.subject = std::string_view(text_).substr(token.start, std::min(token.end - token.start, MaxShownMove));
    model_.ErrorList.Add(std::move(fault));
}

void PGNReader::NoteRepeatedTag(const PgnToken& token)
{
    if (mode_ == GameReadMovesOnly || !token.repeatedAt)
        return;
    // The value given before is read again from its pair: a repeat is rare, a copy of every value is not.
    PgnScanner earlier(text_, *token.repeatedAt);
    (void)earlier.Next();
    pos_ = token.start;
    ReadFault fault = Fault(ReadFaultKind::RepeatedTag, ReadFaultKept::All);
    fault.subject = scanner_->WrittenName().substr(0, MaxShownMove);
    fault.dropped = earlier.Value();
    fault.value = scanner_->Value();
    model_.ErrorList.Add(std::move(fault));
    pos_ = token.valueQuote;
}

} // namespace

GameReadResult Do_FilePGN(const GameReadRequest& request)
{
    return PGNReader(request).Read();
}
