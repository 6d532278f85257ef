#include "notation/pgn_writer.h"

#include "foundation/ascii.h"

#include "foundation/build_identity.h"
#include "game/annotations.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/position_step.h"
#include "game/tree_walk.h"
#include "notation/diagram_text.h"
#include "notation/fen.h"
#include "notation/writer_text.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct PGNTagName {
    int tag;
    std::string_view opening; // the tag pair up to its value
};

constexpr PGNTagName PGNTags[] = {
    {SSGFDetails::Event, "[Event \""},       {SSGFDetails::EventDate, "[EventDate \""},
    {SSGFDetails::Site, "[Site \""},         {SSGFDetails::Date, "[Date \""},
    {SSGFDetails::Round, "[Round \""},       {SSGFDetails::Black, "[Black \""},
    {SSGFDetails::White, "[White \""},       {SSGFDetails::Result, "[Result \""},
    {SSGFDetails::Board, "[Board \""},       {SSGFDetails::TimeControl, "[TimeControl \""},
    {SSGFDetails::WhiteELO, "[WhiteELO \""}, {SSGFDetails::BlackELO, "[BlackELO \""},
    {SSGFDetails::Opening, "[Opening \""},   {SSGFDetails::ECO, "[ECO \""},
};

// A result on a columned main line ends fifteen characters into its own line.
constexpr std::size_t ColumnedResultWidth = 15;
// The move with its capture list, and the suffixes after their blanks, fill
// at least this much of a columned main line each.
constexpr std::ptrdiff_t ColumnWidth = 6;

// The most a rating's or an assessment's suffix takes, as a symbol or a NAG with its blank.
template <class Row, std::size_t Rows>
constexpr std::size_t LongestSuffix(const Row (&table)[Rows])
{
    std::size_t longest = 0;
    for (const Row& row : table)
        longest = std::max({longest, row.pgnSymbol.size(), 1 + row.nag.size()});
    return longest;
}
constexpr std::size_t SuffixesRoom = LongestSuffix(RatingTable) + LongestSuffix(AssessmentTable);
// The most a move's text takes without its capture list: a line break, the
// columned move number ("\r\n " "  123" "...              ", eleven
// characters for the number at most), a chess piece's letter with its
// disambiguation and two squares, the padding in front, three blanks, the
// suffixes and the padding behind.
constexpr std::size_t MoveTextRoom = 2 + (3 + 11 + 17) + 8 + std::size_t(ColumnWidth) + 3 + SuffixesRoom + 3;
// The moves put together before they are appended to the output take this
// much room at least; a game's main line often fits.
constexpr std::size_t MovesRoom = 1024;

// "c3": the column letter and the row counted from the bottom (at most two
// digits), put at `at`; returns the end.
char* PutPGNSquare(char* at, int square)
{
    *at++ = char('a' + ColumnOf(square));
    const int row = n - RowOf(square);
    if (row >= 10)
        *at++ = char('0' + row / 10);
    *at++ = char('0' + row % 10);
    return at;
}

// Whether a chess piece on `from` reaches `to` by its own moves over this board.
bool ChessReaches(const Board& board, std::uint8_t piece, int from, int to)
{
    const int dx = ColumnOf(to) - ColumnOf(from), dy = RowOf(to) - RowOf(from);
    if (dx == 0 && dy == 0)
        return false;
    if (piece & PieceKnight)
        return (std::abs(dx) == 1 && std::abs(dy) == 2) || (std::abs(dx) == 2 && std::abs(dy) == 1);
    const bool straight = dx == 0 || dy == 0;
    const bool diagonal = std::abs(dx) == std::abs(dy);
    const bool allowed = (piece & PieceQueen) ? (straight || diagonal) : (piece & PieceRook) ? straight : diagonal;
    return allowed && !PathBlocked(board, ColumnOf(from), RowOf(from), ColumnOf(to), RowOf(to));
}

// The short form's chess disambiguation: the from column, else the from row,
// else both, when another piece of the same kind reaches the target.
char* PutPGNDisambiguation(char* at, const Board& before, int from, int to)
{
    const std::uint8_t piece = before[from];
    bool other = false, sameColumn = false, sameRow = false;
    for (int square = 0; square < SquareCount; ++square) {
        if (square == from || before[square] != piece || !ChessReaches(before, piece, square, to))
            continue;
        other = true;
        sameColumn |= ColumnOf(square) == ColumnOf(from);
        sameRow |= RowOf(square) == RowOf(from);
    }
    if (!other)
        return at;
    if (!sameColumn) {
        *at++ = char('a' + ColumnOf(from));
        return at;
    }
    char* const square = at;
    at = PutPGNSquare(at, from);
    if (sameRow)
        return at;
    // The row alone: the square's digits moved over its column letter.
    std::copy(square + 1, at, square);
    return at - 1;
}

// The move as one token: at most a piece letter, a disambiguation, two squares
// and a separator (eight characters), put at `end`; returns the end.
char* PutPGNMove(char* end, const Board& before, const SMoveNode* node, const PGNExportOptions& options)
{
    const std::uint8_t piece = before[node->from];
    const bool captureSquare = before[node->to] != 0;
    const char letter = PieceKindLetter(piece);
    if (IsShort(options.format)) {
        if (letter) {
            *end++ = letter;
            if (!(piece & PieceKing))
                end = PutPGNDisambiguation(end, before, node->from, node->to);
            if (captureSquare)
                *end++ = 'x';
        }
    } else {
        if (letter)
            *end++ = letter;
        end = PutPGNSquare(end, node->from);
        *end++ = letter && captureSquare ? 'x' : '-';
    }
    return PutPGNSquare(end, node->to);
}

// ":e6,f5": the letter pairs of a stored capture list with their rows as
// numbers (at most two characters for each letter), put at `at`; returns the end.
char* PutPGNCaptures(char* at, std::string_view captures)
{
    *at++ = ':';
    bool first = true;
    ForEachCapturePair(captures, [&at, &first](char column, char row) {
        if (!first)
            *at++ = ',';
        first = false;
        *at++ = column;
        at = PutDecimal(at, row - 'a' + 1);
    });
    return at;
}

// The comment element of a comment's text.
void AppendPGNComment(std::string& file, std::string_view text, bool mainLine, const PGNExportOptions& options)
{
    // The reader drops blanks and line ends before a comment, every space
    // character after it, and keeps no empty comment: they are not written,
    // so the text reads back as written.
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos)
        return;
    text.remove_prefix(start);
    while (!text.empty() && IsAsciiSpace(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return;
    if (mainLine && IsColumned(options.format))
        file += "\r\n\r\n";
    file += " {";
    // Braces would end the comment or open another: they are written as
    // brackets. Each kind is looked for on its own, a long run at a time.
    std::size_t run = 0; // the first byte not yet written
    std::size_t open = text.find('{'), close = text.find('}');
    while (open != std::string_view::npos || close != std::string_view::npos) {
        const std::size_t brace = std::min(open, close);
        file.append(text.data() + run, brace - run);
        run = brace + 1;
        if (brace == open) {
            file += '[';
            open = text.find('{', run);
        } else {
            file += ']';
            close = text.find('}', run);
        }
    }
    file.append(text.data() + run, text.size() - run);
    file += options.oneLine ? "}" : "}\r\n";
}

// A move, then its alternatives' variations, then the moves after it.
class LineWriter final : public TreeVisitor {
public:
    LineWriter(const SGridFrame& game, std::string& file, const PGNExportOptions& options, int count,
               std::string_view pieceInitials)
        : game_(game), model_(game.Model()), out_(file), options_(options), count_(count), pieceInitials_(pieceInitials)
    {
    }

    // Writes the line from `start` with its variations; gives the number of
    // moves on the output line it ends on.
    int Write(const SMoveNode* start);

    WalkStep BeginVariation(const WalkLine& walkLine) override;
    WalkStep Node(SMoveNode* node, const WalkLine&) override;
    void EndVariation(const WalkLine&, SMoveNode*) override;

private:
    // One line being written, the start line or a variation.
    struct OpenLine {
        const SMoveNode* start;
        const SMoveNode* last = nullptr; // the node written last
        bool main, columned;
        bool needNumber = true;
        bool resultWritten = false;
        Board before;      // the position after `last`
        int ply;           // the ply of `last`
        Board atJunction;
        int plyAtJunction = 0;
    };
    OpenLine Open(const SMoveNode* start, const Board& before, int ply) const;
    void WriteNode(OpenLine& line, const SMoveNode* node, int& count);
    void ExtensionLines(const SMoveNode* node, bool isRoot, int& count, bool& needNumber);
    void WriteMove(OpenLine& line, const SMoveNode* node, int& count);
    // The rating and the assessment, as NAGs or symbols (SuffixesRoom characters), put at `at`; returns the end.
    char* PutSuffixes(char* at, const SMoveNode* node) const
    {
        if (const RatingTexts* rating = TextsOf(GetMoveRating(model_, node)))
            at = PutSuffix(at, rating->pgnSymbol, rating->nag);
        if (const AssessmentTexts* assessment = TextsOf(GetAssessment(model_, node)))
            at = PutSuffix(at, assessment->pgnSymbol, assessment->nag);
        return at;
    }
    char* PutSuffix(char* at, std::string_view symbol, std::string_view nag) const
    {
        if (options_.symbols)
            return PutText(at, symbol);
        *at++ = ' ';
        return PutText(at, nag);
    }
    void StartOwnLine(int count)
    {
        if (count > 0)
            File() += "\r\n";
    }
    // Appends the moves put together so far to the output.
    void AppendMoves()
    {
        out_.append(moves_.data(), movesEnd_);
        movesEnd_ = 0;
    }
    // The output, for any text but a move's: the moves put together before it
    // are appended first.
    std::string& File()
    {
        if (movesEnd_ > 0)
            AppendMoves();
        return out_;
    }

    const SGridFrame& game_;
    GameModel& model_;
    std::string& out_;
    const PGNExportOptions& options_;
    int count_; // the moves on the current output line
    const std::string pieceInitials_; // the diagrams' letters
    std::vector<OpenLine> open_;
    Board startBefore_;
    int startPly_ = 0;
    std::string captures_; // the stored capture list of the node being written
    // The texts of the moves written since the last other text, put together
    // one after the other up to `movesEnd_`: most moves follow a move, and
    // are appended to the output with it.
    std::string moves_;
    std::size_t movesEnd_ = 0;
};

void LineWriter::ExtensionLines(const SMoveNode* node, bool isRoot, int& count, bool& needNumber)
{
    // Each line starts on a line of its own; `text` is written first, the rest by `more`.
    auto line = [&](const char* text, auto more) {
        StartOwnLine(count);
        File() += text;
        more();
        count = 0;
        needNumber = true;
    };
    const auto nothing = [] {};
    // The reader takes the reversed view from its line; without it the diagrams,
    // drawn as the game is shown, would not read back as written.
    if (isRoot && game_.ShownReversed())
        line("%XF[]\r\n", nothing);
    if (node->marks & MarkPrintDiagram)
        line("%FG[]\r\n", [&] { DiagramOfNode(pieceInitials_, game_, node, DiagramStyleAscii, true, false, File()); });
    auto numbered = [&](const char* name, int number) {
        line(name, [&] {
            AppendDecimal(File(), number);
            File() += "]\r\n";
        });
    };
    if (const std::optional<int> number = game_.GetBookmarkNumber(node))
        numbered("%BM[", *number);
    if (const int slot = game_.StoredPositionSlot(node); slot >= 0)
        numbered("%XN[", slot);
    // At the root only when moves follow: without the line, the result token
    // would make the last move the primary node when the text is read back.
    if (game_.Primary() == node && (!isRoot || node->Next()))
        line("%XP[]\r\n", nothing);
}

LineWriter::OpenLine LineWriter::Open(const SMoveNode* start, const Board& before, int ply) const
{
    OpenLine line{};
    line.start = start;
    line.main = start == game_.Root();
    line.columned = line.main && IsColumned(options_.format);
    line.before = before;
    line.ply = ply;
    return line;
}

// The move number or the blanks before the move, the move with its capture
// list and its suffixes.
void LineWriter::WriteMove(OpenLine& line, const SMoveNode* node, int& count)
{
    line.ply = StepPly(model_, node, line.ply);
    const bool columned = line.columned;
    const bool composition = (node->marks & MarkComposition) != 0;
    const bool blackNumber =
        (!WhiteMoved(node) && !composition) || (composition && node->Prev() && WhiteMoved(node->Prev()));
    const bool captures = GetCaptureList(model_, node, captures_);
    // Put together behind the moves before it, with room for the longest
    // text the move may take.
    if (const std::size_t room = MoveTextRoom + (captures ? 2 * captures_.size() : 0);
        moves_.size() - movesEnd_ < room) {
        AppendMoves();
        moves_.resize(std::max(room, MovesRoom));
    }
    char* const text = moves_.data() + movesEnd_;
    char* end = text;

    if (blackNumber || line.needNumber) {
        // A composition stands where the move its position awaits would stand:
        // its number is the one its own move number gives.
        const int m = composition ? (line.ply + 2) / 2 : (line.ply + 1) / 2;
        const int breakAt = MovesPerLine(options_.format);
        if (breakAt && !options_.oneLine && count >= breakAt) {
            end = PutText(end, "\r\n");
            count = 0;
        }
        // Each text of a length of its own, which the copy knows.
        if (columned) {
            end = PutText(end, "\r\n ");
            end = PutDecimal(end, m, 5);
            end = blackNumber ? PutText(end, ".  ") : PutText(end, "...              ");
        } else {
            *end++ = ' ';
            end = PutDecimal(end, m);
            end = blackNumber ? PutText(end, ". ") : PutText(end, "... ");
        }
    } else {
        end = columned ? PutText(end, "  ") : PutText(end, " ");
    }
    line.needNumber = false;

    // On a columned main line the move with its capture list is padded in
    // front, and the suffixes after three blanks are padded behind, to the
    // column's width each.
    char* const move = end;
    end = composition ? PutText(end, "--") : PutPGNMove(end, line.before, node, options_);
    if (captures)
        end = PutPGNCaptures(end, captures_);
    ++count;
    if (columned) {
        if (const std::ptrdiff_t padding = ColumnWidth - (end - move); padding > 0) {
            std::copy_backward(move, end, end + padding);
            std::fill_n(move, padding, ' ');
            end += padding;
        }
        char* const suffixes = end;
        end = PutText(end, "   ");
        end = PutSuffixes(end, node);
        while (end - suffixes < ColumnWidth)
            *end++ = ' ';
    } else {
        end = PutSuffixes(end, node);
    }
    assert(end <= moves_.data() + moves_.size());
    movesEnd_ = std::size_t(end - moves_.data());
    StepPosition(model_, line.before, node);
}

void LineWriter::WriteNode(OpenLine& line, const SMoveNode* node, int& count)
{
    const bool isRoot = node == game_.Root();
    const bool variations =
        options_.variations && node != line.start && node->Prev() && (node->Prev()->flags & FlagJunction);
    // The alternatives of this node start from the position before it.
    if (variations) {
        line.atJunction = line.before;
        line.plyAtJunction = line.ply;
    }
    if (!isRoot)
        WriteMove(line, node, count);

    if (options_.extensions)
        ExtensionLines(node, isRoot, count, line.needNumber);
    // The root's rating and assessment would be lost otherwise; after its
    // extension lines, which must begin their own lines.
    if (isRoot) {
        char suffixes[SuffixesRoom];
        File().append(suffixes, PutSuffixes(suffixes, node));
    }
    if (const auto comment = GetComment(model_, node)) {
        AppendPGNComment(File(), *comment, line.main, options_);
        count = 0;
        line.needNumber = true;
    }
    if (const ResultTexts* result = TextsOf(GetResultMark(model_, node))) {
        // A result on the root (a game without moves) is kept as well. A columned
        // line puts it on a line of its own, its end under the moves' column.
        if (line.columned)
            File().append("\r\n").append(ColumnedResultWidth - result->score.size(), ' ');
        else
            File() += ' ';
        File() += result->score;
        File() += line.columned ? "\r\n" : " ";
        line.resultWritten = true;
    }
    line.last = node;
}

int LineWriter::Write(const SMoveNode* start)
{
    // The root's ply is not 0 when it holds a composed position.
    const SMoveNode* base = start->Prev() ? start->Prev() : start;
    PositionAtNode(game_, base, startBefore_);
    startPly_ = PlyOfNode(model_, base);
    WalkTree(model_, start, {BranchPlace::AfterContinuation, BranchOrder::OldestFirst, options_.variations != 0},
             *this);
    AppendMoves();
    return count_;
}

WalkStep LineWriter::BeginVariation(const WalkLine& walkLine)
{
    if (walkLine.depth == 0) {
        open_.push_back(Open(walkLine.first, startBefore_, startPly_));
        return WalkStep::Go;
    }
    const OpenLine& line = open_.back();
    File() += line.columned ? "\r\n\r\n (" : " (";
    // The alternatives of a node start from the position before it; those of a
    // junction whose continuation was cut off, from the junction's own.
    const bool afterJunction = walkLine.junction == line.last;
    open_.push_back(Open(walkLine.first, afterJunction ? line.before : line.atJunction,
                         afterJunction ? line.ply : line.plyAtJunction));
    return WalkStep::Go;
}

WalkStep LineWriter::Node(SMoveNode* node, const WalkLine&)
{
    WriteNode(open_.back(), node, count_);
    // A composition ends its line.
    return node != game_.Root() && (node->marks & MarkComposition) ? WalkStep::Skip : WalkStep::Go;
}

void LineWriter::EndVariation(const WalkLine&, SMoveNode*)
{
    if (open_.back().main && !open_.back().resultWritten)
        File() += "  *";
    open_.pop_back();
    if (!open_.empty()) {
        File() += open_.back().columned ? " )\r\n" : " )";
        open_.back().needNumber = true;
    }
}

} // namespace

PGNExportOptions SaveOptions(bool extensions)
{
    PGNExportOptions options;
    options.extensions = extensions ? 1 : 0;
    return options;
}

namespace {

// The standard escapes, so that a quote does not end the value early; brackets
// inside the quotes are read back as they stand. A tag pair is one line: a run
// of line ends in the value (a tag read from ECH may hold them) is one blank.
void AppendPGNTagValue(std::string& out, std::string_view value)
{
    std::size_t run = 0; // the first byte not yet written
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c != '"' && c != '\\' && c != '\r' && c != '\n')
            continue;
        out.append(value.data() + run, i - run);
        if (c == '\r' || c == '\n') {
            out += ' ';
            while (i + 1 < value.size() && (value[i + 1] == '\r' || value[i + 1] == '\n'))
                ++i;
            run = i + 1;
        } else {
            out += '\\';
            run = i;
        }
    }
    out.append(value.data() + run, value.size() - run);
}

} // namespace

std::string SanitizePGNTag(std::string_view value)
{
    std::string out;
    AppendPGNTagValue(out, value);
    return out;
}

void WritePGNHeader(const SGridFrame& game, std::string& file, bool withAP)
{
    for (const auto& tag : PGNTags) {
        // The reader takes a value from its first non-blank character: leading
        // blanks (and line ends, which would be written as blanks) are not
        // written, or the text would not read back as written.
        std::string_view value = game.Tags()[tag.tag];
        value.remove_prefix(std::min(value.size(), value.find_first_not_of(" \t\r\n")));
        if (value.empty())
            continue;
        file += tag.opening;
        AppendPGNTagValue(file, value);
        file += "\"]\r\n";
    }
    std::string variant;
    game.Rules().GetVariantTagName(variant);
    file += "[Variant \"";
    file += variant;
    file += "\"]\r\n";
    Board rootBoard;
    PositionAtNode(game, game.Root(), rootBoard);
    if (RootNeedsFEN(game, rootBoard)) {
        file += "[SetUp \"1\"]\r\n[FEN \"";
        file += FENOfNode(game, game.Root(), rootBoard);
        file += "\"]\r\n";
    }
    file += "\r\n";
    if (withAP) {
        file += "%AP[";
        file += BuildName;
        file += ':';
        file += BuildVersion;
        file += "]\r\n";
    }
}

int WritePGNMoves(const SGridFrame& game, std::string& file, const SMoveNode* start, int count,
                  const PGNExportOptions& options, std::string_view pieceInitials)
{
    return start ? LineWriter(game, file, options, count, pieceInitials).Write(start) : count;
}

void WritePGNComment(const SGridFrame& game, bool mainLine, std::string& file, const SMoveNode* node,
                     const PGNExportOptions& options)
{
    if (const auto comment = GetComment(game.Model(), node))
        AppendPGNComment(file, *comment, mainLine, options);
}

void WritePGN(const SGridFrame& game, std::string& file, const PGNExportOptions& options,
              std::string_view pieceInitials)
{
    WritePGNHeader(game, file, options.extensions != 0);
    WritePGNMoves(game, file, game.Root(), 0, options, pieceInitials);
    file += "\r\n\r\n";
}

namespace {

// The marks of the nodes a walk reaches, taken together; a composed root's
// composition mark is left out.
class MarksOnLines final : public TreeVisitor {
public:
    explicit MarksOnLines(const SMoveNode* root) : root_(root) {}

    WalkStep BeginVariation(const WalkLine&) override { return WalkStep::Go; }
    WalkStep Node(SMoveNode* node, const WalkLine&) override
    {
        marks |= node == root_ ? std::uint8_t(node->marks & ~MarkComposition) : node->marks;
        return WalkStep::Go;
    }
    void EndVariation(const WalkLine&, SMoveNode*) override {}

    std::uint8_t marks = 0;

private:
    const SMoveNode* root_;
};

} // namespace

IrregularMoves IrregularMovesOf(const SGridFrame& game, const SMoveNode* first, bool withVariations)
{
    IrregularMoves irregular;
    if (withVariations) {
        irregular.bookmarks = !game.Bookmarks().empty();
    } else {
        for (const SMoveNode* node = first; node; node = node->Next()) {
            if (game.GetBookmarkNumber(node))
                irregular.bookmarks = true;
        }
    }
    MarksOnLines found(game.Root());
    WalkTree(game.Model(), first, {BranchPlace::AfterJunction, BranchOrder::OldestFirst, withVariations}, found);
    irregular.compositions = (found.marks & MarkComposition) != 0;
    irregular.diagrams = (found.marks & MarkPrintDiagram) != 0;
    return irregular;
}

namespace {

// Where reading a game's PGN text back puts its primary node when no %XP line
// names one: at the first result of the text, else at the end of the main line.
// A composition is written as "--", which reads as no node, and ends its line.
class PrimaryReadBack final : public TreeVisitor {
public:
    explicit PrimaryReadBack(const SMoveNode* root) : root_(root) {}

    WalkStep BeginVariation(const WalkLine&) override { return WalkStep::Go; }
    WalkStep Node(SMoveNode* node, const WalkLine& line) override
    {
        const bool composition = node != root_ && (node->marks & MarkComposition);
        const SMoveNode* read = composition ? node->Prev() : node;
        if (line.depth == 0)
            end_ = read;
        if (node->marks & MarkResult) {
            first_ = read;
            return WalkStep::Stop;
        }
        return composition ? WalkStep::Skip : WalkStep::Go;
    }
    void EndVariation(const WalkLine&, SMoveNode*) override {}

    const SMoveNode* Place() const { return first_ ? first_ : end_; }

private:
    const SMoveNode* root_;
    const SMoveNode* first_ = nullptr;
    const SMoveNode* end_ = nullptr;
};

// Whether the text read back puts the primary node the player set where it stands.
bool PrimaryKept(const SGridFrame& game, bool extensions)
{
    const SMoveNode* primary = game.Primary();
    if (!primary || !game.PrimaryChosen())
        return true;
    // Behind a composition nothing of its line is written; on one, the mark goes to the move before it.
    for (const SMoveNode* at = primary; at && at != game.Root(); at = at->Prev())
        if (at->marks & MarkComposition)
            return false;
    // The %XP line marks it wherever it stands; the root has one when moves follow, and is the end of the main
    // line when none do.
    if (extensions)
        return true;
    PrimaryReadBack readBack(game.Root());
    WalkTree(game.Model(), game.Root(), {BranchPlace::AfterContinuation, BranchOrder::OldestFirst, true}, readBack);
    return readBack.Place() == primary;
}

} // namespace

bool PGNLosesTags(const SGridFrame& game)
{
    return !game.Tags()[SSGFDetails::Annotator].empty() || !game.Tags()[SSGFDetails::Description].empty();
}

PGNLosses PGNLossesOf(const SGridFrame& game, bool extensions)
{
    PGNLosses losses;
    const IrregularMoves irregular = IrregularMovesOf(game, game.Root(), true);
    losses.compositions = irregular.compositions;
    losses.tags = PGNLosesTags(game);
    losses.primary = !PrimaryKept(game, extensions);
    if (extensions)
        return losses;
    losses.bookmarks = irregular.bookmarks;
    for (const SMoveNode* node : game.StoredPositions())
        losses.storedPositions |= node != nullptr;
    losses.diagrams = irregular.diagrams;
    return losses;
}
