// The document layout of a game (mode 1): the main line as numbered moves,
// variations inline in square brackets, comments and diagrams as lines of
// their own.

#include "gamefile/preview.h"

#include "game/annotations.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/index_walk.h"
#include "game/move_text.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* MainLineResult(int code)
{
    switch (code) {
    case 2: return "1-0  ";
    case 1: return "0-1  ";
    case 3: return "1/2-1/2";
    default: return nullptr;
    }
}

const char* VariationResult(int code)
{
    switch (code) {
    case 2: return " 1-0";
    case 1: return " 0-1";
    case 3: return " draw";
    default: return nullptr;
    }
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Alternatives at the junction come after its continuation; a junction whose
// continuation was cut off has them after itself.
SMoveNode* JunctionBefore(SMoveNode* node)
{
    SMoveNode* prev = node->prev;
    if (prev && (prev->flags & FlagJunction) && prev->next == node)
        return prev;
    return nullptr;
}

} // namespace

void SPreview::TidyLine(std::string& text)
{
    std::size_t start = 0;
    std::string out;
    if (!text.empty() && static_cast<std::uint8_t>(text[0]) >= 0x80)
        out += text[start++];
    const std::size_t bodyStart = out.size();

    bool blankSeen = false;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (IsBlank(c)) {
            blankSeen = true;
            continue;
        }
        bool blank = blankSeen;
        if (out.size() == bodyStart)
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
    while (out.size() > bodyStart && (out.back() == ' ' || out.back() == '\t' || out.back() == '\r' ||
                                      out.back() == '\n'))
        out.pop_back();
    text = std::move(out);
}

void SPreview::Tidy()
{
    if (working_.empty())
        return;
    const std::uint8_t kind = static_cast<std::uint8_t>(working_[0]);
    if (kind == LineAlternatives || (kind == LineMoves && !printOptions.indentMainLine))
        TidyLine(working_);
}

void SPreview::StartVariationLine()
{
    Tidy();
    Finish();
    working_ = char(LineAlternatives);
    pending_ = false;
}

bool SPreview::DiagramDue(const SMoveNode* node, bool endOption) const
{
    const PrintOptions& o = printOptions;
    return (node->marks & (MarkPrintDiagram | MarkComposition)) ||
           ((node->flags & FlagComment) && o.diagramAtComments) || (!node->next && endOption) ||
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
            working_ = char(LineComment);
            working_ += comment->substr(start, end - start);
            made = true;
        }
        start = end + 1;
    }
    return made;
}

std::vector<SMoveNode*> SPreview::VariationStarts(SMoveNode* junction) const
{
    std::vector<SMoveNode*> starts;
    std::vector<SBranchDetails*> records = PointersUnder<SBranchDetails>(model_.VariationIndex, NodeKey(junction));
    std::reverse(records.begin(), records.end()); // oldest first
    for (const SBranchDetails* record : records)
        if (record->first && record->first->prev == junction)
            starts.push_back(record->first);
    return starts;
}

int SPreview::FirstPly(const SMoveNode* first, int ply) const
{
    // A composition counts from its own position; any other first move from its junction.
    return (first->marks & MarkComposition) && GetComposition(model_, first) ? PlyOfNode(model_, first) : ply;
}

void SPreview::RTFVariationsAt(SMoveNode* junction, int depth, int ply, int nodeDepth)
{
    // One variation being laid out. Variations inside it are laid out as
    // lines of their own on this list, never by nested calls, as they may
    // nest as deep as memory allows.
    struct OpenVariation {
        SMoveNode* node = nullptr;
        int ply = 0;
        int depth = 0;     // of the variation
        int nodeDepth = 0; // of the node in the tree
        bool fresh = true; // a White move after a break carries its number
        std::vector<SMoveNode*> inner;
        std::size_t nextInner = 0;
        bool innerDue = false;
    };
    std::vector<OpenVariation> open;
    auto begin = [&](SMoveNode* first, int variationDepth, int firstPly, int firstDepth) {
        if (variationDepth == 0 || pending_)
            StartVariationLine();
        working_ += " [";
        OpenVariation variation;
        variation.node = first;
        variation.ply = FirstPly(first, firstPly);
        variation.depth = variationDepth;
        variation.nodeDepth = firstDepth;
        open.push_back(std::move(variation));
    };

    for (SMoveNode* first : VariationStarts(junction)) {
        begin(first, depth, ply, nodeDepth);
        while (!open.empty()) {
            OpenVariation& variation = open.back();
            if (variation.nextInner < variation.inner.size()) {
                SMoveNode* inner = variation.inner[variation.nextInner++];
                // Siblings of the node share its ply; the branches of a line's last node follow it.
                const bool child = inner->prev == variation.node;
                const int innerPly = child ? PlyAfter(variation.node, variation.ply) + 1 : variation.ply;
                begin(inner, variation.depth + 1, innerPly, variation.nodeDepth + (child ? 1 : 0));
                continue;
            }
            if (variation.innerDue) {
                variation.innerDue = false;
                variation.inner.clear();
                variation.nextInner = 0;
                variation.fresh = true;
                variation.ply = PlyAfter(variation.node, variation.ply) + 1;
                variation.node = variation.node->next;
                ++variation.nodeDepth;
                continue;
            }
            if (SMoveNode* node = variation.node) {
                LayoutVariationNode(node, variation.ply, variation.nodeDepth, variation.fresh);
                variation.fresh = false;
                SMoveNode* before = JunctionBefore(node);
                const bool ownBranches = (node->flags & FlagJunction) && !node->next;
                if (before || ownBranches) {
                    if (before)
                        variation.inner = VariationStarts(before);
                    if (ownBranches) {
                        const std::vector<SMoveNode*> own = VariationStarts(node);
                        variation.inner.insert(variation.inner.end(), own.begin(), own.end());
                    }
                    variation.innerDue = true;
                } else {
                    variation.ply = PlyAfter(node, variation.ply) + 1;
                    variation.node = node->next;
                    ++variation.nodeDepth;
                }
                continue;
            }
            if (pending_) {
                Finish();
                working_ = char(LineAlternatives);
                pending_ = false;
            }
            working_ += " ]";
            open.pop_back();
        }
    }
}

void SPreview::LayoutRTF(SMoveNode* start, bool currentLineOnly)
{
    const PrintOptions& o = printOptions;
    const bool indent = o.indentMainLine != 0;
    const MoveTextOptions options{model_.pieceInitials, o.courierMainLine != 0};
    char number[48];
    int ply = 0;
    int nodeDepth = NodeDepth(start);
    newLine_ = true;
    pending_ = false;
    for (SMoveNode* node = start; node; node = node->next) {
        if (node != start) {
            if (newLine_) {
                Tidy();
                Finish();
                working_ = char(LineMoves);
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

            if (const char* result = MainLineResult(GetResultMark(model_, node))) {
                Tidy();
                Finish();
                working_ = char(LineResult) + std::string("\\tab\\tab ") + result;
                newLine_ = true;
            }
            if (DiagramDue(node, o.endDiagramMainLine || o.endDiagramAllLines)) {
                Tidy();
                Finish();
                workingNode_ = node;
                workingDepth_ = nodeDepth;
                working_ = char(LineMarker);
                newLine_ = true;
            }
            if (RTFCommentLines(node))
                newLine_ = true;
        }
        if (!currentLineOnly) {
            if (SMoveNode* junction = JunctionBefore(node)) {
                RTFVariationsAt(junction, 0, ply, nodeDepth);
                newLine_ = true;
            }
            if ((node->flags & FlagJunction) && !node->next) {
                RTFVariationsAt(node, 0, PlyAfter(node, ply) + 1, nodeDepth + 1);
                newLine_ = true;
            }
        }
        ++nodeDepth;
        ply = PlyAfter(node, ply);
        if (indent && !newLine_ && ply % 2 == 0)
            newLine_ = true;
        ++ply;
    }
    Tidy();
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

    if (const char* result = VariationResult(GetResultMark(model_, node)))
        working_ += result;
    if (DiagramDue(node, o.endDiagramAllLines != 0)) {
        Tidy();
        Finish();
        workingNode_ = node;
        workingDepth_ = nodeDepth;
        working_ = char(LineMarker);
        pending_ = true;
    }
    if (RTFCommentLines(node))
        pending_ = true;
}
