// ECH golden files and round trips: games written, read back and written again
// give the same bytes and the same tree, in every build, with and without the
// capture lists in the text.

#include "game/game_test_support.h"
#include "notation/ech_reader.h"
#include "notation/ech_writer.h"
#include "notation/fen.h"
#include "rules/legal_moves.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

namespace {

// Resolves a golden file name against the folder in the ULMAR_TEST_DATA environment variable, or
// against the relative folder tests/data when the variable is unset, which then depends on the
// working directory of the run.
std::filesystem::path DataFile(const std::string& name)
{
    const char* folder = std::getenv("ULMAR_TEST_DATA");
    return std::filesystem::path(folder ? folder : "tests/data") / name;
}

// The square of a name such as "b7": column letter, row counted from the bottom.
int At(std::string_view name) { return Sq(name[0] - 'a', n - std::atoi(std::string(name.substr(1)).c_str())); }

// Every node and its annotations in writing order (continuation first, then the
// alternatives oldest first), each with the position it stands for.
class TreeDump {
public:
    // Keeps references to the game and its model, so a dump must not outlive the game it was made
    // from.
    explicit TreeDump(SGridFrame& game) : game_(game), model_(game.Model()) {}

    // The first line holds the variant tag name and " reversed" when the game is shown reversed,
    // then one line per tag from 0 to TagCount-1. Two dumps are equal only when variant,
    // orientation, every tag and every node agree.
    std::string Text()
    {
        std::string variant;
        game_.Rules().GetVariantTagName(variant);
        std::string text = variant + (game_.ShownReversed() ? " reversed" : "") + "\n";
        for (int tag = 0; tag < SSGFDetails::TagCount; ++tag)
            text += "tag " + std::to_string(tag) + " [" + std::string(game_.Tags()[tag]) + "]\n";
        Line(game_.Root(), 0, text);
        return text;
    }

private:
    // Indents each node by two spaces per depth. At a junction the continuation goes one level
    // deeper and then each alternative. ValuesUnder is reversed to give the writing order named
    // above. The return is needed because the recursive call has already dumped everything after
    // the junction; going on would dump the continuation twice.
    void Line(const SMoveNode* first, int depth, std::string& text)
    {
        for (const SMoveNode* node = first; node; node = node->Next()) {
            text += std::string(std::size_t(depth) * 2, ' ') + Node(node) + "\n";
            if (node->flags & FlagJunction) {
                Line(node->Next(), depth + 1, text);
                auto alternatives = model_.VariationIndex.ValuesUnder(node);
                std::reverse(alternatives.begin(), alternatives.end());
                for (const SBranchDetails* record : alternatives)
                    Line(record->first, depth + 1, text);
                return;
            }
        }
    }

    // Builds "from>to" plus w or b for the side that moved. Each annotation is then added only
    // when present, always in the same order: composition as FN, capture list as x, rating code as
    // r, assessment code as a, result code as R, bookmark as BM, stored position slot as XN,
    // diagram mark as FG, then current, primary and the comment. For example, "12>34w r2 current
    // @..." is a White move rated with code 2 at the current node.
    std::string Node(const SMoveNode* node)
    {
        std::string text = std::to_string(node->from) + ">" + std::to_string(node->to) + (WhiteMoved(node) ? "w" : "b");
        if (const FENExtras* composed = GetComposition(model_, node))
            text += " FN{" + FENOfNode(game_, node, composed->board) + "}";
        std::string captures;
        if (GetCaptureList(model_, node, captures))
            text += " x" + captures;
        if (const MoveRating value = GetMoveRating(model_, node); value != MoveRating::None)
            text += " r" + std::to_string(int(value));
        if (const Assessment value = GetAssessment(model_, node); value != Assessment::None)
            text += " a" + std::to_string(int(value));
        if (const GameResult value = GetResultMark(model_, node); value != GameResult::None)
            text += " R" + std::to_string(int(value));
        if (const std::optional<int> number = game_.GetBookmarkNumber(node))
            text += " BM" + std::to_string(*number);
        if (int slot = game_.StoredPositionSlot(node); slot >= 0)
            text += " XN" + std::to_string(slot);
        if (node->marks & MarkPrintDiagram)
            text += " FG";
        if (node == game_.Current())
            text += " current";
        if (node == game_.Primary())
            text += " primary";
        if (const auto comment = GetComment(model_, node))
            text += " C{" + std::string(*comment) + "}";
        // The position after the node ends the line, so two trees whose annotations agree still
        // differ if any move leads elsewhere.
        Board position;
        PositionAtNode(game_, node, position);
        return text + " @" + BoardToFEN(position);
    }

    // The game is read through both the frame and its model, which must belong together.
    SGridFrame& game_;
    GameModel& model_;
};

// The text without the capture lists of its moves and without XC[]: the form of
// a file whose captures the rules must find.
std::string WithoutCaptures(const std::string& text)
{
    // name gathers the characters of a property name since the last bracket, parenthesis, space or
    // line break. out receives the text as it is, except for what is cut below.
    std::string out, name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Everything outside a bracketed value is copied unchanged; only the name has to be
        // tracked.
        if (c != '[') {
            if (c == '(' || c == ')' || c == ' ' || c == '\r' || c == '\n')
                name.clear();
            else
                name += c;
            out += c;
            continue;
        }
        // Finds the closing bracket of the value. A backslash skips itself and the next character,
        // so in "a\]b]" the value ends only at the second bracket.
        std::size_t end = i + 1;
        while (end < text.size() && text[end] != ']')
            end += text[end] == '\\' ? 2 : 1;
        std::string value = text.substr(i + 1, end - i - 1);
        // For a move property the capture list follows the first colon and is cut, so "B[bidi:ei]"
        // becomes "B[bidi]".
        if ((name == "B" || name == "W") && value.find(':') != std::string::npos)
            value.erase(value.find(':'));
        // The two letters of XC were already copied to out and are taken back. The value is
        // dropped, and so is a CRLF right after it, so no empty line is left where XC[] stood.
        if (name == "XC") {
            out.erase(out.size() - 2); // the name
            if (text.compare(end + 1, 2, "\r\n") == 0)
                end += 2;
        } else {
            out += "[" + value + "]";
        }
        name.clear();
        // The loop's increment then steps past the closing bracket.
        i = end;
    }
    return out;
}

// Adds writing and reading helpers to GameTest, plus the game a reader reports as the file's
// current one.
class EchRoundTripTest : public GameTest {
protected:
    // The flag asks the writer to mark this game as the file's current one. On reading, that mark
    // comes back through result.marked.
    static std::string Write(const SGridFrame& game, bool current = false)
    {
        std::string file;
        WriteECH(game, file, current);
        return file;
    }

    // Reads every game of the text into new games.
    std::vector<SGridFrame*> ReadAll(const std::string& text, GameReadMode mode = GameReadFull)
    {
        // Games are read one after another from the same text, each starting where the previous
        // read stopped, numbered from 1. The first read that finds no game ends the loop, so an
        // empty text gives an empty vector.
        std::vector<SGridFrame*> read;
        std::size_t cursor = 0;
        for (int number = 1;; ++number) {
            SGridFrame& game = NewGame();
            Board working;
            game.GetStartBoard(working);
            const GameReadResult result = Do_FileECH({.game = game, .board = working, .mode = mode, .text = text,
                                                      .cursor = cursor, .fileName = "games.ech", .gameNumber = number});
            // The game made for the failed read is taken off games again, so games holds only
            // games that were read.
            if (!result.read) {
                games.pop_back();
                break;
            }
            cursor = result.cursor;
            // A later marked game replaces an earlier one in currentGame.
            if (result.marked)
                currentGame = result.marked;
            // When moves were read, the reader must leave its working board at the position of the
            // game's current node.
            if (game.MovesParsed()) {
                EXPECT_EQ(working, PositionAt(game, game.Current())) << "game " << number << ": the working board";
            }
            read.push_back(&game);
        }
        return read;
    }

    // The move by the side to move, checked for legality first: readers trust their moves.
    SMoveNode* Play(SGridFrame& game, std::string_view move)
    {
        // Splits a move such as "b7-b9" at the dash and turns both square names into squares with
        // At.
        const std::size_t dash = move.find('-');
        const int from = At(move.substr(0, dash)), to = At(move.substr(dash + 1));
        const Board before = PositionAt(game, game.Current());
        // These are EXPECT checks, not ASSERT checks: an illegal move is reported, but it is still
        // entered and the test goes on.
        EXPECT_TRUE(OfSide(before[from], SideAfter(game.Current()))) << move << ": not a piece of the side to move";
        EXPECT_TRUE(game.IsLegalMove(before, ColumnOf(from), RowOf(from), ColumnOf(to), RowOf(to))) << move;
        EXPECT_TRUE(Enter(game, from, to, EntryEchWithoutCaptures)) << move;
        return game.Current();
    }

    // Moves after the node as a reader enters them: a move at a node with a
    // continuation opens an alternative.
    SMoveNode* PlayAt(SGridFrame& game, SMoveNode* at, std::initializer_list<std::string_view> moves)
    {
        // ReaderAt puts the game at the node the way a reader does, so each move is added after
        // it, or as an alternative when the node already has a continuation.
        ReaderAt(game, at);
        for (std::string_view move : moves)
            Play(game, move);
        // The last node is taken before ReaderDone ends the reader's entry.
        SMoveNode* last = game.Current();
        ReaderDone(game);
        return last;
    }

    SMoveNode* ComposeAt(SGridFrame& game, SMoveNode* at, const Board& position, Side side, int fullMove)
    {
        // Same reader bracket as PlayAt, with a composition node instead of moves.
        ReaderAt(game, at);
        SMoveNode* node = Compose(game, position, side, fullMove, false);
        ReaderDone(game);
        return node;
    }

    // Stores the composition on the root itself instead of adding a node. The side to move follows
    // from the side that moved last, so FlagWhiteMoved is set for Black to move and cleared for
    // White to move.
    static void ComposeRoot(SGridFrame& game, const Board& position, Side side, int fullMove)
    {
        FENExtras extras;
        extras.board = position;
        extras.sideToMove = side;
        extras.fullMove = fullMove;
        StoreComposition(game.Model(), game.Root(), extras);
        if (side == Side::Black)
            game.Root()->flags |= FlagWhiteMoved;
        else
            game.Root()->flags &= std::uint8_t(~FlagWhiteMoved);
    }

    // Written, read and written again: the same bytes, the same trees, sound games.
    void ExpectRoundTrip(const std::vector<SGridFrame*>& originals, const std::string& text, int currentIndex = -1)
    {
        // Each game read back must dump like its original and have no violations. Writing the read
        // games again, with the current flag only on currentIndex, must reproduce the text byte
        // for byte. currentGame must be the game at currentIndex, or null for -1.
        const std::vector<SGridFrame*> read = ReadAll(text);
        ASSERT_EQ(read.size(), originals.size());
        std::string again;
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(TreeDump(*read[i]).Text(), TreeDump(*originals[i]).Text()) << "game " << i + 1;
            EXPECT_THAT(Violations(*read[i]), ::testing::IsEmpty()) << "game " << i + 1;
            again += Write(*read[i], int(i) == currentIndex);
        }
        EXPECT_EQ(again, text);
        EXPECT_EQ(currentGame, currentIndex >= 0 ? read[std::size_t(currentIndex)] : nullptr);
        // The first error text is streamed only when the check fails, that is when the list has an
        // entry.
        EXPECT_TRUE(model.ErrorList.Empty()) << model.ErrorList.Texts().front();
    }

    void ExpectGolden(const std::string& name, const std::string& written)
    {
        // The file is read in binary, so CRLF line ends take part in the comparison. A missing
        // file reads as empty text.
        std::ifstream in(DataFile(name), std::ios::binary);
        std::ostringstream golden;
        golden << in.rdbuf();
        if (written != golden.str()) {
            // On a difference, the written text is saved under the test temp folder with the same
            // name, and the failure names both paths.
            const std::filesystem::path actual = std::filesystem::path(::testing::TempDir()) / name;
            std::ofstream(actual, std::ios::binary) << written;
            ADD_FAILURE() << "the text differs from " << DataFile(name) << "; written: " << actual;
        }
    }

    // Set by ReadAll from the reader's marked game; the random test sets it back to null before
    // each game.
    SGridFrame* currentGame = nullptr;
};

// --- the golden games ---

// 11×11: every property, nested alternatives, alternatives to the first move,
// compositions inside the tree (one with the previous position), captures.
class RichGame : public EchRoundTripTest {
protected:
    // The tag values put brackets, a backslash and CRLF into the text to test escaping. The loop
    // needs TagCount to be at most the sixteen values given.
    SGridFrame& BuildRich()
    {
        SGridFrame& game = NewGame();
        const char* const tagValues[] = {"Ann", "Bo", "Cy's place", "Dee", "1-0", "2024.05.01", "Open [cup]",
                                         "Two lines\r\nwith a \\ and a ]", "2024.04.30", "1600", "1500",
                                         "Side step", "T01", "3", "7", "40/7200"};
        for (int tag = 0; tag < SSGFDetails::TagCount; ++tag)
            game.EditTag(tag, tagValues[tag]);
        SMoveNode* root = game.Root();
        game.SetComment(root, "Root ] comment \\ here\r\nsecond line", true);
        game.AddBookmark(root, 7);
        game.SetStoredPosition('9', root);
        root->marks |= MarkPrintDiagram;
        game.SetShownReversed(true);

        // m[0] is the root, and m[1] to m[6] form the main line, each move played after the last.
        std::vector<SMoveNode*> m{root};
        for (std::string_view move : {"b7-b9", "e7-e9", "b9-d9", "g7-g9", "j5-j3", "e6-e9"})
            m.push_back(PlayAt(game, m.back(), {move}));
        // A composition of the very position m[6] leads to, Black to move at move 4: a node that
        // changes nothing on the board.
        SMoveNode* same = ComposeAt(game, m[6], PositionAt(game, m[6]), Side::Black, 4);
        SMoveNode* m7 = PlayAt(game, same, {"d9-d10"});
        SMoveNode* m8 = PlayAt(game, m7, {"e9-e8"});

        // Alternatives to Black's first move, the older one with a nested variation.
        SMoveNode* r1 = PlayAt(game, root, {"f3-c3"});
        SMoveNode* r1b = PlayAt(game, r1, {"f4-f2"});
        SMoveNode* r1c = PlayAt(game, r1, {"d6-d3"});
        // A second alternative at the root, which holds a composition of a king and three men,
        // White to move at 12, and two moves after it.
        SMoveNode* r2 = PlayAt(game, root, {"e10-c10"});
        Board composedBoard{};
        composedBoard[Sq(Centre, Centre)] = King;
        composedBoard[Sq(1, 1)] = AttackerMan;
        composedBoard[Sq(n - 2, n - 2)] = AttackerMan;
        composedBoard[Sq(2, n - 1)] = DefenderMan;
        SMoveNode* composed = ComposeAt(game, r2, composedBoard, Side::White, 12);
        SMoveNode* r2end = PlayAt(game, composed, {"f6-f9", "b10-b7"});
        // An alternative reply to 1. b7-b9, itself a junction.
        SMoveNode* r3 = PlayAt(game, m[1], {"d6-d8"});
        SMoveNode* r3b = PlayAt(game, r3, {"b9-c9"});
        SMoveNode* r4 = PlayAt(game, r3, {"f9-f10"});
        SMoveNode* r5 = PlayAt(game, m[4], {"k5-k3"});

        // Each rating code from 1 to 6 appears once, on m[1] to m[6].
        const int ratings[] = {1, 2, 3, 4, 5, 6};
        for (int i = 0; i < 6; ++i)
            SetMoveRating(model, m[std::size_t(i) + 1], RatingOfCode(ratings[i]));
        SetAssessment(model, m[1], Assessment::BlackClear);
        SetAssessment(model, m[3], Assessment::BlackSlight);
        SetAssessment(model, r1, Assessment::Level);
        SetAssessment(model, r3, Assessment::WhiteSlight);
        SetAssessment(model, same, Assessment::WhiteClear);
        SetResultMark(model, m8, GameResult::BlackWins);
        SetResultMark(model, r2end, GameResult::WhiteWins);
        SetResultMark(model, r4, GameResult::Draw);
        game.AddBookmark(m[3], 2);
        game.AddBookmark(same, 5);
        game.AddBookmark(r5, 1);
        game.SetStoredPosition('0', m[2]);
        game.SetStoredPosition('3', r4);
        m[4]->marks |= MarkPrintDiagram;
        composed->marks |= MarkPrintDiagram;
        game.SetComment(m[3], "Takes e9]", true);
        game.SetComment(same, "Nothing changed, but a composition.", true);
        game.SetComment(composed, "Composed: White to move at 12.", true);
        game.SetComment(r1b, "Quiet.", true);
        game.SetComment(r1c, "Sharp.", true);
        game.SetComment(r3b, "\\o/", true);
        game.SetComment(m8, "The end\r\n\r\nof the main line.", true);
        // Both the primary node and the current node are dumped, so the round trip must keep both.
        game.SetPrimary(r3, false);
        game.SetCurrent(m[6]);
        return game;
    }

    // A composed root with White to move: the file's current game.
    SGridFrame& BuildComposedRoot()
    {
        // Uses f6 as the centre and the squares c3 and h9, so only the 11×11 tests build it.
        SGridFrame& game = NewGame();
        game.SetVariant(Variant::Hnefatafl);
        game.EditTag(SSGFDetails::Black, "Composer");
        Board position{};
        position[Sq(Centre, Centre)] = King;
        position[At("c3")] = AttackerMan;
        position[At("h9")] = AttackerMan;
        position[At("e5")] = DefenderMan;
        ComposeRoot(game, position, Side::White, 7);
        SMoveNode* root = game.Root();
        game.SetComment(root, "White to move.", true);
        game.AddBookmark(root, 3);
        game.SetStoredPosition('5', root);
        root->marks |= MarkPrintDiagram;
        // White's f6-f10 and then Black's h9-h10 follow the root; w is the Black reply. The move
        // at w->Prev() then becomes an alternative to it.
        SMoveNode* w = PlayAt(game, root, {"f6-f10", "h9-h10"});
        SetMoveRating(model, w, MoveRating::Interesting);
        PlayAt(game, w->Prev(), {"c3-c1"});
        game.SetPrimary(root, false);
        game.SetCurrent(root);
        return game;
    }

    // No moves: the result stands on the root.
    SGridFrame& BuildNoMoves()
    {
        // With no moves, the result mark and the comment can only stand on the root.
        SGridFrame& game = NewGame();
        game.EditTag(SSGFDetails::Black, "Ann");
        game.EditTag(SSGFDetails::White, "Bo");
        game.EditTag(SSGFDetails::Result, "1/2-1/2");
        SetResultMark(model, game.Root(), GameResult::Draw);
        game.SetComment(game.Root(), "Agreed before a move.", true);
        game.SetPrimary(game.Root(), false);
        return game;
    }
};

TEST_F(RichGame, GoldenFileAndRoundTrip)
{
    // The move names of BuildRich only fit the 11×11 board.
    if constexpr (n != 11)
        GTEST_SKIP() << "the rich golden game is on the 11×11 board";
    SGridFrame& rich = BuildRich();
    SGridFrame& composed = BuildComposedRoot();
    SGridFrame& empty = BuildNoMoves();
    for (SGridFrame* game : {&rich, &composed, &empty})
        ASSERT_THAT(Violations(*game), ::testing::IsEmpty());
    // Only the second game is written as current, which is why currentIndex is 1.
    const std::string text = Write(rich) + Write(composed, true) + Write(empty);
    ExpectGolden("ech_rich_11.ech", text);
    ExpectRoundTrip({&rich, &composed, &empty}, text, 1);
}

TEST_F(RichGame, HeaderOnlyThenMovesOnlyGivesTheFullGame)
{
    if constexpr (n != 11)
        GTEST_SKIP() << "the rich golden game is on the 11×11 board";
    SGridFrame& rich = BuildRich();
    SGridFrame& composed = BuildComposedRoot();
    SGridFrame& empty = BuildNoMoves();
    const std::string text = Write(rich) + Write(composed, true) + Write(empty);

    // As loading does: the first game complete, the others header only.
    std::vector<SGridFrame*> read;
    std::size_t cursor = 0;
    std::vector<std::size_t> starts;
    for (int number = 1; number <= 3; ++number) {
        SGridFrame& game = NewGame();
        Board working;
        game.GetStartBoard(working);
        // Each game's start is kept, so its moves can be read later from there.
        starts.push_back(cursor);
        const GameReadResult result =
            Do_FileECH({.game = game, .board = working, .mode = number == 1 ? GameReadFull : GameReadHeaderOnly,
                        .text = text, .cursor = cursor, .gameNumber = number});
        ASSERT_TRUE(result.read);
        cursor = result.cursor;
        if (result.marked)
            currentGame = result.marked;
        read.push_back(&game);
    }
    // After three reads, only the last four bytes of the text remain unread.
    EXPECT_EQ(cursor, text.size() - 4) << "behind the last closing bracket";
    EXPECT_EQ(currentGame, read[1]);
    // The game marked as current is read in full even in header-only mode.
    EXPECT_TRUE(read[1]->MovesParsed()) << "the XS[] game is read in full";
    EXPECT_FALSE(read[2]->MovesParsed());
    EXPECT_EQ(read[2]->Tags()[SSGFDetails::Result], "1/2-1/2");
    EXPECT_EQ(TreeDump(*read[1]).Text(), TreeDump(composed).Text());

    // The third game's moves read later, into the same record, tags kept.
    read[2]->EditTag(SSGFDetails::Black, "Renamed");
    Board working;
    read[2]->GetStartBoard(working);
    // The moves-only read starts again at the third game's own start.
    std::size_t at = starts[2];
    ASSERT_TRUE(Do_FileECH({.game = *read[2], .board = working, .mode = GameReadMovesOnly, .text = text, .cursor = at,
                            .gameNumber = 3})
                    .read);
    EXPECT_EQ(read[2]->Tags()[SSGFDetails::Black], "Renamed");
    read[2]->EditTag(SSGFDetails::Black, "Ann");
    EXPECT_EQ(TreeDump(*read[2]).Text(), TreeDump(empty).Text());
    EXPECT_TRUE(read[2]->MovesParsed());
    for (SGridFrame* game : read)
        EXPECT_THAT(Violations(*game), ::testing::IsEmpty());
}

// A header-only game whose moves are read later: the composed root is read
// twice and the composition after it stays one node.
TEST_F(RichGame, MovesOnlyAfterHeaderOnlyKeepsTheRootComposition)
{
    SGridFrame& original = NewGame();
    Board position{};
    position[Sq(Centre, Centre)] = King;
    // Puts an attacker on column 0 of the centre row. The inner composition removes it again and
    // gives Black the move at 9.
    position[Sq(0, Centre)] = AttackerMan;
    ComposeRoot(original, position, Side::White, 3);
    Board inner = position;
    inner[Sq(0, Centre)] = 0;
    ComposeAt(original, original.Root(), inner, Side::Black, 9);
    original.SetPrimary(original.Root(), false);
    original.SetCurrent(original.Root());
    const std::string text = Write(original);

    SGridFrame& read = NewGame();
    Board working;
    read.GetStartBoard(working);
    std::size_t cursor = 0;
    ASSERT_TRUE(
        Do_FileECH({.game = read, .board = working, .mode = GameReadHeaderOnly, .text = text, .cursor = cursor}).read);
    EXPECT_EQ(read.Root()->Next(), nullptr) << "header-only mode enters nothing";
    // The second pass starts at the beginning of the text with a fresh start board, so the root's
    // composition is read a second time.
    cursor = 0;
    read.GetStartBoard(working);
    ASSERT_TRUE(
        Do_FileECH({.game = read, .board = working, .mode = GameReadMovesOnly, .text = text, .cursor = cursor}).read);
    // Equal dumps and equal bytes show that the composition after the root stays one node after
    // the two passes.
    EXPECT_EQ(TreeDump(read).Text(), TreeDump(original).Text());
    EXPECT_EQ(Write(read), text);
    EXPECT_THAT(Violations(read), ::testing::IsEmpty());
}

// --- 9×9 and 7×7: smaller games of the build's own variants ---

// Variations nest as deep as the text goes: no level is cut.
TEST_F(EchRoundTripTest, DeeplyNestedVariations)
{
    std::string variant;
    // The text is written for the default variant, so it fits every build.
    SUlmar(DefaultVariant).GetVariantTagName(variant);
    // Each level: a junction whose continuation is one move and whose
    // alternative holds the next level (colours alternate down the levels).
    // The continuations step a man of their side from d1 (White) or e1 (Black);
    // the alternatives move a man of their side to and fro, c1 and c2 (White),
    // f1 and f2 (Black).
    Board men{};
    // Three attackers and two defenders on the bottom row are all the board holds, so the moves
    // named below are legal at every level.
    for (const char* square : {"a1", "e1", "f1"})
        men[At(square)] = AttackerMan;
    for (const char* square : {"c1", "d1"})
        men[At(square)] = DefenderMan;
    // Each level adds "( continuation ) ( alternative" and leaves the alternative open, so the
    // next level is inside it. The closing parentheses come all at the end: one per level, plus
    // one for the game.
    auto nested = [&](int depth) {
        std::string text = "(\r\nGM[" + variant + "]\r\nSZ[" + std::to_string(n) + "]\r\nFN[" + BoardToFEN(men) +
                           " b - - 0 1]\r\nXC[]\r\n\r\nB[aaab]";
        for (int level = 1; level <= depth; ++level) {
            // Levels 1 and 2 move out and levels 3 and 4 move back, because (level-1)/2 is 0, 0,
            // 1, 1, 2… So White's man goes c1 to c2 at level 1 and c2 to c1 at level 3.
            const bool white = level % 2 == 1;
            const bool out = (level - 1) / 2 % 2 == 0;
            const std::string colour = white ? "W" : "B";
            text += " ( " + colour + (white ? "[dadb]" : "[eaeb]") + " ) ( " + colour +
                    (white ? (out ? "[cacb]" : "[cbca]") : (out ? "[fafb]" : "[fbfa]"));
        }
        return text + std::string(std::size_t(depth), ')') + ")\r\n";
    };
    // Starts at the node after the first move. While the node before it is a junction, it follows
    // that junction's only alternative to its first node and on to the next node, counting one
    // level each time.
    auto deepest = [this](SGridFrame& game) {
        int depth = 0;
        for (SMoveNode* node = game.Root()->Next()->Next(); node && (node->Prev()->flags & FlagJunction); ++depth)
            node = model.VariationIndex.ValuesUnder(node->Prev())[0]->first->Next();
        return depth;
    };

    // Each depth starts with an empty error list. Reading, counting, writing, reading again and
    // counting again must keep every level.
    for (int depth : {500, 520, 5000}) {
        SCOPED_TRACE(depth);
        model.ErrorList.Clear();
        std::vector<SGridFrame*> read = ReadAll(nested(depth));
        ASSERT_EQ(read.size(), 1u);
        EXPECT_TRUE(model.ErrorList.Empty());
        EXPECT_EQ(deepest(*read[0]), depth);
        EXPECT_THAT(Violations(*read[0]), ::testing::IsEmpty());

        const std::string written = Write(*read[0]);
        std::vector<SGridFrame*> again = ReadAll(written);
        ASSERT_EQ(again.size(), 1u);
        EXPECT_TRUE(model.ErrorList.Empty());
        EXPECT_EQ(deepest(*again[0]), depth);
        EXPECT_EQ(Write(*again[0]), written);
    }
}

TEST_F(EchRoundTripTest, SmallGoldenFile)
{
    // The 9×9 and 7×7 builds share this test; the 11×11 build uses the rich golden games.
    if constexpr (n == 11)
        GTEST_SKIP() << "the 11×11 build has the rich golden file";
    SGridFrame& game = NewGame();
    std::vector<std::string_view> mainLine, alternative;
    std::string name;
    if constexpr (n == 9) {
        // The main line has a capture in its third move, so the capture list is written and read
        // back.
        mainLine = {"d9-d7", "c5-c8", "f9-f7", "c8-d8"}; // f9-f7 takes e7
        alternative = {"a6-a8", "e7-b7"};
        name = "ech_small_9.ech";
    } else {
        mainLine = {"b4-b5", "c4-c6", "b5-b6", "e4-e6"}; // b5-b6 takes c6
        alternative = {"d6-c6", "d5-d6"};
        name = "ech_small_7.ech";
    }
    game.EditTag(SSGFDetails::Black, "Ann");
    game.EditTag(SSGFDetails::White, "Bo");
    std::vector<SMoveNode*> m{game.Root()};
    for (std::string_view move : mainLine)
        m.push_back(PlayAt(game, m.back(), {move}));
    // At the root, which already has a continuation, this opens an alternative first move with one
    // reply.
    SMoveNode* alt = PlayAt(game, game.Root(), {alternative[0]});
    SMoveNode* altReply = PlayAt(game, alt, {alternative[1]});
    Board position{};
    position[Sq(Centre, Centre)] = King;
    position[Sq(0, 0)] = AttackerMan;
    // A composition after the last main-line move: a king in the centre and one attacker in the
    // corner, Black to move at 3.
    SMoveNode* composed = ComposeAt(game, m[4], position, Side::Black, 3);
    SetMoveRating(model, m[3], MoveRating::Good);
    SetAssessment(model, m[3], Assessment::WhiteClear);
    SetResultMark(model, altReply, GameResult::BlackWins);
    game.SetComment(m[3], "Takes one.", true);
    game.AddBookmark(composed, 1);
    game.SetStoredPosition('4', m[2]);
    m[1]->marks |= MarkPrintDiagram;
    game.SetPrimary(alt, false);
    game.SetCurrent(m[4]);

    // A second game of another variant of the build, if it has one.
    SGridFrame& other = NewGame();
    // The second game uses another variant of the build, with one move, and its root is both
    // current and primary.
    other.SetVariant(n == 9 ? Variant::Ealdfaeder : Variant::Brandubh);
    PlayAt(other, other.Root(), {n == 9 ? "d9-d7" : "d6-f6"});
    other.SetCurrent(other.Root());
    other.SetPrimary(other.Root(), false);

    ASSERT_THAT(Violations(game), ::testing::IsEmpty());
    // The first game is written as current, which is why currentIndex is 0.
    const std::string text = Write(game, true) + Write(other);
    ExpectGolden(name, text);
    ExpectRoundTrip({&game, &other}, text, 0);
}

// --- a WTF sample: no XC[], no AP[], SGF-like separators; the rules find the captures ---

TEST_F(EchRoundTripTest, WtfTextWithoutCaptureListsGetsTheRulesCaptures)
{
    std::string moves, captured;
    if constexpr (n == 11) {
        // The two alternatives for the third move come in SGF order. The first one, the capturing
        // move, must end up as the continuation.
        moves = "(;B[bgbi];W[egei](;B[bidi])(;B[jejc]))"; // b7-b9 e7-e9, then b9-d9 takes e9
        captured = "ei";
    } else if constexpr (n == 9) {
        moves = "(;B[didg];W[cech](;B[fifg])(;B[afah]))"; // d9-d7 c5-c8, then f9-f7 takes e7
        captured = "eg";
    } else {
        moves = "(;B[bdbe];W[cdcf](;B[bebf])(;B[adab]))"; // b4-b5 c4-c6, then b5-b6 takes c6
        captured = "cf";
    }
    // The header has no XC[] and the moves have no capture lists, so the reader must take the
    // captures from the rules.
    const std::string text = "(;GM[" + std::string(n == 11 ? "Tawlbwrdd" : n == 9 ? "Tablut" : "Brandubh") +
                             "]SZ[" + std::to_string(n) + "]PB[Ann]\n" + moves + "\n)";
    std::vector<SGridFrame*> read = ReadAll(text);
    ASSERT_EQ(read.size(), 1u);
    SGridFrame& game = *read[0];
    EXPECT_TRUE(model.ErrorList.Empty());
    EXPECT_EQ(game.Tags()[SSGFDetails::Black], "Ann");
    // Three moves lie on the displayed line, and the third is the move that captures.
    ASSERT_EQ(DisplayedLine(game).size(), 3u);
    SMoveNode* taker = DisplayedLine(game)[2];
    std::string captures;
    ASSERT_TRUE(GetCaptureList(model, taker, captures));
    EXPECT_EQ(captures, captured);
    // The captured square, found from its two letters, must be empty in the position after the
    // capture.
    EXPECT_EQ(PositionAt(game, taker)[SquareOfLetters(captured[0], captured[1])], 0);
    // The other third move is the only alternative at the junction.
    EXPECT_EQ(Alternatives(taker->Prev()).size(), 1u);
    EXPECT_EQ(game.Current(), taker) << "the end of the displayed line";
    EXPECT_THAT(Violations(game), ::testing::IsEmpty());

    // Written with its lists, read again with them: the same.
    const std::string written = Write(game);
    // When written, the capture list found by the rules appears after a colon in the move's value.
    EXPECT_NE(written.find(":" + captured + "]"), std::string::npos) << written;
    const std::vector<SGridFrame*> again = ReadAll(written);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(Write(*again[0]), written);
}

// --- seeded random games ---

class RandomGames : public EchRoundTripTest {
protected:
    // Returns a uniform value from 0 to count-1, so count must be at least 1.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng); }
    // True for the given number of the 100 values, so Chance(4) holds about once in 25 calls.
    bool Chance(int percent) { return Pick(100) < percent; }

    std::string RandomText()
    {
        // The pieces contain brackets, a backslash, CRLF, parentheses, a semicolon, text that
        // looks like a move and a non-ASCII character, which the writer must escape or keep.
        static const char* const pieces[] = {"a", "]", "\\", " ", "x:y", "\r\n", "(", ")", "[", ";", "B[aa]", "é"};
        // The leading "c" keeps the text from being empty, even after trimming. Between one and
        // seven pieces follow.
        std::string text = "c";
        for (int i = Pick(6); i >= 0; --i)
            text += pieces[Pick(int(std::size(pieces)))];
        // The text is trimmed so that it never ends in a space or a line break.
        while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        return text;
    }

    // Plays on from the current node: moves, now and then a pass or a composition.
    void Extend(SGridFrame& game, std::vector<SMoveNode*>& nodes, int length)
    {
        // Each step adds one node after the current node, or stops early when the side to move has
        // no legal move.
        for (int i = 0; i < length; ++i) {
            Board position = PositionAt(game, game.Current());
            // In 4 of 100 steps there is no board move. Half of those are a pass, entered as a
            // move from square 0 to square 0, but only while that square is empty. The rest are a
            // composition that clears up to two random squares (possibly already empty) and sets a
            // random side and move number from 1 to 30.
            if (Chance(4)) {
                if (Chance(50) && position[Sq(0, 0)] == 0) {
                    ASSERT_TRUE(Enter(game, 0, 0, EntryEchWithoutCaptures)); // a pass
                } else {
                    for (int k = Pick(3); k > 0; --k)
                        position[std::size_t(Pick(SquareCount))] = 0;
                    Compose(game, position, Chance(50) ? Side::Black : Side::White, 1 + Pick(30), false);
                }
                nodes.push_back(game.Current());
                continue;
            }
            const std::vector<BoardMove> moves = LegalMoves(game.Rules(), position, SideAfter(game.Current()));
            if (moves.empty())
                return;
            const auto [from, to] = moves[std::size_t(Pick(int(moves.size())))];
            ASSERT_TRUE(Enter(game, from, to, EntryEchWithoutCaptures));
            nodes.push_back(game.Current());
        }
    }

    // A quarter of the games get a composed root, then a main line and a few branches, then random
    // annotations.
    SGridFrame& Build(Variant variant)
    {
        SGridFrame& game = NewGame();
        game.SetVariant(variant);
        if (Chance(25)) {
            Board position;
            game.GetStartBoard(position);
            // At least one piece less, so that the root differs from the start.
            for (int k = 1 + Pick(4); k > 0; --k) {
                // If the square is empty, the search moves to the next square, wrapping at the
                // end, until it finds a piece. This requires the start board to hold a piece.
                int square = Pick(SquareCount);
                while (position[std::size_t(square)] == 0)
                    square = (square + 1) % SquareCount;
                position[std::size_t(square)] = 0;
            }
            ComposeRoot(game, position, Chance(50) ? Side::Black : Side::White, 1 + Pick(20));
        }
        std::vector<SMoveNode*> nodes{game.Root()};
        // The main line has 10 to 49 steps.
        Extend(game, nodes, 10 + Pick(40));
        // Between one and eight times, the reader goes to a random node already built and plays
        // one to eight steps from there. At a node with a continuation, this opens an alternative.
        for (int k = 1 + Pick(8); k > 0; --k) {
            ReaderAt(game, nodes[std::size_t(Pick(int(nodes.size())))]);
            Extend(game, nodes, 1 + Pick(8));
        }
        ReaderDone(game);

        for (SMoveNode* node : nodes) {
            // Ratings and assessments are never put on the root; results, comments, bookmarks,
            // stored positions and diagram marks may be.
            if (node != game.Root() && Chance(15))
                SetMoveRating(model, node, RatingOfCode(1 + Pick(6)));
            if (node != game.Root() && Chance(15))
                SetAssessment(model, node, AssessmentOfCode(1 + Pick(5)));
            if (Chance(8))
                SetResultMark(model, node, ResultOfCode(1 + Pick(3)));
            if (Chance(15))
                game.SetComment(node, RandomText(), true);
            if (Chance(8))
                game.AddBookmark(node, 1 + Pick(20));
            if (Chance(8))
                game.SetStoredPosition(char('0' + Pick(10)), node);
            if (Chance(8))
                node->marks |= MarkPrintDiagram;
        }
        // Any node may become primary. The current node is the root when the displayed line is
        // empty, or in 10% of games; otherwise it is a random node of that line.
        game.SetPrimary(nodes[std::size_t(Pick(int(nodes.size())))], false);
        const std::vector<SMoveNode*> line = DisplayedLine(game);
        game.SetCurrent(line.empty() || Chance(10) ? game.Root() : line[std::size_t(Pick(int(line.size())))]);
        game.SetShownReversed(Chance(20));
        if (Chance(50))
            game.EditTag(Pick(SSGFDetails::TagCount), RandomText());
        return game;
    }

    // Reseeded for each game, so every game depends only on its seed and its variant.
    std::mt19937 rng;
};

TEST_F(RandomGames, WriteReadWriteGivesTheSameBytesWithAndWithoutCaptureLists)
{
    // Every variant the build's board size offers: four on 11×11, three on 9×9, one on 7×7.
    const std::vector<Variant> variants =
        n == 11  ? std::vector<Variant>{Variant::Tawlbwrdd, Variant::Hnefatafl, Variant::Trondheim, Variant::Foteviken}
        : n == 9 ? std::vector<Variant>{Variant::Tablut, Variant::Foteviken9, Variant::Ealdfaeder}
                 : std::vector<Variant>{Variant::Brandubh};
    std::size_t captures = 0, compositions = 0, branches = 0;
    for (const Variant variant : variants) {
        for (unsigned seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE("variant " + std::to_string(int(variant)) + ", seed " + std::to_string(seed));
            // The seed mixes the seed number and the variant, so each of the twelve runs per
            // variant can be reproduced.
            rng.seed(seed * 7919u + unsigned(variant));
            currentGame = nullptr;
            SGridFrame& original = Build(variant);
            ASSERT_THAT(Violations(original), ::testing::IsEmpty());
            const bool current = Chance(30);
            const std::string text = Write(original, current);
            // Each counter adds 1 per game whose text has a match: a move of four letters followed
            // by a colon, FN[ at the start of a line, or a line that starts with "( ".
            captures += std::regex_search(text, std::regex("[BW]\\[[a-z]{4}:"));
            compositions += text.find("\r\nFN[") != std::string::npos;
            branches += text.find("\r\n( ") != std::string::npos;
            ExpectRoundTrip({&original}, text, current ? 0 : -1);

            // The rules find the same captures when the text has no lists. Without
            // XC[] nothing tells a composition first in the move text from the root's
            // own position, so such a game is left out here.
            const SMoveNode* first = original.Root()->Next();
            // Only a root that is not a junction and is followed by a composition is left out; a
            // composition deeper in the tree stays in the test.
            if (first && !(original.Root()->flags & FlagJunction) && (first->marks & MarkComposition)) {
                // Clearing games here and after each check means each seed starts with no games
                // from earlier runs.
                games.clear();
                continue;
            }
            const std::string bare = WithoutCaptures(text);
            ASSERT_EQ(bare.find("XC[]"), std::string::npos);
            const std::vector<SGridFrame*> read = ReadAll(bare);
            ASSERT_EQ(read.size(), 1u);
            // Read without lists, the game must be written with the same capture lists as before,
            // so the rules found the same captures.
            EXPECT_EQ(Write(*read[0], current), text);
            EXPECT_EQ(TreeDump(*read[0]).Text(), TreeDump(original).Text());
            EXPECT_THAT(Violations(*read[0]), ::testing::IsEmpty());
            games.clear();
            model.ErrorList.Clear();
        }
    }
    // The thresholds show that the seeds produce enough of each case. For example, the 11×11 build
    // has 48 games and needs more than 12 with captures, more than 12 with compositions and more
    // than 36 with alternatives.
    const std::size_t count = variants.size() * 12;
    EXPECT_GT(captures, count / 4) << "games with captures";
    EXPECT_GT(compositions, count / 4) << "games with compositions inside";
    EXPECT_GT(branches, count * 3 / 4) << "games with alternatives";
}

} // namespace
