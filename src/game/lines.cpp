#include "game/annotations.h"
#include "game/game_model.h"
#include "game/grid_frame.h"

#include <utility>

SBranchDetails* SGridFrame::FindLineRecord(SMoveNode* node)
{
    SMoveNode* end = node;
    while (end && end->Next())
        end = end->Next();
    for (auto* record : model->LineIndex.ValuesUnder(id_))
        if (record->last == end)
            return record;
    return nullptr;
}

void SGridFrame::TakeAlternative(SMoveNode* junction, SBranchDetails* record, SBranchDetails* holder)
{
    if (junction->Next()) {
        // The record keeps its place under the junction and now holds the former continuation.
        SMoveNode* const former = junction->Next();
        junction->SetNext(record->first);
        record->first = former;
        std::swap(record->last, holder->last);
        return;
    }
    // The junction lost its continuation: the alternative simply becomes it and its record goes.
    junction->SetNext(record->first);
    holder->last = record->last;
    model->VariationIndex.RemovePair(junction, record);
    if (!model->VariationIndex.Has(junction))
        junction->flags &= std::uint8_t(~FlagJunction);
    UnregisterLine(record);
    DeleteLineRecord(record);
    if (!currentLine_)
        currentLine_ = holder; // a reader extending that line goes on in the holder's
}

SBranchDetails* SGridFrame::PromoteLine(SBranchDetails* record)
{
    if (!record || !record->first || record->first == root_ || !record->first->Prev())
        return nullptr;
    SMoveNode* junction = record->first->Prev();
    SBranchDetails* holder = FindLineRecord(junction);
    if (!holder)
        return nullptr;
    TakeAlternative(junction, record, holder);
    if (holder->first == root_)
        insertionPoint_ = holder->last;
    return holder;
}

void SGridFrame::RemoveContinuation(SMoveNode* junction, SBranchDetails* alternative)
{
    SBranchDetails* holder = FindLineRecord(junction);
    if (!holder)
        return;
    junction->SetNext(nullptr);
    TakeAlternative(junction, alternative, holder);
    if (holder->first == root_)
        insertionPoint_ = holder->last;
}

bool SGridFrame::DisplayLine(SMoveNode* node)
{
    SBranchDetails* record = FindLineRecord(node);
    if (!record || record->first == root_)
        return false;
    while (record && record->first != root_)
        record = PromoteLine(record);
    return true;
}

void SGridFrame::DeleteNodes(SMoveNode* first, bool unregister)
{
    FreeRuns(first, nullptr, first ? first->Prev() : nullptr, unregister);
}

void SGridFrame::FreeRuns(SMoveNode* first, SMoveNode* pending, SMoveNode* before, bool unregister)
{
    // The runs still to free wait on a chain through their first nodes' prev
    // links, which nothing reads once a run is cut off: freeing takes no memory
    // (it also follows a shortage), and the depth of a tree never reaches the stack.
    for (SMoveNode* node = first;;) {
        if (!node) {
            if (!pending)
                break;
            node = pending;
            pending = pending->Prev();
        }
        SMoveNode* next = node->Next();
        RemoveNodeAnnotations(*model, node);
        if (node->flags & FlagJunction)
            DetachBranches(node, unregister, pending);
        if (primary_ == node) {
            primary_ = nullptr;
            primaryChosen_ = false;
        }
        if (node->marks & MarkStoredPosition)
            ClearStoredPosition(node);
        DeleteBookmarksOf(node);
        // Nothing the game holds may point into the freed run.
        if (current_ == node)
            current_ = before;
        if (insertionPoint_ == node)
            insertionPoint_ = before;
        node->flags &= std::uint8_t(~FlagInUse);
        node = next;
    }
    if (!currentLine_)
        currentLine_ = RootLineRecord();
    MarkTreeChanged();
    model->NodesFreed();
}

void SGridFrame::ForgetMoves()
{
    // Back to what was read: the state flags are restored below, and nothing is told.
    const GameModel::QuietChanges quiet(*model);
    const std::uint8_t state = stateFlags_;
    DeleteAllBookmarks();
    ClearStoredPositions();
    if (root_->flags & FlagJunction)
        DeleteBranches(root_, true);
    if (SMoveNode* first = root_->Next()) {
        DeleteNodes(first, true);
        root_->SetNext(nullptr);
    }
    // The header's position stays with the root; its comment and marks came
    // with the moves. Nothing here takes memory: a read that ran short of it ends here.
    const bool composed = (root_->marks & MarkComposition) != 0;
    root_->marks &= std::uint8_t(~MarkComposition);
    RemoveNodeAnnotations(*model, root_);
    root_->marks &= std::uint8_t(~MarkPrintDiagram);
    if (composed)
        root_->marks |= MarkComposition;
    primary_ = nullptr;
    primaryChosen_ = false;
    current_ = insertionPoint_ = root_;
    currentLine_ = RootLineRecord();
    currentLine_->last = root_;
    unplacedText_ = false;
    movesParsed_ = 0;
    stateFlags_ = state;
}

void SGridFrame::DetachBranches(SMoveNode* junction, bool unregister, SMoveNode*& pending)
{
    SBranchDetails* record = nullptr;
    while (model->VariationIndex.Find(junction, record)) {
        model->VariationIndex.RemovePair(junction, record);
        if (SMoveNode* run = record->first) {
            run->SetPrev(pending);
            pending = run;
        }
        if (unregister)
            UnregisterLine(record);
        DeleteLineRecord(record);
    }
    junction->flags &= std::uint8_t(~FlagJunction);
}

void SGridFrame::DeleteBranches(SMoveNode* junction, bool unregister)
{
    SMoveNode* pending = nullptr;
    DetachBranches(junction, unregister, pending);
    FreeRuns(nullptr, pending, junction, unregister);
}

void SGridFrame::EndCurrentLineAt(SMoveNode* node)
{
    node->SetNext(nullptr);
    insertionPoint_ = node;
    currentLine_->last = node;
}

void SGridFrame::UnregisterLine(SBranchDetails* record)
{
    model->LineIndex.RemovePair(id_, record);
}
