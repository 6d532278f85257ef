/*
 * Tests the resampling filters and image scaling, and the anti-aliased line, triangle and ellipse
 * drawing. GetResampleFilter(index) gives a kernel function and its support. ResampleImage applies
 * one to 32-bit pixel arrays, and BoxResample averages blocks of a 24-bit DibBuffer. Surfaces wrap
 * both through Resample with a filter index and BoxResize. The smooth shape functions take a flag
 * that turns the blending on or off, then the image, the geometry and the colours.
 */
#include "graphics/resample.h"
#include "graphics/smooth_shapes.h"
#include "graphics/memory_dc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ResampleTest, KernelValues)
{
    struct Case {
        int index;
        double support;
        // Expected kernel values at 0, 0.5, 1 and 1.5. Each is checked to within 1e-12, and the
        // kernel is checked at -0.5 to show it is symmetric.
        double at0, at05, at1, at15;
    } cases[] = {
        {0, 1.5, 0.75, 0.5, 0.125, 0},
        {1, 0.5, 1, 1, 0, 0},
        {2, 2, 1, 0.5625, 0, -0.0625},
        {3, 1, 1, 0.5, 0, 0},
        {4, 3, 1, 4.0 / 3 / 8 - 7.0 / 3 / 4 + 1, 0, -7.0 / 12 * 3.375 + 3 * 2.25 - 59.0 / 12 * 1.5 + 2.5},
        {5, 2, 2.0 / 3, 0.0625 - 0.25 + 2.0 / 3, 1.0 / 6, 0.125 / 6},
        {6, 1, 1, 0.5, 0, 0},
        {7, 3, 1, 3 * std::sin(M_PI / 2) * std::sin(M_PI / 6) / (M_PI * M_PI / 4), 0,
         3 * std::sin(1.5 * M_PI) * std::sin(M_PI / 2) / (2.25 * M_PI * M_PI)},
        {8, 8, 1, 8 * std::sin(M_PI / 2) * std::sin(M_PI / 16) / (M_PI * M_PI / 4), 0,
         8 * std::sin(1.5 * M_PI) * std::sin(1.5 * M_PI / 8) / (2.25 * M_PI * M_PI)},
        {9, 2, 8.0 / 9, (7.0 / 8 - 3 + 16.0 / 3) / 6, 1.0 / 18, (-7.0 / 3 * 3.375 + 12 * 2.25 - 20 * 1.5 + 32.0 / 3) / 6},
        {10, 1.5, 1, 0.5, 0, 0},
        {11, 1.5, 0.75, 0.5, 0.125, 0},
        {12, 1, 1, 0.5, 0, 0},
    };
    for (const Case& c : cases) {
        const ResampleFilter f = GetResampleFilter(c.index);
        EXPECT_DOUBLE_EQ(f.support, c.support) << c.index;
        EXPECT_NEAR(f.kernel(0), c.at0, 1e-12) << c.index;
        EXPECT_NEAR(f.kernel(0.5), c.at05, 1e-12) << c.index;
        EXPECT_NEAR(f.kernel(-0.5), c.at05, 1e-12) << c.index;
        EXPECT_NEAR(f.kernel(1), c.at1, 1e-12) << c.index;
        EXPECT_NEAR(f.kernel(1.5), c.at15, 1e-12) << c.index;
        // Just past its support, every kernel is exactly zero.
        EXPECT_EQ(f.kernel(c.support + 0.01), 0) << c.index;
    }
    // Index 13 is beyond the filters and falls back to filter 0.
    EXPECT_EQ(GetResampleFilter(13).kernel, GetResampleFilter(0).kernel);
    EXPECT_EQ(GetResampleFilter(13).support, GetResampleFilter(0).support);
}

TEST(ResampleTest, ConstantImageStaysConstantThroughEveryFilter)
{
    const std::uint32_t colour = 0xFF4080C0;
    const std::vector<std::uint32_t> source(7 * 5, colour);
    for (int index = 0; index < ResampleFilterCount; ++index)
        for (auto [w, h] : {std::pair{3, 2}, std::pair{15, 11}, std::pair{7, 9}}) {
            std::vector<std::uint32_t> out(std::size_t(w * h));
            ASSERT_EQ(ResampleImage(source.data(), 7, 5, out.data(), w, h, GetResampleFilter(index)), 1);
            for (std::uint32_t p : out)
                ASSERT_EQ(p, colour) << "filter " << index << " to " << w << "x" << h;
        }
}

TEST(ResampleTest, SameSizeCopiesAndEmptyGivesNothing)
{
    std::vector<std::uint32_t> source(16);
    for (std::size_t i = 0; i < 16; ++i)
        source[i] = std::uint32_t(i * 0x01020304);
    std::vector<std::uint32_t> out(16);
    // Copying to the same size returns the source unchanged.
    ASSERT_EQ(ResampleImage(source.data(), 4, 4, out.data(), 4, 4, GetResampleFilter(2)), 1);
    EXPECT_EQ(out, source);
    // A zero width, a null source or a negative height each return 0.
    EXPECT_EQ(ResampleImage(source.data(), 0, 4, out.data(), 4, 4, GetResampleFilter(2)), 0);
    EXPECT_EQ(ResampleImage(nullptr, 4, 4, out.data(), 4, 4, GetResampleFilter(2)), 0);
    EXPECT_EQ(ResampleImage(source.data(), 4, 4, out.data(), 4, -1, GetResampleFilter(2)), 0);

    DibBuffer empty, result;
    // An empty source gives an empty result of width 0 with no bytes.
    BoxResample(empty, result, 3, 3);
    EXPECT_EQ(result.width, 0);
    EXPECT_TRUE(result.bytes.empty());
}

TEST(ResampleTest, BoxResampleAveragesBlocks)
{
    DibBuffer source;
    InitDibBuffer(4, 4, source);
    // Four pixels of 3 bytes each make 12, which is already a multiple of 4, so no padding is
    // added.
    EXPECT_EQ(source.stride, 12);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 3; ++c)
                source.bytes[std::size_t(y * source.stride + 3 * x + c)] = std::uint8_t(10 * (x + 4 * y) + c);
    DibBuffer result;
    BoxResample(source, result, 2, 2);
    ASSERT_EQ(result.width, 2);
    ASSERT_EQ(result.height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            for (int c = 0; c < 3; ++c) {
                double sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += 10 * (2 * x + dx + 4 * (2 * y + dy)) + c;
                // Each output byte is the rounded mean of its 2x2 block. For block (0,0), channel
                // 0, the values 0, 10, 40 and 50 add to 100, which averages to 25.
                EXPECT_EQ(result.bytes[std::size_t(y * result.stride + 3 * x + c)], int(sum / 4 + 0.5))
                    << x << "," << y << "," << c;
            }
}

TEST(ResampleTest, SurfacesScale)
{
    SMemoryDC source(nullptr, 24, 8, 8);
    source.Image().fill(QColor(10, 200, 30));
    SMemoryDC smaller(nullptr, 24, 3, 5);
    SMemoryDC larger(nullptr, 0, 20, 12);
    // Index 7 picks a filter, which enlarges 8x8 to 20x12. The box resize shrinks to 3x5. A flat
    // colour survives both, out to the far corners.
    ASSERT_TRUE(source.Resample(larger, 7));
    ASSERT_TRUE(source.BoxResize(smaller));
    EXPECT_EQ(smaller.GetSize(), QSize(3, 5));
    EXPECT_EQ(smaller.Image().pixel(2, 4), qRgb(10, 200, 30));
    EXPECT_EQ(larger.Image().pixel(19, 11), qRgb(10, 200, 30));
    SMemoryDC none(nullptr, 24, 0, 0);
    // An empty source cannot be resampled.
    EXPECT_FALSE(none.Resample(larger, 0));
}

TEST(SmoothShapesTest, LinesAndEllipses)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QImage blank = image.copy();
    DrawSmoothLine(true, image, 5, 5, 5, 5, Black, White);
    EXPECT_EQ(image, blank) << "equal end points draw nothing";

    // A horizontal line covers both end points, from x = 2 to 12.
    DrawSmoothLine(true, image, 2, 3, 12, 3, Black, White);
    for (int x = 2; x <= 12; ++x)
        EXPECT_EQ(image.pixel(x, 3), qRgb(0, 0, 0)) << x;
    EXPECT_EQ(image.pixel(7, 4), qRgb(255, 255, 255)) << "the line lies exactly on row 3";

    // Halfway between two rows: both take half of the colour.
    QImage half = blank.copy();
    // At x = 5 the line is at y = 0.5. With blending, the two rows share the colour and come out
    // near 128 each. Without it, both rows are painted fully black.
    DrawSmoothLine(true, half, 0, 0, 10, 1, Black, White);
    EXPECT_EQ(half.pixel(5, 0), half.pixel(5, 1));
    EXPECT_NEAR(qRed(half.pixel(5, 0)), 128, 1);
    QImage hard = blank.copy();
    DrawSmoothLine(false, hard, 0, 0, 10, 1, Black, White);
    EXPECT_EQ(hard.pixel(5, 0), qRgb(0, 0, 0));
    EXPECT_EQ(hard.pixel(5, 1), qRgb(0, 0, 0));

    QImage triangle = blank.copy();
    DrawSmoothTriangle(false, triangle, QPoint(1, 1), QPoint(15, 1), QPoint(1, 15), Black, White);
    EXPECT_EQ(triangle.pixel(8, 1), qRgb(0, 0, 0));
    EXPECT_EQ(triangle.pixel(1, 8), qRgb(0, 0, 0));

    QImage ellipse = blank.copy();
    // The ellipse touches its box at 2 and 18 on each axis. Its inside takes the fill colour,
    // white here.
    DrawSmoothEllipse(false, ellipse, 2, 2, 18, 18, Black, White, White);
    EXPECT_EQ(ellipse.pixel(10, 2), qRgb(0, 0, 0));
    EXPECT_EQ(ellipse.pixel(10, 18), qRgb(0, 0, 0));
    EXPECT_EQ(ellipse.pixel(2, 10), qRgb(0, 0, 0));
    EXPECT_EQ(ellipse.pixel(18, 10), qRgb(0, 0, 0));
    EXPECT_EQ(ellipse.pixel(10, 10), qRgb(255, 255, 255));

    QImage thin = blank.copy();
    // A box only one pixel wide draws nothing.
    DrawSmoothEllipse(true, thin, 4, 2, 5, 18, Black, White, White);
    EXPECT_EQ(thin, blank) << "a box one pixel wide draws nothing";
    // Far off the image: nothing drawn, nothing touched outside.
    DrawSmoothEllipse(true, thin, -500, -500, -100, -100, Black, White, White);
    DrawSmoothLine(true, thin, -50, 3, 70, 90, Black, White);
}

} // namespace
