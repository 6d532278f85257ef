#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

// Finding the first of a few kinds of byte in a long text. Game text is mostly
// bytes that a scan only passes (the letters and digits of moves, the words of
// comments): sixteen of them are looked at in one step.

// Sixteen bytes side by side. A test of a block compares each byte at once and
// gives all ones in each place that passes it, as `(block == ']') | (block >= 0x80)`.
using ByteBlock = unsigned char __attribute__((vector_size(16)));

// The table of a set of bytes: true for each of `bytes`.
constexpr std::array<bool, 256> ByteTable(std::string_view bytes)
{
    std::array<bool, 256> table{};
    for (const char c : bytes)
        table[static_cast<unsigned char>(c)] = true;
    return table;
}

// A set of bytes: its table of all 256, and the same test for a block.
template <class BlockTest>
struct ByteSet {
    std::array<bool, 256> table;
    BlockTest inBlock;
};

template <class BlockTest>
ByteSet(std::array<bool, 256>, BlockTest) -> ByteSet<BlockTest>;

// The first byte from `at` on that is in `set`, or `end`.
template <class BlockTest>
const char* FindFirstByte(const char* at, const char* end, const ByteSet<BlockTest>& set)
{
    if constexpr (std::endian::native == std::endian::little) {
        while (end - at >= 16) {
            ByteBlock bytes;
            std::memcpy(&bytes, at, sizeof bytes);
            const auto found = set.inBlock(bytes);
            std::uint64_t low, high;
            std::memcpy(&low, &found, sizeof low);
            std::memcpy(&high, reinterpret_cast<const char*>(&found) + sizeof low, sizeof high);
            if (low != 0)
                return at + std::countr_zero(low) / 8;
            if (high != 0)
                return at + 8 + std::countr_zero(high) / 8;
            at += 16;
        }
    }
    while (at < end && !set.table[static_cast<unsigned char>(*at)])
        ++at;
    return at;
}
