/*
 * Lays out a game for the RTF document as PreviewLines. The root's lines come first; a tree walk
 * then writes the main line into Moves lines and each move's variations, in brackets, into
 * Alternatives lines, with nested variations inside their parent's brackets. Two flags steer the
 * breaks. newLine_ makes the next main-line move open a new Moves line, and pending_ makes the
 * next variation text open a new Alternatives line after a diagram or comment has broken it. Walk
 * keeps a stack of the open lines, each holding the ply and depth of its last node.
 */
#include "gamefile/rtf_layout.h"

#include "game/annotations.h"
#include "game/grid_frame.h"
#include "game/tree_walk.h"
#include "gamefile/preview_lines.h"
#include "gamefile/preview_nodes.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

RTFLayout::RTFLayout(PreviewLines& lines, const SGridFrame& game, const PrintOptions& options,
                     const std::string& pieceInitials)
    : lines_(lines), game_(game), model_(game.Model()),
      options_(options), moveText_{pieceInitials, options.courierMainLine != 0}
{
}

// Folds each run of blanks and tabs into one space and drops leading and trailing blanks. It
// always puts a space after '[', and after ']' unless another bracket follows. For example, ' [
// 3.e4  e5 ]]' becomes '[ 3.e4 e5 ]]', and ']x' becomes '] x'.
void RTFLayout::TidyLine(std::string& text)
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

void RTFLayout::Tidy()
{
    // Only Alternatives lines, and the Moves lines of an unindented main line, are tidied;
    // indented Moves lines keep their spacing as built.
    if (lines_.Kind() == PreviewLineKind::Alternatives ||
        (lines_.Kind() == PreviewLineKind::Moves && !options_.indentMainLine))
        TidyLine(lines_.Text());
}

void RTFLayout::StartVariationLine()
{
    Tidy();
    lines_.Finish();
    lines_.Start(PreviewLineKind::Alternatives);
    // The break that a diagram or comment asked for has now been made.
    pending_ = false;
}

bool RTFLayout::DiagramDue(const SMoveNode* node, bool endOption) const
{
    const PrintOptions& o = options_;
    // endOption says which end-diagram option counts at the last node of a line. The main line
    // passes either end option; variations pass only the all-lines one.
    return (node->marks & (MarkPrintDiagram | MarkComposition)) ||
           ((node->flags & FlagComment) && o.diagramAtComments) || (!node->Next() && endOption) ||
           (o.diagramAtBookmarks && HasBookmark(game_, node));
}

bool RTFLayout::CommentLines(const SMoveNode* node)
{
    const auto comment = GetComment(model_, node);
    if (!comment)
        return false;
    // The current line is tidied before any Finish closes it. Each non-empty piece between LFs
    // becomes a Comment line of its own. The result tells callers whether a break followed, and a
    // comment made only of LFs makes none.
    Tidy();
    bool made = false;
    std::size_t start = 0;
    while (start <= comment->size()) {
        const std::size_t end = std::min(comment->find('\n', start), comment->size());
        if (end > start) {
            lines_.Finish();
            lines_.Start(PreviewLineKind::Comment);
            lines_.Text() += comment->substr(start, end - start);
            made = true;
        }
        start = end + 1;
    }
    return made;
}

int RTFLayout::FirstPly(const SMoveNode* first, int ply) const
{
    // A composition counts from its own position; any other first move from its junction.
    return (first->marks & MarkComposition) && GetComposition(model_, first) ? PlyOfNode(model_, first) : ply;
}

// The document walk: the main line, and after each move the variations of
// its alternatives inline, nested ones inside them.
class RTFLayout::Walk final : public TreeVisitor {
public:
    Walk(RTFLayout& layout, SMoveNode* start) : layout_(layout), start_(start) {}

    WalkStep BeginVariation(const WalkLine& walkLine) override
    {
        // The main line's entry has no last node and ply 0, so the root sits at ply 0 and the
        // first move takes ply 1.
        if (walkLine.depth == 0) {
            open_.push_back({nullptr, 0, NodeDepth(walkLine.first)});
            return WalkStep::Go;
        }
        // Siblings of the node share its ply; the branches of a junction whose
        // continuation was cut off follow it.
        const OpenLine& at = open_.back();
        // A branch from the node just laid out plays the move after it; any other branch is a
        // sibling and shares that node's ply. For example, after 5.Nf3 at ply 9, a child branch
        // starts at ply 10 and a sibling at ply 9.
        const bool child = walkLine.junction == at.last;
        const int ply = child ? PlyAfter(layout_.model_, at.last, at.ply) + 1 : at.ply;
        const int nodeDepth = at.nodeDepth + (child ? 1 : 0);
        // A first-level variation always opens a new Alternatives line. A deeper one does so only
        // when a break is pending; otherwise it opens inside the current line.
        if (walkLine.depth == 1 || layout_.pending_)
            layout_.StartVariationLine();
        layout_.lines_.Text() += " [";
        open_.push_back({nullptr, layout_.FirstPly(walkLine.first, ply), nodeDepth});
        return WalkStep::Go;
    }

    WalkStep Node(SMoveNode* node, const WalkLine& walkLine) override
    {
        OpenLine& line = open_.back();
        const bool main = walkLine.depth == 0;
        // On every node but a line's first, ply and depth step one past the previous node, after a
        // composition has moved the ply to its own. In an indented main line, a Black move just
        // laid out (even ply) ends the row, so the White move after it opens a new Moves line.
        if (line.last) {
            line.ply = PlyAfter(layout_.model_, line.last, line.ply);
            if (main && layout_.options_.indentMainLine && !layout_.newLine_ && line.ply % 2 == 0)
                layout_.newLine_ = true;
            ++line.ply;
            ++line.nodeDepth;
        }
        line.last = node;
        if (!main) {
            layout_.VariationNode(node, line.ply, line.nodeDepth, line.fresh);
            line.fresh = false;
        } else if (node != start_) {
            layout_.MainLineNode(node, line.ply, line.nodeDepth);
        }
        return WalkStep::Go;
    }

    void EndVariation(const WalkLine& walkLine, SMoveNode*) override
    {
        open_.pop_back();
        if (walkLine.depth == 0)
            return;
        // A break left by the variation's last diagram or comment needs a new Alternatives line to
        // hold the closing bracket.
        if (layout_.pending_) {
            layout_.lines_.Finish();
            layout_.lines_.Start(PreviewLineKind::Alternatives);
            layout_.pending_ = false;
        }
        layout_.lines_.Text() += " ]";
        // A White move after a variation carries its number again.
        if (walkLine.depth == 1)
            layout_.newLine_ = true;
        else
            open_.back().fresh = true;
    }

private:
    struct OpenLine {
        SMoveNode* last;   // the node laid out last
        int ply;           // of `last`, or of the first node before it comes
        int nodeDepth;     // likewise
        bool fresh = true; // a White move after a break carries its number
    };
    RTFLayout& layout_;
    SMoveNode* start_;
    std::vector<OpenLine> open_;
};

void RTFLayout::Layout(bool currentLineOnly)
{
    SMoveNode* root = game_.Root();
    // The root comment is split at each LF, keeping empty pieces; LayoutRoot makes no line for
    // those.
    if (const auto comment = GetComment(model_, root)) {
        std::vector<std::string> pieces;
        std::size_t start = 0;
        while (start <= comment->size()) {
            const std::size_t end = std::min(comment->find('\n', start), comment->size());
            pieces.emplace_back(comment->substr(start, end - start));
            start = end + 1;
        }
        LayoutRoot(lines_, game_, root, &pieces);
    } else {
        LayoutRoot(lines_, game_, root, nullptr);
    }

    // The first main-line move always opens a Moves line.
    newLine_ = true;
    pending_ = false;
    Walk walk(*this, root);
    // Branches come after their continuation, oldest first; the third setting is false when only
    // the current line is wanted.
    WalkTree(model_, root, {BranchPlace::AfterContinuation, BranchOrder::OldestFirst, !currentLineOnly}, walk);
    // The last line is tidied before End.
    Tidy();
    lines_.End();
}

void RTFLayout::MainLineNode(SMoveNode* node, int ply, int nodeDepth)
{
    const PrintOptions& o = options_;
    const bool indent = o.indentMainLine != 0;
    char number[48];
    if (newLine_) {
        Tidy();
        lines_.Finish();
        lines_.Start(PreviewLineKind::Moves);
        // A Black move that opens a row gets its number and an ellipsis. With ply 10, m = (10 + 1)
        // / 2 = 5, and the unindented form is '  5...'; the indented forms place number and
        // ellipsis on tab stops.
        if (ply % 2 == 0 && !(node->marks & MarkComposition)) { // a composition is no White move
            const int m = (ply + 1) / 2;
            if (!indent)
                std::snprintf(number, sizeof number, "%3d...", m);
            else if (o.courierMainLine)
                std::snprintf(number, sizeof number, "\\tab %d.\\tab  ...", m);
            else
                std::snprintf(number, sizeof number, "\\tab %d.\\tab ...", m);
            lines_.Text() += number;
        }
    }
    std::string& text = lines_.Text();
    // Indented rows separate moves with \tab control words; unindented rows use a real tab, which
    // Tidy later folds into a blank.
    text += indent ? "\\tab " : "\t";
    text += MoveText(moveText_, game_, node, ply, MoveStyleRTF, o.shortMainLine != 0, !indent);
    // After a composition the next move opens a new line; otherwise the row continues unless a
    // result, diagram or comment below breaks it.
    newLine_ = (node->marks & MarkComposition) != 0;

    // A result gets a Result line of its own, two tab stops in, and the next move opens a new row.
    if (const std::string result = ResultField(GetResultMark(model_, node), false); !result.empty()) {
        Tidy();
        lines_.Finish();
        lines_.Start(PreviewLineKind::Result, std::string("\\tab\\tab ") + result);
        newLine_ = true;
    }
    if (DiagramDue(node, o.endDiagramMainLine || o.endDiagramAllLines)) {
        Tidy();
        lines_.Finish();
        lines_.Start(PreviewLineKind::Marker, {}, node, nodeDepth);
        newLine_ = true;
    }
    if (CommentLines(node))
        newLine_ = true;
}

void RTFLayout::VariationNode(SMoveNode* node, int ply, int nodeDepth, bool fresh)
{
    const PrintOptions& o = options_;
    // A pending break opens a new Alternatives line, and the move is treated as fresh, so a Black
    // move repeats its number.
    if (pending_) {
        StartVariationLine();
        fresh = true;
    }
    std::string& text = lines_.Text();
    if (fresh && ply % 2 == 0 && !(node->marks & MarkComposition))
        text += " " + std::to_string((ply + 1) / 2) + "...";
    text += " " + MoveText(moveText_, game_, node, ply, MoveStyleRTF, o.shortVariations != 0, true);

    // Variations show the brief result text inline rather than on a line of its own.
    if (const ResultTexts* result = TextsOf(GetResultMark(model_, node)))
        text.append(" ").append(result->brief);
    if (DiagramDue(node, o.endDiagramAllLines != 0)) {
        Tidy();
        lines_.Finish();
        lines_.Start(PreviewLineKind::Marker, {}, node, nodeDepth);
        // The variation goes on after the diagram, on a new Alternatives line.
        pending_ = true;
    }
    if (CommentLines(node))
        pending_ = true;
}
