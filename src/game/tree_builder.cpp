/*
 * Drives a game's move tree while a text is read. It moves the game's current node and insertion
 * point, keeps the caller's board and side to move equal to that node's position, and stacks what
 * each open bracket saved. Positions come from three places, cheapest first: the board copied
 * before the last entered move (befores_, while beforeKnown_ holds), a four-slot ring of positions
 * saved at open brackets, and replay through the position cache.
 */
#include "game/tree_builder.h"

#include "game/move_node.h"

#include <algorithm>

TreeBuilder::TreeBuilder(SGridFrame& game, Board& board) : game_(game), board_(board), positions_(game)
{
    // A builder made on a game that already has a current node starts with the side to move after
    // it; otherwise the side stays Black.
    if (game_.Current())
        side_ = SideAfter(game_.Current());
}

void TreeBuilder::Follow(SMoveNode* node) { Stand(node, nullptr); }

void TreeBuilder::Stand(SMoveNode* node, const Board* position)
{
    game_.SetCurrent(node);
    if (position)
        board_ = *position;
    else
        positions_.At(node, board_);
    beforeKnown_ = false;
    side_ = SideAfter(node);
}

void TreeBuilder::Remember(const SMoveNode* node)
{
    // A node already remembered only has its slot refreshed, so one node never takes two slots;
    // otherwise the oldest slot of the ring is overwritten, e.g. the fifth distinct node reuses
    // slot 0.
    for (Remembered& remembered : remembered_) {
        if (remembered.node == node) {
            remembered.position = board_;
            return;
        }
    }
    Remembered& slot = remembered_[rememberedNext_];
    rememberedNext_ = (rememberedNext_ + 1) % RememberedCount;
    slot.node = node;
    slot.position = board_;
}

const Board* TreeBuilder::Recall(const SMoveNode* node) const
{
    // A null node never matches, so an empty slot, whose node is null, is never returned.
    for (const Remembered& remembered : remembered_)
        if (node && remembered.node == node)
            return &remembered.position;
    return nullptr;
}

void TreeBuilder::RefreshBoard()
{
    if (game_.Current())
        positions_.At(game_.Current(), board_);
    beforeKnown_ = false;
}

void TreeBuilder::ForgetPositions()
{
    positions_.Clear();
    for (Remembered& remembered : remembered_)
        remembered.node = nullptr;
    beforeKnown_ = false;
}

void TreeBuilder::Open(bool reading)
{
    if (reading && game_.Current()) {
        stack_.push_back({game_.CurrentLine(), game_.Current()});
        // The board is the position at the current node: kept for the close.
        Remember(game_.Current());
    } else
        stack_.push_back({nullptr, nullptr});
}

void TreeBuilder::OpenTakingBack(bool reading)
{
    Open(reading);
    if (!stack_.back().node)
        return;
    SMoveNode* const node = game_.Current();
    // When the current node opens its line record, the builder first stands at the end of the line
    // that record branched from, as Enter recorded it.
    if (SBranchDetails* line = game_.CurrentLine(); line && line->first == node) {
        if (const auto parent = lineParents_.find(line); parent != lineParents_.end())
            StandIn(parent->second);
    }
    SMoveNode* const prev = node->Prev();
    if (!prev)
        return;
    // The board saved before the last entered move is the position at prev, so no replay is
    // needed; it is used once and then marked unknown.
    if (beforeKnown_) {
        game_.SetCurrent(prev);
        board_ = befores_[before_];
        beforeKnown_ = false;
        side_ = SideAfter(prev);
    } else {
        Follow(prev);
    }
}

void TreeBuilder::Return(const Saved& saved)
{
    // With a saved line record, the insertion point goes to that record's last node as it is now,
    // which may have grown inside the variation; without one, it goes to the saved node itself.
    game_.SetInsertionPoint(saved.line, saved.line ? saved.line->last : saved.node);
    Stand(saved.node, Recall(saved.node));
}

TreeBuilder::Closed TreeBuilder::Close()
{
    if (stack_.empty())
        return Closed::NothingOpen;
    const Saved saved = stack_.back();
    stack_.pop_back();
    if (!saved.node)
        return Closed::NoReturn;
    Return(saved);
    return Closed::Returned;
}

void TreeBuilder::CloseAll()
{
    if (!stack_.empty() && stack_.front().node)
        Return(stack_.front());
    stack_.clear();
}

bool TreeBuilder::AnyReturnSaved() const
{
    return std::any_of(stack_.begin(), stack_.end(), [](const Saved& saved) { return saved.node != nullptr; });
}

bool TreeBuilder::Playable(const EnteredMove& move) const
{
    // Squares off the board are move entry's to refuse.
    if (!OnBoard(move.fromColumn, move.fromRow) || !OnBoard(move.toColumn, move.toRow))
        return true;
    const int from = SquareIndex(move.fromColumn, move.fromRow);
    const int to = SquareIndex(move.toColumn, move.toRow);
    if (from == to)
        return true;
    return OfSide(board_[from], side_) && board_[to] == 0;
}

bool TreeBuilder::Enter(const EnteredMove& move, EntryType type)
{
    if (!Playable(move))
        return false;
    // The position is copied into the spare slot, so a refused move leaves befores_[before_] and
    // beforeKnown_ as they were.
    const std::uint8_t spare = before_ ^ 1;
    befores_[spare] = board_;
    SBranchDetails* const line = game_.CurrentLine();
    const MoveResult result = game_.EnterMove(board_, move, type, side_);
    modified_ = modified_ || result.treeChanged;
    if (!result.Taken())
        return false;
    // A move that started a new line record registers the line it left; try_emplace keeps the
    // first parent if the record is met again.
    if (line && game_.CurrentLine() != line)
        lineParents_.try_emplace(game_.CurrentLine(), line);
    before_ = spare;
    beforeKnown_ = true;
    side_ = SideAfter(game_.Current());
    return true;
}

SMoveNode* TreeBuilder::EnterComposedPosition()
{
    SMoveNode* const node = game_.EnterComposedPosition(false);
    if (!node)
        return nullptr;
    modified_ = true;
    beforeKnown_ = false;
    return node;
}

void TreeBuilder::TakeComposedPosition(SMoveNode* node, const Board& board, Side side)
{
    board_ = board;
    side_ = side;
    beforeKnown_ = false;
    SetSideAfter(node, side);
}

void TreeBuilder::StandIn(SBranchDetails* line)
{
    game_.StandAtLineEnd(line);
}

bool TreeBuilder::StandInRootLine()
{
    SBranchDetails* rootLine = game_.RootLineRecord();
    if (!rootLine)
        return false;
    StandIn(rootLine);
    return true;
}

void TreeBuilder::SettlePrimary(bool primaryRead)
{
    if (!primaryRead)
        game_.SetPrimary(game_.Current(), game_.PrimaryChosen());
}
