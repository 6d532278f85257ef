// The GIF reader: every frame of a file with its delay, both turns, and the
// faults, each said in one box at most. The fixtures in tests/data/gif are
// written by make_gifs.py beside them.

#include "graphics/gif_reader.h"
#include "support/recording_reporter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

// Named, so that its colours never meet the drawing code's in a unity batch.
namespace gif_reader_test {
namespace {

std::string FixturePath(const char* name)
{
    const char* data = std::getenv("ULMAR_TEST_DATA");
    return (std::filesystem::path(data ? data : "tests/data") / "gif" / name).string();
}

std::string Fixture(const char* name)
{
    std::ifstream file(FixturePath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

constexpr QRgb Black = 0xFF000000, Red = 0xFFFF0000, Green = 0xFF00FF00, Blue = 0xFF0000FF, White = 0xFFFFFFFF,
               Yellow = 0xFFFFFF00, Cyan = 0xFF00FFFF, Magenta = 0xFFFF00FF;
// The eight colours of the animation's table, index by index.
constexpr QRgb Eight[8] = {Black, Red, Green, Blue, White, Yellow, Cyan, Magenta};

// A pixel of a frame and the colour it must have.
struct Square {
    std::size_t frame;
    int x, y;
    QRgb colour;
};

void ExpectSquares(const SBGGIF& gif, std::initializer_list<Square> squares, const char* when)
{
    for (const Square& s : squares) {
        ASSERT_LT(s.frame, gif.Frames().size()) << when;
        EXPECT_EQ(gif.Frames()[s.frame].bitmap.pixel(s.x, s.y), s.colour)
            << when << ": frame " << s.frame << " at " << s.x << "," << s.y;
    }
}

TEST(GifReaderTest, AnimationKeepsEveryFrameWithItsDelay)
{
    RecordingReporter reporter;
    const SBGGIF gif(FixturePath("animation.gif"), reporter);
    EXPECT_TRUE(reporter.boxes.empty());
    ASSERT_EQ(gif.Frames().size(), 3u);
    EXPECT_EQ(gif.GetSize(), QSize(8, 8));
    EXPECT_EQ(gif.FileBytes(), Fixture("animation.gif").size());
    EXPECT_TRUE(gif.IsAnimation());
    EXPECT_EQ(gif.CurrentDelay(), 10);
    const int delays[] = {10, 20, 30};
    for (std::size_t i = 0; i < 3; ++i) {
        const SGIFImage_Details& frame = gif.Frames()[i];
        EXPECT_EQ(frame.delay, delays[i]);
        EXPECT_EQ(frame.bitmap.size(), QSize(8, 8));
        EXPECT_EQ(frame.header.width, 8);
        EXPECT_EQ(frame.header.height, 8);
        EXPECT_EQ(frame.header.planes, 1);
        EXPECT_EQ(frame.header.bitCount, 24);
    }
    // The second image covers the right half; its top half is the transparent index.
    ExpectSquares(gif,
                  {{0, 1, 1, Red}, {0, 6, 1, Green}, {0, 1, 6, Blue}, {0, 6, 6, Yellow},
                   {1, 1, 1, Red}, {1, 6, 1, Green}, {1, 4, 3, Green}, {1, 1, 6, Blue}, {1, 6, 6, Magenta},
                   {1, 4, 4, Magenta}},
                  "as read");
    // The third image is interlaced: row y has colour y when its rows land in their places.
    for (int y = 0; y < 8; ++y)
        ExpectSquares(gif, {{2, 0, y, Eight[y]}, {2, 7, y, Eight[y]}}, "interlaced");
}

TEST(GifReaderTest, TurnsApplyToEveryFrame)
{
    RecordingReporter reporter;
    SBGGIF gif(FixturePath("animation.gif"), reporter);
    gif.FlipVertical();
    ExpectSquares(gif, {{0, 1, 1, Blue}, {0, 6, 1, Yellow}, {0, 1, 6, Red}, {1, 6, 1, Magenta}, {1, 6, 6, Green},
                        {2, 0, 0, Magenta}, {2, 0, 7, Black}, {2, 0, 3, White}},
                  "upside down");
    gif.FlipHorizontal();
    ExpectSquares(gif, {{0, 1, 1, Yellow}, {0, 6, 1, Blue}, {0, 6, 6, Red}, {1, 1, 1, Magenta}, {1, 1, 6, Green},
                        {1, 6, 6, Red}, {2, 7, 0, Magenta}},
                  "then left to right");
    gif.FlipVertical();
    gif.FlipHorizontal();
    ExpectSquares(gif, {{0, 1, 1, Red}, {1, 6, 6, Magenta}, {2, 3, 1, Red}}, "turned back");
}

TEST(GifReaderTest, ImagesTakeTheirOwnColoursOverTheBackground)
{
    struct Case {
        const char* name;
        std::size_t frames;
        bool animation;
        std::initializer_list<Square> squares;
    } cases[] = {
        // A 6x6 image with a colour table of its own in the middle of a grey background.
        {"still.gif", 1, false,
         {{0, 0, 0, qRgb(128, 128, 128)}, {0, 7, 7, qRgb(128, 128, 128)}, {0, 2, 2, qRgb(200, 0, 0)},
          {0, 5, 2, qRgb(0, 0, 200)}, {0, 2, 5, qRgb(0, 200, 0)}, {0, 5, 5, qRgb(200, 200, 0)}}},
        // The second image has no graphic control: its index 0 is black, not see-through.
        {"control_once.gif", 2, false, {{0, 0, 0, Red}, {0, 3, 3, Red}, {1, 0, 0, Black}, {1, 1, 3, Black},
                                        {1, 2, 0, Green}, {1, 3, 3, Green}}},
        // No colour table at all: the grey ramp, index i grey i.
        {"plain_text.gif", 1, false, {{0, 0, 0, qRgb(15, 15, 15)}, {0, 3, 0, qRgb(63, 63, 63)},
                                      {0, 1, 2, qRgb(159, 159, 159)}, {0, 3, 3, qRgb(255, 255, 255)}}},
    };
    for (const Case& c : cases) {
        RecordingReporter reporter;
        const SBGGIF gif(FixturePath(c.name), reporter);
        ASSERT_EQ(gif.Frames().size(), c.frames) << c.name;
        EXPECT_EQ(gif.IsAnimation(), c.animation) << c.name;
        ExpectSquares(gif, c.squares, c.name);
    }
    RecordingReporter reporter;
    const SBGGIF twice(FixturePath("control_once.gif"), reporter);
    EXPECT_EQ(twice.Frames()[0].delay, 5);
    EXPECT_EQ(twice.Frames()[1].delay, 0);
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST(GifReaderTest, PlainTextIsShownInOneBox)
{
    RecordingReporter reporter;
    const SBGGIF gif(FixturePath("plain_text.gif"), reporter);
    EXPECT_TRUE(gif.IsValid());
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "ReadGIFFile_2");
    // Two extensions, the first in two sub-blocks; the comment and the unknown label say nothing.
    EXPECT_EQ(reporter.boxes[0].text, "Plain Text Data:\n\nHello, GIF\nagain");
}

TEST(GifReaderTest, FaultsKeepTheFramesBeforeThemAndSayItOnce)
{
    const std::string animation = Fixture("animation.gif"), still = Fixture("still.gif"),
                      plain = Fixture("plain_text.gif");
    // The animation up to the end of its first image.
    const std::size_t firstImageEnd = animation.find("\x21\xF9\x04\x01", 0);
    ASSERT_NE(firstImageEnd, std::string::npos);
    const std::string screenOnly = still.substr(0, 13 + 12);
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t frames;
        const char* caption; // none: no box
        const char* text;
    } cases[] = {
        {"cut.gif", Fixture("cut.gif"), 1, "ReadCode_2", "I/O Error during decompression"},
        {"corrupt.gif", Fixture("corrupt.gif"), 1, "DoImage_2", "Read Code Error"},
        {"not a GIF", "\x89PNG\r\n\x1A\n" + still.substr(8), 0, "ReadGIFFile_2", "Is not a GIF file"},
        {"no trailer", still.substr(0, still.size() - 1), 1, nullptr, nullptr},
        {"data after the trailer", still + "garbage", 1, nullptr, nullptr},
        {"no image", screenOnly + ";", 0, "DoImage_2", "Read error"},
        {"ends after the screen", screenOnly, 0, "DoImage_2", "Read error"},
        {"ends in an extension", animation.substr(0, 40), 0, "DoImage_2", "Read error"},
        {"ends in a graphic control", animation.substr(0, firstImageEnd + 5), 1, "DoImage_2", "Read error"},
        {"ends in an image descriptor", animation.substr(0, firstImageEnd + 12), 1, "DoImage_2", "Read error"},
        {"a block nobody knows", animation.substr(0, firstImageEnd) + "\x99" + animation.substr(firstImageEnd), 1,
         "DoImage_2", "Read error"},
        {"screen too large", std::string("GIF89a\xFF\x7F\x10\x00\x00\x00\x00;", 14), 0, "DoImage_2", "Read error"},
        {"empty screen", std::string("GIF89a\x00\x00\x10\x00\x00\x00\x00;", 14), 0, "DoImage_2", "Read error"},
        // The fault's box is the one box: the plain text read before it is not shown.
        {"plain text, then cut", plain.substr(0, plain.size() - 8), 0, "ReadCode_2", "I/O Error during decompression"},
    };
    for (const Case& c : cases) {
        RecordingReporter reporter;
        const SBGGIF gif(std::string_view(c.bytes), c.name, reporter);
        EXPECT_EQ(gif.Frames().size(), c.frames) << c.name;
        EXPECT_EQ(gif.IsValid(), c.frames > 0) << c.name;
        if (!c.caption) {
            EXPECT_TRUE(reporter.boxes.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(reporter.boxes.size(), 1u) << c.name;
        EXPECT_EQ(reporter.boxes[0].caption, c.caption) << c.name;
        EXPECT_EQ(reporter.boxes[0].text, "'" + std::string(c.name) + "'\n\n" + c.text) << c.name;
    }
    // What was read before the fault is kept as it was read.
    RecordingReporter reporter;
    const SBGGIF cut(FixturePath("cut.gif"), reporter);
    ExpectSquares(cut, {{0, 1, 1, Red}, {0, 6, 6, Yellow}}, "cut");
    EXPECT_FALSE(cut.IsAnimation());
    const SBGGIF corrupt(FixturePath("corrupt.gif"), reporter);
    ExpectSquares(corrupt, {{0, 0, 0, Blue}, {0, 3, 3, Blue}}, "corrupt");

    const SBGGIF missing(FixturePath("missing.gif"), reporter);
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(reporter.boxes.back().caption, "Load_File(): CreateFile()");
}

TEST(GifReaderTest, FramesBeyondTheirShareOfMemoryAreLeftOut)
{
    // A 6700x6700 screen (about 135 MB a frame) and two single-pixel images: the second frame would not fit.
    const std::string pixel("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);
    const std::string bytes = std::string("GIF89a\x2C\x1A\x2C\x1A\x00\x00\x00", 13) + pixel + pixel + ";";
    RecordingReporter reporter;
    const SBGGIF gif(std::string_view(bytes), "big", reporter);
    EXPECT_EQ(gif.Frames().size(), 1u);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "ReadGIFFile_2");
    EXPECT_EQ(reporter.boxes[0].text, "'big'\n\nThe picture's frames need more than 256 MB: only the first 1 are kept");
}

} // namespace
} // namespace gif_reader_test
