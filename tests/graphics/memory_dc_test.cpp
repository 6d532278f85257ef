/*
 * Tests memory drawing surfaces, the GDI-style painter that draws on their images, and the Qt
 * clipboard wrapper. A surface is made from an optional surface to match, a depth and a size.
 * Depth 24 gives a DIB whose raw bytes Bits() exposes, while depth 0 gives an image with no raw
 * bytes whose format follows the matched surface. Tests draw through a GdiPainter on Image() and
 * read the pixels back. Each painter is closed in its own block before its pixels are checked.
 * MirrorSwapVertical, clipboard copies and a pixel ratio that enlarges only image surfaces are
 * checked the same way.
 */
#include "graphics/gdi_painter.h"
#include "graphics/memory_dc.h"
#include "platform/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MemoryDCTest, Depth24RowsArePaddedToFourBytes)
{
    const struct {
        int width;
        std::size_t row;
    } cases[] = {{1, 4}, {4, 12}, {5, 16}, {7, 24}, {8, 24}};
    for (const auto& c : cases) {
        SMemoryDC surface(nullptr, 24, c.width, 3);
        ASSERT_TRUE(surface.IsValid());
        EXPECT_EQ(surface.BytesPerLine(), c.row) << c.width;
        EXPECT_EQ(Depth24RowBytes(c.width), c.row) << c.width;
        EXPECT_NE(surface.Bits(), nullptr);
        EXPECT_TRUE(surface.IsDib());
    }
}

TEST(MemoryDCTest, SizesAndKinds)
{
    SMemoryDC dib(nullptr, 24, 10, 7);
    EXPECT_EQ(dib.GetSize(), QSize(10, 7));
    EXPECT_EQ(dib.Depth(), 24);

    SMemoryDC screen(nullptr, 0, 30, 20);
    // Depth 0 with a surface to match copies that surface's pixel format but gives no raw bytes,
    // so it is not a DIB.
    SMemoryDC compatible(&screen, 0, 5, 6);
    EXPECT_EQ(compatible.GetSize(), QSize(5, 6));
    EXPECT_FALSE(compatible.IsDib());
    EXPECT_EQ(compatible.Bits(), nullptr);
    EXPECT_EQ(compatible.Image().format(), screen.Image().format());

    // A zero width or a negative width makes a surface that is not valid.
    EXPECT_FALSE(SMemoryDC(nullptr, 0, 0, 10).IsValid());
    EXPECT_FALSE(SMemoryDC(nullptr, 24, -3, 10).IsValid());
}

TEST(MemoryDCTest, PixelBytesAreBlueGreenRedTopRowFirst)
{
    SMemoryDC surface(nullptr, 24, 3, 2);
    {
        GdiPainter dc(surface.Image());
        // FillRect takes left, top, right and bottom. The second fill therefore covers only pixel
        // (1,0), on the top row.
        dc.FillRect(0, 0, 3, 2, QColor(0, 0, 0));
        dc.FillRect(1, 0, 2, 1, QColor(0x10, 0x20, 0x30));
    }
    const std::uint8_t* bits = surface.Bits();
    // Pixel 1 starts at byte 3, and its colour is stored blue first. Blue 0x30 lands at byte 3,
    // green at byte 4 and red at byte 5.
    EXPECT_EQ(bits[3], 0x30);
    EXPECT_EQ(bits[4], 0x20);
    EXPECT_EQ(bits[5], 0x10);
    // Byte 4 of the second row is pixel 1's green on row 1. It stays black, which shows that the
    // top row comes first in memory.
    EXPECT_EQ(bits[surface.BytesPerLine() + 4], 0);
}

// Each row filled with its own grey: 10 x rows.
void FillRows(SMemoryDC& surface)
{
    // Red is ten times the row and green is the column, so every pixel shows where it came from.
    // Rows up to 25 keep red within 255.
    QImage& image = surface.Image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(10 * y, x, 0));
}

TEST(MemoryDCTest, MirrorSwapOfTheHalvesTurnsTheImageOver)
{
    SMemoryDC surface(nullptr, 24, 10, 7);
    FillRows(surface);
    // On 7 rows, rows 0 to 2 swap with rows 4 to 6, each mirrored, and row 3 stays where it is.
    // Every row y ends up holding the old row 6 - y. For example, row 0 now has red 60.
    MirrorSwapVertical(surface, 0, 0, 10, 3, surface, 0, 4);
    const QImage& image = surface.Image();
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(image.pixel(x, y), qRgb(10 * (6 - y), x, 0)) << x << "," << y;

    SMemoryDC even(nullptr, 0, 4, 6);
    FillRows(even);
    // On an even height the two halves meet with no middle row. Row y takes the old row 5 - y.
    MirrorSwapVertical(even, 0, 0, 4, 3, even, 0, 3);
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(even.Image().pixel(2, y), qRgb(10 * (5 - y), 2, 0));
}

TEST(MemoryDCTest, MirrorSwapBetweenTwoSurfaces)
{
    SMemoryDC a(nullptr, 0, 4, 4), b(nullptr, 0, 4, 4);
    FillRows(a);
    b.Image().fill(qRgb(1, 2, 3));
    b.Image().setPixel(1, 2, qRgb(9, 9, 9));
    // The 2x2 block of a at (0,1) swaps with the block of b at (1,2), mirrored top to bottom. The
    // first row of each block meets the last row of the other. So a(0,1) gets b's row 3 and b(1,2)
    // gets a's row 2, which is red 20.
    MirrorSwapVertical(a, 0, 1, 2, 2, b, 1, 2);
    EXPECT_EQ(a.Image().pixel(0, 1), qRgb(1, 2, 3));
    EXPECT_EQ(a.Image().pixel(0, 2), qRgb(9, 9, 9));
    EXPECT_EQ(b.Image().pixel(1, 2), qRgb(20, 0, 0));
    EXPECT_EQ(b.Image().pixel(1, 3), qRgb(10, 0, 0));
    EXPECT_EQ(a.Image().pixel(2, 1), qRgb(10, 2, 0)) << "outside the rectangle nothing moves";
}

TEST(MemoryDCTest, MirrorSwapOfNothingChangesNothing)
{
    SMemoryDC surface(nullptr, 24, 10, 7);
    FillRows(surface);
    const QImage before = surface.Image().copy();
    MirrorSwapVertical(surface, 0, 0, 0, 3, surface, 0, 4);
    MirrorSwapVertical(surface, 0, 0, 10, 0, surface, 0, 4);
    EXPECT_EQ(surface.Image(), before);
}

TEST(MemoryDCTest, RectangleCopiedToTheClipboardAsAnImage)
{
    SMemoryDC surface(nullptr, 0, 40, 30);
    FillRows(surface);
    QtClipboard clipboard;
    // The rectangle is given by x, y, width and height. The copied pixel (0,0) is the surface's
    // (5,6), which is red 60 and green 5. The pixel (19,9) is the surface's (24,15), which is red
    // 150 and green 24.
    CopyDCRectToClipboard(clipboard, surface, 5, 6, 20, 10);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasImage());
    EXPECT_EQ(data->formats().size(), 1) << "an image and nothing else";
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), QSize(20, 10));
    EXPECT_EQ(copied.pixel(0, 0), qRgb(60, 5, 0));
    EXPECT_EQ(copied.pixel(19, 9), qRgb(150, 24, 0));
}

TEST(QtClipboardTest, RtfGoesWithThePlainTextOfTheSameContent)
{
    QtClipboard clipboard;
    const std::string rtf = "{\\rtf1\\ansi {\\f5 +  +}}";
    // The same RTF goes under two MIME types, and the plain text goes with it as the text of the
    // same clipboard content.
    clipboard.SetRtf(rtf, "+---+\r\n| K |\r\n");
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data("text/rtf").toStdString(), rtf);
    EXPECT_EQ(data->data("application/rtf").toStdString(), rtf);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "+---+\r\n| K |\r\n")
        << "a program that cannot read RTF pastes the text";
    EXPECT_EQ(clipboard.Text(), "+---+\r\n| K |\r\n");
}

class GdiPainterTest : public ::testing::Test {
protected:
    // Every painter test starts from a 20x20 image-only surface filled black, so black means "not
    // drawn".
    GdiPainterTest() : surface(nullptr, 0, 20, 20) { surface.Image().fill(qRgb(0, 0, 0)); }
    QRgb At(int x, int y) const { return surface.Image().pixel(x, y); }

    SMemoryDC surface;
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), none = qRgb(0, 0, 0);
};

TEST_F(GdiPainterTest, RectanglesEndBeforeTheirRightAndBottomEdges)
{
    {
        GdiPainter dc(surface.Image());
        dc.SelectPen(GdiPen{QColor(red)});
        dc.SelectBrush(GdiBrush{QColor(blue)});
        // The rectangle's right and bottom edges are exclusive. The red outline runs from (2,3) to
        // (7,6) and the blue brush fills inside it.
        dc.Rectangle(2, 3, 8, 7);
    }
    EXPECT_EQ(At(2, 3), red);
    EXPECT_EQ(At(7, 6), red);
    EXPECT_EQ(At(8, 6), none);
    EXPECT_EQ(At(7, 7), none);
    EXPECT_EQ(At(3, 4), blue);
    EXPECT_EQ(At(6, 5), blue);
}

TEST_F(GdiPainterTest, NullPenFillsOneLessAndNullBrushOnlyOutlines)
{
    {
        GdiPainter dc(surface.Image());
        dc.SelectPen(GdiPen::Null());
        dc.SelectBrush(GdiBrush{QColor(blue)});
        // With no pen, the fill covers only 0 to 2 in each direction. Column 3 and row 3 stay
        // black.
        dc.Rectangle(0, 0, 4, 4);
        dc.SelectPen(GdiPen{QColor(red)});
        dc.SelectBrush(GdiBrush::Null());
        // With no brush, only the outline from 10 to 13 is drawn, and the inside is left black.
        dc.Rectangle(10, 10, 14, 14);
    }
    EXPECT_EQ(At(2, 2), blue);
    EXPECT_EQ(At(3, 2), none);
    EXPECT_EQ(At(2, 3), none);
    EXPECT_EQ(At(10, 13), red);
    EXPECT_EQ(At(11, 11), none);
}

TEST_F(GdiPainterTest, LinesStopShortOfTheirEndPoint)
{
    {
        GdiPainter dc(surface.Image());
        dc.SelectPen(GdiPen{QColor(red)});
        dc.MoveTo(2, 2);
        dc.LineTo(6, 2);  // across
        dc.LineTo(6, 10); // down, from the corner
        dc.MoveTo(15, 15);
        // Each LineTo draws up to its end point but not onto it. The diagonal from (15,15) paints
        // down to (12,12) only, and the next line starts at the current point left by the last
        // one.
        dc.LineTo(11, 11); // diagonal up-left
    }
    EXPECT_EQ(At(2, 2), red);
    EXPECT_EQ(At(5, 2), red);
    EXPECT_EQ(At(6, 2), red) << "the second line starts at the corner";
    EXPECT_EQ(At(6, 9), red);
    EXPECT_EQ(At(6, 10), none);
    EXPECT_EQ(At(15, 15), red);
    EXPECT_EQ(At(12, 12), red);
    EXPECT_EQ(At(11, 11), none);
    EXPECT_EQ(At(14, 15), none);
}

TEST_F(GdiPainterTest, FailedSelectionKeepsTheCurrentPen)
{
    GdiPainter dc(surface.Image());
    dc.SelectPen(GdiPen{QColor(red)});
    const GdiPen* missing = nullptr;
    // Selecting a null pen changes nothing and returns the pen that is still selected.
    const GdiPen previous = dc.SelectPen(missing);
    EXPECT_EQ(previous.colour, QColor(red));
    EXPECT_EQ(dc.Pen().colour, QColor(red));
}

TEST_F(GdiPainterTest, InvertedCopy)
{
    SMemoryDC source(nullptr, 0, 4, 4);
    source.Image().fill(qRgb(0x10, 0x80, 0xF0));
    {
        GdiPainter dc(surface.Image());
        // NotSrcCopy writes each channel as 255 minus the source. For example, 0x10 becomes 0xEF,
        // 0x80 becomes 0x7F and 0xF0 becomes 0x0F. The 2x2 copy reaches only pixels 1 and 2, so
        // (3,3) stays black.
        dc.BitBlt(1, 1, 2, 2, source.Image(), 0, 0, RasterOp::NotSrcCopy);
    }
    EXPECT_EQ(At(1, 1), qRgb(0xEF, 0x7F, 0x0F));
    EXPECT_EQ(At(2, 2), qRgb(0xEF, 0x7F, 0x0F));
    EXPECT_EQ(At(3, 3), none);
}

TEST(MemoryDCTest, ADenseSurfaceKeepsItsUnitsAndCopiesByThem)
{
    SMemoryDC dense(nullptr, 0, 6, 3);
    dense.SetPixelRatio(2);
    EXPECT_EQ(dense.GetSize(), QSize(6, 3));
    // A ratio of 2 doubles the image in pixels, while GetSize still reports units.
    EXPECT_EQ(dense.Image().size(), QSize(12, 6));
    {
        GdiPainter dc(dense.Image());
        // Unit coordinates are doubled by the painter. Unit 3 starts at pixel 6, so pixel 5 stays
        // black and pixel 6 is filled.
        dc.FillRect(3, 0, 6, 3, QColor(0x20, 0x40, 0x60)); // the right half, in units
    }
    EXPECT_EQ(dense.Image().pixel(5, 5), qRgb(0, 0, 0));
    EXPECT_EQ(dense.Image().pixel(6, 0), qRgb(0x20, 0x40, 0x60));

    // Copying a unit rectangle of it, plain and inverted, lands one unit per unit.
    SMemoryDC plain(nullptr, 0, 4, 2);
    {
        GdiPainter dc(plain.Image());
        dc.BitBlt(0, 0, 2, 2, dense.Image(), 2, 0);
        // Both copies take units 2 and 3 of the dense surface and land one pixel per unit. Unit 2
        // is black and unit 3 is the fill. Inverted, they give white and 0xDF, 0xBF, 0x9F.
        dc.BitBlt(2, 0, 2, 2, dense.Image(), 2, 0, RasterOp::NotSrcCopy);
    }
    EXPECT_EQ(plain.Image().pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(plain.Image().pixel(1, 1), qRgb(0x20, 0x40, 0x60));
    EXPECT_EQ(plain.Image().pixel(2, 0), qRgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(plain.Image().pixel(3, 1), qRgb(0xDF, 0xBF, 0x9F));

    // Program-written pixel bytes keep one pixel per unit.
    SMemoryDC bytes(nullptr, 24, 6, 3);
    bytes.SetPixelRatio(2);
    // A 24-bit surface keeps its image at the unit size even with a ratio set.
    EXPECT_EQ(bytes.Image().size(), QSize(6, 3));
}

} // namespace
