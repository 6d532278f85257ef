#include "support/qt_application.h"
#include "graphics/tree_pane.h"
#include "foundation/ascii.h"
#include "game/game_test_support.h"
#include "gamefile/preview.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The pane on its own: fixed fonts (the moves font narrower than the tree-text
// font, so that a measure taken from the wrong font shows), distinct colours.
class TreePaneTest : public OpeningGameTest {
protected:
    void SetUp() override
    {
        OpeningGameTest::SetUp();
        EnsureQtApplication();
        look.treeFont = Font(16);
        look.movesFont = Font(11);
        look.highMoveFont = Font(11);
        look.highMoveFont.setBold(true);
        look.branchFont = Font(12);
        look.treeColour = QColor(0, 0, 0);
        look.movesColour = QColor(0, 0, 128);
        look.highMoveColour = QColor(200, 0, 0);
        look.branchColour = QColor(0, 100, 0);
        look.box1 = QColor(255, 255, 255);
        look.box2 = QColor(255, 255, 192);
        look.box3 = QColor(255, 0, 255);
        lh = QFontMetrics(look.treeFont).height();
        mw = QFontMetrics(look.movesFont).averageCharWidth();
        ASSERT_NE(QFontMetrics(look.treeFont).averageCharWidth(), mw);

        whiteElsewhere = Sq(Centre - 1, opening.attackerRow + 1);
    }

    static QFont Font(int pixels)
    {
        QFont font("DejaVu Sans Mono");
        font.setPixelSize(pixels);
        return font;
    }

    SMoveNode* Move(int from, int to)
    {
        EXPECT_TRUE(Enter(*game, from, to, EntryPgn));
        return game->Current();
    }

    // A main line of shuffles back and forth, `plies` moves long; the root stays current.
    void MainLine(int plies)
    {
        const int froms[] = {blackFrom, whiteFrom, blackTo, whiteTo};
        const int tos[] = {blackTo, whiteTo, blackFrom, whiteFrom};
        for (int ply = 0; ply < plies; ++ply)
            Move(froms[ply % 4], tos[ply % 4]);
        game->SetCurrent(game->Root());
    }

    // A pane of `rows` visible rows, laid out and drawn for the game.
    void Show(int rows)
    {
        pane.rect = {0, 0, 400, rows * lh + lh * 3 / 4 + 2};
        pane.Rebuild(*game, display);
        pane.DrawLines(*game, look);
    }
    void Draw() { pane.DrawLines(*game, look); }

    int RowY(int row) const { return lh / 2 + row * lh; }

    // The visible row on which a move is drawn, found through the hit test; -1 when none.
    int RowOfMove(const SMoveNode* node) const
    {
        for (int row = 0; row < pane.VisibleCount(); ++row) {
            const SPreviewLine* line = pane.LineAt(1, RowY(row));
            if (line && (pane.NodeAt(line, 12 * mw) == node || pane.NodeAt(line, 25 * mw) == node))
                return row;
        }
        return -1;
    }

    int Index(const SPreviewLine* wanted) const
    {
        const std::vector<SPreviewLine>& lines = pane.Preview().Lines();
        for (std::size_t index = 0; index < lines.size(); ++index)
            if (&lines[index] == wanted)
                return int(index);
        return -1;
    }

    const SPreviewLine* Line(PreviewLineKind kind, const SMoveNode* node) const
    {
        for (const SPreviewLine& line : pane.Preview().Lines())
            if (line.kind == kind && line.node == node)
                return &line;
        return nullptr;
    }

    const SPreviewLine* LineNumber(int index) const
    {
        const std::vector<SPreviewLine>& lines = pane.Preview().Lines();
        return index >= 0 && std::size_t(index) < lines.size() ? &lines[std::size_t(index)] : nullptr;
    }

    bool SurfaceHolds(const QColor& colour) const
    {
        const QImage& surface = pane.Surface();
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x)
                if (surface.pixelColor(x, y).rgb() == colour.rgb())
                    return true;
        return false;
    }

    PaneLook look;
    int lh = 0, mw = 0;
    SBox pane{model, PreviewPane};
    PreviewOptions display;
    int whiteElsewhere = 0;
};

// --- visible rows and the row under a point ---

TEST_F(TreePaneTest, VisibleRowsFollowTheHeight)
{
    MainLine(20);
    struct Case {
        int height, rows;
    };
    const Case cases[] = {
        {1, 0},
        {lh, 0},
        {lh * 7 / 4 + 1, 0},
        {lh * 7 / 4 + 2, 1},
        {2 * lh + lh * 3 / 4 + 1, 1},
        {2 * lh + lh * 3 / 4 + 2, 2},
        {7 * lh + lh * 3 / 4 + 2, 7},
    };
    pane.Rebuild(*game, display);
    for (const Case& c : cases) {
        pane.rect = {0, 0, 300, c.height};
        Draw();
        EXPECT_EQ(pane.VisibleCount(), c.rows) << "height " << c.height;
        if (c.rows == 0) {
            for (int y = 0; y < c.height + 2 * lh; ++y)
                EXPECT_EQ(pane.LineAt(10, y), nullptr) << "height " << c.height << " y " << y;
        }
    }
}

TEST_F(TreePaneTest, RowsAreCountedFromTheTopLine)
{
    MainLine(40);
    Show(6);
    pane.OnVScroll(SBox::Scroll::LineDown);
    pane.OnVScroll(SBox::Scroll::LineDown);
    Draw();
    ASSERT_EQ(pane.TopLine(), 2);

    struct Case {
        int y;
        int index; // -1: no line
    };
    const Case cases[] = {
        {0, 2},                    // above the first row's middle: still the top row
        {lh / 2 - 1, 2},
        {RowY(0), 2},
        {RowY(1) - 1, 2},
        {RowY(1), 3},
        {RowY(3) + lh / 2, 5},
        {RowY(5) + lh - 1, 7},
        {RowY(6), -1},             // the seventh row is beyond the visible count
        {RowY(20), -1},
        {-1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pane.LineAt(5, c.y), c.index < 0 ? nullptr : LineNumber(c.index)) << "y " << c.y;

    // Rows past the last line hold nothing even within the visible count.
    pane.OnVScroll(SBox::Scroll::Bottom);
    Draw();
    const int lines = pane.Preview().LineCount();
    ASSERT_EQ(pane.TopLine(), lines - 6 + 5);
    EXPECT_EQ(pane.LineAt(5, RowY(0)), &pane.Preview().Lines().back());
    EXPECT_EQ(pane.LineAt(5, RowY(1)), nullptr);
}

// --- scrolling ---

TEST_F(TreePaneTest, ScrollRequestsKeepWithinTheLimit)
{
    MainLine(80);
    const int rows = 8;
    Show(rows);
    const int lines = pane.Preview().LineCount();
    ASSERT_GT(lines, 3 * rows);
    const int limit = lines - rows + 5;

    using S = SBox::Scroll;
    struct Case {
        int top;
        S request;
        int expected;
    };
    const Case cases[] = {
        {3, S::LineUp, 2},
        {0, S::LineUp, 0},
        {3, S::LineDown, 4},
        {limit - 1, S::LineDown, limit},
        {limit, S::LineDown, limit},
        {limit + 1, S::LineDown, limit + 1},
        {10, S::PageUp, 10 - rows},
        {5, S::PageUp, 0},
        {0, S::PageDown, rows},
        {limit - rows, S::PageDown, limit},
        {limit - 2, S::PageDown, limit},
        {limit, S::PageDown, limit},
        {limit + 1, S::PageDown, limit + 1},
        {10, S::Top, 0},
        {0, S::Bottom, limit},
        {limit + 1, S::Bottom, limit},
    };
    for (const Case& c : cases) {
        pane.SetTopLine(c.top);
        pane.OnVScroll(c.request);
        EXPECT_EQ(pane.TopLine(), c.expected) << "from " << c.top << " request " << int(c.request);
    }

    // Paging down from the top walks to the limit and leaves five empty rows there.
    pane.OnVScroll(S::Top);
    for (int i = 0; i < lines; ++i)
        pane.OnVScroll(S::PageDown);
    EXPECT_EQ(pane.TopLine(), limit);
    Draw();
    EXPECT_EQ(pane.TopLine(), limit);
    EXPECT_EQ(pane.LineAt(5, RowY(rows - 6)), &pane.Preview().Lines().back());
    for (int row = rows - 5; row < rows; ++row)
        EXPECT_EQ(pane.LineAt(5, RowY(row)), nullptr) << "row " << row;
}

TEST_F(TreePaneTest, ShortGameScrollsNowhere)
{
    MainLine(2);
    Show(8);
    ASSERT_EQ(pane.Preview().LineCount(), 2);
    for (SBox::Scroll request : {SBox::Scroll::LineDown, SBox::Scroll::PageDown, SBox::Scroll::Bottom,
                                 SBox::Scroll::LineUp, SBox::Scroll::PageUp}) {
        pane.OnVScroll(request);
        EXPECT_EQ(pane.TopLine(), 0) << int(request);
    }
}

// --- the node under a point ---

TEST_F(TreePaneTest, NodeUnderThePointByLineKindAndColumn)
{
    // 1. B1 (alternative W1') W1 / 2. B2 {comment} / W2 result, primary.
    SMoveNode* b1 = Move(blackFrom, blackTo);
    SMoveNode* w1 = Move(whiteFrom, whiteTo);
    SMoveNode* b2 = Move(blackTo, blackFrom);
    SMoveNode* w2 = Move(whiteTo, whiteFrom);
    ReaderDone(*game);
    ReaderAt(*game, b1);
    SMoveNode* w1Other = Move(whiteFrom, whiteElsewhere);
    ReaderDone(*game);
    game->SetComment(b2, "Why?", true);
    SetResultMark(model, w2, GameResult::BlackWins);
    game->SetPrimary(w2, false);
    game->SetCurrent(game->Root());
    Show(20);

    const SPreviewLine* b1Line = Line(PreviewLineKind::Moves, b1);
    const SPreviewLine* w1Line = Line(PreviewLineKind::Moves, w1); // holds only the second move of its pair
    const SPreviewLine* b2Line = Line(PreviewLineKind::Moves, b2);
    const SPreviewLine* alternative = Line(PreviewLineKind::Alternatives, w1Other);
    const SPreviewLine* comment = Line(PreviewLineKind::Comment, b2);
    const SPreviewLine* result = Line(PreviewLineKind::Result, w2);
    const SPreviewLine* marker = Line(PreviewLineKind::Marker, w2);
    for (const SPreviewLine* line : {b1Line, w1Line, b2Line, alternative, comment, result, marker})
        ASSERT_NE(line, nullptr);
    ASSERT_EQ(w1Line->text.substr(0, 2), "\t\t");
    ASSERT_EQ(pane.Preview().Lines().front().kind, PreviewLineKind::Blank);
    ASSERT_EQ(pane.Preview().Lines().front().text, "\r");

    struct Case {
        const char* what;
        const SPreviewLine* line;
        int x;
        const SMoveNode* node;
    };
    const int w = mw;
    const Case cases[] = {
        {"pair, left of column 1", b1Line, 8 * w, nullptr},
        {"pair, column 1 start", b1Line, 8 * w + 1, b1},
        {"pair, column 1 end", b1Line, 17 * w, b1},
        {"pair, between the columns", b1Line, 17 * w + 1, nullptr},
        {"pair, before column 2", b1Line, 21 * w, nullptr},
        {"lone first move, column 2", b1Line, 25 * w, nullptr},
        {"second move alone, 10 widths", w1Line, 10 * w, nullptr},
        {"second move alone, column 2 start", w1Line, 21 * w + 1, w1},
        {"second move alone, 25 widths", w1Line, 25 * w, w1},
        {"second move alone, column 2 end", w1Line, 30 * w, w1},
        {"second move alone, past column 2", w1Line, 30 * w + 1, nullptr},
        {"new pair, column 1", b2Line, 10 * w, b2},
        {"alternative, column 1", alternative, 10 * w, nullptr},
        {"alternative, column 2", alternative, 25 * w, w1Other},
        {"comment, left edge", comment, 0, b2},
        {"comment, far right", comment, 300 * w, b2},
        {"result, too far left", result, 2 * w, nullptr},
        {"result, start", result, 2 * w + 1, w2},
        {"result, end", result, 15 * w, w2},
        {"result, past the end", result, 15 * w + 1, nullptr},
        {"marker, too far left", marker, 2 * w, nullptr},
        {"marker, start", marker, 2 * w + 1, w2},
        {"marker, end", marker, 38 * w, w2},
        {"marker, past the end", marker, 38 * w + 1, nullptr},
        {"blank line", &pane.Preview().Lines().front(), 10 * w, nullptr},
        {"no line", nullptr, 10 * w, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pane.NodeAt(c.line, c.x), c.node) << c.what;

    // A click finds what the rows show: the row of the comment line gives its node.
    const int commentRow = Index(comment);
    ASSERT_LT(commentRow, pane.VisibleCount());
    EXPECT_EQ(pane.NodeAt(pane.LineAt(1, RowY(commentRow)), 1), b2);
}

// --- following the current move ---

TEST_F(TreePaneTest, SteppingThroughALongLineKeepsTheCurrentMoveInTheWindow)
{
    MainLine(200);
    const std::vector<SMoveNode*> moves = DisplayedLine(*game);
    ASSERT_EQ(moves.size(), 200u);
    const int rows = 12;
    const int window = rows - 5;
    Show(rows);
    EXPECT_EQ(pane.TopLine(), 0);

    for (std::size_t ply = 0; ply < moves.size(); ++ply) {
        game->SetCurrent(moves[ply]);
        Draw();
        const int row = RowOfMove(moves[ply]);
        ASSERT_GE(row, 0) << "ply " << ply + 1 << " top " << pane.TopLine();
        ASSERT_LT(row, window) << "ply " << ply + 1;
    }
    EXPECT_GT(pane.TopLine(), 90);

    // A jump back above the top brings the current move's line to the top row.
    game->SetCurrent(moves[49]);
    Draw();
    EXPECT_EQ(RowOfMove(moves[49]), 0);
    // At the root no line is current and the first line becomes the top.
    game->SetCurrent(game->Root());
    Draw();
    EXPECT_EQ(pane.TopLine(), 0);
}

TEST_F(TreePaneTest, ScrolledAwayThePaneStaysUntilTheCurrentMoveIsSeenAgain)
{
    MainLine(200);
    const std::vector<SMoveNode*> moves = DisplayedLine(*game);
    const int rows = 12;
    const int window = rows - 5;
    Show(rows);
    std::size_t ply = 0;
    for (; ply < 150; ++ply) {
        game->SetCurrent(moves[ply]);
        Draw();
    }
    ASSERT_GE(RowOfMove(moves[ply - 1]), 0);

    pane.OnVScroll(SBox::Scroll::Top);
    Draw();
    EXPECT_EQ(pane.TopLine(), 0);
    for (; ply < 160; ++ply) {
        game->SetCurrent(moves[ply]);
        Draw();
        EXPECT_EQ(pane.TopLine(), 0) << "ply " << ply + 1;
        EXPECT_EQ(RowOfMove(moves[ply]), -1) << "ply " << ply + 1;
    }

    // Paging down until the current move shows: the pane stays put while paging ...
    int pages = 0;
    while (RowOfMove(game->Current()) < 0 && pages < 100) {
        const int before = pane.TopLine();
        pane.OnVScroll(SBox::Scroll::PageDown);
        Draw();
        if (RowOfMove(game->Current()) < 0) {
            EXPECT_EQ(pane.TopLine(), before + rows);
        }
        ++pages;
    }
    ASSERT_GE(RowOfMove(game->Current()), 0);
    // ... and follows the current move again once it has been seen.
    for (; ply < 200; ++ply) {
        game->SetCurrent(moves[ply]);
        Draw();
        const int row = RowOfMove(moves[ply]);
        ASSERT_GE(row, 0) << "ply " << ply + 1;
        ASSERT_LT(row, window) << "ply " << ply + 1;
    }
}

TEST_F(TreePaneTest, TheCurrentMovesLineDecidesBeforeItsMarkerLine)
{
    // The move's line, a blank, its comment, a blank, its marker line.
    SMoveNode* b1 = Move(blackFrom, blackTo);
    Move(whiteFrom, whiteTo);
    game->SetComment(b1, "Why?", true);
    game->SetPrimary(b1, false);
    game->SetCurrent(game->Root());
    const int rows = 6; // a window of one row
    Show(rows);
    const int movesIndex = Index(Line(PreviewLineKind::Moves, b1));
    const int markerIndex = Index(Line(PreviewLineKind::Marker, b1));
    ASSERT_EQ(movesIndex, 1);
    ASSERT_EQ(markerIndex, 5);

    game->SetCurrent(b1);
    Draw();
    EXPECT_EQ(pane.TopLine(), movesIndex);
    EXPECT_EQ(RowOfMove(b1), 0);
}

TEST_F(TreePaneTest, KeptInViewAtTheRootTheTopReturnsToTheFirstLine)
{
    MainLine(40);
    Show(6);
    pane.SetTopLine(7);
    Draw();
    EXPECT_EQ(pane.TopLine(), 0);
}

// --- what is drawn ---

TEST_F(TreePaneTest, GameWithoutMovesDrawsNothingHighlighted)
{
    struct Case {
        const char* what;
        std::string comment;
        int lines; // the root's comment comes after a blank line
    };
    const Case cases[] = {{"bare root", "", 0}, {"root comment", "Opening notes", 2}};
    for (const Case& c : cases) {
        if (!c.comment.empty())
            game->SetComment(game->Root(), c.comment, true);
        Show(8);
        EXPECT_EQ(pane.Preview().LineCount(), c.lines) << c.what;
        EXPECT_FALSE(SurfaceHolds(look.box3)) << c.what;
        EXPECT_FALSE(SurfaceHolds(look.highMoveColour)) << c.what;
        for (int row = 0; row < c.lines; ++row)
            EXPECT_EQ(pane.LineAt(1, RowY(row)), LineNumber(row)) << c.what;
        EXPECT_EQ(pane.LineAt(1, RowY(c.lines)), nullptr) << c.what;
        if (c.lines) {
            EXPECT_EQ(pane.NodeAt(pane.LineAt(1, RowY(1)), 1), game->Root()) << c.what;
        }
        pane.OnVScroll(SBox::Scroll::Bottom);
        Draw();
        EXPECT_EQ(pane.TopLine(), 0) << c.what;
    }

    // With a move made current, its highlight shows.
    Move(blackFrom, blackTo);
    pane.ResetScroll();
    Show(8);
    EXPECT_TRUE(SurfaceHolds(look.box3));
}

// A UTF-8 comment is cut to the letters the row has room for, not to as many
// bytes: its last letters, ones the tree font lacks among them (drawn in a face
// that has them), are drawn where the comment pane shows them too.
TEST_F(TreePaneTest, ACommentRowDrawsEveryLetterThatFits)
{
    QString ij(20, QChar(0x0133));
    const QString tail = QString::fromUtf8(", \xE1\x90\x81\xE1\x90\x81"); // two letters the mono face lacks
    const std::string comment = (ij + tail).toStdString();
    ASSERT_GT(comment.size(), 40u) << "more bytes than the row has places";
    game->SetComment(game->Root(), comment, true);
    look.text.SetFromText(comment);
    const QFontMetrics tree(look.treeFont);
    pane.rect = {0, 0, 40 * tree.averageCharWidth() + 2, 8 * lh};
    pane.Rebuild(*game, display);
    pane.DrawLines(*game, look);

    // The root's comment is the second row; its letters start one and a half widths in.
    const int x0 = tree.averageCharWidth() / 2 + tree.averageCharWidth() + tree.horizontalAdvance(ij + ", ");
    const int x1 = std::min(pane.Surface().width(), x0 + tree.horizontalAdvance(tail.mid(2)));
    ASSERT_LT(x0 + 4, x1);
    int inked = 0;
    const QImage& surface = pane.Surface();
    for (int y = RowY(1); y < RowY(1) + lh; ++y)
        for (int x = x0; x < x1; ++x)
            inked += surface.pixelColor(x, y).rgb() != look.box1.rgb();
    EXPECT_GT(inked, 10) << "the last letters are drawn";
}

TEST_F(TreePaneTest, MarkerLabelsInTheirOrder)
{
    using Labels = std::vector<QString>;
    struct Case {
        const char* what;
        bool primary, bookmark, diagram;
        char slot; // 0: no stored position
        Labels labels;
    };
    const Case cases[] = {
        {"none", false, false, false, 0, {}},
        {"primary", true, false, false, 0, {" primary "}},
        {"primary, bookmark, slot 3", true, true, false, '3', {" primary ", " BMarked ", " store 3 "}},
        {"bookmark, slot 0, diagram", false, true, true, '0', {" BMarked ", " store 0 ", " diagram "}},
        {"all", true, true, true, '9', {" primary ", " BMarked ", " store 9 ", " diagram "}},
    };
    for (const Case& c : cases) {
        SGridFrame& g = NewGame();
        EXPECT_TRUE(EnterMoveAt(g, blackFrom, blackTo, EntryPgn, board).Taken());
        SMoveNode* node = g.Current();
        if (c.primary)
            g.SetPrimary(node, false);
        if (c.bookmark)
            g.AddBookmark(node, 0);
        if (c.slot) {
            ASSERT_EQ(g.SetStoredPosition(c.slot, node), 1);
        }
        if (c.diagram)
            node->marks |= MarkPrintDiagram;
        EXPECT_EQ(SBox::MarkerLabels(g, node), c.labels) << c.what;
    }

    SMoveNode* composed = ::Compose(*game, DrawnBoard("K"), Side::Black);
    game->SetPrimary(composed, false);
    EXPECT_EQ(SBox::MarkerLabels(*game, composed), (Labels{" primary ", " compose "}));
    // Drawing the marker line of a labelled node, current or not, is sound.
    Show(8);
    ASSERT_NE(Line(PreviewLineKind::Marker, composed), nullptr);
    game->SetCurrent(game->Root());
    Draw();
}

TEST_F(TreePaneTest, AnAlternativesBackgroundStartsWhereItsMoveStarts)
{
    // Under Black's move: White's own move, a man's move elsewhere, a null move and a composition.
    SMoveNode* black = Move(blackFrom, blackTo);
    Move(whiteFrom, whiteTo);
    ReaderAt(*game, black);
    SMoveNode* aside = Move(whiteFrom, whiteElsewhere);
    ReaderAt(*game, black);
    SMoveNode* null = Move(Sq(Centre, Centre), Sq(Centre, Centre));
    ReaderAt(*game, black);
    SMoveNode* composed = ::Compose(*game, DrawnBoard("K"), Side::Black, 1, false);
    ReaderDone(*game);
    game->SetCurrent(game->Root());

    const QFontMetrics branch(look.branchFont);
    const int afterTabs = 21 * branch.averageCharWidth(); // two tabs: the second tab stop
    struct Case {
        const char* what;
        bool shortForm;
        const SMoveNode* node;
        const char* before; // what is drawn on the pane's own background after the tabs
    };
    const Case cases[] = {
        {"man, long form", false, aside, ""},
        {"composition, long form", false, composed, "   "},
        {"composition, short form", true, composed, ""},
        {"null move, long form", false, null, "   "},
        {"null move, short form", true, null, ""},
    };
    for (const Case& c : cases) {
        display.shortNotation = c.shortForm;
        pane.ResetScroll();
        Show(12);
        const SPreviewLine* line = Line(PreviewLineKind::Alternatives, c.node);
        ASSERT_NE(line, nullptr) << c.what;
        const int row = Index(line);
        ASSERT_GE(row, 0) << c.what;
        ASSERT_LT(row, pane.VisibleCount()) << c.what;
        // The leftmost background pixel of the row: a letter may cover the edge on some pixel rows.
        int first = -1;
        for (int dy = 0; dy < lh; ++dy)
            for (int x = 0; x < pane.Surface().width() && (first < 0 || x < first); ++x)
                if (pane.Surface().pixelColor(x, RowY(row) + dy).rgb() == look.box2.rgb())
                    first = x;
        // The leading blank of a man's move stands for its initial and belongs to the
        // move; the blanks before a composition's "--c" or a null move's "--n" do not, their dashes do.
        const std::string& body = line->text;
        const std::size_t start = body.find_first_not_of('\t') + std::strlen(c.before);
        if (c.node != aside)
            EXPECT_EQ(body.substr(start, 3), c.node == composed ? "--c" : "--n") << c.what;
        else
            EXPECT_TRUE(body[start] == ' ' && IsAsciiLower(body[start + 1])) << c.what;
        EXPECT_EQ(first, afterTabs + branch.horizontalAdvance(QString::fromLatin1(c.before))) << c.what;
    }
}

} // namespace
