#include "game/annotations.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/position_step.h"
#include "game/tree_invariants.h"

#include <cstdio>
#include <utility>

namespace {

bool SameMove(const SMoveNode* node, int from, int to)
{
    return node->from == from && node->to == to && !(node->marks & MarkComposition);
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
    SBranchDetails* record = NewLineRecord();
    junction->flags |= FlagJunction;
    if (asContinuation) {
        // The user's new move becomes the continuation; the old one an alternative.
        record->first = junction->Next();
        record->last = currentLine->last;
        insertionPoint = junction;
        junction->SetNext(nullptr);
        model->VariationIndex.Insert(junction, record);
    } else {
        currentLine = record;
        insertionPoint = nullptr;
    }
}

// The piece filter (the kind a text names, 'K' for the king) decides nothing:
// at one node the squares alone name one move, so a move equal to a continuation
// or an alternative is always followed and never entered twice.
int SGridFrame::EnterMove(Board& board, const EnteredMove& move, std::int16_t& modified, EntryType entryType,
                          int side, [[maybe_unused]] std::uint8_t pieceFilter)
{
    const TreeCheckOnExit check(*this, entryType == EntryUser);
    MoveEntry& entry = model->moveEntry;
    entry.selection = nullptr;
    if ((entryType == EntryPgn || entryType == EntryEchWithCaptures) &&
        !(entry.captureText.empty() && move.captures.empty()))
        entry.captureText = move.captures;
    int fromColumn = move.fromColumn, fromRow = move.fromRow;
    int toColumn = move.toColumn, toRow = move.toRow;
    // A game made when no node could be had has no root: nothing can be entered.
    if (!current || !OnBoard(fromColumn, fromRow) || !OnBoard(toColumn, toRow))
        return 0;
    if (shownReversed && entryType == EntryUser) {
        fromColumn = n - 1 - fromColumn;
        fromRow = n - 1 - fromRow;
        toColumn = n - 1 - toColumn;
        toRow = n - 1 - toRow;
    }
    SMoveNode* const at = current;
    const int from = SquareIndex(fromColumn, fromRow);
    const int to = SquareIndex(toColumn, toRow);
    const bool nullMove = from == to;

    // The board is the position at the current node: a followed move is one step on.
    if (SMoveNode* next = at->Next(); next && SameMove(next, from, to)) {
        current = next;
        StepPosition(*model, board, next);
        return 1;
    }

    if (at->flags & FlagJunction) {
        for (auto* record : model->VariationIndex.ValuesUnder(at)) {
            SMoveNode* first = record->first;
            if (!first || first->Prev() != at || !SameMove(first, from, to))
                continue;
            if (entryType == EntryUser) {
                insertionPoint = record->last;
                TakeAlternative(at, record, currentLine);
                current = at->Next();
                StepPosition(*model, board, current);
                modified = 1;
                stateFlags |= StateTreeChanged;
            } else {
                currentLine = record;
                current = first;
                StepPosition(*model, board, first);
                insertionPoint = record->last;
            }
            return 1;
        }
    }

    if (entryType == EntryUser && !nullMove && !IsLegalMove(board, fromColumn, fromRow, toColumn, toRow)) {
        const char letter = PieceKindLetter(board[from]);
        const char* sideName = side == SideBlack ? "Black" : "White";
        char message[96];
        if (letter)
            std::snprintf(message, sizeof message, "%s: Invalid Move '%c%c%d-%c%d'.", sideName, letter,
                          'a' + fromColumn, n - fromRow, 'a' + toColumn, n - toRow);
        else
            std::snprintf(message, sizeof message, "%s: Invalid Move '%c%d-%c%d'.", sideName, 'a' + fromColumn,
                          n - fromRow, 'a' + toColumn, n - toRow);
        entry.statusText = message;
        return 0;
    }

    // The node is made sure of before anything changes: without one the game stays as it was.
    const bool newLine = at->Next() != nullptr;
    SMoveNode* node = TakeSlot(nullMove);
    if (!node)
        return 0;

    bool captures = false;
    if (!nullMove) {
        ApplyMove(board, from, to);
        if (entryType == EntryUser || entryType == EntryEchWithoutCaptures) {
            entry.captureText.clear();
            captures = rules.FindCaptures(board, toColumn, toRow, entry.captureText) != 0;
        } else if (!entry.captureText.empty()) {
            ApplyCaptureList(board, entry.captureText);
            captures = !entry.captureText.empty();
        }
    }
    modified = 1;
    stateFlags |= StateTreeChanged;

    if (newLine)
        OpenLine(at, entryType == EntryUser);
    FillNode(node, nullMove, &board, from, to, 0, 0, captures);
    insertionPoint = current = node;
    currentLine->last = node;
    if (captures)
        ReplaceCaptureList(*model, node, entry.captureText);
    if (entryType != EntryUser && !currentLine->first) {
        currentLine->first = node;
        node->SetPrev(at);
        model->VariationIndex.Insert(at, currentLine);
    }
    if (side != SideBlack)
        node->flags |= FlagWhiteMoved;
    else
        node->flags &= std::uint8_t(~FlagWhiteMoved);
    return 1;
}

void SGridFrame::EnterComposedPosition(std::int16_t& modified, bool userFlag)
{
    MoveEntry& entry = model->moveEntry;
    entry.selection = nullptr;
    entry.fromColumn = entry.fromRow = -1;
    SMoveNode* const at = current;
    SMoveNode* node = TakeSlot(false);
    if (!node)
        return;
    const bool newLine = at->Next() != nullptr;
    if (newLine)
        OpenLine(at, userFlag);
    FillNode(node, false, nullptr, 0, 0, 0, 0, false);
    insertionPoint = current = node;
    node->marks |= MarkComposition;
    currentLine->last = node;
    if (!userFlag && !currentLine->first) {
        currentLine->first = node;
        node->SetPrev(at);
        model->VariationIndex.Insert(at, currentLine);
    }
    modified = 1;
}
