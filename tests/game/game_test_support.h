#pragma once

// A fresh game model per test, games made in it, and moves entered the way the
// board clicks and the readers enter them. Squares are (column, row) with row 0
// at the top, written with n so that the tests run on every board size.

#include "game/annotations.h"
#include "game/fen_extras.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "support/drawn_board.h"
#include "game/tree_invariants.h"
#include "support/model_fixture.h"
#include "support/recording_reporter.h"
#include "support/short_square.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

constexpr int Centre = (n - 1) / 2;

// A board drawn one row a line ('A' attacker man, 'D' defender man, 'K' king,
// '.' empty), laid against the top-left corner; the rest of the board is empty.
inline Board DrawnBoard(std::string_view picture)
{
    return BoardFromPicture(picture, [](char c) -> std::uint8_t {
        return c == 'A' ? AttackerMan : c == 'D' ? DefenderMan : c == 'K' ? King : 0;
    });
}

// One move at the current node through SGridFrame::EnterMove, as a board click
// (its squares turned to the game's) or a reader hands it over, with the
// captures a text gives; `board` is what the call leaves behind. Without a
// side, the side to move moves.
inline MoveResult EnterMoveAt(SGridFrame& game, int from, int to, int type, Board& board, std::optional<Side> side = {},
                              std::string captures = {})
{
    const EnteredMove move{ColumnOf(from), RowOf(from), ColumnOf(to), RowOf(to), std::move(captures)};
    board = PositionAt(game, game.Current());
    return game.EnterMove(board, move, EntryType(type), side.value_or(SideAfter(game.Current())));
}

// The alternatives under a junction as VariationIndex gives them (newest first).
inline std::vector<SBranchDetails*> Alternatives(GameModel& model, const SMoveNode* junction)
{
    return model.VariationIndex.ValuesUnder(junction);
}

// The tree as text: each node "from>to", and right after a junction the lines
// that branch off it in brackets, newest first: "0>0 (3>4) 1>2" is a root
// whose continuation is 1>2 and whose alternative is 3>4.
inline std::string Shape(SGridFrame& game, const SMoveNode* from = nullptr)
{
    std::string text;
    for (const SMoveNode* node = from ? from : game.Root(); node; node = node->Next()) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(node->from) + '>' + std::to_string(node->to);
        if (node->flags & FlagJunction)
            for (const SBranchDetails* record : Alternatives(game.Model(), node))
                text += " (" + Shape(game, record->first) + ")";
    }
    return text;
}

// The nodes of the displayed line after the root.
inline std::vector<SMoveNode*> DisplayedLine(const SGridFrame& game)
{
    std::vector<SMoveNode*> line;
    for (SMoveNode* node = game.Root()->Next(); node; node = node->Next())
        line.push_back(node);
    return line;
}

// A reader positions itself at a node before a variation: the node becomes
// current, its line the current line record, that line's end the insertion point.
inline void ReaderAt(SGridFrame& game, SMoveNode* node)
{
    game.SetCurrent(node);
    game.StandAtLineEnd(game.FindLineRecord(node));
}

// The reader is done: the root line record is current again.
inline void ReaderDone(SGridFrame& game)
{
    game.StandAtLineEnd(game.RootLineRecord());
}

// A composed position after the current node, as the composer (user) or the
// ECH reader makes it.
inline SMoveNode* Compose(SGridFrame& game, const Board& position, Side sideToMove, int fullMove = 1, bool user = true)
{
    SMoveNode* node = game.EnterComposedPosition(user);
    if (!node)
        return nullptr;
    FENExtras extras;
    extras.board = position;
    extras.sideToMove = sideToMove;
    extras.fullMove = fullMove;
    StoreComposition(game.Model(), node, extras);
    SetSideAfter(node, sideToMove);
    game.MarkTreeChanged();
    return node;
}

class GameTest : public ModelFixture {
protected:
    // Whether the move was followed or entered; what became of it is kept in `entered`.
    bool Enter(SGridFrame& game, int from, int to, int type, std::optional<Side> side = {}, std::string captures = {})
    {
        entered = EnterMoveAt(game, from, to, type, board, side, std::move(captures));
        return entered.Taken();
    }

    std::vector<SBranchDetails*> Alternatives(const SMoveNode* junction) { return ::Alternatives(model, junction); }

    Board board{};
    MoveResult entered;
};

#define EXPECT_SOUND(game) EXPECT_THAT(Violations(game), ::testing::IsEmpty())
#define EXPECT_SOUND_READING(game) EXPECT_THAT(Violations(game, true), ::testing::IsEmpty())

// Moves that are legal from every build's start layout: Black's top attacker
// nearest the centre steps aside, and White's top defender steps aside.
struct OpeningSquares {
    int attackerRow; // row of the attacker just above the top defender in the centre column
    int BlackFrom() const { return Sq(Centre, attackerRow); }
    int WhiteFrom() const { return Sq(Centre, attackerRow + 1); }
    // A first move for each side: the attacker steps left, the defender below it steps right.
    int BlackTo() const { return Sq(Centre - 1, attackerRow); }
    int WhiteTo() const { return Sq(Centre + 1, attackerRow + 1); }
};

inline OpeningSquares Opening(const SGridFrame& game)
{
    Board start;
    game.GetStartBoard(start);
    int row = 0;
    while (start[Sq(Centre, row + 1)] != DefenderMan)
        ++row;
    return {row};
}

// A fresh game with the squares of a legal opening move for each side.
class OpeningGameTest : public GameTest {
protected:
    void SetUp() override
    {
        game = &NewGame();
        opening = Opening(*game);
        blackFrom = opening.BlackFrom();
        blackTo = opening.BlackTo();
        whiteFrom = opening.WhiteFrom();
        whiteTo = opening.WhiteTo();
    }

    SGridFrame* game = nullptr;
    OpeningSquares opening{};
    int blackFrom = 0, blackTo = 0, whiteFrom = 0, whiteTo = 0;
};
