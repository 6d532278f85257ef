#pragma once

// Game texts made for the reader benchmarks without building a game first: a
// main line of legal moves that shuffles one attacker and one defender back
// and forth (the position repeats, so the line can be of any length), with a
// legal alternative at every node; and collections read as the editor reads
// them (every game in full, or the first in full and the rest header-only).

#include "foundation/reporter.h"
#include "game/annotations.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "gamefile/game_split.h"
#include "rules/board.h"
#include "support/quiet_doubles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench_texts {

struct Step {
    int from, to;
};

inline std::string PGNSquare(int square) { return SquareName(ColumnOf(square), RowOf(square)); }

// "B[didg]": row letters count from the bottom row.
inline std::string ECHMove(Side side, const Step& step)
{
    std::string text = side == Side::Black ? "B[" : "W[";
    for (int square : {step.from, step.to}) {
        text += char('a' + ColumnOf(square));
        text += char('a' + (n - 1 - RowOf(square)));
    }
    return text + "]";
}

inline std::string PGNMove(const Step& step) { return PGNSquare(step.from) + "-" + PGNSquare(step.to); }

// The four plies of the shuffle (Black out, White out, Black back, White back),
// each with an alternative of the same piece one square further, all legal and
// none taking anything in the build's start layout.
class Shuffle {
public:
    Shuffle()
    {
        QuietReporter reporter;
        GameModel model{reporter};
        SGridFrame game{model};
        game.Rules().GetVariantTagName(variant);
        Board start;
        game.GetStartBoard(start);
        for (Side side : {Side::Black, Side::White}) {
            if (!FindPiece(game, start, side))
                throw std::runtime_error("no shuffling piece in the start layout");
        }
        Board board = start;
        for (int ply = 0; ply < 4; ++ply) {
            const Piece& piece = pieces_[ply % 2];
            const bool out = ply < 2;
            main_[ply] = {out ? piece.home : piece.out, out ? piece.out : piece.home};
            alternative_[ply] = {main_[ply].from, piece.further};
            for (const Step& step : {main_[ply], alternative_[ply]}) {
                Board after = board;
                if (!game.IsLegalMove(board, ColumnOf(step.from), RowOf(step.from), ColumnOf(step.to), RowOf(step.to)))
                    throw std::runtime_error("the shuffle holds an illegal move");
                after[step.to] = after[step.from];
                after[step.from] = 0;
                std::string captures;
                if (game.Rules().FindCaptures(after, ColumnOf(step.to), RowOf(step.to), captures) != 0)
                    throw std::runtime_error("the shuffle takes a piece");
            }
            board[main_[ply].to] = board[main_[ply].from];
            board[main_[ply].from] = 0;
        }
    }

    Side SideOf(long ply) const { return ply % 2 == 0 ? Side::Black : Side::White; }
    const Step& Main(long ply) const { return main_[ply % 4]; }
    const Step& Alternative(long ply) const { return alternative_[ply % 4]; }

    // "12." before a Black move, "12..." before a White one.
    static std::string Number(long ply) { return std::to_string(ply / 2 + 1) + (ply % 2 == 0 ? "." : "..."); }

    std::string variant;

private:
    struct Piece {
        int home = 0, out = 0, further = 0;
    };

    // A man of the side (not the king) with two empty squares in a row beside it,
    // far enough from every other piece that none of the moves takes anything.
    bool FindPiece(const SGridFrame& game, const Board& start, Side side)
    {
        static constexpr int Steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (int square = 0; square < SquareCount; ++square) {
            if (!OfSide(start[square], side) || (start[square] & PieceKing))
                continue;
            for (const auto& step : Steps) {
                const int c = ColumnOf(square), r = RowOf(square);
                if (!OnBoard(c + 2 * step[0], r + 2 * step[1]))
                    continue;
                const int out = SquareIndex(c + step[0], r + step[1]);
                const int further = SquareIndex(c + 2 * step[0], r + 2 * step[1]);
                if (start[out] || start[further] || !game.IsLegalMove(start, c, r, ColumnOf(further), RowOf(further)))
                    continue;
                if (side == Side::White && Near(square, pieces_[0]))
                    continue;
                Piece& piece = pieces_[side == Side::Black ? 0 : 1];
                piece = {square, out, further};
                if (Quiet(game, start, side))
                    return true;
            }
        }
        return false;
    }

    static bool Near(int square, const Piece& other)
    {
        for (int s : {other.home, other.out, other.further})
            if (std::abs(ColumnOf(s) - ColumnOf(square)) + std::abs(RowOf(s) - RowOf(square)) <= 2)
                return true;
        return false;
    }

    // A move of the piece to any of its three squares takes nothing.
    bool Quiet(const SGridFrame& game, const Board& start, Side side) const
    {
        const Piece& piece = pieces_[side == Side::Black ? 0 : 1];
        const int squares[3] = {piece.home, piece.out, piece.further};
        for (int to : squares) {
            Board board = start;
            const std::uint8_t man = board[piece.home];
            board[piece.home] = 0;
            board[to] = man;
            std::string captures;
            if (game.Rules().FindCaptures(board, ColumnOf(to), RowOf(to), captures) != 0)
                return false;
        }
        return true;
    }

    Piece pieces_[2];
    Step main_[4]{}, alternative_[4]{};
};

inline const Shuffle& TheShuffle()
{
    static const Shuffle shuffle;
    return shuffle;
}

inline std::string PGNHeader(const std::string& event)
{
    return "[Event \"" + event + "\"]\r\n[Variant \"" + TheShuffle().variant + "\"]\r\n\r\n";
}

inline std::string ECHHeader() { return "(\r\nGM[" + TheShuffle().variant + "]\r\nSZ[" + std::to_string(n) + "]\r\n\r\n"; }

// One model per round with the games read into it; the games go first.
struct ReadCollection {
    QuietReporter reporter;
    GameModel model{reporter};
    std::vector<std::unique_ptr<SGridFrame>> games;

    ~ReadCollection() { games.clear(); }

    // `lazy`: the first game in full and the others header-only, as a load reads them.
    std::size_t Read(const std::string& text, bool ech, bool lazy = false)
    {
        SplitGames read = SplitIntoGames(model, text, ech ? FormatECH : FormatPGN, ech ? "bench.ech" : "bench.pgn",
                                         lazy ? GameSplit::Lazy : GameSplit::Whole);
        for (auto& game : read.games)
            games.push_back(std::move(game));
        return games.size();
    }

    std::size_t Errors() const { return model.ErrorList.Texts().size(); }
};

// Nodes of a game, all lines: for the counters that show what a reader kept.
inline std::size_t NodeCount(const SGridFrame& game)
{
    std::size_t count = 0;
    std::vector<const SMoveNode*> stack{game.Root()};
    while (!stack.empty()) {
        const SMoveNode* node = stack.back();
        stack.pop_back();
        for (; node; node = node->Next()) {
            ++count;
            if (node->flags & FlagJunction)
                for (SBranchDetails* record : game.Model().VariationIndex.ValuesUnder(node))
                    stack.push_back(record->first);
        }
    }
    return count;
}

} // namespace bench_texts
