#pragma once

#include <nettle/blowfish.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

// One Blowfish cipher state (16 rounds, the published tables and key schedule).
// A block is two 32-bit words, left and right, changed in place.
class BlowfishCipher {
public:
    static constexpr std::size_t MaxKeySize = 56;

    // Key bytes are taken in order and cycled over the key's length (1 to 56 bytes).
    void SetKey(const std::uint8_t* key, std::size_t count);
    void SetKey(std::string_view key);
    void Encipher(std::uint32_t& left, std::uint32_t& right) const;
    void Decipher(std::uint32_t& left, std::uint32_t& right) const;

private:
    blowfish_ctx context_{};
};
