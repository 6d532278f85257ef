// A kept header renewed for a save: the properties its reader reads, the
// writer's header in front of the file's own comments and notes, with the
// file's line ends.

#include "notation/kept_header.h"

#include "foundation/build_identity.h"
#include "game/tag_record.h"
#include "notation/ech_reader.h"
#include "notation_support.h"
#include "support/line_ends.h"

#include <string>

namespace notation_test {
namespace {

using line_ends::StyleName;
using line_ends::WithLineEnds;


// Reads a header slice and checks where reading stops. Each property ends just past its closing
// bracket, and a position the reader refuses ends the list and starts the note. An empty position
// is still read as a property.
TEST(KeptECHHeaderTest, ThePropertiesReadEndAtARefusedPosition)
{
    const struct {
        const char* what;
        std::string header;
        std::vector<std::string> names;
        std::string note; // from where the note starts; empty when none
    } cases[] = {
        {"every property", "(\r\nGM[x]\r\nPB[A]\r\nXS[]\r\nXC[]\r\n", {"GM", "PB", "XS", "XC"}, ""},
        {"a value with a bracket", "(GM[x]C[a\\]b]XC[])", {"GM", "C", "XC"}, ""},
        {"a refused position", "(\r\nGM[x]\r\nFN[3p3p3/11/zz b - - 0 1]\r\nXS[]\r\nXC[]\r\n", {"GM"},
         "FN[3p3p3/11/zz b - - 0 1]\r\nXS[]\r\nXC[]\r\n"},
        {"an empty position is no refusal", "(\r\nGM[x]\r\nFN[]\r\nXC[]\r\n", {"GM", "FN", "XC"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes the whole string as the slice, from 0 to its size.
        const KeptECHHeader header = KeptECHHeaderOf(c.header, 0, c.header.size());
        std::vector<std::string> names;
        for (const KeptECHProperty& property : header.properties) {
            names.push_back(property.name);
            // property.end is one past the closing ']', even when the value holds an escaped
            // bracket as in C[a\]b].
            EXPECT_EQ(c.header[property.end - 1], ']');
        }
        EXPECT_EQ(names, c.names);
        // noteStart is npos when nothing was refused, and the note then compares as empty.
        EXPECT_EQ(header.noteStart == std::string::npos ? "" : c.header.substr(header.noteStart), c.note);
    }
}

class KeptHeaderRenewTest : public NotationTest {
protected:
    // The game of the text as a save finds it: its slice set, read whole, its
    // Site edited. No property of its text marks a node primary or current but its root.
    SGridFrame& Loaded(const std::string& text, bool ech)
    {
        // The new game's start board serves as the reader's working position.
        SGridFrame& game = NewGame();
        Board working;
        game.GetStartBoard(working);
        const GameReadRequest request{.game = game, .board = working, .mode = GameReadFull, .text = text};
        const GameReadResult result = ech ? Do_FileECH(request) : Do_FilePGN(request);
        EXPECT_TRUE(result.read);
        // The lazy-read slice covers everything the reader consumed, and the header length the
        // read recorded is kept, so the renewal sees the file's own header bounds.
        game.SetLazyRead({.textOffset = 0, .textLength = result.cursor, .headerLength = game.LazyRead().headerLength});
        // Editing Site makes the renewed header differ from the file's, so each expected text
        // shows the new Site value.
        game.EditTag(SSGFDetails::Site, "There");
        return game;
    }
};

// Runs RenewECHHeader for each line-end style and appends the file's text after its recorded
// header. The result must show the build's AP value and the current tags, followed by the file's
// XC, root comment, and any note after a refused position, in the file's line ends.
TEST_F(KeptHeaderRenewTest, AnECHHeaderIsRenewedInFrontOfTheFilesCommentAndNote)
{
    std::string variant;
    SUlmar(DefaultVariant).GetVariantTagName(variant);
    const std::string opening = "(\r\nGM[" + variant + "]\r\nSZ[" + std::to_string(n) + "]\r\n";
    // The renewed AP value names this build, and PC carries the edited Site.
    const std::string renewed = opening + "AP[" + std::string(BuildName) + ":" + std::string(BuildVersion) +
                                "]\r\nPB[Ann]\r\nPC[There]\r\nXP[]\r\n";
    const std::string refused = "FN[3p3p3/11/zz b - - 0 1]\r\nPW[Bo]\r\nXC[]\r\n";
    const struct {
        const char* what;
        std::string text;
        // Only the case with isCurrent true expects XS[] in its output.
        bool isCurrent;
        std::string expected; // the renewed header and the rest of the game's text
    } cases[] = {
        {"with XC and the root's comment", opening + "PB[Ann]\r\nXC[]\r\n\r\nC[the file's]\r\n\r\nB[aaab])", false,
         renewed + "XV[]\r\nXC[]\r\n\r\nC[the file's]\r\n\r\nB[aaab])"},
        {"without XC", opening + "PB[Ann]\r\n\r\nB[aaab])", true, renewed + "XS[]\r\nXV[]\r\n\r\nB[aaab])"},
        {"the note after a refused position", opening + "PB[Ann]\r\n" + refused + "B[aaab])", false,
         renewed + "XV[]\r\n" + refused + "B[aaab])"},
    };
    for (const std::string lineEnd : line_ends::Styles) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " with " + StyleName(lineEnd));
            const std::string text = WithLineEnds(c.text, lineEnd);
            const SGridFrame& game = Loaded(text, true);
            // out starts with "kept" to show that the renewal appends to out rather than replacing
            // it.
            std::string out = "kept";
            RenewECHHeader(game, text, c.isCurrent, lineEnd, out);
            // Appending the file's text after its header shows exactly where the renewed part ends
            // and the file's own part begins.
            out += text.substr(game.LazyRead().headerLength);
            EXPECT_EQ(out, "kept" + WithLineEnds(c.expected, lineEnd));
        }
    }
}

// RenewPGNHeader rewrites the tags with the edited Site and an added Variant tag. Comments after a
// tag or on a line of their own stay among the tags. A comment attached to a tag that is no longer
// written moves to after the tags.
TEST_F(KeptHeaderRenewTest, APGNHeaderKeepsTheCommentsAmongItsTags)
{
    std::string variant;
    SUlmar(DefaultVariant).GetVariantTagName(variant);
    const struct {
        const char* what;
        std::string text;
        std::string expected;
    } cases[] = {
        {"comments on a tag's line and on their own",
         "[Event \"E\"] ; after a tag\r\n{among the tags}\r\n[Black \"Ann\"]\r\n\r\n1. a1-a2 *\r\n",
         "[Event \"E\"] ; after a tag\r\n{among the tags}\r\n[Site \"There\"]\r\n[Black \"Ann\"]\r\n[Variant \"" +
             variant + "\"]\r\n\r\n"},
        {"a comment of a tag no longer written", "[Strange \"x\"] {of a strange tag}\r\n[Event \"E\"]\r\n\r\n*\r\n",
         "[Event \"E\"]\r\n[Site \"There\"]\r\n[Variant \"" + variant + "\"]\r\n{of a strange tag}\r\n\r\n"},
    };
    for (const std::string lineEnd : line_ends::Styles) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " with " + StyleName(lineEnd));
            const std::string text = WithLineEnds(c.text, lineEnd);
            const SGridFrame& game = Loaded(text, false);
            std::string out;
            RenewPGNHeader(game, text, lineEnd, out);
            // Comparing after WithLineEnds checks that the output uses the file's own line-end
            // style.
            EXPECT_EQ(out, WithLineEnds(c.expected, lineEnd));
        }
    }
}

} // namespace
} // namespace notation_test
