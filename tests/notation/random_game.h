#pragma once

// Seeded random games: legal moves under the game's variant, with alternatives
// (nested too) and every annotation PGN keeps. The same seed gives the same game.

#include "notation_support.h"
#include "rules/legal_moves.h"

#include <random>

namespace notation_test {

class RandomGameBuilder {
public:
    RandomGameBuilder(SGridFrame& game, unsigned seed) : game_(game), model_(game.Model()), random_(seed) {}

    int Below(int bound) { return bound <= 0 ? 0 : int(random_() % unsigned(bound)); }
    bool Chance(int percent) { return Below(100) < percent; }

    // The root becomes a composition: the start with some pieces taken off, either
    // side to move, some move number; never the plain start.
    void ComposeRoot()
    {
        FENExtras extras;
        game_.GetStartBoard(extras.board);
        for (int taken = Below(6); taken > 0; --taken) {
            const int square = Below(SquareCount);
            if (!(extras.board[square] & PieceKing))
                extras.board[square] = 0;
        }
        extras.sideToMove = Chance(50) ? Side::Black : Side::White;
        extras.fullMove = 1 + Below(60);
        Board start;
        game_.GetStartBoard(start);
        if (extras.board == start && extras.sideToMove == Side::Black && extras.fullMove == 1)
            extras.fullMove = 2;
        StoreComposition(model_, game_.Root(), extras);
        if (extras.sideToMove == Side::Black)
            game_.Root()->flags |= FlagWhiteMoved;
        else
            game_.Root()->flags &= std::uint8_t(~FlagWhiteMoved);
    }

    // Random legal moves after `at`; without a continuation the line grows, with
    // one a new alternative opens. Returns the last node entered (or `at`).
    SMoveNode* Line(SMoveNode* at, int plies)
    {
        for (int i = 0; i < plies; ++i) {
            const Side side = SideAfter(at);
            const Board board = PositionAt(game_, at);
            std::vector<BoardMove> moves = LegalMoves(game_.Rules(), board, side);
            // A move already made at the node would be followed instead of entered.
            std::erase_if(moves, [&](const BoardMove& m) { return Made(at, m); });
            if (moves.empty())
                break;
            SMoveNode* node = Enter(at, moves[std::size_t(Below(int(moves.size())))], side);
            if (!node)
                break;
            at = node;
        }
        return at;
    }

    void MainLine(int plies) { last_ = Line(Last(), plies); }
    SMoveNode* Last()
    {
        SMoveNode* node = game_.Root();
        while (node->Next())
            node = node->Next();
        return node;
    }

    // Alternatives at random nodes, some of them inside alternatives.
    void Alternatives(int count, int longest)
    {
        for (int i = 0; i < count; ++i) {
            std::vector<SMoveNode*> nodes = game_invariants::NodesOf(game_);
            SMoveNode* at = nodes[std::size_t(Below(int(nodes.size())))];
            if (!at->Next())
                continue;
            Line(at, 1 + Below(longest));
        }
    }

    // Every kind of annotation, on random nodes.
    void Annotate(bool withPrimary)
    {
        std::vector<SMoveNode*> nodes = game_invariants::NodesOf(game_);
        for (SMoveNode* node : nodes) {
            if (Chance(20))
                SetMoveRating(model_, node, RatingOfCode(1 + Below(6)));
            if (Chance(20))
                SetAssessment(model_, node, AssessmentOfCode(1 + Below(5)));
            if (Chance(6))
                SetResultMark(model_, node, ResultOfCode(1 + Below(3)));
            if (Chance(15))
                game_.SetComment(node, CommentText(), true);
            if (Chance(5))
                node->marks |= MarkPrintDiagram;
            if (Chance(6))
                game_.AddBookmark(node, Below(40));
            if (Chance(5))
                game_.SetStoredPosition(char('0' + Below(10)), node);
        }
        if (withPrimary && nodes.size() > 1)
            game_.SetPrimary(nodes[1 + std::size_t(Below(int(nodes.size()) - 1))], false);
        const char* const words[] = {"Ann", "Bo \"B\"", "x\\y", "[Cup]", "2024.01.02", "a b  ", "?"};
        for (int tag = 0; tag < SSGFDetails::TagCount; ++tag)
            if (Chance(50))
                game_.EditTag(tag, words[Below(int(std::size(words)))]);
    }

    std::string CommentText()
    {
        static const char* const pieces[] = {"Good", "idea", "(sic)", "[x]", "{braces}", "$1", "1-0", "*", "\"q\"",
                                             ";", "%", "\\", "e1-e5", "!?", "--"};
        std::string text = pieces[Below(int(std::size(pieces)))];
        for (int words = Below(6); words > 0; --words) {
            text += Chance(20) ? (Chance(50) ? "\r\n%" : "\r\n") : " ";
            text += pieces[Below(int(std::size(pieces)))];
        }
        return text;
    }

private:
    bool Made(SMoveNode* at, const BoardMove& move)
    {
        if (at->Next() && at->Next()->from == move.from && at->Next()->to == move.to)
            return true;
        if (at->flags & FlagJunction)
            for (SBranchDetails* record : model_.VariationIndex.ValuesUnder(at))
                if (record->first->from == move.from && record->first->to == move.to)
                    return true;
        return false;
    }

    // As a reader enters it: trusted, captures found by the rules, a move at a
    // node with a continuation opening an alternative.
    SMoveNode* Enter(SMoveNode* at, const BoardMove& move, Side side)
    {
        game_.SetCurrent(at);
        game_.StandAtLineEnd(game_.FindLineRecord(at));
        Board board = PositionAt(game_, at);
        const EnteredMove entered{ColumnOf(move.from), RowOf(move.from), ColumnOf(move.to), RowOf(move.to), {}};
        SMoveNode* node =
            game_.EnterMove(board, entered, EntryEchWithoutCaptures, side).Taken() ? game_.Current() : nullptr;
        game_.StandAtLineEnd(game_.RootLineRecord());
        game_.SetCurrent(game_.Root());
        return node;
    }

    SGridFrame& game_;
    GameModel& model_;
    std::mt19937 random_;
    SMoveNode* last_ = nullptr;
};

} // namespace notation_test
