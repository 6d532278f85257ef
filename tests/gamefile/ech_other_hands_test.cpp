// ECH files of other hands: remarks between games, brackets inside values, line
// ends of every kind, byte-order marks where files were joined, and games that
// begin where an open game has not ended. Each shape reads every game the file
// holds, and what a game lost is named in an entry.

#include "collection_support.h"

#include "game/annotation_edits.h"
#include "game/annotations.h"

namespace collection_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Game i: its own Black player, a Description of two lines, a comment of two
// lines on its first move and two moves.
std::string OtherHandsGame(int i)
{
    return ECHGame("PB[Player " + std::to_string(i) + "]\r\nGC[Two lines\r\nwith a break]\r\n" +
                       PlacedFN({"a1"}, {"c3"}) + "XC[]",
                   "B[aaab]\r\nC[first\r\nsecond] W[cccd]\r\n") +
           "\r\n\r\n";
}

class EchOtherHandsTest : public CollectionTest {
protected:
    struct Read {
        std::vector<std::string> blacks;
        std::vector<std::size_t> moves;
        std::vector<ReadFaultKind> faults;
    };

    // Every game of the text as an import reads it, with its moves.
    Read ReadAll(const std::string& text)
    {
        model.ErrorList.Clear();
        games_ = coll.ReadGames(text, FormatECH, "hands.ech");
        Read read;
        for (const auto& game : games_) {
            read.blacks.emplace_back(game->Tags()[SSGFDetails::Black]);
            std::size_t moves = 0;
            for (const SMoveNode* node = game->Root()->Next(); node; node = node->Next())
                ++moves;
            read.moves.push_back(moves);
        }
        for (const ReadFault& fault : model.ErrorList.Faults())
            read.faults.push_back(fault.kind);
        return read;
    }

    std::vector<std::unique_ptr<SGridFrame>> games_;
};

const std::vector<std::string> ThreePlayers = {"Player 1", "Player 2", "Player 3"};

// A remark in brackets between games is no game: it is named with the game
// before it, and 2,000 games with a remark each are 2,000 games.
TEST_F(EchOtherHandsTest, ARemarkInBracketsBetweenGamesIsNoGame)
{
    const std::string remarks[] = {"(played at the club)\r\n", "(see [1] below)\r\n", "( )\r\n",
                                   "(an unclosed remark\r\n"};
    for (const std::string& remark : remarks) {
        SCOPED_TRACE(remark);
        const Read read = ReadAll(OtherHandsGame(1) + remark + OtherHandsGame(2) + OtherHandsGame(3));
        EXPECT_EQ(read.blacks, ThreePlayers);
        ASSERT_THAT(read.faults, ElementsAre(ReadFaultKind::LooseText));
        EXPECT_EQ(model.ErrorList.Faults()[0].game, 1);
        EXPECT_THAT(model.ErrorList.Faults()[0].extract, ::testing::StartsWith(remark.substr(0, 8)));
    }

    std::string many;
    for (int i = 1; i <= 2000; ++i)
        many += ECHGame("PB[P" + std::to_string(i) + "]", "") + "\r\n(played at the club)\r\n";
    reporter.answers = {MsgAnswer::No};
    const fs::path file = Load("remarks.ech", many);
    EXPECT_EQ(coll.GameCount(), 2000u);
    EXPECT_EQ(model.ErrorList.Faults().size(), 2000u);
    EXPECT_EQ(coll.Game(1999)->Tags()[SSGFDetails::Black], "P2000");
    // Kept behind their games when the collection is saved.
    const std::string saved = coll.Save_File(false, FormatECH).value().text;
    std::size_t kept = 0;
    for (std::size_t at = saved.find("(played at the club)"); at != std::string::npos;
         at = saved.find("(played", at + 1))
        ++kept;
    EXPECT_EQ(kept, 2000u);
}

// A ']' inside a value that cannot end it (what follows it is no property,
// bracket or ';') belongs to the value: nothing after it is lost.
TEST_F(EchOtherHandsTest, AnUnescapedBracketInsideAValueKeepsTheValueWhole)
{
    struct Case {
        const char* name;
        std::string from, to;
        const char* black;
        const char* white;
        const char* comment; // of the first move
    };
    const Case cases[] = {
        {"a comment", "C[first\r\nsecond]", "C[see [1] here]", "Player 2", "", "see [1] here"},
        {"a player", "PB[Player 2]", "PB[Black] player 1]\r\nPW[White]", "Black] player 1", "White", "first\r\nsecond"},
        {"a comment that begins in brackets", "C[first\r\nsecond]", "C[[1] the notes]", "Player 2", "",
         "[1] the notes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string second = OtherHandsGame(2);
        second.replace(second.find(c.from), c.from.size(), c.to);
        const Read read = ReadAll(OtherHandsGame(1) + second + OtherHandsGame(3));
        ASSERT_EQ(read.blacks.size(), 3u);
        EXPECT_EQ(read.blacks[1], c.black);
        EXPECT_EQ(games_[1]->Tags()[SSGFDetails::White], c.white);
        EXPECT_THAT(read.moves, ElementsAre(2u, 2u, 2u)) << "no move lost";
        EXPECT_EQ(GetComment(model, games_[1]->Root()->Next()).value_or(""), c.comment);
        EXPECT_THAT(read.faults, IsEmpty());

        // Written back with the bracket escaped, it reads the same.
        std::string written;
        WriteECH(*games_[1], written, false);
        const Read again = ReadAll(written);
        ASSERT_EQ(again.blacks.size(), 1u);
        EXPECT_EQ(again.blacks[0], c.black);
        EXPECT_EQ(GetComment(model, games_[0]->Root()->Next()).value_or(""), c.comment);
    }
}

// CR alone, LF alone and CR LF are each a line end, in one file or mixed: the
// line breaks of comments and descriptions stay.
TEST_F(EchOtherHandsTest, LineEndsOfEveryKindKeepTheLineBreaksOfValues)
{
    auto withLineEnds = [](const std::string& text, const std::string& lineEnd) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text.compare(i, 2, "\r\n") == 0) {
                out += lineEnd;
                ++i;
            } else {
                out += text[i];
            }
        }
        return out;
    };
    const std::string text = OtherHandsGame(1) + OtherHandsGame(2);
    std::string mixed = withLineEnds(text, "\r");
    mixed.replace(mixed.find("first\r"), 6, "first\n");
    for (const std::string& shaped : {withLineEnds(text, "\r"), withLineEnds(text, "\n"), mixed}) {
        const Read read = ReadAll(shaped);
        EXPECT_THAT(read.blacks, ElementsAre("Player 1", "Player 2"));
        for (const auto& game : games_) {
            EXPECT_EQ(game->Tags()[SSGFDetails::Description], "Two lines\r\nwith a break");
            EXPECT_EQ(GetComment(model, game->Root()->Next()).value_or(""), "first\r\nsecond");
        }
        EXPECT_THAT(read.faults, IsEmpty());
    }
}

// Byte-order marks are blank space wherever they stand: twice at the start, and
// before a game where two files were joined.
TEST_F(EchOtherHandsTest, ByteOrderMarksAreBlankSpace)
{
    const std::string mark = "\xEF\xBB\xBF";
    for (const std::string& text : {mark + mark + OtherHandsGame(1) + OtherHandsGame(2) + OtherHandsGame(3),
                                    OtherHandsGame(1) + mark + OtherHandsGame(2) + mark + "\r\n" + OtherHandsGame(3),
                                    OtherHandsGame(1) + OtherHandsGame(2) + mark + mark + OtherHandsGame(3) + mark}) {
        const Read read = ReadAll(text);
        EXPECT_EQ(read.blacks, ThreePlayers);
        EXPECT_THAT(read.moves, ElementsAre(2u, 2u, 2u));
        EXPECT_THAT(read.faults, IsEmpty());
    }
}

// A game whose closing bracket is missing ends where the next game begins,
// wherever that game's bracket stands on its line; a value that never closes
// ends there too, and the game with it. Both are named; the next game is whole.
TEST_F(EchOtherHandsTest, AnOpenGameEndsWhereTheNextBeginsWhereverItStands)
{
    std::string open = OtherHandsGame(1);
    open.erase(open.rfind(')'), 1);
    std::string unclosedComment = OtherHandsGame(1);
    unclosedComment.insert(unclosedComment.rfind(')'), "C[never closed\r\n");
    std::string sgfStyle = OtherHandsGame(2);
    sgfStyle.replace(0, 3, "(;");
    struct Case {
        const char* name;
        std::string text;
        std::vector<ReadFaultKind> faults;
    };
    const Case cases[] = {
        {"at a line's start", open + OtherHandsGame(2), {ReadFaultKind::GameNotClosed}},
        {"indented", open + "  \t" + OtherHandsGame(2), {ReadFaultKind::GameNotClosed}},
        {"behind a byte-order mark", open + "\xEF\xBB\xBF" + OtherHandsGame(2), {ReadFaultKind::GameNotClosed}},
        {"behind text on its line",
         open.substr(0, open.size() - 6) + " " + OtherHandsGame(2),
         {ReadFaultKind::GameNotClosed}},
        {"with a semicolon", open + sgfStyle, {ReadFaultKind::GameNotClosed}},
        {"a comment that never closes",
         unclosedComment + OtherHandsGame(2),
         {ReadFaultKind::PropertyNotClosed, ReadFaultKind::GameNotClosed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = ReadAll(c.text + OtherHandsGame(3));
        EXPECT_EQ(read.blacks, ThreePlayers);
        ASSERT_EQ(read.moves.size(), 3u);
        EXPECT_EQ(read.moves[1], 2u);
        EXPECT_EQ(read.moves[2], 2u);
        EXPECT_EQ(read.faults, c.faults);
        for (const ReadFault& fault : model.ErrorList.Faults())
            EXPECT_EQ(fault.game, 1);
    }
}

// The format is decided by the file's structure: a first game that names a
// variant this program does not know keeps the file ECH. The unknown name is
// said once, for the first game that names it, and an edit and save under the
// same name keeps every game.
TEST_F(EchOtherHandsTest, AFirstGameOfAnUnknownVariantKeepsTheFileECH)
{
    std::string first = OtherHandsGame(1);
    first.replace(first.find("GM[") + 3, DefaultVariantName().size(), "Alea Evangelii");
    std::string third = OtherHandsGame(3);
    third.replace(third.find("GM[") + 3, DefaultVariantName().size(), "Alea Evangelii");
    reporter.answers = {MsgAnswer::No, MsgAnswer::No};
    const fs::path file = Load("alea.ech", first + OtherHandsGame(2) + third);
    EXPECT_EQ(coll.Format(), FormatECH);
    EXPECT_EQ(Blacks(), ThreePlayers);
    ASSERT_EQ(model.ErrorList.Faults().size(), 1u);
    const ReadFault& fault = model.ErrorList.Faults()[0];
    EXPECT_EQ(fault.kind, ReadFaultKind::UnknownVariant);
    EXPECT_EQ(fault.game, 1);
    EXPECT_EQ(fault.line, 2u);
    EXPECT_EQ(ReadFaultText(fault), "Warning.\r\nError in game number 1 of the ECH collection, on line number 2.\r\n"
                                    "The game names the variant \"Alea Evangelii\", which this program does not know: "
                                    "it was read as " +
                                        DefaultVariantName() +
                                        ", and is saved so. The same holds for every later game that names it.");

    EditMoveRating(*coll.Game(0), coll.Game(0)->Root()->Next(), MoveRating::Good);
    ASSERT_TRUE(coll.SaveAs(file.string(), false));
    ASSERT_TRUE(coll.ReLoad(file.string(), true));
    EXPECT_EQ(coll.Format(), FormatECH);
    EXPECT_EQ(Blacks(), ThreePlayers);
}

// Properties the reader does not know (lower-case names among them) are passed
// over as before, but named: once per file for each name, with the first game
// that holds it, however the games are read, header first and moves later.
TEST_F(EchOtherHandsTest, UnknownPropertiesAreNamedOncePerFile)
{
    std::string second = OtherHandsGame(2);
    second.replace(second.find("W[cccd]"), 7, "w[cccd]");
    second.insert(second.find("PB["), "pb[Ann]\r\n");
    std::string third = OtherHandsGame(3);
    third.replace(third.find("W[cccd]"), 7, "w[cccd] ZZ[1]");
    third.insert(third.find("PB["), "pb[Bo]\r\n");
    const std::string text = OtherHandsGame(1) + second + third;
    reporter.answers = {MsgAnswer::No};
    Load("unknown.ech", text);
    ASSERT_EQ(coll.GameCount(), 3u);
    // A name in a header is said by the load, which reads the headers; one
    // among the moves when the moves are read, and never again for the file.
    std::vector<std::string> named, texts;
    auto take = [&] {
        for (const std::string& line : model.ErrorList.Texts())
            texts.push_back(line);
        for (const ReadFault& fault : model.ErrorList.Faults()) {
            EXPECT_EQ(fault.kind, ReadFaultKind::UnknownProperty);
            named.push_back(fault.subject + "@" + std::to_string(fault.game));
        }
        model.ErrorList.Clear();
    };
    take();
    EXPECT_THAT(named, ElementsAre("pb@2"));
    for (std::size_t i : {1u, 2u, 1u}) {
        coll.SelectGame(i);
        take();
    }
    EXPECT_THAT(named, ElementsAre("pb@2", "w@2", "ZZ@3"));
    EXPECT_THAT(texts.back(),
                ::testing::EndsWith("The property \"ZZ\" is not one this program reads: it was passed over here and in "
                                    "every later game that holds it."));
    coll.LoadGrid(*coll.Game(2));
    EXPECT_TRUE(model.ErrorList.Empty());
    EXPECT_EQ(ReadAll(text).faults.size(), 3u) << "an import says it once too";
}

// The editor's own files, and every ECH file of the test data, name nothing.
TEST_F(EchOtherHandsTest, TheEditorsOwnFilesNameNoUnknownProperty)
{
    std::vector<std::string> texts;
    for (const char* name : {"ech_rich_11.ech", "ech_small_9.ech", "ech_small_7.ech"}) {
        std::string bytes;
        ASSERT_TRUE(notation_test::ReadBytes(notation_test::DataFile(name), bytes)) << name;
        texts.push_back(bytes);
    }
    const std::size_t files = texts.size();
    for (std::size_t i = 0; i < files; ++i) {
        for (const auto& game : coll.ReadGames(texts[i], FormatECH, "data.ech")) {
            std::string written;
            WriteECH(*game, written, true);
            texts.push_back(written);
        }
    }
    for (const std::string& text : texts) {
        const Read read = ReadAll(text);
        EXPECT_FALSE(read.blacks.empty());
        for (ReadFaultKind kind : read.faults) {
            EXPECT_NE(kind, ReadFaultKind::UnknownProperty);
            EXPECT_NE(kind, ReadFaultKind::UnknownVariant);
        }
    }
}

} // namespace
} // namespace collection_test
