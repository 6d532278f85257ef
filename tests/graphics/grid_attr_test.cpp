/*
 * Checks how SGridAttr packs colours, derives its dark, light and refuge shade colours, and builds
 * pens, brushes and the piece font, and how those attributes render the 18-cell square strip and
 * the 2x2 dialog sample. Pens, brushes and the font exist only after RebuildGdiObjects or
 * CreatePieceFont, while black-and-white attributes get only ComputeShade. RenderSquareStrip draws
 * every cell of an SDynamic_Bitmap at its current cell size. SDialogGrid renders its own surface
 * first, and Draw then copies that surface into a painter at an offset.
 */
#include "graphics/chess_font.h"
#include "graphics/dialog_grid.h"
#include "graphics_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(ColourRefTest, RedIsTheLowByte)
{
    // Red sits in the low byte, so red 0x12, green 0x34 and blue 0x56 pack as 0x563412, and the
    // QColor round trip must give that same value back.
    EXPECT_EQ(RgbColour(0x12, 0x34, 0x56), 0x563412u);
    const QColor colour = ToQColor(0x563412);
    EXPECT_EQ(colour.red(), 0x12);
    EXPECT_EQ(colour.green(), 0x34);
    EXPECT_EQ(colour.blue(), 0x56);
    EXPECT_EQ(FromQColor(colour), 0x563412u);
}

struct ShadeCase {
    ColourRef grid;
    ColourRef dark, light, shade;
};

TEST(GridAttrTest, DerivedColoursAndRefugeShade)
{
    // The table expects dark to halve each channel and light to average each channel with 0xFF,
    // rounding down: 0x40 gives 0x20 and 0x9F. The shade keeps blue and takes green and red to
    // 15/16, rounded down: 0x30 gives 0x2D, 0x40 gives 0x3C, and 0xDF gives 0xD1.
    const ShadeCase cases[] = {
        {0xDFDFDF, 0x6F6F6F, 0xEFEFEF, 0xDFD1D1}, // the default Grid colour
        {0x203040, 0x101820, 0x8F979F, 0x202D3C}, // distinct channels: blue 20, green 30, red 40
        {0x000000, 0x000000, 0x7F7F7F, 0x000000},
        {0xFFFFFF, 0x7F7F7F, 0xFFFFFF, 0xFFEFEF},
    };
    for (const ShadeCase& c : cases) {
        SGridAttr attributes;
        attributes.SetGridColour(c.grid);
        attributes.RebuildGdiObjects();
        SCOPED_TRACE(c.grid);
        EXPECT_EQ(attributes.DarkColour(), c.dark);
        EXPECT_EQ(attributes.LightColour(), c.light);
        EXPECT_EQ(attributes.RefugeShade(), c.shade);
        ASSERT_NE(attributes.DarkPen(), nullptr);
        EXPECT_EQ(FromQColor(attributes.DarkPen()->colour), c.dark);
        EXPECT_EQ(FromQColor(attributes.LightBrush()->colour), c.light);
    }
}

TEST(GridAttrTest, BlackAndWhiteAttributesHaveTheirOwnColours)
{
    SGridAttr attributes(true);
    attributes.ComputeShade();
    // Black-and-white attributes use a fixed grey shade whatever grid colour they would derive it
    // from.
    EXPECT_EQ(attributes.RefugeShade(), 0xCFCFCFu);
    EXPECT_EQ(attributes.GridColour(), White);
    EXPECT_EQ(attributes.BorderColour(), Black);
    EXPECT_EQ(attributes.BorderPen(), nullptr) << "only the shade is made for an export";
}

TEST(GridAttrTest, PensAndBrushesExistOnlyAfterRebuilding)
{
    SGridAttr attributes;
    // On a fresh SGridAttr, every pen, brush and font accessor returns null.
    EXPECT_EQ(attributes.BorderPen(), nullptr);
    EXPECT_EQ(attributes.GridBrush(), nullptr);
    EXPECT_EQ(attributes.ArrowPen(1), nullptr);
    EXPECT_EQ(attributes.GetPieceFont(), nullptr);

    attributes.SetBorderColour(0x000080);
    attributes.SetArrowColour(1, 0x0000FF);
    attributes.SetArrowColour(2, 0x00FF00);
    attributes.SetArrowColour(3, 0xFF0000);
    // One rebuild makes the border, grid and all three arrow pens and brushes from the colours set
    // before it.
    attributes.RebuildGdiObjects();
    EXPECT_EQ(FromQColor(attributes.BorderPen()->colour), 0x000080u);
    EXPECT_EQ(FromQColor(attributes.BorderBrush()->colour), 0x000080u);
    EXPECT_EQ(FromQColor(attributes.GridPen()->colour), 0xDFDFDFu);
    EXPECT_EQ(FromQColor(attributes.ArrowPen(1)->colour), 0x0000FFu);
    EXPECT_EQ(FromQColor(attributes.ArrowBrush(2)->colour), 0x00FF00u);
    EXPECT_EQ(FromQColor(attributes.ArrowPen(3)->colour), 0xFF0000u);
}

TEST(ChessFontTest, SelectChessFontNamesTheFace)
{
    const struct {
        int type;
        const char* face;
    } cases[] = {{0, "Chess Alpha"},  {1, "Chess Marroquin"}, {2, "Chess Maya"},   {3, "Chess Merida"},
                 {4, "Chess Motif"},  {5, "Chess Merida"},    {-1, "Chess Merida"}, {99, "Chess Merida"}};
    for (const auto& c : cases) {
        SChessFont font;
        font.charSet = 0;
        SelectChessFont(font, c.type);
        EXPECT_EQ(font.face, c.face) << c.type;
        EXPECT_EQ(font.type, c.type);
        EXPECT_EQ(font.charSet, 2);
    }
}

TEST(ChessFontTest, PieceFontRecordIsTheCellHeightOfTheChosenFace)
{
    SChessFont choice;
    SelectChessFont(choice, 4);
    SGridAttr attributes(false, &choice);
    attributes.CreatePieceFont(42);
    const LogFont& record = attributes.GetPieceFont()->Record();
    // The record's height is the cell size handed to CreatePieceFont, with weight, charSet and
    // quality fixed.
    EXPECT_EQ(record.height, 42);
    EXPECT_EQ(record.weight, 400);
    EXPECT_EQ(record.charSet, 2);
    EXPECT_EQ(record.quality, 4);
    EXPECT_EQ(record.face, "Chess Motif");
}

TEST(StripTest, MarginBySquareSize)
{
    const struct {
        int size, margin;
    } cases[] = {{12, 1}, {22, 1}, {35, 1}, {36, 2}, {42, 2}, {59, 2}, {60, 3}, {74, 3}, {83, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(StripMargin(c.size), c.margin) << c.size;
}

TEST(StripTest, CellsHaveTheirBackgroundsRingsAndFrames)
{
    for (int a : {22, 42, 74}) {
        SCOPED_TRACE(a);
        const RenderedStrip rendered(a);
        const QImage& image = rendered.strip.Surface().Image();
        // One row of 18 square cells. Cell 0 is the empty light square, 5 the dark one, 1 to 9
        // hold glyphs, 10 is the ring, 11 its mask, and 13 to 17 are the refuges.
        ASSERT_EQ(image.size(), QSize(18 * a, a));
        const int m = StripMargin(a);
        const QRgb grid = Rgb(0xDFDFDF), border = Rgb(0x800000), shade = Rgb(0xDFD1D1);

        QImage plain(a, a, QImage::Format_RGB32);
        plain.fill(grid);
        EXPECT_EQ(rendered.Cell(0), plain) << "an empty light square is the Grid colour alone";

        // Ring: Border round a black rectangle inset by m, ending before 11a - m.
        EXPECT_EQ(image.pixel(10 * a + m - 1, m), border);
        // For a = 42 and m = 2, the ring cell starts at x = 420, so x = 421 is Border and x = 422
        // is the first black pixel.
        EXPECT_EQ(image.pixel(10 * a + m, m), Rgb(Black));
        EXPECT_EQ(image.pixel(11 * a - m - 1, a - m - 1), Rgb(Black));
        EXPECT_EQ(image.pixel(11 * a - m, a - m - 1), border);
        // Mask: black round a white rectangle inset by m.
        EXPECT_EQ(image.pixel(11 * a, 0), Rgb(Black));
        EXPECT_EQ(image.pixel(11 * a + m, m), Rgb(White));
        EXPECT_EQ(image.pixel(12 * a - m - 1, a - m - 1), Rgb(White));
        EXPECT_EQ(image.pixel(12 * a - m, a - m), Rgb(Black));
        // Refuges: a Grid line outside, a Border line inside it, then the shade.
        for (int cell = 13; cell < 18; ++cell) {
            // From the cell's edge inwards, a refuge has one Grid pixel, then one Border pixel,
            // then the shade from the third pixel on.
            EXPECT_EQ(image.pixel(cell * a, 0), grid) << cell;
            EXPECT_EQ(image.pixel((cell + 1) * a - 1, a - 1), grid) << cell;
            EXPECT_EQ(image.pixel(cell * a + 1, 1), border) << cell;
            EXPECT_EQ(image.pixel((cell + 1) * a - 2, a - 2), border) << cell;
            EXPECT_EQ(image.pixel(cell * a + 2, 2), shade) << cell;
        }
        // Glyph cells differ from one another and from the empty squares.
        for (int cell = 1; cell < 10; ++cell) {
            if (cell != 5) {
                // Glyph cells 1 to 4 are compared with the light square 0 and cells 6 to 9 with
                // the dark square 5, so that a background alone cannot pass.
                EXPECT_NE(rendered.Cell(cell), rendered.Cell(cell < 5 ? 0 : 5)) << cell;
            }
        }
        EXPECT_NE(rendered.Cell(5), rendered.Cell(0)) << "a dark square is hatched";
        EXPECT_NE(rendered.Cell(1), rendered.Cell(4)) << "attacker and defender men differ";
        EXPECT_NE(rendered.Cell(2), rendered.Cell(4)) << "king and defender man differ";
        EXPECT_EQ(rendered.Cell(13).pixel(a / 2, a / 2), shade);
    }
}

TEST(StripTest, BlackAndWhiteCellsAreWhiteWithBlackGlyphsAndWhiteRefugeFrames)
{
    const RenderedStrip rendered(42, true);
    const QImage& image = rendered.strip.Surface().Image();
    EXPECT_EQ(image.pixel(0, 0), Rgb(White));
    EXPECT_EQ(image.pixel(41, 41), Rgb(White));
    for (int cell = 13; cell < 18; ++cell) {
        EXPECT_EQ(image.pixel(cell * 42, 0), Rgb(White)) << cell;
        EXPECT_EQ(image.pixel(cell * 42 + 1, 1), Rgb(White)) << cell;
        // In black and white, both frame lines are white and only the shade is grey.
        EXPECT_EQ(image.pixel(cell * 42 + 2, 2), Rgb(0xCFCFCF)) << cell;
    }
    // The glyphs are black: the man of cell 1 has black at its middle.
    const QImage man = rendered.Cell(1);
    bool black = false;
    for (int y = 0; y < 42; ++y)
        black = black || man.pixel(21, y) == Rgb(Black);
    EXPECT_TRUE(black);
}

TEST(StripTest, RenderingAtASmallerSizeLeavesTheRestOfTheSurface)
{
    SGridAttr attributes;
    attributes.RebuildGdiObjects();
    SDynamic_Bitmap strip(&attributes, 74, false);
    // The odd colour marks every pixel that the smaller render must leave untouched.
    strip.Surface().Image().fill(qRgb(1, 2, 3));
    strip.SetCellSize(42);
    attributes.RenderSquareStrip(strip);
    const QImage& image = strip.Surface().Image();
    EXPECT_EQ(image.pixel(18 * 42 - 1, 41), Rgb(0xDFDFDF));
    // Past x = 18 * 42 = 756 and below row 41, nothing is drawn at cell size 42.
    for (int x = 18 * 42; x < 18 * 74; x += 7)
        for (int y = 0; y < 74; y += 5)
            ASSERT_EQ(image.pixel(x, y), qRgb(1, 2, 3)) << x << "," << y;
    for (int y = 42; y < 74; ++y)
        ASSERT_EQ(image.pixel(0, y), qRgb(1, 2, 3)) << y;
    // Rendering remakes the piece font at the new cell size.
    EXPECT_EQ(attributes.GetPieceFont()->Record().height, 42);

    strip.SetCellSize(90);
    // SetCellSize clamps to the surface it was built with, so 90 becomes 74.
    EXPECT_EQ(strip.CellSize(), 74) << "cells no larger than the surface";
}

TEST(DialogGridTest, SampleShowsTheKnightLetterOfTheChessFontAndABorderAllRound)
{
    EXPECT_EQ(DialogGridCellSize(16), 38);
    EXPECT_EQ(DialogGridCellSize(13), 30);

    SChessFont choice;
    SGridAttr attributes(false, &choice);
    attributes.RebuildGdiObjects();
    SDialogGrid sample(attributes, 13);
    const int c = sample.CellSize();
    sample.Render();
    const QImage& image = sample.Surface().Image();
    const QRgb grid = Rgb(0xDFDFDF), border = Rgb(0x800000);
    // The Border frame runs round all four corners of the 2c x 2c sample.
    EXPECT_EQ(image.pixel(0, 0), border);
    EXPECT_EQ(image.pixel(2 * c - 1, 0), border);
    EXPECT_EQ(image.pixel(0, 2 * c - 1), border);
    for (int x = 1; x < c; ++x)
        ASSERT_EQ(image.pixel(x, 1), grid) << x << ": the top-left cell is empty, with no line under the top one";
    EXPECT_EQ(image.pixel(c / 2, c / 2), grid) << "the top-left cell is empty";
    // The knight's cell holds more than the dark square's hatching: inside the
    // hollow piece the middle of the cell runs clear of the lines.
    const QImage knight = image.copy(0, c, c, c), man = image.copy(c, 0, c, c);
    EXPECT_NE(knight, man);
    // Counts the longest unbroken run of Grid colour down the middle column of the knight's cell.
    int run = 0, longest = 0;
    for (int y = 0; y < c; ++y) {
        run = knight.pixel(c / 2, y) == grid ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_GE(longest, c / 3) << "a white knight, not the hatching alone";
    EXPECT_EQ(attributes.GetPieceFont()->Record().height, c);

    SMemoryDC dialog(nullptr, 0, 2 * c + 20, 2 * c + 20);
    dialog.Image().fill(Qt::white);
    {
        GdiPainter dc(dialog.Image());
        // The expectations below place the sample's top-left pixel at (7, 8) of the dialog.
        sample.Draw(dc, 2, 3, 5);
    }
    const QImage& shown = dialog.Image();
    EXPECT_EQ(shown.pixel(6, 8), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(7, 8), border);
    EXPECT_EQ(shown.pixel(7 + 2 * c, 8 + 2 * c), border) << "right and bottom lines come from the fill";
    EXPECT_EQ(shown.pixel(8 + 2 * c, 8 + 2 * c), qRgb(255, 255, 255));
    // Shown pixel (8, 9) matches the sample's (1, 1), which confirms the (7, 8) offset.
    EXPECT_EQ(shown.pixel(8, 9), image.pixel(1, 1));
}

} // namespace
