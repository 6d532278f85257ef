/*
 * Deciphers the texts of a store one entry at a time. The range table, deciphered with the base
 * key, gives each entry's block count, and an entry's blocks follow the blocks of all entries
 * before it. Each entry's key is rebuilt from three parts: the entry's check value, the MD5 digest
 * of the entry's own stored blocks and the MD5 digest of the whole block table. The key therefore
 * depends on the stored bytes as they are. The blocks are then deciphered in order, each left word
 * combined with its number in the entry, and the text ends at the first zero byte.
 */
#include "foundation/text_store.h"

#include "foundation/blowfish.h"
#include "foundation/hex_digits.h"
#include "foundation/md5.h"
#include "foundation/reporter.h"

#include <algorithm>
#include <new>

namespace {

// Length of a hexadecimal MD5 digest: 16 bytes at two digits each.
constexpr std::size_t HexDigestLength = 32;

// Where an entry's blocks lie; block number first is words 2*first and 2*first+1 of the block
// table.
struct EntrySpan {
    std::size_t first = 0; // block number, from 1
    std::size_t count = 0;
};

// Walks the range table with the base key; stops at the end marker or at the
// end of the table, whichever comes first.
class RangeReader {
public:
    explicit RangeReader(std::span<const std::uint32_t> ranges) : ranges_(ranges)
    {
        cipher_.SetKey(TextStoreBaseKey);
    }

    // Yields the next entry's block count. The first word is deciphered along with the count
    // because the cipher works on the pair, but only the count is kept. A table of odd length
    // leaves its last word unread.
    bool Next(std::size_t& count)
    {
        if (position_ + 1 >= ranges_.size() || ranges_[position_] == 0)
            return false;
        std::uint32_t number = ranges_[position_];
        std::uint32_t blocks = ranges_[position_ + 1];
        cipher_.Decipher(number, blocks);
        position_ += 2;
        count = blocks;
        return true;
    }

private:
    std::span<const std::uint32_t> ranges_;
    std::size_t position_ = 0;
    BlowfishCipher cipher_;
};

void ReportNoMemory(Reporter& reporter, std::size_t bytes)
{
    reporter.Report("DoFetchString()",
                    "malloc() failed.  Unable to allocate " + std::to_string(bytes) + " bytes in memory");
}

} // namespace

// Block n is words 2n and 2n+1, so the loop starts at word 2*first; for first 1 and count 2 it
// reads words 2 to 5 and gives 16 bytes. The caller keeps the range inside the table.
std::string TextStoreBlockBytes(std::span<const std::uint32_t> blocks, std::size_t first, std::size_t count)
{
    std::string bytes;
    bytes.reserve(count * TextStoreBlockSize);
    for (std::size_t i = 2 * first; i < 2 * (first + count); ++i) {
        const std::uint32_t word = blocks[i];
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((word >> shift) & 0xFF);
    }
    return bytes;
}

std::string XorHexDigests(std::string_view a, std::string_view b)
{
    static constexpr char Digits[] = "0123456789abcdef";
    // Any other length, or a character HexDigitValue rejects, gives an empty text, which the fetch
    // treats as having no key.
    if (a.size() != HexDigestLength || b.size() != HexDigestLength)
        return {};
    std::string out;
    out.reserve(HexDigestLength);
    for (std::size_t i = 0; i < HexDigestLength; i += 2) {
        const int ah = HexDigitValue(a[i]), al = HexDigitValue(a[i + 1]);
        const int bh = HexDigitValue(b[i]), bl = HexDigitValue(b[i + 1]);
        if (ah < 0 || al < 0 || bh < 0 || bl < 0)
            return {};
        // Example: digit pairs 0f and f0 give 0x0f ^ 0xf0 = 0xff, written as ff.
        const int value = ((ah << 4) | al) ^ ((bh << 4) | bl);
        out += Digits[value >> 4];
        out += Digits[value & 15];
    }
    return out;
}

void DoFetchString(const SBlowData& store, std::string& result, std::size_t entry, Reporter& reporter)
{
    const std::span<const std::uint32_t> blocks = store.Blocks();

    // First pass: the sum of all counts, used both to check the tables against the block table and
    // to digest the whole of it.
    std::size_t total = 0;
    {
        RangeReader ranges(store.Ranges());
        for (std::size_t count; ranges.Next(count);)
            total += count;
    }
    // A table that claims more blocks than it holds is not read past its end.
    const bool consistent = total <= TextStoreMaxBlocks && 2 * (total + 1) <= blocks.size();

    std::string tableDigest;
    try {
        // The table digest is part of every entry's key, so it is taken before the entry is looked
        // up.
        if (consistent)
            tableDigest = MD5HexOfText(TextStoreBlockBytes(blocks, 1, total));
    } catch (const std::bad_alloc&) {
        ReportNoMemory(reporter, total * TextStoreBlockSize + 2);
        return;
    }

    result.clear();
    if (!consistent)
        return;

    // Second pass: the counts of the entries before this one give its first block. With counts 3
    // and 5, entry 1 starts at block 4 and runs for 5 blocks. Meeting the end marker first means
    // there is no such entry, and the result stays empty.
    EntrySpan span;
    {
        RangeReader ranges(store.Ranges());
        std::size_t sum = 0, count = 0;
        for (std::size_t number = 0;; ++number) {
            if (!ranges.Next(count))
                return;
            if (number == entry)
                break;
            sum += count;
        }
        span = {sum + 1, count};
    }
    // A missing or null check value leaves the result empty.
    if (entry >= store.Checks().size() || !store.Checks()[entry])
        return;

    std::string text;
    std::string entryDigest;
    try {
        entryDigest = MD5HexOfText(TextStoreBlockBytes(blocks, span.first, span.count));
        text.reserve(span.count * TextStoreBlockSize);
    } catch (const std::bad_alloc&) {
        ReportNoMemory(reporter, span.count * TextStoreBlockSize + 2);
        return;
    }

    // The builder made the check value as key xor entry digest xor table digest, so combining it
    // again with both digests gives the entry key back.
    const std::string key = XorHexDigests(XorHexDigests(entryDigest, store.Checks()[entry]), tableDigest);
    if (key.empty())
        return;
    BlowfishCipher cipher;
    cipher.SetKey(key);

    // k counts blocks within the entry from 1, the same counter the builder folded into each left
    // word.
    for (std::size_t k = 1; k <= span.count; ++k) {
        const std::size_t at = 2 * (span.first + k - 1);
        std::uint32_t left = blocks[at], right = blocks[at + 1];
        cipher.Decipher(left, right);
        left ^= static_cast<std::uint32_t>(k);
        for (std::uint32_t word : {left, right})
            for (int shift = 0; shift < 32; shift += 8)
                text += static_cast<char>((word >> shift) & 0xFF);
    }
    // The builder pads with zero bytes and refuses texts holding one, so cutting at the first zero
    // byte restores the text. With no zero byte, find gives npos and the whole text stays.
    text.resize(std::min(text.find('\0'), text.size()));
    result = std::move(text);
}

// Reuses one buffer for every entry and discards the texts; only the reports remain.
void DoFetchStrings(const SBlowData& store, Reporter& reporter)
{
    std::string text;
    for (std::size_t entry = 0; entry < store.Checks().size(); ++entry)
        DoFetchString(store, text, entry, reporter);
}
