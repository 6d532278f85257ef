#include "notation/ech_writer.h"

#include "foundation/ascii.h"
#include "foundation/build_identity.h"
#include "game/annotations.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/index_walk.h"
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

// Everything after a junction stands inside its brackets, so the nesting grows
// with every junction along a line: the branches still to write are kept on a
// list of our own, never on the call stack.
class MoveWriter {
public:
    MoveWriter(const SGridFrame& game, std::string& file) : game_(game), model_(game.Model()), file_(file) {}

    // Writes the line from `first` with all its branches; returns the kind of the last item written.
    Item Line(const SMoveNode* first);

private:
    // Writes nodes from `node` up to the end of its line or to a junction,
    // whose move and properties are written; returns that junction, or none.
    const SMoveNode* Run(const SMoveNode* node, Item& last);
    void Node(const SMoveNode* node, Item& last);

    struct Junction {
        std::vector<const SMoveNode*> branches; // the continuation, then the alternatives oldest first
        std::size_t next = 0;
    };
    Junction BranchesOf(const SMoveNode* junction) const;

    const SGridFrame& game_;
    GameModel& model_;
    std::string& file_;
};

MoveWriter::Junction MoveWriter::BranchesOf(const SMoveNode* junction) const
{
    Junction open;
    open.branches.push_back(junction->next);
    auto alternatives = PointersUnder<SBranchDetails>(model_.VariationIndex, NodeKey(junction));
    std::reverse(alternatives.begin(), alternatives.end()); // oldest first
    for (const SBranchDetails* record : alternatives)
        if (record->first)
            open.branches.push_back(record->first);
    return open;
}

Item MoveWriter::Line(const SMoveNode* first)
{
    Item last = Item::None;
    const SMoveNode* junction = Run(first, last);
    std::vector<Junction> open;
    for (;;) {
        if (junction) {
            open.push_back(BranchesOf(junction));
        } else {
            if (open.empty())
                return last;
            // The branch being written has ended.
            if (last != Item::PropertyLine && last != Item::Bracket)
                file_ += ' ';
            file_ += ')';
        }
        while (open.back().next == open.back().branches.size()) {
            open.pop_back();
            // The line that held this junction ends with its brackets; so does the branch around it.
            if (open.empty())
                return Item::Bracket;
            file_ += ')';
        }
        file_ += "\r\n( ";
        last = Item::None;
        junction = Run(open.back().branches[open.back().next++], last);
    }
}

const SMoveNode* MoveWriter::Run(const SMoveNode* node, Item& last)
{
    for (; node; node = node->next) {
        if (node != game_.root)
            Node(node, last);
        if (node->flags & FlagJunction)
            return node;
    }
    return nullptr;
}

void MoveWriter::Node(const SMoveNode* node, Item& last)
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
    for (const SMoveNode* node = game.root->next; node; node = node->next) {
        // Rows counted from the top here.
        file += {ColumnLetter(node->from), char('a' + RowOf(node->from)), ColumnLetter(node->to),
                 char('a' + RowOf(node->to))};
        std::string captures;
        if (GetCaptureList(model, node, captures))
            file += "8T" + BoardCapturePairs(captures) + "T";
    }
}
