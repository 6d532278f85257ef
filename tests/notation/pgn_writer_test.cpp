/*
 * Checks the exact PGN text the writer produces for headers and tags, SetUp and FEN, line breaks,
 * column padding, results, comments, compositions inside a line, capture lists and chess piece
 * letters. The fixture adds three helpers to NotationTest: the expected Variant tag line, a cut
 * that drops the header, and move entry by square names. Many cases write a game, set `cursor` to
 * 0 and read the text back. `Read` goes on from `cursor`, so without that reset it would start
 * after the earlier text.
 */
#include "foundation/build_identity.h"
#include "random_game.h"

namespace notation_test {
namespace {

// The fixture; `model`, `cursor` and `n` come from NotationTest, and every game made here shares
// that one model.
class PGNWriterTest : public NotationTest {
protected:
    // The expected header always ends with this tag, so it is built from the rules' own variant
    // tag name rather than written out, and it ends with the header's CRLF.
    std::string VariantLine(const SGridFrame& game) const
    {
        std::string name;
        game.Rules().GetVariantTagName(name);
        return "[Variant \"" + name + "\"]\r\n";
    }

    // The move text after the header's empty line.
    static std::string Moves(const std::string& pgn) { return pgn.substr(pgn.find("\r\n\r\n") + 4); }

    // An empty `captures` enters the move with no capture list; the result is nullptr when `Enter`
    // refuses the move, which the tests assert against.
    SMoveNode* Pgn(SGridFrame& game, const char* from, const char* to, const std::string& captures = "")
    {
        return Enter(game, SquareOf(from), SquareOf(to), EntryPgn, captures);
    }
};

TEST_F(PGNWriterTest, AGameWithoutMoves)
{
    SGridFrame& game = NewGame();
    // An empty game is the Variant tag, the blank line that closes the header, then two blanks and
    // `*` as the result, and one more blank line.
    EXPECT_EQ(Write(game, Options(PGNFormat::Long, false)), VariantLine(game) + "\r\n  *\r\n\r\n");
    EXPECT_EQ(Write(game, Options(PGNFormat::LongColumned, true)),
              VariantLine(game) + "\r\n%AP[" + BuildName + ":18]\r\n  *\r\n\r\n");

    // A result on the root is written, and read back there.
    struct Case {
        GameResult result;
        PGNFormat format;
        std::string text;
    };
    const Case cases[] = {
        {GameResult::BlackWins, PGNFormat::Long, " 1-0 "},
        {GameResult::WhiteWins, PGNFormat::Short, " 0-1 "},
        {GameResult::Draw, PGNFormat::Long, " 1/2-1/2 "},
        {GameResult::BlackWins, PGNFormat::LongColumned, "\r\n            1-0\r\n"},
        {GameResult::WhiteWins, PGNFormat::ShortColumned, "\r\n            0-1\r\n"},
        {GameResult::Draw, PGNFormat::LongColumned, "\r\n        1/2-1/2\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The same root is reused, so each case overwrites the mark the case before it set.
        SetResultMark(model, game.Root(), c.result);
        const std::string written = Write(game, Options(c.format, false));
        EXPECT_EQ(written, VariantLine(game) + "\r\n" + c.text + "\r\n\r\n");
        cursor = 0;
        SGridFrame& read = Read(written);
        EXPECT_EQ(GetResultMark(model, read.Root()), c.result);
        // With no moves the read game's primary line stands at the root.
        EXPECT_EQ(read.Primary(), read.Root());
        EXPECT_SOUND(read);
    }
}

// The tags are set in the reverse of their written order; the header must reorder them, escape the
// quote and the backslash, keep the brackets in the ECO value, and leave out Annotator and
// Description.
TEST_F(PGNWriterTest, TagsInTheirOrderWithBracketsAndEscapes)
{
    SGridFrame& game = NewGame();
    const std::pair<int, const char*> tags[] = {
        {SSGFDetails::ECO, "E[1]"},        {SSGFDetails::Opening, "O"},  {SSGFDetails::BlackELO, "BE"},
        {SSGFDetails::WhiteELO, "WE"},     {SSGFDetails::TimeControl, "T"}, {SSGFDetails::Board, "Bd"},
        {SSGFDetails::Result, "R"},        {SSGFDetails::White, "a\"b"},  {SSGFDetails::Black, "c\\d"},
        {SSGFDetails::Round, "Rd"},        {SSGFDetails::Date, "D"},      {SSGFDetails::Site, "S"},
        {SSGFDetails::EventDate, "ED"},    {SSGFDetails::Event, "Ev"},    {SSGFDetails::Annotator, "not written"},
        {SSGFDetails::Description, "not written"},
    };
    for (auto [tag, value] : tags)
        game.EditTag(tag, value);
    std::string header;
    WritePGNHeader(game, header, false);
    EXPECT_EQ(header, "[Event \"Ev\"]\r\n[EventDate \"ED\"]\r\n[Site \"S\"]\r\n[Date \"D\"]\r\n[Round \"Rd\"]\r\n"
                      "[Black \"c\\\\d\"]\r\n[White \"a\\\"b\"]\r\n[Result \"R\"]\r\n[Board \"Bd\"]\r\n"
                      "[TimeControl \"T\"]\r\n[WhiteELO \"WE\"]\r\n[BlackELO \"BE\"]\r\n[Opening \"O\"]\r\n"
                      "[ECO \"E[1]\"]\r\n" +
                          VariantLine(game) + "\r\n");
    EXPECT_EQ(Write(game, Options(PGNFormat::Long, false)).substr(0, header.size()), header);

    game.EditTag(SSGFDetails::Event, "");
    header.clear();
    WritePGNHeader(game, header, true);
    // 19 characters are the 18 of the EventDate line with its CRLF plus the `[` of the next tag,
    // so the emptied Event tag is gone and the header goes on.
    EXPECT_EQ(header.substr(0, 19), "[EventDate \"ED\"]\r\n[") << "an empty tag is not written";
    EXPECT_THAT(header, ::testing::EndsWith("]\r\n\r\n%AP[" + std::string(BuildName) + ":18]\r\n"));

    struct Case {
        const char* value;
        const char* written;
    };
    // A quote becomes `\"` and a backslash `\\`, each on its own, so `\"` becomes `\\\"`. In
    // `a\n\r\n\rb\n` the run `\n\r\n\r` gives one blank and the trailing `\n` gives another, which
    // yields `a b `.
    const Case cases[] = {{"plain", "plain"}, {"[a]", "[a]"}, {"\"q\"", "\\\"q\\\""}, {"x\\y", "x\\\\y"},
                          {"\\\"", "\\\\\\\""}, {"", ""},
                          // A tag pair is one line: each run of line ends is one blank.
                          {"a\r\nb", "a b"}, {"a\n\r\n\rb\n", "a b "}};
    for (const Case& c : cases)
        EXPECT_EQ(SanitizePGNTag(c.value), c.written) << c.value;
}

// Only the first case, the start board with Black to move at move 1, counts as the start position;
// another side, a later move number or a changed board each brings in SetUp and FEN.
TEST_F(PGNWriterTest, SetUpAndFENWhenTheRootDiffersFromTheStart)
{
    struct Case {
        bool changeBoard;
        Side side;
        int fullMove;
        bool written;
    };
    const Case cases[] = {{false, Side::Black, 1, false}, {false, Side::White, 1, true},
                          {false, Side::Black, 3, true},  {true, Side::Black, 1, true},
                          {true, Side::White, 12, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.changeBoard << " " << SideName(c.side) << " " << c.fullMove);
        SGridFrame& game = NewGame();
        Board board;
        game.GetStartBoard(board);
        if (c.changeBoard)
            board[ThroneSquare] = 0;
        ComposeRoot(game, board, c.side, c.fullMove);
        const std::string written = Write(game, Options(PGNFormat::Long, false));
        const std::string fen = "[SetUp \"1\"]\r\n[FEN \"" + FENOfNode(game, game.Root(), board) + "\"]\r\n";
        EXPECT_EQ(written.find(fen) != std::string::npos, c.written);
        EXPECT_EQ(written.find("SetUp") != std::string::npos, c.written);

        // Either way the read game starts from the same position with the same side to move.
        cursor = 0;
        SGridFrame& read = Read(written);
        EXPECT_EQ(PositionAt(read, read.Root()), board);
        // `WhiteMoved` on the root is set exactly when Black is the side to move.
        EXPECT_EQ(WhiteMoved(read.Root()), c.side == Side::Black);
        // The same ply on both roots shows that the full move number survives the FEN round trip.
        EXPECT_EQ(PlyOfNode(model, read.Root()), PlyOfNode(model, game.Root()));
        EXPECT_EQ(Write(read, Options(PGNFormat::Long, false)), written);
        EXPECT_SOUND(read);
    }
}

// 5 move pairs a line in the long format, 6 in the short one; no breaks in one-line
// text; one Black move a line when columned.
TEST_F(PGNWriterTest, LineBreaksByMoveCount)
{
    SGridFrame& game = NewGame();
    RandomGameBuilder builder(game, 7);
    // 44 plies make 22 move pairs, the figure behind every expected count below.
    builder.MainLine(44);
    ASSERT_EQ(NodeDepth(builder.Last()), 44);

    // The text after the last CRLF is kept too, so text that ends in `\r\n\r\n` yields two empty
    // entries at the end.
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::size_t start = 0;
        for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
            out.push_back(text.substr(start, at - start));
        out.push_back(text.substr(start));
        return out;
    };
    auto count = [](const std::string& line, const char* what) {
        std::size_t found = 0;
        for (std::size_t at = line.find(what); at != std::string::npos; at = line.find(what, at + 1))
            ++found;
        return found;
    };
    struct Case {
        PGNFormat format;
        bool oneLine;
        std::size_t pairs;
    };
    // A number that names none of the four writes long moves and never breaks.
    for (const Case& c : {Case{PGNFormat::Long, false, 5}, Case{PGNFormat::Short, false, 6},
                          Case{PGNFormat::Long, true, 22}, Case{PGNFormat::Short, true, 22},
                          Case{PGNFormat(7), false, 22}}) {
        SCOPED_TRACE(int(c.format));
        const std::vector<std::string> text = lines(Moves(Write(game, Options(c.format, false, false, c.oneLine))));
        // There are ceil(22 / pairs) move lines plus the two empty entries: for 5 pairs, (22 + 4)
        // / 5 = 5 lines, giving 7.
        ASSERT_EQ(text.size(), (22 + c.pairs - 1) / c.pairs + 2);
        for (std::size_t i = 0; i + 2 < text.size(); ++i) {
            SCOPED_TRACE(text[i]);
            const std::size_t expected = std::min(c.pairs, 22 - i * c.pairs);
            EXPECT_EQ(count(text[i], ". "), expected);
            // Each line opens with a blank, its first move number and `. `: with 5 pairs, the
            // second line starts ` 6. `.
            EXPECT_EQ(text[i].substr(0, 1 + std::to_string(i * c.pairs + 1).size() + 2),
                      " " + std::to_string(i * c.pairs + 1) + ". ");
        }
        EXPECT_EQ(text[text.size() - 3].substr(text[text.size() - 3].size() - 3), "  *");
    }
    // Columned text is one line per move pair plus a leading empty line and the two trailing
    // entries: 22 + 3 = 25.
    const std::vector<std::string> columned = lines(Moves(Write(game, Options(PGNFormat::ShortColumned, false))));
    ASSERT_EQ(columned.size(), 22u + 3u);
    EXPECT_EQ(columned[0], "");
    // The move number ends at the seventh column: five blanks before `1.`, four before `22.`, then
    // two blanks.
    EXPECT_EQ(columned[1].substr(0, 9), "     1.  ");
    EXPECT_EQ(columned[22].substr(0, 9), "    22.  ");
    EXPECT_EQ(columned[22].substr(columned[22].size() - 3), "  *");
}

TEST_F(PGNWriterTest, ColumnsArePaddedToSixCharacters)
{
    SGridFrame& game = NewGame();
    ASSERT_NE(Pgn(game, "a1", "a2"), nullptr);
    SMoveNode* white = Pgn(game, "b1", "b2");
    ASSERT_NE(white, nullptr);
    SetMoveRating(model, white, MoveRating::Brilliant);
    SMoveNode* capture = Pgn(game, "c1", "c3", "c2d2");
    ASSERT_NE(capture, nullptr);
    SetMoveRating(model, capture, MoveRating::Good);
    SetAssessment(model, capture, Assessment::WhiteClear);
    game.SetComment(capture, "Note", true);
    SMoveNode* last = Pgn(game, "d1", "d2");
    ASSERT_NE(last, nullptr);
    SetResultMark(model, last, GameResult::Draw);
    EXPECT_EQ(Moves(Write(game, Options(PGNFormat::LongColumned, false))), "\r\n"
                                                       "     1.   a1-a2         b1-b2    $3\r\n"
                                                       "     2.  c1-c3:c2,d2    $1 $16\r\n"
                                                       "\r\n"
                                                       " {Note}\r\n"
                                                       "\r\n"
                                                       "     2...               d1-d2      \r\n"
                                                       "        1/2-1/2\r\n"
                                                       "\r\n\r\n");
    // The symbol option writes the ratings and the assessment as `!!`, `!` and `-/+` where the
    // first text has `$3`, `$1` and `$16`.
    EXPECT_EQ(Moves(Write(game, Options(PGNFormat::ShortColumned, false, true))), "\r\n"
                                                             "     1.      a2            b2    !!\r\n"
                                                             "     2.  c3:c2,d2    !  -/+ \r\n"
                                                             "\r\n"
                                                             " {Note}\r\n"
                                                             "\r\n"
                                                             "     2...                  d2      \r\n"
                                                             "        1/2-1/2\r\n"
                                                             "\r\n\r\n");
    // The one-line option puts the comment, the `2...` number and the result inline, with no line
    // ends before the closing blank line.
    EXPECT_EQ(Moves(Write(game, Options(PGNFormat::Long, false, true, true))),
              " 1. a1-a2 b1-b2 !! 2. c1-c3:c2,d2 !  -/+  {Note} 2... d1-d2 1/2-1/2 \r\n\r\n");
}

TEST_F(PGNWriterTest, ACompositionInsideALineEndsIt)
{
    SGridFrame& game = NewGame();
    SMoveNode* first = Pgn(game, "a1", "a2");
    SMoveNode* reply = Pgn(game, "b1", "b2");
    ASSERT_NE(reply, nullptr);
    SMoveNode* alternative = Branch(game, first, SquareOf("c1"), SquareOf("c2"), EntryPgn);
    ASSERT_NE(alternative, nullptr);
    // `IrregularMovesOf` reports three separate flags; before any composition, bookmark or diagram
    // mark exists, all three are false.
    EXPECT_FALSE(IrregularMovesOf(game, game.Root(), true).compositions);
    EXPECT_FALSE(IrregularMovesOf(game, game.Root(), true).bookmarks);
    EXPECT_FALSE(IrregularMovesOf(game, game.Root(), true).diagrams);

    // A diagram mark counts on every line walked, the root's too.
    struct DiagramCase {
        SMoveNode* marked;
        bool withVariations;
        bool found;
    };
    // The alternative is seen only when variations are walked; the reply and the root are on the
    // main line and are seen either way.
    const DiagramCase diagramCases[] = {
        {alternative, true, true}, {alternative, false, false}, {reply, false, true}, {game.Root(), false, true},
    };
    for (const DiagramCase& c : diagramCases) {
        c.marked->marks |= MarkPrintDiagram;
        EXPECT_EQ(IrregularMovesOf(game, game.Root(), c.withVariations).diagrams, c.found)
            << NodeKey(c.marked) << (c.withVariations ? " with variations" : " on the main line");
        // The mark is cleared so the next case finds only its own node marked.
        c.marked->marks &= std::uint8_t(~MarkPrintDiagram);
    }

    // A composition in the alternative, with moves after it.
    game.SetCurrent(alternative);
    // Standing at the end of the alternative's line puts the composed position into that line, not
    // into the main line.
    game.StandAtLineEnd(game.FindLineRecord(alternative));
    ASSERT_NE(game.EnterComposedPosition(false), nullptr);
    SMoveNode* composition = game.Current();
    FENExtras extras;
    extras.board = DrawnBoard("K\n");
    extras.fullMove = 9;
    extras.sideToMove = Side::Black;
    StoreComposition(model, composition, extras);
    // Black is the side to move after the composition, so its node is flagged as a White move, as
    // the root's flag is read in the SetUp test.
    composition->flags |= FlagWhiteMoved;
    SetMoveRating(model, composition, MoveRating::Interesting);
    // This move follows the composition; the regex below shows it is not written, because the line
    // ends at `--`.
    ASSERT_NE(Pgn(game, "a3", "a4"), nullptr);
    game.StandAtLineEnd(game.RootLineRecord());
    // This bookmark sits in the alternative, so only the walk with variations finds it.
    game.AddBookmark(composition, 3);
    EXPECT_SOUND(game);

    EXPECT_TRUE(IrregularMovesOf(game, game.Root(), true).compositions);
    EXPECT_TRUE(IrregularMovesOf(game, game.Root(), true).bookmarks) << "any bookmark, with variations";
    EXPECT_FALSE(IrregularMovesOf(game, game.Root(), false).compositions);
    EXPECT_FALSE(IrregularMovesOf(game, game.Root(), false).bookmarks) << "no bookmark on the main line";
    game.AddBookmark(reply, 4);
    EXPECT_FALSE(IrregularMovesOf(game, game.Root(), false).compositions);
    EXPECT_TRUE(IrregularMovesOf(game, game.Root(), false).bookmarks);

    // After a White move the composition takes the Black number form, and the line ends with it.
    const std::string written = Moves(Write(game, Options(PGNFormat::Long, false)));
    EXPECT_THAT(written, ::testing::StartsWith(" 1. a1-a2 b1-b2 ( 1... c1-c2 "));
    // The composition is written as a move number, `--` and its `$5` rating, and then the bracket
    // closes.
    EXPECT_THAT(written, ::testing::MatchesRegex(".* [0-9]+\\. -- \\$5 \\)  \\*\r\n\r\n"));
    // The fifth option turns variations off, which drops the alternative together with the
    // composition in it.
    EXPECT_EQ(Moves(Write(game, Options(PGNFormat::Long, false, false, false, false))), " 1. a1-a2 b1-b2  *\r\n\r\n")
        << "no variations";

    // A composed root is no irregular move.
    SGridFrame& composed = NewGame();
    ComposeRoot(composed, DrawnBoard("K\n"), Side::Black);
    EXPECT_FALSE(IrregularMovesOf(composed, composed.Root(), true).compositions);
}

TEST_F(PGNWriterTest, CommentsAndVariationNumbers)
{
    SGridFrame& game = NewGame();
    SMoveNode* first = Pgn(game, "a1", "a2");
    SMoveNode* reply = Pgn(game, "b1", "b2");
    ASSERT_NE(reply, nullptr);
    // The root's comment goes before move 1, and its braces become brackets so the PGN comment
    // cannot close early.
    game.SetComment(game.Root(), "Root {braces}", true);
    game.SetComment(reply, "two\r\nlines", true);
    SMoveNode* whiteAlternative = Branch(game, first, SquareOf("c1"), SquareOf("c2"), EntryPgn);
    ASSERT_NE(whiteAlternative, nullptr);
    EXPECT_EQ(Moves(Write(game, Options(PGNFormat::Long, false))),
              " {Root [braces]}\r\n 1. a1-a2 b1-b2 {two\r\nlines}\r\n ( 1... c1-c2 )  *\r\n\r\n");

    std::string comment;
    WritePGNComment(game, true, comment, game.Root(), Options(PGNFormat::LongColumned, false));
    // In the columned format the comment is set apart by two line ends before it and one after it;
    // with the one-line option it is only ` {…}`.
    EXPECT_EQ(comment, "\r\n\r\n {Root [braces]}\r\n");
    comment.clear();
    WritePGNComment(game, false, comment, game.Root(), Options(PGNFormat::LongColumned, false, false, true));
    EXPECT_EQ(comment, " {Root [braces]}");
    comment.clear();
    WritePGNComment(game, true, comment, first, Options(PGNFormat::Long, false));
    EXPECT_EQ(comment, "") << "a node without a comment";

    // A variation continues the count of moves on its output line.
    std::string line;
    // The return value is the count carried in, plus one for each move written: 3 + 1 = 4.
    EXPECT_EQ(WritePGNMoves(game, line, whiteAlternative, 3, Options(PGNFormat::Long, false)), 4);
    EXPECT_EQ(line, " 1... c1-c2");
}

// Braces become brackets; a line that begins as a tag pair stays as it is (the
// reader ends only a comment that never closes at such a line); blanks and line
// ends around the text are dropped.
TEST_F(PGNWriterTest, CommentTextsAsWritten)
{
    struct Case {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {"plain", " {plain}"},
        {"{a} b {c}", " {[a] b [c]}"},
        {"x [y] z", " {x [y] z}"},
        {"x\r\n[Event \"a\"]", " {x\r\n[Event \"a\"]}"},
        {"x\n{Event \"a\"}", " {x\n[Event \"a\"]}"},
        {"x\r\n[not a tag", " {x\r\n[not a tag}"},
        {"[Event \"a\"] first", " {[Event \"a\"] first}"},
        {"  \r\n{}\r\n ", " {[]}"},
        {"}", " {]}"},
    };
    SGridFrame& game = NewGame();
    for (const Case& c : cases) {
        game.SetComment(game.Root(), c.text, true);
        // The buffer starts as "before" to show that `WritePGNComment` appends and never replaces.
        std::string comment = "before";
        WritePGNComment(game, false, comment, game.Root(), Options(PGNFormat::Long, false, false, true));
        EXPECT_EQ(comment, std::string("before") + c.written) << c.text;
    }
    // An ECH comment is stored as it stands, trailing space characters of every
    // kind included; the reader drops them all, so they are not written.
    const Case stored[] = {
        {"text\v\v", " {text}"},
        {"text \f\t\r\n", " {text}"},
        {"\vtext", " {\vtext}"},
        {"\v\f", ""},
    };
    for (const Case& c : stored) {
        StoreComment(model, game.Root(), c.text);
        std::string comment = "before";
        WritePGNComment(game, false, comment, game.Root(), Options(PGNFormat::Long, false, false, true));
        EXPECT_EQ(comment, std::string("before") + c.written) << c.text;
    }
}

TEST_F(PGNWriterTest, CaptureListsNameRowsByNumber)
{
    SGridFrame& game = NewGame();
    const std::string top = std::to_string(n);
    // The capture list here names a square on the top row, `n`, and c1.
    ASSERT_NE(Pgn(game, "a1", "a2", "b" + top + "c1"), nullptr);
    std::string captures;
    ASSERT_TRUE(GetCaptureList(model, game.Current(), captures));
    // The stored list holds rows as letters: row `n` as `'a' + n - 1` and row 1 as `a`. The PGN
    // turns them back into numbers, joined by a comma after the colon.
    EXPECT_EQ(captures, std::string("b") + char('a' + n - 1) + "ca");
    EXPECT_EQ(Moves(Write(game, Options(PGNFormat::Long, false))), " 1. a1-a2:b" + top + ",c1  *\r\n\r\n");
}

// Pieces that a tafl board never holds are named with their chess letters; the
// short forms add the chess disambiguation and any piece but a man takes 'x'
// onto an occupied square.
TEST_F(PGNWriterTest, ChessPiecesAndTheKing)
{
    SGridFrame& game = NewGame();
    // Two rooks on row 1 and one over them on e5, two knights on row 3, the king
    // and a bishop on row 2.
    Board board{};
    auto put = [&](const char* square, std::uint8_t piece) { board[SquareOf(square)] = piece; };
    put("a1", 34);
    put("e1", 34);
    put("e5", 34);
    put("b3", 10);
    put("d3", 10);
    put("a2", King);
    put("b2", 18);
    put("c4", AttackerMan);
    ComposeRoot(game, board, Side::Black);
    struct Case {
        const char *from, *to;
        const char *shortText, *longText;
    };
    // The pairs for disambiguation are the rooks on a1 and e1 reaching c1 (`Rac1`), the knights on
    // b3 and d3 reaching c1 (`Nbc1`), and the rooks on e1 and e5 reaching e3 along one file
    // (`R1e3`). The capture on c4 takes `x`, and the man's move carries no letter.
    const Case cases[] = {
        {"a1", "c1", "Rac1", "Ra1-c1"},   {"b3", "c1", "Nbc1", "Nb3-c1"}, {"b2", "c3", "Bc3", "Bb2-c3"},
        {"b2", "c4", "Bxc4", "Bb2xc4"},   {"a2", "a3", "Ka3", "Ka2-a3"},  {"a2", "c4", "Kxc4", "Ka2xc4"},
        {"c4", "c3", "c3", "c4-c3"},      {"e1", "e3", "R1e3", "Re1-e3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longText);
        // Each move branches from the composed root, so every case starts from the same position.
        SMoveNode* node = Branch(game, game.Root(), SquareOf(c.from), SquareOf(c.to), EntryPgn);
        ASSERT_NE(node, nullptr);
        std::string text;
        const int count = WritePGNMoves(game, text, node, 0, Options(PGNFormat::Short, false));
        EXPECT_EQ(text, std::string(" 1. ") + c.shortText);
        text.clear();
        // The text starts with ` 1. ` in both forms, so the count passed on from the short write
        // does not change the move number written.
        WritePGNMoves(game, text, node, count, Options(PGNFormat::Long, false));
        EXPECT_EQ(text, std::string(" 1. ") + c.longText);
    }
}

} // namespace
} // namespace notation_test
