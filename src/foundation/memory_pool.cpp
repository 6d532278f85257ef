/*
 * Keeps pools of fixed-size slots: SMemoryManager owns a list of SMemoryAllocation blocks whose
 * memory comes from one BlockChunks, and each block hands out slots by scanning forward from its
 * free hint for one whose in-use bit is clear. The pool never sets that bit, so its users mark
 * what they take, and slots behind a hint are not looked at again until a recount. Allocate tries
 * the current block, then the blocks from searchFrom_, then appends a block. A shared
 * MemoryShortage keeps one operation to the box of its first missing block, and ShortageWatch
 * turns std::bad_alloc into that same box.
 */
#include "foundation/memory_pool.h"

#include "foundation/reporter.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

std::uint32_t NextSerial = 0;

// 100 slots of 24 bytes give 2402 bytes, of which only the first 2400 lie below blockEnd_.
std::size_t BlockBytes(int slotCount, int slotSize) { return std::size_t(slotCount) * std::size_t(slotSize) + 2; }

} // namespace

std::string MemoryShortageText(int code)
{
    return std::string(std::strerror(code)) + "\nError Code is  " + std::to_string(code);
}

void ShortageWatch::AllocationFailed() const
{
    // Only the first failure since the outermost watch began shows a box; later failures in it
    // stay silent.
    if (shortage_.met)
        return;
    shortage_.met = true;
    reporter_.Report("GlobalAlloc()", MemoryShortageText(ENOMEM));
}

SMemoryAllocation::SMemoryAllocation(int slotCount, int slotSize, Reporter* reporter, BlockChunks* chunks)
    : serial_(NextSerial++), chunks_(chunks), slotSize_(static_cast<std::int16_t>(slotSize)),
      slotCount_(static_cast<std::int16_t>(slotCount))
{
    // Cleared so a failed Take that sets no errno is reported as ENOMEM, not with an older code.
    errno = 0;
    blockStart_ = static_cast<std::uint8_t*>(chunks_->Take());
    if (!blockStart_) {
        const int code = errno ? errno : ENOMEM;
        if (reporter)
            reporter->Report("GlobalAlloc()", MemoryShortageText(code));
        // The block stays without memory: no hint and no free slots, so HasMemory is false.
        return;
    }
    freeHint_ = blockStart_;
    blockEnd_ = blockStart_ + std::size_t(slotCount) * std::size_t(slotSize);
    freeCount_ = slotCount_;
}

SMemoryAllocation::~SMemoryAllocation()
{
    if (blockStart_)
        chunks_->Give(blockStart_);
}

std::uint8_t* SMemoryAllocation::TakeSlot()
{
    // A null hint means the block was seen full; slots freed in it since then are found only after
    // Recount.
    if (!freeHint_)
        return nullptr;
    std::uint8_t* slot = freeHint_;
    while (slot < blockEnd_ && InUse(slot))
        slot += slotSize_;
    if (slot >= blockEnd_)
        return nullptr;
    --freeCount_;
    // The slot just returned is not marked yet, so the hint must move past it or the same slot
    // would be given again. With bits 1,0,0,1 and the hint at slot 0: slot 1 is returned and the
    // hint moves to slot 2; the next call returns slot 2, finds slot 3 marked and leaves the hint
    // null.
    std::uint8_t* next = slot + slotSize_;
    while (next < blockEnd_ && InUse(next))
        next += slotSize_;
    freeHint_ = next < blockEnd_ ? next : nullptr;
    return slot;
}

bool SMemoryAllocation::Recount()
{
    freeHint_ = nullptr;
    freeCount_ = 0;
    // A block without memory counts no free slots, so it is only reported all free if it has no
    // slots.
    for (std::uint8_t* slot = blockStart_; slot && slot < blockEnd_; slot += slotSize_) {
        if (!InUse(slot)) {
            ++freeCount_;
            if (!freeHint_)
                freeHint_ = slot;
        }
    }
    return freeCount_ == slotCount_;
}

bool SMemoryAllocation::Contains(const void* address) const
{
    auto* p = static_cast<const std::uint8_t*>(address);
    return blockStart_ && p >= blockStart_ && p < blockEnd_;
}

std::string SMemoryAllocation::UsageMap() const
{
    std::string map;
    for (int i = 0; i < slotCount_; ++i) {
        if (!blockStart_)
            map += '?';
        else
            map += InUse(blockStart_ + std::size_t(i) * slotSize_) ? '1' : '0';
        // Counted from the end: with 120 slots, CRLF follows slots 19, 69 and 119, so the first
        // line holds 20 characters and the others 50.
        if ((slotCount_ - 1 - i) % 50 == 0)
            map += "\r\n";
    }
    return map;
}

SMemoryManager::SMemoryManager(int slotsPerBlock, int slotSize, Reporter* reporter, BlockAllocator allocate,
                               MemoryShortage* shortage)
    : slotSize_(slotSize), slotsPerBlock_(slotsPerBlock), chunks_(BlockBytes(slotsPerBlock, slotSize), allocate),
      reporter_(reporter), shortage_(shortage)
{
    AppendBlock();
}

SMemoryManager::~SMemoryManager() = default;

SMemoryAllocation* SMemoryManager::AppendBlock()
{
    // Within an operation that stops at a shortage, the first block missing is the one reported.
    const bool quiet = shortage_ && shortage_->operations > 0 && shortage_->met;
    auto block = std::make_unique<SMemoryAllocation>(slotsPerBlock_, slotSize_, quiet ? nullptr : reporter_, &chunks_);
    // A block without memory would never give a slot: it is reported and dropped.
    if (!block->HasMemory()) {
        // Marking the shortage silences later blocks of the same operation and makes its watch's
        // Short stop it.
        if (shortage_)
            shortage_->met = true;
        return nullptr;
    }
    blocks_.push_back(std::move(block));
    // searchFrom_ at the end means every block was searched and found full; pointing it at the new
    // block keeps later searches from skipping it.
    if (searchFrom_ == blocks_.end())
        searchFrom_ = std::prev(blocks_.end());
    return blocks_.back().get();
}

std::uint8_t* SMemoryManager::Allocate()
{
    std::uint8_t* slot = nullptr;
    if (current_) {
        slot = current_->TakeSlot();
        if (!slot)
            current_ = nullptr;
    }
    if (!slot) {
        // searchFrom_ stays on the block that gave a slot, so the next search resumes there
        // instead of at the first block.
        for (; searchFrom_ != blocks_.end(); ++searchFrom_) {
            slot = (*searchFrom_)->TakeSlot();
            if (slot) {
                current_ = searchFrom_->get();
                break;
            }
        }
    }
    if (!slot) {
        if (SMemoryAllocation* block = AppendBlock()) {
            slot = block->TakeSlot();
            current_ = block;
        }
    }
    return slot;
}

int SMemoryManager::ReleaseEmptyBlocks()
{
    int released = 0;
    for (auto it = blocks_.begin(); it != blocks_.end();) {
        // True only when no slot is marked; erasing the block gives its memory back to chunks_
        // through its destructor.
        if ((*it)->Recount()) {
            if (current_ == it->get())
                current_ = nullptr;
            it = blocks_.erase(it);
            ++released;
        } else {
            ++it;
        }
    }
    // The recount gave every block its hint again.
    searchFrom_ = blocks_.begin();
    return released;
}

void SMemoryManager::Recount()
{
    for (const auto& block : blocks_)
        block->Recount();
    // Dropping current_ lets Allocate start its search from the first block again.
    current_ = nullptr;
    searchFrom_ = blocks_.begin();
}

int SMemoryManager::CountUsed() const
{
    int used = 0;
    // Uses each block's last count, so slots freed since, or handed out but never marked, still
    // count as used.
    for (const auto& block : blocks_)
        used += block->SlotCount() - block->FreeCount();
    return used;
}
