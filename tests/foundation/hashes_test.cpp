/*
 * Checks the CRC-32, djb2 and lookup3 hashes against known values and against one another. The
 * fixture gives each file test its own temporary folder, writes inputs there with Write and
 * deletes the folder afterwards. Each file CRC is compared with the buffer CRC over the same
 * bytes, and a failed read must give a nonzero error code with a crc of 0. Each djb2 key wrapper
 * is compared with HashDjb2Continue over a fixed number of leading key bytes.
 */
#include "foundation/hashes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

class HashFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random seed and the test name keep the folders of different tests and runs apart, so
        // one test's leftovers never feed another.
        folder_ = std::filesystem::temp_directory_path() /
                  ("ulmar_hashes_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path Write(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = folder_ / name;
        // The unnamed stream is destroyed at the end of the statement, which closes and flushes
        // the file before its path is handed to the hash.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path folder_;
};

TEST(Crc32, GivesTheCheckValues)
{
    const std::vector<std::pair<std::string, std::uint32_t>> cases = {
        {"", 0x00000000},
        {"123456789", 0xCBF43926},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339},
        {"a", 0xE8B7BE43},
    };
    for (const auto& [text, crc] : cases) {
        EXPECT_EQ(Crc32Buffer(text.data(), text.size()), crc) << text;
        EXPECT_EQ(Crc32String(text.c_str()), crc) << text;
    }
    EXPECT_EQ(Crc32String(nullptr), 0u);
}

TEST_F(HashFiles, Crc32FileReadsTheWholeFileAcrossViews)
{
    FileCrc file = Crc32File(Write("check.txt", "123456789"));
    EXPECT_EQ(file.error, 0);
    EXPECT_EQ(file.crc, 0xCBF43926u);

    file = Crc32File(Write("empty.txt", ""));
    EXPECT_EQ(file.error, 0);
    EXPECT_EQ(file.crc, 0u);

    // Crc32FileView bytes plus 12345 more make the file longer than one view, so the second view
    // is only partly filled; multiplying the index by 13 keeps neighbouring bytes different.
    std::string big(Crc32FileView + 12345, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 13);
    file = Crc32File(Write("big.bin", big));
    EXPECT_EQ(file.error, 0);
    EXPECT_EQ(file.crc, Crc32Buffer(big.data(), big.size()));
}

TEST_F(HashFiles, Crc32FileReportsWhyItCouldNotRead)
{
    FileCrc file = Crc32File(folder_ / "missing.txt");
    EXPECT_EQ(file.error, ENOENT);
    EXPECT_EQ(file.crc, 0u);
    file = Crc32File(folder_);
    EXPECT_EQ(file.error, 24); // a folder has no file size
    EXPECT_EQ(file.crc, 0u);
}

TEST(Djb2, StartsAt5381AndSignExtendsHighBytes)
{
    EXPECT_EQ(HashDjb2("", 0), 5381u);
    // Each byte multiplies the running hash by 33 and XORs the byte in, starting from 5381.
    EXPECT_EQ(HashDjb2("a", 1), (5381u * 33) ^ 'a');
    // 0x80 is taken as -128: every bit above the byte is set before the XOR.
    EXPECT_EQ(HashDjb2("\x80", 1), (5381u * 33) ^ 0xFFFFFF80u);
    EXPECT_EQ(HashDjb2("ab", 2), (((5381u * 33) ^ 'a') * 33) ^ 'b');

    std::uint32_t hash = HashDjb2("ab", 2);
    // Continuing a hash over more bytes must give the same result as hashing the joined bytes in
    // one call.
    HashDjb2Continue(hash, "\xFF" "c", 2);
    EXPECT_EQ(hash, HashDjb2("ab\xFF" "c", 4));
}

TEST(Djb2, KeyHashesTakeTheirKeysSize)
{
    const std::uint8_t key[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    using KeyHash = void (*)(std::uint32_t&, const void*);
    const std::vector<std::pair<KeyHash, std::size_t>> wrappers = {
        {HashKeyII, 4}, {HashKeyDI, 4}, {HashKeyID, 4}, {HashKeyI0, 4}, {HashKeyD0, 8},
        {HashKeyIS, 8}, {HashKeySI, 2}, {HashKeyFF, 8}, {HashKeyIF, 4},
    };
    // Each wrapper must equal djb2 continued from the same start value, 77, over the first size
    // bytes of the key, so a wrong width shows up as a mismatch.
    for (const auto& [wrapper, size] : wrappers) {
        std::uint32_t hash = 77;
        wrapper(hash, key);
        std::uint32_t expected = 77;
        HashDjb2Continue(expected, key, size);
        EXPECT_EQ(hash, expected) << "key of " << size << " bytes";
    }
}

// The values printed by the driver of the published lookup3.
TEST(Lookup3, GivesThePublishedValues)
{
    const std::string text = "Four score and seven years ago";
    EXPECT_EQ(HashLittle("", 0, 0), 0xdeadbeefu);
    EXPECT_EQ(HashLittle("", 0, 0xdeadbeef), 0xbd5b7ddeu);
    EXPECT_EQ(HashLittle(text.data(), text.size(), 0), 0x17770551u);
    EXPECT_EQ(HashLittle(text.data(), text.size(), 1), 0xcd628161u);
}

TEST(Lookup3, EveryTailLengthIsHashed)
{
    // Each length from 1 to 25 reads its own last byte.
    const std::string text = "abcdefghijklmnopqrstuvwxy";
    // The two strings differ only in the last of their length bytes, so equal hashes would mean
    // that byte was skipped.
    for (std::size_t length = 1; length <= text.size(); ++length) {
        std::string changed = text.substr(0, length);
        changed.back() ^= 1;
        EXPECT_NE(HashLittle(text.data(), length, 0), HashLittle(changed.data(), length, 0)) << length;
    }
}

} // namespace
