#pragma once

// A fresh game model per test, games built by moves as the board clicks and the
// readers enter them, PGN read and written, and a canonical text of a game's tree
// so that two games can be compared after a round trip. Squares are named as in
// PGN ("f11"), which the tests write with n-based helpers where they must run on
// every board size.

#include "game/annotations.h"
#include "game/error_list.h"
#include "game/fen_extras.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "notation/ech_reader.h"
#include "notation/fen.h"
#include "notation/pgn_reader.h"
#include "notation/pgn_writer.h"
#include "support/drawn_board.h"
#include "support/game_digest.h"
#include "game/tree_invariants.h"
#include "support/model_fixture.h"
#include "support/recording_reporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace notation_test {

// The square of a PGN name such as "f11" (column letter, row counted from the bottom).
inline int SquareOf(std::string_view name)
{
    return SquareIndex(name[0] - 'a', n - std::atoi(std::string(name.substr(1)).c_str()));
}

inline std::string NameOf(int square) { return SquareName(ColumnOf(square), RowOf(square)); }

// A board drawn one row a line, top row first: 'p' attacker man, 'P' defender man,
// 'K' king, any of "qrnbkQRNB" the FEN piece of that letter, '.' empty; blanks are
// ignored. The picture is laid against the top-left corner.
inline Board DrawnBoard(std::string_view picture)
{
    return BoardFromPicture(picture, [](char c) -> std::uint8_t {
        switch (c) {
        case 'p': return 5;
        case 'P': return 6;
        case 'K': return 130;
        case 'k': return 129;
        case 'q': return 65;
        case 'r': return 33;
        case 'n': return 9;
        case 'b': return 17;
        case 'Q': return 66;
        case 'R': return 34;
        case 'N': return 10;
        case 'B': return 18;
        default: return 0;
        }
    });
}

// A FEN tag line for a position of Black men on `black` and White men on `white`
// (PGN names such as "a1"), the rest empty, `side` ('b' or 'w') to move. A fixture
// whose moves come from squares the start layouts do not share places its pieces
// so: readers play a move only from a piece of the side to move onto an empty square.
// PlacedFEN is the FEN string alone, for ECH's FN[].
inline std::string PlacedFEN(std::initializer_list<std::string_view> black,
                             std::initializer_list<std::string_view> white, char side = 'b')
{
    Board board{};
    for (std::string_view square : black)
        board[SquareOf(square)] = AttackerMan;
    for (std::string_view square : white)
        board[SquareOf(square)] = DefenderMan;
    return BoardToFEN(board) + " " + side + " - - 0 1";
}

inline std::string Placed(std::initializer_list<std::string_view> black, std::initializer_list<std::string_view> white,
                         char side = 'b')
{
    return "[FEN \"" + PlacedFEN(black, white, side) + "\"]\r\n";
}

// Black's first move on the start layout of every build, as PGN writes it: the
// attacker above the top defender of the centre column steps left.
inline std::string OpeningMove(const SGridFrame& game)
{
    Board start;
    game.GetStartBoard(start);
    const int centre = (n - 1) / 2;
    int row = 0;
    while (start[SquareIndex(centre, row + 1)] != DefenderMan)
        ++row;
    return NameOf(SquareIndex(centre, row)) + "-" + NameOf(SquareIndex(centre - 1, row));
}

// Test data: the folder CTest names in ULMAR_TEST_DATA.
inline std::filesystem::path DataFile(const std::string& name)
{
    const char* folder = std::getenv("ULMAR_TEST_DATA");
    return std::filesystem::path(folder ? folder : "tests/data") / name;
}

inline bool ReadBytes(const std::filesystem::path& file, std::string& bytes)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    bytes = all.str();
    return true;
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Golden files are made anew only when ULMAR_UPDATE_GOLDEN is set; the test then fails
// so that a renewed file is never taken for a passing one.
inline void ExpectGolden(const std::string& name, const std::string& written)
{
    const std::filesystem::path file = DataFile(name);
    if (std::getenv("ULMAR_UPDATE_GOLDEN")) {
        WriteBytes(file, written);
        ADD_FAILURE() << "golden file " << file << " written anew";
        return;
    }
    std::string golden;
    ASSERT_TRUE(ReadBytes(file, golden)) << "golden file " << file << " missing";
    EXPECT_EQ(written, golden) << "differs from " << file;
}

// PGN writes braces in comments and brackets in tag values as other characters.
inline std::string AsWritten(std::string text, char open, char openAs, char close, char closeAs)
{
    for (char& c : text)
        c = c == open ? openAs : c == close ? closeAs : c;
    return text;
}

// What PGN keeps of a game, in one text: every node with its move, side, marks and
// annotations, the alternatives (oldest first) in brackets after the node whose
// continuation they replace. `extensions` adds what only the '%' lines keep.
struct TreeText {
    SGridFrame& game;
    bool extensions;

    std::string Node(const SMoveNode* node) const
    {
        GameModel& model = game.Model();
        std::string text = std::to_string(node->from) + ">" + std::to_string(node->to);
        text += WhiteMoved(node) ? "w" : "b";
        text += "k" + std::to_string(MoverKind(node));
        text += CodeList(model, node);
        std::string captures;
        if (GetCaptureList(model, node, captures))
            text += " x" + captures;
        if (const auto comment = GetComment(model, node))
            text += " {" + AsWritten(std::string(*comment), '{', '[', '}', ']') + "}";
        if (const FENExtras* composed = GetComposition(model, node)) {
            text += " =" + FENOfNode(game, node, composed->board);
        }
        if (extensions) {
            if (node->marks & MarkPrintDiagram)
                text += " FG";
            if (const std::optional<int> number = game.GetBookmarkNumber(node))
                text += " BM" + std::to_string(*number);
            if (int slot = game.StoredPositionSlot(node); slot >= 0)
                text += " XN" + std::to_string(slot);
            if (node == game.Primary() && node != game.Root())
                text += " XP";
        }
        return text;
    }

    std::string Line(const SMoveNode* start) const
    {
        std::string text;
        for (const SMoveNode* node = start; node; node = node->Next()) {
            if (!text.empty())
                text += ' ';
            text += Node(node);
            if (node != start && node->Prev() && (node->Prev()->flags & FlagJunction)) {
                auto alternatives = game.Model().VariationIndex.ValuesUnder(node->Prev());
                std::reverse(alternatives.begin(), alternatives.end());
                for (const SBranchDetails* record : alternatives)
                    text += " (" + Line(record->first) + ")";
            }
        }
        return text;
    }

    std::string Text() const
    {
        std::string text;
        std::string variant;
        game.Rules().GetVariantTagName(variant);
        text += "[" + variant + "]";
        for (int tag = 0; tag < SSGFDetails::TagCount; ++tag)
            if (tag != SSGFDetails::Annotator && tag != SSGFDetails::Description)
                text += "[" + std::to_string(tag) + ":" + AsWritten(std::string(game.Tags()[tag]), '[', '(', ']', ')') + "]";
        text += "\n";
        return text + Line(game.Root());
    }
};

inline std::string Tree(SGridFrame& game, bool extensions = true) { return TreeText{game, extensions}.Text(); }

class NotationTest : public ModelFixture {
protected:
    // One move at the node by the user on the board: legal moves only, captures
    // found by the rules; the new move becomes the continuation and the one it
    // replaces an alternative. Returns the new node, or none when refused.
    SMoveNode* Play(SGridFrame& game, SMoveNode* at, std::string_view from, std::string_view to)
    {
        game.DisplayLine(at);
        game.SetCurrent(at);
        return Enter(game, SquareOf(from), SquareOf(to), EntryUser);
    }

    // One move at the node as a reader enters it (type 1: trusted, captures found
    // by the rules): a move at a node with a continuation becomes an alternative.
    // Further moves of that alternative follow with AddTo on the node returned.
    SMoveNode* Branch(SGridFrame& game, SMoveNode* at, int from, int to, int type = EntryEchWithoutCaptures)
    {
        game.SetCurrent(at);
        game.StandAtLineEnd(game.FindLineRecord(at));
        SMoveNode* node = Enter(game, from, to, type);
        game.StandAtLineEnd(game.RootLineRecord());
        return node;
    }

    // Text types take the captures given.
    SMoveNode* Enter(SGridFrame& game, int from, int to, int type, std::string captures = {})
    {
        const EnteredMove move{ColumnOf(from), RowOf(from), ColumnOf(to), RowOf(to), std::move(captures)};
        Board board = PositionAt(game, game.Current());
        const Side side = SideAfter(game.Current());
        const MoveResult result = game.EnterMove(board, move, EntryType(type), side);
        if (result.treeChanged)
            modified = 1;
        return result.Taken() ? game.Current() : nullptr;
    }

    // The root becomes a composed position, as a FEN tag makes it.
    void ComposeRoot(SGridFrame& game, const Board& board, Side side, int fullMove = 1)
    {
        FENExtras extras;
        extras.board = board;
        extras.sideToMove = side;
        extras.fullMove = fullMove;
        StoreComposition(model, game.Root(), extras);
        if (side == Side::Black)
            game.Root()->flags |= FlagWhiteMoved;
        else
            game.Root()->flags &= std::uint8_t(~FlagWhiteMoved);
    }

    // Reads the text's first game (from `cursor`) into a new game.
    SGridFrame& Read(const std::string& text, GameReadMode mode = GameReadFull, std::string fileName = "test.pgn")
    {
        SGridFrame& game = NewGame();
        ReadInto(game, text, mode, fileName);
        return game;
    }

    int ReadInto(SGridFrame& game, const std::string& text, GameReadMode mode = GameReadFull, std::string fileName = "test.pgn")
    {
        Board board = PositionAt(game, game.Current());
        const std::size_t faultsBefore = model.ErrorList.Faults().size();
        const GameReadResult result = Do_FilePGN({.game = game, .board = board, .mode = mode, .text = text,
                                                  .cursor = cursor, .fileName = fileName, .gameNumber = gameNumber + 1});
        returned = result.read ? 1 : 0;
        cursor = result.cursor;
        gameNumber += returned;
        // A FEN error, a comment left open or unbalanced brackets, as the read's fault records say.
        const auto& faults = model.ErrorList.Faults();
        error = std::any_of(faults.begin() + std::ptrdiff_t(faultsBefore), faults.end(), [](const ReadFault& fault) {
            return fault.kind == ReadFaultKind::BadFEN || fault.kind == ReadFaultKind::OpenComment ||
                   fault.kind == ReadFaultKind::UnbalancedBrackets;
        }) ? 1 : 0;
        if (result.modified)
            modified = 1;
        if (returned) {
            EXPECT_EQ(board, PositionAt(game, game.Current()))
                << "the working board is the position at the current node";
        }
        return returned;
    }

    // Reads the text's first ECH game in full into a new game; `marked` is the
    // game its header marked current (XS), or none.
    SGridFrame& ReadECH(const std::string& text)
    {
        SGridFrame& game = NewGame();
        Board board = PositionAt(game, game.Current());
        std::size_t at = 0;
        const GameReadResult result = Do_FileECH({.game = game, .board = board, .text = text, .cursor = at});
        EXPECT_TRUE(result.read);
        marked = result.marked;
        if (result.modified)
            modified = 1;
        return game;
    }

    static std::string Write(const SGridFrame& game, const PGNExportOptions& options,
                             std::string_view pieceInitials = DefaultPieceInitials)
    {
        std::string file;
        WritePGN(game, file, options, pieceInitials);
        return file;
    }

    static PGNExportOptions Options(PGNFormat format, bool extensions, bool symbols = false, bool oneLine = false,
                                    bool variations = true)
    {
        PGNExportOptions options;
        options.format = format;
        options.extensions = extensions ? 1 : 0;
        options.symbols = symbols ? 1 : 0;
        options.oneLine = oneLine ? 1 : 0;
        options.variations = variations ? 1 : 0;
        return options;
    }

    std::int16_t modified = 0;
    std::size_t cursor = 0;
    int gameNumber = 0;
    int error = 0;
    int returned = 0;
    SGridFrame* marked = nullptr;
};

#define EXPECT_SOUND(game) EXPECT_THAT(Violations(game), ::testing::IsEmpty())

} // namespace notation_test
