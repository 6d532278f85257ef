/*
 * Computes CRC-32 values through zlib's crc32, along with two non-cryptographic hashes: djb2 in
 * its exclusive-or form and lookup3's hashlittle. Crc32Buffer and Crc32File hand zlib at most
 * Crc32FileView bytes per call and carry the running value from piece to piece, so the result
 * equals one CRC over all the bytes. HashDjb2 starts a hash at Djb2Start that HashDjb2Continue
 * extends, and the HashKey functions extend it with their keys. HashLittle is built from Word, Mix
 * and Final.
 */
#include "foundation/hashes.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int ErrorBadLength = 24;

// Every call passes k from 4 to 25, so neither shift reaches 32.
std::uint32_t Rotate(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

void Mix(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c)
{
    a -= c; a ^= Rotate(c, 4);  c += b;
    b -= a; b ^= Rotate(a, 6);  a += c;
    c -= b; c ^= Rotate(b, 8);  b += a;
    a -= c; a ^= Rotate(c, 16); c += b;
    b -= a; b ^= Rotate(a, 19); a += c;
    c -= b; c ^= Rotate(b, 4);  b += a;
}

void Final(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c)
{
    c ^= b; c -= Rotate(b, 14);
    a ^= c; a -= Rotate(c, 11);
    b ^= a; b -= Rotate(a, 25);
    c ^= b; c -= Rotate(b, 16);
    a ^= c; a -= Rotate(c, 4);
    b ^= a; b -= Rotate(a, 14);
    c ^= b; c -= Rotate(b, 24);
}

std::uint32_t Word(const std::uint8_t* k, std::size_t count)
{
    std::uint32_t word = 0;
    // Bytes are taken little-endian on any platform: 01 02 03 with count 3 give 0x030201.
    for (std::size_t i = count; i-- > 0;)
        word = (word << 8) | k[i];
    return word;
}

} // namespace

std::uint32_t Crc32Buffer(const void* bytes, std::size_t count)
{
    uLong value = crc32(0L, Z_NULL, 0);
    auto* p = static_cast<const Bytef*>(bytes);
    while (count) {
        // crc32 takes its length as uInt, and pieces of at most Crc32FileView keep each count
        // within that type.
        const std::size_t piece = std::min<std::size_t>(count, Crc32FileView);
        value = crc32(value, p, static_cast<uInt>(piece));
        p += piece;
        count -= piece;
    }
    return static_cast<std::uint32_t>(value);
}

std::uint32_t Crc32String(const char* text) { return Crc32Buffer(text, text ? std::strlen(text) : 0); }

FileCrc Crc32File(const std::filesystem::path& name)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(name, error);
    // errno is cleared first, so an fopen failure that sets no errno is reported as ENOENT.
    errno = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(name.c_str(), "rb"), std::fclose);
    if (!file)
        return {0, errno ? errno : ENOENT};
    if (error)
        return {0, ErrorBadLength};

    uLong value = crc32(0L, Z_NULL, 0);
    // The view is one byte larger than the expected size. A file of n bytes up to the view size
    // fills n bytes, and that short read ends the loop after a single fread. An empty file reads 0
    // bytes and keeps the CRC of nothing, which is 0.
    std::vector<Bytef> view(static_cast<std::size_t>(std::min<std::uintmax_t>(size, Crc32FileView)) + 1);
    for (;;) {
        const std::size_t got = std::fread(view.data(), 1, view.size(), file.get());
        value = crc32(value, view.data(), static_cast<uInt>(got));
        // A short read ends the loop; ferror tells a read error apart from the end of the file.
        if (got < view.size()) {
            if (std::ferror(file.get()))
                return {0, errno ? errno : EIO};
            break;
        }
    }
    return {static_cast<std::uint32_t>(value), 0};
}

std::uint32_t HashDjb2(const void* bytes, std::size_t count)
{
    std::uint32_t hash = Djb2Start;
    HashDjb2Continue(hash, bytes, count);
    return hash;
}

void HashDjb2Continue(std::uint32_t& hash, const void* bytes, std::size_t count)
{
    auto* p = static_cast<const std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < count; ++i) {
        // Each byte is sign-extended, so 0x80 becomes 0xFFFFFF80. From 5381, the byte 'a' (0x61)
        // gives 5381 * 33 = 177573 = 0x2B5A5, and 0x2B5A5 exclusive-or 0x61 = 0x2B5C4 = 177604.
        // The product wraps modulo 2^32.
        const auto extended = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(p[i])));
        hash = (hash * 33) ^ extended;
    }
}

// Each of these reads its key's bytes in memory order, so the hash follows the platform's byte
// order.
void HashKeyII(std::uint32_t& hash, const void* key) { HashDjb2Continue(hash, key, 4); }
void HashKeyDI(std::uint32_t& hash, const void* key) { HashDjb2Continue(hash, key, 4); }
void HashKeyID(std::uint32_t& hash, const void* key) { HashDjb2Continue(hash, key, 4); }
void HashKeyI0(std::uint32_t& hash, const void* key) { HashDjb2Continue(hash, key, 4); }
void HashKeyD0(std::uint32_t& hash, const void* key) { HashDjb2Continue(hash, key, 8); }
void HashKeyIS(std::uint32_t& hash, const void* key) { HashDjb2Continue(hash, key, 8); }
void HashKeySI(std::uint32_t& hash, const void* key) { HashDjb2Continue(hash, key, 2); }
void HashKeyFF(std::uint32_t& hash, const void* key) { HashDjb2Continue(hash, key, 8); }
void HashKeyIF(std::uint32_t& hash, const void* key) { HashDjb2Continue(hash, key, 4); }

std::uint32_t HashLittle(const void* bytes, std::size_t length, std::uint32_t initial)
{
    std::uint32_t a, b, c;
    a = b = c = 0xdeadbeef + static_cast<std::uint32_t>(length) + initial;
    auto* k = static_cast<const std::uint8_t*>(bytes);
    // The test is greater-than rather than at-least, so a last full block of 12 bytes goes through
    // Final, not Mix.
    while (length > 12) {
        a += Word(k, 4);
        b += Word(k + 4, 4);
        c += Word(k + 8, 4);
        Mix(a, b, c);
        length -= 12;
        k += 12;
    }
    // Only an input with no bytes at all stops here, and it returns the starting value unmixed.
    if (length == 0)
        return c;
    // The last 1 to 12 bytes, the missing ones as zeros.
    a += Word(k, std::min<std::size_t>(length, 4));
    if (length > 4)
        b += Word(k + 4, std::min<std::size_t>(length - 4, 4));
    if (length > 8)
        c += Word(k + 8, length - 8);
    Final(a, b, c);
    return c;
}
