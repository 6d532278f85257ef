// A collection saved and read again gives the same games, whatever stands
// between them, whichever game was shown and however its header was renewed.

#include "collection_support.h"

#include "gamefile/file_format.h"
#include "notation/ech_properties.h"

namespace collection_test {
namespace {

using ::testing::HasSubstr;

class CollectionRereadTest : public CollectionTest {
protected:
    // Every game of the collection read whole and written as ECH, in order.
    std::vector<std::string> AllGames()
    {
        std::vector<std::string> games;
        for (std::size_t i = 0; i < coll.GameCount(); ++i) {
            coll.LoadGrid(*coll.Game(i));
            std::string text;
            WriteECH(*coll.Game(i), text, false);
            games.push_back(text);
        }
        return games;
    }
};

// The header of a game is measured from where its slice starts, so a renewed
// header replaces exactly the old one even when text stands before the bracket.
// Text between two games belongs to neither: each load names it with the game
// before it, and it stays behind that game through every save; the text before
// the first game is named as such and stays before it.
TEST_F(CollectionRereadTest, TextBeforeEveryECHGameSurvivesARenewedHeader)
{
    std::string text;
    const char* blacks[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i)
        text += "; note before game " + std::to_string(i + 1) + "\r\n" +
                ECHGame(std::string("PB[") + blacks[i] + "]\r\n" + PlacedFN({"a1"}, {"c3"}) +
                            (i == 0 ? "XS[]\r\n" : "") + "XC[]\r\n\r\nC[root " + blacks[i] + "]",
                        "B[aaab] W[cccd]\r\nC[a comment]\r\n") +
                "\r\n\r\n";
    const fs::path file = Load("notes.ech", text);
    std::vector<std::string> before = AllGames();

    coll.SelectGame(1);                                            // the XS mark moves: two headers renewed
    coll.Game(2)->EditTag(SSGFDetails::White, "Renamed");            // a tag edited: a third
    ASSERT_TRUE(coll.CmSave());
    ASSERT_TRUE(coll.ReLoad(file.string(), true));
    const std::string saved = Bytes(file);
    ASSERT_EQ(model.ErrorList.Faults().size(), 4u);
    // The text before the first game is named on its own and stays before it.
    EXPECT_EQ(model.ErrorList.Faults()[0].kind, ReadFaultKind::LeadingText);
    EXPECT_THAT(model.ErrorList.Faults()[0].extract, HasSubstr("; note before game 1"));
    EXPECT_THAT(saved, ::testing::StartsWith("; note before game 1\r\n(\r\nGM["));
    for (int i = 1; i <= 3; ++i) {
        const ReadFault& fault = model.ErrorList.Faults()[std::size_t(i)];
        EXPECT_EQ(fault.kind, ReadFaultKind::LooseText);
        EXPECT_EQ(fault.game, i);
        EXPECT_THAT(fault.extract, HasSubstr("; note before game " + std::to_string(i + 1)));
        EXPECT_THAT(saved, HasSubstr(")\r\n\r\n; note before game " + std::to_string(i + 1) + "\r\n(\r\nGM["))
            << "as the file has it";
    }
    before[2] = [&] {
        coll.LoadGrid(*coll.Game(2));
        std::string renamed;
        WriteECH(*coll.Game(2), renamed, false);
        return renamed;
    }();
    EXPECT_THAT(before[2], HasSubstr("PW[Renamed]"));
    EXPECT_EQ(AllGames(), before);
    EXPECT_EQ(coll.CurrentIndex(), 1u) << "the game shown at the save is marked current";
}

// A game without moves ends where its own bracket closes: the games after it
// are all read, and one without any property does not end the file.
TEST_F(CollectionRereadTest, GamesWithoutMovesAreReadOneByOne)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += ECHGame("PB[P" + std::to_string(i) + "]", "") + "\r\n";
    // Brackets that hold nothing are no game: text after game 300, named once.
    text += "( )\r\n" + ECHGame("PB[last]\r\n" + PlacedFN({"a1"}, {}), "B[aaab]") + "\r\n";
    reporter.answers = {MsgAnswer::No};
    Load("empty.ech", text);
    ASSERT_EQ(coll.GameCount(), 301u);
    EXPECT_EQ(coll.Game(299)->Tags()[SSGFDetails::Black], "P299");
    EXPECT_EQ(coll.Game(300)->Tags()[SSGFDetails::Black], "last");
    ASSERT_EQ(model.ErrorList.Faults().size(), 1u);
    EXPECT_EQ(model.ErrorList.Faults()[0].kind, ReadFaultKind::LooseText);
    EXPECT_EQ(model.ErrorList.Faults()[0].game, 300);

    std::size_t end = 0;
    EXPECT_FALSE(ECHHasProperties("( ; )\r\n(PB[a])", 0, &end));
    EXPECT_EQ(end, 5u) << "the scan stops behind the game's closing bracket";
    EXPECT_TRUE(ECHHasProperties("( ; )\r\n(PB[a])", 5));
    EXPECT_FALSE(ECHHasProperties("( [ ) ] ) (PB[a])", 0)) << "brackets in values do not count";
}

// The same game text gives the same primary node whether the game is read
// whole at once or its header first and its moves later.
TEST_F(CollectionRereadTest, ThePrimaryNodeDoesNotDependOnThePlaceInTheFile)
{
    const std::string placed = PlacedFN({"a1"}, {"c3"});
    const std::string game = ECHGame("PB[x]\r\n" + placed + "XC[]", "B[aaab] W[cccd] B[abac]");
    const std::string marked = ECHGame("PB[y]\r\n" + placed + "XC[]", "B[aaab]\r\nXP[]\r\nW[cccd] B[abac]");
    Load("primary.ech", game + "\r\n" + game + "\r\n" + marked + "\r\n" + marked + "\r\n");
    ASSERT_EQ(coll.GameCount(), 4u);
    std::vector<int> plies;
    for (std::size_t i = 0; i < 4; ++i) {
        coll.SelectGame(i);
        plies.push_back(NodeDepth(coll.Game(i)->Primary()));
    }
    EXPECT_THAT(plies, ::testing::ElementsAre(3, 3, 1, 1));
}

// An unchanged collection is written from the kept text itself, not from a
// copy of it: a 100 MB file must not need another 100 MB to be saved. The blank
// lines the file begins with come along.
TEST_F(CollectionRereadTest, UnchangedGamesAreSavedStraightFromTheKeptText)
{
    Load("three.pgn", ThreePGNGames);
    const SavedText unchanged = coll.SaveText(false, FormatPGN).value();
    ASSERT_EQ(unchanged.pieces.size(), 1u);
    EXPECT_EQ(unchanged.pieces[0].data(), coll.KeptText()->data());
    EXPECT_EQ(unchanged.pieces[0], *coll.KeptText());
    EXPECT_TRUE(unchanged.fresh.empty());

    coll.Game(1)->EditTag(SSGFDetails::White, "Renamed");
    const SavedText renamed = coll.SaveText(false, FormatPGN).value();
    ASSERT_EQ(renamed.pieces.size(), 3u) << "game 1, the new header, then the rest of the kept text";
    EXPECT_EQ(renamed.pieces[2].data() + renamed.pieces[2].size(), coll.KeptText()->data() + coll.KeptText()->size());
    std::string joined;
    for (std::string_view piece : renamed.pieces)
        joined += piece;
    EXPECT_EQ(joined, coll.Save_File(false, FormatPGN).value().text);
    EXPECT_EQ(renamed.size, joined.size());
}

// In ECH the blanks between games are written as the kept text holds them:
// an unchanged file is one piece, and a file spaced otherwise keeps its
// spacing. The blank lines that end the file stay.
TEST_F(CollectionRereadTest, UnchangedECHGamesAreOnePieceOfTheKeptText)
{
    const std::string first = ECHGame("PB[A]\r\n" + PlacedFN({"a1"}, {"c3"}) + "XS[]\r\n", "B[aaab] W[cccd]\r\n");
    const std::string second = ECHGame("PB[B]\r\n" + PlacedFN({"a1"}, {}), "B[aaab]\r\n");
    const std::string third = ECHGame("PB[C]\r\n" + PlacedFN({}, {"c3"}, 'w'), "W[cccd]\r\n");
    Load("three.ech", first + "\r\n\r\n" + second + "\r\n\r\n" + third);
    const SavedText unchanged = coll.SaveText(false, FormatECH).value();
    ASSERT_EQ(unchanged.pieces.size(), 1u);
    EXPECT_EQ(unchanged.pieces[0], coll.KeptText());
    EXPECT_TRUE(unchanged.fresh.empty());

    Load("spaced.ech", first + "\r\n\r\n\r\n" + second + "\n\n" + third + "\r\n");
    const SavedText spaced = coll.SaveText(false, FormatECH).value();
    std::string joined;
    for (std::string_view piece : spaced.pieces)
        joined += piece;
    EXPECT_EQ(joined, first + "\r\n\r\n\r\n" + second + "\n\n" + third + "\r\n");
}

} // namespace
} // namespace collection_test
