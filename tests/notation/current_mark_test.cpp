// The current game's mark comes to a kept ECH header and leaves it with the
// file's line ends, among the properties its reader reads, and nothing else of
// the header changes.

#include "notation/current_mark.h"

#include "support/line_ends.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using line_ends::StyleName;
using line_ends::WithLineEnds;

// The header with the edits made.
std::string Edited(const std::string& header, const std::vector<KeptTextEdit>& edits)
{
    std::string out;
    std::size_t from = 0;
    for (const KeptTextEdit& edit : edits) {
        out.append(header, from, edit.at - from);
        out += edit.insert;
        from = edit.resume;
    }
    return out + header.substr(from);
}

TEST(CurrentMarkTest, TheMarkComesAndGoesWithTheFilesLineEnds)
{
    const std::string refused = "FN[3p3p3/11/zz b - - 0 1]";
    const struct {
        const char* what;
        std::string header; // with CR LF, made each line-end style
        bool isCurrent;
        std::string expected;
    } cases[] = {
        {"given before XC", "(\r\nGM[x]\r\nPB[Ann]\r\nXC[]\r\n\r\n", true,
         "(\r\nGM[x]\r\nPB[Ann]\r\nXS[]\r\nXC[]\r\n\r\n"},
        {"given behind the last property without XC", "(\r\nGM[x]\r\nPB[Ann]\r\n\r\n", true,
         "(\r\nGM[x]\r\nPB[Ann]\r\nXS[]\r\n\r\n"},
        {"kept where the header has it", "(\r\nGM[x]\r\nXS[]\r\nXC[]\r\n", true, "(\r\nGM[x]\r\nXS[]\r\nXC[]\r\n"},
        {"taken with its line", "(\r\nGM[x]\r\nXS[]\r\nXC[]\r\n\r\n", false, "(\r\nGM[x]\r\nXC[]\r\n\r\n"},
        {"taken from inside a line, blanks kept", "(\r\nGM[x] XS[] XC[]\r\n", false, "(\r\nGM[x]  XC[]\r\n"},
        {"every mark taken", "(\r\nXS[]\r\nGM[x]\r\nXS[]\r\n", false, "(\r\nGM[x]\r\n"},
        {"none to take", "(\r\nGM[x]\r\nXC[]\r\n", false, "(\r\nGM[x]\r\nXC[]\r\n"},
        {"a mark inside a value is no mark", "(\r\nGM[x]\r\nC[XS[\\]]\r\n", false, "(\r\nGM[x]\r\nC[XS[\\]]\r\n"},
        {"given before a refused position, not into the note after it",
         "(\r\nGM[x]\r\nPB[Ann]\r\n" + refused + "\r\nXC[]\r\n", true,
         "(\r\nGM[x]\r\nPB[Ann]\r\nXS[]\r\n" + refused + "\r\nXC[]\r\n"},
        {"a mark in the note after a refused position stays", "(\r\nGM[x]\r\n" + refused + "\r\nXS[]\r\nXC[]\r\n",
         false, "(\r\nGM[x]\r\n" + refused + "\r\nXS[]\r\nXC[]\r\n"},
    };
    for (const std::string lineEnd : line_ends::Styles) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " with " + StyleName(lineEnd));
            const std::string header = WithLineEnds(c.header, lineEnd);
            EXPECT_EQ(Edited(header, CurrentMarkEdits(header, 0, header.size(), c.isCurrent, lineEnd)),
                      WithLineEnds(c.expected, lineEnd));
        }
    }
}

// Only the header's own range is looked at: a mark of the next game's text is not this one's.
TEST(CurrentMarkTest, OnlyTheHeaderIsLookedAt)
{
    const std::string text = "(\r\nGM[x]\r\nXC[]\r\nB[aaab])\r\n(\r\nGM[x]\r\nXS[]\r\n)";
    const std::size_t headerEnd = text.find("B[");
    EXPECT_TRUE(CurrentMarkEdits(text, 0, headerEnd, false, "\r\n").empty());
    const std::vector<KeptTextEdit> edits = CurrentMarkEdits(text, 0, headerEnd, true, "\r\n");
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].at, text.find("XC["));
}

} // namespace
