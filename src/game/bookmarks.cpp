/*
 * Keeps SGridFrame's bookmarks in the list bookmarks_, ordered by descending number, together with
 * two indexes that are made on first use. ofNode finds a node's place in the list. ofNumber finds
 * where a number belongs. A node has at most one bookmark, because AddBookmark first deletes the
 * one it had. Each bookmark stores its node's ply, so labels can count back to the nearest
 * bookmark. Ten stored-position slots hold nodes, and each held node carries MarkStoredPosition
 * while it is in a slot.
 */
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/move_text.h"

void SGridFrame::AddBookmark(SMoveNode* node, int bookmarkNumber)
{
    // Deleting first keeps at most one bookmark per node.
    DeleteBookmarksOf(node);
    const int ply = BookmarkedPly(node);
    // The front of the descending list holds the highest number: with bookmarks 5 and 3, number 0
    // becomes 6.
    const int number = bookmarkNumber != 0 ? bookmarkNumber
                       : bookmarks_.empty() ? 1
                                           : bookmarks_.front().bookmarkNumber + 1;
    // Before the first bookmark whose number is not greater: the list stays
    // descending, and the newest comes first among equal numbers.
    if (!bookmarkIndexes_)
        bookmarkIndexes_ = std::make_unique<BookmarkIndexes>();
    auto& byNumber = bookmarkIndexes_->ofNumber;
    const auto after = byNumber.lower_bound(number);
    const BookmarkPlace at = after == byNumber.end() ? bookmarks_.end() : after->second;
    // Move number (ply + 1) / 2: ply 3 is move 2, and ply 4 is also move 2.
    const BookmarkPlace made = bookmarks_.emplace(at, node, (ply + 1) / 2, number);
    made->ply = ply;
    bookmarkIndexes_->ofNode.emplace(node, made);
    byNumber.emplace_hint(after, number, made);
    MarkTreeChanged();
}

int SGridFrame::BookmarkedPly(const SMoveNode* node) const
{
    // Counted back to the nearest bookmarked node: a game with a bookmark on
    // every move is then labelled in linear time. A composition counts from itself.
    int steps = 0;
    // A composition skips the walk and falls through to PlyOfNode. A walk that reaches a
    // composition stops there, so bookmarks above it are not used.
    for (const SMoveNode* at = (node->marks & MarkComposition) ? nullptr : node->Prev(); at; at = at->Prev()) {
        ++steps;
        if (at->marks & MarkComposition)
            break;
        if (const BookmarkPlace* found = FindBookmark(at))
            return (*found)->ply + steps;
    }
    // Reached when no bookmarked node lies back to the root or to the nearest composition.
    return PlyOfNode(*model, node);
}

SGridFrame::BookmarkText SGridFrame::BookmarkLabel(const SMoveNode* node, const std::string& pieceInitials,
                                                  bool shortForm) const
{
    const int ply = BookmarkedPly(node);
    const int moveNumber = (ply + 1) / 2;
    // Uses the move number from the ply above; a composition shows no move text.
    if (node->marks & MarkComposition)
        return {"( composed )", moveNumber};
    if (!node->Prev())
        return {"", moveNumber};
    const std::string text =
        TrimLeadingBlanks(MoveText(MoveTextOptions{pieceInitials, false}, *this, node, 0, MoveStylePlain, shortForm, false));
    // An even ply is the second side's move: ply 4 gives move 2 and 4 == 2 * 2, so the text gets
    // the dots.
    return {ply == 2 * moveNumber ? "...    " + text : text, moveNumber};
}

const SGridFrame::BookmarkPlace* SGridFrame::FindBookmark(const SMoveNode* node) const
{
    if (!bookmarkIndexes_)
        return nullptr;
    const auto found = bookmarkIndexes_->ofNode.find(node);
    // A pointer into the index; it holds until that node's entry is erased.
    return found == bookmarkIndexes_->ofNode.end() ? nullptr : &found->second;
}

std::optional<int> SGridFrame::GetBookmarkNumber(const SMoveNode* node) const
{
    const BookmarkPlace* found = FindBookmark(node);
    if (!found)
        return std::nullopt;
    return (*found)->bookmarkNumber;
}

int SGridFrame::DeleteAllBookmarks()
{
    const int count = int(bookmarks_.size());
    bookmarks_.clear();
    // Dropped whole; AddBookmark makes new indexes when the next bookmark is added.
    bookmarkIndexes_.reset();
    // Marked even when the list was already empty.
    MarkTreeChanged();
    return count;
}

void SGridFrame::DeleteBookmarksOf(SMoveNode* node)
{
    if (!bookmarkIndexes_)
        return;
    const auto found = bookmarkIndexes_->ofNode.find(node);
    if (found == bookmarkIndexes_->ofNode.end())
        return;
    const BookmarkPlace place = found->second;
    // Several bookmarks can share a number, so the entry whose place matches is searched among
    // them.
    auto [first, last] = bookmarkIndexes_->ofNumber.equal_range(place->bookmarkNumber);
    for (; first != last; ++first) {
        if (first->second == place) {
            bookmarkIndexes_->ofNumber.erase(first);
            break;
        }
    }
    bookmarkIndexes_->ofNode.erase(found);
    // The list entry is erased last, since place is read from it above. This method marks nothing;
    // its callers do.
    bookmarks_.erase(place);
}

// --- stored positions: slot i is keyed by the digit '0' + i ---

namespace {

// '3' gives slot 3; any key other than a digit gives -1.
int SlotOfKey(char key) { return key >= '0' && key <= '9' ? key - '0' : -1; }

} // namespace

bool SGridFrame::HasStoredPositions() const
{
    for (SMoveNode* node : storedPositions_)
        if (node)
            return true;
    return false;
}

bool SGridFrame::ClearStoredPositions()
{
    bool cleared = false;
    for (std::size_t slot = 0; slot < storedPositions_.size(); ++slot) {
        if (SMoveNode* node = storedPositions_[slot]) {
            // The node's mark goes together with its slot, keeping the mark set only while a slot
            // holds the node.
            node->marks &= std::uint8_t(~MarkStoredPosition);
            storedPositions_.Set(slot, nullptr);
            cleared = true;
        }
    }
    if (cleared)
        MarkTreeChanged();
    return cleared;
}

int SGridFrame::SetStoredPosition(char key, SMoveNode* node)
{
    const int slot = SlotOfKey(key);
    if (slot < 0)
        return 0;
    // A null node means the current node.
    if (!node)
        node = current_;
    if (!node)
        return 0;
    if (node->marks & MarkStoredPosition) {
        if (StoredPositionSlot(node) == slot)
            return 0;
        // A node held in another slot leaves it: a node in slot 2 set with key '5' ends up in slot
        // 5 only.
        ClearStoredPosition(node);
    }
    // A different node overwritten in the target slot loses its mark.
    if (storedPositions_[slot] && storedPositions_[slot] != node)
        storedPositions_[slot]->marks &= std::uint8_t(~MarkStoredPosition);
    storedPositions_.Set(slot, node);
    node->marks |= MarkStoredPosition;
    MarkTreeChanged();
    return 1;
}

SMoveNode* SGridFrame::GetStoredPosition(char key) const
{
    const int slot = SlotOfKey(key);
    return slot < 0 ? nullptr : storedPositions_[slot];
}

int SGridFrame::StoredPositionSlot(const SMoveNode* node) const
{
    // Nodes without the mark are rejected without a scan of the slots.
    if (!node || !(node->marks & MarkStoredPosition))
        return -1;
    for (int slot = 0; slot < StoredPositionCount; ++slot)
        if (storedPositions_[slot] == node)
            return slot;
    return -1;
}

void SGridFrame::ClearStoredPosition(SMoveNode* node)
{
    for (std::size_t slot = 0; slot < storedPositions_.size(); ++slot) {
        if (storedPositions_[slot] == node) {
            storedPositions_.Set(slot, nullptr);
            break;
        }
    }
    node->marks &= std::uint8_t(~MarkStoredPosition);
    // Marked even when no slot held the node.
    MarkTreeChanged();
}
