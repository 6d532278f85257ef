/*
 * Tests ApplyCaptureList, which rewrites a capture text into letter pairs and empties the squares
 * they name on a board. Digits after a column letter are read as a row number from 1 to 26 and
 * stored as the row letter. A pair whose row falls outside that range is dropped. A trailing
 * letter without a partner is kept but empties nothing. Each test fills the board with one kind of
 * man, so any emptied square shows when the drawn boards are compared.
 */
#include "rules/ulmar.h"
#include "ascii_board.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ApplyCaptureList, NormalisesTheTextAndEmptiesTheSquaresItNames)
{
    // Forty nines make a row number far past 26 and far past any int, yet the pair must simply be
    // dropped.
    const std::string longRun(40, '9');
    const struct {
        std::string text;
        std::string stored;
        std::string emptied; // pairs off this build's board are left out when checking
    } cases[] = {
        {"c3d4", "ccdd", "ccdd"},
        {"ccdd", "ccdd", "ccdd"},
        {"", "", ""},
        {"3c", "cc", "cc"},
        {"c03", "cc", "cc"},
        {"c10", "cj", "cj"},
        {"a1k11", "aakk", "aakk"},
        {"c26d4", "czdd", "dd"},
        // A row outside 1..26 names no letter: its pair is dropped, the rest keeps its pairing.
        {"c0d4", "dd", "dd"},
        {"c27d4", "dd", "dd"},
        {"c" + longRun + "d4", "dd", "dd"},
        {"c0d4e5", "ddee", "ddee"},
        {"c3d0", "cc", "cc"},
        {"0", "", ""},
        {"00c3", "c", ""},
        // A last letter without a partner stays in the text but empties nothing.
        {"c3d", "ccd", "cc"},
        {"ccd", "ccd", "cc"},
        {"zz", "zz", ""},
        {"c3zz", "cczz", "cc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        Board board;
        board.fill(AttackerMan);
        std::string text = c.text;
        ApplyCaptureList(board, text);
        EXPECT_EQ(text, c.stored);

        Board expected;
        expected.fill(AttackerMan);
        // Only pairs naming a square on this board are emptied in the expected board, so "cj" or
        // "kk" empty nothing on a smaller board.
        for (std::size_t i = 0; i + 1 < c.emptied.size(); i += 2) {
            const int square = SquareOfLetters(c.emptied[i], c.emptied[i + 1]);
            if (square >= 0)
                expected[square] = 0;
        }
        EXPECT_EQ(ascii::Draw(board), ascii::Draw(expected));
        // No digits or other bytes stay in the stored text.
        for (char letter : text)
            EXPECT_TRUE(letter >= 'a' && letter <= 'z') << "stored byte " << int(letter);
    }
}

TEST(ApplyCaptureList, StoredTextGivesTheSameBoardAgain)
{
    Board first;
    first.fill(DefenderMan);
    // Mixed forms plus a row-0 pair to drop; applying the stored result again must keep the text
    // and empty the same squares.
    std::string text = "b2c03x0f6";
    ApplyCaptureList(first, text);
    Board second;
    second.fill(DefenderMan);
    std::string again = text;
    ApplyCaptureList(second, again);
    EXPECT_EQ(again, text);
    EXPECT_EQ(second, first);
}

TEST(ApplyCaptureList, TheCcSquare)
{
    Board board;
    board.fill(DefenderMan);
    std::string text = "cc";
    ApplyCaptureList(board, text);
    for (int square = 0; square < SquareCount; ++square)
        EXPECT_EQ(board[square] == 0, square == (n - 3) * n + 2) << square;
    if constexpr (n == 11) {
        EXPECT_EQ(board[90], 0);
    }
}

TEST(MissingPieces, AfterACaptureListFromAFile)
{
    const SUlmar rules;
    Board board = rules.startLayout;
    int attacker = 0;
    // The first attacker man in index order in the start layout.
    while (board[attacker] != AttackerMan)
        ++attacker;
    // The test expects the throne's piece to count as one missing defender and this attacker as
    // one missing attacker.
    std::string text = SquareLetters(ThroneSquare) + SquareLetters(attacker);
    ApplyCaptureList(board, text);
    const MissingPieceCounts missing = rules.CountMissingPieces(board);
    EXPECT_EQ(missing.defenders, 1);
    EXPECT_EQ(missing.attackers, 1);
}

} // namespace
