/*
 * Tests Base64Coder on fixed vectors, round trips over every length up to 300, lenient decoding,
 * zero filling of short records and buffer growth. Encoded and Decoded each use a fresh coder. The
 * later tests reuse one coder over several calls, so they also check that an earlier result leaves
 * nothing behind.
 */
#include "foundation/base64.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

std::string Encoded(std::string_view bytes)
{
    Base64Coder coder;
    coder.Encode(bytes.data(), bytes.size());
    return std::string(coder.GetEncoded());
}

// The length comes from DecodedLength, not a terminator, because decoded bytes may hold zeros; it
// counts three bytes per block, so "TQ==" gives three.
std::string Decoded(std::string_view text)
{
    Base64Coder coder;
    coder.Decode(text);
    return std::string(reinterpret_cast<const char*>(coder.GetDecoded()), coder.DecodedLength());
}

TEST(Base64Coder, EncodesStandardBase64)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},         {"M", "TQ=="},     {"Ma", "TWE="},        {"Man", "TWFu"},
        {"f", "Zg=="},    {"fo", "Zm8="},    {"foo", "Zm9v"},       {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\0\xff\xfe", 3), "AP/+"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(Encoded(bytes), text) << "bytes of length " << bytes.size();
}

TEST(Base64Coder, RoundTripsRecordsOfEveryLengthAndByte)
{
    Base64Coder writer, reader;
    // Lengths 0 to 300 meet every remainder modulo 3, and one writer and one reader serve all of
    // them.
    for (std::size_t length = 0; length <= 300; ++length) {
        std::vector<std::uint8_t> record(length);
        for (std::size_t i = 0; i < length; ++i)
            record[i] = static_cast<std::uint8_t>(i * 7 + length);
        writer.Encode(record.data(), record.size());
        // The text rounds up to whole four-character blocks: length 4 gives 4 * 2 = 8.
        EXPECT_EQ(writer.EncodedLength(), 4 * ((length + 2) / 3));
        reader.Decode(writer.GetEncoded());
        std::vector<std::uint8_t> back(length);
        // Only the record's own length is copied, so the zeros the last block adds are not
        // compared.
        reader.GetDecoded(back.data(), back.size());
        EXPECT_EQ(back, record) << "length " << length;
    }
}

TEST(Base64Coder, RoundTripsBeyondSixteenBitSizes)
{
    // 100000 is above 65535, so a size held in sixteen bits would wrap.
    std::string big(100000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i % 251);
    // 100000 bytes make 33334 blocks, which decode to 100002 bytes; the substring drops the two
    // zeros the last block adds.
    EXPECT_EQ(Decoded(Encoded(big)).substr(0, big.size()), big);
}

// Decoding keeps going whatever it is given: whole blocks give three bytes each,
// padding gives zero bytes, unknown characters take part through the table.
TEST(Base64Coder, DecodesLeniently)
{
    using Bytes = std::string;
    const std::vector<std::pair<std::string, Bytes>> cases = {
        {"TWFu", "Man"},
        {"TW\r\nFu", "Man"},
        {"T WFu", "Man"},
        {"\tTWFu\n", "Man"},
        {"T\a\b\v\fWFu", "Man"},
        {"TQ==", Bytes("M\0\0", 3)},
        {"TWE=", Bytes("Ma\0", 3)},
        {"TQ", Bytes("M\0\0", 3)},
        {"TQ=", Bytes("M\0\0", 3)},
        {"\xD4WFu", "Man"},                          // 'T' with bit 7 set
        {"TWFu\xBD\xBD", Bytes("Man\0\0\0", 6)},     // '=' with bit 7 set pads
        {"TWFuTWFu", "ManMan"},
        {"!AAA", Bytes("\xF8\0\0", 3)},              // outside the alphabet: 0xFE
        {"=AAA", Bytes("\xFC\0\0", 3)},              // a leading pad is not special
        {"A=AA", Bytes("\x03\xF0\0", 3)},
        {"=A", Bytes("\0\0\0", 3)},                  // in a last short block a pad is 0
        {"", ""},
        {"\r\n ", ""},
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(Decoded(text), bytes) << "text '" << text << "'";
}

TEST(Base64Coder, ShortOrEmptyTextGivesAZeroFilledRecord)
{
    Base64Coder coder;
    std::array<std::uint8_t, 116> record;

    // Filling with 0xAA first means any zero seen afterwards came from GetDecoded.
    record.fill(0xAA);
    coder.GetDecoded(record.data(), record.size()); // nothing decoded yet
    EXPECT_EQ(record, decltype(record){});
    // Even before any decode, the coder's buffer can be read up to BufferBlock bytes and is zero
    // there.
    EXPECT_EQ(coder.GetDecoded()[Base64Coder::BufferBlock - 1], 0);

    coder.Decode("");
    record.fill(0xAA);
    coder.GetDecoded(record.data(), record.size());
    EXPECT_EQ(record, decltype(record){});
    ASSERT_GE(coder.ByteCapacity(), record.size());

    // A long record first, then a short one: nothing of the first shows through.
    std::array<std::uint8_t, 116> full;
    full.fill(0x5C);
    Base64Coder writer;
    writer.Encode(full.data(), full.size());
    // 116 bytes of 0x5C are decoded first; the short text decoded after must clear all of them, in
    // the copy and in the buffer itself.
    coder.Decode(writer.GetEncoded());
    coder.Decode("TQ==");
    coder.GetDecoded(record.data(), record.size());
    EXPECT_EQ(record[0], 'M');
    EXPECT_TRUE(std::all_of(record.begin() + 1, record.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(coder.GetDecoded()[100], 0);
}

TEST(Base64Coder, BuffersGrowInWholeBlocksBeyondTheRequest)
{
    Base64Coder coder;
    std::vector<std::uint8_t> bytes(4096, 1);
    coder.Encode(bytes.data(), bytes.size());
    // The text buffer grows past the 8192 it was asked for, while the byte buffer holds exactly
    // 8192; the text itself is 4 * 1366 = 5464 characters.
    EXPECT_EQ(coder.TextCapacity(), 12288u); // asked for 2 x 4096
    EXPECT_EQ(coder.ByteCapacity(), 8192u);
    EXPECT_EQ(coder.GetEncoded()[coder.EncodedLength()], '\0');

    // A one-byte encode after the large one keeps the grown buffer and still ends its text with a
    // terminator.
    coder.Encode("M", 1); // reused, not shrunk
    EXPECT_EQ(coder.TextCapacity(), 12288u);
    EXPECT_STREQ(coder.GetEncoded(), "TQ==");
}

TEST(Base64Coder, StringFormsUseTheTextLength)
{
    Base64Coder coder;
    coder.EncodeString("Man");
    EXPECT_STREQ(coder.GetEncoded(), "TWFu");
    coder.DecodeString("TWFu");
    EXPECT_EQ(coder.DecodedLength(), 3u);
    // Building a string from the bare pointer needs a zero byte after "Man", which the decode
    // buffer supplies.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(coder.GetDecoded())), "Man");
}

} // namespace
