#include "gamefile/file_format.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using namespace std::string_literals;

std::string Lines(int count)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "\r\n";
    return lines;
}

TEST(GetFileFormat, DecidesByTheFirstHundredCharacters)
{
    const std::string pad95(95, 'x');
    struct Case {
        const char* name;
        std::string text;
        int format;
    };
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
    for (const Case& c : cases)
        EXPECT_EQ(GetFileFormat(c.text), c.format) << c.name;
}

// An ECH file is ECH wherever its first game starts and whatever its header
// says: the first '[' of the text opens a property behind an opening bracket.
// Every other text is decided by its first hundred characters as before.
TEST(GetFileFormat, FindsAnECHFileWhereverItsFirstGameStarts)
{
    const std::string game = "(\r\nGM[Brandubh]\r\nSZ[7]\r\nPB[Ann]\r\n\r\nB[dfff])\r\n";
    const std::string lateGM = "(\r\nSZ[11]\r\nAP[Ulmar11:18]\r\nPB[Black player]\r\nPW[White player]\r\nRE[1-0]\r\n"
                               "EV[Autumn cup 2026 round 3]\r\nXS[]\r\nXC[]\r\nGM[Brandubh]\r\nB[dfff])";
    ASSERT_EQ(lateGM.find("GM"), 113u);
    const std::string note(88, 'n');
    const std::string pgn = "[Event \"E\"]\r\n[Variant \"Brandubh\"]\r\n\r\n1. a1-a2 *\r\n";
    struct Case {
        const char* name;
        std::string text;
        int format;
    };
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
    const std::string ech = "(\r\nGM[Tablut]\r\nSZ[9]\r\n)";
    struct Case {
        const char* name;
        std::string text;
        GameFileFormat format;
        bool shows;
    };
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

// The blank space a file begins with, piece by piece: a mark of the encoding
// only at the file's start, the zero bytes of a two-byte text but not a run of
// zeros, which no text holds.
TEST(BlankSpaceAtStart, BlanksLineEndsAMarkAndTheZerosOfATwoByteText)
{
    struct Case {
        const char* name;
        std::string piece;
        std::size_t offset;
        std::size_t blank;
    };
    const Case cases[] = {
        {"empty lines", "\r\n\r\n \t\n[Event", 0, 7},
        {"all blank", "\r\n\r\n", 4096, 4},
        {"text at once", "[Event", 0, 0},
        {"a UTF-8 mark at the start", "\xEF\xBB\xBF\r\n(", 0, 5},
        {"a mark further on is text", "\xEF\xBB\xBF\r\n(", 4096, 0},
        {"a UTF-16 mark and its blank lines", "\xFF\xFE\r\0\n\0[\0"s, 0, 6},
        {"a run of zeros", "\0\0\0\0"s, 0, 1},
        {"a form feed is no blank", "\r\n\f", 0, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlankSpaceAtStart(c.piece, c.offset), c.blank) << c.name;
}

TEST(CleanGameText, DropsZeroBytesAndByteOrderMarksButKeepsSingleByteLetters)
{
    struct Case {
        const char* name;
        std::string text;
        std::string cleaned;
    };
    const Case cases[] = {
        {"plain text", "[Event \"E\"]\r\n", "[Event \"E\"]\r\n"},
        {"zero bytes anywhere", "\0[E\0v]\0"s, "[Ev]"},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF[Event]", "[Event]"},
        {"a UTF-8 mark inside the text stays", "[E\xEF\xBB\xBF]", "[E\xEF\xBB\xBF]"},
        {"thorn and y-diaeresis of a single-byte text", "[Black \"\xFEora \xFF\"]", "[Black \"\xFEora \xFF\"]"},
        {"UTF-16 little-endian", "\xFF\xFE[\0E\0v\0"s, "[Ev"},
        {"UTF-16 big-endian", "\xFE\xFF\0[\0E"s, "[E"},
        {"zero bytes make 0xFE and 0xFF go too", "\0A\xFF\0B\xFE"s, "AB"},
        {"nothing but dropped bytes", "\0\xFF\xFE\0"s, ""},
        {"only a mark", "\xFF\xFE", ""},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        CleanGameText(text);
        EXPECT_EQ(text, c.cleaned) << c.name;
    }
}

TEST(CleanGameText, ATwoByteTextReadsAsItsPlainCharacters)
{
    const std::string plain = "[Event \"E\"]\r\n\r\n1. a1-a2 *\r\n";
    std::string wide = "\xFF\xFE";
    for (char c : plain)
        wide += std::string{c, '\0'};
    CleanGameText(wide);
    EXPECT_EQ(wide, plain);
    EXPECT_EQ(GetFileFormat(wide), FormatPGN);
}

} // namespace

namespace {

std::string FileFormatRandomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = char(generator() & 0xFF);
    return bytes;
}

TEST(LooksBinary, RefusesRandomBytesAndKeepsEveryKindOfText)
{
    std::string utf16 = "\xFF\xFE"s;
    for (char c : std::string("[Event \"E\"]\r\n\r\n1. a1-a2 *\r\n"))
        utf16 += std::string(1, c) + '\0';
    const std::string game = "[Event \"E\"]\r\n\r\n1. a1-a2 {caf\xC3\xA9 \xE9} *\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        bool binary;
    };
    const Case cases[] = {
        {"random bytes", FileFormatRandomBytes(1 << 20, 1), true},
        {"random bytes after a game", game + FileFormatRandomBytes(1 << 16, 2), true},
        {"NULs, then random bytes", std::string(1 << 16, '\0') + FileFormatRandomBytes(4096, 3), true},
        {"a game after a run of NULs", std::string(4096, '\0') + game, true},
        {"a game", game, false},
        {"a game in UTF-16", utf16, false},
        {"a game ending in the old end-of-file mark", game + "\x1A", false},
        {"a game with a form feed between games", game + "\f" + game, false},
        {"a few NULs in a game", game + std::string(2, '\0') + game, false},
        {"empty", "", false},
        // Only the first 64 KB are looked at.
        {"random bytes after 64 KB of games", std::string(64 * 1024, ' ') + FileFormatRandomBytes(1 << 16, 4), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LooksBinary(c.bytes), c.binary) << c.name;
}

} // namespace
