/*
 * Tests BlowfishCipher against fixed vectors. Encipher keys a fresh cipher, splits the 64-bit
 * block into two 32-bit halves and enciphers them. Along the way it checks that Decipher restores
 * the plain block, so every vector tests both directions.
 */
#include "foundation/blowfish.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes a value out most significant byte first: Bytes(0x0123456789ABCDEF) gives 0x01, 0x23, ...
// 0xEF, and the first byte is shifted down by 56 bits.
std::vector<std::uint8_t> Bytes(std::uint64_t value, std::size_t count = 8)
{
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * (count - 1 - i)));
    return bytes;
}

std::uint64_t Encipher(const std::vector<std::uint8_t>& key, std::uint64_t plain)
{
    BlowfishCipher cipher;
    cipher.SetKey(key.data(), key.size());
    // The high 32 bits go to the left half and the low 32 bits to the right half.
    auto left = static_cast<std::uint32_t>(plain >> 32), right = static_cast<std::uint32_t>(plain);
    cipher.Encipher(left, right);
    // Decipher works on copies, so left and right still hold the cipher text returned below.
    std::uint32_t l = left, r = right;
    cipher.Decipher(l, r);
    EXPECT_EQ((std::uint64_t(l) << 32) | r, plain);
    return (std::uint64_t(left) << 32) | right;
}

// The published test vectors (Eric Young's set).
TEST(Blowfish, GivesThePublishedEcbVectors)
{
    struct Case {
        std::uint64_t key, plain, cipher;
    };
    const std::vector<Case> cases = {
        {0x0000000000000000, 0x0000000000000000, 0x4EF997456198DD78},
        {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 0x51866FD5B85ECB8A},
        {0x3000000000000000, 0x1000000000000001, 0x7D856F9A613063F2},
        {0x1111111111111111, 0x1111111111111111, 0x2466DD878B963C9D},
        {0x0123456789ABCDEF, 0x1111111111111111, 0x61F9C3802281B096},
        {0xFEDCBA9876543210, 0x0123456789ABCDEF, 0x0ACEAB0FC6A0A28D},
    };
    // On failure the key is printed in hexadecimal.
    for (const Case& c : cases)
        EXPECT_EQ(Encipher(Bytes(c.key), c.plain), c.cipher) << std::hex << c.key;
}

// Keys of 1 to 24 bytes cut from one long key: the key bytes cycle over the
// key's length, also for keys shorter than 8 bytes such as the 6-byte base key.
TEST(Blowfish, GivesThePublishedVariableKeyVectors)
{
    const std::vector<std::uint8_t> longKey = {0xF0, 0xE1, 0xD2, 0xC3, 0xB4, 0xA5, 0x96, 0x87, 0x78, 0x69, 0x5A, 0x4B,
                                               0x3C, 0x2D, 0x1E, 0x0F, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    const std::vector<std::uint64_t> expected = {
        0xF9AD597C49DB005E, 0xE91D21C1D961A6D6, 0xE9C2B70A1BC65CF3, 0xBE1E639408640F05, 0xB39E44481BDB1E6E,
        0x9457AA83B1928C0D, 0x8BB77032F960629D, 0xE87A244E2CC85E82, 0x15750E7A4F4EC577, 0x122BA70B3AB64AE0,
        0x3A833C9AFFC537F6, 0x9409DA87A90F6BF2, 0x884F80625060B8B4, 0x1F85031C19E11968, 0x79D9373A714CA34F,
        0x93142887EE3BE15C, 0x03429E838CE2D14B, 0xA4299E27469FF67B, 0xAFD5AED1C1BC96A8, 0x10851C0E3858DA9F,
        0xE6F51ED79B9DB21F, 0x64A6E14AFD36B46F, 0x80C7D7D45A5479AD, 0x05044B62FA52D080,
    };
    for (std::size_t length = 1; length <= expected.size(); ++length) {
        // Each key is the first length bytes of the 24-byte key; the index below maps length 1 to
        // the first expected value.
        const std::vector<std::uint8_t> key(longKey.begin(), longKey.begin() + std::ptrdiff_t(length));
        EXPECT_EQ(Encipher(key, 0xFEDCBA9876543210), expected[length - 1]) << "key of " << length << " bytes";
    }
}

} // namespace
