#pragma once

#include <nettle/md5.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// MD5 of RFC 1321 with HMAC-MD5 (RFC 2104) and the HTTP digest calculations
// (RFC 2617); the compression itself is Nettle's.
class SMD5 {
public:
    static constexpr std::size_t DigestSize = 16;

    SMD5();
    virtual ~SMD5() = default;

    void Init();
    void Update(const void* bytes, std::size_t count);
    // Writes the digest and leaves the object empty: a new digest starts with Init.
    void Final();
    const std::uint8_t* Digest() const { return digest_; }

    // Leaves HMAC-MD5 of the text under the key in the digest.
    void HMAC(const void* text, std::size_t textLength, const void* key, std::size_t keyLength);

    // 32 lower-case hexadecimal digits.
    static std::string HexDigest(const std::uint8_t* digest);

    static std::string DigestHA1(std::string_view algorithm, std::string_view userName,
                                 std::string_view realm, std::string_view password,
                                 std::string_view nonce, std::string_view clientNonce);
    static std::string DigestResponse(std::string_view ha1Hex, std::string_view nonce,
                                      std::string_view nonceCount, std::string_view clientNonce,
                                      std::string_view qualityOfProtection, std::string_view method,
                                      std::string_view digestUri, std::string_view entityHashHex);

private:
    std::uint8_t digest_[DigestSize] = {};
    md5_ctx context_;
};

// The 32 lower-case hexadecimal digits of the MD5 of a buffer.
std::string MD5Hex(const void* bytes, std::size_t count);
std::string MD5HexOfText(std::string_view text);
std::string HmacMD5Hex(std::string_view text, std::string_view key);
