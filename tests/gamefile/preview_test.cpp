/*
 * Tests of how SPreview lays a game out as lines in the pane, bookmark-box and RTF-document modes.
 * PreviewTest works on the opening-game fixture on any board size. It turns each built line into a
 * short string, a kind letter plus the line's text, so a test can compare whole layouts as
 * vectors. PreviewGoldenTest runs only on the 11×11 board. It builds the golden game, names its
 * nodes and compares DumpLines output with stored golden files. Lines and Dump build a fresh
 * SPreview on every call from the fixture's option fields, so a test can change those fields
 * between calls.
 */
#include "preview_golden_game.h"

#include "game/move_text.h"
#include "gamefile/preview.h"
#include "gamefile/preview_nodes.h"
#include "gamefile/rtf_layout.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A line as the tests compare it: a letter for its kind, its text, CR; a blank line is CR alone.
char Tag(PreviewLineKind kind) { return "-MCDAR"[int(kind)]; }
// Appends the CR that ends every built line's text; the Blank constant is exactly that CR with no
// text before it.
std::string L(PreviewLineKind kind, const std::string& text) { return Tag(kind) + text + "\r"; }
// A blank line starts with CR, not a letter, so it matches no kind; an empty string matches
// nothing.
bool Is(const std::string& line, PreviewLineKind kind) { return !line.empty() && line[0] == Tag(kind); }
const std::string Blank = "\r";

std::string Name(int square) { return SquareName(ColumnOf(square), RowOf(square)); }
std::string MoveName(int from, int to) { return Name(from) + "-" + Name(to); }

class PreviewTest : public OpeningGameTest {
protected:
    // Returns the built layout as compact strings; a null start is passed for every mode except
    // the bookmark box, which needs its node.
    std::vector<std::string> Lines(PreviewMode mode, bool currentLineOnly = false, SMoveNode* start = nullptr)
    {
        // A new SPreview for each call, so no lines or settings carry over from an earlier build.
        SPreview preview(model, mode);
        preview.printOptions = options;
        preview.SetNode(start);
        preview.Build(*game, display, currentLineOnly);
        return Texts(preview);
    }

    static std::vector<std::string> Texts(const SPreview& preview)
    {
        std::vector<std::string> texts;
        for (const SPreviewLine& line : preview.Lines())
            texts.push_back(line.kind == PreviewLineKind::Blank ? line.text : Tag(line.kind) + line.text);
        return texts;
    }

    SMoveNode* Move(int from, int to, std::string captures = {})
    {
        // A refused entry records a failure but still returns the current node, so the test goes
        // on and reports its later mismatches too.
        EXPECT_TRUE(Enter(*game, from, to, EntryPgn, {}, std::move(captures)));
        return game->Current();
    }

    // Read by Lines at every call; tests set these before building, and a looping test must reset
    // them between cases.
    PrintOptions options;
    PreviewOptions display;
};

// --- the goldens: the 11×11 game of preview_golden_game.h in each mode ---

class PreviewGoldenTest : public GameTest {
protected:
    void SetUp() override
    {
        // n is a compile-time constant, so other board sizes skip before any game is built.
        if constexpr (n != 11)
            GTEST_SKIP() << "the golden game is laid out on the 11x11 board";
        game = &NewGame();
        names = BuildGoldenGame(*game);
        // An illegal golden game would be written into the goldens, so the game must show no
        // violations first.
        ASSERT_THAT(Violations(*game), ::testing::IsEmpty());
    }

    std::string Dump(PreviewMode mode, const PrintOptions& options = {}, SMoveNode* start = nullptr,
                     bool currentLineOnly = false)
    {
        SPreview preview(model, mode);
        preview.printOptions = options;
        preview.SetNode(start);
        preview.Build(*game, display, currentLineOnly);
        return DumpLines(preview, names);
    }

    SMoveNode* Node(const std::string& name)
    {
        // Reverse lookup by label through the name map; the keys are const pointers, hence the
        // const_cast. An unknown label gives null, which Dump then passes to SetNode.
        for (const auto& [node, label] : names)
            if (label == name)
                return const_cast<SMoveNode*>(node);
        return nullptr;
    }

    SGridFrame* game = nullptr;
    NodeNames names;
    PreviewOptions display;
};

TEST_F(PreviewGoldenTest, PaneLongForm) { ExpectGolden("preview_pane_n11.txt", Dump(PreviewPane)); }

TEST_F(PreviewGoldenTest, PaneShortForm)
{
    display.shortNotation = true;
    ExpectGolden("preview_pane_short_n11.txt", Dump(PreviewPane));
}

TEST_F(PreviewGoldenTest, BookmarkBoxInsideAnAlternative)
{
    // A2 sits inside the first alternative at M3 and carries a bookmark, so the box must follow
    // that branch rather than the main line.
    ExpectGolden("preview_bookmark_n11.txt", Dump(PreviewBookmark, {}, Node("A2")));
}

TEST_F(PreviewGoldenTest, DocumentIndented) { ExpectGolden("preview_rtf_indented_n11.txt", Dump(PreviewRTF)); }

TEST_F(PreviewGoldenTest, DocumentInline)
{
    PrintOptions options;
    // Every print option here is turned off except endDiagramAllLines, and the golden records the
    // inline layout these settings give.
    options.indentMainLine = 0;
    options.courierMainLine = 0;
    options.shortVariations = 0;
    options.endDiagramAllLines = 1;
    options.diagramAtComments = 0;
    ExpectGolden("preview_rtf_inline_n11.txt", Dump(PreviewRTF, options));
}

TEST_F(PreviewGoldenTest, TidiedLinesStayTidy)
{
    PrintOptions options;
    options.indentMainLine = 0;
    SPreview preview(model, PreviewRTF);
    preview.printOptions = options;
    preview.Build(*game, {}, false);
    int tidied = 0;
    for (const SPreviewLine& each : preview.Lines()) {
        const SPreviewLine* line = &each;
        // Only move rows and alternative rows go through TidyLine.
        if (line->kind != PreviewLineKind::Alternatives && line->kind != PreviewLineKind::Moves)
            continue;
        // Drops the line's final CR; TidyLine trims a trailing CR (see the table test), so keeping
        // it would make every comparison fail.
        std::string text = line->text.substr(0, line->text.size() - 1);
        const std::string before = text;
        RTFLayout::TidyLine(text);
        EXPECT_EQ(text, before);
        ++tidied;
    }
    // Requiring more than five checked rows keeps the test from passing when it finds nothing to
    // check.
    EXPECT_GT(tidied, 5);
}

// --- the pane (mode 0) on every board ---

TEST_F(PreviewTest, EmptyGameGivesNoLineInAnyMode)
{
    // With no move there is no line at all, not even a blank one, in any mode.
    for (PreviewMode mode : {PreviewPane, PreviewRTF, PreviewBookmark})
        EXPECT_THAT(Lines(mode), ::testing::IsEmpty()) << "mode " << mode;
}

TEST_F(PreviewTest, OneMoveGivesABlankAndAMovesLine)
{
    Move(blackFrom, blackTo);
    EXPECT_EQ(Lines(PreviewPane), (std::vector<std::string>{Blank, L(PreviewLineKind::Moves, "\t  1.   " + MoveName(blackFrom, blackTo))}));
}

TEST_F(PreviewTest, MovePairsShareALineUntilACommentBreaksIt)
{
    SMoveNode* black = Move(blackFrom, blackTo);
    Move(whiteFrom, whiteTo);
    const std::string first = "\t  1.   " + MoveName(blackFrom, blackTo);
    const std::string second = "\t " + MoveName(whiteFrom, whiteTo);
    EXPECT_EQ(Lines(PreviewPane), (std::vector<std::string>{Blank, L(PreviewLineKind::Moves, first + second)}));

    // The comment splits the pair. Black's row ends, the comment sits between blank lines, and
    // White's move starts its own row with an extra tab to stay in the reply column.
    game->SetComment(black, "Why?", true);
    EXPECT_EQ(Lines(PreviewPane), (std::vector<std::string>{Blank, L(PreviewLineKind::Moves, first), Blank, L(PreviewLineKind::Comment, "Why?"),
                                                            Blank, L(PreviewLineKind::Moves, "\t" + second)}));
}

TEST_F(PreviewTest, AlternativesOldestFirstWithTheirLengths)
{
    SMoveNode* black = Move(blackFrom, blackTo);
    Move(whiteFrom, whiteTo);
    ReaderDone(*game);
    // The king starts on the centre square, and its alternative moves it one row lower.
    const int king = Sq(Centre, Centre);
    const int kingTo = Sq(Centre, Centre - 1);
    ReaderAt(*game, black);
    Move(whiteFrom, Sq(Centre - 1, Opening(*game).attackerRow + 1));
    ReaderAt(*game, black);
    Move(king, kingTo);
    Move(blackTo, blackFrom);
    ReaderDone(*game);
    game->SetCurrent(game->Root());

    // Alternatives come after Black's row and before the main-line reply, oldest first, each with
    // its length in moves. The king's row shows K where a man shows a space, and the second branch
    // is two moves long.
    const std::string oldest = "\t\t " + MoveName(whiteFrom, Sq(Centre - 1, Opening(*game).attackerRow + 1)) + " (1)";
    const std::string newest = "\t\tK" + MoveName(king, kingTo) + " (2)";
    EXPECT_EQ(Lines(PreviewPane),
              (std::vector<std::string>{Blank, L(PreviewLineKind::Moves, "\t  1.   " + MoveName(blackFrom, blackTo)),
                                        L(PreviewLineKind::Alternatives, oldest), L(PreviewLineKind::Alternatives, newest),
                                        L(PreviewLineKind::Moves, "\t\t " + MoveName(whiteFrom, whiteTo))}));
}

TEST_F(PreviewTest, ResultLinesInBothForms)
{
    SMoveNode* black = Move(blackFrom, blackTo);
    struct Case {
        GameResult code;
        bool shortForm;
        std::string text;
    };
    // Only the draw differs between the forms: the short form puts two more spaces before 1/2-1/2.
    const Case cases[] = {
        {GameResult::BlackWins, false, "\t        1-0  "}, {GameResult::BlackWins, true, "\t        1-0  "},
        {GameResult::WhiteWins, false, "\t        0-1  "}, {GameResult::WhiteWins, true, "\t        0-1  "},
        {GameResult::Draw, false, "\t      1/2-1/2"},      {GameResult::Draw, true, "\t        1/2-1/2"},
    };
    for (const Case& c : cases) {
        // The same node is marked again on each pass; the layout is always blank, moves row,
        // result row.
        SetResultMark(model, black, c.code);
        display.shortNotation = c.shortForm;
        const std::vector<std::string> lines = Lines(PreviewPane);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[2], L(PreviewLineKind::Result, c.text)) << "result " << int(c.code) << " short " << c.shortForm;
    }
}

TEST_F(PreviewTest, RootMarkersAndCommentComeFirst)
{
    game->Root()->marks |= MarkPrintDiagram;
    game->SetComment(game->Root(), "Intro\r\nsecond", true);
    Move(blackFrom, blackTo);
    // The end-of-main-line diagram is turned off, so the root's print mark is the only marker
    // line.
    options.endDiagramMainLine = 0;
    // The pane keeps the root comment on one row and writes its CRLF as a backslash.
    EXPECT_EQ(Lines(PreviewPane), (std::vector<std::string>{Blank, L(PreviewLineKind::Marker, ""), Blank,
                                                            L(PreviewLineKind::Comment, "Intro\\second"), Blank,
                                                            L(PreviewLineKind::Moves, "\t  1.   " + MoveName(blackFrom, blackTo))}));
    // With currentLineOnly set, the RTF layout splits the comment at its CRLF and the first part
    // keeps its CR. Move rows use \tab control words instead of tab characters.
    EXPECT_EQ(Lines(PreviewRTF, true),
              (std::vector<std::string>{Blank, L(PreviewLineKind::Marker, ""), Blank, L(PreviewLineKind::Comment, "Intro\r"),
                                        L(PreviewLineKind::Comment, "second"), Blank,
                                        L(PreviewLineKind::Moves, "\\tab 1.\\tab  " + MoveName(blackFrom, blackTo))}));
}

TEST_F(PreviewTest, LongCommentIsOnePaneRowAndOneDocumentLineALine)
{
    SMoveNode* black = Move(blackFrom, blackTo);
    std::string comment;
    for (int i = 0; i < 6; ++i)
        comment += std::string(49, char('a' + i)) + (i < 5 ? "\r\n" : "");
    ASSERT_EQ(comment.size(), 304u);
    game->SetComment(black, comment, true);

    const std::vector<std::string> pane = Lines(PreviewPane);
    ASSERT_EQ(pane.size(), 4u);
    std::string row;
    for (int i = 0; i < 6; ++i)
        row += std::string(49, char('a' + i)) + "\\";
    // In the pane each row becomes 49 letters plus a backslash, 50 characters each. The text is
    // cut at 250, so rows a to e survive and row f is lost.
    EXPECT_EQ(pane[3], L(PreviewLineKind::Comment, row.substr(0, 250)));

    options.diagramAtComments = 0;
    options.endDiagramMainLine = 0;
    const std::vector<std::string> document = Lines(PreviewRTF);
    std::vector<std::string> comments;
    for (const std::string& line : document)
        if (Is(line, PreviewLineKind::Comment))
            comments.push_back(line);
    ASSERT_EQ(comments.size(), 6u);
    // In the document each comment row becomes its own line; every row but the last keeps the CR
    // of its CRLF.
    EXPECT_EQ(comments[0], L(PreviewLineKind::Comment, std::string(49, 'a') + "\r"));
    EXPECT_EQ(comments[5], L(PreviewLineKind::Comment, std::string(49, 'f')));
}

TEST_F(PreviewTest, LineRecordsAreLinkedNumberedAndRebuilt)
{
    SMoveNode* black = Move(blackFrom, blackTo);
    SMoveNode* white = Move(whiteFrom, whiteTo);
    game->SetComment(white, "note", true);
    SPreview preview(model, PreviewPane);
    preview.Build(*game, {}, false);
    // Four records: a blank line, the row with both moves, a blank line and White's comment line.
    ASSERT_EQ(preview.LineCount(), 4);
    std::vector<const SPreviewLine*> lines;
    for (const SPreviewLine& line : preview.Lines())
        lines.push_back(&line);
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]->number, int(i));
        EXPECT_EQ(lines[i]->flag, 0);
        // A line with a node takes that node's depth; nodeless lines, the blank ones here, have
        // depth 0.
        EXPECT_EQ(lines[i]->depth, lines[i]->node ? NodeDepth(lines[i]->node) : 0);
    }
    EXPECT_EQ(lines[1]->node, black);
    EXPECT_EQ(lines[3]->node, white);
    // The comment line points at White, the commented node, not at the row it follows.
    EXPECT_EQ(lines[3]->depth, 2);

    // Building again replaces the lines instead of adding to them.
    preview.Build(*game, {}, false);
    EXPECT_EQ(preview.LineCount(), 4) << "a rebuild starts from no lines";
    preview.FreeLines();
    EXPECT_TRUE(preview.Lines().empty());
    EXPECT_EQ(preview.LineCount(), 0);
}

TEST_F(PreviewTest, AlternativeRowsByPieceAndForm)
{
    SMoveNode* black = Move(blackFrom, blackTo);
    Move(whiteFrom, whiteTo);
    ReaderDone(*game);
    const int king = Sq(Centre, Centre);
    // The crossing move goes two columns right of centre and takes the piece named by blackTo's
    // letters, which gives the capture mark.
    const int across = Sq(Centre + 2, Opening(*game).attackerRow + 1);
    ReaderAt(*game, black);
    Move(whiteFrom, across, SquareLetters(blackTo));
    ReaderAt(*game, black);
    Move(king, Sq(Centre, Centre - 1));
    ReaderAt(*game, black);
    // A move from a square to itself gives a "--n" row, and the composition after it gives a "--c"
    // row.
    Move(king, king);
    ReaderAt(*game, black);
    ::Compose(*game, DrawnBoard("K"), Side::Black, 1, false);
    ReaderAt(*game, black);
    Move(whiteFrom, Sq(Centre, Opening(*game).attackerRow + 2));
    ReaderDone(*game);

    struct Case {
        bool shortForm;
        std::vector<std::string> rows;
    };
    // The long form marks the capture with a trailing "+". The short form writes a column letter,
    // an x and the target, and writes a plain man move as its target square alone.
    const std::string crossing = MoveName(whiteFrom, across) + "+";
    const std::string straight = MoveName(whiteFrom, Sq(Centre, Opening(*game).attackerRow + 2));
    const std::string kingMove = "K" + MoveName(king, Sq(Centre, Centre - 1));
    const Case cases[] = {
        {false, {"\t\t " + crossing + " (1)", "\t\t" + kingMove + " (1)", "\t\t   --n (1)", "\t\t   --c (1)",
                 "\t\t " + straight + " (1)"}},
        {true, {"\t\t" + std::string(1, char('a' + Centre)) + "x" + Name(across) + " (1)", "\t\t" + kingMove + " (1)",
                "\t\t--n (1)", "\t\t--c (1)", "\t\t" + Name(Sq(Centre, Opening(*game).attackerRow + 2)) + " (1)"}},
    };
    for (const Case& c : cases) {
        display.shortNotation = c.shortForm;
        std::vector<std::string> rows;
        for (const std::string& line : Lines(PreviewPane))
            if (Is(line, PreviewLineKind::Alternatives))
                rows.push_back(line.substr(1, line.size() - 2));
        EXPECT_EQ(rows, c.rows) << "short " << c.shortForm;
    }
}

TEST_F(PreviewTest, MovesReadWithTheLettersTheCallerGives)
{
    // The king row shows X, so the first letter of the initials is the one used for the king.
    display.pieceInitials = "XQRBNY";
    SMoveNode* black = Move(blackFrom, blackTo);
    Move(whiteFrom, whiteTo);
    ReaderDone(*game);
    const int king = Sq(Centre, Centre);
    ReaderAt(*game, black);
    Move(king, Sq(Centre, Centre - 1));
    ReaderDone(*game);
    const std::string kingMove = "X" + MoveName(king, Sq(Centre, Centre - 1));

    for (bool shortForm : {false, true}) {
        display.shortNotation = shortForm;
        std::vector<std::string> rows;
        for (const std::string& line : Lines(PreviewPane))
            if (Is(line, PreviewLineKind::Alternatives))
                rows.push_back(line.substr(1, line.size() - 2));
        EXPECT_EQ(rows, std::vector<std::string>{"\t\t" + kingMove + " (1)"}) << "short " << shortForm;
    }
    const std::vector<std::string> document = Lines(PreviewRTF);
    // The RTF layout uses the caller's letters as well.
    EXPECT_TRUE(std::ranges::any_of(document, [&](const std::string& line) {
        return Is(line, PreviewLineKind::Alternatives) && line.find(kingMove) != std::string::npos;
    }));
    for (const std::string& line : document)
        EXPECT_EQ(line.find('Z'), std::string::npos) << line;
}

// --- the bookmark box (mode 2) ---

TEST_F(PreviewTest, BookmarkBoxFollowsTheBookmarkedLine)
{
    SMoveNode* black = Move(blackFrom, blackTo);
    SMoveNode* white = Move(whiteFrom, whiteTo);
    Move(blackTo, blackFrom);
    ReaderDone(*game);
    ReaderAt(*game, black);
    const int whiteAside = Sq(Centre - 1, Opening(*game).attackerRow + 1);
    SMoveNode* alternative = Move(whiteFrom, whiteAside);
    SMoveNode* marked = Move(blackTo, Sq(Centre - 2, Opening(*game).attackerRow));
    ReaderDone(*game);
    game->AddBookmark(marked, 0);

    SPreview preview(model, PreviewBookmark);
    preview.SetNode(marked);
    preview.Build(*game, {}, false);
    // The path runs from the root through the branch to the bookmarked node.
    EXPECT_EQ(preview.Path(), (std::vector<SMoveNode*>{game->Root(), black, alternative, marked}));
    const std::vector<std::string> texts = Texts(preview);
    std::vector<SMoveNode*> nodes;
    for (const SPreviewLine& line : preview.Lines())
        nodes.push_back(line.node);
    // The box lays the path out as its main line. The real main-line reply becomes an alternative
    // row with length 2, and the layout ends with a blank line and a marker.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         Blank, L(PreviewLineKind::Moves, "\t  1.   " + MoveName(blackFrom, blackTo)),
                         L(PreviewLineKind::Alternatives, "\t\t " + MoveName(whiteFrom, whiteTo) + " (2)"),
                         L(PreviewLineKind::Moves, "\t\t " + MoveName(whiteFrom, whiteAside)),
                         L(PreviewLineKind::Moves, "\t  2.   " + MoveName(blackTo, Sq(Centre - 2, Opening(*game).attackerRow))),
                         Blank, L(PreviewLineKind::Marker, "")}));
    // Blank lines have no node, the alternative row carries the main-line reply, and the marker
    // carries the bookmarked node.
    EXPECT_EQ(nodes, (std::vector<SMoveNode*>{nullptr, black, white, alternative, marked, nullptr, marked}));
}

// --- numbering after a composition: the parity of its side to move everywhere ---

TEST_F(PreviewTest, MovesAfterACompositionTakeItsSideToMove)
{
    struct Case {
        Side side;
        std::string number; // of the first move after the composition
        bool white;
    };
    // Black numbers its moves "N." here. After a composition with White to move at 7, the next
    // move reads "7..."; with Black to move it reads "7.".
    const Case cases[] = {{Side::White, "7...", true}, {Side::Black, "7.", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(SideName(c.side));
        // A fresh game for each case; game is reassigned so that Move enters into it.
        SGridFrame& g = NewGame();
        game = &g;
        SMoveNode* first = Move(blackFrom, blackTo);
        Move(whiteFrom, whiteTo);
        ReaderDone(g);
        ReaderAt(g, first);
        ::Compose(g, DrawnBoard("AK"), c.side, 7, false);
        SMoveNode* after = Move(Sq(0, 0), Sq(0, 2));
        ReaderDone(g);
        g.SetCurrent(g.Root());
        // Diagrams and short variations are off, so the variation holds just the composition row
        // and the move row.
        options.diagramAtComments = options.diagramAtBookmarks = options.endDiagramMainLine = 0;
        options.shortVariations = 0;

        // The first word of the label is the move number.
        const std::string label = MoveLabel(std::string(DefaultPieceInitials), g, after, false);
        EXPECT_EQ(label.substr(0, label.find(' ')), c.number);

        // The document: the variation starts its line anew after the composition's diagram.
        options.indentMainLine = 0;
        std::vector<std::string> variation;
        for (const std::string& line : Lines(PreviewRTF))
            if (Is(line, PreviewLineKind::Alternatives))
                variation.push_back(line);
        const std::string move = MoveName(Sq(0, 0), Sq(0, 2));
        EXPECT_EQ(variation, (std::vector<std::string>{L(PreviewLineKind::Alternatives, "[ ( compose )"),
                                                       L(PreviewLineKind::Alternatives, c.number + " " + move + " ]")}));

        // The pane, when the composition is on the displayed line.
        g.DisplayLine(after);
        std::vector<std::string> moves;
        for (const std::string& line : Lines(PreviewPane))
            if (Is(line, PreviewLineKind::Moves))
                moves.push_back(line);
        ASSERT_EQ(moves.size(), 3u);
        EXPECT_EQ(moves[2], L(PreviewLineKind::Moves, c.white ? "\t\t " + move : "\t  7.   " + move));
        // This case changed several options, so they are reset before the next case.
        options = PrintOptions{};
    }
}

// --- the document layout (mode 1) ---

TEST_F(PreviewTest, CurrentLineOnlyLeavesTheVariationsOut)
{
    SMoveNode* black = Move(blackFrom, blackTo);
    Move(whiteFrom, whiteTo);
    ReaderDone(*game);
    ReaderAt(*game, black);
    Move(Sq(Centre, Centre), Sq(Centre, Centre - 1));
    ReaderDone(*game);
    auto count = [](const std::vector<std::string>& lines) {
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& line) { return Is(line, PreviewLineKind::Alternatives); });
    };
    // The full document has one alternatives row for the branch at Black's move; the current line
    // alone has none.
    EXPECT_EQ(count(Lines(PreviewRTF, false)), 1);
    EXPECT_EQ(count(Lines(PreviewRTF, true)), 0);
}

TEST_F(PreviewTest, TidyLineTable)
{
    struct Case {
        std::string in, out;
    };
    // Runs of spaces and tabs become one space and both ends are trimmed, CR and LF included. A
    // bracket gets a space toward the text it holds, but adjacent closers "]]" and "][" join, and
    // a word after ']' gets a space.
    const Case cases[] = {
        {"\t  1.  b7-b9\tf8-c8 !\t  2.  j7-j9 +/=", "1. b7-b9 f8-c8 ! 2. j7-j9 +/="},
        {"  1...\tKf6-f7", "1... Kf6-f7"},
        {" [   1.  a1-a2  b1-b2 ]", "[ 1. a1-a2 b1-b2 ]"},
        {" [ 2... x [ 2... y ] [ 2... z ] 3. w ]", "[ 2... x [ 2... y ][ 2... z ] 3. w ]"},
        {" x ] ]", "x ]]"},
        {" [ x draw ]", "[ x draw ]"},
        {"]3", "] 3"},
        {"]draw", "] draw"},
        {"[x", "[ x"},
        {" ]  [", "]["},
        {" x  \t\r\n", "x"},
        {" [", "["},
        {"   ", ""},
        {"", ""},
        {"  a \t b ", "a b"},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        RTFLayout::TidyLine(text);
        EXPECT_EQ(text, c.out) << "from \"" << c.in << "\"";
        // Tidying an already tidied line must change nothing.
        RTFLayout::TidyLine(text);
        EXPECT_EQ(text, c.out) << "tidying again changes \"" << c.out << "\"";
    }
}

TEST_F(PreviewTest, CountsOfNodesAndLineLength)
{
    Move(blackFrom, blackTo);
    Move(whiteFrom, whiteTo);
    // The root plus two moves counts 3, the last node alone counts 1, and null counts 0.
    EXPECT_EQ(CountLineNodes(game->Root()), 3);
    EXPECT_EQ(CountLineNodes(game->Current()), 1);
    EXPECT_EQ(CountLineNodes(nullptr), 0);
    // The length stops at the first CR or LF.
    EXPECT_EQ(PreviewLineLength("abc\rdef"), 3u);
    EXPECT_EQ(PreviewLineLength("abc\ndef"), 3u);
    EXPECT_EQ(PreviewLineLength("abc"), 3u);
    EXPECT_EQ(PreviewLineLength(""), 0u);
}

} // namespace
