#include "notation/ech_writer.h"

#include "game/annotations.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/index_walk.h"
#include "notation/fen.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

struct TagProperty {
    const char* name;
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

class MoveWriter {
public:
    MoveWriter(const SGridFrame& game, std::string& file) : game_(game), model_(game.Model()), file_(file) {}

    // Writes the line from `first`; returns the kind of the last item written.
    Item Line(const SMoveNode* first);

private:
    Item Branch(const SMoveNode* first)
    {
        file_ += "\r\n( ";
        const Item inside = Line(first);
        if (inside != Item::PropertyLine && inside != Item::Bracket)
            file_ += ' ';
        file_ += ')';
        return Item::Bracket;
    }

    const SGridFrame& game_;
    GameModel& model_;
    std::string& file_;
};

Item MoveWriter::Line(const SMoveNode* first)
{
    Item last = Item::None;
    for (const SMoveNode* node = first; node; node = node->next) {
        if (node != game_.root) {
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
                    file_ += ":" + captures;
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
            if (game_.GetBookmarkNumber(const_cast<SMoveNode*>(node), bookmark))
                property(Number("BM[%d]", bookmark));
            if (const int slot = game_.StoredPositionSlot(node); slot >= 0)
                property(Number("XN[%d]", slot));
            if (game_.current == node)
                property("XV[]");
            if (node->marks & MarkPrintDiagram)
                property("FG[]");
            if (const std::string* comment = GetComment(model_, node))
                property("C[" + EscapeECHValue(*comment) + "]");
        }

        if (node->flags & FlagJunction) {
            Branch(node->next);
            auto alternatives = PointersUnder<SBranchDetails>(model_.VariationIndex, NodeKey(node));
            std::reverse(alternatives.begin(), alternatives.end()); // oldest first
            for (SBranchDetails* record : alternatives)
                if (record->first)
                    Branch(record->first);
            return Item::Bracket;
        }
    }
    return last;
}

} // namespace

int ECHPropertyTag(const std::string& name)
{
    for (const auto& property : TagProperties)
        if (name == property.name)
            return property.tag;
    // An older name of the board number: read, never written.
    return name == "BN" ? SSGFDetails::Board : -1;
}

std::string EscapeECHValue(const std::string& value)
{
    std::string out;
    for (char c : value) {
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
        const std::string& value = game.tags[property.tag];
        if (!value.empty())
            file += std::string(property.name) + "[" + EscapeECHValue(value) + "]\r\n";
    }
    const SMoveNode* root = game.root;
    Board rootBoard;
    PositionAtNode(game, root, rootBoard);
    if (RootNeedsFEN(game, rootBoard))
        file += "FN[" + FENOfNode(game, root, rootBoard) + "]\r\n";
    int bookmark = 0;
    if (game.GetBookmarkNumber(const_cast<SMoveNode*>(root), bookmark))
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
    file += "XC[]\r\n\r\n";
    if (const std::string* comment = GetComment(model, root))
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

bool ECHHasProperties(const std::string& text, std::size_t start)
{
    std::size_t i = text.find('(', start);
    if (i == std::string::npos)
        return false;
    bool found = false;
    std::string name;
    for (++i; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '[') {
            for (++i; i < text.size() && text[i] != ']'; ++i)
                if (text[i] == '\\')
                    ++i;
            if (name == "B" || name == "W")
                break;
            name.clear();
        } else if (c == ';' || c == '\\' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '(' ||
                   c == ')') {
        } else {
            found = true;
            if (std::isupper(static_cast<unsigned char>(c)) && name.size() < 19)
                name += c;
        }
    }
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
            file += "8T" + captures + "T";
    }
}
