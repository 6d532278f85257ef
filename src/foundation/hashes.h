#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

// CRC-32 of IEEE 802.3 as zlib computes it.
std::uint32_t Crc32Buffer(const void* bytes, std::size_t count);
// The CRC of the text without its NUL (0 for a null text).
std::uint32_t Crc32String(const char* text);

// The CRC of a file's bytes, or why it could not be read.
struct FileCrc {
    std::uint32_t crc = 0; // 0 after a failure and for an empty file
    // 0, the system's error code when the file cannot be opened or read, or 24
    // when its size cannot be read.
    int error = 0;
};
// Reads the file in 10 MiB pieces.
FileCrc Crc32File(const std::filesystem::path& name);

constexpr std::size_t Crc32FileView = 10485760;

// djb2 in its exclusive-or form: hash = hash * 33 ^ byte, each byte sign-extended.
constexpr std::uint32_t Djb2Start = 5381;
std::uint32_t HashDjb2(const void* bytes, std::size_t count);
void HashDjb2Continue(std::uint32_t& hash, const void* bytes, std::size_t count);

// The key hashes of the ordered index's entry classes, in the order of their
// entry-type codes; each hands its key's bytes to HashDjb2Continue.
void HashKeyII(std::uint32_t& hash, const void* key); // 4 bytes
void HashKeyDI(std::uint32_t& hash, const void* key); // 4 bytes
void HashKeyID(std::uint32_t& hash, const void* key); // 4 bytes
void HashKeyI0(std::uint32_t& hash, const void* key); // 4 bytes
void HashKeyD0(std::uint32_t& hash, const void* key); // 8 bytes
void HashKeyIS(std::uint32_t& hash, const void* key); // 8 bytes
void HashKeySI(std::uint32_t& hash, const void* key); // 2 bytes
void HashKeyFF(std::uint32_t& hash, const void* key); // 8 bytes
void HashKeyIF(std::uint32_t& hash, const void* key); // 4 bytes

// The lookup3 byte hash (hashlittle).
std::uint32_t HashLittle(const void* bytes, std::size_t length, std::uint32_t initial);
