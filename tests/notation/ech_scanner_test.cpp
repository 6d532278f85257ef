// The tokens of an ECH text: what every rule of the reader and of the cutting
// into games is built on.

#include "notation/ech_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A token as the table writes it: "(" ")" "end", "text:NAME@start" or
// "NAME[value]@start" with the ending of a value that does not close.
std::string Describe(const EchToken& token, const EchScanner& scanner)
{
    // Name() and Value() are read from the scanner, not from the token, so Describe has to run
    // right after the Next or NextBracket call that produced the token, before the scanner reads
    // on.
    switch (token.kind) {
    case EchToken::Kind::End: return "end";
    case EchToken::Kind::Open: return "(@" + std::to_string(token.start);
    case EchToken::Kind::Close: return ")@" + std::to_string(token.start);
    case EchToken::Kind::Text: return "text:" + std::string(scanner.Name()) + "@" + std::to_string(token.start);
    case EchToken::Kind::Property: {
        std::string out = std::string(scanner.Name()) + "[" + std::string(scanner.Value()) + "]@" +
                          std::to_string(token.start);
        if (token.value.ending == ECHValueEnd::AtNextGame)
            out += " next game";
        if (token.value.ending == ECHValueEnd::AtEndOfText)
            out += " text ends";
        return out;
    }
    }
    // Reached only if kind holds a value that none of the cases above names.
    return "?";
}

// Scans from offset 0 until End. It also stops after 51 tokens, so a scanner that never reaches
// End fails the comparison instead of looping forever.
std::vector<std::string> Tokens(const std::string& text, bool bracketsOnly = false)
{
    EchScanner scanner(text, 0);
    std::vector<std::string> tokens;
    for (;;) {
        const EchToken& token = bracketsOnly ? scanner.NextBracket() : scanner.Next();
        tokens.push_back(Describe(token, scanner));
        if (token.kind == EchToken::Kind::End || tokens.size() > 50)
            return tokens;
    }
}

using Expected = std::vector<std::string>;

TEST(EchScanner, TakesATextApartIntoTokens)
{
    struct Case {
        const char* name;
        std::string text;
        Expected tokens;
    };
    // Starts are byte offsets, and multi-byte blanks count in full. In the second case, "\xC2\xA0"
    // takes bytes 1-2, so PB starts at 3. After W[b] (10-13), the three-byte separator (14-16),
    // the byte-order mark (17-19) and the lone 0xA0 (20) put ')' at 21. In the first case, ';' at
    // 1 and 21 make no token, and CR LF at 12-13 puts B at 14.
    const Case cases[] = {
        {"a game", "(;GM[Tablut]\r\nB[aaab];W[bbbc])", {"(@0", "GM[Tablut]@2", "B[aaab]@14", "W[bbbc]@22", ")@29", "end"}},
        {"blank space of every kind between tokens",
         "(\xC2\xA0PB[a]\f\vW[b]\xE2\x80\xA8\xEF\xBB\xBF\xA0)",
         {"(@0", "PB[a]@3", "W[b]@10", ")@21", "end"}},
        {"blank space, ';' and '\\' inside a name are dropped from it",
         "(P B[a] ;X\\S[])", {"(@0", "PB[a]@1", "XS[]@9", ")@14", "end"}},
        {"a name keeps fifteen characters", "ABCDEFGHIJKLMNOPQ[x]", {"ABCDEFGHIJKLMNO[x]@0", "end"}},
        {"a property without a name starts at its bracket", "B[a][b]", {"B[a]@0", "[b]@4", "end"}},
        {"name characters that a bracket follows", "(abc (B[a]) ]x", {"(@0", "text:abc@1", "(@5", "B[a]@6", ")@10",
                                                                       "text:]x@12", "end"}},
        {"a no-break space of UTF-8 text is blank, the 0xA0 of its letters is not",
         "(\xC3\xA0[x])", {"(@0", "\xC3\xA0[x]@1", ")@6", "end"}},
        {"a ']' the rest of a game cannot follow stays in its value", "C[see [1] here] B[a]",
         {"C[see [1] here]@0", "B[a]@16", "end"}},
        {"a value the text ends in", "(PB[Ann", {"(@0", "PB[Ann]@1 text ends", "end"}},
        {"a value a game begins in", "(PB[Ann\r\n(\r\nGM[Tablut]\r\nSZ[9]\r\nB[aaab])",
         {"(@0", "PB[Ann]@1 next game", "(@9", "GM[Tablut]@12", "SZ[9]@24", "B[aaab]@31", ")@38", "end"}},
        {"nothing but blank space", " \r\n\t", {"end"}},
        {"names of one, two and three capitals, and with small letters", "B[a] XS[] ABC[x] aB[y] Ab[z]",
         {"B[a]@0", "XS[]@5", "ABC[x]@10", "aB[y]@17", "Ab[z]@23", "end"}},
        {"a name and its bracket at the end of the text", "W[", {"W[]@0 text ends", "end"}},
        {"a capital that no bracket follows", "(B )", {"(@0", "text:B@1", ")@3", "end"}},
    };
    // The case name is printed with a failing case, so one loop can report each case separately.
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(c.text), c.tokens) << c.name;
}

TEST(EchScanner, NextBracketPassesNamesAndClosedValues)
{
    // NextBracket reports no names and no closed values. The '(' and ')' inside C[a (b) c] (13-22)
    // stay part of that value, so the next '(' it reports is the one at 24.
    EXPECT_EQ(Tokens("(;GM[Tablut] C[a (b) c] (B[a])) x", true), (Expected{"(@0", "(@24", ")@29", ")@30", "end"}));
    // A value that does not close is still reported. It carries no name and starts at its '[' (3),
    // and scanning goes on at the '(' at 9 that ended it.
    EXPECT_EQ(Tokens("(PB[Ann\r\n(\r\nGM[Tablut]\r\nSZ[9])", true),
              (Expected{"(@0", "[Ann]@3 next game", "(@9", ")@29", "end"}));
    EXPECT_EQ(Tokens("(C[open", true), (Expected{"(@0", "[open]@2 text ends", "end"}));
}

TEST(EchScanner, SeekGoesOnFromAPlaceInsideAValue)
{
    // With no ']' before "Bo]", the first Next reads the whole text as one PB value that runs
    // through the line break.
    const std::string text = "PB[Ann\r\nPW[Bo]";
    EchScanner scanner(text, 0);
    EXPECT_EQ(Describe(scanner.Next(), scanner), "PB[Ann\r\nPW[Bo]@0");
    // Seek moves to the '\r' at 6, inside that value. Reading then starts there as if outside any
    // value, so the next token is PW at 8 and the text then ends.
    scanner.Seek(text.find('\r'));
    EXPECT_EQ(Describe(scanner.Next(), scanner), "PW[Bo]@8");
    EXPECT_EQ(scanner.Next().kind, EchToken::Kind::End);
}

TEST(EchScanner, APlainNameIsCapitalsRightBeforeTheirBracket)
{
    struct Case {
        std::string text;
        bool semicolons;
        std::string name; // empty for none
        bool afterLineEnd;
    };
    // A name is found only as capitals directly before '['. Leading blanks, including multi-byte
    // ones and line ends, are skipped, and afterLineEnd tells whether a line end was among them.
    // ';' is skipped only when semicolons is true. A small letter, a blank before the bracket, a
    // backslash, a bracket with no name or capitals with no bracket all give no name.
    const Case cases[] = {
        {"PB[Ann]", false, "PB", false},
        {" \t\r\n\xC2\xA0\xE2\x80\x8B" "GM[x]", false, "GM", true},
        {";\r\n;SZ[9]", true, "SZ", true},
        {";SZ[9]", false, "", false},
        {"Pb[x]", false, "", false},
        {"PB [x]", false, "", false},
        {"\\PB[x]", true, "", false},
        {"[x]", true, "", false},
        {"PB", false, "", false},
    };
    for (const Case& c : cases) {
        const ECHPlainName found = ECHPlainNameAt(c.text, 0, c.semicolons);
        EXPECT_EQ(found.name, c.name) << c.text;
        if (!c.name.empty()) {
            // bracket is the offset of the '[' in the whole text, not in the name.
            EXPECT_EQ(found.bracket, c.text.find('[')) << c.text;
            EXPECT_EQ(found.afterLineEnd, c.afterLineEnd) << c.text;
        } else {
            // With no name, bracket is npos rather than the offset of any '[' that is present.
            EXPECT_EQ(found.bracket, std::string::npos) << c.text;
        }
    }
}

} // namespace
