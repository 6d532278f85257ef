#pragma once

#include "foundation/block_chunks.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <new>
#include <string>

class Reporter;

// A slot is taken while bit 0 of its third byte is set: the flag byte of a
// move-tree node. The pool reads that bit and never writes it.
constexpr std::size_t SlotInUseByte = 2;

// One block of equal slots, handed out forward from a free hint.
class SMemoryAllocation {
public:
    // The memory comes from `chunks`.
    SMemoryAllocation(int slotCount, int slotSize, Reporter* reporter, BlockChunks* chunks);
    ~SMemoryAllocation();
    SMemoryAllocation(const SMemoryAllocation&) = delete;
    SMemoryAllocation& operator=(const SMemoryAllocation&) = delete;

    // A free slot (not marked as used), or none when the hint sees none.
    std::uint8_t* TakeSlot();
    // Counts the free slots again and moves the hint to the first; true when all are free.
    bool Recount();

    bool HasMemory() const { return blockStart_ != nullptr; }
    bool Contains(const void* address) const;
    // One character per slot, '1' used and '0' free ('?' without memory), a CRLF
    // after every 50 slots counted from the end of the block.
    std::string UsageMap() const;

    int SlotCount() const { return slotCount_; }
    int FreeCount() const { return freeCount_; }
    const std::uint8_t* FreeHint() const { return freeHint_; }

private:
    static bool InUse(const std::uint8_t* slot) { return (slot[SlotInUseByte] & 1) != 0; }

    std::uint32_t serial_; // numbers every block made in the process; kept, never read
    BlockChunks* chunks_;
    std::uint8_t* blockStart_ = nullptr;
    std::uint8_t* freeHint_ = nullptr;
    std::uint8_t* blockEnd_ = nullptr;
    std::int16_t slotSize_;
    std::int16_t slotCount_;
    std::int16_t freeCount_ = 0;
};

// Running short of memory while an operation reads many games: the operation
// stops at the first block that cannot be had, and that block's box is the
// only one it shows. Shared by the pools of one model.
struct MemoryShortage {
    int operations = 0; // operations under way that stop at a shortage
    bool met = false;   // a block could not be had since the outermost of them began
};

// The text of the box that says memory ran short, for the system's error number.
std::string MemoryShortageText(int code);

// Marks an operation that reads many games for as long as it lives. Any other
// allocation that fails in one of its steps (std::bad_alloc) stops it as a
// missing block does, with the same box, unless one was shown already.
class ShortageWatch {
public:
    ShortageWatch(MemoryShortage& shortage, Reporter& reporter) : shortage_(shortage), reporter_(reporter)
    {
        if (shortage_.operations++ == 0)
            shortage_.met = false;
    }
    ~ShortageWatch() { --shortage_.operations; }
    ShortageWatch(const ShortageWatch&) = delete;
    ShortageWatch& operator=(const ShortageWatch&) = delete;

    // A block could not be had: the operation stops.
    bool Short() const { return shortage_.met; }

    // Runs one step; false when memory ran short in it or before. What the
    // step began is the caller's to undo then.
    template <class Step>
    bool Run(Step&& step) const
    {
        try {
            step();
        } catch (const std::bad_alloc&) {
            AllocationFailed();
        }
        return !Short();
    }

private:
    void AllocationFailed() const;

    MemoryShortage& shortage_;
    Reporter& reporter_;
};

// A pool of fixed-size slots in blocks of a fixed number of slots. Its slots
// have numbers (foundation/slot_numbers.h) while they exist.
class SMemoryManager {
public:
    // A shortage the pool shares with others, if any, keeps the boxes of one
    // operation to one.
    SMemoryManager(int slotsPerBlock, int slotSize, Reporter* reporter, BlockAllocator allocate = nullptr,
                   MemoryShortage* shortage = nullptr);
    ~SMemoryManager();
    SMemoryManager(const SMemoryManager&) = delete;
    SMemoryManager& operator=(const SMemoryManager&) = delete;

    // A free slot, not yet marked as used, or none when no memory could be had.
    std::uint8_t* Allocate();
    // Frees the blocks that hold no used slot; returns how many were freed.
    int ReleaseEmptyBlocks();
    // Counts the free slots of every block again, keeping the blocks: the slots
    // freed since the last count are handed out again.
    void Recount();
    // Used slots as last counted by the blocks (no recount).
    int CountUsed() const;

    int SlotSize() const { return slotSize_; }
    std::size_t BlockCount() const { return blocks_.size(); }
    const std::list<std::unique_ptr<SMemoryAllocation>>& Blocks() const { return blocks_; }
    const SMemoryAllocation* CurrentBlock() const { return current_; }

private:
    SMemoryAllocation* AppendBlock();

    int slotSize_;
    int slotsPerBlock_;
    BlockChunks chunks_; // before the blocks, which give their memory back to it
    std::list<std::unique_ptr<SMemoryAllocation>> blocks_;
    // Blocks before this one have lost their free hint, which only a recount
    // gives back: the search for a slot starts here, so filling the pool block
    // after block does not walk every full block each time.
    std::list<std::unique_ptr<SMemoryAllocation>>::iterator searchFrom_ = blocks_.end();
    SMemoryAllocation* current_ = nullptr;
    Reporter* reporter_;
    MemoryShortage* shortage_;
};
