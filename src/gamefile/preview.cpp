#include "gamefile/preview.h"

#include "foundation/reporter.h"
#include "game/annotations.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/move_text.h"
#include "game/position_step.h"
#include "game/tree_walk.h"

#include <algorithm>
#include <new>

namespace {

constexpr std::size_t PaneCommentLength = 250;

// The pane shows one row of a comment: CR dropped, line breaks as backslashes.
std::string PaneComment(std::string_view comment)
{
    std::string text;
    for (char c : comment) {
        if (text.size() == PaneCommentLength)
            break;
        if (c == '\r')
            continue;
        text += c == '\n' ? '\\' : c;
    }
    return text;
}

// The letter a piece byte shows in an alternatives row; a blank for a man.
char PieceInitial(const std::string& initials, std::uint8_t piece)
{
    if (piece & PieceMan)
        return ' ';
    if (piece & PieceKing)
        return PieceInitialAt(initials, 1);
    if (piece & PieceQueen)
        return PieceInitialAt(initials, 2);
    if (piece & PieceRook)
        return PieceInitialAt(initials, 3);
    if (piece & PieceBishop)
        return PieceInitialAt(initials, 4);
    if (piece & PieceKnight)
        return PieceInitialAt(initials, 5);
    return ' ';
}

std::string Square(int square) { return SquareName(ColumnOf(square), RowOf(square)); }

} // namespace

std::string ResultField(GameResult result, bool centred)
{
    const ResultTexts* texts = TextsOf(result);
    if (!texts)
        return {};
    const std::size_t width = centred ? 7 : 5;
    const std::size_t room = width - std::min(width, texts->score.size());
    const std::size_t before = centred ? room / 2 : 0;
    return std::string(before, ' ').append(texts->score).append(room - before, ' ');
}

SPreview::SPreview(GameModel& model, PreviewMode mode) : model_(model), mode_(mode) {}

void SPreview::FreeLines()
{
    lines_.clear();
}

void SPreview::list_insert(PreviewLineKind kind, const std::string& text, SMoveNode* node, int depth)
{
    try {
        lines_.push_back(SPreviewLine{.kind = kind,
                                      .text = text,
                                      .number = std::int32_t(lines_.size()),
                                      .node = node,
                                      .depth = !node ? 0 : depth >= 0 ? depth : NodeDepth(node)});
    } catch (const std::bad_alloc&) {
        model_.reporter.Report("list_insert()", "malloc: No memory available.");
    }
}

void SPreview::Finish()
{
    working_ += '\r';
    list_insert(workingKind_, working_, workingNode_, workingDepth_);
    workingKind_ = PreviewLineKind::Blank;
    working_.clear();
    workingNode_ = nullptr;
    workingDepth_ = -1;
}

void SPreview::Start(PreviewLineKind kind, std::string text)
{
    workingKind_ = kind;
    working_ = std::move(text);
}

int SPreview::CountLineNodes(const SMoveNode* node)
{
    int count = 0;
    for (; node; node = node->Next())
        ++count;
    return count;
}

std::size_t PreviewLineLength(std::string_view text)
{
    const std::size_t end = text.find_first_of("\r\n");
    return end == std::string_view::npos ? text.size() : end;
}

bool SPreview::HasBookmark(const SMoveNode* node) const
{
    return game_->GetBookmarkNumber(node).has_value();
}

bool SPreview::HasMarkers(const SMoveNode* node) const
{
    return (node->marks & (MarkPrintDiagram | MarkComposition | MarkStoredPosition)) || node == game_->Primary() ||
           HasBookmark(node);
}

int SPreview::PlyAfter(const SMoveNode* node, int ply) const
{
    if ((node->marks & MarkComposition) && GetComposition(model_, node))
        return PlyOfNode(model_, node);
    return ply;
}

void SPreview::BuildPath()
{
    path_.clear();
    SMoveNode* end = startNode_ ? startNode_ : game_->root;
    while (end->Next())
        end = end->Next();
    for (SMoveNode* node = end; node; node = node->Prev())
        path_.push_back(node);
    std::reverse(path_.begin(), path_.end());
}

void SPreview::Build(const SGridFrame& game, bool currentLineOnly)
{
    game_ = &game;
    if (mode_ == PreviewBookmark)
        BuildPath();
    workingKind_ = PreviewLineKind::Blank;
    working_.clear();
    FreeLines();
    workingNode_ = nullptr;

    LayoutRoot(game.root);
    if (mode_ == PreviewRTF)
        LayoutRTF(game.root, currentLineOnly);
    else
        LayoutPane(model_.shortNotation);
    if (!WorkingEmpty())
        Finish();
}

void SPreview::LayoutRoot(SMoveNode* root)
{
    bool first = true;
    if (HasMarkers(root)) {
        Finish();
        if (first)
            first = false;
        else
            Finish();
        workingNode_ = root;
        Start(PreviewLineKind::Marker);
    }
    if (const auto comment = GetComment(model_, root)) {
        Finish();
        std::vector<std::string> pieces;
        if (mode_ == PreviewRTF) {
            std::size_t start = 0;
            while (start <= comment->size()) {
                const std::size_t end = std::min(comment->find('\n', start), comment->size());
                pieces.emplace_back(comment->substr(start, end - start));
                start = end + 1;
            }
        } else {
            pieces.push_back(PaneComment(*comment));
        }
        for (const std::string& piece : pieces) {
            if (piece.empty())
                continue;
            if (first)
                first = false;
            else
                Finish();
            workingNode_ = root;
            Start(PreviewLineKind::Comment, piece);
        }
    }
    if (!first)
        Finish();
}

void SPreview::LayoutPane(bool shortForm)
{
    std::vector<SMoveNode*> walk;
    if (mode_ == PreviewBookmark)
        walk = path_;
    else
        for (SMoveNode* node = game_->root; node; node = node->Next())
            walk.push_back(node);

    const MoveTextOptions options{model_.pieceInitials, false};
    int ply = 0;
    // The walk runs from the root down one line: its position and depth follow it.
    Board position;
    if (!walk.empty())
        PositionAtNode(*game_, walk.front(), position);
    newLine_ = true;
    pending_ = false;
    for (std::size_t i = 0; i < walk.size(); ++i) {
        SMoveNode* node = walk[i];
        const int depth = int(i);
        if (i > 0) {
            StepPosition(model_, position, node);
            if (newLine_) {
                if (pending_)
                    Finish();
                Finish();
                Start(PreviewLineKind::Moves);
                workingNode_ = node;
                workingDepth_ = depth;
                if (ply % 2 == 0)
                    working_ += '\t'; // the line opens with White's move
                newLine_ = false;
            }
            pending_ = false;
            working_ += '\t' + MoveText(options, *game_, node, ply, MoveStylePane, shortForm, false);

            if (const std::string result = ResultField(GetResultMark(model_, node), !shortForm); !result.empty()) {
                Finish();
                workingNode_ = node;
                workingDepth_ = depth;
                Start(PreviewLineKind::Result, std::string("\t      ") + (shortForm ? "  " : "") + result);
                pending_ = newLine_ = true;
            }
            if (const auto comment = GetComment(model_, node)) {
                Finish();
                const std::string text = PaneComment(*comment);
                if (!text.empty()) {
                    Finish();
                    workingNode_ = node;
                    workingDepth_ = depth;
                    Start(PreviewLineKind::Comment, text);
                }
                pending_ = newLine_ = true;
            }
            if (HasMarkers(node)) {
                Finish();
                Finish();
                workingNode_ = node;
                workingDepth_ = depth;
                Start(PreviewLineKind::Marker);
                pending_ = newLine_ = true;
            }
        }
        ply = PlyAfter(node, ply);
        if (node->flags & FlagJunction)
            PaneAlternatives(node, ply, depth, position, i + 1 < walk.size() ? walk[i + 1] : nullptr, shortForm);
        if (!newLine_ && ply % 2 == 0) {
            pending_ = false;
            newLine_ = true;
        }
        ++ply;
    }
}

void SPreview::PaneAlternatives(SMoveNode* junction, int ply, int depth, const Board& position,
                                const SMoveNode* nextOnPath, bool shortForm)
{
    if (pending_)
        Finish();
    pending_ = false;
    for (SMoveNode* first : AlternativeFirsts(model_, junction, BranchOrder::OldestFirst)) {
        // The move box follows this alternative: offer the displayed continuation in its place.
        if (mode_ == PreviewBookmark && first == nextOnPath)
            first = junction->Next();
        if (!first)
            continue;
        Finish();
        workingNode_ = first;
        workingDepth_ = depth + 1;
        Start(PreviewLineKind::Alternatives);
        if (ply % 2 == 0)
            working_ += shortForm ? "\t        " : "\t      ";
        else
            working_ += "\t\t";
        working_ += AlternativeMove(position, first, shortForm);
        working_ += " (" + std::to_string(CountLineNodes(first)) + ")";
    }
    newLine_ = true;
}

std::string SPreview::AlternativeMove(const Board& position, const SMoveNode* first, bool shortForm) const
{
    if (first->marks & MarkComposition)
        return shortForm ? "--c" : "   --c";
    if (IsNullMove(first))
        return shortForm ? "--n" : "   --n";
    const std::uint8_t piece = position[first->from];
    if (shortForm && (piece & PieceMan)) {
        if (ColumnOf(first->from) == ColumnOf(first->to))
            return Square(first->to);
        return std::string(1, char('a' + ColumnOf(first->from))) + 'x' + Square(first->to);
    }
    std::string text(1, PieceInitial(model_.pieceInitials, piece));
    text += Square(first->from) + '-' + Square(first->to);
    if (first->marks & MarkCapture)
        text += '+';
    return text;
}
