// The rules by which an ECH text is cut into games: blank space, where a game
// begins, where a value ends, what a remark is, and where the next game begins
// after text that belongs to none. One table a rule.

#include "foundation/blank_space.h"
#include "notation/ech_game_start.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string Mark = "\xEF\xBB\xBF";
const std::string Game = "(\r\nGM[Tablut]\r\nSZ[9]\r\nPB[Ann]\r\nB[aaab])";

// Every kind of blank space after a ']' lets it close its value, and stands
// between a '(' and the property that makes it a game.
TEST(ECHGameStart, EveryKindOfBlankSpaceSeparatesTokens)
{
    for (const std::string& blank : std::vector<std::string>{" ", "\t", "\f", "\v", "\xC2\xA0", "\xE2\x80\xA8", "\xE2\x80\x8B", "\xA0", Mark}) {
        SCOPED_TRACE(::testing::PrintToString(blank));
        const std::string text = "(;PB[Ann]" + blank + "PW[Bo]" + blank + "B[aaab])";
        const ECHValueEnd value = ECHValueAt(text, text.find('['));
        EXPECT_EQ(value.ending, ECHValueEnd::Closed);
        EXPECT_EQ(value.end, text.find(']'));
        EXPECT_TRUE(ECHGameStartsAt("(" + blank + "GM[Tablut])", 0));
    }
    EXPECT_EQ(PastBlankSpace(" \r\n" + Mark + Mark + "\t(", 0), 10u);
}

// A bracket opens a game where a header property follows it past blank space
// and ';', wherever the bracket stands on its line.
TEST(ECHGameStart, AGameStartsAtABracketThatAHeaderPropertyFollows)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t at;
        bool starts;
    };
    const Case cases[] = {
        {"the editor's own", Game, 0, true},
        {"in the middle of a line", "B[aaab] (\r\nGM[Tablut])", 8, true},
        {"indented", "  \t(GM[Tablut])", 3, true},
        {"with semicolons", "(;\r\n;PB[Ann])", 0, true},
        {"behind byte-order marks", "(" + Mark + "\r\n" + Mark + "SZ[9])", 0, true},
        {"a tag", "(EV[Cup])", 0, true},
        {"the old name of the board tag", "(BN[3])", 0, true},
        {"a branch of moves", "( B[aaab] )", 0, false},
        {"a position", "(FN[9/9])", 0, false},
        {"a comment", "(C[note])", 0, false},
        {"a lower-case name", "(gm[Tablut])", 0, false},
        {"a name without a value", "(GM Tablut)", 0, false},
        {"no bracket", "GM[Tablut]", 0, false},
        {"a word before the name", "(see GM[Tablut])", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ECHGameStartsAt(c.text, c.at), c.starts) << c.name;
    EXPECT_EQ(ECHFirstGameStart("(a remark) (B[aaab]) x " + Game, 0), 23u);
    EXPECT_EQ(ECHFirstGameStart("(a remark)", 0), std::string::npos);
}

// A value ends at the first unprotected ']' that the rest of a game may follow;
// one that never closes ends where a game plainly begins inside it, or at the
// end of the text.
TEST(ECHGameStart, AValueEndsWhereTheRestOfAGameMayFollow)
{
    struct Case {
        const char* name;
        std::string text; // the value opens at the first '['
        std::string value;
        ECHValueEnd::Ending ending;
        std::string rest; // where reading goes on
    };
    const Case cases[] = {
        {"a plain value", "C[note] B[aaab]", "note", ECHValueEnd::Closed, " B[aaab]"},
        {"before a line end and a property", "PB[Ann]\r\nPW[Bo]", "Ann", ECHValueEnd::Closed, "\r\nPW[Bo]"},
        {"before another value", "AB[aa][bb]", "aa", ECHValueEnd::Closed, "[bb]"},
        {"before a semicolon", "C[x];B[aaab]", "x", ECHValueEnd::Closed, ";B[aaab]"},
        {"before a bracket", "C[x]( B[aaab] )", "x", ECHValueEnd::Closed, "( B[aaab] )"},
        {"before the game's end", "C[x] \r\n)", "x", ECHValueEnd::Closed, " \r\n)"},
        {"at the end of the text", "C[x]", "x", ECHValueEnd::Closed, ""},
        {"before a lower-case property", "C[x] b[aaab]", "x", ECHValueEnd::Closed, " b[aaab]"},
        {"a protected bracket", "C[a\\]b] W[]", "a\\]b", ECHValueEnd::Closed, " W[]"},
        {"a protected backslash", "C[a\\\\] W[]", "a\\\\", ECHValueEnd::Closed, " W[]"},
        {"a bracket before words", "C[see [1] here] W[]", "see [1] here", ECHValueEnd::Closed, " W[]"},
        {"a bracket inside a name", "PB[Black] player 1]\r\nPW[Bo]", "Black] player 1", ECHValueEnd::Closed,
         "\r\nPW[Bo]"},
        {"brackets before a property it would take in", "C[x] junk W[aaab]", "x", ECHValueEnd::Closed, " junk W[aaab]"},
        {"a bracket the text ends behind", "C[x] y", "x", ECHValueEnd::Closed, " y"},
        // What follows most values is told at once; these shapes need the whole rule.
        {"before three line ends", "C[x]\r\n\r\nB[aaab]", "x", ECHValueEnd::Closed, "\r\n\r\nB[aaab]"},
        {"before a long name", "C[x] GAME[aaab]", "x", ECHValueEnd::Closed, " GAME[aaab]"},
        {"before a capital and a blank", "C[a] P c] W[aaab]", "a] P c", ECHValueEnd::Closed, " W[aaab]"},
        {"before capitals without a bracket", "C[a] PB c] W[aaab]", "a] PB c", ECHValueEnd::Closed, " W[aaab]"},
        {"never closed", "C[never closed", "never closed", ECHValueEnd::AtEndOfText, ""},
        {"never closed, ending in a backslash", "C[x\\", "x\\", ECHValueEnd::AtEndOfText, ""},
        {"never closed before the next game", "C[never closed\r\n)\r\n\r\n" + Game, "never closed\r\n)",
         ECHValueEnd::AtNextGame, Game},
        {"never closed before an indented game", "C[x\r\n  (\r\nGM[Tablut]\r\nSZ[9])", "x", ECHValueEnd::AtNextGame,
         "(\r\nGM[Tablut]\r\nSZ[9])"},
        {"never closed before a game behind a mark", "C[x\n" + Mark + "(;\nGM[T] SZ[9])", "x", ECHValueEnd::AtNextGame,
         "(;\nGM[T] SZ[9])"},
        // What the writer leaves in a value is no game: a header property at a
        // line's start has its '[' protected outside comments; in a comment the
        // value's own ']' is the first one, and no header property follows it.
        {"a comment holding a game's first line", "C[a\r\n(\r\nGM[x\\]]\r\n( W[cccd] )", "a\r\n(\r\nGM[x\\]",
         ECHValueEnd::Closed, "\r\n( W[cccd] )"},
        {"a comment ending in a game's first line", "C[a\r\n(\r\nGM[x]\r\nB[aaab])", "a\r\n(\r\nGM[x",
         ECHValueEnd::Closed, "\r\nB[aaab])"},
        {"a tag holding a game's start", "PB[a\r\n(\r\nGM\\[x\\]\r\nSZ\\[9\\]]\r\nPW[b]",
         "a\r\n(\r\nGM\\[x\\]\r\nSZ\\[9\\]", ECHValueEnd::Closed, "\r\nPW[b]"},
        {"a bracket in the middle of a line", "C[see (GM[Tablut] SZ[9]) here] W[]", "see (GM[Tablut",
         ECHValueEnd::Closed, " SZ[9]) here] W[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t open = c.text.find('[');
        const ECHValueEnd end = ECHValueAt(c.text, open);
        EXPECT_EQ(end.ending, c.ending);
        EXPECT_EQ(c.text.substr(open + 1, end.end - open - 1), c.value);
        EXPECT_EQ(c.text.substr(end.next), c.rest);
        // A value told plain holds nothing by which it could have run over its line.
        if (end.plain) {
            EXPECT_EQ(c.value.find_first_of("\r\n[\\"), std::string::npos);
        }
    }
    EXPECT_TRUE(ECHValueAt(cases[0].text, 1).plain);
    EXPECT_FALSE(ECHValueAt("C[a\r\nPW[b]", 1).plain);
}

// A bracket that holds no header property, move or position is a remark, up to
// its closing bracket or the next game; one the text ends in is a game cut short.
TEST(ECHGameStart, ARemarkHoldsNoPropertyTheReaderKnows)
{
    struct Case {
        const char* name;
        std::string text;
        bool remark;
        std::string rest; // behind the remark
    };
    const Case cases[] = {
        {"words", "(played at the club)\r\n" + Game, true, "\r\n" + Game},
        {"empty", "( )" + Game, true, Game},
        {"semicolons and marks", "(;" + Mark + ";)x", true, "x"},
        {"words in brackets", "(see [1] and (2))\r\n", true, "\r\n"},
        {"an unknown property", "(ZZ[1] pb[Ann])", true, ""},
        {"unclosed before the next game", "(see below\r\n" + Game, true, Game},
        {"a value that never closes before the next game", "(see [below\r\n" + Game, true, Game},
        {"a game", Game, false, ""},
        {"a game without a header", "(;B[aaab])", false, ""},
        {"a comment alone", "(C[note])", true, ""},
        {"a position", "(FN[9/9])", false, ""},
        {"words run into a known name", "(notes PB[Ann])", true, ""},
        {"a known property after a value", "(notes [1] PB[Ann])", false, ""},
        {"cut short by the end of the text", "(\r\nGM", false, ""},
        {"cut short without a property", "( ;", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t end = 0;
        EXPECT_EQ(ECHRemarkAt(c.text, 0, &end), c.remark);
        if (c.remark) {
            EXPECT_EQ(c.text.substr(end), c.rest);
        }
    }
}

// Moves that a stray ')' cut off from their game open a branch of moves whose
// brackets close once more than they open before the next game.
TEST(ECHGameStart, BranchesCutOffCloseOnceMoreThanTheyOpen)
{
    struct Case {
        const char* name;
        std::string text;
        bool cutOff;
    };
    const Case cases[] = {
        {"a move and the game's bracket", "( W[cccd] ))\r\n" + Game, true},
        {"a position", "(FN[9/9] B[aaab] ))" + Game, true},
        {"a balanced branch", "( W[cccd] )\r\n" + Game, false},
        {"brackets inside values", "( W[cccd] C[(] ) C[)]\r\n" + Game, false},
        {"a game", Game, false},
        {"a remark", "(a remark))", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ECHBranchesCutOff(c.text, 0), c.cutOff) << c.name;
}

// After text that belongs to no game, the next game begins at the first bracket
// that opens neither moves nor a remark, or where a game begins inside a value
// that never closes.
TEST(ECHGameStart, TheNextGameAfterLooseTextOpensNeitherMovesNorARemark)
{
    struct Case {
        const char* name;
        std::string loose;
        std::string after; // what follows the loose text: the game, or nothing
    };
    const Case cases[] = {
        {"words", "some words\r\n", Game},
        {"cut-off moves", "W[cccd] ( B[aaab] ) )\r\n", Game},
        {"a remark", "(played at the club)\r\n", Game},
        {"remarks and moves", "( W[cccd] )\r\n(a remark) (another)\r\n", Game},
        {"a value that never closes", "C[never closed\r\n", Game},
        {"a byte-order mark before the game", "words\r\n" + Mark, Game},
        {"no game", "(a remark) C[x] ( B[aaab] )", ""},
    };
    for (const Case& c : cases) {
        const std::string text = c.loose + c.after;
        const std::size_t next = ECHNextGameAfterLooseText(text, 0);
        EXPECT_EQ(next, c.after.empty() ? std::string::npos : c.loose.size()) << c.name;
    }
}

// A game's properties as the reader takes them, values passed whole.
TEST(ECHGameStart, PropertiesAreTakenAsTheReaderTakesThem)
{
    const std::string text = "(;GM[Tablut]\r\nx y[1] C[see [2] here] ( b[aaab]\\ ) ABCDEFGHIJKLMNOPQ[z])";
    std::vector<std::string> seen;
    ECHPropertiesIn(text, 0, text.size(), [&](const ECHProperty& property) {
        seen.push_back(std::string(property.name) + "@" + std::to_string(property.at) + "=" +
                       std::string(property.value));
    });
    EXPECT_THAT(seen, ::testing::ElementsAre("GM@2=Tablut", "xy@14=1", "C@21=see [2] here", "b@39=aaab",
                                             "ABCDEFGHIJKLMNO@50=z"));
    seen.clear();
    ECHPropertiesIn("(PB[a] C[never closed", 0, 100,
                    [&](const ECHProperty& property) { seen.push_back(std::string(property.name)); });
    EXPECT_THAT(seen, ::testing::ElementsAre("PB"));
}

} // namespace
