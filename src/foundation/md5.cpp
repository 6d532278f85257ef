/*
 * Computes MD5 digests through Nettle's md5 context, HMAC-MD5 through Nettle's hmac context, and
 * the HTTP digest authentication hashes built from them. An SMD5 is used as Init (the constructor
 * does it), any number of Update calls, then Final, after which Digest holds the 16 bytes and
 * HexDigest turns them into text. DigestHA1 and DigestResponse chain such passes, and the free
 * functions wrap a single pass.
 */
#include "foundation/md5.h"

#include "foundation/ascii.h"

#include <nettle/hmac.h>

#include <algorithm>
#include <cstring>

namespace {

// Compares byte by byte through AsciiLower, so "MD5-SESS" matches "md5-sess"; strings of different
// lengths never match.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

// Hashes the parts as one stream, as if joined: {"GET", ":", "/"} gives the MD5 of "GET:/".
std::string HexOfParts(std::initializer_list<std::string_view> parts)
{
    SMD5 md5;
    for (std::string_view part : parts)
        md5.Update(part.data(), part.size());
    md5.Final();
    return SMD5::HexDigest(md5.Digest());
}

} // namespace

SMD5::SMD5() { Init(); }

void SMD5::Init() { md5_init(&context_); }

void SMD5::Update(const void* bytes, std::size_t count)
{
    // An empty piece leaves the context untouched, so the pointer of an empty view is never passed
    // on.
    if (count)
        md5_update(&context_, count, static_cast<const std::uint8_t*>(bytes));
}

void SMD5::Final()
{
    md5_digest(&context_, DigestSize, digest_);
    // Once cleared, the context needs Init before another Update; the digest stays readable until
    // the next Final or HMAC.
    std::memset(&context_, 0, sizeof context_);
}

void SMD5::HMAC(const void* text, std::size_t textLength, const void* key, std::size_t keyLength)
{
    hmac_md5_ctx hmac;
    hmac_md5_set_key(&hmac, keyLength, static_cast<const std::uint8_t*>(key));
    if (textLength)
        hmac_md5_update(&hmac, textLength, static_cast<const std::uint8_t*>(text));
    hmac_md5_digest(&hmac, DigestSize, digest_);
    // Resets the plain context so the object can start an ordinary digest next without an Init of
    // its own.
    Init();
}

std::string SMD5::HexDigest(const std::uint8_t* digest)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * DigestSize);
    for (std::size_t i = 0; i < DigestSize; ++i) {
        // High nibble first: the byte 0x3a becomes "3a".
        hex += Digits[digest[i] >> 4];
        hex += Digits[digest[i] & 15];
    }
    return hex;
}

std::string SMD5::DigestHA1(std::string_view algorithm, std::string_view userName, std::string_view realm,
                            std::string_view password, std::string_view nonce, std::string_view clientNonce)
{
    SMD5 md5;
    for (std::string_view part : {userName, std::string_view(":"), realm, std::string_view(":"), password})
        md5.Update(part.data(), part.size());
    md5.Final();
    // For "md5-sess" the first hash is hashed again: its 16 raw bytes, not their hex, followed by
    // ":nonce:clientNonce".
    if (EqualsIgnoringCase(algorithm, "md5-sess")) {
        std::uint8_t first[DigestSize];
        std::memcpy(first, md5.Digest(), DigestSize);
        md5.Init();
        md5.Update(first, DigestSize);
        for (std::string_view part : {std::string_view(":"), nonce, std::string_view(":"), clientNonce})
            md5.Update(part.data(), part.size());
        md5.Final();
    }
    return HexDigest(md5.Digest());
}

std::string SMD5::DigestResponse(std::string_view ha1Hex, std::string_view nonce, std::string_view nonceCount,
                                 std::string_view clientNonce, std::string_view qualityOfProtection,
                                 std::string_view method, std::string_view digestUri,
                                 std::string_view entityHashHex)
{
    // Only "auth-int" adds the entity hash to the hashed method and URI.
    const std::string ha2 = EqualsIgnoringCase(qualityOfProtection, "auth-int")
                                ? HexOfParts({method, ":", digestUri, ":", entityHashHex})
                                : HexOfParts({method, ":", digestUri});
    // With no quality of protection the response leaves out the nonce count, client nonce and qop;
    // any other value, known or not, takes the long form.
    if (qualityOfProtection.empty())
        return HexOfParts({ha1Hex, ":", nonce, ":", ha2});
    return HexOfParts({ha1Hex, ":", nonce, ":", nonceCount, ":", clientNonce, ":", qualityOfProtection, ":", ha2});
}

std::string MD5Hex(const void* bytes, std::size_t count)
{
    SMD5 md5;
    md5.Update(bytes, count);
    md5.Final();
    return SMD5::HexDigest(md5.Digest());
}

std::string MD5HexOfText(std::string_view text) { return MD5Hex(text.data(), text.size()); }

std::string HmacMD5Hex(std::string_view text, std::string_view key)
{
    SMD5 md5;
    md5.HMAC(text.data(), text.size(), key.data(), key.size());
    return SMD5::HexDigest(md5.Digest());
}
