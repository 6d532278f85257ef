// ECH files of other hands: remarks between games, brackets inside values, line
// ends of every kind, byte-order marks where files were joined, and games that
// begin where an open game has not ended. Each shape reads every game the file
// holds, and what a game lost is named in an entry.

#include "collection_support.h"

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
    const std::string saved = coll.Save_File(false, FormatECH).text;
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

} // namespace
} // namespace collection_test
