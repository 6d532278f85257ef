// Picture loading: the four types by their first bytes, good files read back
// as they were written, and damaged or hostile files refused with a message.

#include "graphics/gdi_painter.h"
#include "graphics/picture_file.h"
#include "support/recording_reporter.h"

#include <QBuffer>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class PictureFileTest : public ::testing::Test {
protected:
    // The folder name uses the process id. The reference picture is 6x4, with red 40x, green 60y
    // and blue 200 fixed, so every pixel is distinct.
    PictureFileTest()
        : folder(fs::temp_directory_path() / ("ulmar_pictures_" + std::to_string(::getpid())))
    {
        fs::create_directories(folder);
        picture = QImage(6, 4, QImage::Format_RGB32);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                picture.setPixel(x, y, qRgb(40 * x, 60 * y, 200));
    }
    ~PictureFileTest() override { fs::remove_all(folder); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = (folder / name).string();
        // Writes the bytes unchanged and returns the path, so each case can build its own file.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Encodes the reference picture in memory in the named Qt format, at the highest quality the
    // writer offers.
    std::string Encoded(const char* format)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        writer.setQuality(100);
        EXPECT_TRUE(writer.write(picture)) << format;
        return bytes.toStdString();
    }

    fs::path folder;
    QImage picture;
    RecordingReporter reporter;
};

TEST_F(PictureFileTest, EachTypeLoadsByItsFirstBytes)
{
    struct Case {
        const char* format;
        const char* name;
        int tolerance;
    } cases[] = {// Lossy on so small and sharp a picture.
                 {"BMP", "a.bmp", 0}, {"PNG", "a.png", 0}, {"JPEG", "a.dat", 40}};
    for (const Case& c : cases) {
        const std::string bytes = Encoded(c.format);
        CDib dib(reporter);
        // On success, Load returns the number of bytes in the file.
        EXPECT_EQ(dib.Load(Write(c.name, bytes)), (long long)bytes.size()) << c.format;
        ASSERT_EQ(dib.GetSize(), QSize(6, 4)) << c.format;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                const QRgb got = dib.Surface()->Image().pixel(x, y), want = picture.pixel(x, y);
                // Each channel must match within the case's tolerance: exactly for BMP and PNG,
                // and within 40 for JPEG.
                EXPECT_NEAR(qRed(got), qRed(want), c.tolerance) << c.format;
                EXPECT_NEAR(qGreen(got), qGreen(want), c.tolerance) << c.format;
                EXPECT_NEAR(qBlue(got), qBlue(want), c.tolerance) << c.format;
            }
        dib.Free();
        // Free empties the picture, leaving a size of 0x0.
        EXPECT_EQ(dib.GetSize(), QSize(0, 0));
    }
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(PictureFileTest, GifFromOurWriterLoads)
{
    // A GIF made by Qt is not available; one by hand: 1x1, one colour.
    const std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\x00\x00\x00\x00\x00"
                          ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                          35);
    CDib dib(reporter);
    // The hand-made file loads whole. Load returns all 35 bytes, and the single pixel reads back
    // pure red.
    EXPECT_EQ(dib.Load(Write("one.gif", gif)), 35);
    ASSERT_EQ(dib.GetSize(), QSize(1, 1));
    EXPECT_EQ(dib.Surface()->Image().pixel(0, 0), qRgb(255, 0, 0));
}

TEST_F(PictureFileTest, GifSurfaceCopiesTheFirstFrame)
{
    const char* data = std::getenv("ULMAR_TEST_DATA");
    // The data folder comes from ULMAR_TEST_DATA when it is set; otherwise it is a path relative
    // to the working directory.
    const fs::path gifs = fs::path(data ? data : "tests/data") / "gif";
    CDib dib(reporter);
    // The animation is read from the file on disk, and Load returns its full size, as for the
    // other types.
    EXPECT_EQ(dib.Load((gifs / "animation.gif").string()), (long long)fs::file_size(gifs / "animation.gif"));
    ASSERT_EQ(dib.GetSize(), QSize(8, 8));
    EXPECT_EQ(dib.Surface()->Image().pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(dib.Surface()->Image().pixel(6, 6), qRgb(255, 255, 0));
    EXPECT_TRUE(reporter.boxes.empty());
    // Cut in its second image: the first frame is there, and one box says why the rest is not.
    EXPECT_GT(dib.Load((gifs / "cut.gif").string()), 0);
    EXPECT_EQ(dib.Surface()->Image().pixel(6, 6), qRgb(255, 255, 0));
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "ReadCode_2");
}

TEST_F(PictureFileTest, DamagedAndHostileFilesAreRefusedWithAMessage)
{
    const std::string bmp = Encoded("BMP"), png = Encoded("PNG"), jpeg = Encoded("JPEG");
    std::string hugeBmp = bmp;
    // Offset 18 of a BMP is the info header's width field. Offset 22 is its height field, and
    // offset 2 is the file header's file size.
    hugeBmp.replace(18, 4, std::string("\xFF\xFF\x00\x00", 4));
    std::string negativeBmp = bmp;
    negativeBmp.replace(22, 4, std::string("\x00\x00\x00\x80", 4));
    std::string lyingBmp = bmp;
    lyingBmp.replace(2, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    std::string hugePng = png;
    // Offset 16 of a PNG is the width field of its IHDR chunk, which follows the 8-byte signature
    // and the chunk's length and type.
    hugePng.replace(16, 4, std::string("\x7F\xFF\xFF\xFF", 4));
    std::string hugeJpeg = jpeg;
    const std::string hugeGif("GIF89a\xFF\xFF\xFF\xFF\x80\x00\x00\xFF\x00\x00\x00\x00\x00;", 20);
    const std::string junkGif = std::string("GIF89a\x02\x00\x02\x00", 10) + std::string(40, '\xAB');
    struct Case {
        const char* name;
        std::string bytes;
        const char* expected;
    } cases[] = {
        {"short.bmp", std::string("BM\x10\0\0\0\0\0\0", 9), "incorrect size of BITMAPFILEHEADER"},
        {"trunc.bmp", bmp.substr(0, 40), "incorrect number of bit bytes"},
        {"huge.bmp", hugeBmp, "invalid DIB"},
        {"negative.bmp", negativeBmp, "invalid DIB"},
        {"lying.bmp", lyingBmp, "incorrect number of bit bytes"},
        {"header.bmp", bmp.substr(0, 14) + std::string(8, '\0') + bmp.substr(22), "incorrect size of info header"},
        {"trunc.png", png.substr(0, png.size() / 2), "cannot be read"},
        {"huge.png", hugePng, "cannot be read"},
        {"junk.png", "\x89PNG" + std::string(100, 'x'), "cannot be read"},
        {"trunc.jpg", jpeg.substr(0, 30), "cannot be read"},
        {"junk.jpg", "\xFF\xD8\xFF" + std::string(200, '\x11'), "cannot be read"},
        {"huge.gif", hugeGif, "Read error"},
        // The packed byte asks for a colour table of 48 bytes; the file ends first.
        {"junk.gif", junkGif, "Read error"},
        {"short.gif", "GIF8", "Read error"},
        {"text.txt", "hello, this is not a picture", "Is not a BMP, GIF, PNG or JPEG picture"},
    };
    for (const Case& c : cases) {
        // Each case gets its own recorder, so "exactly one box" checks that case alone.
        RecordingReporter boxes;
        CDib dib(boxes);
        EXPECT_EQ(dib.Load(Write(c.name, c.bytes)), 0) << c.name;
        // A refused file leaves the picture empty, at 0x0.
        EXPECT_EQ(dib.GetSize(), QSize(0, 0)) << c.name;
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.name;
        EXPECT_NE(boxes.boxes[0].text.find(c.expected), std::string::npos) << c.name << ": " << boxes.boxes[0].text;
    }
    // Too short to tell: nothing said, nothing loaded.
    CDib dib(reporter);
    // Two bytes are too few to tell any type, and a missing file is also refused. Both give 0.
    EXPECT_EQ(dib.Load(Write("tiny", "GI")), 0);
    EXPECT_EQ(dib.Load((folder / "missing.png").string()), 0);
}

TEST_F(PictureFileTest, ReadersOfEachTypeReportTheirOwnWay)
{
    // Naming the type chooses the reader whatever the bytes are. Each failing reader adds one box
    // to the shared recorder, in the order built.
    SMemoryDC notBmp(PictureType::Bmp, nullptr, Write("x.bmp", "XX" + std::string(60, '\0')), reporter);
    EXPECT_FALSE(notBmp.IsValid());
    SMemoryDC notGif(PictureType::Gif, nullptr, Write("x.gif", "PNG stuff"), reporter);
    EXPECT_FALSE(notGif.IsValid());
    SMemoryDC missing(PictureType::Png, nullptr, (folder / "none.png").string(), reporter);
    EXPECT_FALSE(missing.IsValid());
    ASSERT_EQ(reporter.boxes.size(), 3u);
    EXPECT_NE(reporter.boxes[0].text.find("is not recognised as a BM* file"), std::string::npos);
    EXPECT_EQ(reporter.boxes[1].caption, "ReadGIFFile_2");
    EXPECT_NE(reporter.boxes[1].text.find("Is not a GIF file"), std::string::npos);
    EXPECT_EQ(reporter.boxes[2].caption, "CreateFile()");

    SMemoryDC jpeg32(PictureType::Jpeg32, nullptr, Write("a.jpg", Encoded("JPEG")), reporter);
    // The same JPEG bytes give a 32-bit surface or a 24-bit one with raw bytes, depending on the
    // type asked for.
    EXPECT_EQ(jpeg32.Depth(), 32);
    EXPECT_EQ(jpeg32.GetSize(), QSize(6, 4));
    SMemoryDC jpeg24(PictureType::Jpeg24, nullptr, Write("b.jpg", Encoded("JPEG")), reporter);
    EXPECT_EQ(jpeg24.Depth(), 24);
    EXPECT_NE(jpeg24.Bits(), nullptr);
}

TEST_F(PictureFileTest, DrawingModes)
{
    QImage tile(2, 2, QImage::Format_RGB32);
    tile.setPixel(0, 0, qRgb(1, 0, 0));
    tile.setPixel(1, 0, qRgb(2, 0, 0));
    tile.setPixel(0, 1, qRgb(3, 0, 0));
    tile.setPixel(1, 1, qRgb(4, 0, 0));
    QImage dc(5, 6, QImage::Format_RGB32);
    dc.fill(Qt::white);

    // The first argument is a percentage of the tile's size, so 100 gives 2x2 tiles. The filled
    // area starts at row 1 and covers columns 0 to 3 and rows 1 to 4. Pixel (3,4) is tile pixel
    // (1,1), which has red 4.
    DrawPictureTiled(dc, 100, 1, 4, 4, tile);
    EXPECT_EQ(dc.pixel(0, 0), qRgb(255, 255, 255)) << "above the rectangle";
    EXPECT_EQ(dc.pixel(4, 2), qRgb(255, 255, 255)) << "right of the rectangle";
    EXPECT_EQ(qRed(dc.pixel(0, 1)), 1);
    EXPECT_EQ(qRed(dc.pixel(2, 3)), 1);
    EXPECT_EQ(qRed(dc.pixel(3, 4)), 4);
    EXPECT_EQ(dc.pixel(0, 5), qRgb(255, 255, 255)) << "below the rectangle";

    dc.fill(Qt::white);
    // Every second tile is flipped. The tile at x = 2 starts with its column 1, and the one at y =
    // 2 starts with its row 1.
    DrawPictureMirrorTiled(dc, 100, 0, 4, 4, tile);
    // Column 1 mirrored across, row 1 mirrored down, both in the corner tile.
    EXPECT_EQ(qRed(dc.pixel(2, 0)), 2);
    EXPECT_EQ(qRed(dc.pixel(0, 2)), 3);
    EXPECT_EQ(qRed(dc.pixel(2, 2)), 4);
    EXPECT_EQ(qRed(dc.pixel(3, 3)), 1);

    const QImage before = dc.copy();
    // At 10 percent, a 2-pixel tile shrinks to 0.2 pixels, below one pixel.
    DrawPictureTiled(dc, 10, 0, 4, 4, tile);
    EXPECT_EQ(dc, before) << "a tile under one pixel draws nothing";
    // At 200 percent, each tile pixel covers 2x2, so (1,1) and (2,2) both come from tile pixel
    // (0,0).
    DrawPictureScaled(dc, 200, 1, 1, tile);
    EXPECT_EQ(qRed(dc.pixel(1, 1)), 1);
    EXPECT_EQ(qRed(dc.pixel(2, 2)), 1);
}

TEST_F(PictureFileTest, DibDrawsPlainOrStretched)
{
    CDib dib(reporter);
    QImage dc(12, 8, QImage::Format_RGB32);
    dc.fill(Qt::white);
    {
        GdiPainter painter(dc);
        // Drawing with nothing loaded returns 0.
        EXPECT_EQ(dib.Draw(painter, QRect(0, 0, 6, 4), QRect(0, 0, 6, 4)), 0);
    }
    ASSERT_GT(dib.Load(Write("p.bmp", Encoded("BMP"))), 0);
    GdiPainter painter(dc);
    // Equal rectangles copy the picture pixel for pixel, so the target (1,1) gets source (0,0).
    EXPECT_EQ(dib.Draw(painter, QRect(1, 1, 6, 4), QRect(0, 0, 6, 4)), 1);
    EXPECT_EQ(dc.pixel(1, 1), picture.pixel(0, 0));
    // A target larger than the source rectangle is drawn stretched, and it still returns 1.
    EXPECT_EQ(dib.Draw(painter, QRect(0, 0, 12, 8), QRect(0, 0, 6, 4)), 1);
}

} // namespace
