/*
 * Turns a game's move tree into the rows of the game-tree pane and the bookmark move box, writing
 * every row through PreviewLines. Layout resets the walk state and feeds each node to Step, either
 * from a MainLine visitor over the tree or along a given path. Step plays the node's move on
 * position_, appends it to the open moves row, and opens rows of their own for results, comments
 * and markers. newLine_ asks the next move to start a fresh row. pending_ says a row other than a
 * moves row is still open and must be finished before the blank line that precedes the new row.
 * Alternatives adds one row per branch at a junction, reading pieces from position_.
 */
#include "gamefile/pane_layout.h"

#include "game/annotations.h"
#include "game/grid_frame.h"
#include "game/position_step.h"
#include "game/tree_walk.h"
#include "gamefile/preview_lines.h"
#include "gamefile/preview_nodes.h"

namespace {

// Comments longer than this are cut to this many characters; dropped CRs are not counted.
constexpr std::size_t PaneCommentLength = 250;

// The pane shows one row of a comment: CR dropped, line breaks as backslashes.
std::string PaneComment(std::string_view comment)
{
    std::string text;
    for (char c : comment) {
        // The check comes before each append, so at most PaneCommentLength characters are kept and
        // the rest are never looked at.
        if (text.size() == PaneCommentLength)
            break;
        if (c == '\r')
            continue;
        // For example, a comment "ab", CR, LF, "cd" becomes the single row "ab\cd".
        text += c == '\n' ? '\\' : c;
    }
    return text;
}

// The letter a piece byte shows in an alternatives row; a blank for a man.
char PieceInitial(const std::string& initials, std::uint8_t piece)
{
    // The man bit is tested first and the others in this order, so a byte with several bits shows
    // the first that matches, and a byte with none shows a blank; the numbers are places in the
    // user's initials string.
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

// The game's main line from the root, each node with its depth.
class PaneLayout::MainLine final : public TreeVisitor {
public:
    explicit MainLine(PaneLayout& layout) : layout_(layout) {}
    WalkStep BeginVariation(const WalkLine&) override { return WalkStep::Go; }
    // Every node the walk visits is stepped in turn, its depth counting up from 0, with no next
    // node because no path is followed.
    WalkStep Node(SMoveNode* node, const WalkLine&) override
    {
        layout_.Step(node, depth_++, nullptr);
        return WalkStep::Go;
    }
    void EndVariation(const WalkLine&, SMoveNode*) override {}

private:
    PaneLayout& layout_;
    int depth_ = 0;
};

PaneLayout::PaneLayout(PreviewLines& lines, const SGridFrame& game, const std::string& pieceInitials, bool shortForm)
    : lines_(lines), game_(game), model_(game.Model()), moveText_{pieceInitials, false}, shortForm_(shortForm)
{
}

void PaneLayout::Layout(const std::vector<SMoveNode*>* path)
{
    SMoveNode* root = game_.Root();
    std::vector<std::string> rootComment;
    // The root's comment goes to LayoutRoot as one pane row; without a comment LayoutRoot gets
    // null.
    const auto comment = GetComment(model_, root);
    if (comment)
        rootComment.push_back(PaneComment(*comment));
    LayoutRoot(lines_, game_, root, comment ? &rootComment : nullptr);

    // The walk state is reset so that a layout can run again: the position starts from the root
    // and the ply from 0.
    box_ = path != nullptr;
    ply_ = 0;
    newLine_ = true;
    pending_ = false;
    PositionAtNode(game_, root, position_);
    if (path) {
        // Each path node is stepped with its index as depth and with the node after it, so that
        // its junction can swap out the alternative the path takes; the last node gets null.
        for (std::size_t i = 0; i < path->size(); ++i)
            Step((*path)[i], int(i), i + 1 < path->size() ? (*path)[i + 1] : nullptr);
    } else {
        MainLine walk(*this);
        WalkTree(model_, root, {BranchPlace::AfterContinuation, BranchOrder::OldestFirst, false}, walk);
    }
    // Makes a line of the last open row, if it holds anything.
    lines_.End();
}

void PaneLayout::Step(SMoveNode* node, int depth, const SMoveNode* nextOnPath)
{
    // Depth 0 is the root: it has no move to play or show, but its ply and junction still count
    // below.
    if (depth > 0) {
        StepPosition(model_, position_, node);
        if (newLine_) {
            // When pending_ is set, the first Finish closes the result, comment or marker row and
            // the second makes a blank line; otherwise the single Finish closes the previous moves
            // row.
            if (pending_)
                lines_.Finish();
            lines_.Finish();
            lines_.Start(PreviewLineKind::Moves, {}, node, depth);
            if (ply_ % 2 == 0)
                lines_.Text() += '\t'; // the line opens with White's move
            newLine_ = false;
        }
        pending_ = false;
        lines_.Text() += '\t' + MoveText(moveText_, game_, node, ply_, MoveStylePane, shortForm_, false);

        // The result row is started but not finished: pending_ makes the next row, or
        // Alternatives, close it first.
        if (const std::string result = ResultField(GetResultMark(model_, node), !shortForm_); !result.empty()) {
            lines_.Finish();
            lines_.Start(PreviewLineKind::Result, std::string("\t      ") + (shortForm_ ? "  " : "") + result, node,
                         depth);
            pending_ = newLine_ = true;
        }
        if (const auto comment = GetComment(model_, node)) {
            // Closes the open row; a comment with text then gets a blank line before its own row,
            // while an empty one only ends the row.
            lines_.Finish();
            std::string text = PaneComment(*comment);
            if (!text.empty()) {
                lines_.Finish();
                lines_.Start(PreviewLineKind::Comment, std::move(text), node, depth);
            }
            pending_ = newLine_ = true;
        }
        if (HasMarkers(game_, node)) {
            // Closes the open row, then leaves a blank line before the marker row.
            lines_.Finish();
            lines_.Finish();
            lines_.Start(PreviewLineKind::Marker, {}, node, depth);
            pending_ = newLine_ = true;
        }
    }
    ply_ = PlyAfter(model_, node, ply_);
    if (node->flags & FlagJunction)
        Alternatives(node, depth, nextOnPath);
    // A row closes once the ply is even again, so it holds at most two moves; with pending_
    // cleared, the next Step's single Finish ends this moves row.
    if (!newLine_ && ply_ % 2 == 0) {
        pending_ = false;
        newLine_ = true;
    }
    ++ply_;
}

void PaneLayout::Alternatives(SMoveNode* junction, int depth, const SMoveNode* nextOnPath)
{
    // A pending comment, result or marker row is closed here, so the loop's first Finish makes a
    // blank line before the alternatives; otherwise that Finish closes the moves row.
    if (pending_)
        lines_.Finish();
    pending_ = false;
    for (SMoveNode* first : AlternativeFirsts(model_, junction, BranchOrder::OldestFirst)) {
        // The move box follows this alternative: offer the displayed continuation in its place.
        if (box_ && first == nextOnPath)
            first = junction->Next();
        // When the path's junction has no continuation, the swapped entry is skipped.
        if (!first)
            continue;
        lines_.Finish();
        lines_.Start(PreviewLineKind::Alternatives, {}, first, depth + 1);
        std::string& text = lines_.Text();
        // Even plies indent to the result column and odd plies by two tabs; the bracketed number
        // is CountLineNodes of the branch.
        if (ply_ % 2 == 0)
            text += shortForm_ ? "\t        " : "\t      ";
        else
            text += "\t\t";
        text += AlternativeMove(first);
        text += " (" + std::to_string(CountLineNodes(first)) + ")";
    }
    // The next Step's Finish then closes the last alternatives row.
    newLine_ = true;
}

std::string PaneLayout::AlternativeMove(const SMoveNode* first) const
{
    // Composition and null moves show no squares; the long form pads them to line up with the
    // piece initials of other rows.
    if (first->marks & MarkComposition)
        return shortForm_ ? "--c" : "   --c";
    if (IsNullMove(first))
        return shortForm_ ? "--n" : "   --n";
    // position_ already holds the junction's move, so it shows the piece standing on the branch's
    // from square.
    const std::uint8_t piece = position_[first->from];
    if (shortForm_ && (piece & PieceMan)) {
        // A man's short form: a move from column 3 to the same column shows only the target
        // square, while one from column 3 to column 4 shows "d", "x" and the target square.
        if (ColumnOf(first->from) == ColumnOf(first->to))
            return Square(first->to);
        return std::string(1, char('a' + ColumnOf(first->from))) + 'x' + Square(first->to);
    }
    // The long form is the initial (a blank for a man), the from-square, a dash, the to-square,
    // and '+' when the move is marked a capture.
    std::string text(1, PieceInitial(moveText_.pieceInitials, piece));
    text += Square(first->from) + '-' + Square(first->to);
    if (first->marks & MarkCapture)
        text += '+';
    return text;
}
