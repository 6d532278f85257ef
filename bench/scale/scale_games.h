#pragma once

// Games that look like a tournament archive's, made from a seed: tags with
// player names, ratings and a result, 40 to 150 plies of random legal moves
// entered as a reader enters them, comments and move ratings here and there,
// a side line every few games. Game k of a seed is always the same game, so a
// collection of the first 10,000 games is the head of one of 100,000. A length
// factor makes every line that many times longer. Move-dense games are all
// moves: 90 plies each, a comment in about one game of ten, no ratings.

#include "game/annotations.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/move_entry.h"
#include "game/tag_record.h"
#include "rules/board.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace scale_bench {

class ScaleGameMaker {
public:
    explicit ScaleGameMaker(std::uint32_t seed, int lengthFactor = 1, bool dense = false)
        : seed_(seed), factor_(lengthFactor), dense_(dense)
    {
    }

    // Fills a new game of the model as game `number` (counted from 0) of the seed.
    void Make(SGridFrame& game, std::uint32_t number)
    {
        random_.seed(seed_ * 1000003u + number);
        game_ = &game;
        Tags(number);

        // The main line, with the board after every node kept for the side lines.
        std::vector<SMoveNode*> line{game.Root()};
        std::vector<Board> boards(1);
        game.GetStartBoard(boards[0]);
        const int plies = dense_ ? 90 : (40 + Below(111) * Below(111) / 110) * factor_; // 40 to 150, most near 65
        Board board = boards[0];
        for (int ply = 0; ply < plies; ++ply) {
            SMoveNode* node = Enter(line.back(), board, false);
            if (!node)
                break;
            line.push_back(node);
            boards.push_back(board);
        }

        if (!dense_ && number % 3 == 0 && line.size() > 4) {
            for (int lines = 1 + Below(2); lines > 0; --lines) {
                const std::size_t at = 1 + std::size_t(Below(int(line.size()) - 2));
                Board side = boards[at - 1];
                SMoveNode* node = line[at - 1];
                for (int ply = (2 + Below(7)) * factor_; ply > 0 && node; --ply)
                    node = Enter(node, side, true);
                if (node && Chance(40))
                    game.SetComment(node, "The side line the players looked at afterwards.", true);
            }
        }

        if (dense_) {
            if (Chance(10))
                game.SetComment(line[1 + std::size_t(Below(int(line.size()) - 1))], "Time trouble.", true);
        } else {
            Annotate(line);
        }
        Result(line.back());
    }

private:
    int Below(int bound) { return bound <= 0 ? 0 : int(random_() % unsigned(bound)); }
    bool Chance(int percent) { return Below(100) < percent; }

    void Tags(std::uint32_t number)
    {
        static const char* const events[] = {"Nordic Open", "Club Championship", "Autumn Cup", "Midsummer Rapid",
                                             "Online League", "Winter Invitational"};
        static const char* const sites[] = {"Uppsala", "Trondheim", "Lund", "Aberystwyth", "Riga", "Online"};
        static const char* const surnames[] = {"Halvorsen", "Lindqvist", "Jones", "Ozolins", "Bergstrom", "Pryce",
                                               "Nilsen", "Karlsson", "Evans", "Kalnins", "Dahl", "Morgan"};
        static const char* const names[] = {"Anna", "Bjorn", "Cerys", "Dace", "Erik", "Ffion", "Gunnar", "Inga"};
        const std::uint32_t tournament = number / 120;
        game_->EditTag(SSGFDetails::Event,
                 std::string(events[tournament % std::size(events)]) + " " + std::to_string(1990 + tournament % 35));
        game_->EditTag(SSGFDetails::Site, sites[tournament % std::size(sites)]);
        game_->EditTag(SSGFDetails::Date, std::to_string(1990 + tournament % 35) + "." + TwoDigits(1 + tournament % 12) +
                                        "." + TwoDigits(1 + Below(28)));
        game_->EditTag(SSGFDetails::Round, std::to_string(1 + number % 120 / 12));
        for (int tag : {SSGFDetails::Black, SSGFDetails::White})
            game_->EditTag(tag, std::string(surnames[Below(int(std::size(surnames)))]) + ", " +
                              names[Below(int(std::size(names)))]);
        game_->EditTag(SSGFDetails::BlackELO, std::to_string(1400 + Below(1000)));
        game_->EditTag(SSGFDetails::WhiteELO, std::to_string(1400 + Below(1000)));
    }

    static std::string TwoDigits(std::uint32_t value)
    {
        return (value < 10 ? "0" : "") + std::to_string(value);
    }

    // A random legal move of the side to move at `at`, entered after it; the
    // board steps on. None when no move was found.
    SMoveNode* Enter(SMoveNode* at, Board& board, bool sideLine)
    {
        static constexpr int Steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        const Side side = SideAfter(at);
        for (int attempt = 0; attempt < 400; ++attempt) {
            const int from = Below(SquareCount);
            if (!OfSide(board[from], side))
                continue;
            const auto& step = Steps[Below(4)];
            int free = 0;
            while (OnBoard(ColumnOf(from) + (free + 1) * step[0], RowOf(from) + (free + 1) * step[1]) &&
                   board[SquareIndex(ColumnOf(from) + (free + 1) * step[0], RowOf(from) + (free + 1) * step[1])] == 0)
                ++free;
            if (free == 0)
                continue;
            const int distance = 1 + Below(free);
            const int toColumn = ColumnOf(from) + distance * step[0], toRow = RowOf(from) + distance * step[1];
            if (!game_->IsLegalMove(board, ColumnOf(from), RowOf(from), toColumn, toRow))
                continue;
            // A move the node already has would be followed, not entered.
            if (at->Next() && at->Next()->from == from && at->Next()->to == SquareIndex(toColumn, toRow))
                continue;
            return EnterAt(at, board, from, SquareIndex(toColumn, toRow), side, sideLine);
        }
        return nullptr;
    }

    // As a reader enters a move: trusted, captures found by the rules; a move at a
    // node with a continuation opens a side line.
    SMoveNode* EnterAt(SMoveNode* at, Board& board, int from, int to, Side side, bool sideLine)
    {
        SGridFrame& game = *game_;
        game.SetCurrent(at);
        game.StandAtLineEnd(sideLine ? game.FindLineRecord(at) : game.RootLineRecord());
        const EnteredMove move{ColumnOf(from), RowOf(from), ColumnOf(to), RowOf(to), {}};
        SMoveNode* node = game.EnterMove(board, move, EntryEchWithoutCaptures, side).Taken() ? game.Current() : nullptr;
        game.StandAtLineEnd(game.RootLineRecord());
        game.SetCurrent(game.Root());
        return node;
    }

    void Annotate(const std::vector<SMoveNode*>& line)
    {
        static const char* const remarks[] = {
            "A quiet move that keeps the corner closed.",
            "The king looks for a way out along the edge.",
            "Better was to block the file first.",
            "Time trouble.",
            "An exchange that opens the board for the defenders, and the attackers never get the ring back.",
            "Threatens two corners at once.",
        };
        GameModel& model = game_->Model();
        if (Chance(25))
            game_->SetComment(game_->Root(), "Annotated by the players after the round.", true);
        for (std::size_t i = 1; i < line.size(); ++i) {
            if (Chance(7))
                game_->SetComment(line[i], remarks[Below(int(std::size(remarks)))], true);
            if (Chance(8))
                SetMoveRating(model, line[i], RatingOfCode(1 + Below(6)));
            if (Chance(2))
                SetAssessment(model, line[i], AssessmentOfCode(1 + Below(5)));
        }
    }

    // The result tag and the same result at the end of the main line.
    void Result(SMoveNode* last)
    {
        static const char* const results[] = {"", "0-1", "1-0", "1/2-1/2"};
        const int result = Chance(10) ? 0 : 1 + Below(3);
        game_->EditTag(SSGFDetails::Result, result ? results[result] : "*");
        if (result && last != game_->Root())
            SetResultMark(game_->Model(), last, ResultOfCode(result));
    }

    std::uint32_t seed_;
    int factor_;
    bool dense_;
    std::mt19937 random_;
    SGridFrame* game_ = nullptr;
};

} // namespace scale_bench
