/*
 * Tests the game-file reading helpers: GetFileFormat sorts a text into PGN, ECH or PGN-by-name,
 * ShowsGame says whether a text holds any game, BlankSpaceAtStart measures the blank run a file
 * begins with, DecodeGameFile turns file bytes into reader text that EncodeFileText writes back,
 * and LooksBinary refuses binary data. Each test is a table of named cases run in one loop, and
 * the case name is streamed or traced so a failure points at its case. Random data comes from a
 * seeded generator, so each run sees the same bytes.
 */
#include "gamefile/file_format.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using namespace std::string_literals;

// Declared ahead of its definition because the binary-tail test below uses it first.
std::string FileFormatRandomBytes(std::size_t size, unsigned seed);

// Builds count CRLF pairs, 2 * count characters: Lines(60) is already 120 characters, longer than
// the hundred-character window GetFileFormat looks at.
std::string Lines(int count)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "\r\n";
    return lines;
}

// The last four cases pin the edge of the hundred-character budget: 86 spaces plus the ten
// characters of GM[Tablut] end at index 95, inside it, while 95 x's put G at 95 and the closing
// bracket at 104, so the name is cut and the text stays PGN.
TEST(GetFileFormat, DecidesByTheFirstHundredCharacters)
{
    const std::string pad95(95, 'x');
    struct Case {
        const char* name;
        std::string text;
        int format;
    };
    // Rules these cases fix: the GM tag is case-sensitive but the game name is not; blanks and
    // line ends inside the brackets are skipped but a tab is not; an unknown game behind "(;" is
    // still ECH, while behind a plain tag it is PGN; Hnefatafl before any GM gives
    // FormatPGNByName, inside a GM value it gives ECH.
    const Case cases[] = {
        {"empty", "", FormatNone},
        {"plain PGN", "[Event \"E\"]\r\n\r\n1. a1-a2 *\r\n", FormatPGN},
        {"ECH", "(\r\nGM[Tablut]\r\nSZ[9]\r\n)", FormatECH},
        {"every known game name", "(;GM[Foteviken9]", FormatECH},
        {"the single digit", "(;GM[3]", FormatECH},
        {"any case", "(;GM[tAbLuT]", FormatECH},
        {"blanks and line ends inside the brackets", "(;GM[ Ta\r\nb lut ]", FormatECH},
        {"more than one bracket", "(;GM[[Brandubh]", FormatECH},
        {"a tab stays in the name", "[x] GM[Tab\tlut]", FormatPGN},
        {"an unknown game, nothing else", "[x] GM[Go]SZ[19]", FormatPGN},
        {"an unknown game in an ECH header", "(;GM[Go]SZ[19]", FormatECH},
        {"an unknown game, then a known one", "(;GM[Go]GM[Tablut]", FormatECH},
        {"gm is case-sensitive", "[x] gm[Tablut]", FormatPGN},
        {"Hnefatafl before any GM", "[Variant \"Hnefatafl\"]\r\n(;GM[Tablut]", FormatPGNByName},
        {"Hnefatafl inside a GM value is ECH", "(;GM[Hnefatafl]", FormatECH},
        {"hnefatafl is case-sensitive", "[Variant \"hnefatafl\"]", FormatPGN},
        {"GM beyond the budget", std::string(100, ' ') + "GM[Tablut]", FormatPGN},
        {"a name cut by the budget", pad95 + "GM[Tablut]", FormatPGN},
        {"a name that fits the budget", std::string(86, ' ') + "GM[Tablut]", FormatECH},
        {"GM without a bracket", "GM" + std::string(200, ' ') + "[Tablut]", FormatPGN},
    };
    // The streamed name labels a failing case.
    for (const Case& c : cases)
        EXPECT_EQ(GetFileFormat(c.text), c.format) << c.name;
}

// An ECH file is ECH wherever its first game starts and whatever its header
// says: the first '[' of the text opens a property behind an opening bracket.
// Every other text is decided by its first hundred characters as before.
TEST(GetFileFormat, FindsAnECHFileWhereverItsFirstGameStarts)
{
    const std::string game = "(\r\nGM[Brandubh]\r\nSZ[7]\r\nPB[Ann]\r\n\r\nB[dfff])\r\n";
    // The header lines push GM to offset 113, past the hundred-character window, so only the
    // opening-bracket rule can find this game.
    const std::string lateGM = "(\r\nSZ[11]\r\nAP[Ulmar11:18]\r\nPB[Black player]\r\nPW[White player]\r\nRE[1-0]\r\n"
                               "EV[Autumn cup 2026 round 3]\r\nXS[]\r\nXC[]\r\nGM[Brandubh]\r\nB[dfff])";
    // Guards the premise: if the header text is edited so GM moves into the window, the test stops
    // instead of quietly testing the easier rule.
    ASSERT_EQ(lateGM.find("GM"), 113u);
    // 88 characters plus CRLF put the game at offset 90; prefixed with "Hnefatafl " the name sits
    // inside the window, yet the file must still read as ECH.
    const std::string note(88, 'n');
    const std::string pgn = "[Event \"E\"]\r\n[Variant \"Brandubh\"]\r\n\r\n1. a1-a2 *\r\n";
    struct Case {
        const char* name;
        std::string text;
        int format;
    };
    // The PGN cases show where the bracket rule ends: in "(see B[aaab])" a word stands between the
    // bracket and the property, and in the comment and move-text cases an earlier '[' or a bracket
    // after moves comes first, so the text stays PGN; byte-order marks between "(" and ";" do not
    // hide a property.
    const Case cases[] = {
        {"60 empty lines before the first game", Lines(60) + game, FormatECH},
        {"150 empty lines before the first game", Lines(150) + game, FormatECH},
        {"a note line before the first game", note + "\r\n" + game, FormatECH},
        {"a note naming Hnefatafl before the first game", "Hnefatafl " + note + "\r\n" + game, FormatECH},
        {"GM after the other header properties", lateGM, FormatECH},
        {"a header value naming Hnefatafl before GM", "(\r\nAP[Hnefatafl tool]\r\nGM[Tablut]\r\n)", FormatECH},
        {"semicolons and a game bracket inside a line", "notes (;\r\n;SZ[9];GM[Tablut])", FormatECH},
        {"an unknown game late in the header", Lines(60) + "(\r\nSZ[19]\r\nGM[Go])", FormatECH},
        {"GM after the first move", "(\r\n" + std::string(100, ' ') + "SZ[7]\r\nB[dfff]\r\nGM[Brandubh])", FormatECH},
        {"a game that names no game", "\r\n(\r\nPB[Ann]\r\n)", FormatECH},
        {"a lower-case property", "(;gm[tablut]", FormatECH},
        {"byte-order marks before the first property", "\xEF\xBB\xBF(\xEF\xBB\xBF;\r\nSZ[11]", FormatECH},
        {"a property behind a word", "(see B[aaab])", FormatPGN},
        {"a remark before the header", "(remark) " + std::string(100, ' ') + "GM[Tablut]", FormatPGN},
        {"PGN after empty lines", Lines(150) + pgn, FormatPGN},
        {"PGN named Hnefatafl after empty lines", Lines(30) + "[Variant \"Hnefatafl\"]", FormatPGNByName},
        {"PGN whose comment holds an ECH game", pgn + std::string(100, ' ') + "{(GM[Tablut])}", FormatPGN},
        {"PGN whose moves come before a bracket of ECH",
         "1. a1-a2 " + std::string(100, ' ') + "(1... b1-b2 GM[Tablut])", FormatPGN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFileFormat(c.text), c.format) << c.name;
}

// What a text must hold to be read as games: the editor's own files, a game
// behind junk, and any trace of PGN move text; words and bytes are no game.
TEST(ShowsGame, ATagPairAMoveACommentOrAnECHGameAndNothingElse)
{
    // ech.substr(0, 12) is "(\r\nGM[Tablut", a game cut before its closing bracket, which must
    // still count as a game.
    const std::string ech = "(\r\nGM[Tablut]\r\nSZ[9]\r\n)";
    struct Case {
        const char* name;
        std::string text;
        // The format a text would get from GetFileFormat; ShowsGame looks for the kind of game
        // that format implies.
        GameFileFormat format;
        bool shows;
    };
    // Only real traces count: 100 q's, 4096 bytes of 0xFF, bracketed words without a quoted value
    // and bare symbols or move numbers are no game, and under ECH a GM without an opening bracket
    // or brackets with nothing inside are none either.
    const Case cases[] = {
        {"a tag pair", "[Event \"E\"]", FormatPGN, true},
        {"a tag pair of a text named Hnefatafl", "[Variant \"Hnefatafl\"]", FormatPGNByName, true},
        {"a move in the long notation", "1. e2-e4", FormatPGN, true},
        {"a move in the short notation", "1. e4 e5", FormatPGN, true},
        {"a move with its rating", "Nf3!?", FormatPGN, true},
        {"a result", "\r\n1-0\r\n", FormatPGN, true},
        {"an asterisk", "*", FormatPGN, true},
        {"a brace comment", "{a note}", FormatPGN, true},
        {"a line comment", "; a note", FormatPGN, true},
        {"a game behind words", "some words of junk\r\n\r\n[Event \"E\"]\r\n", FormatPGN, true},
        {"nothing but blanks", " \r\n\t\r\n", FormatPGN, false},
        {"words", "lorem ipsum dolor sit amet\r\nconsectetur", FormatPGN, false},
        {"a word as long as a token and longer", std::string(100, 'q'), FormatPGN, false},
        {"0xFF bytes", std::string(4096, '\xFF'), FormatPGN, false},
        {"brackets without a quoted value", "words [Event] more [words]", FormatPGN, false},
        {"symbols and numbers", "!? += -- 12. 3... $5 % ( )", FormatPGN, false},
        {"an ECH game", ech, FormatECH, true},
        {"an ECH game behind empty brackets", "()\r\n" + ech, FormatECH, true},
        {"an ECH game cut short", ech.substr(0, 12), FormatECH, true},
        {"GM and no bracket", "GM[Tablut] but no bracket", FormatECH, false},
        {"empty ECH brackets", "(\r\n)\r\n( )", FormatECH, false},
        {"nothing at all", "", FormatNone, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShowsGame(c.text, c.format), c.shows) << c.name;
}

// The blank space a file begins with, piece by piece: every kind of blank, the
// zero bytes of a two-byte text but not a run of zeros, which no text holds.
TEST(BlankSpaceAtStart, BlanksLineEndsAMarkAndTheZerosOfATwoByteText)
{
    struct Case {
        const char* name;
        std::string piece;
        // The piece's position in the whole file; the cases show a UTF-16 mark is kept only at
        // offset 0, while a UTF-8 mark counts as blank at 0 and at 4096.
        std::size_t offset;
        std::size_t blank;
    };
    // Worked counts: "\r\n\r\n \t\n" is 7 bytes; the no-break space is 2 bytes and the line
    // separator 3, 5 in all; "\0\r\0\n\0[" stops at 4 so the two bytes of '[' stay together; four
    // zeros at offset 4096 give 1.
    const Case cases[] = {
        {"empty lines", "\r\n\r\n \t\n[Event", 0, 7},
        {"all blank", "\r\n\r\n", 4096, 4},
        {"text at once", "[Event", 0, 0},
        {"a UTF-8 mark at the start", "\xEF\xBB\xBF\r\n(", 0, 5},
        {"a mark further on is blank space too", "\xEF\xBB\xBF\r\n(", 4096, 5},
        {"a UTF-16 mark is kept: it tells the file's form", "\xFF\xFE\r\0\n\0[\0"s, 0, 0},
        {"a UTF-16 text keeps its first character whole", "\0\r\0\n\0["s, 0, 4},
        {"a no-break space and a line separator", "\xC2\xA0\xE2\x80\xA8[Event", 0, 5},
        {"a run of zeros", "\0\0\0\0"s, 4096, 1},
        {"a form feed is blank space", "\r\n\f[", 0, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlankSpaceAtStart(c.piece, c.offset), c.blank) << c.name;
}

// The bytes of a text as UTF-16 of either order, with or without its mark.
std::string Utf16(const std::u16string& text, bool little, bool mark)
{
    std::string bytes;
    // Splits each 16-bit unit into two bytes, low byte first when little: the mark 0xFEFF becomes
    // FF FE in little-endian order.
    auto unit = [&](char16_t u) {
        const char high = char(u >> 8), low = char(u & 0xFF);
        bytes += little ? std::string{low, high} : std::string{high, low};
    };
    if (mark)
        unit(0xFEFF);
    // A character beyond U+FFFF already sits in a u16string as two surrogate units, so the emoji
    // becomes four bytes.
    for (const char16_t u : text)
        unit(u);
    return bytes;
}

// A file's bytes become the readers' text with no character lost: UTF-16 of
// either order turns into UTF-8 and back into the same bytes; 8-bit text keeps
// every byte, its NULs, thorns and y-diaereses too.
TEST(DecodeGameFile, EveryCharacterOfEveryFormIsKeptAndWrittenBackAsItWas)
{
    const std::u16string game = u"[Black \"J\u00f6rg M\u00fcller \u20ac \u05e9 \U0001F600\"]\r\n\r\n1. a1-a2 *\r\n";
    // The same text in UTF-8: ö is C3 B6, ü C3 BC, € E2 82 AC, and U+1F600 F0 9F 98 80; a UTF-16
    // mark reappears as the UTF-8 mark EF BB BF in front.
    const std::string utf8 = "[Black \"J\xC3\xB6rg M\xC3\xBCller \xE2\x82\xAC \xD7\xA9 \xF0\x9F\x98\x80\"]\r\n\r\n1. a1-a2 *\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        FileTextForm form;
        std::string text;
    };
    // A lone surrogate D800 must come out as the three bytes ED A0 80 so that it can be written
    // back unchanged; 8-bit and UTF-8 input keep their bytes as they are.
    const Case cases[] = {
        {"UTF-16 LE with its mark", Utf16(game, true, true), FileTextForm::Utf16LE, "\xEF\xBB\xBF" + utf8},
        {"UTF-16 BE with its mark", Utf16(game, false, true), FileTextForm::Utf16BE, "\xEF\xBB\xBF" + utf8},
        {"UTF-16 LE without a mark", Utf16(game, true, false), FileTextForm::Utf16LE, utf8},
        {"UTF-16 BE without a mark", Utf16(game, false, false), FileTextForm::Utf16BE, utf8},
        {"a surrogate without its pair", Utf16(u"[Black \"\xD800x\"]\r\n", true, true), FileTextForm::Utf16LE,
         "\xEF\xBB\xBF[Black \"\xED\xA0\x80x\"]\r\n"},
        {"UTF-8", utf8, FileTextForm::Bytes, utf8},
        {"8-bit text with a NUL, a thorn and a y-diaeresis", "[Black \"\xDE\xF3rr \xFEorsteinsson \xFF\"]\0\r\n"s,
         FileTextForm::Bytes, "[Black \"\xDE\xF3rr \xFEorsteinsson \xFF\"]\0\r\n"s},
        {"empty", "", FileTextForm::Bytes, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.bytes;
        // DecodeGameFile rewrites text in place and returns the form it found, which
        // EncodeFileText needs to reproduce the original bytes exactly.
        const GameFileText read = DecodeGameFile(text);
        EXPECT_EQ(read.form, c.form);
        EXPECT_EQ(text, c.text);
        EXPECT_FALSE(read.binary);
        EXPECT_EQ(EncodeFileText(text, read.form), c.bytes);
    }
}

// Binary data after the games is cut off and measured; binary data with no game before it refuses the file.
TEST(DecodeGameFile, ABinaryTailIsCutOffButBinaryDataBeforeAnyGameIsRefused)
{
    const std::string game = "[Event \"E\"]\r\n\r\n1. a1-a2 *\r\n";
    // A PNG signature and chunk header followed by 3000 seeded random bytes.
    const std::string picture = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s + FileFormatRandomBytes(3000, 9);
    struct Case {
        const char* name;
        std::string bytes;
        bool binary;
        std::size_t tail; // where the tail begins; npos for none
    };
    // The game is 27 bytes, so the 512-zero case expects the tail at 27, a tail length of 512 and
    // the text cut to 27 bytes; after "1-0" with no line end the tail starts 3 bytes later.
    const Case cases[] = {
        {"512 zero bytes", game + std::string(512, '\0'), false, game.size()},
        {"64 KB of zero bytes", game + game + std::string(64 * 1024, '\0'), false, 2 * game.size()},
        {"random bytes", game + "\0"s + FileFormatRandomBytes(4096, 5), false, game.size()},
        {"a picture", game + picture, false, game.size()},
        {"a picture after a game without a line end", game + "1-0" + picture, false, game.size() + 3},
        {"one NUL inside a game is no tail", game + "\0"s + game, false, std::string::npos},
        {"zero bytes before any game", std::string(4096, '\0') + game, true, 0},
        {"nothing but random bytes", FileFormatRandomBytes(1 << 16, 6), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.bytes;
        const GameFileText read = DecodeGameFile(text);
        EXPECT_EQ(read.binary, c.binary);
        // A refused file has no kind or tail worth checking.
        if (c.binary)
            continue;
        EXPECT_EQ(read.kind, FormatPGN);
        // With no tail the text must come back whole, NUL included, and binaryTailLength must be
        // zero.
        if (c.tail == std::string::npos) {
            EXPECT_EQ(read.binaryTailLength, 0u);
            EXPECT_EQ(text, c.bytes);
        } else {
            EXPECT_EQ(read.binaryTail, c.tail);
            EXPECT_EQ(read.binaryTailLength, c.bytes.size() - c.tail);
            EXPECT_EQ(text, c.bytes.substr(0, c.tail));
        }
    }
}

std::string FileFormatRandomBytes(std::size_t size, unsigned seed)
{
    // A fixed seed makes each call with the same arguments return the same bytes; each draw keeps
    // only its low 8 bits.
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = char(generator() & 0xFF);
    return bytes;
}

TEST(LooksBinary, RefusesRandomBytesAndKeepsEveryKindOfText)
{
    // Holds both a UTF-8 é and a lone 0xE9 byte, so mixed 8-bit text must not look binary.
    const std::string game = "[Event \"E\"]\r\n\r\n1. a1-a2 {caf\xC3\xA9 \xE9} *\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        bool binary;
    };
    // Long NUL runs mark data as binary even with a game after them, while two NULs, an
    // end-of-file mark 0x1A, a form feed or a vertical tab between games do not.
    const Case cases[] = {
        {"random bytes", FileFormatRandomBytes(1 << 20, 1), true},
        {"random bytes after a game", game + FileFormatRandomBytes(1 << 16, 2), true},
        {"NULs, then random bytes", std::string(1 << 16, '\0') + FileFormatRandomBytes(4096, 3), true},
        {"a game after a run of NULs", std::string(4096, '\0') + game, true},
        {"a game", game, false},
        {"a game ending in the old end-of-file mark", game + "\x1A", false},
        {"a game with a form feed between games", game + "\f" + game, false},
        {"a few NULs in a game", game + std::string(2, '\0') + game, false},
        {"a vertical tab between games", game + "\v" + game, false},
        {"empty", "", false},
        // Only the first 64 KB are looked at.
        {"random bytes after 64 KB of games", std::string(64 * 1024, ' ') + FileFormatRandomBytes(1 << 16, 4), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LooksBinary(c.bytes), c.binary) << c.name;
}

} // namespace
