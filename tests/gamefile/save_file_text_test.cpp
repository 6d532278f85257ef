// A save keeps the file's own text: the note before the first PGN game, the
// file's line ends (CR, LF or CRLF) in all it writes anew, and every game the
// player did not edit as it was read, whichever game is current.

#include "collection_support.h"

#include "game/annotation_edits.h"
#include "game/annotations.h"
#include "support/line_ends.h"
#include "support/save_round_trip.h"

#include <optional>

namespace collection_test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using line_ends::StyleName;
using line_ends::WithLineEnds;

// The line ends of a text by kind: CR LF pairs, CR alone, LF alone.
struct LineEndCount {
    std::size_t crlf = 0, cr = 0, lf = 0;
};
LineEndCount LineEndsOf(const std::string& text)
{
    LineEndCount count;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, 2, "\r\n") == 0) {
            ++count.crlf;
            ++at;
        } else if (text[at] == '\r') {
            ++count.cr;
        } else if (text[at] == '\n') {
            ++count.lf;
        }
    }
    return count;
}

// Whether every line end of the text is `lineEnd`.
bool EndsLinesWith(const std::string& text, const std::string& lineEnd)
{
    const LineEndCount count = LineEndsOf(text);
    if (lineEnd == "\r\n")
        return count.cr == 0 && count.lf == 0;
    if (lineEnd == "\r")
        return count.crlf == 0 && count.lf == 0;
    return count.crlf == 0 && count.cr == 0;
}

const std::string Note = "Collection from the club, autumn 2026 (kept by the arbiter)\r\n% a line of the editor\r\n\r\n";

// Two PGN and two ECH games whose squares lie on every board.
const std::string TwoPGNGames = "[Event \"First\"]\r\n[Black \"Ann\"]\r\n" + Placed({"a1"}, {"c3"}) +
                                "\r\n{Root note\r\nof two lines} 1. a1-a2 c3-c4 *\r\n\r\n[Event \"Second\"]\r\n" +
                                Placed({"e5"}, {}) + "\r\n1. e5-e4 *\r\n";

std::string TwoECHGames()
{
    return ECHGame("PB[Ann]\r\n" + PlacedFN({"a1"}, {"c3"}) + "XC[]\r\n\r\nC[root note\r\nof two lines]",
                   "B[aaab] W[cccd]\r\n") +
           "\r\n\r\n" + ECHGame("PB[Cy]\r\n" + PlacedFN({"e5"}, {}) + "XS[]\r\nXC[]", "B[eeed]") + "\r\n";
}

using SaveFileTextTest = CollectionTest;

// The note before the first PGN game stays where it stands, whatever the save
// writes anew behind it; Save As into ECH keeps it before the first game too.
TEST_F(SaveFileTextTest, TheNoteBeforeTheFirstPGNGameIsKept)
{
    for (const std::string lineEnd : line_ends::Styles) {
        SCOPED_TRACE(StyleName(lineEnd));
        const std::string note = WithLineEnds(Note, lineEnd);
        const std::string text = note + WithLineEnds(TwoPGNGames, lineEnd);
        const fs::path file = Load("noted.pgn", text);
        ASSERT_EQ(coll.GameCount(), 2u);
        ASSERT_TRUE(SaveWithCurrent(1));
        EXPECT_EQ(Bytes(file), text) << "an unchanged save";

        coll.Game(0)->EditTag(SSGFDetails::Site, "There");
        coll.MarkModified();
        ASSERT_TRUE(coll.CmSave());
        EXPECT_THAT(Bytes(file), StartsWith(note + "[Event \"First\"]")) << "a tag edit of the first game";

        coll.SelectGame(0);
        ASSERT_TRUE(EditComment(*coll.Game(0), coll.Game(0)->Root()->Next(), "edited"));
        ASSERT_TRUE(coll.CmSave());
        EXPECT_THAT(Bytes(file), StartsWith(note + "[Event \"First\"]")) << "the first game written anew";
        ASSERT_TRUE(coll.ReLoad(file.string(), true));
        EXPECT_EQ(coll.Game(0)->Tags()[SSGFDetails::Site], "There");

        const fs::path ech = temp / "noted.ech";
        ASSERT_TRUE(coll.SaveAs(ech.string(), false));
        EXPECT_THAT(Bytes(ech), StartsWith(note + "(")) << "Save As into ECH";
        ASSERT_EQ(coll.GameCount(), 2u);
        EXPECT_EQ(coll.Format(), FormatECH);
        coll.MarkModified();
        const std::string asSaved = Bytes(ech);
        ASSERT_TRUE(coll.CmSave());
        EXPECT_EQ(Bytes(ech), asSaved);
    }
}

// The load names the note as text that a save keeps.
TEST_F(SaveFileTextTest, TheLoadSaysTheNoteIsKept)
{
    Load("noted.pgn", Note + TwoPGNGames);
    ASSERT_EQ(model.ErrorList.Faults().size(), 1u);
    EXPECT_EQ(model.ErrorList.Faults()[0].kind, ReadFaultKind::LeadingText);
    EXPECT_EQ(model.ErrorList.Faults()[0].kept, ReadFaultKept::AsText);
    EXPECT_THAT(ReadFaultText(model.ErrorList.Faults()[0]),
                HasSubstr("it is kept before the first game when the collection is saved."));
}

// An unchanged save gives the file back byte for byte in every line-end style,
// whichever game is current; what is written anew (a game whose moves were
// edited, a renewed header, a moved current mark) ends its lines as the file
// does, its comments included, and reads back equal.
TEST_F(SaveFileTextTest, TextWrittenAnewEndsItsLinesAsTheFileDoes)
{
    for (const std::string lineEnd : line_ends::Styles) {
        for (const auto& [name, crlfText] :
             {std::pair{"lines.pgn", TwoPGNGames}, std::pair{"lines.ech", TwoECHGames()}}) {
            SCOPED_TRACE(std::string(name) + " with " + StyleName(lineEnd));
            const std::string text = WithLineEnds(crlfText, lineEnd);
            const fs::path file = Load(name, text);
            ASSERT_EQ(coll.GameCount(), 2u);
            for (const std::size_t current : {1, 0, 1, 0}) {
                ASSERT_TRUE(SaveWithCurrent(current));
                ASSERT_TRUE(EndsLinesWith(Bytes(file), lineEnd)) << Bytes(file);
                if (current == 1) {
                    EXPECT_EQ(Bytes(file), text) << "the current game as the file marks it";
                }
            }
            ASSERT_TRUE(coll.ReLoad(file.string(), true));
            ASSERT_TRUE(SaveWithCurrent(1));
            EXPECT_EQ(Bytes(file), text);

            // The first game's moves edited: written anew, with a comment of two lines.
            coll.SelectGame(0);
            SGridFrame& first = *coll.Game(0);
            ASSERT_TRUE(EditComment(first, first.Root()->Next(), "a comment\r\nof two lines"));
            coll.Game(1)->EditTag(SSGFDetails::Site, "There");
            coll.MarkModified();
            ASSERT_TRUE(coll.CmSave());
            const std::string saved = Bytes(file);
            EXPECT_TRUE(EndsLinesWith(saved, lineEnd)) << saved;
            EXPECT_THAT(saved, HasSubstr("a comment" + lineEnd + "of two lines"));
            ASSERT_TRUE(coll.ReLoad(file.string(), true));
            EXPECT_EQ(coll.Game(1)->Tags()[SSGFDetails::Site], "There");
            coll.LoadGrid(*coll.Game(0), 1);
            ASSERT_TRUE(GetComment(model, coll.Game(0)->Root()->Next()));
            // The ECH reader keeps a comment's line ends as CR LF.
            const std::string kept = coll.Format() == FormatECH ? "\r\n" : lineEnd;
            EXPECT_EQ(*GetComment(model, coll.Game(0)->Root()->Next()), "a comment" + kept + "of two lines");
        }
    }
}

// A byte-order mark before a later game of a PGN file is kept as it stands:
// the game before it does not end on an open line.
TEST_F(SaveFileTextTest, AByteOrderMarkBeforeALaterPGNGameAddsNothing)
{
    std::string text;
    for (int i = 0; i < 5; ++i)
        text += std::string(i == 4 ? "\xEF\xBB\xBF" : "") + "[Event \"E" + std::to_string(i) + "\"]\r\n" +
                Placed({"a1"}, {"c3"}) + "\r\n1. a1-a2 c3-c4 *\r\n\r\n";
    const fs::path file = Load("marked.pgn", text);
    ASSERT_EQ(coll.GameCount(), 5u);
    const std::string kept = *coll.KeptText();
    for (const std::size_t current : {4, 0, 2}) {
        ASSERT_TRUE(SaveWithCurrent(current));
        EXPECT_EQ(Bytes(file), kept);
    }
}

// An ECH game whose root position the reader refused keeps the rest of its
// header as a note of the root: the current game's mark comes to it and leaves
// it among the properties read before that note, which stays as it was read.
TEST_F(SaveFileTextTest, AGameWhoseFNWasRefusedIsSavedAsItWasReadWhicheverGameIsCurrent)
{
    const std::string first = ECHGame("PB[Ann]\r\nFN[3p3p3/11/zz b - - 0 1]\r\nPW[Bo]\r\nXC[]", "B[aaab]\r\n");
    const std::string second = ECHGame("PB[Cy]\r\n" + PlacedFN({"e5"}, {}) + "XS[]\r\nXC[]", "B[eeed]");
    for (const std::string lineEnd : line_ends::Styles) {
        SCOPED_TRACE(StyleName(lineEnd));
        const std::string text = WithLineEnds(first + "\r\n\r\n" + second + "\r\n", lineEnd);
        const fs::path file = Load("refused.ech", text);
        ASSERT_EQ(coll.GameCount(), 2u);
        const std::optional<std::string> asRead = RootComment(0);
        for (const std::size_t current : {0, 1, 0, 1}) {
            SCOPED_TRACE(current);
            ASSERT_TRUE(SaveWithCurrent(current));
            const std::string saved = Bytes(file);
            EXPECT_EQ(Count(saved, "XS["), 1u) << saved;
            std::string unmarked = saved;
            unmarked.erase(unmarked.find("XS[]" + lineEnd), 4 + lineEnd.size());
            EXPECT_THAT(unmarked, StartsWith(WithLineEnds(first, lineEnd))) << saved;
            ASSERT_TRUE(coll.ReLoad(file.string(), true));
            EXPECT_EQ(coll.CurrentIndex(), current);
            EXPECT_EQ(RootComment(0), asRead);
        }
        EXPECT_THAT(save_round_trip::SaveRoundTrip(coll), IsEmpty());
    }
}

// Read, saved with the current game moved and with a tag edited, read again,
// in every line-end style, with and without a note before the first game.
TEST_F(SaveFileTextTest, TheSaveRoundTripHoldsInEveryLineEndStyle)
{
    for (const std::string lineEnd : line_ends::Styles) {
        for (const bool noted : {false, true}) {
            for (const auto& [name, crlfText] : {std::pair{"round.pgn", TwoPGNGames},
                                                  std::pair{"three.pgn", ThreePGNGames},
                                                  std::pair{"round.ech", TwoECHGames()},
                                                  std::pair{"three.ech", ThreeECHGames()}}) {
                SCOPED_TRACE(std::string(name) + " with " + StyleName(lineEnd) + (noted ? " and a note" : ""));
                Load(name, WithLineEnds((noted ? Note : "") + crlfText, lineEnd));
                EXPECT_THAT(save_round_trip::SaveRoundTrip(coll), IsEmpty());
            }
        }
    }
}

} // namespace
} // namespace collection_test
