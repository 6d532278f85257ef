#include "foundation/blowfish.h"

#include <cassert>

namespace {

// Nettle reads a block as two big-endian words; ours are held as numbers.
void ToBytes(std::uint32_t left, std::uint32_t right, std::uint8_t* block)
{
    for (int i = 0; i < 4; ++i) {
        block[i] = static_cast<std::uint8_t>(left >> (24 - 8 * i));
        block[4 + i] = static_cast<std::uint8_t>(right >> (24 - 8 * i));
    }
}

void FromBytes(const std::uint8_t* block, std::uint32_t& left, std::uint32_t& right)
{
    left = right = 0;
    for (int i = 0; i < 4; ++i) {
        left = (left << 8) | block[i];
        right = (right << 8) | block[4 + i];
    }
}

} // namespace

void BlowfishCipher::SetKey(const std::uint8_t* key, std::size_t count)
{
    assert(count >= 1 && count <= MaxKeySize);
    // Nettle answers 0 for a weak key but has keyed the state all the same; a
    // weak key only matters to reduced-round attacks, and the stored tables
    // depend on using every key as it is.
    static_cast<void>(blowfish_set_key(&context_, count, key));
}

void BlowfishCipher::SetKey(std::string_view key)
{
    SetKey(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
}

void BlowfishCipher::Encipher(std::uint32_t& left, std::uint32_t& right) const
{
    std::uint8_t block[BLOWFISH_BLOCK_SIZE];
    ToBytes(left, right, block);
    blowfish_encrypt(&context_, sizeof block, block, block);
    FromBytes(block, left, right);
}

void BlowfishCipher::Decipher(std::uint32_t& left, std::uint32_t& right) const
{
    std::uint8_t block[BLOWFISH_BLOCK_SIZE];
    ToBytes(left, right, block);
    blowfish_decrypt(&context_, sizeof block, block, block);
    FromBytes(block, left, right);
}
