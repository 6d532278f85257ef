#include "foundation/index.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr std::size_t PageBytes = 1024;

} // namespace

struct IndexPage {
    IndexInner* parent = nullptr;
    std::uint32_t count = 0; // the entries of a leaf, the children of an inner page
    bool isLeaf = true;
};

struct IndexLeaf : IndexPage {
    static constexpr std::uint32_t Capacity = (PageBytes - 32) / sizeof(SIndexIIData);

    IndexLeaf* next = nullptr;
    IndexLeaf* prev = nullptr;
    SIndexIIData entries[Capacity];
};

// children[i] holds keys from keys[i] (the separator before it; keys[0] is not
// used) up to keys[i + 1]; equal keys may stand on both sides of a separator.
struct IndexInner : IndexPage {
    static constexpr std::uint32_t Capacity = (PageBytes - sizeof(IndexPage)) / 16;

    IndexInner() { isLeaf = false; }
    std::uintptr_t keys[Capacity];
    IndexPage* children[Capacity];
};

static_assert(sizeof(IndexLeaf) <= PageBytes && sizeof(IndexInner) <= PageBytes);

namespace {

std::uint32_t ChildSlot(const IndexInner* inner, const IndexPage* child)
{
    std::uint32_t i = 0;
    while (inner->children[i] != child)
        ++i;
    return i;
}

// The first slot of the leaf whose key is not below (after: is above) the key.
std::uint32_t LeafSlot(const IndexLeaf* leaf, std::uintptr_t key, bool after)
{
    const SIndexIIData* begin = leaf->entries;
    const SIndexIIData* end = begin + leaf->count;
    const SIndexIIData* at =
        after ? std::upper_bound(begin, end, key, [](std::uintptr_t k, const SIndexIIData& e) { return k < e.key; })
              : std::lower_bound(begin, end, key, [](const SIndexIIData& e, std::uintptr_t k) { return e.key < k; });
    return std::uint32_t(at - begin);
}

} // namespace

void SIndex_t::Clear()
{
    root_ = nullptr;
    firstLeaf_ = lastLeaf_ = nullptr;
    pages_.Release();
    ++changeCount_;
    ++shapeCount_;
    ClearCursor();
}

SIndex_t::LeafRange SIndex_t::Descend(std::uintptr_t key, bool afterEqual) const
{
    LeafRange range{nullptr, false, 0, ~std::uintptr_t(0)};
    IndexPage* page = root_;
    while (page && !page->isLeaf) {
        const auto* inner = static_cast<const IndexInner*>(page);
        // The child after the last separator below the key (at most the key, afterEqual).
        const std::uintptr_t* begin = inner->keys + 1;
        const std::uintptr_t* end = inner->keys + inner->count;
        const std::uintptr_t* at = afterEqual ? std::upper_bound(begin, end, key) : std::lower_bound(begin, end, key);
        const std::uint32_t child = std::uint32_t(at - begin);
        if (child > 0) {
            range.low = inner->keys[child];
            range.hasLow = true;
        }
        if (child + 1 < inner->count)
            range.high = std::min(range.high, inner->keys[child + 1]);
        page = inner->children[child];
    }
    range.leaf = static_cast<IndexLeaf*>(page);
    return range;
}

SIndex_t::Place SIndex_t::Bound(std::uintptr_t key, bool after) const
{
    IndexLeaf* leaf = Descend(key, after).leaf;
    if (!leaf)
        return {nullptr, 0};
    return {leaf, LeafSlot(leaf, key, after)};
}

bool SIndex_t::OnEntry(Place& place)
{
    if (!place.leaf)
        return false;
    if (place.slot < place.leaf->count)
        return true;
    place = {place.leaf->next, 0};
    return place.leaf != nullptr;
}

SIndexIIData SIndex_t::EntryAt(Place at) { return at.leaf->entries[at.slot]; }

void SIndex_t::Insert(const SIndexIIData& entry)
{
    ++changeCount_;
    if (!root_) {
        auto* leaf = new (NewPage()) IndexLeaf();
        root_ = firstLeaf_ = lastLeaf_ = leaf;
        ++shapeCount_;
    }
    // The entry goes in front of the key's present entries: the place of a lower bound.
    const bool hinted = hintShape_ == shapeCount_ && (!hint_.hasLow || entry.key > hint_.low) &&
                        entry.key <= hint_.high && hint_.leaf->count < IndexLeaf::Capacity;
    if (!hinted) {
        LeafRange range = Descend(entry.key, false);
        if (range.leaf->count == IndexLeaf::Capacity) {
            SplitLeaf(range.leaf, entry.key);
            range = Descend(entry.key, false);
        }
        hint_ = range;
        hintShape_ = shapeCount_;
    }
    IndexLeaf* leaf = hint_.leaf;
    std::uint32_t slot = leaf->count;
    // Rising keys land at the end of the leaf: compare with its last entry before searching.
    if (slot > 0 && leaf->entries[slot - 1].key >= entry.key)
        slot = LeafSlot(leaf, entry.key, false);
    InsertAt(leaf, slot, entry);
}

void SIndex_t::InsertAt(IndexLeaf* leaf, std::uint32_t slot, const SIndexIIData& entry)
{
    std::memmove(leaf->entries + slot + 1, leaf->entries + slot, (leaf->count - slot) * sizeof(SIndexIIData));
    leaf->entries[slot] = entry;
    ++leaf->count;
    lastInsert_ = {leaf, slot};
}

void* SIndex_t::NewPage()
{
    pages_.Serves(PageBytes);
    return pages_.Take();
}

void SIndex_t::SplitLeaf(IndexLeaf* leaf, std::uintptr_t key)
{
    // A leaf is split where a run of rising keys goes on: at its end for keys
    // past its last, before the entries above the run for a run that fills a
    // gap (blocks of nodes carved downwards). The leaves a reader fills thus stay
    // full; any other insertion splits the leaf in half.
    auto* right = new (NewPage()) IndexLeaf();
    const std::uint32_t slot = LeafSlot(leaf, key, false);
    const bool run = slot == 0 || slot == leaf->count || (lastInsert_.leaf == leaf && lastInsert_.slot + 1 == slot);
    const std::uint32_t keep = !run ? leaf->count / 2 : slot == leaf->count ? leaf->count - 1 : slot;
    right->count = leaf->count - keep;
    std::memcpy(right->entries, leaf->entries + keep, right->count * sizeof(SIndexIIData));
    leaf->count = keep;
    right->next = leaf->next;
    right->prev = leaf;
    (leaf->next ? leaf->next->prev : lastLeaf_) = right;
    leaf->next = right;
    ++shapeCount_;
    AddToParent(leaf, right->entries[0].key, right);
}

void SIndex_t::AddToParent(IndexPage* left, std::uintptr_t separator, IndexPage* right)
{
    // Climbs while pages are full; a full root gets a new root above it.
    for (;;) {
        IndexInner* parent = left->parent;
        if (!parent) {
            auto* root = new (NewPage()) IndexInner();
            root->count = 2;
            root->children[0] = left;
            root->children[1] = right;
            root->keys[0] = 0;
            root->keys[1] = separator;
            left->parent = right->parent = root;
            root_ = root;
            return;
        }
        const std::uint32_t at = ChildSlot(parent, left) + 1;
        if (parent->count < IndexInner::Capacity) {
            const std::uint32_t moved = parent->count - at;
            std::memmove(parent->keys + at + 1, parent->keys + at, moved * sizeof(std::uintptr_t));
            std::memmove(parent->children + at + 1, parent->children + at, moved * sizeof(IndexPage*));
            parent->keys[at] = separator;
            parent->children[at] = right;
            right->parent = parent;
            ++parent->count;
            return;
        }
        // A full inner page: lay out its children with the new one and split them in two.
        std::uintptr_t keys[IndexInner::Capacity + 1];
        IndexPage* children[IndexInner::Capacity + 1];
        std::memcpy(keys, parent->keys, at * sizeof(std::uintptr_t));
        std::memcpy(children, parent->children, at * sizeof(IndexPage*));
        keys[at] = separator;
        children[at] = right;
        std::memcpy(keys + at + 1, parent->keys + at, (parent->count - at) * sizeof(std::uintptr_t));
        std::memcpy(children + at + 1, parent->children + at, (parent->count - at) * sizeof(IndexPage*));
        const std::uint32_t total = parent->count + 1;
        const std::uint32_t keep = total / 2;
        auto* sibling = new (NewPage()) IndexInner();
        parent->count = keep;
        std::memcpy(parent->keys, keys, keep * sizeof(std::uintptr_t));
        std::memcpy(parent->children, children, keep * sizeof(IndexPage*));
        sibling->count = total - keep;
        std::memcpy(sibling->keys, keys + keep, sibling->count * sizeof(std::uintptr_t));
        std::memcpy(sibling->children, children + keep, sibling->count * sizeof(IndexPage*));
        for (std::uint32_t i = 0; i < keep; ++i)
            parent->children[i]->parent = parent;
        for (std::uint32_t i = 0; i < sibling->count; ++i)
            sibling->children[i]->parent = sibling;
        const std::uintptr_t up = sibling->keys[0];
        sibling->keys[0] = 0;
        left = parent;
        separator = up;
        right = sibling;
    }
}

void SIndex_t::Erase(IndexLeaf* leaf, std::uint32_t slot, std::uint32_t count)
{
    leaf->count -= count;
    std::memmove(leaf->entries + slot, leaf->entries + slot + count, (leaf->count - slot) * sizeof(SIndexIIData));
    ++changeCount_;
    if (leaf->count == 0)
        RemovePage(leaf);
    else if (leaf->count < IndexLeaf::Capacity / 4)
        MergeSparse(leaf);
}

void SIndex_t::MergeSparse(IndexLeaf* leaf)
{
    // A leaf emptied to a quarter joins a neighbour under the same parent when
    // both fit in three quarters of a page; the right one of the two goes.
    IndexLeaf* left = leaf;
    IndexLeaf* right = leaf->next;
    if (!right || right->parent != leaf->parent || left->count + right->count > IndexLeaf::Capacity * 3 / 4) {
        right = leaf;
        left = leaf->prev;
        if (!left || left->parent != leaf->parent || left->count + right->count > IndexLeaf::Capacity * 3 / 4)
            return;
    }
    std::memcpy(left->entries + left->count, right->entries, right->count * sizeof(SIndexIIData));
    left->count += right->count;
    right->count = 0;
    RemovePage(right);
}

void SIndex_t::RemovePage(IndexPage* page)
{
    ++shapeCount_;
    if (page->isLeaf) {
        auto* leaf = static_cast<IndexLeaf*>(page);
        (leaf->prev ? leaf->prev->next : firstLeaf_) = leaf->next;
        (leaf->next ? leaf->next->prev : lastLeaf_) = leaf->prev;
    }
    // Climbs while a page loses its last child.
    for (;;) {
        IndexInner* parent = page->parent;
        pages_.Give(page);
        if (!parent) {
            root_ = nullptr;
            return;
        }
        const std::uint32_t at = ChildSlot(parent, page);
        const std::uint32_t moved = parent->count - at - 1;
        if (at == 0 && moved > 0) {
            // The second child becomes the first; its separator is no longer needed.
            std::memmove(parent->children, parent->children + 1, moved * sizeof(IndexPage*));
            std::memmove(parent->keys + 1, parent->keys + 2, (moved - 1) * sizeof(std::uintptr_t));
        } else {
            std::memmove(parent->children + at, parent->children + at + 1, moved * sizeof(IndexPage*));
            std::memmove(parent->keys + at, parent->keys + at + 1, moved * sizeof(std::uintptr_t));
        }
        --parent->count;
        if (parent->count > 0)
            break;
        page = parent;
    }
    // A root with one child gives way to it.
    while (root_ && !root_->isLeaf && root_->count == 1) {
        auto* old = static_cast<IndexInner*>(root_);
        root_ = old->children[0];
        root_->parent = nullptr;
        pages_.Give(old);
    }
}

void SIndex_t::PlaceCursor(int mode, Place at)
{
    cursor_.mode_ = mode;
    cursor_.onEntry_ = true;
    cursor_.leaf_ = at.leaf;
    cursor_.slot_ = at.slot;
    cursor_.owner_ = this;
    cursor_.changeCount_ = changeCount_;
}

bool SIndex_t::Find(std::uintptr_t key, int mode, SIndexIIData& found)
{
    ClearCursor();
    Place at{nullptr, 0};
    if (mode == ModeLast) {
        at = Bound(key, true);
        if (!at.leaf)
            return false;
        if (at.slot > 0) {
            --at.slot;
        } else {
            if (!at.leaf->prev)
                return false;
            at = {at.leaf->prev, at.leaf->prev->count - 1};
        }
    } else {
        at = Bound(key, false);
        if (!OnEntry(at))
            return false;
    }
    if (at.leaf->entries[at.slot].key != key)
        return false;
    PlaceCursor(mode == ModeFirst || mode == ModeLast ? mode : ModeAny, at);
    found = EntryAt(at);
    return true;
}

bool SIndex_t::Walkable() const
{
    // A cursor from before the last change may stand on a removed entry.
    return (cursor_.mode_ == ModeFirst || cursor_.mode_ == ModeLast) && cursor_.onEntry_ && cursor_.owner_ == this &&
           cursor_.changeCount_ == changeCount_;
}

bool SIndex_t::MoveCursor(std::uintptr_t& leftKey)
{
    IndexLeaf* leaf = cursor_.leaf_;
    std::uint32_t slot = cursor_.slot_;
    leftKey = leaf->entries[slot].key;
    if (cursor_.mode_ == ModeFirst) {
        if (slot + 1 < leaf->count) {
            ++slot;
        } else {
            if (!leaf->next)
                return false;
            leaf = leaf->next;
            slot = 0;
        }
    } else {
        if (slot > 0) {
            --slot;
        } else {
            if (!leaf->prev)
                return false;
            leaf = leaf->prev;
            slot = leaf->count - 1;
        }
    }
    cursor_.leaf_ = leaf;
    cursor_.slot_ = slot;
    return true;
}

bool SIndex_t::FindNext(SIndexIIData& found)
{
    std::uintptr_t leftKey = 0;
    if (!Walkable() || !MoveCursor(leftKey))
        return false;
    found = EntryAt({cursor_.leaf_, cursor_.slot_});
    return found.key == leftKey;
}

bool SIndex_t::Step(SIndexIIData& found)
{
    std::uintptr_t leftKey = 0;
    if (!Walkable() || !MoveCursor(leftKey))
        return false;
    found = EntryAt({cursor_.leaf_, cursor_.slot_});
    return true;
}

bool SIndex_t::FindFirstOrLast(int mode, SIndexIIData& found)
{
    ClearCursor();
    if ((mode != ModeFirst && mode != ModeLast) || !root_)
        return false;
    const Place at = mode == ModeFirst ? Place{firstLeaf_, 0} : Place{lastLeaf_, lastLeaf_->count - 1};
    PlaceCursor(mode, at);
    found = EntryAt(at);
    return true;
}

bool SIndex_t::RemoveFirstFound(std::uintptr_t key, int mode)
{
    SIndexIIData found;
    if (!Find(key, mode, found))
        return false;
    Erase(cursor_.leaf_, cursor_.slot_);
    // The slot of the deleted entry is gone: the cursor keeps only its mode.
    cursor_.mode_ = ModeAny;
    cursor_.onEntry_ = false;
    cursor_.leaf_ = nullptr;
    cursor_.slot_ = 0;
    return true;
}

bool SIndex_t::RemovePair(const SIndexIIData& entry)
{
    Place at = Bound(entry.key, false);
    for (; OnEntry(at) && at.leaf->entries[at.slot].key == entry.key; ++at.slot) {
        if (at.leaf->entries[at.slot].value == entry.value) {
            Erase(at.leaf, at.slot);
            return true;
        }
    }
    return false;
}

int SIndex_t::RemoveAll(std::uintptr_t key)
{
    ClearCursor();
    int removed = 0;
    // The key's entries stand side by side: those in one leaf go at once, and
    // only a run that reaches its leaf's end may go on in the next one.
    for (Place at = Bound(key, false); OnEntry(at) && at.leaf->entries[at.slot].key == key;) {
        IndexLeaf* const leaf = at.leaf;
        std::uint32_t end = at.slot + 1;
        while (end < leaf->count && leaf->entries[end].key == key)
            ++end;
        const bool toLeafEnd = end == leaf->count;
        removed += int(end - at.slot);
        Erase(leaf, at.slot, end - at.slot);
        if (!toLeafEnd)
            break;
        at = Bound(key, false);
    }
    return removed;
}

bool SIndex_t::CopyKey(std::uintptr_t key, SIndex_t& target)
{
    // Gathered first, so that copying an index into itself ends.
    std::vector<SIndexIIData> copies;
    SIndexIIData entry;
    for (bool same = Find(key, ModeFirst, entry); same; same = FindNext(entry))
        copies.push_back(entry);
    if (copies.empty())
        return false;
    for (const SIndexIIData& copy : copies)
        target.Insert(copy);
    return true;
}
