#pragma once

// The game behind the layout and RTF goldens, the dump of layout lines the
// goldens hold, and the comparison with the files in tests/data.

#include "game/game_test_support.h"
#include "gamefile/preview.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

// "b7" on this board: column letter, row number from the bottom.
inline int Named(const std::string& square)
{
    return Sq(square[0] - 'a', n - std::stoi(square.substr(1)));
}

// Nodes by the names the goldens show.
using NodeNames = std::map<const SMoveNode*, std::string>;

// A move as a reader enters it ("f3-d3"), with an optional capture list.
inline SMoveNode* Play(SGridFrame& game, const std::string& move, const std::string& captures = "")
{
    Board board;
    const std::size_t dash = move.find('-');
    const MoveResult entered =
        EnterMoveAt(game, Named(move.substr(0, dash)), Named(move.substr(dash + 1)), EntryPgn, board, {}, captures);
    EXPECT_TRUE(entered.Taken()) << move;
    return game.Current();
}

inline void Comment(SGridFrame& game, SMoveNode* node, const std::string& text) { game.SetComment(node, text, true); }

// The golden game (11×11): a root comment and a root alternative; a main line
// with a rating, an assessment, a capture, a king move, comments, a print
// diagram, a stored position, a bookmark, the primary node and a result; at
// the third move two alternatives, the first with comments, a bookmark, a
// result and alternatives nested two deep, the second with a composition
// (White to move, move 12) and a draw.
inline NodeNames BuildGoldenGame(SGridFrame& game)
{
    GameModel& model = game.Model();
    NodeNames names{{game.Root(), "root"}};
    auto name = [&](SMoveNode* node, const char* label) {
        names[node] = label;
        return node;
    };
    Comment(game, game.Root(), "Golden game.\r\nBlack opens on the left.");

    name(Play(game, "b7-b9"), "M1");
    SMoveNode* m2 = name(Play(game, "f8-c8"), "M2");
    SetMoveRating(model, m2, MoveRating::Good);
    SMoveNode* m3 = name(Play(game, "j7-j9"), "M3");
    SetAssessment(model, m3, Assessment::BlackSlight);
    Comment(game, m3, "Black closes the right side.");
    SMoveNode* m4 = name(Play(game, "f7-f8"), "M4");
    m4->marks |= MarkPrintDiagram;
    SMoveNode* m5 = name(Play(game, "f3-d3", "ch"), "M5");
    game.SetStoredPosition('3', m5);
    Comment(game, m5, "Braces {like this}, a back\\slash and caf\xe9.");
    SMoveNode* m6 = name(Play(game, "f6-f7"), "M6");
    game.AddBookmark(m6, 0);
    SMoveNode* m7 = name(Play(game, "d3-d7"), "M7");
    game.SetPrimary(m7, false);
    SMoveNode* m8 = name(Play(game, "c8-c9"), "M8");
    SetResultMark(model, m8, GameResult::BlackWins);
    ReaderDone(game);

    ReaderAt(game, game.Root());
    name(Play(game, "e2-e4"), "R1");
    ReaderDone(game);

    ReaderAt(game, m3);
    SMoveNode* a1 = name(Play(game, "f4-b4", "bg"), "A1");
    Comment(game, a1, "White tries the left side.\r\n\r\nA second paragraph.");
    SMoveNode* a2 = name(Play(game, "a6-a5"), "A2");
    game.AddBookmark(a2, 0);
    SMoveNode* a3 = name(Play(game, "g5-g4"), "A3");
    SetResultMark(model, a3, GameResult::WhiteWins);
    ReaderAt(game, a1);
    SMoveNode* n1 = name(Play(game, "k7-k8"), "N1");
    name(Play(game, "e5-e3"), "N2");
    ReaderAt(game, n1);
    name(Play(game, "f6-f5"), "D1");
    ReaderAt(game, m3);
    name(Play(game, "e5-e3"), "B1");
    Board composed{};
    composed[Named("f6")] = King;
    composed[Named("e1")] = AttackerMan;
    composed[Named("g1")] = AttackerMan;
    composed[Named("e7")] = DefenderMan;
    name(Compose(game, composed, Side::White, 12, false), "C");
    name(Play(game, "f6-f9"), "C1");
    SMoveNode* c2 = name(Play(game, "e1-e9"), "C2");
    SetResultMark(model, c2, GameResult::Draw);
    ReaderDone(game);
    game.SetCurrent(game.Root());
    return names;
}

// The code a line's kind has in the golden dumps ("--" for a blank line).
inline const char* GoldenKindCode(PreviewLineKind kind)
{
    switch (kind) {
    case PreviewLineKind::Moves: return "82";
    case PreviewLineKind::Comment: return "83";
    case PreviewLineKind::Marker: return "84";
    case PreviewLineKind::Alternatives: return "86";
    case PreviewLineKind::Result: return "87";
    case PreviewLineKind::Blank: break;
    }
    return "--";
}

// One line a layout line: number, kind code, depth, node name, and the text
// between bars with tabs, CRs and backslashes written as C escapes.
inline std::string DumpLines(const SPreview& preview, const NodeNames& names)
{
    std::string out = "# line kind depth node |text|\n";
    for (const SPreviewLine& each : preview.Lines()) {
        const SPreviewLine* line = &each;
        char head[48];
        std::snprintf(head, sizeof head, "%02d %s d=%d ", int(line->number), GoldenKindCode(line->kind),
                      int(line->depth));
        out += head;
        std::string node = line->node ? (names.count(line->node) ? names.at(line->node) : "?") : "-";
        node.resize(5, ' ');
        out += node + "|";
        std::string text = line->text;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        for (char c : text) {
            const auto byte = static_cast<std::uint8_t>(c);
            if (c == '\t')
                out += "\\t";
            else if (c == '\r')
                out += "\\r";
            else if (c == '\\')
                out += "\\\\";
            else if (byte < 0x20 || byte >= 0x7f) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", byte);
                out += hex;
            } else
                out += c;
        }
        out += "|\n";
    }
    return out;
}

// Compares with tests/data/<file>; ULMAR_UPDATE_GOLDENS=1 writes the file instead.
inline void ExpectGolden(const std::string& file, const std::string& actual)
{
    const char* folder = std::getenv("ULMAR_TEST_DATA");
    ASSERT_NE(folder, nullptr) << "ULMAR_TEST_DATA is not set";
    const std::string path = std::string(folder) + "/" + file;
    if (const char* update = std::getenv("ULMAR_UPDATE_GOLDENS"); update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing golden " << path;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(actual, expected.str()) << "differs from " << path;
}
