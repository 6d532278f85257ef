// Blocks of the arenas behind the indexes and the game records: reused after
// they are given back, hidden from use while free, and large arenas made of
// slices of shared large pages.

#include "foundation/huge_pages.h"
#include "foundation/node_arena.h"
#include "foundation/small_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

TEST(NodeArenaTest, BlocksAreDistinctAlignedAndReusedWhenGivenBack)
{
    NodeArena arena;
    ASSERT_TRUE(arena.Serves(40));
    EXPECT_FALSE(arena.Serves(80)) << "the first request fixes the size";
    std::vector<void*> taken;
    std::set<std::uintptr_t> seen;
    for (int i = 0; i < 100000; ++i) {
        void* block = arena.Take();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
        std::memset(block, 0xAB, 40);
        seen.insert(reinterpret_cast<std::uintptr_t>(block));
        taken.push_back(block);
    }
    EXPECT_EQ(seen.size(), taken.size()) << "no block handed out twice";
    for (void* block : taken)
        arena.Give(block);
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(seen.count(reinterpret_cast<std::uintptr_t>(arena.Take())), 1u) << "a freed block serves again";
}

#if defined(__SANITIZE_ADDRESS__)
TEST(NodeArenaTest, AFreeBlockIsPoisonedForTheAddressChecker)
{
    NodeArena arena;
    ASSERT_TRUE(arena.Serves(48));
    void* block = arena.Take();
    EXPECT_EQ(__asan_region_is_poisoned(block, 48), nullptr);
    void* unused = arena.Take();
    arena.Give(block);
    EXPECT_TRUE(__asan_address_is_poisoned(block));
    EXPECT_TRUE(__asan_address_is_poisoned(static_cast<char*>(block) + 47));
    EXPECT_EQ(arena.Take(), block);
    EXPECT_EQ(__asan_region_is_poisoned(block, 48), nullptr) << "usable once taken again";
    arena.Give(unused);
    arena.Give(block);
}
#endif

// Texts on small blocks keep their content whether they grow across the size
// classes and past the largest one (to the general heap) or shrink again.
TEST(SmallBlocksTest, TextsKeepTheirContentAcrossEverySizeClass)
{
    using Text = std::basic_string<char, std::char_traits<char>, SmallBlockAllocator<char>>;
    std::vector<Text> texts;
    std::string expected;
    Text grown;
    for (int i = 0; i < 2000; ++i) {
        grown.push_back(char('a' + i % 26));
        expected.push_back(char('a' + i % 26));
        if (i % 97 == 0)
            texts.push_back(grown);
    }
    EXPECT_EQ(std::string_view(grown), expected);
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(std::string_view(texts[i]), std::string_view(expected).substr(0, i * 97 + 1));
    grown.resize(40);
    grown.shrink_to_fit();
    EXPECT_EQ(std::string_view(grown), std::string_view(expected).substr(0, 40));
    EXPECT_EQ(&SmallBlockArena(1), &SmallBlockArena(SmallBlockGrain));
    EXPECT_NE(&SmallBlockArena(SmallBlockGrain), &SmallBlockArena(SmallBlockGrain + 1));
}

TEST(HugePagesTest, LargeChunksStartOnALargePageAndSmallOnesComeFromTheHeap)
{
    for (std::size_t bytes : {HugePageBytes, 3 * HugePageBytes + 5}) {
        void* chunk = AllocateChunk(bytes);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(chunk) % HugePageBytes, 0u) << bytes;
        std::memset(chunk, 1, bytes);
        FreeChunk(chunk, bytes);
    }
    void* small = AllocateChunk(100);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(small) % alignof(std::max_align_t), 0u);
    std::memset(small, 1, 100);
    FreeChunk(small, 100);
}

// Room asked for a text keeps what it holds, small or large, and never shrinks it.
TEST(HugePagesTest, TextRoomKeepsTheTextAndNeverShrinks)
{
    struct Case {
        std::size_t held, asked;
    };
    for (const Case c : {Case{0, 0}, Case{5, 100}, Case{30, LargeTextBytes}, Case{1000, 3 * HugePageBytes + 5},
                         Case{LargeTextBytes + 1, 10}}) {
        std::string text(c.held, 'x');
        for (std::size_t i = 0; i < text.size(); i += 97)
            text[i] = char('a' + i % 26);
        const std::string before = text;
        const std::size_t capacity = text.capacity();
        ReserveText(text, c.asked);
        EXPECT_EQ(text, before) << c.held << " " << c.asked;
        EXPECT_GE(text.capacity(), std::max(c.asked, capacity)) << c.held << " " << c.asked;
        // The room is usable to its end.
        text.append(text.capacity() - text.size(), 'y');
        EXPECT_EQ(std::string_view(text).substr(0, before.size()), before);
    }
}

// Past its first chunks an arena takes slices of shared large pages: each new
// chunk starts a slice, two arenas never share one, and a slice given back with
// its arena is handed out again.
TEST(HugePagesTest, GrownArenasTakeSlicesOfSharedLargePages)
{
    constexpr std::size_t Block = 64;
    // Blocks before the chunks reach a slice: 16, 32, ... up to half a slice.
    std::size_t before = 0;
    for (std::size_t blocks = 16; blocks < SliceBytes / Block; blocks *= 2)
        before += blocks;

    auto firstOfSlice = [&](NodeArena& arena) {
        arena.Serves(Block);
        for (std::size_t i = 0; i < before; ++i)
            arena.Take();
        return arena.Take();
    };
    auto a = std::make_unique<NodeArena>();
    NodeArena b;
    void* sliceA = firstOfSlice(*a);
    void* sliceB = firstOfSlice(b);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(sliceA) % SliceBytes, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(sliceB) % SliceBytes, 0u);
    EXPECT_NE(sliceA, sliceB);

    a.reset();
    void* again = TakeSlice();
    EXPECT_EQ(again, sliceA);
    GiveSlice(again);
}

} // namespace
