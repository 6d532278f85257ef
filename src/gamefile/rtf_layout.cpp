// The document layout of a game (mode 1): the main line as numbered moves,
// variations inline in square brackets, comments and diagrams as lines of
// their own.

#include "gamefile/preview.h"

#include "game/annotations.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/move_text.h"
#include "game/tree_walk.h"

#include <algorithm>
#include <cstdio>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

void SPreview::TidyLine(std::string& text)
{
    std::string out;
    bool blankSeen = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsBlank(c)) {
            blankSeen = true;
            continue;
        }
        bool blank = blankSeen;
        if (out.empty())
            blank = false; // nothing before the first word
        else if (out.back() == '[')
            blank = true;
        else if (out.back() == ']')
            blank = c != '[' && c != ']';
        if (blank)
            out += ' ';
        out += c;
        blankSeen = false;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t' || out.back() == '\r' || out.back() == '\n'))
        out.pop_back();
    text = std::move(out);
}

void SPreview::Tidy()
{
    if (workingKind_ == PreviewLineKind::Alternatives ||
        (workingKind_ == PreviewLineKind::Moves && !printOptions.indentMainLine))
        TidyLine(working_);
}

void SPreview::StartVariationLine()
{
    Tidy();
    Finish();
    Start(PreviewLineKind::Alternatives);
    pending_ = false;
}

bool SPreview::DiagramDue(const SMoveNode* node, bool endOption) const
{
    const PrintOptions& o = printOptions;
    return (node->marks & (MarkPrintDiagram | MarkComposition)) ||
           ((node->flags & FlagComment) && o.diagramAtComments) || (!node->Next() && endOption) ||
           (o.diagramAtBookmarks && HasBookmark(node));
}

bool SPreview::RTFCommentLines(const SMoveNode* node)
{
    const auto comment = GetComment(model_, node);
    if (!comment)
        return false;
    Tidy();
    bool made = false;
    std::size_t start = 0;
    while (start <= comment->size()) {
        const std::size_t end = std::min(comment->find('\n', start), comment->size());
        if (end > start) {
            Finish();
            Start(PreviewLineKind::Comment);
            working_ += comment->substr(start, end - start);
            made = true;
        }
        start = end + 1;
    }
    return made;
}

int SPreview::FirstPly(const SMoveNode* first, int ply) const
{
    // A composition counts from its own position; any other first move from its junction.
    return (first->marks & MarkComposition) && GetComposition(model_, first) ? PlyOfNode(model_, first) : ply;
}

// The document walk: the main line, and after each move the variations of
// its alternatives inline, nested ones inside them.
class SPreview::RTFWalk final : public TreeVisitor {
public:
    RTFWalk(SPreview& layout, SMoveNode* start) : layout_(layout), start_(start) {}

    WalkStep BeginVariation(const WalkLine& walkLine) override
    {
        if (walkLine.depth == 0) {
            lines_.push_back({nullptr, 0, NodeDepth(walkLine.first)});
            return WalkStep::Go;
        }
        // Siblings of the node share its ply; the branches of a junction whose
        // continuation was cut off follow it.
        const OpenLine& at = lines_.back();
        const bool child = walkLine.junction == at.last;
        const int ply = child ? layout_.PlyAfter(at.last, at.ply) + 1 : at.ply;
        const int nodeDepth = at.nodeDepth + (child ? 1 : 0);
        if (walkLine.depth == 1 || layout_.pending_)
            layout_.StartVariationLine();
        layout_.working_ += " [";
        lines_.push_back({nullptr, layout_.FirstPly(walkLine.first, ply), nodeDepth});
        return WalkStep::Go;
    }

    WalkStep Node(SMoveNode* node, const WalkLine& walkLine) override
    {
        OpenLine& line = lines_.back();
        const bool main = walkLine.depth == 0;
        if (line.last) {
            line.ply = layout_.PlyAfter(line.last, line.ply);
            if (main && layout_.printOptions.indentMainLine && !layout_.newLine_ && line.ply % 2 == 0)
                layout_.newLine_ = true;
            ++line.ply;
            ++line.nodeDepth;
        }
        line.last = node;
        if (!main) {
            layout_.LayoutVariationNode(node, line.ply, line.nodeDepth, line.fresh);
            line.fresh = false;
        } else if (node != start_) {
            layout_.LayoutMainLineNode(node, line.ply, line.nodeDepth);
        }
        return WalkStep::Go;
    }

    void EndVariation(const WalkLine& walkLine, SMoveNode*) override
    {
        lines_.pop_back();
        if (walkLine.depth == 0)
            return;
        if (layout_.pending_) {
            layout_.Finish();
            layout_.Start(PreviewLineKind::Alternatives);
            layout_.pending_ = false;
        }
        layout_.working_ += " ]";
        // A White move after a variation carries its number again.
        if (walkLine.depth == 1)
            layout_.newLine_ = true;
        else
            lines_.back().fresh = true;
    }

private:
    struct OpenLine {
        SMoveNode* last; // the node laid out last
        int ply;         // of `last`, or of the first node before it comes
        int nodeDepth;   // likewise
        bool fresh = true; // a White move after a break carries its number
    };
    SPreview& layout_;
    SMoveNode* start_;
    std::vector<OpenLine> lines_;
};

void SPreview::LayoutRTF(SMoveNode* start, bool currentLineOnly)
{
    newLine_ = true;
    pending_ = false;
    RTFWalk walk(*this, start);
    WalkTree(model_, start, {BranchPlace::AfterContinuation, BranchOrder::OldestFirst, !currentLineOnly}, walk);
    Tidy();
}

void SPreview::LayoutMainLineNode(SMoveNode* node, int ply, int nodeDepth)
{
    const PrintOptions& o = printOptions;
    const bool indent = o.indentMainLine != 0;
    const MoveTextOptions options{model_.pieceInitials, o.courierMainLine != 0};
    char number[48];
    if (newLine_) {
        Tidy();
        Finish();
        Start(PreviewLineKind::Moves);
        if (ply % 2 == 0 && !(node->marks & MarkComposition)) { // a composition is no White move
            const int m = (ply + 1) / 2;
            if (!indent)
                std::snprintf(number, sizeof number, "%3d...", m);
            else if (o.courierMainLine)
                std::snprintf(number, sizeof number, "\\tab %d.\\tab  ...", m);
            else
                std::snprintf(number, sizeof number, "\\tab %d.\\tab ...", m);
            working_ += number;
        }
    }
    working_ += indent ? "\\tab " : "\t";
    working_ += MoveText(options, *game_, node, ply, MoveStyleRTF, o.shortMainLine != 0, !indent);
    newLine_ = (node->marks & MarkComposition) != 0;

    if (const std::string result = ResultField(GetResultMark(model_, node), false); !result.empty()) {
        Tidy();
        Finish();
        Start(PreviewLineKind::Result, std::string("\\tab\\tab ") + result);
        newLine_ = true;
    }
    if (DiagramDue(node, o.endDiagramMainLine || o.endDiagramAllLines)) {
        Tidy();
        Finish();
        workingNode_ = node;
        workingDepth_ = nodeDepth;
        Start(PreviewLineKind::Marker);
        newLine_ = true;
    }
    if (RTFCommentLines(node))
        newLine_ = true;
}

void SPreview::LayoutVariationNode(SMoveNode* node, int ply, int nodeDepth, bool fresh)
{
    const PrintOptions& o = printOptions;
    const MoveTextOptions options{model_.pieceInitials, o.courierMainLine != 0};
    if (pending_) {
        StartVariationLine();
        fresh = true;
    }
    if (fresh && ply % 2 == 0 && !(node->marks & MarkComposition))
        working_ += " " + std::to_string((ply + 1) / 2) + "...";
    working_ += " " + MoveText(options, *game_, node, ply, MoveStyleRTF, o.shortVariations != 0, true);

    if (const ResultTexts* result = TextsOf(GetResultMark(model_, node)))
        working_.append(" ").append(result->brief);
    if (DiagramDue(node, o.endDiagramAllLines != 0)) {
        Tidy();
        Finish();
        workingNode_ = node;
        workingDepth_ = nodeDepth;
        Start(PreviewLineKind::Marker);
        pending_ = true;
    }
    if (RTFCommentLines(node))
        pending_ = true;
}
