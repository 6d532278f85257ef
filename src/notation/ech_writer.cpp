#include "notation/ech_writer.h"

#include "foundation/ascii.h"
#include "foundation/build_identity.h"
#include "game/annotations.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/tree_walk.h"
#include "notation/fen.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <vector>

namespace {

struct TagProperty {
    std::string_view name; // compared by length first
    int tag;
};

constexpr TagProperty TagProperties[] = {
    {"PB", SSGFDetails::Black},     {"PW", SSGFDetails::White},      {"BR", SSGFDetails::BlackELO},
    {"WR", SSGFDetails::WhiteELO},  {"DT", SSGFDetails::Date},       {"RE", SSGFDetails::Result},
    {"PC", SSGFDetails::Site},      {"EV", SSGFDetails::Event},      {"ED", SSGFDetails::EventDate},
    {"RO", SSGFDetails::Round},     {"BO", SSGFDetails::Board},      {"TC", SSGFDetails::TimeControl},
    {"OP", SSGFDetails::Opening},   {"EC", SSGFDetails::ECO},        {"AN", SSGFDetails::Annotator},
    {"GC", SSGFDetails::Description},
};

const char* const RatingValue[] = {"", "!", "!!", "?", "??", "!?", "?!"};
const char* const AssessmentValue[] = {"", "+/-", "+/=", "=", "=/+", "-/+"};
const char* const ResultValue[] = {"", "0-1", "1-0", "1/2-1/2"};

char ColumnLetter(int square) { return char('a' + ColumnOf(square)); }
char RowLetter(int square) { return char('a' + (n - 1 - RowOf(square))); }

std::string Number(const char* format, int value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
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
        if (node != game_.root)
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
};

void MoveWriter::WriteNode(const SMoveNode* node, Item& last)
{
    const char mover = WhiteMoved(node) ? 'W' : 'B';
    if (node->marks & MarkComposition) {
        // Always the position itself, never a pass: a pass would not
        // bring back the composition's side and move number.
        Board position;
        PositionAtNode(game_, node, position);
        file_ += "\r\nFN[" + FENOfNode(game_, node, position) + "]";
        last = Item::PropertyLine;
    } else {
        if (last == Item::PropertyLine)
            file_ += "\r\n";
        else if (last != Item::None)
            file_ += ' ';
        file_ += mover;
        file_ += '[';
        file_ += {ColumnLetter(node->from), RowLetter(node->from), ColumnLetter(node->to), RowLetter(node->to)};
        std::string captures;
        if (GetCaptureList(model_, node, captures))
            file_ += ":" + BoardCapturePairs(captures);
        file_ += ']';
        last = Item::Move;
    }

    auto property = [&](const std::string& text) {
        file_ += "\r\n" + text;
        last = Item::PropertyLine;
    };
    if (const int rating = GetMoveRating(model_, node); rating >= 1 && rating <= 6)
        property(std::string("XG[") + RatingValue[rating] + "]");
    if (const int assessment = GetAssessment(model_, node); assessment >= 1 && assessment <= 5)
        property(std::string("XG[") + AssessmentValue[assessment] + "]");
    if (const int result = GetResultMark(model_, node); result >= 1 && result <= 3)
        property(std::string("RS[") + ResultValue[result] + "]");
    if (game_.primary == node)
        property("XP[]");
    int bookmark = 0;
    if (game_.GetBookmarkNumber(node, bookmark))
        property(Number("BM[%d]", bookmark));
    if (const int slot = game_.StoredPositionSlot(node); slot >= 0)
        property(Number("XN[%d]", slot));
    if (game_.current == node)
        property("XV[]");
    if (node->marks & MarkPrintDiagram)
        property("FG[]");
    if (const auto comment = GetComment(model_, node))
        property("C[" + EscapeECHValue(*comment) + "]");
}

} // namespace

int ECHPropertyTag(const std::string& name)
{
    const std::string_view wanted = name;
    for (const auto& property : TagProperties)
        if (wanted == property.name)
            return property.tag;
    // An older name of the board number: read, never written.
    return name == "BN" ? SSGFDetails::Board : -1;
}

std::string EscapeECHValue(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // The reader drops a CR and makes every LF a line end: any line end is
        // written as CR LF, or a lone CR or LF would not read back as written.
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
                ++i;
            out += "\r\n";
            continue;
        }
        if (c == '\\' || c == ']')
            out += '\\';
        out += c;
    }
    return out;
}

void WriteECHHeader(const SGridFrame& game, std::string& file, bool isCurrentGame)
{
    GameModel& model = game.Model();
    std::string variant;
    game.rules.GetVariantTagName(variant);
    file += "(\r\nGM[" + variant + "]\r\nSZ[" + std::to_string(n) + "]\r\n";
    file += std::string("AP[") + BuildName + ":" + BuildVersion + "]\r\n";
    for (const auto& property : TagProperties) {
        const std::string_view value = game.tags[property.tag];
        if (!value.empty())
            file += std::string(property.name) + "[" + EscapeECHValue(value) + "]\r\n";
    }
    const SMoveNode* root = game.root;
    Board rootBoard;
    PositionAtNode(game, root, rootBoard);
    if (RootNeedsFEN(game, rootBoard))
        file += "FN[" + FENOfNode(game, root, rootBoard) + "]\r\n";
    int bookmark = 0;
    if (game.GetBookmarkNumber(root, bookmark))
        file += Number("BM[%d]\r\n", bookmark);
    if (root->marks & MarkPrintDiagram)
        file += "FG[]\r\n";
    if (game.shownReversed)
        file += "XF[]\r\n";
    if (game.primary == root)
        file += "XP[]\r\n";
    if (isCurrentGame)
        file += "XS[]\r\n";
    if (game.current == root)
        file += "XV[]\r\n";
    // The root's stored position and result (a game without moves) are kept too.
    if (const int slot = game.StoredPositionSlot(root); slot >= 0)
        file += Number("XN[%d]\r\n", slot);
    if (const int result = GetResultMark(model, root); result >= 1 && result <= 3)
        file += std::string("RS[") + ResultValue[result] + "]\r\n";
    if (const int rating = GetMoveRating(model, root); rating >= 1 && rating <= 6)
        file += std::string("XG[") + RatingValue[rating] + "]\r\n";
    if (const int assessment = GetAssessment(model, root); assessment >= 1 && assessment <= 5)
        file += std::string("XG[") + AssessmentValue[assessment] + "]\r\n";
    file += "XC[]\r\n\r\n";
    if (const auto comment = GetComment(model, root))
        file += "C[" + EscapeECHValue(*comment) + "]\r\n\r\n";
}

void WriteECHMoves(const SGridFrame& game, std::string& file, const SMoveNode* first, bool& lastWasPropertyLine)
{
    const Item last = first ? MoveWriter(game, file).Line(first) : Item::None;
    lastWasPropertyLine = last == Item::PropertyLine;
}

void WriteECH(const SGridFrame& game, std::string& file, bool isCurrentGame)
{
    WriteECHHeader(game, file, isCurrentGame);
    bool lastWasPropertyLine = false;
    WriteECHMoves(game, file, game.root, lastWasPropertyLine);
    file += ")\r\n\r\n";
}

bool ECHHasProperties(const std::string& text, std::size_t start, std::size_t* gameEnd)
{
    std::size_t i = text.find('(', start);
    if (i == std::string::npos)
        return false;
    bool found = false;
    std::string name;
    // The scan ends with the game: the bracket that closes its opening one.
    std::size_t depth = 1;
    for (++i; i < text.size() && depth > 0; ++i) {
        const char c = text[i];
        if (c == '[') {
            // The value ends at the first ']' after an even run of backslashes.
            const std::size_t start = ++i;
            for (;;) {
                const void* close = std::memchr(text.data() + i, ']', text.size() - i);
                if (!close) {
                    i = text.size();
                    break;
                }
                i = std::size_t(static_cast<const char*>(close) - text.data());
                std::size_t slashes = 0;
                while (i - slashes > start && text[i - slashes - 1] == '\\')
                    ++slashes;
                if (slashes % 2 == 0)
                    break;
                ++i;
            }
            if (name == "B" || name == "W")
                break;
            name.clear();
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ';' || c == '\\' || c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        } else {
            found = true;
            if (IsAsciiUpper(c) && name.size() < 19)
                name += c;
        }
    }
    if (gameEnd)
        *gameEnd = i;
    return found;
}

void WriteServerRecord(const SGridFrame& game, std::string& file)
{
    const int kind = n == 11 ? (game.rules.variant == 2 ? 2 : 3) : n == 7 ? 0 : 1;
    file += "tf/" + std::to_string(kind) + "/";
    file += "somebody/nobody/";
    file += "C[%5B+Demonstration+Game+%5D]";
    GameModel& model = game.Model();
    for (const SMoveNode* node = game.root->Next(); node; node = node->Next()) {
        // Rows counted from the top here.
        file += {ColumnLetter(node->from), char('a' + RowOf(node->from)), ColumnLetter(node->to),
                 char('a' + RowOf(node->to))};
        std::string captures;
        if (GetCaptureList(model, node, captures))
            file += "8T" + BoardCapturePairs(captures) + "T";
    }
}
