#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class Reporter;

// Keys the range table. It only hides public texts from a casual look at the
// program file: a build constant, not a secret.
constexpr std::string_view TextStoreBaseKey = "Tq4wXz";

constexpr std::size_t TextStoreEntryCount = 19;
constexpr std::size_t TextStoreBlockSize = 8;
constexpr std::size_t TextStoreMaxBlocks = 124999;
constexpr std::size_t TextStoreMaxEntryBlocks = 12499;

// The enciphered texts: the block table (pairs of words, left word first; the
// first pair belongs to no entry), the range table (one enciphered pair per entry,
// ended by a pair whose first word is 0) and each entry's check value (32
// hexadecimal digits).
class SBlowData {
public:
    SBlowData(std::span<const std::uint32_t> blocks, std::span<const std::uint32_t> ranges,
              std::span<const char* const> checks)
        : blocks_(blocks), ranges_(ranges), checks_(checks)
    {
    }

    // This build's tables, generated when it was compiled.
    static const SBlowData& Program();

    std::span<const std::uint32_t> Blocks() const { return blocks_; }
    std::span<const std::uint32_t> Ranges() const { return ranges_; }
    std::span<const char* const> Checks() const { return checks_; }

private:
    std::span<const std::uint32_t> blocks_;
    std::span<const std::uint32_t> ranges_;
    std::span<const char* const> checks_;
};

// Replaces the result with the deciphered text of the entry; empty when the
// entry is beyond the last one or the tables do not hold together.
void DoFetchString(const SBlowData& store, std::string& result, std::size_t entry, Reporter& reporter);

// Deciphers every entry in turn and keeps nothing (a developer's check).
void DoFetchStrings(const SBlowData& store, Reporter& reporter);

// The stored bytes of blocks first to first + count - 1 (numbered from 1): each
// word least significant byte first, as the digests see them.
std::string TextStoreBlockBytes(std::span<const std::uint32_t> blocks, std::size_t first, std::size_t count);

// Two texts of 32 hexadecimal digits read as 16 bytes each, combined byte by
// byte with exclusive or and written back as 32 lower-case digits; empty when
// either is not such a text.
std::string XorHexDigests(std::string_view a, std::string_view b);
