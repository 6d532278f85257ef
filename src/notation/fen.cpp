/*
 * Converts between a board and FEN text. BoardToFEN writes the placement row by row, and FENOfNode
 * adds the side to move, fixed "- - 0" fields and a move number found by walking back through the
 * tree. CheckFEN must pass before ReadFEN builds a board: it checks the placement and reads the
 * fields after it, and its fatal flag means nothing is changed. ReadFEN then reads the placement
 * again into a board and stores the result either in a given target or as the current node's
 * composition.
 */
#include "notation/fen.h"

#include "foundation/ascii.h"
#include "game/annotations.h"
#include "game/fen_extras.h"
#include "game/game_model.h"
#include "game/grid_frame.h"

#include <algorithm>
#include <cstdio>

namespace {

// One row of the two-way lookup that LetterOf and PieceOfLetter search linearly.
struct PieceLetter {
    char letter;
    std::uint8_t piece;
};

constexpr PieceLetter PieceLetters[] = {
    {'p', 5}, {'P', 6}, {'K', 130}, {'k', 129}, {'q', 65}, {'r', 33},
    {'n', 9}, {'b', 17}, {'Q', 66}, {'R', 34}, {'N', 10}, {'B', 18},
};

// Move numbers and square counts are kept far from the integer limits.
constexpr int MaxMoveNumber = 100000;
// Caps a row's square count in CheckFEN, so that long digit runs cannot overflow the running
// total.
constexpr int MaxRowCount = 100000;

char LetterOf(std::uint8_t piece)
{
    for (const auto& entry : PieceLetters)
        if (entry.piece == piece)
            return entry.letter;
    // A piece with no letter writes nothing, though it still ends the empty run before it.
    return 0;
}

int PieceOfLetter(char letter)
{
    for (const auto& entry : PieceLetters)
        if (entry.letter == letter)
            return entry.piece;
    // A negative result lets ReadFEN skip '/', '\\' and unknown letters without taking a square.
    return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsPlacementChar(char c)
{
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '/' || c == '\\';
}

// A run of digits read as a number that stops growing past `limit`: a
// run longer than any board row cannot overflow.
int ReadDigitRun(const std::string& text, std::size_t& i, int limit)
{
    int value = 0;
    for (; i < text.size() && IsAsciiDigit(text[i]); ++i)
        value = value > limit ? value : value * 10 + (text[i] - '0');
    return value > limit ? limit + 1 : value;
}

void SkipBlanks(const std::string& text, std::size_t& i)
{
    while (i < text.size() && IsBlank(text[i]))
        ++i;
}

int ReadNumberWord(const std::string& text, std::size_t& i, int fallback, int lowest)
{
    SkipBlanks(text, i);
    if (i >= text.size())
        return fallback;
    // Digits are read only at the word's start: "12x" gives 12, and "x" gives 0, which is then
    // raised to `lowest`. An empty remainder gives `fallback`.
    const int value = std::min(ReadDigitRun(text, i, MaxMoveNumber), MaxMoveNumber);
    while (i < text.size() && !IsBlank(text[i]))
        ++i;
    return std::max(value, lowest);
}

std::string Format(const char* format, int a, int b = 0)
{
    char buffer[96];
    // A message longer than the buffer is cut short rather than overrun.
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

} // namespace

std::string BoardToFEN(const Board& board)
{
    std::string text;
    for (int row = 0; row < n; ++row) {
        int empty = 0;
        for (int column = 0; column < n; ++column) {
            const std::uint8_t piece = board[SquareIndex(column, row)];
            if (piece == 0) {
                ++empty;
                continue;
            }
            // An empty run is written only when a piece or the row's end closes it.
            if (empty)
                text += std::to_string(empty);
            empty = 0;
            if (char letter = LetterOf(piece))
                text += letter;
        }
        if (empty)
            text += std::to_string(empty);
        if (row < n - 1)
            text += '/';
    }
    return text;
}

std::string FENOfNode(const SGridFrame& game, const SMoveNode* node, const Board& board)
{
    if (!node)
        return "";
    GameModel& model = game.Model();
    std::string text = BoardToFEN(board);
    if (const FENExtras* composed = GetComposition(model, node)) {
        // A composed node takes its side and number as stored, not from the moves before it.
        text += composed->sideToMove == Side::Black ? " b" : " w";
        text += " - - 0 " + std::to_string(composed->fullMove);
        return text;
    }
    text += WhiteMoved(node) ? " b" : " w";
    int fullMove = 1;
    // The walk counts each White move that has a predecessor. It stops at the nearest composition
    // and adds that composition's number minus one.
    for (const SMoveNode* at = node; at; at = at->Prev()) {
        if (const FENExtras* composed = GetComposition(model, at)) {
            fullMove += composed->fullMove - 1;
            break;
        }
        if (at->Prev() && WhiteMoved(at))
            ++fullMove;
    }
    text += " - - 0 " + std::to_string(fullMove);
    return text;
}

bool RootNeedsFEN(const SGridFrame& game, const Board& rootBoard)
{
    Board start;
    game.GetStartBoard(start);
    if (rootBoard != start)
        return true;
    const FENExtras* composed = GetComposition(game.Model(), game.Root());
    // Black to move at move 1 counts as the default here, so a composition with those values on
    // the start layout needs no FN.
    return composed && (composed->sideToMove != Side::Black || composed->fullMove != 1);
}

void GetFEN(const SGridFrame& game, std::string& text)
{
    Board board;
    PositionAtNode(game, game.Current(), board);
    text = FENOfNode(game, game.Current(), board);
}

FENResult CheckFEN(const std::string& text, FENExtras& extras)
{
    FENResult result;
    auto unusable = [&result](std::string text) {
        result.good = false;
        result.fatal = true;
        result.message = std::move(text);
        return result;
    };
    std::size_t end = 0;
    int rows = 1;
    // The placement ends at the first character that is not a letter, digit or separator. The row
    // count is the number of separators plus one.
    for (; end < text.size() && IsPlacementChar(text[end]); ++end)
        if (text[end] == '/' || text[end] == '\\')
            ++rows;
    if (rows != n) {
        return unusable(Format("Program has counted %d FEN lines.  Should be %d.", rows, n));
    }

    int count = 0;
    // Every row must total exactly n squares. Only K, P and p are accepted as pieces in this
    // check.
    for (std::size_t i = 0; i < end;) {
        const char c = text[i];
        if (c == '/' || c == '\\') {
            if (count != n) {
                return unusable(Format("Program has counted %d inside a line.\r\nShould be %d.", count, n));
            }
            count = 0;
            ++i;
        } else if (IsAsciiDigit(c)) {
            // The digit run is capped at n+1, so any larger count still reads as wrong.
            count = std::min(count + ReadDigitRun(text, i, n), MaxRowCount);
        } else if (c == 'K' || c == 'P' || c == 'p') {
            count = std::min(count + 1, MaxRowCount);
            ++i;
        } else {
            return unusable(std::string("FEN string contains invalid character '") + c + "'");
        }
    }
    if (count != n) {
        return unusable(Format("Program has counted %d inside a line.\r\nShould be %d.", count, n));
    }

    // A non-fatal fault keeps only the first message and lets reading continue.
    auto fault = [&result](const std::string& text) {
        if (result.good)
            result.message = text;
        result.good = false;
    };

    std::size_t i = end;
    extras.sideToMove = Side::White;
    SkipBlanks(text, i);
    // A missing side field leaves White. Any letter other than b or w is fatal, and a second
    // letter is only a fault.
    for (bool first = true; i < text.size() && !IsBlank(text[i]); ++i, first = false) {
        const char c = text[i];
        if (c != 'b' && c != 'w') {
            return unusable(std::string("Invalid whose go parameter '") + c + "'");
        }
        if (!first)
            fault("Invalid whose go parameter");
        else
            extras.sideToMove = c == 'b' ? Side::Black : Side::White;
    }

    SkipBlanks(text, i);
    // The castling field may hold only dashes.
    for (; i < text.size() && !IsBlank(text[i]); ++i)
        if (text[i] != '-')
            fault(std::string("Invalid castling parameter '") + text[i] + "'");

    SkipBlanks(text, i);
    extras.enPassant = {};
    // Only the first two en-passant characters are kept.
    for (int k = 0; i < text.size() && !IsBlank(text[i]); ++i, ++k) {
        if (k < 2)
            extras.enPassant[k] = text[i];
        else
            fault("The FEN en-passant string has too many characters");
    }

    extras.halfMove = ReadNumberWord(text, i, 0, 0);
    extras.fullMove = ReadNumberWord(text, i, 1, 1);
    return result;
}

FENResult ReadFEN(SGridFrame& game, const std::string& text, FENExtras* target)
{
    FENExtras read;
    FENResult result = CheckFEN(text, read);
    if (result.fatal)
        return result;
    result.side = read.sideToMove;

    // The placement is read again from the text's start, stopping when the board is full.
    read.board.fill(0);
    int square = 0;
    for (std::size_t i = 0; i < text.size() && square < SquareCount;) {
        const char c = text[i];
        if (IsAsciiDigit(c)) {
            for (int run = ReadDigitRun(text, i, n); run > 0 && square < SquareCount; --run)
                read.board[square++] = 0;
        } else {
            if (const int piece = PieceOfLetter(c); piece >= 0)
                read.board[square++] = std::uint8_t(piece);
            ++i;
        }
    }

    if (!target) {
        // One composed position per node: a second read replaces the first.
        StoreComposition(game.Model(), game.Current(), read);
        result.extras = GetComposition(game.Model(), game.Current());
    } else {
        // The target keeps its own castling, since the read never fills that field.
        read.castling = target->castling;
        *target = read;
        result.extras = target;
    }
    return result;
}
