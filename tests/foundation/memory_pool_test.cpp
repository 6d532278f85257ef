/*
 * Exercises SMemoryManager, a pool of fixed-size slots grouped into blocks. Callers mark a slot
 * used by setting bit 0 of its SlotInUseByte, and the pool reads that bit to decide what is free.
 * The tests cover how Allocate walks a block from a forward-only hint and opens a new block when
 * the current one runs out. They also cover how ReleaseEmptyBlocks frees blocks with no used slot
 * and recounts the rest, the usage-map text, the report when block memory cannot be had, and slot
 * numbers that map slots to numbers and back.
 */
#include "foundation/memory_pool.h"
#include "foundation/slot_numbers.h"
#include "support/recording_reporter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

namespace {

// Width of each slot in bytes; the tests use it to predict the address of the next slot in a
// block.
constexpr int SlotSize = 24;

void MarkUsed(std::uint8_t* slot) { slot[SlotInUseByte] |= 1; }
void MarkFree(std::uint8_t* slot) { slot[SlotInUseByte] &= ~1; }

// Allocates count slots and marks each one used straight away, since the pool would otherwise
// still treat them as free.
std::vector<std::uint8_t*> TakeMarked(SMemoryManager& pool, int count)
{
    std::vector<std::uint8_t*> slots;
    for (int i = 0; i < count; ++i) {
        std::uint8_t* slot = pool.Allocate();
        EXPECT_NE(slot, nullptr);
        MarkUsed(slot);
        slots.push_back(slot);
    }
    return slots;
}

TEST(MemoryPool, NewPoolHoldsOneFreeBlock)
{
    RecordingReporter reporter;
    SMemoryManager pool(800, SlotSize, &reporter);
    ASSERT_EQ(pool.BlockCount(), 1u);
    EXPECT_EQ(pool.Blocks().front()->FreeCount(), 800);
    EXPECT_EQ(pool.CountUsed(), 0);
}

TEST(MemoryPool, SlotsAreDistinctAndThe801stOpensASecondBlock)
{
    RecordingReporter reporter;
    SMemoryManager pool(800, SlotSize, &reporter);
    auto slots = TakeMarked(pool, 800);
    EXPECT_EQ(std::set<std::uint8_t*>(slots.begin(), slots.end()).size(), 800u);
    EXPECT_EQ(pool.BlockCount(), 1u);
    for (auto* slot : slots)
        EXPECT_TRUE(pool.Blocks().front()->Contains(slot));

    std::uint8_t* extra = pool.Allocate();
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(pool.BlockCount(), 2u);
    EXPECT_EQ(pool.CurrentBlock(), pool.Blocks().back().get());
    EXPECT_TRUE(pool.Blocks().back()->Contains(extra));
    EXPECT_FALSE(pool.Blocks().front()->Contains(extra));
    EXPECT_TRUE(reporter.boxes.empty());
}

// Even without marking, the hint moves past a slot once it is handed out, so two calls give
// different slots.
TEST(MemoryPool, UnmarkedSlotIsNotHandedOutTwiceInARow)
{
    RecordingReporter reporter;
    SMemoryManager pool(4, SlotSize, &reporter);
    std::uint8_t* first = pool.Allocate();
    std::uint8_t* second = pool.Allocate();
    EXPECT_NE(first, second);
}

TEST(MemoryPool, FreeHintOnlyMovesForward)
{
    RecordingReporter reporter;
    SMemoryManager pool(4, SlotSize, &reporter);
    auto slots = TakeMarked(pool, 3);
    // A slot freed behind the hint stays out of reach until a recount.
    MarkFree(slots[0]);
    // The hint already sits after slots[2], so the next slot in order comes back even though
    // slots[0] is free again. The fifth call then finds the block exhausted and opens a second
    // one.
    std::uint8_t* fourth = pool.Allocate();
    EXPECT_EQ(fourth, slots[2] + SlotSize);
    MarkUsed(fourth);
    std::uint8_t* fifth = pool.Allocate();
    EXPECT_EQ(pool.BlockCount(), 2u);
    EXPECT_FALSE(pool.Blocks().front()->Contains(fifth));
    MarkUsed(fifth);

    // No block is empty, so nothing is released. The recount does move the first block's hint back
    // to slots[0] and sets its free count to one.
    EXPECT_EQ(pool.ReleaseEmptyBlocks(), 0);
    EXPECT_EQ(pool.Blocks().front()->FreeHint(), slots[0]);
    EXPECT_EQ(pool.Blocks().front()->FreeCount(), 1);
    // The current block (the second) is tried first.
    std::uint8_t* sixth = pool.Allocate();
    EXPECT_TRUE(pool.Blocks().back()->Contains(sixth));
}

TEST(MemoryPool, ReleaseEmptyBlocksFreesOnlyBlocksWithoutUsedSlots)
{
    RecordingReporter reporter;
    SMemoryManager pool(800, SlotSize, &reporter);
    auto slots = TakeMarked(pool, 801);
    EXPECT_EQ(pool.CountUsed(), 801);
    // Only the lone slot of the second block is freed, so that block is released and the
    // current-block pointer is cleared.
    MarkFree(slots[800]);
    EXPECT_EQ(pool.ReleaseEmptyBlocks(), 1);
    EXPECT_EQ(pool.BlockCount(), 1u);
    EXPECT_EQ(pool.CurrentBlock(), nullptr);
    for (auto* slot : slots)
        if (slot != slots[800])
            MarkFree(slot);
    EXPECT_EQ(pool.ReleaseEmptyBlocks(), 1);
    EXPECT_EQ(pool.BlockCount(), 0u);
    // The next Allocate makes a new block.
    EXPECT_NE(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.BlockCount(), 1u);
}

TEST(MemoryPool, RecountFindsFreedSlotsAgain)
{
    RecordingReporter reporter;
    SMemoryManager pool(3, SlotSize, &reporter);
    auto slots = TakeMarked(pool, 3);
    MarkFree(slots[1]);
    EXPECT_EQ(pool.ReleaseEmptyBlocks(), 0);
    // After the recount the hint points at the freed middle slot, so Allocate returns it without
    // opening a new block.
    EXPECT_EQ(pool.Allocate(), slots[1]);
    EXPECT_EQ(pool.BlockCount(), 1u);
}

TEST(MemoryPool, UsageMapBreaksEveryFiftySlotsFromTheEnd)
{
    RecordingReporter reporter;
    SMemoryManager pool(60, SlotSize, &reporter);
    auto slots = TakeMarked(pool, 2);
    const std::string map = pool.Blocks().front()->UsageMap();
    // Line breaks fall every fifty slots counted from the end. With 60 slots, that gives a first
    // line of 10 and then a line of 50, and the two used slots show as 1s at the start.
    EXPECT_EQ(map, "1100000000\r\n" + std::string(50, '0') + "\r\n");
}

// Allocator handed to the pool that always returns null, so every attempt to create a block fails.
void* NoMemory(std::size_t) { return nullptr; }

TEST(MemoryPool, BlockWithoutMemoryIsReportedOnceAndNotKept)
{
    RecordingReporter reporter;
    // The constructor's attempt at a first block fails and is reported. A later Allocate tries
    // again, reports a second time and returns null, and no block is ever kept.
    SMemoryManager pool(800, SlotSize, &reporter, NoMemory);
    EXPECT_EQ(pool.BlockCount(), 0u);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "GlobalAlloc()");
    EXPECT_NE(reporter.boxes[0].text.find("\nError Code is  "), std::string::npos);
    EXPECT_EQ(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.BlockCount(), 0u);
    EXPECT_EQ(reporter.boxes.size(), 2u);
}

// Slot numbers name their slots in every block of every pool, are never none,
// and stay apart between pools; a chunk given back takes its number with it.
TEST(SlotNumbers, NameTheirSlotsAcrossBlocksChunksAndPools)
{
    struct Case {
        const char* what;
        int slotSize;
        BlockAllocator allocate;
    };
    // Two slot sizes with system memory and one with a supplied allocator, so numbering is checked
    // for each way of getting block memory.
    const Case cases[] = {
        {"small slots from the system", 12, nullptr},
        {"large slots from the system", 136, nullptr},
        {"slots from an allocator", 12, [](std::size_t bytes) { return std::calloc(bytes, 1); }},
    };
    std::set<SlotNumber> earlierPools;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingReporter reporter;
        SMemoryManager pool(800, c.slotSize, &reporter, c.allocate);
        // Enough blocks for several chunks, the last ones whole large pages.
        const std::vector<std::uint8_t*> slots = TakeMarked(pool, 800 * 40);
        std::set<SlotNumber> numbers;
        for (std::uint8_t* slot : slots) {
            const SlotNumber number = SlotNumberOf(slot);
            ASSERT_NE(number, NoSlot);
            ASSERT_EQ(SlotAt(number), slot);
            numbers.insert(number);
        }
        EXPECT_EQ(numbers.size(), slots.size());
        // Numbers from a pool destroyed in the previous iteration must not reappear in the pool
        // made right after it.
        for (SlotNumber number : numbers)
            EXPECT_EQ(earlierPools.count(number), 0u) << "a number of a pool just gone came again at once";
        earlierPools.insert(numbers.begin(), numbers.end());

        EXPECT_EQ(SlotNumberOf(nullptr), NoSlot);
        EXPECT_EQ(SlotAt(NoSlot), nullptr);

        // Free all but the first block's slots: the others' blocks and chunks go,
        // the rest keep their numbers.
        for (std::size_t i = 800; i < slots.size(); ++i)
            MarkFree(slots[i]);
        // Every block except the first becomes empty, so 39 are released. The first block's slots
        // must still map back to themselves.
        EXPECT_EQ(pool.ReleaseEmptyBlocks(), 39);
        for (std::size_t i = 0; i < 800; ++i)
            ASSERT_EQ(SlotAt(SlotNumberOf(slots[i])), slots[i]);
        // Three more blocks are then filled, possibly in released memory, and their numbers must
        // also round-trip.
        const std::vector<std::uint8_t*> again = TakeMarked(pool, 800 * 3);
        for (std::uint8_t* slot : again)
            ASSERT_EQ(SlotAt(SlotNumberOf(slot)), slot);
    }
}

} // namespace
