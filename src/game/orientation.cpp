#include "game/annotations.h"
#include "game/fen_extras.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/tree_invariants.h"

#include <array>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

namespace {

// Where each square goes: SquareMap[from] is the square it turns into.
using SquareMap = std::array<std::uint8_t, SquareCount>;

// A flip mirrors top to bottom; a quarter turn goes clockwise, the top-left
// corner to the top-right. The flip comes first.
SquareMap TurnMap(bool flip, int quarterTurns)
{
    SquareMap map{};
    for (int square = 0; square < SquareCount; ++square) {
        int x = ColumnOf(square), y = RowOf(square);
        if (flip)
            y = n - 1 - y;
        for (int i = 0; i < quarterTurns; ++i)
            x = std::exchange(y, x), x = n - 1 - x;
        map[std::size_t(square)] = std::uint8_t(SquareIndex(x, y));
    }
    return map;
}

void TurnBoard(std::uint8_t* board, const SquareMap& map)
{
    Board old;
    std::memcpy(old.data(), board, SquareCount);
    for (int square = 0; square < SquareCount; ++square)
        board[map[std::size_t(square)]] = old[std::size_t(square)];
}

// A capture list names its squares by two letters each (SquareOfLetters).
void TurnCaptureLetters(std::span<char> captures, const SquareMap& map)
{
    for (std::size_t i = 0; i + 1 < captures.size(); i += 2) {
        const int square = SquareOfLetters(captures[i], captures[i + 1]);
        if (square < 0)
            continue;
        const int turned = map[std::size_t(square)];
        captures[i] = char('a' + ColumnOf(turned));
        captures[i + 1] = char('a' + (n - 1 - RowOf(turned)));
    }
}

// Turns the squares of every node of the lines in place; nothing is allocated.
void TurnLines(GameModel& model, const std::vector<SBranchDetails*>& records, const SquareMap& map)
{
    for (const SBranchDetails* record : records) {
        for (SMoveNode* node = record->first; node; node = node->Next()) {
            if (node->from < SquareCount && node->to < SquareCount) {
                node->to = map[node->to];
                node->from = map[node->from];
            }
            if (IsBoardNode(node))
                TurnBoard(NodeBoardBytes(node), map);
            if (FENExtras* composed = GetComposition(model, node))
                TurnBoard(composed->board.data(), map);
            TurnCaptureLetters(CaptureListLetters(model, node), map);
        }
    }
}

} // namespace

void SGridFrame::TurnAllLines(bool flip, int quarterTurns)
{
    const TreeCheckOnExit check(*this);
    const SquareMap map = TurnMap(flip, quarterTurns);
    // What needs memory comes before the first change or undoes it: an
    // allocation that fails leaves the game as it was.
    const std::vector<SBranchDetails*> records = model->LineIndex.ValuesUnder(id_);
    TurnLines(*model, records, map);
    MarkTreeChanged();
}

void SGridFrame::FlipAllLines() { TurnAllLines(true, 0); }

void SGridFrame::RotateAllLines() { TurnAllLines(false, 1); }

std::optional<SBoardTurn> FirstMoveOrientation(const SMoveNode* first)
{
    // A composition or a null move says nothing about the board's orientation.
    if (!first || IsNullMove(first) || (first->marks & MarkComposition))
        return std::nullopt;
    bool flip = false;
    int quarterTurns = 0;
    const int x = ColumnOf(first->from), y = RowOf(first->from);
    const int tx = ColumnOf(first->to), ty = RowOf(first->to);
    const int c = (n - 1) / 2;

    enum { Left, Top, Bottom, Right } region;
    if (x < n - 1 - y)
        region = x < y ? Left : Top;
    else
        region = x < y ? Bottom : Right;

    switch (region) {
    case Left:
        flip = y > c || (y == c && y < ty);
        quarterTurns = 3;
        break;
    case Right:
        flip = y < c || (y == c && ty < y);
        quarterTurns = 1;
        break;
    case Top:
        flip = x < c || (x == c && tx <= x);
        quarterTurns = flip ? 0 : 2;
        break;
    case Bottom:
        flip = x > c || (x == c && x < tx);
        quarterTurns = flip ? 2 : 0;
        break;
    }
    if (!flip && !quarterTurns)
        return std::nullopt;
    return SBoardTurn{flip, quarterTurns};
}

bool SGridFrame::NormaliseOrientation()
{
    const std::optional<SBoardTurn> turn = root_ ? FirstMoveOrientation(root_->Next()) : std::nullopt;
    if (!turn)
        return false;
    TurnAllLines(turn->flip, turn->quarterTurns);
    return true;
}
