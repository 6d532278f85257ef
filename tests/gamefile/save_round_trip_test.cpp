// A save writes back what the player changed and nothing else: a game nobody
// edited comes back as it was read, whichever game is current and however often
// the collection is saved; a tag edit keeps the comments among the tags; what
// lies between the games stays as the file has it.

#include "collection_support.h"

#include "game/annotations.h"
#include "support/save_round_trip.h"

#include <optional>

namespace collection_test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using SaveRoundTripTest = CollectionTest;

// An ECH game whose first move its reader refused: the reader keeps that text
// and notes it on the root. Saved with another game current, and back, the game
// is written as it was read: the note is the reader's and is never stored.
TEST_F(SaveRoundTripTest, AGameWithARefusedFirstMoveIsSavedAsItWasReadWhicheverGameIsCurrent)
{
    for (const std::string& rootComment : {std::string(), std::string("C[a note of the file]\r\n")}) {
        SCOPED_TRACE(rootComment);
        const std::string first =
            ECHGame("PB[Ann]\r\n" + PlacedFN({"a1"}, {"c3"}) + "XC[]\r\n\r\n" + rootComment, "B[aazz] W[cccd]");
        const std::string second = ECHGame("PB[Cy]\r\n" + PlacedFN({"e5"}, {}) + "XC[]", "B[eeed]");
        const fs::path file = Load("typo.ech", first + "\r\n\r\n" + second + "\r\n");
        ASSERT_TRUE(coll.Game(0)->HasUnplacedText());
        const std::optional<std::string> asRead = RootComment(0);
        ASSERT_TRUE(asRead.has_value());
        ASSERT_EQ(Count(*asRead, "bad ECH"), 1u);

        std::vector<std::size_t> sizes;
        for (const std::size_t current : {1, 0, 1, 0, 1, 0}) {
            ASSERT_TRUE(SaveWithCurrent(current));
            const std::string saved = Bytes(file);
            sizes.push_back(saved.size());
            EXPECT_THAT(saved, Not(HasSubstr("bad ECH"))) << "the reader's note is not the player's";
            EXPECT_EQ(Count(saved, "B[aazz] W[cccd]"), 1u) << "the refused text is kept once";
            ASSERT_TRUE(coll.ReLoad(file.string(), true));
            EXPECT_EQ(RootComment(0), asRead);
        }
        EXPECT_EQ(sizes[2], sizes[0]);
        EXPECT_EQ(sizes[3], sizes[1]);
        EXPECT_EQ(sizes[4], sizes[0]);
        EXPECT_EQ(sizes[5], sizes[1]);
    }
}

// A tag edit renews the tags of a PGN game and keeps every comment it held:
// one on a line of its own among the tags, and one after a tag on its line.
TEST_F(SaveRoundTripTest, ATagEditKeepsTheCommentsAmongTheTags)
{
    const std::string text = "[Event \"First\"] ; after a tag\r\n{among the tags}\r\n[Black \"Ann\"]\r\n" +
                             Placed({"a1"}, {"c3"}) + "\r\n1. a1-a2 c3-c4 *\r\n\r\n" + "[Event \"Second\"]\r\n" +
                             Placed({"e5"}, {}) + "\r\n1. e5-e4 *\r\n";
    const fs::path file = Load("comments.pgn", text);
    const std::optional<std::string> asRead = RootComment(0);
    for (const char* site : {"There", "Here"}) {
        SCOPED_TRACE(site);
        coll.Game(0)->EditTag(SSGFDetails::Site, site);
        coll.MarkModified();
        ASSERT_TRUE(coll.CmSave());
        const std::string saved = Bytes(file);
        EXPECT_EQ(Count(saved, "; after a tag"), 1u) << saved;
        EXPECT_EQ(Count(saved, "{among the tags}"), 1u) << saved;
        EXPECT_THAT(saved, HasSubstr("[Event \"First\"] ; after a tag\r\n")) << "on the line of its tag";
        ASSERT_TRUE(coll.ReLoad(file.string(), true));
        EXPECT_EQ(coll.Game(0)->Tags()[SSGFDetails::Site], site);
        EXPECT_EQ(RootComment(0), asRead);
    }
}

// A '%' line among the tags keeps the root's mark through a tag edit.
TEST_F(SaveRoundTripTest, ATagEditKeepsTheExtensionLinesAmongTheTags)
{
    const std::string text = "[Event \"First\"]\r\n%FG[]\r\n[Black \"Ann\"]\r\n" + Placed({"a1"}, {"c3"}) +
                             "\r\n1. a1-a2 c3-c4 *\r\n\r\n" + "[Event \"Second\"]\r\n" + Placed({"e5"}, {}) +
                             "\r\n1. e5-e4 *\r\n";
    const fs::path file = Load("marks.pgn", text);
    ASSERT_TRUE(coll.Game(0)->Root()->marks & MarkPrintDiagram);
    coll.Game(0)->EditTag(SSGFDetails::Site, "There");
    coll.MarkModified();
    ASSERT_TRUE(coll.CmSave());
    const std::string saved = Bytes(file);
    EXPECT_EQ(Count(saved, "%FG[]"), 1u) << saved;
    ASSERT_TRUE(coll.ReLoad(file.string(), true));
    EXPECT_EQ(coll.Game(0)->Tags()[SSGFDetails::Site], "There");
    EXPECT_TRUE(coll.Game(0)->Root()->marks & MarkPrintDiagram);
}

// A PGN game whose FEN the reader refused holds no start position of its own: a
// tag edit keeps the file's SetUp and FEN lines, so the game reads back as before.
TEST_F(SaveRoundTripTest, ATagEditKeepsTheFENTheReaderRefused)
{
    std::string fen = PlacedFEN({"a1"}, {"c3"});
    const std::size_t lastRank = fen.rfind('/') + 1;
    fen.replace(lastRank, fen.find(' ') - lastRank, "05");
    const std::string refused = "[SetUp \"1\"]\r\n[FEN \"" + fen + "\"]\r\n";
    Load("start.pgn", "[Event \"E\"]\r\n\r\n*\r\n");
    const std::string move = notation_test::OpeningMove(*coll.Game(0));
    const fs::path file = Load("refused.pgn", "[Event \"First\"]\r\n" + refused + "\r\n1. " + move +
                                                  " *\r\n\r\n[Event \"Second\"]\r\n\r\n1. " + move + " *\r\n");
    // The moves and positions, below the line of tags.
    const auto moves = [&] {
        coll.LoadGrid(*coll.Game(0), 1);
        const std::string tree = Tree(*coll.Game(0));
        return tree.substr(tree.find('\n'));
    };
    const std::string asRead = moves();
    std::string firstSave;
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        coll.Game(0)->EditTag(SSGFDetails::Site, "There");
        coll.MarkModified();
        ASSERT_TRUE(coll.CmSave());
        const std::string saved = Bytes(file);
        EXPECT_EQ(Count(saved, refused), 1u) << saved;
        if (save == 0)
            firstSave = saved;
        else
            EXPECT_EQ(saved, firstSave);
        ASSERT_TRUE(coll.ReLoad(file.string(), true));
        EXPECT_EQ(moves(), asRead);
        EXPECT_EQ(coll.Game(0)->Tags()[SSGFDetails::Site], "There");
    }
}

// An unchanged save gives back what lies between the games as the file has it.
TEST_F(SaveRoundTripTest, WhatLiesBetweenTheGamesIsWrittenBackAsTheFileHasIt)
{
    const std::string pgnGame = "[Event \"E\"]\r\n" + Placed({"a1"}, {"c3"}) + "\r\n1. a1-a2 c3-c4 *\r\n";
    const std::string echFirst = ECHGame("PB[Ann]\r\n" + PlacedFN({"a1"}, {"c3"}) + "XS[]\r\nXC[]", "B[aaab] W[cccd]");
    const std::string echSecond = ECHGame("PB[Cy]\r\n" + PlacedFN({"e5"}, {}) + "XC[]", "B[eeed]");
    std::string blankLines;
    for (int i = 0; i < 60; ++i)
        blankLines += "\r\n";
    const struct {
        const char* what;
        const char* name;
        std::string text;
    } cases[] = {
        {"blank lines before the first PGN game", "lead.pgn", blankLines + pgnGame + "\r\n" + pgnGame},
        {"blank lines before the first ECH game", "lead.ech", blankLines + echFirst + "\r\n\r\n" + echSecond},
        {"blanks of every kind before the first game", "mixed.pgn", " \t\n\r\n  \r\n" + pgnGame},
        {"three line ends between ECH games", "three.ech", echFirst + "\r\n\r\n\r\n" + echSecond + "\r\n"},
        {"blank lines after an ECH game missing its bracket", "open.ech",
         echFirst.substr(0, echFirst.size() - 1) + "\r\n\r\n\r\n" + echSecond + "\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = Load(c.name, c.text);
        coll.MarkModified();
        ASSERT_TRUE(coll.CmSave());
        EXPECT_EQ(Bytes(file), c.text);
    }
}

// In a file whose lines end in LF alone, the headers a save writes anew end
// their lines so too; a file of CRLF lines keeps CRLF.
TEST_F(SaveRoundTripTest, HeadersWrittenAnewEndTheirLinesAsTheFileDoes)
{
    auto lf = [](std::string text) {
        std::string out;
        for (const char c : text)
            if (c != '\r')
                out += c;
        return out;
    };
    const std::string echText = ECHGame("PB[Ann]\r\n" + PlacedFN({"a1"}, {"c3"}) + "XS[]\r\nXC[]", "B[aaab] W[cccd]") +
                                "\r\n\r\n" + ECHGame("PB[Cy]\r\n" + PlacedFN({"e5"}, {}) + "XC[]", "B[eeed]") + "\r\n";
    const std::string pgnText = "[Event \"E\"]\r\n" + Placed({"a1"}, {"c3"}) + "\r\n1. a1-a2 c3-c4 *\r\n\r\n" +
                                "[Event \"F\"]\r\n" + Placed({"e5"}, {}) + "\r\n1. e5-e4 *\r\n";
    for (const bool lfOnly : {true, false}) {
        for (const auto& [name, text] : {std::pair{"lines.ech", echText}, std::pair{"lines.pgn", pgnText}}) {
            SCOPED_TRACE(std::string(name) + (lfOnly ? " with LF" : " with CRLF"));
            const fs::path file = Load(name, lfOnly ? lf(text) : text);
            // Both headers of the ECH file are renewed, and the tag edit renews the second one.
            ASSERT_TRUE(coll.SelectGame(1));
            coll.Game(1)->EditTag(SSGFDetails::Site, "There");
            coll.MarkModified();
            ASSERT_TRUE(coll.CmSave());
            const std::string saved = Bytes(file);
            EXPECT_THAT(saved, HasSubstr("There"));
            if (lfOnly)
                EXPECT_EQ(saved.find('\r'), std::string::npos) << saved;
            else
                EXPECT_EQ(Count(saved, "\n"), Count(saved, "\r\n")) << saved;
            ASSERT_TRUE(coll.ReLoad(file.string(), true));
            EXPECT_EQ(coll.Game(1)->Tags()[SSGFDetails::Site], "There");
        }
    }
}

// Read, saved with the current game moved and with a tag edited, read again:
// the games come back equal and the file does not grow with repeated saves.
TEST_F(SaveRoundTripTest, SavedAgainAndAgainTheGamesComeBackAndTheFileSettles)
{
    const auto unclosed = [](std::string game) {
        game.pop_back(); // its closing bracket
        return game;
    };
    std::string lfECH;
    for (const char c : ThreeECHGames())
        if (c != '\r')
            lfECH += c;
    const struct {
        const char* name;
        std::string text;
    } files[] = {
        {"three.pgn", ThreePGNGames},
        {"three.ech", ThreeECHGames()},
        {"lf.ech", lfECH},
        {"typo.ech", "\r\n\r\n" +
                         ECHGame("PB[Ann]\r\n" + PlacedFN({"a1"}, {"c3"}) + "XC[]\r\n\r\nC[kept]", "B[aazz] W[cccd]") +
                         "\r\n\r\n\r\n" + ECHGame("PB[Cy]\r\n" + PlacedFN({"e5"}, {}) + "XC[]", "B[eeed]")},
        {"open.ech", "; a remark before the games\r\n\r\n" +
                         ECHGame("PB[Ann]\r\n" + PlacedFN({"a1"}, {"c3"}) + "XC[]", "B[aaab] W[cccd]\r\n") +
                         "\r\n\r\n; between the games\r\n" +
                         unclosed(ECHGame("PB[Cy]\r\n" + PlacedFN({"e5"}, {}) + "XC[]", "B[eeed]")) + "\n\n\n" +
                         ECHGame("PB[Di]\r\n" + PlacedFN({"e5"}, {}) + "XC[]", "B[eeed]") + "\r\n"},
        {"comments.pgn", "[Event \"First\"] ; after a tag\r\n{among the tags}\r\n[Black \"Ann\"]\r\n" +
                             Placed({"a1"}, {"c3"}) + "\r\n1. a1-a2 c3-c4 *\r\n\r\n[Event \"Second\"]\r\n" +
                             Placed({"e5"}, {}) + "\r\n1. e5-e4 *\r\n"},
        {"refused-fen.pgn", "[Event \"A\"]\r\n[Variant \"Tawlbwrdd\"]\r\n[SetUp \"1\"]\r\n"
                            "[FEN \"3p3p3/9P1/2p8/5P5/8p2/4PK5/p6Pp2/1p4P4/6p4/05/4p4p1 w - - 0 20\"]\r\n\r\n"
                            " 20... f6-f7 *\r\n\r\n"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        Load(f.name, f.text);
        EXPECT_THAT(save_round_trip::SaveRoundTrip(coll), IsEmpty());
    }
}

} // namespace
} // namespace collection_test
