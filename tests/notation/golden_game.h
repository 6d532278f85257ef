/*
 * Declares a fixture whose BuildGoldenGame constructs, step by step, the 11×11 game that the PGN
 * golden files are compared with. It sets the tags, composes the root and plays a 22-move main
 * line, then hangs annotations and side lines on nodes chosen by their index in that line. Every
 * side-line move goes through Alternative, which reports an illegal move before Branch adds it.
 * The build ends with the root made current.
 */
#pragma once

// The game of the PGN golden files (11×11 only): a composed root with White to
// move at move 20, a main line of legal moves with captures (one of two men),
// nested variations, comments, every rating and assessment, results in the main
// line and in variations, bookmarks, stored positions, a print diagram and a
// primary node.

#include "notation_support.h"

namespace notation_test {

// Uses the fixture's model for move ratings, assessments and result marks.
class GoldenGameTest : public NotationTest {
protected:
    // The move from `at`, checked for legality first (a reader's entry does not check).
    SMoveNode* Alternative(SGridFrame& game, SMoveNode* at, std::string_view from, std::string_view to)
    {
        // Legality is judged on the position at `at`. A failed check is reported but does not stop
        // the test, and the move is still added.
        const Board before = PositionAt(game, at);
        const int f = SquareOf(from), t = SquareOf(to);
        EXPECT_TRUE(game.IsLegalMove(before, ColumnOf(f), RowOf(f), ColumnOf(t), RowOf(t))) << from << "-" << to;
        return Branch(game, at, f, t);
    }

    SGridFrame& BuildGoldenGame()
    {
        // Tag values include a quote pair and a backslash, which test the writers' escaping, and a
        // Description tag whose value says it is not in PGN.
        SGridFrame& game = NewGame();
        game.SetVariant(Variant::Tawlbwrdd);
        game.EditTag(SSGFDetails::Event, "Golden [test] game");
        game.EditTag(SSGFDetails::EventDate, "2024.04.30");
        game.EditTag(SSGFDetails::Site, "Home");
        game.EditTag(SSGFDetails::Date, "2024.05.01");
        game.EditTag(SSGFDetails::Round, "3");
        game.EditTag(SSGFDetails::Black, "Ann \"the Bold\"");
        game.EditTag(SSGFDetails::White, "Bo\\b");
        game.EditTag(SSGFDetails::Result, "1-0");
        game.EditTag(SSGFDetails::Board, "11x11");
        game.EditTag(SSGFDetails::TimeControl, "40/7200");
        game.EditTag(SSGFDetails::WhiteELO, "1500");
        game.EditTag(SSGFDetails::BlackELO, "1600");
        game.EditTag(SSGFDetails::Opening, "Side step");
        game.EditTag(SSGFDetails::ECO, "A00");
        game.EditTag(SSGFDetails::Annotator, "Cy");
        game.EditTag(SSGFDetails::Description, "Not in PGN");

        ComposeRoot(game,
                    DrawnBoard("...p...p...\n"
                               ".........P.\n"
                               "..p........\n"
                               ".....P.....\n"
                               "........p..\n"
                               "....PK.....\n"
                               "p......Pp..\n"
                               ".p....P....\n"
                               "......p....\n"
                               "...........\n"
                               "....p....p.\n"),
                    Side::White, 20);
        SMoveNode* root = game.Root();
        // A comment line starting with '%' checks that the writers keep it as comment text.
        game.SetComment(root, "Composed for the test.\r\n%not an extension line", true);
        game.AddBookmark(root, 1);
        game.SetStoredPosition('0', root);
        root->marks |= MarkPrintDiagram;

        // Each pair is a from square and a to square. Play appends each move after the last node,
        // so the list must stay a playable sequence from the composed board.
        const char* const mainLine[][2] = {
            {"f8", "c8"},  {"b4", "b8"}, {"j10", "c10"}, {"d11", "d8"}, {"f6", "f9"}, {"a5", "g5"},
            {"e6", "e2"},  {"j1", "f1"}, {"c10", "c5"},  {"g5", "g8"},  {"f9", "h9"}, {"i7", "i8"},
            {"e2", "d2"},  {"b8", "b2"}, {"c5", "c2"},   {"g3", "g2"},  {"d2", "d5"}, {"f1", "f5"},
            {"d5", "e5"},  {"d8", "d6"}, {"h9", "h10"},  {"i5", "i6"},
        };
        // m[1] is White's 20th move and m[2] Black's reply, so branching at m[2] gives
        // alternatives to White's 21st.
        std::vector<SMoveNode*> m{root};
        for (const auto& move : mainLine) {
            SMoveNode* node = Play(game, m.back(), move[0], move[1]);
            EXPECT_NE(node, nullptr) << move[0] << "-" << move[1];
            // On a refused move the half-built game is returned at once, so later indexing into m
            // never runs short.
            if (!node)
                return game;
            m.push_back(node);
        }
        // m[k] is the k-th move after the composition.
        SetMoveRating(model, m[1], MoveRating::Interesting);
        SetMoveRating(model, m[3], MoveRating::Good);
        SetAssessment(model, m[3], Assessment::BlackSlight);
        SetMoveRating(model, m[4], MoveRating::Brilliant);
        game.AddBookmark(m[4], 2);
        game.SetComment(m[5], "The king runs {north}.", true);
        SetMoveRating(model, m[6], MoveRating::Bad);
        SetAssessment(model, m[6], Assessment::WhiteClear);
        m[6]->marks |= MarkPrintDiagram;
        SetMoveRating(model, m[8], MoveRating::Blunder);
        SetMoveRating(model, m[10], MoveRating::Dubious);
        game.SetStoredPosition('3', m[10]);
        SetAssessment(model, m[11], Assessment::BlackClear);
        SetAssessment(model, m[13], Assessment::Level);
        SetAssessment(model, m[15], Assessment::WhiteSlight);
        SetResultMark(model, m[22], GameResult::BlackWins);
        game.SetPrimary(m[12], false);

        // Two alternatives to White's 21st move, the older one with a nested variation.
        SMoveNode* a1 = Alternative(game, m[2], "e6", "e7");
        SetMoveRating(model, a1, MoveRating::Bad);
        SMoveNode* a2 = Alternative(game, a1, "b8", "b7");
        SMoveNode* a3 = Alternative(game, a2, "j10", "j9");
        SetResultMark(model, a3, GameResult::WhiteWins);
        SMoveNode* nested = Alternative(game, a1, "d11", "d9");
        game.SetComment(nested, "A nested line.\r\n%not an extension line either", true);
        game.AddBookmark(nested, 5);
        game.SetStoredPosition('9', nested);
        // b1 is created after a1 at the same node, which is what makes a1 the older variation.
        SMoveNode* b1 = Alternative(game, m[2], "h5", "h8");
        game.SetComment(b1, "Too slow.", true);
        SMoveNode* b2 = Alternative(game, b1, "i7", "h7");
        SetResultMark(model, b2, GameResult::Draw);

        // Black's alternative to the double capture.
        SMoveNode* c1 = Alternative(game, m[5], "h11", "h10");
        game.SetComment(c1, "Black waits.", true);
        Alternative(game, c1, "f9", "e9");

        // The root is made current again, so callers start from the top of the game.
        game.SetCurrent(game.Root());
        return game;
    }
};

} // namespace notation_test
