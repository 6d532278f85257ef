#include "game/grid_frame.h"

#include "foundation/node_arena.h"
#include "foundation/reporter.h"
#include "game/annotations.h"
#include "game/game_model.h"

#include <cstring>

namespace {

// One arena for the records of every model; a freed record's block serves the next one.
// Never destroyed: records held by objects that outlive it go back to it at exit.
NodeArena& RecordArena()
{
    static NodeArena* const arena = new NodeArena;
    return *arena;
}

} // namespace

void* SGridFrame::operator new(std::size_t size)
{
    if (RecordArena().Serves(size))
        return RecordArena().Take();
    return ::operator new(size);
}

void SGridFrame::operator delete(void* record, std::size_t size) noexcept
{
    if (RecordArena().Serves(size))
        RecordArena().Give(record);
    else
        ::operator delete(record);
}

SGridFrame::SGridFrame(GameModel& model) : id_(++model.lastGameId), model(&model)
{
    currentLine_ = NewLineRecord();
    try {
        root_ = TakeSlot(false);
        if (root_)
            FillNode(root_, false, nullptr, 0, 0, false);
    } catch (...) {
        // No destructor runs for a game that was never made: its entry goes here.
        model.LineIndex.RemoveAll(id_);
        throw;
    }
    if (root_)
        SetSideAfter(root_, Side::Black); // Black makes the first move
    insertionPoint_ = current_ = root_;
    currentLine_->first = currentLine_->last = root_;
}

SGridFrame::~SGridFrame()
{
    // A game going away is a change of the list, not of the game.
    const GameModel::QuietChanges quiet(*model);
    DeleteAllBookmarks();
    if (root_)
        DeleteNodes(root_, false);
    // Every record is owned here and goes exactly once, whatever line was being read.
    moreLineRecords_.reset();
    firstLineRecordTaken_ = false;
    model->LineIndex.RemoveAll(id_);
}

void SGridFrame::MarkTreeChanged()
{
    stateFlags_ |= StateTreeChanged;
    model->GameChanged();
}

void SGridFrame::MarkTagsChanged()
{
    stateFlags_ |= StateTagsChanged;
    model->GameChanged();
}

SBranchDetails* SGridFrame::NewLineRecord()
{
    SBranchDetails* raw = &firstLineRecord_;
    if (!firstLineRecordTaken_) {
        firstLineRecord_ = {};
        firstLineRecordTaken_ = true;
    } else {
        if (!moreLineRecords_)
            moreLineRecords_ = std::make_unique<LineRecords>();
        auto record = std::make_unique<SBranchDetails>();
        raw = record.get();
        moreLineRecords_->emplace(raw, std::move(record));
    }
    try {
        model->LineIndex.Insert(id_, raw);
    } catch (...) {
        DeleteLineRecord(raw); // no record without its entry
        throw;
    }
    return raw;
}

void SGridFrame::DeleteLineRecord(SBranchDetails* record)
{
    if (currentLine_ == record)
        currentLine_ = nullptr;
    if (record == &firstLineRecord_) {
        firstLineRecord_ = {};
        firstLineRecordTaken_ = false;
    } else if (moreLineRecords_) {
        moreLineRecords_->erase(record);
    }
}

SMoveNode* SGridFrame::TakeSlot(bool boardNode)
{
    std::uint8_t* slot = boardNode ? model->BoardNodePool.Allocate() : model->MoveNodePool.Allocate();
    if (!slot) {
        // An operation that reads many games stops at a shortage: the pool's box says it once.
        if (model->memoryShortage.operations == 0)
            model->reporter.Report("list_insert()", "Unable to find a free segment");
        return nullptr;
    }
    return reinterpret_cast<SMoveNode*>(slot);
}

namespace {

int MoverKindOf(std::uint8_t piece)
{
    if (piece & PieceMan)
        return MoverMan;
    if (piece & PieceKnight)
        return MoverKnight;
    if (piece & PieceBishop)
        return MoverBishop;
    if (piece & PieceRook)
        return MoverRook;
    if (piece & PieceQueen)
        return MoverQueen;
    if (piece & PieceKing)
        return MoverKing;
    return MoverMan;
}

} // namespace

void SGridFrame::FillNode(SMoveNode* node, bool boardNode, const Board* board, int from, int to, bool capture)
{
    node->SetNext(nullptr);
    node->SetPrev(insertionPoint_);
    if (insertionPoint_)
        insertionPoint_->SetNext(node);

    node->flags |= FlagInUse;
    node->from = std::uint8_t(from);
    node->to = std::uint8_t(to);
    node->flags &= std::uint8_t(~FlagMoverMask);
    if (board)
        node->flags |= std::uint8_t(MoverKindOf((*board)[to]) << FlagMoverShift);

    // A reused slot still holds its previous node's bits.
    node->flags &= std::uint8_t(~(FlagComment | FlagJunction));
    node->marks &= std::uint8_t(~(MarkComposition | MarkPrintDiagram));
    // Without a mark there is nothing to remove: the common case of a plain move.
    if (node->marks & MarkRating)
        SetMoveRating(*model, node, MoveRating::None);
    if (node->marks & MarkAssessment)
        SetAssessment(*model, node, Assessment::None);
    if (node->marks & MarkResult)
        SetResultMark(*model, node, GameResult::None);
    if (capture)
        node->marks |= MarkCapture;
    else
        node->marks &= std::uint8_t(~MarkCapture);
    node->marks &= std::uint8_t(~MarkStoredPosition);

    if (boardNode) {
        node->flags |= FlagBoard;
        std::memcpy(NodeBoardBytes(node), board->data(), SquareCount);
    } else {
        node->flags &= std::uint8_t(~FlagBoard);
    }
}

SBranchDetails* SGridFrame::RootLineRecord()
{
    if (firstLineRecordTaken_ && firstLineRecord_.first == root_)
        return &firstLineRecord_;
    if (moreLineRecords_)
        for (auto& [raw, record] : *moreLineRecords_)
            if (raw->first == root_)
                return raw;
    return nullptr;
}
