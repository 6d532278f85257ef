#include "foundation/memory_pool.h"
#include "support/recording_reporter.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

constexpr int SlotSize = 24;

void MarkUsed(std::uint8_t* slot) { slot[SlotInUseByte] |= 1; }
void MarkFree(std::uint8_t* slot) { slot[SlotInUseByte] &= ~1; }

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
    std::uint8_t* fourth = pool.Allocate();
    EXPECT_EQ(fourth, slots[2] + SlotSize);
    MarkUsed(fourth);
    std::uint8_t* fifth = pool.Allocate();
    EXPECT_EQ(pool.BlockCount(), 2u);
    EXPECT_FALSE(pool.Blocks().front()->Contains(fifth));
    MarkUsed(fifth);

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
    EXPECT_EQ(pool.Allocate(), slots[1]);
    EXPECT_EQ(pool.BlockCount(), 1u);
}

TEST(MemoryPool, UsageMapBreaksEveryFiftySlotsFromTheEnd)
{
    RecordingReporter reporter;
    SMemoryManager pool(60, SlotSize, &reporter);
    auto slots = TakeMarked(pool, 2);
    const std::string map = pool.Blocks().front()->UsageMap();
    EXPECT_EQ(map, "1100000000\r\n" + std::string(50, '0') + "\r\n");
}

void* NoMemory(std::size_t) { return nullptr; }

TEST(MemoryPool, BlockWithoutMemoryIsReportedOnceAndNotKept)
{
    RecordingReporter reporter;
    SMemoryManager pool(800, SlotSize, &reporter, NoMemory);
    EXPECT_EQ(pool.BlockCount(), 0u);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "GlobalAlloc()");
    EXPECT_NE(reporter.boxes[0].text.find("\nError Code is  "), std::string::npos);
    EXPECT_EQ(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.BlockCount(), 0u);
    EXPECT_EQ(reporter.boxes.size(), 2u);
}

} // namespace
