/*
 * Builds the enciphered tables from a list of texts and writes them out as C++ source. Each text
 * is padded to whole blocks and enciphered under its own key, which is drawn from a seeded
 * generator, so the same seed and texts give the same tables. Once all blocks are stored, each
 * entry's check value is made from its key, the digest of its blocks and the digest of the whole
 * block table, mirroring how the fetch rebuilds the key. TextStoreSource then prints the three
 * tables and a definition of SBlowData::Program() over them.
 */
#include "foundation/text_store_builder.h"

#include "foundation/blowfish.h"
#include "foundation/md5.h"

#include <cstdio>
#include <random>

namespace {

// Reads four bytes from at, the first as least significant, the order TextStoreBlockBytes writes
// them back in: bytes 01 02 03 04 give 0x04030201.
std::uint32_t LittleEndianWord(const std::string& bytes, std::size_t at)
{
    std::uint32_t word = 0;
    for (int i = 3; i >= 0; --i)
        word = (word << 8) | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return word;
}

// Gives text such as 0x0000001Fu; its eleven characters and the terminator fit the buffer.
std::string HexWord(std::uint32_t word)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08Xu", static_cast<unsigned>(word));
    return text;
}

// Pairs of words, four pairs to a line.
void AppendPairs(std::string& source, const std::vector<std::uint32_t>& words)
{
    // i counts words, so a pair starting at a multiple of 8 opens a line and one starting 6 past
    // it closes the line; the last pair closes it too. The vector must hold an even number of
    // words.
    for (std::size_t i = 0; i < words.size(); i += 2) {
        source += (i % 8 == 0) ? "   " : "";
        source += " " + HexWord(words[i]) + ", " + HexWord(words[i + 1]) + ",";
        if (i % 8 == 6 || i + 2 == words.size())
            source += "\n";
    }
}

} // namespace

TextStoreTables BuildTextStore(const std::vector<std::string>& texts, std::uint32_t seed)
{
    std::mt19937 random(seed);
    TextStoreTables tables;
    // Pair 0 belongs to no entry, so the first entry's blocks are numbered from 1.
    tables.blocks = {0, 0};
    std::vector<std::string> entryKeys;
    std::vector<std::size_t> blockCounts;

    BlowfishCipher rangeCipher;
    rangeCipher.SetKey(TextStoreBaseKey);

    for (std::size_t entry = 0; entry < texts.size(); ++entry) {
        std::string text = texts[entry];
        // The fetch cuts each text at its first zero byte, so a zero byte inside a text would lose
        // the rest of it.
        if (text.find('\0') != std::string::npos)
            throw TextStoreLimitError("entry " + std::to_string(entry) + " holds a zero byte");
        // Pads with zero bytes up to a multiple of 8: 13 bytes become 16 bytes and 2 blocks, while
        // an empty text stays empty with no blocks.
        text.resize((text.size() + TextStoreBlockSize - 1) / TextStoreBlockSize * TextStoreBlockSize, '\0');
        const std::size_t count = text.size() / TextStoreBlockSize;
        if (count > TextStoreMaxEntryBlocks)
            throw TextStoreLimitError("entry " + std::to_string(entry) + " needs " + std::to_string(count) +
                                      " blocks, more than " + std::to_string(TextStoreMaxEntryBlocks));

        // One draw per entry, in order, so each key depends on both the seed and the entry's place
        // in the list.
        const std::string key = MD5HexOfText(std::to_string(random()));
        BlowfishCipher cipher;
        cipher.SetKey(key);
        for (std::size_t k = 1; k <= count; ++k) {
            // The block's number within the entry is folded into its left word before enciphering,
            // so equal blocks of one text encipher differently.
            std::uint32_t left = LittleEndianWord(text, (k - 1) * TextStoreBlockSize) ^ static_cast<std::uint32_t>(k);
            std::uint32_t right = LittleEndianWord(text, (k - 1) * TextStoreBlockSize + 4);
            cipher.Encipher(left, right);
            tables.blocks.push_back(left);
            tables.blocks.push_back(right);
        }

        // The range pair holds the entry number and its block count, enciphered with the base key
        // just as RangeReader deciphers it.
        std::uint32_t number = static_cast<std::uint32_t>(entry + 1);
        std::uint32_t blocks = static_cast<std::uint32_t>(count);
        rangeCipher.Encipher(number, blocks);
        // An enciphered first word of 0 would end the range table early when it is read.
        if (number == 0)
            throw TextStoreLimitError("the range pair of entry " + std::to_string(entry) + " reads as the end marker");
        tables.ranges.push_back(number);
        tables.ranges.push_back(blocks);
        entryKeys.push_back(key);
        blockCounts.push_back(count);
    }
    // The end marker pair.
    tables.ranges.push_back(0);
    tables.ranges.push_back(0);

    // All blocks except pair 0.
    const std::size_t total = tables.blocks.size() / 2 - 1;
    if (total > TextStoreMaxBlocks)
        throw TextStoreLimitError("the store needs " + std::to_string(total) + " blocks, more than " +
                                  std::to_string(TextStoreMaxBlocks));

    // The check value makes the fetch's key derivation give the entry key back.
    const std::string tableDigest = MD5HexOfText(TextStoreBlockBytes(tables.blocks, 1, total));
    // first walks the entries' block ranges in order, as the fetch's second pass does.
    std::size_t first = 1;
    for (std::size_t entry = 0; entry < texts.size(); ++entry) {
        const std::string entryDigest = MD5HexOfText(TextStoreBlockBytes(tables.blocks, first, blockCounts[entry]));
        tables.checks.push_back(XorHexDigests(XorHexDigests(entryKeys[entry], entryDigest), tableDigest));
        first += blockCounts[entry];
    }
    // Pointers are taken only after checks is complete, so no later growth of that vector can move
    // the strings they point into.
    for (const std::string& check : tables.checks)
        tables.checkTexts.push_back(check.c_str());
    return tables;
}

std::string TextStoreSource(const TextStoreTables& tables, std::string_view buildName)
{
    std::string source;
    source += "// The enciphered texts of " + std::string(buildName) +
              ", made by ulmar_textstore_gen from res/texts: edit those, not this.\n";
    source += "#include \"foundation/text_store.h\"\n\nnamespace {\n\n";
    source += "const std::uint32_t ss_Blow[] = {\n";
    AppendPairs(source, tables.blocks);
    source += "};\n\nconst std::uint32_t ss_BlowRange[] = {\n";
    AppendPairs(source, tables.ranges);
    source += "};\n\nconst char* const ss_BlowMD5[] = {\n";
    // Check values are hexadecimal digits, so they go inside the quoted strings unchanged.
    for (const std::string& check : tables.checks)
        source += "    \"" + check + "\",\n";
    source += "};\n\n} // namespace\n\n";
    // The store is built once, on the first call, over the arrays written above.
    source += "const SBlowData& SBlowData::Program()\n{\n"
              "    static const SBlowData store(ss_Blow, ss_BlowRange, ss_BlowMD5);\n"
              "    return store;\n}\n";
    return source;
}
