#include "game/annotations.h"
#include "game/fen_extras.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/tree_invariants.h"

#include <cstring>

namespace {

// A flip mirrors top to bottom; a quarter turn goes clockwise, the top-left
// corner to the top-right.
int TransformSquare(int square, bool flip)
{
    const int x = ColumnOf(square), y = RowOf(square);
    return flip ? SquareIndex(x, n - 1 - y) : SquareIndex(n - 1 - y, x);
}

void TransformBoard(std::uint8_t* board, bool flip)
{
    Board old;
    std::memcpy(old.data(), board, SquareCount);
    for (int square = 0; square < SquareCount; ++square)
        board[TransformSquare(square, flip)] = old[square];
}

void TransformCaptureLetters(std::string& captures, bool flip)
{
    for (std::size_t i = 0; i + 1 < captures.size(); i += 2) {
        const char column = captures[i], row = captures[i + 1];
        if (flip) {
            captures[i + 1] = char('a' + (n - 1) - (row - 'a'));
        } else {
            captures[i] = row;
            captures[i + 1] = char('a' + (n - 1) - (column - 'a'));
        }
    }
}

} // namespace

void SGridFrame::TransformAllLines(bool flip)
{
    const TreeCheckOnExit check(*this);
    for (auto* record : model->LineIndex.ValuesUnder(id)) {
        for (SMoveNode* node = record->first; node; node = node->Next()) {
            if (node->from < SquareCount && node->to < SquareCount) {
                node->to = std::uint8_t(TransformSquare(node->to, flip));
                node->from = std::uint8_t(TransformSquare(node->from, flip));
            }
            if (IsBoardNode(node))
                TransformBoard(NodeBoardBytes(node), flip);
            if (FENExtras* composed = GetComposition(*model, node))
                TransformBoard(composed->board.data(), flip);
            std::string captures;
            if (GetCaptureList(*model, node, captures)) {
                TransformCaptureLetters(captures, flip);
                ReplaceCaptureList(*model, node, captures);
            }
        }
    }
    // A label names its move's squares, which have just moved.
    RelabelBookmarks();
    stateFlags |= StateTreeChanged;
}

void SGridFrame::FlipAllLines() { TransformAllLines(true); }

void SGridFrame::RotateAllLines() { TransformAllLines(false); }

bool FirstMoveOrientation(const SMoveNode* first, bool& flip, int& quarterTurns)
{
    flip = false;
    quarterTurns = 0;
    // A composition or a null move says nothing about the board's orientation.
    if (!first || IsNullMove(first) || (first->marks & MarkComposition))
        return false;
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
    return flip || quarterTurns;
}

bool SGridFrame::NormaliseOrientation()
{
    bool flip;
    int quarterTurns;
    if (!root || !FirstMoveOrientation(root->Next(), flip, quarterTurns))
        return false;
    if (flip)
        FlipAllLines();
    for (int i = 0; i < quarterTurns; ++i)
        RotateAllLines();
    return true;
}
