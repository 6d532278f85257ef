/*
 * Builds enciphered text tables from chosen texts with BuildTextStore and reads entries back with
 * DoFetchString through an SBlowData view. The tests cover byte-exact round trips, entries past
 * the end, damaged or inconsistent tables, the layout of the range table, seed reproducibility and
 * the builder's limits. The last test reads the tables compiled into the program and compares them
 * with the plain texts in a file read at run time. Several tests also require that the
 * RecordingReporter collected no message box.
 */
#include "foundation/text_store.h"

#include "foundation/blowfish.h"
#include "foundation/build_identity.h"
#include "foundation/text_store_builder.h"
#include "support/recording_reporter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Fetch(const SBlowData& store, std::size_t entry, RecordingReporter& reporter)
{
    // The preset text shows whether DoFetchString cleared or replaced the result; an empty answer
    // proves the store emptied it.
    std::string text = "left over";
    DoFetchString(store, text, entry, reporter);
    return text;
}

std::vector<std::string> SampleTexts()
{
    std::string high;
    // Bytes 1 through 255. Zero is left out because the builder refuses texts that contain it.
    for (int b = 1; b < 256; ++b)
        high += static_cast<char>(b);
    return {
        "",                          // no block at all
        "A",                         // one block, mostly padding
        "1234567",                   // one block, one zero byte
        "12345678",                  // fills its last block whole
        "123456789",                 // one byte into a second block
        "https://example.org/ulmar", // an address
        high,                        // every byte value but zero
        std::string(10000, 'x') + "end",
        "<p>Version 18</p>\r\n",
    };
}

TEST(TextStore, EveryEntryReadsBackByteExact)
{
    const std::vector<std::string> texts = SampleTexts();
    const TextStoreTables tables = BuildTextStore(texts, 12345);
    const SBlowData store = tables.View();
    RecordingReporter reporter;
    for (std::size_t entry = 0; entry < texts.size(); ++entry)
        EXPECT_EQ(Fetch(store, entry, reporter), texts[entry]) << "entry " << entry;
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST(TextStore, EntryBeyondTheLastIsEmptyWithoutAMessage)
{
    const std::vector<std::string> texts = SampleTexts();
    const TextStoreTables tables = BuildTextStore(texts, 1);
    RecordingReporter reporter;
    // texts.size() is the first entry number with no text behind it.
    EXPECT_EQ(Fetch(tables.View(), texts.size(), reporter), "");
    EXPECT_EQ(Fetch(tables.View(), 1000, reporter), "");
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST(TextStore, FetchingTwiceGivesTheSameText)
{
    const TextStoreTables tables = BuildTextStore(SampleTexts(), 2);
    RecordingReporter reporter;
    EXPECT_EQ(Fetch(tables.View(), 5, reporter), Fetch(tables.View(), 5, reporter));
    // Fetching every entry in between must not change what a later single fetch returns.
    DoFetchStrings(tables.View(), reporter);
    EXPECT_EQ(Fetch(tables.View(), 5, reporter), "https://example.org/ulmar");
}

// Every entry key depends on the digest of the whole block table; the first
// pair belongs to no entry and to no digest.
TEST(TextStore, KeysDependOnEveryStoredBlockButTheFirstPair)
{
    const std::vector<std::string> texts = SampleTexts();
    TextStoreTables tables = BuildTextStore(texts, 3);
    RecordingReporter reporter;

    tables.blocks[0] ^= 0x1234;
    tables.blocks[1] ^= 0x5678;
    EXPECT_EQ(Fetch(tables.View(), 5, reporter), texts[5]);

    // One bit flipped in entry 8's final block changes the table digest and so the key of entry 5,
    // even though the block is not part of entry 5.
    tables.blocks.back() ^= 1; // the last block of the last entry
    EXPECT_NE(Fetch(tables.View(), 5, reporter), texts[5]);
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST(TextStore, TablesThatDoNotHoldTogetherAreNotReadPastTheirEnd)
{
    const std::vector<std::string> texts = SampleTexts();
    RecordingReporter reporter;
    {
        TextStoreTables tables = BuildTextStore(texts, 4);
        // Two words are removed from the end; entry 1 must then come back empty instead of being
        // read from beyond the vector.
        tables.blocks.resize(tables.blocks.size() - 2); // one block fewer than the ranges claim
        EXPECT_EQ(Fetch(tables.View(), 1, reporter), "");
    }
    {
        TextStoreTables tables = BuildTextStore(texts, 4);
        // The check text is replaced and its pointer updated, so the view sees the new text. Only
        // entry 1 fails; entry 2 still reads.
        tables.checks[1] = "not a digest";
        tables.checkTexts[1] = tables.checks[1].c_str();
        EXPECT_EQ(Fetch(tables.View(), 1, reporter), "");
        EXPECT_EQ(Fetch(tables.View(), 2, reporter), texts[2]);
    }
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST(TextStore, RangeTableHoldsEntryNumbersAndBlockCounts)
{
    const std::vector<std::string> texts = SampleTexts();
    const TextStoreTables tables = BuildTextStore(texts, 5);
    // Two words per entry plus one trailing pair. The pair after the last entry starts with 0.
    ASSERT_EQ(tables.ranges.size(), 2 * texts.size() + 2);
    EXPECT_EQ(tables.ranges[2 * texts.size()], 0u);
    BlowfishCipher cipher;
    cipher.SetKey(TextStoreBaseKey);
    std::size_t total = 0;
    for (std::size_t entry = 0; entry < texts.size(); ++entry) {
        std::uint32_t number = tables.ranges[2 * entry], count = tables.ranges[2 * entry + 1];
        // Each pair is enciphered with Blowfish under the base key. Deciphered, it holds the entry
        // number counted from 1 and the block count (size+7)/8, so 9 bytes give 2 blocks and 0
        // bytes give 0.
        cipher.Decipher(number, count);
        EXPECT_EQ(number, entry + 1);
        EXPECT_EQ(count, (texts[entry].size() + 7) / 8);
        total += count;
    }
    // Two words per block, plus one extra block for the leading pair.
    EXPECT_EQ(tables.blocks.size(), 2 * (total + 1));
}

TEST(TextStore, SeedMakesTheTablesReproducible)
{
    const std::vector<std::string> texts = SampleTexts();
    EXPECT_EQ(BuildTextStore(texts, 9).blocks, BuildTextStore(texts, 9).blocks);
    // Equal seeds must give identical tables and different seeds different ones.
    EXPECT_NE(BuildTextStore(texts, 9).blocks, BuildTextStore(texts, 10).blocks);
}

TEST(TextStore, BuilderRefusesWhatTheStoreCannotHold)
{
    // A zero byte inside a text is refused.
    EXPECT_THROW(BuildTextStore({std::string("a\0b", 3)}, 1), TextStoreLimitError);

    // The largest accepted text fills exactly TextStoreMaxEntryBlocks eight-byte blocks; one byte
    // more must throw.
    const std::string largest(TextStoreMaxEntryBlocks * 8, 'y');
    RecordingReporter reporter;
    const TextStoreTables tables = BuildTextStore({largest}, 1);
    EXPECT_EQ(Fetch(tables.View(), 0, reporter), largest);
    EXPECT_THROW(BuildTextStore({largest + "z"}, 1), TextStoreLimitError);

    // Enough largest texts that their blocks together exceed TextStoreMaxBlocks.
    const std::vector<std::string> tooMany(TextStoreMaxBlocks / TextStoreMaxEntryBlocks + 1, largest);
    EXPECT_THROW(BuildTextStore(tooMany, 1), TextStoreLimitError);
}

// The tables compiled into this program against the texts they were made from.
std::vector<std::string> PlainTexts()
{
    // Each record is an entry number, a length, one separator byte, that many text bytes and one
    // trailing byte. Reading stops at the first record whose numbers do not parse.
    std::ifstream in(ULMAR_TEXT_STORE_PLAIN, std::ios::binary);
    std::vector<std::string> texts;
    std::size_t entry, length;
    while (in >> entry >> length) {
        in.get();
        std::string text(length, '\0');
        in.read(text.data(), std::streamsize(length));
        in.get();
        // Records must appear in entry order from 0, so the vector index equals the entry number.
        EXPECT_EQ(entry, texts.size());
        texts.push_back(text);
    }
    return texts;
}

TEST(TextStore, ProgramStoreHoldsThisBuildsTexts)
{
    const std::vector<std::string> texts = PlainTexts();
    ASSERT_EQ(texts.size(), TextStoreEntryCount);
    const SBlowData& store = SBlowData::Program();
    RecordingReporter reporter;
    for (std::size_t entry = 0; entry < texts.size(); ++entry)
        EXPECT_EQ(Fetch(store, entry, reporter), texts[entry]) << "entry " << entry;
    EXPECT_EQ(Fetch(store, TextStoreEntryCount, reporter), "");
    EXPECT_TRUE(reporter.boxes.empty());

    // The entries at these fixed positions must carry this build's name and version, or must begin
    // and end with the expected markup.
    EXPECT_EQ(texts[4], std::string("About ") + BuildName);
    EXPECT_NE(texts[17].find(std::string("<h1>") + BuildName + "</h1>"), std::string::npos);
    EXPECT_NE(texts[17].find(std::string("Version ") + BuildVersion), std::string::npos);
    for (std::size_t body : {13u, 14u, 15u, 17u})
        EXPECT_EQ(texts[body].rfind("<h1>", 0), 0u) << "entry " << body;
    EXPECT_EQ(texts[11].rfind("<html>", 0), 0u);
    EXPECT_EQ(texts[18], "</body></html>\n");
    EXPECT_FALSE(texts[7].empty());
    EXPECT_FALSE(texts[8].empty());
    EXPECT_EQ(texts[3], "");
}

} // namespace
