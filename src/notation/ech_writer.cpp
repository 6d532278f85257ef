#include "notation/ech_writer.h"

#include "foundation/build_identity.h"
#include "foundation/byte_find.h"
#include "game/annotations.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/tree_walk.h"
#include "notation/ech_properties.h"
#include "notation/ech_scanner.h"
#include "notation/fen.h"
#include "notation/writer_text.h"
#include "rules/start_layouts.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

char ColumnLetter(int square) { return char('a' + ColumnOf(square)); }
char RowLetter(int square) { return char('a' + (n - 1 - RowOf(square))); }

// The bytes of a value that are not written as they stand.
constexpr ByteSet WrittenOtherwise{ByteTable("\r\n\\]"), [](ByteBlock bytes) {
                                       return (bytes == '\r') | (bytes == '\n') | (bytes == '\\') | (bytes == ']');
                                   }};

// A backslash before every backslash and every ']'; every line end as CR LF.
// Outside a comment also before the '[' of a line that would read as the start
// of the next property, so that the value reads back whole.
void AppendECHValue(std::string& out, std::string_view value, bool comment)
{
    std::size_t run = 0; // the first byte not yet written
    std::size_t propertyBracket = std::string_view::npos;
    const char* const end = value.data() + value.size();
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A comment's long runs of plain text are passed sixteen bytes at a time.
        if (comment)
            i = std::size_t(FindFirstByte(value.data() + i, end, WrittenOtherwise) - value.data());
        if (i >= value.size())
            break;
        const char c = value[i];
        if (c != '\r' && c != '\n' && c != '\\' && c != ']' && i != propertyBracket)
            continue;
        out.append(value.data() + run, i - run);
        run = i;
        // The reader drops a CR and makes every LF a line end: any line end is
        // written as CR LF, or a lone CR or LF would not read back as written.
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
                ++i;
            out += "\r\n";
            run = i + 1;
            if (!comment)
                propertyBracket = ECHPlainNameAt(value, run, false).bracket;
        } else {
            out += '\\';
        }
    }
    out.append(value.data() + run, value.size() - run);
}

// "NAME[text]" or "NAME[number]", what the writers put on a property line.
void AppendECHProperty(std::string& out, std::string_view name, std::string_view text)
{
    out += name;
    out += '[';
    out += text;
    out += ']';
}

void AppendECHNumberProperty(std::string& out, std::string_view name, int number)
{
    out += name;
    out += '[';
    AppendDecimal(out, number);
    out += ']';
}

enum class Item { None, Move, PropertyLine, Bracket };

// Everything after a junction stands inside its brackets: the continuation,
// then the alternatives oldest first, each as a branch of its own.
class MoveWriter final : public TreeVisitor {
public:
    MoveWriter(const SGridFrame& game, std::string& file) : game_(game), model_(game.Model()), file_(file) {}

    // Writes the line from `first` with all its branches; returns the kind of the last item written.
    Item Line(const SMoveNode* first)
    {
        WalkTree(model_, first, {BranchPlace::AllBranches, BranchOrder::OldestFirst}, *this);
        return last_;
    }

    WalkStep BeginVariation(const WalkLine& line) override
    {
        if (line.depth > 0) {
            file_ += "\r\n( ";
            last_ = Item::None;
        }
        return WalkStep::Go;
    }
    WalkStep Node(SMoveNode* node, const WalkLine&) override
    {
        if (node != game_.Root())
            WriteNode(node, last_);
        return WalkStep::Go;
    }
    void EndVariation(const WalkLine& line, SMoveNode*) override
    {
        if (line.depth == 0)
            return;
        if (last_ != Item::PropertyLine && last_ != Item::Bracket)
            file_ += ' ';
        file_ += ')';
        last_ = Item::Bracket;
    }

private:
    void WriteNode(const SMoveNode* node, Item& last);

    const SGridFrame& game_;
    GameModel& model_;
    std::string& file_;
    Item last_ = Item::None;
    std::string captures_; // the stored capture list of the node being written
    std::string move_;     // room for the text of a move
};

void MoveWriter::WriteNode(const SMoveNode* node, Item& last)
{
    const char mover = WhiteMoved(node) ? 'W' : 'B';
    if (node->marks & MarkComposition) {
        // Always the position itself, never a pass: a pass would not
        // bring back the composition's side and move number.
        Board position;
        PositionAtNode(game_, node, position);
        file_ += "\r\nFN[";
        file_ += FENOfNode(game_, node, position);
        file_ += ']';
        last = Item::PropertyLine;
    } else {
        // The move with what stands before it, put together and appended at once.
        const bool captures = GetCaptureList(model_, node, captures_);
        move_.resize(std::max(move_.size(), 12 + captures_.size()));
        char* const start = move_.data();
        char* at = start;
        if (last == Item::PropertyLine)
            at = PutText(at, "\r\n");
        else if (last != Item::None)
            *at++ = ' ';
        *at++ = mover;
        *at++ = '[';
        *at++ = ColumnLetter(node->from);
        *at++ = RowLetter(node->from);
        *at++ = ColumnLetter(node->to);
        *at++ = RowLetter(node->to);
        if (captures) {
            *at++ = ':';
            ForEachCapturePair(captures_, [&at](char column, char row) {
                *at++ = column;
                *at++ = row;
            });
        }
        *at++ = ']';
        file_.append(start, std::size_t(at - start));
        last = Item::Move;
    }

    // Each on a line of its own.
    auto property = [&](std::string_view name, std::string_view text) {
        file_ += "\r\n";
        AppendECHProperty(file_, name, text);
        last = Item::PropertyLine;
    };
    auto numbered = [&](std::string_view name, int number) {
        file_ += "\r\n";
        AppendECHNumberProperty(file_, name, number);
        last = Item::PropertyLine;
    };
    if (const RatingTexts* rating = TextsOf(GetMoveRating(model_, node)))
        property("XG", rating->symbol);
    if (const AssessmentTexts* assessment = TextsOf(GetAssessment(model_, node)))
        property("XG", assessment->symbol);
    if (const ResultTexts* result = TextsOf(GetResultMark(model_, node)))
        property("RS", result->score);
    if (game_.Primary() == node)
        property("XP", "");
    if (const std::optional<int> bookmark = game_.GetBookmarkNumber(node))
        numbered("BM", *bookmark);
    if (const int slot = game_.StoredPositionSlot(node); slot >= 0)
        numbered("XN", slot);
    if (game_.Current() == node)
        property("XV", "");
    if (node->marks & MarkPrintDiagram)
        property("FG", "");
    if (const auto comment = GetComment(model_, node)) {
        file_ += "\r\nC[";
        AppendECHValue(file_, *comment, true);
        file_ += ']';
        last = Item::PropertyLine;
    }
}

} // namespace

std::string EscapeECHValue(std::string_view value)
{
    std::string out;
    AppendECHValue(out, value, false);
    return out;
}

void WriteECHHeaderProperties(const SGridFrame& game, std::string& file, bool isCurrentGame)
{
    GameModel& model = game.Model();
    std::string variant;
    game.Rules().GetVariantTagName(variant);
    file += "(\r\n";
    AppendECHProperty(file, "GM", variant);
    file += "\r\n";
    AppendECHNumberProperty(file, "SZ", n);
    file += "\r\nAP[";
    file += BuildName;
    file += ':';
    file += BuildVersion;
    file += "]\r\n";
    for (const auto& property : ECHTagProperties) {
        const std::string_view value = game.Tags()[property.tag];
        if (value.empty())
            continue;
        file += property.name;
        file += '[';
        AppendECHValue(file, value, false);
        file += "]\r\n";
    }
    // Each on a line of its own.
    auto line = [&file](std::string_view name, std::string_view text) {
        AppendECHProperty(file, name, text);
        file += "\r\n";
    };
    auto numbered = [&file](std::string_view name, int number) {
        AppendECHNumberProperty(file, name, number);
        file += "\r\n";
    };
    const SMoveNode* root = game.Root();
    Board rootBoard;
    PositionAtNode(game, root, rootBoard);
    if (RootNeedsFEN(game, rootBoard))
        line("FN", FENOfNode(game, root, rootBoard));
    if (const std::optional<int> bookmark = game.GetBookmarkNumber(root))
        numbered("BM", *bookmark);
    if (root->marks & MarkPrintDiagram)
        line("FG", "");
    if (game.ShownReversed())
        line("XF", "");
    if (game.Primary() == root)
        line("XP", "");
    if (isCurrentGame)
        line("XS", "");
    if (game.Current() == root)
        line("XV", "");
    // The root's stored position and result (a game without moves) are kept too.
    if (const int slot = game.StoredPositionSlot(root); slot >= 0)
        numbered("XN", slot);
    if (const ResultTexts* result = TextsOf(GetResultMark(model, root)))
        line("RS", result->score);
    if (const RatingTexts* rating = TextsOf(GetMoveRating(model, root)))
        line("XG", rating->symbol);
    if (const AssessmentTexts* assessment = TextsOf(GetAssessment(model, root)))
        line("XG", assessment->symbol);
    file += "XC[]\r\n\r\n";
}

void WriteECHHeader(const SGridFrame& game, std::string& file, bool isCurrentGame)
{
    WriteECHHeaderProperties(game, file, isCurrentGame);
    if (const auto comment = GetComment(game.Model(), game.Root())) {
        file += "C[";
        AppendECHValue(file, *comment, true);
        file += "]\r\n\r\n";
    }
}

bool WriteECHMoves(const SGridFrame& game, std::string& file, const SMoveNode* first)
{
    const Item last = first ? MoveWriter(game, file).Line(first) : Item::None;
    return last == Item::PropertyLine;
}

void WriteECH(const SGridFrame& game, std::string& file, bool isCurrentGame)
{
    WriteECHHeader(game, file, isCurrentGame);
    WriteECHMoves(game, file, game.Root());
    file += ")\r\n\r\n";
}

void WriteServerRecord(const SGridFrame& game, std::string& file)
{
    // The server knows a game by the board and layout it is played on here.
    file += "tf/";
    AppendDecimal(file, LayoutRowFor(game.Rules().GetVariant()).serverKind);
    file += '/';
    file += "somebody/nobody/";
    file += "C[%5B+Demonstration+Game+%5D]";
    GameModel& model = game.Model();
    std::string captures;
    for (const SMoveNode* node = game.Root()->Next(); node; node = node->Next()) {
        // Rows counted from the top here.
        file += {ColumnLetter(node->from), char('a' + RowOf(node->from)), ColumnLetter(node->to),
                 char('a' + RowOf(node->to))};
        if (GetCaptureList(model, node, captures)) {
            file += "8T";
            ForEachCapturePair(captures, [&file](char column, char row) {
                file += column;
                file += row;
            });
            file += 'T';
        }
    }
}
