#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/move_text.h"

void SGridFrame::AddBookmark(SMoveNode* node, int bookmarkNumber)
{
    DeleteBookmarksOf(node);
    int moveNumber = 0;
    std::string label = BookmarkLabel(node, moveNumber);
    if (bookmarkNumber != 0) {
        auto at = bookmarks.begin();
        while (at != bookmarks.end() && at->bookmarkNumber > bookmarkNumber)
            ++at;
        bookmarks.emplace(at, node, moveNumber, bookmarkNumber, std::move(label));
    } else {
        const int number = bookmarks.empty() ? 1 : bookmarks.front().bookmarkNumber + 1;
        bookmarks.emplace_front(node, moveNumber, number, std::move(label));
    }
    stateFlags |= StateTreeChanged;
}

std::string SGridFrame::BookmarkLabel(SMoveNode* node, int& moveNumber) const
{
    const int ply = PlyOfNode(*model, node);
    moveNumber = (ply + 1) / 2;
    if (node->marks & MarkComposition)
        return "( composed )";
    if (!node->prev)
        return "";
    const std::string text = TrimLeadingBlanks(MoveText(MoveTextOptions{model->pieceInitials, false}, *this, node, 0,
                                                        MoveStylePlain, model->shortNotation, false));
    return ply == 2 * moveNumber ? "...    " + text : text;
}

int SGridFrame::GetBookmarkNumber(SMoveNode* node, int& number) const
{
    for (const auto& bookmark : bookmarks) {
        if (bookmark.node == node) {
            number = bookmark.bookmarkNumber;
            return 1;
        }
    }
    return 0;
}

int SGridFrame::DeleteAllBookmarks()
{
    const int count = int(bookmarks.size());
    bookmarks.clear();
    stateFlags |= StateTreeChanged;
    return count;
}

void SGridFrame::DeleteBookmarksOf(SMoveNode* node)
{
    bookmarks.remove_if([node](const SBookmarkDetails& bookmark) { return bookmark.node == node; });
}

// --- stored positions: slot i is keyed by the digit '0' + i ---

namespace {

int SlotOfKey(char key) { return key >= '0' && key <= '9' ? key - '0' : -1; }

} // namespace

bool SGridFrame::HasStoredPositions() const
{
    for (SMoveNode* node : storedPositions)
        if (node)
            return true;
    return false;
}

bool SGridFrame::ClearStoredPositions()
{
    bool cleared = false;
    for (SMoveNode*& node : storedPositions) {
        if (node) {
            node->marks &= std::uint8_t(~MarkStoredPosition);
            node = nullptr;
            cleared = true;
        }
    }
    if (cleared)
        stateFlags |= StateTreeChanged;
    return cleared;
}

int SGridFrame::SetStoredPosition(char key, SMoveNode* node)
{
    const int slot = SlotOfKey(key);
    if (slot < 0)
        return 0;
    if (!node)
        node = current;
    if (!node)
        return 0;
    if (node->marks & MarkStoredPosition) {
        if (StoredPositionSlot(node) == slot)
            return 0;
        ClearStoredPosition(node);
    }
    if (storedPositions[slot] && storedPositions[slot] != node)
        storedPositions[slot]->marks &= std::uint8_t(~MarkStoredPosition);
    storedPositions[slot] = node;
    node->marks |= MarkStoredPosition;
    stateFlags |= StateTreeChanged;
    return 1;
}

SMoveNode* SGridFrame::GetStoredPosition(char key) const
{
    const int slot = SlotOfKey(key);
    return slot < 0 ? nullptr : storedPositions[slot];
}

int SGridFrame::StoredPositionSlot(const SMoveNode* node) const
{
    if (!node || !(node->marks & MarkStoredPosition))
        return -1;
    for (int slot = 0; slot < StoredPositionCount; ++slot)
        if (storedPositions[slot] == node)
            return slot;
    return -1;
}

void SGridFrame::ClearStoredPosition(SMoveNode* node)
{
    for (SMoveNode*& held : storedPositions) {
        if (held == node) {
            held = nullptr;
            break;
        }
    }
    node->marks &= std::uint8_t(~MarkStoredPosition);
    stateFlags |= StateTreeChanged;
}
