#pragma once

#include <cstddef>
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

// The rating of a node's move.
enum class MoveRating : std::uint8_t { None = 0, Good, Brilliant, Bad, Blunder, Interesting, Dubious };

struct RatingTexts {
    MoveRating rating;
    std::string_view symbol;     // "!?": ECH's XG[] value and PGN's symbol; the move text puts a blank before it
    std::string_view pgnSymbol;  // as PGN writes the symbol
    std::string_view nag;        // PGN's numeric annotation
    std::string_view choiceName; // its line in the choice list
};

inline constexpr RatingTexts RatingTable[] = {
    {MoveRating::Good, "!", " ! ", "$1", "GOOD"},
    {MoveRating::Brilliant, "!!", " !!", "$3", "BRILLIANT"},
    {MoveRating::Bad, "?", " ? ", "$2", "BAD"},
    {MoveRating::Blunder, "??", " ??", "$4", "BLUNDER"},
    {MoveRating::Interesting, "!?", " !?", "$5", "INTERESTING"},
    {MoveRating::Dubious, "?!", " ?!", "$6", "DUBIOUS"},
};

// The positional assessment after a node's move, seen from Black.
enum class Assessment : std::uint8_t { None = 0, BlackClear, BlackSlight, Level, WhiteSlight, WhiteClear };

struct AssessmentTexts {
    Assessment assessment;
    std::string_view symbol;     // "+/=": ECH's XG[] value and PGN's symbol; the move text puts a blank before it
    std::string_view pgnSymbol;  // as PGN writes the symbol
    std::string_view nag;        // PGN's numeric annotation
    std::string_view alsoRead;   // another symbol (or NAG) the readers take for it
    std::string_view choiceName; // its line in the choice list
};

inline constexpr AssessmentTexts AssessmentTable[] = {
    {Assessment::BlackClear, "+/-", " +/- ", "$17", "+-", "BLACK ADVANTAGE, CLEAR"},
    {Assessment::BlackSlight, "+/=", " +/= ", "$15", "+=", "BLACK ADVANTAGE, SLIGHT"},
    {Assessment::Level, "=", " = ", "$11", "$12", "LEVEL POSITION"},
    {Assessment::WhiteSlight, "=/+", " =/+ ", "$14", "=+", "WHITE ADVANTAGE, SLIGHT"},
    {Assessment::WhiteClear, "-/+", " -/+ ", "$16", "-+", "WHITE ADVANTAGE, CLEAR"},
};

namespace annotation_codes_detail {

// Each table holds its codes 1, 2, 3 ... in order, so a code's row is found by its number.
template <class Row, std::size_t Rows>
constexpr const Row* RowOf(const Row (&table)[Rows], int number)
{
    return number >= 1 && std::size_t(number) <= Rows ? &table[number - 1] : nullptr;
}

} // namespace annotation_codes_detail

// The code a stored number names; None for 0 and for a number that names none.
MoveRating RatingOfCode(int code);
Assessment AssessmentOfCode(int code);
// The texts of a code; null for None.
constexpr const RatingTexts* TextsOf(MoveRating rating)
{
    return annotation_codes_detail::RowOf(RatingTable, int(rating));
}
constexpr const AssessmentTexts* TextsOf(Assessment assessment)
{
    return annotation_codes_detail::RowOf(AssessmentTable, int(assessment));
}

// The result a stored number names; None for 0 and for a number that names none.
GameResult ResultOfCode(int code);
// The texts of a result; null for None.
constexpr const ResultTexts* TextsOf(GameResult result)
{
    return annotation_codes_detail::RowOf(ResultTable, int(result));
}
// The result whose score the text is exactly; None for any other text.
GameResult ResultOfScore(std::string_view text);
// The result whose score the text begins with; None when it begins with none.
GameResult ResultAtStartOf(std::string_view text);
