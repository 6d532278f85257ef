/*
 * Checks the MD5 helpers against fixed test vectors. It covers the one-shot hex functions, the
 * incremental SMD5 object fed in pieces or reused after Init, keyed HMAC-MD5, and the HTTP
 * digest-authentication HA1 and response builders. Incremental results are compared with one-shot
 * results, so a padding fault shows up as a mismatch between two paths and not only against a
 * constant.
 */
#include "foundation/md5.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MD5, GivesTheDigestsOfTheRfc1321Suite)
{
    // Each pair is an input message and its expected digest in lowercase hex. The empty message is
    // included, so both entry points must handle a zero length.
    const std::vector<std::pair<std::string, std::string>> suite = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [message, digest] : suite) {
        // Both the pointer-and-length form and the text form are checked. The message is printed
        // in quotes so that an empty one is visible in a failure.
        EXPECT_EQ(MD5Hex(message.data(), message.size()), digest) << '"' << message << '"';
        EXPECT_EQ(MD5HexOfText(message), digest);
    }
}

TEST(MD5, ByteByByteEqualsOneUpdateAcrossBlockBoundaries)
{
    // The lengths sit around the 64-byte block and the 56-byte point where the length field stops
    // fitting in the same block. For example, 55 bytes finish in one block while 56 need a second,
    // and 1000 spans many blocks.
    for (std::size_t length : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u}) {
        std::string message(length, '\0');
        for (std::size_t i = 0; i < length; ++i)
            message[i] = static_cast<char>(i * 31);
        SMD5 md5;
        for (char c : message)
            md5.Update(&c, 1);
        md5.Final();
        EXPECT_EQ(SMD5::HexDigest(md5.Digest()), MD5Hex(message.data(), message.size())) << "length " << length;
    }
}

TEST(MD5, ObjectIsReusedAfterInit)
{
    SMD5 md5;
    md5.Update("abc", 3);
    md5.Final();
    // Init must clear the state left by the "abc" run, so the result has to equal the one-shot
    // digest of "a".
    md5.Init();
    md5.Update("a", 1);
    md5.Final();
    EXPECT_EQ(SMD5::HexDigest(md5.Digest()), "0cc175b9c0f1b6a831c399e269772661");
}

// RFC 2104 and RFC 2202, the last with a key longer than a block.
TEST(MD5, GivesHmacMd5TestVectors)
{
    struct Case {
        std::string key, text, digest;
    };
    const std::vector<Case> cases = {
        {std::string(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
        {"Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
        {std::string(16, '\xaa'), std::string(50, '\xdd'), "56be34521d144c88dbb8c733f0e8b3f6"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HmacMD5Hex(c.text, c.key), c.digest) << c.text;
}

// The worked example of RFC 2617.
TEST(MD5, GivesTheHttpDigestResponseOfRfc2617)
{
    const std::string ha1 = SMD5::DigestHA1("MD5", "Mufasa", "testrealm@host.com", "Circle Of Life",
                                            "dcd98b7102dd2f0e8b11d0f600bfb0c093", "0a4f113b");
    EXPECT_EQ(ha1, MD5HexOfText("Mufasa:testrealm@host.com:Circle Of Life"));
    EXPECT_EQ(SMD5::DigestResponse(ha1, "dcd98b7102dd2f0e8b11d0f600bfb0c093", "00000001", "0a4f113b", "auth", "GET",
                                   "/dir/index.html", ""),
              "6629fae49393a05397450978507c4ef1");
}

TEST(MD5, DigestVariantsFollowTheirOptions)
{
    // md5-sess hashes the binary HA1 with the nonces, whatever the case of its name.
    SMD5 md5;
    md5.Update("u:r:p", 5);
    md5.Final();
    // The 16 raw digest bytes, not their hex form, are joined with the nonces. The algorithm name
    // is given in mixed case to show that matching ignores case.
    std::string session(reinterpret_cast<const char*>(md5.Digest()), 16);
    session += ":n:c";
    EXPECT_EQ(SMD5::DigestHA1("MD5-Sess", "u", "r", "p", "n", "c"), MD5HexOfText(session));

    const std::string ha2Int = MD5HexOfText("GET:/x:e0");
    // With qop "AUTH-INT", the body hash "e0" joins the method and URI in HA2, and the nonce count
    // and client nonce enter the response. With an empty qop, all three are left out.
    EXPECT_EQ(SMD5::DigestResponse("h", "n", "1", "c", "AUTH-INT", "GET", "/x", "e0"),
              MD5HexOfText("h:n:1:c:AUTH-INT:" + ha2Int));
    EXPECT_EQ(SMD5::DigestResponse("h", "n", "1", "c", "", "GET", "/x", "e0"),
              MD5HexOfText("h:n:" + MD5HexOfText("GET:/x")));
}

} // namespace
