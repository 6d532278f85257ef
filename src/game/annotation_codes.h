#pragma once

#include <cstdint>
#include <string_view>

// The small codes a node carries beside its comment, and the one table of
// texts of each. Their numbers are what the node indexes keep and what the
// choice lists give (0 is none). Black (the attackers) moves first and takes
// the first player's side of the texts: "1-0" is a Black win.

// The result mark: the game ended after the node's move.
enum class GameResult : std::uint8_t { None = 0, WhiteWins = 1, BlackWins = 2, Draw = 3 };

struct ResultTexts {
    GameResult result;
    std::string_view score;      // the PGN result, ECH's RS[] value and the Result tag
    std::string_view brief;      // after a move inside a variation of the document layout
    std::string_view choiceName; // its line in the choice list
};

inline constexpr ResultTexts ResultTable[] = {
    {GameResult::WhiteWins, "0-1", "0-1", "WHITE WIN"},
    {GameResult::BlackWins, "1-0", "1-0", "BLACK WIN"},
    {GameResult::Draw, "1/2-1/2", "draw", "DRAWN GAME"},
};

// The result a stored number names; None for 0 and for a number that names none.
GameResult ResultOfCode(int code);
// The texts of a result; null for None.
const ResultTexts* TextsOf(GameResult result);
// The result whose score the text is exactly; None for any other text.
GameResult ResultOfScore(std::string_view text);
// The result whose score the text begins with; None when it begins with none.
GameResult ResultAtStartOf(std::string_view text);
