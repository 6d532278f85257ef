#include "game/annotations.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/position_step.h"
#include "game/tree_invariants.h"

#include <cstdio>
#include <string>

namespace {

bool SameMove(const SMoveNode* node, int from, int to)
{
    return node->from == from && node->to == to && !(node->marks & MarkComposition);
}

// The text under the board for a user's move the rules refuse: the squares as
// the game holds them, the piece's letter before a piece other than a man.
std::string RefusalText(Side side, char letter, int fromColumn, int fromRow, int toColumn, int toRow)
{
    char message[96];
    if (letter)
        std::snprintf(message, sizeof message, "%s: Invalid Move '%c%c%d-%c%d'.", SideName(side), letter,
                      'a' + fromColumn, n - fromRow, 'a' + toColumn, n - toRow);
    else
        std::snprintf(message, sizeof message, "%s: Invalid Move '%c%d-%c%d'.", SideName(side), 'a' + fromColumn,
                      n - fromRow, 'a' + toColumn, n - toRow);
    return message;
}

} // namespace

void SGridFrame::ApplyMove(Board& board, int source, int target) const
{
    // The same move semantics as the replay of positions: the piece moves, the
    // source empties.
    board[target] = board[source];
    board[source] = 0;
}

void SGridFrame::OpenLine(SMoveNode* junction, bool asContinuation)
{
    // The record and its entry under the junction come first: an allocation
    // that fails leaves the tree as it was.
    SBranchDetails* record = NewLineRecord();
    try {
        model->VariationIndex.Insert(junction, record);
    } catch (...) {
        UnregisterLine(record);
        DeleteLineRecord(record);
        throw;
    }
    junction->flags |= FlagJunction;
    if (asContinuation) {
        // The user's new move becomes the continuation; the old one an alternative.
        record->first = junction->Next();
        record->last = currentLine_->last;
        insertionPoint_ = junction;
        junction->SetNext(nullptr);
    } else {
        // The new line's first node is the caller's to set.
        currentLine_ = record;
        insertionPoint_ = nullptr;
    }
}

// At one node the squares alone name one move, whatever piece a text names: a
// move equal to a continuation or an alternative is always followed and never
// entered twice.
bool SGridFrame::FollowMove(Board& board, int from, int to, EntryType entryType, MoveResult& result)
{
    SMoveNode* const at = current_;
    // The board is the position at the current node: a followed move is one step on.
    if (SMoveNode* next = at->Next(); next && SameMove(next, from, to)) {
        current_ = next;
        StepPosition(*model, board, next);
        result.outcome = MoveOutcome::Followed;
        return true;
    }
    if (!(at->flags & FlagJunction))
        return false;
    for (auto* record : model->VariationIndex.ValuesUnder(at)) {
        SMoveNode* first = record->first;
        if (!first || first->Prev() != at || !SameMove(first, from, to))
            continue;
        if (entryType == EntryUser) {
            // The user's alternative becomes the continuation.
            insertionPoint_ = record->last;
            TakeAlternative(at, record, currentLine_);
            current_ = at->Next();
            StepPosition(*model, board, current_);
            result.treeChanged = true;
            MarkTreeChanged();
        } else {
            // A reader goes on in the alternative.
            currentLine_ = record;
            current_ = first;
            StepPosition(*model, board, first);
            insertionPoint_ = record->last;
        }
        result.outcome = MoveOutcome::Followed;
        return true;
    }
    return false;
}

MoveResult SGridFrame::EnterMove(Board& board, const EnteredMove& move, EntryType entryType, Side side)
{
    const TreeCheckOnExit check(*this, entryType == EntryUser);
    MoveResult result;
    const int fromColumn = move.fromColumn, fromRow = move.fromRow;
    const int toColumn = move.toColumn, toRow = move.toRow;
    // A game made when no node could be had has no root: nothing can be entered.
    if (!current_ || !OnBoard(fromColumn, fromRow) || !OnBoard(toColumn, toRow))
        return result;
    SMoveNode* const at = current_;
    const int from = SquareIndex(fromColumn, fromRow);
    const int to = SquareIndex(toColumn, toRow);
    const bool nullMove = from == to;
    // Only a node with a continuation or alternatives can hold the move already.
    const bool newLine = at->Next() != nullptr;
    if ((newLine || (at->flags & FlagJunction)) && FollowMove(board, from, to, entryType, result))
        return result;

    if (entryType == EntryUser && !nullMove && !IsLegalMove(board, fromColumn, fromRow, toColumn, toRow)) {
        result.refusal = RefusalText(side, PieceKindLetter(board[from]), fromColumn, fromRow, toColumn, toRow);
        return result;
    }

    // The node is made sure of before anything changes: without one the game stays as it was.
    SMoveNode* node = TakeSlot(nullMove);
    if (!node)
        return result;

    bool captures = false;
    if (!nullMove) {
        ApplyMove(board, from, to);
        if (entryType == EntryUser || entryType == EntryEchWithoutCaptures) {
            captures = rules_.FindCaptures(board, toColumn, toRow, result.captures) != 0;
        } else if (!move.captures.empty()) {
            result.captures = move.captures;
            ApplyCaptureList(board, result.captures);
            captures = !result.captures.empty();
        }
    }
    // What needs memory comes before the first change of the tree, and goes
    // again when a later step cannot have its own: the tree stays as it was.
    if (captures)
        ReplaceCaptureList(*model, node, result.captures);
    if (newLine) {
        try {
            OpenLine(at, entryType == EntryUser);
        } catch (...) {
            if (captures)
                RemoveCaptureList(*model, node);
            throw;
        }
    }
    result.outcome = MoveOutcome::Entered;
    result.treeChanged = true;
    MarkTreeChanged();
    FillNode(node, nullMove, &board, from, to, captures);
    insertionPoint_ = current_ = node;
    currentLine_->last = node;
    if (entryType != EntryUser && !currentLine_->first) {
        currentLine_->first = node;
        node->SetPrev(at);
    }
    SetSideAfter(node, Opponent(side));
    return result;
}

SMoveNode* SGridFrame::EnterComposedPosition(bool userFlag)
{
    SMoveNode* const at = current_;
    SMoveNode* node = TakeSlot(false);
    if (!node)
        return nullptr;
    const bool newLine = at->Next() != nullptr;
    if (newLine)
        OpenLine(at, userFlag);
    FillNode(node, false, nullptr, 0, 0, false);
    insertionPoint_ = current_ = node;
    node->marks |= MarkComposition;
    currentLine_->last = node;
    if (!userFlag && !currentLine_->first) {
        currentLine_->first = node;
        node->SetPrev(at);
    }
    return node;
}
