/*
 * Tests move-arrow geometry and the drawing of a board image. The ArrowCases table gives, for
 * straight, diagonal and two-leg moves at two square sizes, the shaft, its offset copy, the head
 * direction and the four head points that MoveArrowGeometry must return, plain and on a flipped
 * board. The fixture sets three arrow colours, renders the glyph strip once, and Draw paints a
 * board onto a black surface with a 4-pixel margin. The drawing tests then compare each drawn
 * square with a strip cell, and read single pixels for selection, refuge cells, outlines and
 * arrows.
 */
#include "graphics/board_drawing.h"
#include "graphics_test_support.h"
#include "notation/diagram_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using H = HeadDirection;

// One expected arrow. At size 42 and origin 0 the shaft ends sit 10 pixels in from the square
// centres, and at size 74 they sit 18 in. For "up" from (2, 5), the shaft starts at y 221, against
// the centre at 231, and ends at 73, against the centre at 63.
struct ArrowCase {
    const char* name;
    // Column and row of the from square, then of the to square, as passed to Sq.
    int fc, fr, tc, tr;
    // Square size in pixels, and an origin used for both x and y.
    int s, origin;
    // The copy lies one pixel left of a vertical leg and one pixel up on other legs, which makes
    // the shaft two pixels wide.
    std::vector<QPoint> shaft, copy;
    H direction;
    // Point 0 is the shaft end, points 1 and 3 are the base corners and point 2 is the tip. For
    // "up" the tip is 8 pixels past the end.
    std::array<QPoint, 4> head;
};

// Squares within the 7 x 7 board, so that every build has them.
const ArrowCase ArrowCases[] = {
    {"up", 2, 5, 2, 1, 42, 0, {{105, 221}, {105, 73}}, {{104, 221}, {104, 73}}, H::Up,
     {QPoint(105, 73), QPoint(100, 73), QPoint(105, 65), QPoint(109, 73)}},
    {"down", 2, 1, 2, 5, 42, 0, {{105, 73}, {105, 221}}, {{104, 73}, {104, 221}}, H::Down,
     {QPoint(105, 221), QPoint(100, 221), QPoint(105, 229), QPoint(109, 221)}},
    {"left", 5, 3, 1, 3, 42, 0, {{221, 147}, {73, 147}}, {{221, 146}, {73, 146}}, H::Left,
     {QPoint(73, 147), QPoint(73, 142), QPoint(64, 147), QPoint(73, 152)}},
    {"right", 1, 3, 5, 3, 42, 0, {{73, 147}, {221, 147}}, {{73, 146}, {221, 146}}, H::Right,
     {QPoint(221, 147), QPoint(221, 142), QPoint(230, 147), QPoint(221, 152)}},
    {"up-left", 4, 4, 1, 1, 42, 0, {{179, 179}, {73, 73}}, {{179, 178}, {73, 72}}, H::UpLeft,
     {QPoint(73, 73), QPoint(70, 76), QPoint(67, 67), QPoint(76, 70)}},
    {"up-right", 1, 4, 4, 1, 42, 0, {{73, 179}, {179, 73}}, {{73, 178}, {179, 72}}, H::UpRight,
     {QPoint(179, 73), QPoint(182, 76), QPoint(185, 67), QPoint(176, 70)}},
    {"down-left", 4, 1, 1, 4, 42, 0, {{179, 73}, {73, 179}}, {{179, 72}, {73, 178}}, H::DownLeft,
     {QPoint(73, 179), QPoint(70, 176), QPoint(67, 185), QPoint(76, 182)}},
    {"down-right", 1, 1, 4, 4, 42, 0, {{73, 73}, {179, 179}}, {{73, 72}, {179, 178}}, H::DownRight,
     {QPoint(179, 179), QPoint(182, 176), QPoint(185, 185), QPoint(176, 182)}},
    // Two legs, across first: the copy runs a pixel up and turns a pixel to the left.
    {"across then up", 1, 5, 4, 4, 42, 0, {{73, 231}, {189, 231}, {189, 199}}, {{73, 230}, {188, 230}, {188, 199}},
     H::Up, {QPoint(189, 199), QPoint(184, 199), QPoint(189, 191), QPoint(193, 199)}},
    // Two legs, down first: the copy runs a pixel left and a pixel up, and so does the head.
    {"down then right", 1, 1, 2, 4, 42, 0, {{63, 73}, {63, 189}, {95, 189}}, {{62, 73}, {62, 188}, {95, 188}},
     H::Right, {QPoint(95, 188), QPoint(95, 183), QPoint(104, 188), QPoint(95, 193)}},
    {"down then left", 3, 1, 2, 4, 42, 0, {{147, 73}, {147, 189}, {115, 189}}, {{146, 73}, {146, 188}, {115, 188}},
     H::Left, {QPoint(115, 188), QPoint(115, 183), QPoint(106, 188), QPoint(115, 193)}},
    {"up at 74 from (4, 4)", 2, 5, 2, 1, 74, 4, {{189, 393}, {189, 133}}, {{188, 393}, {188, 133}}, H::Up,
     {QPoint(189, 133), QPoint(181, 133), QPoint(189, 119), QPoint(196, 133)}},
    {"across then up at 74", 1, 5, 4, 4, 74, 4, {{133, 411}, {337, 411}, {337, 355}},
     {{133, 410}, {336, 410}, {336, 355}}, H::Up,
     {QPoint(337, 355), QPoint(329, 355), QPoint(337, 341), QPoint(344, 355)}},
    {"down-right at 74", 1, 1, 3, 3, 74, 4, {{133, 133}, {245, 245}}, {{133, 132}, {245, 244}}, H::DownRight,
     {QPoint(245, 245), QPoint(250, 240), QPoint(256, 256), QPoint(240, 250)}},
};

TEST(MoveArrowTest, GeometryOfEveryHeadDirectionAndOfTwoLegMoves)
{
    for (const ArrowCase& c : ArrowCases) {
        SCOPED_TRACE(c.name);
        // Passing the origin as both x and y origin matches the table.
        const auto arrow = MoveArrowGeometry(Sq(c.fc, c.fr), Sq(c.tc, c.tr), false, c.origin, c.origin, c.s);
        ASSERT_TRUE(arrow);
        EXPECT_EQ(arrow->shaft, c.shaft);
        EXPECT_EQ(arrow->shaftCopy, c.copy);
        EXPECT_EQ(arrow->direction, c.direction);
        EXPECT_EQ(arrow->head, c.head);
    }
}

TEST(MoveArrowTest, FlippedBoardTurnsEverySquareByHalfATurn)
{
    for (const ArrowCase& c : ArrowCases) {
        SCOPED_TRACE(c.name);
        // Turning each square by half a turn makes the flipped board show the same picture, so the
        // unflipped expectations must hold.
        const int from = Sq(n - 1 - c.fc, n - 1 - c.fr), to = Sq(n - 1 - c.tc, n - 1 - c.tr);
        const auto arrow = MoveArrowGeometry(from, to, true, c.origin, c.origin, c.s);
        ASSERT_TRUE(arrow);
        EXPECT_EQ(arrow->shaft, c.shaft);
        EXPECT_EQ(arrow->head, c.head);
        EXPECT_EQ(arrow->direction, c.direction);
    }
    // A flipped upward move points down.
    const auto flipped = MoveArrowGeometry(Sq(2, 5), Sq(2, 1), true, 0, 0, 42);
    ASSERT_TRUE(flipped);
    EXPECT_EQ(flipped->direction, H::Down);
}

TEST(MoveArrowTest, NoArrowForANullMoveOrASquareOffTheBoard)
{
    // A from and to of 0 both is a null move.
    EXPECT_FALSE(MoveArrowGeometry(0, 0, false, 0, 0, 42));
    EXPECT_FALSE(MoveArrowGeometry(Sq(3, 3), Sq(3, 3), true, 0, 0, 42));
    // SquareCount is the first index off the board, and 255 lies beyond it as well.
    EXPECT_FALSE(MoveArrowGeometry(Sq(1, 1), SquareCount, false, 0, 0, 42));
    EXPECT_FALSE(MoveArrowGeometry(255, Sq(1, 1), false, 0, 0, 42));
}

class BoardDrawingTest : public ::testing::Test {
protected:
    // The same square size as most of ArrowCases, so their geometry can be reused.
    static constexpr int S = 42;
    // Three distinct colours, so each arrow kind can be told apart by a single pixel.
    static constexpr ColourRef ArrowColour = 0x0000FF, Arrow2Colour = 0x00FF00, Arrow3Colour = 0xFF0000;

    BoardDrawingTest()
    {
        attributes().SetArrowColour(1, ArrowColour);
        attributes().SetArrowColour(2, Arrow2Colour);
        attributes().SetArrowColour(3, Arrow3Colour);
        // The rebuild comes after the colours are set, and the strip is rendered from these
        // attributes. The tests compare squares with its cells.
        attributes().RebuildGdiObjects();
        rendered.attributes.RenderSquareStrip(rendered.strip);
    }

    SGridAttr& attributes() { return rendered.attributes; }

    QImage Draw(const BoardDrawSettings& settings, const Board& board, bool flipped, const SGridFrame* game,
                bool showSelection = false, bool arrows = true, bool squaresOnly = false)
    {
        // The board needs n * S pixels, drawn at offset 4, which leaves a 4-pixel margin on every
        // side.
        SMemoryDC surface(nullptr, 0, n * S + 8, n * S + 8);
        // Black shows where nothing was drawn, as the check on pixel (3, 3) relies on.
        surface.Image().fill(Qt::black);
        GdiPainter dc(surface.Image());
        DrawBoardImage(settings, dc, rendered.strip.Surface(), board, squaresOnly, showSelection, flipped, arrows, 4,
                       4, S, game);
        // A copy, so the result outlives the surface.
        return surface.Image().copy();
    }

    // Cuts out the S by S block at a display column and row, allowing for the 4-pixel margin.
    QImage Square(const QImage& image, int column, int row) { return Block(image, 4 + S * column, 4 + S * row, S); }

    RenderedStrip rendered{S};
};

TEST_F(BoardDrawingTest, SquaresComeFromTheGlyphCellsOfTheirDisplayPosition)
{
    Board board{};
    board[0] = King;
    board[1] = King;
    board[Sq(2, 0)] = AttackerMan;
    board[Sq(3, 0)] = DefenderMan;
    const BoardDrawSettings settings{attributes()};

    const QImage plain = Draw(settings, board, false, nullptr);
    // The cell depends on the piece and the parity of column plus row. Square (0, 0) has parity 0
    // and (1, 0) has parity 1.
    EXPECT_EQ(Square(plain, 0, 0), rendered.Cell(7)) << "a king on an even square";
    EXPECT_EQ(Square(plain, 1, 0), rendered.Cell(2)) << "a king on an odd square";
    EXPECT_EQ(Square(plain, 2, 0), rendered.Cell(6));
    EXPECT_EQ(Square(plain, 3, 0), rendered.Cell(4));
    EXPECT_EQ(Square(plain, 1, 1), rendered.Cell(5)) << "an empty even square";
    EXPECT_EQ(Square(plain, 2, 1), rendered.Cell(0)) << "an empty odd square";
    EXPECT_EQ(plain.pixel(3, 3), qRgb(0, 0, 0)) << "nothing outside the squares";

    const QImage flipped = Draw(settings, board, true, nullptr);
    // Flipped, board square 0 shows at (n-1, n-1) and square 1 at (n-2, n-1). Display (0, 0) holds
    // the empty square (n-1, n-1), whose parity is even.
    EXPECT_EQ(Square(flipped, n - 1, n - 1), rendered.Cell(7)) << "square 0 at the bottom-right";
    EXPECT_EQ(Square(flipped, n - 2, n - 1), rendered.Cell(2));
    EXPECT_EQ(Square(flipped, 0, 0), rendered.Cell(5));
}

TEST_F(BoardDrawingTest, SelectedSquareIsInvertedOnlyWithSelectionShownAndANodeSet)
{
    TestGame game;
    const Board board = game.Position();
    BoardDrawSettings settings{attributes()};
    settings.selectedColumn = 1;
    settings.selectedRow = 2;
    // DiagramGlyph takes the row first, so this is column 1, row 2.
    const int cell = DiagramGlyph(2, 1, board[Sq(1, 2)]);
    QImage inverted = rendered.Cell(cell);
    inverted.invertPixels();

    // Showing the selection alone inverts nothing while selectionNode is unset.
    EXPECT_EQ(Square(Draw(settings, board, false, nullptr, true), 1, 2), rendered.Cell(cell)) << "no selection node";
    settings.selectionNode = game->Current();
    EXPECT_EQ(Square(Draw(settings, board, false, nullptr, false), 1, 2), rendered.Cell(cell)) << "not shown";
    const QImage shown = Draw(settings, board, false, nullptr, true);
    EXPECT_EQ(Square(shown, 1, 2), inverted);
    // Drawing the selection leaves the inverted square in the strip's scratch cell.
    EXPECT_EQ(rendered.Cell(CellScratch), inverted) << "the scratch cell holds the inverted square";
    // The square next to it stays as it was.
    EXPECT_EQ(Square(shown, 2, 2), rendered.Cell(DiagramGlyph(2, 2, board[Sq(2, 2)])));
}

TEST_F(BoardDrawingTest, RefugeCellsShowThePieceOfTheSquareTheyMark)
{
    TestGame game;
    Board board = game.Position();
    // The refuges come from the game's rules, so these squares are drawn only when a game is
    // passed.
    const Board& special = game->Rules().specialSquares;
    // A piece of each kind on the first refuges found, the rest as the start layout has them.
    const std::uint8_t pieces[] = {King, AttackerMan, DefenderMan, 0};
    int placed = 0;
    for (int square = 0; square < SquareCount && placed < 4; ++square)
        if (special[square] != SquarePlain)
            board[square] = pieces[placed++];
    // At least one refuge must exist, or the loop below would check only plain squares.
    ASSERT_GE(placed, 1);

    BoardDrawSettings settings{attributes()};
    settings.doUlmarBitmaps = true;
    for (bool flipped : {false, true}) {
        const QImage image = Draw(settings, board, flipped, game.Get());
        for (int square = 0; square < SquareCount; ++square) {
            // Flipping mirrors both the column and the row, and the cell is chosen by the display
            // position.
            const int column = flipped ? n - 1 - ColumnOf(square) : ColumnOf(square);
            const int row = flipped ? n - 1 - RowOf(square) : RowOf(square);
            const std::uint8_t piece = board[square];
            int cell = DiagramGlyph(row, column, piece);
            // With doUlmarBitmaps, a refuge uses a cell by piece in place of the usual glyph.
            if (special[square] != SquarePlain)
                cell = piece == King ? CellRefugeKing
                       : piece == AttackerMan ? CellRefugeAttacker
                       : piece == DefenderMan ? CellRefugeDefender
                                              : CellRefugeEmpty;
            ASSERT_EQ(Square(image, column, row), rendered.Cell(cell)) << square << (flipped ? " flipped" : "");
        }
    }
}

TEST_F(BoardDrawingTest, AnEmptyThroneAndAKingInACornerUseTheirRefugeCells)
{
    TestGame game;
    Board board{};
    board[0] = King;
    BoardDrawSettings settings{attributes()};
    settings.doUlmarBitmaps = true;
    const QImage image = Draw(settings, board, false, game.Get());
    // Each check runs only if the default variant has that kind of refuge.
    if (game->Rules().GetVariantRow().corners) {
        EXPECT_EQ(Square(image, 0, 0), rendered.Cell(CellRefugeKing));
    }
    if (game->Rules().GetVariantRow().throne) {
        // The board is empty apart from square 0, so the throne is empty.
        EXPECT_EQ(Square(image, ColumnOf(ThroneSquare), RowOf(ThroneSquare)), rendered.Cell(CellRefugeEmpty));
    }
}

TEST_F(BoardDrawingTest, OutlinesDrawnInsideTheRefugeSquares)
{
    const QRgb grid = Rgb(0xDFDFDF), border = Rgb(0x800000);
    std::vector<Variant> variants{DefaultVariant};
    // Larger builds also check a variant drawn with a grid line: Trondheim at 11, and Foteviken9
    // otherwise.
    if constexpr (n != 7)
        variants.push_back(n == 11 ? Variant::Trondheim : Variant::Foteviken9);
    for (const Variant variant : variants) {
        TestGame game(variant);
        Board board{};
        const int throne = ThroneSquare;
        ASSERT_NE(game->Rules().specialSquares[throne], SquarePlain) << variant;
        // Top-left pixel of the throne square within the image.
        const int x = 4 + S * ColumnOf(throne), y = 4 + S * RowOf(throne);
        // Only the added variants draw a one-pixel grid line at the square's top-left, which moves
        // the outline one pixel in.
        const bool gridLine = variant != DefaultVariant;
        // The square as drawn without a game: the outlines lie over it and leave the rest.
        const QImage plain = Square(Draw({attributes()}, board, false, nullptr), ColumnOf(throne), RowOf(throne));
        for (bool doubleLine : {false, true}) {
            SCOPED_TRACE(testing::Message() << "variant " << variant << (doubleLine ? " double" : " single"));
            BoardDrawSettings settings{attributes()};
            settings.doUlmarDoubleLine = doubleLine;
            const QImage image = Draw(settings, board, false, game.Get());
            int at = 0;
            if (gridLine) {
                EXPECT_EQ(image.pixel(x, y), grid);
                at = 1;
            }
            // The outline lies inside the square at both its top-left and bottom-right corners.
            EXPECT_EQ(image.pixel(x + at, y + at), border);
            EXPECT_EQ(image.pixel(x + S - 1 - at, y + S - 1 - at), border);
            ++at;
            // With a double line the next pixel in is border too. Otherwise it keeps the plain
            // square's colour.
            EXPECT_EQ(image.pixel(x + at, y + at), doubleLine ? border : plain.pixel(at, at));
            EXPECT_EQ(image.pixel(x + S / 2, y + S / 2), plain.pixel(S / 2, S / 2))
                << "the square inside the outline stays";
        }
    }
}

TEST_F(BoardDrawingTest, WithoutAGameOnlyTheSquaresAreDrawn)
{
    TestGame game;
    game.Play(Sq(0, 3), Sq(0, 1));
    const Board board = game.Position();
    BoardDrawSettings settings{attributes()};
    settings.arrowLast = settings.arrowNext = settings.arrowVariations = true;
    // With squaresOnly set, the game and all three arrow settings add nothing.
    const QImage squares = Draw(settings, board, false, game.Get(), false, true, true);
    // A null game draws the same as squaresOnly.
    EXPECT_EQ(Draw(settings, board, false, nullptr), squares);
    // With the game and squaresOnly off, the picture differs, so the game adds something.
    EXPECT_NE(Draw(settings, board, false, game.Get()), squares);
}

TEST_F(BoardDrawingTest, ArrowsOfEachKindInTheirColoursAndOrder)
{
    TestGame game;
    SMoveNode* first = game.Play(Sq(2, 5), Sq(2, 1));
    SMoveNode* back = game.Play(Sq(2, 1), Sq(2, 5));
    // An alternative to the first move gives a variation arrow from the position before that move.
    SMoveNode* alternative = game.Alternative(first, Sq(4, 4), Sq(1, 1));
    ASSERT_TRUE(first && back && alternative);
    // The current node decides which move is last and which is next: first is last, back is next
    // and alternative is the variation.
    ASSERT_EQ(game->Current(), first);
    const Board board = game.Position();
    // Origin 4 matches the margin used by Draw.
    const auto last = *MoveArrowGeometry(first->from, first->to, false, 4, 4, S);
    const auto next = *MoveArrowGeometry(back->from, back->to, false, 4, 4, S);
    const auto variation = *MoveArrowGeometry(alternative->from, alternative->to, false, 4, 4, S);

    BoardDrawSettings settings{attributes()};
    settings.doUlmarBitmaps = true;
    const QImage none = Draw(settings, board, false, game.Get());
    EXPECT_EQ(Draw(settings, board, false, game.Get(), false, false), none) << "arrows off";

    settings.arrowLast = true;
    QImage image = Draw(settings, board, false, game.Get());
    for (const QPoint& p : last.head)
        EXPECT_EQ(image.pixel(p), Rgb(ArrowColour)) << p.x() << "," << p.y();
    EXPECT_EQ(image.pixel(last.shaft[0]), Rgb(ArrowColour));
    EXPECT_EQ(image.pixel(last.shaftCopy[0]), Rgb(ArrowColour));
    // The copy runs one pixel left of this vertical shaft, so the pixel to the right is outside
    // it.
    EXPECT_NE(image.pixel(last.shaft[0] + QPoint(1, 0)), Rgb(ArrowColour)) << "the shaft is two pixels wide";

    settings.arrowLast = false;
    settings.arrowNext = true;
    image = Draw(settings, board, false, game.Get());
    for (const QPoint& p : next.head)
        EXPECT_EQ(image.pixel(p), Rgb(Arrow2Colour));

    settings.arrowNext = false;
    settings.arrowVariations = true;
    image = Draw(settings, board, false, game.Get());
    for (const QPoint& p : variation.head)
        EXPECT_EQ(image.pixel(p), Rgb(Arrow3Colour));
    // The tip of the last arrow shows the arrowless picture.
    EXPECT_EQ(image.pixel(last.head[2]), none.pixel(last.head[2])) << "only the variation";

    // All three: the next move runs back over the last one and is drawn after it.
    settings.arrowLast = settings.arrowNext = true;
    image = Draw(settings, board, false, game.Get());
    // Both moves use column 2, so their shafts overlap. This point halfway along is where the
    // later drawing shows.
    const QPoint middle(last.shaft[0].x(), (last.shaft[0].y() + last.shaft[1].y()) / 2);
    EXPECT_EQ(image.pixel(middle), Rgb(Arrow2Colour));
    // The variation arrow keeps its own colour with the other two present.
    EXPECT_EQ(image.pixel(variation.head[2]), Rgb(Arrow3Colour));
}

TEST_F(BoardDrawingTest, NoNextArrowAtTheEndOfALineAndNoneForANullMove)
{
    TestGame game;
    // After this move the current node has no following move, so there is nothing for a next
    // arrow.
    game.Play(Sq(2, 5), Sq(2, 1));
    const Board board = game.Position();
    BoardDrawSettings settings{attributes()};
    const QImage none = Draw(settings, board, false, game.Get());
    settings.arrowNext = true;
    EXPECT_EQ(Draw(settings, board, false, game.Get()), none);

    // At the root the last move is a null move, so drawing it adds nothing to a default-settings
    // image.
    game->SetCurrent(game->Root());
    settings.arrowNext = false;
    settings.arrowLast = true;
    EXPECT_EQ(Draw(settings, game.Position(), false, game.Get()), Draw({attributes()}, game.Position(), false,
                                                                        game.Get()));
}

TEST_F(BoardDrawingTest, ArrowPixelsFollowTheGeometry)
{
    SMemoryDC surface(nullptr, 0, n * S + 8, n * S + 8);
    surface.Image().fill(Qt::black);
    TestGame game;
    // A two-leg move: across to column 4, then up to row 4.
    SMoveNode* move = game.Play(Sq(1, 5), Sq(4, 4));
    {
        // The painter is scoped so that it is destroyed before the image is read.
        GdiPainter dc(surface.Image());
        DrawMoveArrow({attributes()}, dc, ArrowVariation, false, move, 4, 4, S);
    }
    const auto arrow = *MoveArrowGeometry(move->from, move->to, false, 4, 4, S);
    const QImage& image = surface.Image();
    const QRgb colour = Rgb(Arrow3Colour);
    // The first leg from its start to the corner, the second leg up to its end, then the head.
    for (int x = arrow.shaft[0].x(); x < arrow.shaft[1].x(); ++x) {
        ASSERT_EQ(image.pixel(x, arrow.shaft[0].y()), colour) << x;
        // The copy of a horizontal leg lies one pixel up, and the pixel below stays black.
        ASSERT_EQ(image.pixel(x, arrow.shaft[0].y() - 1), colour) << x;
        ASSERT_EQ(image.pixel(x, arrow.shaft[0].y() + 1), qRgb(0, 0, 0)) << x;
    }
    // Nothing is drawn before the shaft start.
    EXPECT_EQ(image.pixel(arrow.shaft[0] - QPoint(1, 0)), qRgb(0, 0, 0));
    for (int y = arrow.shaft[1].y(); y > arrow.shaft[2].y(); --y) {
        ASSERT_EQ(image.pixel(arrow.shaft[1].x(), y), colour) << y;
        // The copy of the vertical leg lies one pixel left.
        ASSERT_EQ(image.pixel(arrow.shaft[1].x() - 1, y), colour) << y;
    }
    for (const QPoint& p : arrow.head)
        EXPECT_EQ(image.pixel(p), colour);
    // Three pixels past the shaft end lies inside the triangle, between the base and the tip at 8.
    EXPECT_EQ(image.pixel(arrow.head[0] + QPoint(0, -3)), colour) << "the head is filled";
    EXPECT_EQ(image.pixel(arrow.head[2] + QPoint(0, -1)), qRgb(0, 0, 0)) << "and ends at its tip";
}

} // namespace
