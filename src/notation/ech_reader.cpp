#include "notation/ech_reader.h"

#include "foundation/byte_find.h"
#include "game/annotations.h"
#include "game/error_list.h"
#include "game/fen_extras.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/tree_builder.h"
#include "game/text_routines.h"
#include "notation/ech_game_start.h"
#include "notation/ech_properties.h"
#include "notation/ech_scanner.h"
#include "notation/fen.h"
#include "rules/variants.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// A decimal value, or none when the value holds no digits or is too large.
std::optional<int> DecimalValue(std::string_view value, int limit)
{
    std::size_t i = 0;
    while (i < value.size() && value[i] == ' ')
        ++i;
    if (i >= value.size() || value[i] < '0' || value[i] > '9')
        return std::nullopt;
    long number = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        number = number * 10 + (value[i] - '0');
        if (number > limit)
            return std::nullopt;
    }
    return int(number);
}

// The bytes of a value that may have to be written otherwise.
constexpr ByteSet WrittenStops{ByteTable("\\]\r"),
                               [](ByteBlock bytes) { return (bytes == '\\') | (bytes == ']') | (bytes == '\r'); }};

// A value as the writer would have written it, for the decoding that comments
// and tags share: a backslash before a ']' that stands inside the value, and
// every lone CR a line end of its own (the decoding drops a CR before an LF).
// Most values need neither and are handed on as they stand.
std::string_view AsWritten(std::string_view value, std::string& scratch)
{
    auto loneCR = [value](std::size_t i) {
        return value[i] == '\r' && (i + 1 == value.size() || value[i + 1] != '\n');
    };
    const char* const end = value.data() + value.size();
    std::size_t i = 0;
    for (;;) {
        i = std::size_t(FindFirstByte(value.data() + i, end, WrittenStops) - value.data());
        if (i >= value.size())
            return value;
        if (value[i] == '\\')
            i = std::min(i + 2, value.size());
        else if (value[i] == ']' || loneCR(i))
            break;
        else
            ++i;
    }
    scratch.assign(value.substr(0, i));
    for (; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\') {
            scratch += c;
            if (i + 1 < value.size())
                scratch += value[++i];
        } else if (c == ']') {
            scratch += "\\]";
        } else {
            scratch += loneCR(i) ? '\n' : c;
        }
    }
    return scratch;
}

// The properties the reader acts on itself; any other name may be a tag.
enum class Prop {
    Black,
    White,
    Comment,
    Game,
    Size,
    StoredPosition,
    Rating,
    View,
    Selected,
    Flipped,
    Captures,
    Diagram,
    Primary,
    Bookmark,
    Result,
    Position,
    Other,
};

// Told apart by their letters, as every property of every move asks.
Prop PropertyOf(std::string_view name)
{
    if (name.size() == 1) {
        switch (name[0]) {
        case 'B': return Prop::Black;
        case 'W': return Prop::White;
        case 'C': return Prop::Comment;
        default: return Prop::Other;
        }
    }
    if (name.size() != 2)
        return Prop::Other;
    const char second = name[1];
    switch (name[0]) {
    case 'G': return second == 'M' ? Prop::Game : Prop::Other;
    case 'S': return second == 'Z' ? Prop::Size : Prop::Other;
    case 'B': return second == 'M' ? Prop::Bookmark : Prop::Other;
    case 'R': return second == 'S' ? Prop::Result : Prop::Other;
    case 'F': return second == 'G' ? Prop::Diagram : second == 'N' ? Prop::Position : Prop::Other;
    case 'X':
        switch (second) {
        case 'N': return Prop::StoredPosition;
        case 'G': return Prop::Rating;
        case 'V': return Prop::View;
        case 'S': return Prop::Selected;
        case 'F': return Prop::Flipped;
        case 'C': return Prop::Captures;
        case 'P': return Prop::Primary;
        default: return Prop::Other;
        }
    default: return Prop::Other;
    }
}

class ECHReader {
public:
    explicit ECHReader(const GameReadRequest& request)
        : game_(request.game), model_(request.game.Model()), mode_(request.mode), text_(request.text),
          fileName_(request.fileName), gameNumber_(request.gameNumber), tree_(request.game, request.board)
    {
    }

    GameReadResult Read(std::size_t cursor);

private:
    void Property(std::string_view name, std::size_t valueStart, std::size_t valueLength);
    void Move(Side colour, std::string_view value);
    void ComposedPosition(const std::string& value);
    // A fault of this game at pos_.
    ReadFault Fault(ReadFaultKind kind, ReadFaultKept kept)
    {
        return {.kind = kind,
                .reader = ReadFaultReader::ECH,
                .kept = kept,
                .game = gameNumber_,
                .line = LineNumber(),
                .file = fileName_};
    }
    void Report(ReadFault fault) { model_.ErrorList.Add(std::move(fault)); }
    // Where the value of `name` from `start` to `end` plainly runs over the
    // start of the next property on a new line: the line end before it, or
    // npos. A comment keeps its line ends whatever follows them.
    std::size_t RunOverAt(std::string_view name, std::size_t start, std::size_t end) const;
    void ReportRunOver(std::string_view name, std::size_t start, std::size_t cut);
    // The game's closing bracket is missing: it ends at pos_, where the next
    // game begins or the text ends.
    void ReportUnclosed();
    // The text ends inside the value that opens at `bracket`: the file was cut short there.
    void ReportCutInValue(std::size_t bracket);
    // The move was refused: the rest of the branch is skipped.
    void StopBranch(std::string_view move)
    {
        StopReading();
        ReadFault fault = Fault(ReadFaultKind::MoveRefused, ReadFaultKept::UpToFault);
        fault.subject = move;
        Report(std::move(fault));
    }
    // The rest of the branch is skipped; its text is kept as a comment of the
    // node where reading stopped once reading resumes.
    void StopReading()
    {
        reading_ = false;
        if (!movesParsed_ || skippedStart_)
            return;
        skippedStart_ = propertyStart_;
        stoppedAt_ = game_.Current();
        game_.MarkUnplacedText();
    }
    void KeepSkippedText(std::size_t end)
    {
        if (skippedStart_ && stoppedAt_ && end > *skippedStart_)
            game_.AddBadPGNComment(stoppedAt_, std::string_view(text_).substr(*skippedStart_, end - *skippedStart_),
                                   end - *skippedStart_, "ECH");
        skippedStart_.reset();
        stoppedAt_ = nullptr;
    }
    // Measured from the start of the game's slice, which a save copies from:
    // text before the opening bracket belongs to the header.
    void SetHeaderLength(std::size_t at)
    {
        if (!headerLength_)
            headerLength_ = at - gameStart_;
    }
    std::size_t LineNumber() { return model_.lineCounter.At(text_, pos_); }
    // At a ')': the header ends here at the latest, and the first one ends the main line.
    void ClosingBracket()
    {
        SetHeaderLength(pos_);
        if (!mainLineEndSet_) {
            mainLineEndSet_ = true;
            mainLineEnd_ = game_.Current();
            mainLineRecord_ = game_.CurrentLine();
        }
    }
    // From where the scanner stands, in a header-only read that enters nothing
    // more, to the end of the game (true) or of the text.
    bool SkipRestOfGame(EchScanner& scanner);
    // The property the scanner took last; true when it ends the game.
    bool PropertyToken(EchScanner& scanner);
    ::EntryType EntryType() const { return capturesGiven_ ? EntryEchWithCaptures : EntryEchWithoutCaptures; }
    // The move with the capture text in move_.captures (empty for a pass or without captures).
    bool Enter(int fromColumn, int fromRow, int toColumn, int toRow);
    // A pass by the side to move: no squares, no captures.
    bool EnterPass()
    {
        move_.captures.clear();
        return Enter(0, 0, 0, 0);
    }

    SGridFrame& game_;
    GameModel& model_;
    const GameReadMode mode_;
    const std::string& text_;
    const std::string& fileName_;
    const int gameNumber_;
    SGridFrame* marked_ = nullptr;

    TreeBuilder tree_;
    EnteredMove move_; // the move being entered, kept so that its text is not made anew for every move
    std::size_t pos_ = 0;
    std::size_t gameStart_ = 0; // where the game's slice starts, before its opening bracket
    std::size_t propertyStart_ = 0;
    bool reading_ = true;
    bool movesParsed_ = true;
    bool noMoveYet_ = true;
    bool capturesGiven_ = false;
    SMoveNode* viewNode_ = nullptr;
    bool reversed_ = false;
    bool primarySet_ = false;
    bool mainLineEndSet_ = false;
    SMoveNode* mainLineEnd_ = nullptr;
    SBranchDetails* mainLineRecord_ = nullptr;
    // Root properties met in header-only mode before an XS[] that turns the
    // reading of moves on: they are applied then, as the game is not read again.
    struct Waiting {
        std::string name;
        std::size_t start, length;
    };
    std::vector<Waiting> waiting_;
    std::optional<std::size_t> headerLength_;
    std::optional<std::size_t> skippedStart_; // where the text skipped after a refused move starts
    SMoveNode* stoppedAt_ = nullptr;
    SSGFDetails tags_;
    std::uint32_t tagsGiven_ = 0; // a bit for each tag the header gave
    std::vector<std::pair<std::string, std::size_t>> unknownNames_;
    std::string unknownVariant_;
    std::size_t unknownVariantAt_ = 0;
};

// Both are said where the game is first read (a load reads it header first),
// not again with its moves.
void ECHReader::ReportUnclosed()
{
    if (mode_ == GameReadMovesOnly)
        return;
    Report(Fault(ReadFaultKind::GameNotClosed,
                 pos_ < text_.size() ? ReadFaultKept::UpToNextGame : ReadFaultKept::UpToEndOfText));
}

void ECHReader::ReportCutInValue(std::size_t bracket)
{
    if (mode_ == GameReadMovesOnly)
        return;
    pos_ = bracket;
    ReadFault fault = Fault(ReadFaultKind::FileEndsInGame, ReadFaultKept::UpToEndOfText);
    fault.extract = ErrorExtract(text_, gameStart_, bracket);
    Report(std::move(fault));
}

std::size_t ECHReader::RunOverAt(std::string_view name, std::size_t start, std::size_t end) const
{
    if (PropertyOf(name) == Prop::Comment)
        return std::string::npos;
    const std::string_view text = text_;
    for (std::size_t i = start; i < end; ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        if (ECHPlainNameAt(text, i + 1, false).bracket < end)
            return i;
    }
    return std::string::npos;
}

void ECHReader::ReportRunOver(std::string_view name, std::size_t start, std::size_t cut)
{
    // A dropped property is not looked at; the header of a game read in two
    // steps was reported when it was read first.
    if (!reading_ || (mode_ == GameReadMovesOnly && !headerLength_))
        return;
    constexpr std::size_t MaxShown = 180;
    ReadFault fault = Fault(ReadFaultKind::PropertyNotClosed, ReadFaultKept::All);
    fault.subject = name;
    fault.extract = text_.substr(start, std::min(cut - start, MaxShown));
    Report(std::move(fault));
}

bool ECHReader::Enter(int fromColumn, int fromRow, int toColumn, int toRow)
{
    move_.fromColumn = fromColumn;
    move_.fromRow = fromRow;
    move_.toColumn = toColumn;
    move_.toRow = toRow;
    return tree_.Enter(move_, EntryType());
}

void ECHReader::Move(Side colour, std::string_view written)
{
    SetHeaderLength(propertyStart_);
    // Blanks inside a move mean nothing; most moves have none and are read
    // where they stand. One look at the letters finds a blank and the colon.
    std::size_t colon = std::string_view::npos;
    bool blank = false;
    for (std::size_t i = 0; i < written.size() && !blank; ++i) {
        blank = written[i] == ' ';
        if (written[i] == ':' && colon == std::string_view::npos)
            colon = i;
    }
    std::string withoutBlanks;
    std::string_view value = written;
    if (blank) {
        withoutBlanks.assign(written);
        std::erase(withoutBlanks, ' ');
        value = withoutBlanks;
        colon = value.find(':');
    }
    if (movesParsed_ && colour != tree_.SideToMove() && !EnterPass()) {
        StopBranch(value);
        return;
    }
    noMoveYet_ = false;
    tree_.SetSideToMove(colour);
    if (!movesParsed_) {
        reading_ = false;
        return;
    }
    if (value.empty()) {
        if (!EnterPass())
            StopBranch(value);
        return;
    }
    // A value too short for four letters is no move: its squares are not read
    // from the characters after it.
    const std::string_view squares(value.data(), std::min(colon, value.size()));
    if (squares.size() < 4) {
        StopBranch(value);
        return;
    }
    auto row = [](char letter) { return ('a' + n - 1) - letter; };
    std::string& captures = move_.captures;
    captures.clear();
    if (capturesGiven_ && colon != std::string_view::npos && !ParseCaptureText(value.substr(colon + 1), captures)) {
        // Only squares are taken from a capture list: anything else would be
        // written back into a file unchecked.
        ReadFault fault = Fault(ReadFaultKind::BadCaptureList, ReadFaultKept::All);
        fault.subject = value;
        Report(std::move(fault));
        captures.clear();
    }
    if (!Enter(squares[0] - 'a', row(squares[1]), squares[2] - 'a', row(squares[3])))
        StopBranch(value);
}

void ECHReader::ComposedPosition(const std::string& value)
{
    if (value.empty())
        return;
    // A position in the header (before its XC[] and before any move or bracket)
    // is the root's own; after it, a composition node of the move text.
    const bool rootPosition = !capturesGiven_ && !headerLength_ && game_.Current() == game_.Root();
    if (!rootPosition) {
        SetHeaderLength(propertyStart_);
        if (!movesParsed_) {
            reading_ = false;
            return;
        }
    }
    tree_.ForgetPositions(); // a position of its own: replays from before it are no longer sure
    FENExtras read;
    const FENResult result = ReadFEN(game_, value, &read);
    if (!result.good) {
        ReadFault fault = Fault(ReadFaultKind::BadFEN, result.fatal ? ReadFaultKept::UpToFault : ReadFaultKept::All);
        fault.subject = result.message;
        fault.extract = ErrorExtract(text_, gameStart_, pos_);
        Report(std::move(fault));
        if (result.fatal) {
            // No node is made for a position that could not be read.
            StopReading();
            return;
        }
    }
    SMoveNode* node = game_.Root();
    if (!rootPosition && !(node = tree_.EnterComposedPosition()))
        return;
    StoreComposition(model_, node, read);
    tree_.TakeComposedPosition(node, read.board, result.side);
    game_.MarkTreeChanged();
}

void ECHReader::Property(std::string_view name, std::size_t valueStart, std::size_t valueLength)
{
    if (!reading_)
        return;
    const Prop kind = PropertyOf(name);
    // Named once per file by the caller; seen here, where every property is read anyway.
    if (kind == Prop::Other && !ECHKnownProperty(name))
        unknownNames_.emplace_back(name, propertyStart_);
    // Comments, stored positions and bookmarks belong to the moves.
    if (!movesParsed_ && (kind == Prop::Comment || kind == Prop::StoredPosition || kind == Prop::Bookmark)) {
        waiting_.push_back({std::string(name), valueStart, valueLength});
        return;
    }
    SMoveNode* node = game_.Current();
    if (kind == Prop::Comment) {
        // Decoded straight from the kept text: a comment is the longest value there is.
        if (valueLength != 0) {
            std::string scratch;
            const std::string_view value = AsWritten(std::string_view(text_.data() + valueStart, valueLength), scratch);
            game_.AddECHComment(node, value, false, value.size());
        }
        return;
    }
    if (kind == Prop::Black || kind == Prop::White) {
        Move(kind == Prop::Black ? Side::Black : Side::White, std::string_view(text_.data() + valueStart, valueLength));
        return;
    }
    // Most values are a tag's: taken where they stand, made a string only where one is kept.
    const std::string_view raw(text_.data() + valueStart, valueLength);
    switch (kind) {
    case Prop::Black:
    case Prop::White: break;   // read above
    case Prop::Comment: break; // taken above
    case Prop::Game:
        if (unknownVariant_.empty() && !VariantOfTagName(raw)) {
            unknownVariant_.assign(raw);
            unknownVariantAt_ = propertyStart_;
        }
        // The moves read so far stand on the variant's board: after one the variant stays.
        if (!noMoveYet_)
            break;
        game_.SetVariantFromTagName(std::string(raw));
        tree_.ForgetPositions();
        // The start layout, unless the game already stands elsewhere.
        tree_.RefreshBoard();
        break;
    case Prop::Size:
        if (DecimalValue(raw, 1000).value_or(-1) != n) {
            ReadFault fault = Fault(ReadFaultKind::BoardSize, ReadFaultKept::All);
            fault.subject = raw.substr(0, std::min<std::size_t>(20, raw.find('\0'))); // shown up to a zero byte
            fault.boardSize = n;
            Report(std::move(fault));
        }
        break;
    case Prop::StoredPosition:
        if (const auto slot = raw.empty() ? std::optional<int>(0) : DecimalValue(raw, 9))
            game_.SetStoredPosition(char('0' + *slot), node);
        break;
    case Prop::Rating: SetAnnotationFromSymbol(model_, node, std::string(raw), false); break;
    case Prop::View: viewNode_ = node; break;
    case Prop::Selected:
        marked_ = &game_;
        game_.SetReadOutcome(true, game_.LazyRead().headerLength);
        if (!movesParsed_) {
            movesParsed_ = true;
            for (const Waiting& property : waiting_)
                Property(property.name, property.start, property.length);
            waiting_.clear();
        }
        break;
    case Prop::Flipped: reversed_ = true; break;
    case Prop::Captures: capturesGiven_ = true; break;
    case Prop::Diagram: node->marks |= MarkPrintDiagram; break;
    case Prop::Primary:
        game_.SetPrimary(node, true);
        primarySet_ = true;
        break;
    case Prop::Bookmark:
        // An empty value is 0: the next free number.
        if (const auto number = raw.empty() ? std::optional<int>(0) : DecimalValue(raw, 999999))
            game_.AddBookmark(node, *number);
        break;
    case Prop::Result:
        if (const GameResult result = ResultAtStartOf(raw); result != GameResult::None)
            SetResultMark(model_, node, result);
        break;
    case Prop::Position: ComposedPosition(std::string(raw)); break;
    case Prop::Other:
        if (mode_ != GameReadMovesOnly) {
            if (const int tag = ECHPropertyTag(name); tag >= 0) {
                std::string scratch;
                const std::string_view value = AsWritten(raw, scratch);
                std::string unescaped = UnescapeText(value, value.size());
                if (tagsGiven_ & (1u << tag)) {
                    // Given twice in the header: the later value is kept, and both are named.
                    ReadFault fault = Fault(ReadFaultKind::RepeatedTag, ReadFaultKept::All);
                    fault.subject = name;
                    fault.dropped = tags_[tag];
                    fault.value = unescaped;
                    fault.extract = ErrorExtract(text_, gameStart_, propertyStart_);
                    Report(std::move(fault));
                }
                tagsGiven_ |= 1u << tag;
                tags_.Set(tag, unescaped);
            }
        }
        break;
    }
}

bool ECHReader::SkipRestOfGame(EchScanner& scanner)
{
    // Brackets in values are skipped with the values; every other one counts.
    std::size_t depth = tree_.Depth();
    bool closed = true;
    for (bool skipping = true; skipping;) {
        const EchToken& token = scanner.NextBracket();
        pos_ = token.start;
        switch (token.kind) {
        case EchToken::Kind::End:
            closed = false;
            skipping = false;
            break;
        case EchToken::Kind::Property:
            if (token.value.ending == ECHValueEnd::AtEndOfText) {
                // A value left open ends the game here.
                ReportCutInValue(token.open);
                pos_ = text_.size();
            } else {
                pos_ = token.value.next;
                ReportUnclosed();
            }
            skipping = false;
            break;
        case EchToken::Kind::Open:
            if (ECHGameStartsAt(text_, pos_)) {
                ReportUnclosed();
                skipping = false;
                break;
            }
            SetHeaderLength(pos_);
            ++depth;
            break;
        case EchToken::Kind::Close:
            ClosingBracket();
            pos_ = token.end;
            skipping = depth-- != 0;
            break;
        case EchToken::Kind::Text: break; // never given by NextBracket
        }
    }
    tree_.ForgetBrackets();
    return closed;
}

bool ECHReader::PropertyToken(EchScanner& scanner)
{
    const std::string_view name = scanner.Name();
    const std::size_t open = scanner.Token().open;
    const ECHValueEnd value = scanner.Token().value;
    propertyStart_ = scanner.Token().start;
    pos_ = open;
    if (value.ending == ECHValueEnd::AtNextGame) {
        // A value that never closed ends where the next game begins, and the game with it.
        ReportRunOver(name, open + 1, value.end);
        Property(name, open + 1, value.end - open - 1);
        pos_ = value.next;
        ReportUnclosed();
        return true;
    }
    // A plain value holds no line end where it could have lost its ']'.
    if (const std::size_t cut = value.plain ? std::string::npos : RunOverAt(name, open + 1, value.end);
        cut != std::string::npos) {
        // The value lost its ']': it ends at its line end, and the property
        // on the next line is read as itself.
        ReportRunOver(name, open + 1, cut);
        Property(name, open + 1, cut - open - 1);
        pos_ = cut;
        scanner.Seek(cut);
        return false;
    }
    if (value.ending == ECHValueEnd::AtEndOfText) {
        // A value left open ends the game here, unread.
        ReportCutInValue(open);
        pos_ = text_.size();
        return true;
    }
    Property(name, open + 1, value.end - open - 1);
    pos_ = value.next;
    return false;
}

GameReadResult ECHReader::Read(std::size_t cursor)
{
    pos_ = cursor;
    if (pos_ >= text_.size())
        return {.cursor = cursor};
    // A game without a property is no game; still, one that more games follow
    // is read as an empty game, so that the games after it are not lost.
    // The moves of a game are read only after its header was: it is a game.
    std::size_t gameEnd = text_.size();
    if (mode_ != GameReadMovesOnly && !ECHHasProperties(text_, pos_, &gameEnd) &&
        text_.find('(', gameEnd) == std::string::npos)
        return {.cursor = cursor};
    movesParsed_ = mode_ != GameReadHeaderOnly;
    tags_.Clear();
    tagsGiven_ = 0;
    gameStart_ = pos_;
    pos_ = text_.find('(', pos_) + 1;

    EchScanner scanner(text_, pos_);
    bool closed = false;
    while (!closed && scanner.Position() < text_.size()) {
        if (!movesParsed_ && !reading_ && !tree_.AnyReturnSaved()) {
            // A header-only read past its first move takes nothing more from the
            // game: only its end is looked for.
            closed = SkipRestOfGame(scanner);
            break;
        }
        const EchToken& token = scanner.Next();
        pos_ = token.start;
        switch (token.kind) {
        case EchToken::Kind::End:
        case EchToken::Kind::Text: pos_ = token.end; break; // name characters no value follows mean nothing
        case EchToken::Kind::Open:
            if (ECHGameStartsAt(text_, pos_)) {
                ReportUnclosed();
                closed = true;
                break;
            }
            SetHeaderLength(pos_);
            tree_.Open(reading_);
            if (!movesParsed_)
                reading_ = false;
            pos_ = token.end;
            break;
        case EchToken::Kind::Close:
            ClosingBracket();
            pos_ = token.end;
            switch (tree_.Close()) {
            case TreeBuilder::Closed::NothingOpen: closed = true; break;
            case TreeBuilder::Closed::NoReturn: break;
            case TreeBuilder::Closed::Returned:
                if (!reading_)
                    KeepSkippedText(pos_ - 1);
                reading_ = true;
                break;
            }
            break;
        case EchToken::Kind::Property: closed = PropertyToken(scanner); break;
        }
    }
    if (!closed)
        ReportUnclosed();
    if (!reading_)
        KeepSkippedText(closed && pos_ > 0 && text_[pos_ - 1] == ')' ? pos_ - 1 : pos_);

    if (reversed_)
        game_.SetShownReversed(true);
    if (mode_ != GameReadMovesOnly) {
        game_.SetReadTags(tags_); // a copy is as long as its text; the read one has grown by doubling
    }
    if (!noMoveYet_ && mainLineEndSet_ && mainLineRecord_) {
        tree_.StandIn(mainLineRecord_);
        bool onLine = false;
        for (const SMoveNode* at = viewNode_; at; at = at->Next())
            onLine = at == mainLineRecord_->last;
        game_.SetCurrent(viewNode_ && onLine ? viewNode_ : mainLineEnd_);
    } else if (tree_.StandInRootLine()) {
        if (viewNode_)
            game_.SetCurrent(viewNode_);
    }
    // Whether a game is read whole at once or header first and moves later, the
    // same text gives the same primary node.
    tree_.SettlePrimary(primarySet_);
    tree_.RefreshBoard();
    game_.SetReadOutcome(movesParsed_, headerLength_.value_or(pos_ - gameStart_));
    return {.read = true,
            .cursor = pos_,
            .modified = tree_.Modified(),
            .marked = marked_,
            .unknownVariant = std::move(unknownVariant_),
            .unknownVariantAt = unknownVariantAt_,
            .unknownNames = std::move(unknownNames_)};
}

} // namespace

GameReadResult Do_FileECH(const GameReadRequest& request) { return ECHReader(request).Read(request.cursor); }

bool ECHKnownProperty(std::string_view name)
{
    // AP names the program that wrote the file: written, read by no one.
    return PropertyOf(name) != Prop::Other || name == "AP" || ECHPropertyTag(name) >= 0;
}
