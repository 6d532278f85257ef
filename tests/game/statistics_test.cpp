// The openings and player statistics over the tags of a collection, and the
// row moves of the collection browser.

#include "game/row_moves.h"
#include "game/statistics.h"
#include "support/model_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One game's tags in the order Add sets them; Black comes before White, so {"A1", ..., "b1", "w1",
// ...} has b1 playing Black.
struct Tags {
    const char* eco;
    const char* opening;
    const char* black;
    const char* white;
    const char* result;
};

class StatisticsTest : public ModelFixture {
protected:
    // Makes one game per entry, in list order, and sets its five tags; the mark tests read `games`
    // in this same order, so "100010" means the first and fifth entries.
    void Add(const std::vector<Tags>& list)
    {
        for (const Tags& t : list) {
            SGridFrame& game = NewGame();
            game.EditTag(SSGFDetails::ECO, t.eco);
            game.EditTag(SSGFDetails::Opening, t.opening);
            game.EditTag(SSGFDetails::Black, t.black);
            game.EditTag(SSGFDetails::White, t.white);
            game.EditTag(SSGFDetails::Result, t.result);
        }
    }
    // Renders each row as its cells joined by '|', with no bar before the first cell or after the
    // last, so an empty cell shows as two bars together: "3|A3|Open|2||2" has an empty fifth cell.
    // cellText gets the row, its index in Rows() and the column.
    template <class Row, class CellText>
    static std::vector<std::string> Table(const std::vector<Row*>& rows, int columns, CellText cellText)
    {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::string line;
            for (int c = 0; c < columns; ++c)
                line += (c ? "|" : "") + cellText(rows[i], int(i), c);
            lines.push_back(line);
        }
        return lines;
    }
    std::vector<std::string> Openings(const OpeningsStatistics& s) { return Table(s.Rows(), 6, OpeningCellText); }
    std::vector<std::string> Players(const PlayerStatistics& s) { return Table(s.Rows(), 7, PlayerCellText); }
};

using Lines = std::vector<std::string>;

// Surrounding spaces and tabs are ignored, but a space inside the result, text after it, "*", an
// empty or blank tag, or any other spelling gives None; "1-0" counts as a win for Black.
TEST(ResultTagTest, BlackMovesFirstAndTakesTheFirstResult)
{
    const std::pair<const char*, GameResult> cases[] = {
        {"1-0", GameResult::BlackWins},
        {"0-1", GameResult::WhiteWins},
        {"1/2-1/2", GameResult::Draw},
        {"  1-0 ", GameResult::BlackWins},
        {"\t0-1\t", GameResult::WhiteWins},
        {" 1/2-1/2", GameResult::Draw},
        {"*", GameResult::None},
        {"", GameResult::None},
        {"   ", GameResult::None},
        {"1 - 0", GameResult::None},
        {"1-0 x", GameResult::None},
        {"½-½", GameResult::None},
    };
    // The tag is printed in quotes so that a failing case with blanks can be told apart from the
    // others.
    for (const auto& [tag, reading] : cases)
        EXPECT_EQ(ReadResultTag(tag), reading) << '"' << tag << '"';
}

// Ten games give nine rows: the two ("A00", "a") games share one row, which Rows()[1] counts as 2.
// Keys compare as raw bytes, ECO first: the empty key sorts first, "A00" before "A00x", upper case
// before lower case ("B" before "a"), and bytes of 0x80 and above after every ASCII byte, so
// "A00/z" precedes the opening that starts with such a byte.
TEST_F(StatisticsTest, OpeningRowsAreOrderedByEcoThenOpeningByteByByte)
{
    Add({{"A00x", "a", "p", "q", "*"},
         {"A00", "b", "p", "q", "*"},
         {"\xC3\x84", "a", "p", "q", "*"},
         {"A00", "a", "p", "q", "*"},
         {"a", "x", "p", "q", "*"},
         {"B", "a", "p", "q", "*"},
         {"", "", "p", "q", "*"},
         {"A00", "\xE9t\xE9", "p", "q", "*"},
         {"A00", "z", "p", "q", "*"},
         {"A00", "a", "p", "q", "*"}});
    OpeningsStatistics stats;
    stats.Build(games);
    Lines keys;
    for (const SOpening* row : stats.Rows())
        keys.push_back(row->ECO + "/" + row->Opening);
    EXPECT_EQ(keys, (Lines{"/", "A00/a", "A00/b", "A00/z", "A00/\xE9t\xE9", "A00x/a", "B/a", "a/x", "\xC3\x84/a"}));
    EXPECT_EQ(stats.Rows()[1]->games, 2);
}

TEST_F(StatisticsTest, CountsAndScoresFollowTheResultTag)
{
    Add({{"A1", "Won by Black", "b1", "w1", "1-0"},
         {"A1", "Won by Black", "b1", "w2", "1/2-1/2"},
         {"A2", "Won by White", "b2", "w1", "0-1"},
         {"A2", "Won by White", "b2", "w1", " 1/2-1/2 "},
         {"A3", "Open", "b3", "w3", "*"},
         {"A3", "Open", "b3", "w3", ""},
         {"A4", "Mixed", "w3", "b3", "1-0"},
         {"A4", "Mixed", "w3", "b3", "unknown"}});
    OpeningsStatistics openings;
    openings.Build(games);
    // Opening columns are number, ECO, opening, games, the average of White's points over the
    // games with a result, and the games without one. A1: a Black win (0) and a draw (0.5) give
    // 0.25; A3 has no result at all, so its score cell is empty and its last cell 2; A4: a Black
    // win and "unknown" give 0.00 over one game and 1 without a result.
    EXPECT_EQ(Openings(openings), (Lines{"1|A1|Won by Black|2|0.25|0", "2|A2|Won by White|2|0.75|0",
                                         "3|A3|Open|2||2", "4|A4|Mixed|2|0.00|1"}));
    PlayerStatistics players;
    players.Build(games);
    // Player columns are number, name, games as White, games as Black, score as White, score as
    // Black, and games without a result. b3 plays Black in both A3 games and White in both A4
    // games: 0.00 as White over the one scored game, no Black score, and three games without a
    // result.
    EXPECT_EQ(Players(players), (Lines{"1|b1|0|2||0.75|0", "2|b2|0|2||0.25|0", "3|b3|2|2|0.00||3",
                                       "4|w1|3|0|0.50||0", "5|w2|1|0|0.50||0", "6|w3|2|2||1.00|3"}));
}

TEST_F(StatisticsTest, SelfGamesAndEmptyNamesMakeTheirRows)
{
    Add({{"", "", "Solo", "Solo", "1-0"},
         {"", "", "", "Lone White", "0-1"},
         {"", "", "", "", "1-0"},
         {"", "", "Lone Black", "", "*"}});
    PlayerStatistics players;
    players.Build(games);
    // A game with the same name on both sides makes a row for that name but counts for neither
    // side: "Solo" shows zeros, and the both-empty game adds nothing to the "" row, whose counts
    // come from the Lone Black game (White empty) and the Lone White game (Black empty). The empty
    // name sorts first.
    EXPECT_EQ(Players(players), (Lines{"1||1|1||0.00|1", "2|Lone Black|0|1|||1", "3|Lone White|1|0|1.00||0",
                                       "4|Solo|0|0|||0"}));
}

TEST_F(StatisticsTest, RecountKeepsTheRowsAndCountsTheGamesLeft)
{
    Add({{"A", "X", "b1", "w1", "1-0"},
         {"A", "", "b1", "w2", "0-1"},
         {"", "", "b2", "w1", "1/2-1/2"},
         {"B", "X", "b2", "w2", "*"},
         {"A", "", "b3", "b3", "1-0"}});
    OpeningsStatistics openings;
    PlayerStatistics players;
    openings.Build(games);
    players.Build(games);
    // A Recount over the same games must reproduce exactly what Build made.
    const Lines builtOpenings = Openings(openings), builtPlayers = Players(players);
    openings.Recount(games);
    players.Recount(games);
    EXPECT_EQ(Openings(openings), builtOpenings);
    EXPECT_EQ(Players(players), builtPlayers);

    // Three games go; the rows of (A, "") and (B, X) stay with nothing counted.
    const SOpening* emptyOpening = openings.Rows()[1];
    ASSERT_EQ(emptyOpening->ECO + "/" + emptyOpening->Opening, "A/");
    // Erasing index 3 twice removes the fourth game and then the fifth, which has slid down;
    // erasing index 1 then removes the second, leaving the first and third games.
    games.erase(games.begin() + 3);
    games.erase(games.begin() + 3);
    games.erase(games.begin() + 1);
    openings.Recount(games);
    players.Recount(games);
    // Rows left with no games keep their place, with 0 games and empty scores; ("", "") now holds
    // only the draw, 0.50, and (A, X) only the Black win, 0.00.
    EXPECT_EQ(Openings(openings), (Lines{"1|||1|0.50|0", "2|A||0||0", "3|A|X|1|0.00|0", "4|B|X|0||0"}));
    // w1 keeps its White games from the first and third entries, 0 and 0.5, averaging 0.25; b3
    // stays as a row though its only game, a self game, is gone.
    EXPECT_EQ(Players(players), (Lines{"1|b1|0|1||1.00|0", "2|b2|0|1||0.50|0", "3|b3|0|0|||0",
                                       "4|w1|2|0|0.25||0", "5|w2|0|0|||0"}));
    // The same row object, not an equal new one: Recount updates the rows in place.
    EXPECT_EQ(openings.Rows()[1], emptyOpening);
}

TEST_F(StatisticsTest, ErasingOrKeepingOpeningRowsMatchesTheWholePair)
{
    Add({{"A", "X", "p", "q", "*"}, {"B", "X", "p", "q", "*"}, {"A", "Y", "p", "q", "*"},
         {"", "", "p", "q", "*"},   {"A", "X", "p", "q", "*"}, {"B", "", "p", "q", "*"}});
    OpeningsStatistics openings;
    openings.Build(games);
    // Finds a row by its exact pair, or null when there is none.
    auto row = [&](const char* eco, const char* opening) -> const SOpening* {
        for (const SOpening* r : openings.Rows())
            if (r->ECO == eco && r->Opening == opening)
                return r;
        return nullptr;
    };
    struct Case {
        std::vector<const SOpening*> rows;
        bool keep;
        std::string marks;
    };
    games[2]->SetMarked(true); // left over from an earlier command
    // keep false marks the games of the given rows, keep true the games of no given row, and every
    // other game ends unmarked, so the third game's earlier mark never shows through. Rows match
    // on ECO and opening together: ("", "") covers only the fourth game, not (B, ""), and (B, "")
    // with keep leaves only the sixth game unmarked.
    for (const Case& c : {Case{{row("A", "X")}, false, "100010"}, Case{{row("A", "X")}, true, "011101"},
                          Case{{row("B", "X")}, false, "010000"}, Case{{row("B", "X")}, true, "101111"},
                          Case{{row("A", "X"), row("B", "X")}, false, "110010"},
                          Case{{row("A", "X"), row("B", "X")}, true, "001101"},
                          Case{{row("", "")}, false, "000100"}, Case{{row("B", "")}, true, "111110"}}) {
        const int count = MarkCoveredGames(games, GameCover::OfOpenings(c.rows), c.keep);
        std::string marks;
        for (const auto& game : games)
            marks += game->IsMarked() ? '1' : '0';
        EXPECT_EQ(marks, c.marks) << c.rows.size() << " rows, keep " << c.keep;
        // The returned count is the number of games left marked.
        EXPECT_EQ(count, int(std::count(marks.begin(), marks.end(), '1')));
    }
}

TEST_F(StatisticsTest, PlayerRowsCoverTheirGamesOnEitherSide)
{
    Add({{"", "", "P", "Q", "*"}, {"", "", "Q", "R", "*"}, {"", "", "", "", "*"}, {"", "", "", "P", "*"},
         {"", "", "R", "R", "*"}});
    PlayerStatistics players;
    players.Build(games);
    // A name without a row adds nothing to the rows; every name used here has one.
    auto marks = [&](std::vector<const char*> names, bool keep) {
        std::vector<const SPlayer*> rows;
        for (const char* name : names)
            for (const SPlayer* r : players.Rows())
                if (r->name == name)
                    rows.push_back(r);
        MarkCoveredGames(games, GameCover::OfPlayers(rows), keep);
        std::string text;
        for (const auto& game : games)
            text += game->IsMarked() ? '1' : '0';
        return text;
    };
    EXPECT_EQ(marks({"P"}, false), "10010");
    EXPECT_EQ(marks({"P"}, true), "01101");
    // The R against R game is covered by R, though the player statistics count neither side of it.
    EXPECT_EQ(marks({"Q", "R"}, false), "11001");
    EXPECT_EQ(marks({""}, false), "00010"); // the game with no names belongs to nobody
}

// d is how far the selected rows move; it is cut so the block stops once its first row reaches the
// top or its last row the bottom, and the rows keep their distances, so {0, 2} moving up does
// nothing rather than closing the gap.
TEST(RowMovesTest, SelectedRowsMoveTogetherAndStopAtTheEnds)
{
    struct Case {
        int rows;
        std::vector<int> selected;
        int d;
        std::string after; // the rows "abcdef..." afterwards
    };
    const Case cases[] = {
        {5, {2, 4}, -5, "caebd"},  // Alt+Home: the first selected row reaches the top
        {5, {0, 2}, -5, "abcde"},  // already at the top: nothing moves
        {5, {0, 2}, -1, "abcde"},
        {5, {1, 3}, -1, "badce"},
        {5, {1, 3}, +1, "acbed"},
        {5, {1, 3}, +5, "acbed"},  // Alt+End: the last selected row reaches the bottom
        {5, {4}, +1, "abcde"},
        {5, {2}, -3, "cabde"},     // Page Up cut to the rows there are
        {3, {0, 1, 2}, -1, "abc"}, // every row selected
        {3, {}, 1, "abc"},
    };
    for (const Case& c : cases) {
        std::string rows;
        for (int i = 0; i < c.rows; ++i)
            rows += char('a' + i);
        std::vector<char> list(rows.begin(), rows.end());
        // SelectedRowMoves gives (from, to) pairs and ApplyRowMoves applies them in order to the
        // list as it stands: for {2, 4} and -5, c goes from 2 to 0 (cabde), then e from 4 to 2
        // (caebd).
        ApplyRowMoves(list, SelectedRowMoves(c.rows, c.selected, c.d));
        EXPECT_EQ(std::string(list.begin(), list.end()), c.after) << c.rows << " rows, d " << c.d;
    }
    // The moves are listed top first, each with the row's index at that point: e is still at 4
    // after c has moved above it.
    const auto moves = SelectedRowMoves(5, {2, 4}, -5);
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{2, 0}, {4, 2}}));
}

} // namespace
