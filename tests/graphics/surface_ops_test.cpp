// The surface operations no command reaches: turned and mirrored copies,
// cropping, colour floods, the red-blue swap, BMP files and the clipboard.

#include "graphics/dib_header.h"
#include "graphics/memory_dc.h"
#include "support/recording_clipboard.h"
#include "support/recording_reporter.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A surface from rows of letters, each letter one pixel: '.' white, 'a'..'z' greys of their own.
std::unique_ptr<SMemoryDC> FromRows(std::initializer_list<const char*> rows, int depth = 0)
{
    const int height = int(rows.size());
    const int width = int(std::strlen(*rows.begin()));
    auto surface = std::make_unique<SMemoryDC>(nullptr, depth, width, height);
    int y = 0;
    for (const char* row : rows) {
        // Each non-white pixel stores the letter code in red, 2x in green and 3y in blue, so
        // Letters can read the letter back and equal letters in other places still differ: 'a' at
        // (1, 0) is qRgb(97, 2, 0). Every row is read to the width of the first row.
        for (int x = 0; x < width; ++x)
            surface->Image().setPixel(x, y, row[x] == '.' ? qRgb(255, 255, 255) : qRgb(row[x], 2 * x, 3 * y));
        ++y;
    }
    return surface;
}

// Inverse of FromRows: any pixel whose colour bits are all set, alpha ignored, reads as '.', and
// every other pixel reads as the character of its red channel alone.
std::vector<std::string> Letters(const QImage& image)
{
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            row += (p & 0xFFFFFF) == 0xFFFFFF ? '.' : char(qRed(p));
        }
        rows.push_back(row);
    }
    return rows;
}

// Turn 1 makes the left column, read bottom-up, the new top row, so "abc"/"def" becomes
// "da"/"eb"/"fc". Turn 5 matches turn 1 and turn -1 matches turn 3, so turns are taken modulo
// four, negatives included.
TEST(SurfaceOpsTest, TurnedCopies)
{
    const auto source = FromRows({"abc", "def"});
    struct Case {
        int turn;
        std::vector<std::string> rows;
    } cases[] = {
        {0, {"abc", "def"}}, {1, {"da", "eb", "fc"}}, {2, {"fed", "cba"}},
        {3, {"cf", "be", "ad"}}, {5, {"da", "eb", "fc"}}, {-1, {"cf", "be", "ad"}},
    };
    for (const Case& c : cases) {
        const auto turned = RotatedCopy(c.turn, nullptr, *source, 0, 0, 3, 2);
        EXPECT_EQ(Letters(turned->Image()), c.rows) << c.turn;
    }
    // Four quarter turns give the picture back.
    auto turned = RotatedCopy(1, nullptr, *source, 0, 0, 3, 2);
    for (int i = 0; i < 3; ++i)
        turned = RotatedCopy(1, nullptr, *turned, 0, 0, turned->GetSize().width(), turned->GetSize().height());
    EXPECT_EQ(turned->Image().convertToFormat(QImage::Format_RGB32), source->Image().convertToFormat(QImage::Format_RGB32));
}

TEST(SurfaceOpsTest, MirrorSwapHorizontalOfAnOddWidth)
{
    auto surface = FromRows({"abcde", "fghij"});
    // The halves of 2 columns: the middle column stays.
    MirrorSwapHorizontal(*surface, 0, 0, 2, 2, *surface, 3, 0);
    EXPECT_EQ(Letters(surface->Image()), (std::vector<std::string>{"edcba", "jihgf"}));
    MirrorSwapHorizontal(*surface, 0, 0, 0, 2, *surface, 3, 0);
    EXPECT_EQ(Letters(surface->Image()), (std::vector<std::string>{"edcba", "jihgf"}));
}

// In the first two cases the content box is copied to the top-left, the rest turns white, and its
// size is returned. The content sits in columns 2..3 and rows 1..2, giving 2x2, and border 1
// widens that to 4x4. An empty size comes back with the picture untouched in three cases: when the
// border reaches past the surface, when the content already touches opposite corners, and when the
// surface is all white.
TEST(SurfaceOpsTest, CropToContent)
{
    struct Case {
        std::vector<const char*> rows;
        int border;
        QSize size;
        std::vector<std::string> after;
    } cases[] = {
        {{".....", "..a..", "...b.", "....."}, 0, {2, 2}, {"a....", ".b...", ".....", "....."}},
        {{".....", "..a..", "...b.", "....."}, 1, {4, 4}, {".....", ".a...", "..b..", "....."}},
        {{".....", "..a..", "...b.", "....."}, 9, {0, 0}, {".....", "..a..", "...b.", "....."}},
        {{"a....", ".....", "....b"}, 0, {0, 0}, {"a....", ".....", "....b"}},
        {{".....", "....."}, 2, {0, 0}, {".....", "....."}},
    };
    for (const Case& c : cases) {
        // Letters are written with green and blue at zero, so only red tells pixels apart here,
        // unlike FromRows.
        auto surface = std::make_unique<SMemoryDC>(nullptr, 0, int(std::strlen(c.rows[0])), int(c.rows.size()));
        for (int y = 0; y < int(c.rows.size()); ++y)
            for (int x = 0; x < surface->GetSize().width(); ++x)
                surface->Image().setPixel(x, y, c.rows[std::size_t(y)][x] == '.' ? qRgb(255, 255, 255)
                                                                            : qRgb(c.rows[std::size_t(y)][x], 0, 0));
        EXPECT_EQ(surface->CropToContent(c.border), c.size) << c.border;
        EXPECT_EQ(Letters(surface->Image()), c.after) << c.border;
    }
}

TEST(SurfaceOpsTest, FloodAndSwapOnDepth24Only)
{
    auto surface = FromRows({"ab", "ba"}, 24);
    // The 'a' at (0, 0) is (97, 0, 0) and the 'a' at (1, 1) is (97, 2, 3), so a flood of the first
    // colour changes only (0, 0).
    const QRgb a = surface->Image().pixel(0, 0);
    const ColourRef from = RgbColour(qRed(a), qGreen(a), qBlue(a));
    RecordingReporter reporter;
    ASSERT_TRUE(surface->FloodColour(reporter, false, from, RgbColour(1, 2, 3)));
    EXPECT_EQ(surface->Image().pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(qRed(surface->Image().pixel(1, 0)), 'b');
    // With true, pixels matching the first colour take the new one, and the checked pixels (1, 0)
    // and (1, 1), which do not match, come out black.
    ASSERT_TRUE(surface->FloodColour(reporter, true, RgbColour(1, 2, 3), RgbColour(9, 9, 9)));
    EXPECT_EQ(surface->Image().pixel(0, 0), qRgb(9, 9, 9));
    EXPECT_EQ(surface->Image().pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(surface->Image().pixel(1, 1), qRgb(0, 0, 0)) << "a pixel of the first colour not at (0, 0) was missed";

    surface->Image().setPixel(0, 1, qRgb(10, 20, 30));
    ASSERT_TRUE(surface->SwapRedBlue(reporter));
    EXPECT_EQ(surface->Image().pixel(0, 1), qRgb(30, 20, 10));
    // Success in either call puts up no box.
    EXPECT_TRUE(reporter.boxes.empty());

    // A depth-0 surface fails all three operations. SaveAsBMP still reports its failure with its
    // quiet argument true, and it leaves no file behind.
    SMemoryDC screen(nullptr, 0, 2, 2);
    EXPECT_FALSE(screen.FloodColour(reporter, false, 0, 0));
    EXPECT_FALSE(screen.SwapRedBlue(reporter));
    EXPECT_FALSE(screen.SaveAsBMP("/tmp/never.bmp", true, reporter));
    ASSERT_EQ(reporter.boxes.size(), 3u);
    EXPECT_EQ(reporter.boxes[0].caption, "SMemoryDC::FloodColour()");
    EXPECT_EQ(reporter.boxes[1].caption, "SMemoryDC::SwapRedBlue()");
    EXPECT_EQ(reporter.boxes[2].caption, "SMemoryDC::SaveAsBMP()");
    for (const auto& box : reporter.boxes)
        EXPECT_EQ(box.text, "SMemoryDC object needs to be a DIB section with depth 24");
    EXPECT_FALSE(fs::exists("/tmp/never.bmp"));
}

TEST(SurfaceOpsTest, BmpOfAFiveByThreeSurface)
{
    SMemoryDC surface(nullptr, 24, 5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            surface.Image().setPixel(x, y, qRgb(10 * x, 100 + y, 200 + x + y));
    // The process id in the name keeps concurrent runs from sharing the file.
    const std::string path =
        (fs::temp_directory_path() / ("ulmar_bmp_" + std::to_string(::getpid()) + ".bmp")).string();
    RecordingReporter reporter;
    ASSERT_TRUE(surface.SaveAsBMP(path, false, reporter));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});

    // 14 + 40 header bytes, then three rows of 16 bytes, the bottom row first.
    std::string golden("BM\x66\0\0\0\0\0\0\0\x36\0\0\0"
                       "\x28\0\0\0\x05\0\0\0\x03\0\0\0\x01\0\x18\0\0\0\0\0\x30\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0",
                       54);
    // Rows go bottom first, each pixel as blue, green, red. Five pixels make 15 bytes, so one zero
    // byte pads each row to 16, a multiple of four. That gives 54 + 3 * 16 = 102 bytes, the count
    // the report gives.
    for (int y = 2; y >= 0; --y) {
        for (int x = 0; x < 5; ++x) {
            golden += char(200 + x + y);
            golden += char(100 + y);
            golden += char(10 * x);
        }
        golden += std::string(1, '\0');
    }
    EXPECT_EQ(bytes, golden);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "SaveAsBMP()");
    // With quiet false, a successful save reports the quoted path and the byte count.
    EXPECT_EQ(reporter.boxes[0].text, "'" + path + "'\r\n\r\nFile created.  Bytes = 102");

    // Qt's own BMP reader must get back the same picture.
    const QImage back(QString::fromStdString(path), "BMP");
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), surface.Image().convertToFormat(QImage::Format_RGB32));

    RecordingReporter quiet;
    // Quiet silences only success: the open failure below still puts up a box.
    EXPECT_TRUE(surface.SaveAsBMP(path, true, quiet));
    EXPECT_TRUE(quiet.boxes.empty());
    EXPECT_FALSE(surface.SaveAsBMP("/nonexistent-folder/a.bmp", true, quiet));
    ASSERT_EQ(quiet.boxes.size(), 1u);
    EXPECT_EQ(quiet.boxes[0].text, "'/nonexistent-folder/a.bmp'\r\n\r\nUnable to open file for writing");
    fs::remove(path);
}

// JPEG is lossy, so a flat fill saved at quality 90 is checked at three points to within 4 per
// channel.
TEST(SurfaceOpsTest, JpegReadsBackCloseToTheSurface)
{
    SMemoryDC surface(nullptr, 24, 16, 16);
    surface.Image().fill(QColor(40, 120, 200));
    const std::string path =
        (fs::temp_directory_path() / ("ulmar_jpeg_" + std::to_string(::getpid()) + ".jpg")).string();
    RecordingReporter reporter;
    ASSERT_TRUE(surface.SaveAsJPEG(path, true, 90, reporter));
    const QImage back(QString::fromStdString(path), "JPEG");
    ASSERT_EQ(back.size(), QSize(16, 16));
    for (QPoint p : {QPoint(0, 0), QPoint(15, 0), QPoint(8, 15)}) {
        const QRgb pixel = back.pixel(p);
        EXPECT_NEAR(qRed(pixel), 40, 4);
        EXPECT_NEAR(qGreen(pixel), 120, 4);
        EXPECT_NEAR(qBlue(pixel), 200, 4);
    }
    fs::remove(path);
}

TEST(SurfaceOpsTest, NewDepthCopiesThePicture)
{
    const auto source = FromRows({"ab.", "c.d"});
    // This constructor builds a depth-24 surface of the source's size holding the same picture.
    SMemoryDC copy(nullptr, 24, *source);
    EXPECT_EQ(copy.GetSize(), QSize(3, 2));
    EXPECT_EQ(Letters(copy.Image()), Letters(source->Image()));
}

TEST(SurfaceOpsTest, WholeSurfaceToTheClipboard)
{
    const auto source = FromRows({"ab.", "c.d"});
    RecordingClipboard clipboard;
    RecordingReporter reporter;
    source->ToClipboard(clipboard, reporter);
    // Pixels go row by row, so with width 3, index 3 is pixel (0, 1). Alpha is forced opaque by
    // OR-ing in 0xFF000000.
    ASSERT_EQ(clipboard.form, RecordingClipboard::Form::Image);
    EXPECT_EQ(clipboard.image.width, 3);
    EXPECT_EQ(clipboard.image.pixels[3], 0xFF000000u | source->Image().pixel(0, 1));
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "SMemoryDC::ToClipboard()");
    EXPECT_EQ(reporter.boxes[0].text, "Copied to clipboard");

    // Setting text replaces the image on the clipboard, so the recorded form becomes Text.
    SetClipboardText(clipboard, "text");
    EXPECT_EQ(GetClipboardText(clipboard), "text");
    EXPECT_EQ(clipboard.form, RecordingClipboard::Form::Text);
}

} // namespace
