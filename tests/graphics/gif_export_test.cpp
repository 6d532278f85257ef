// The GIF writer and the board-image export: the bytes of the file, the
// colour table, the decoded picture against the surface, the clipboard image
// and what a failed write leaves behind.

#include "foundation/board_size.h"
#include "foundation/build_identity.h"
#include "graphics/board_drawing.h"
#include "graphics/gif_file.h"
#include "graphics/grid_image.h"
#include "graphics_test_support.h"
#include "platform/qt_clipboard.h"
#include "support/recording_clipboard.h"

#include <QFile>

#include <gif_lib.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class ScratchFolder {
public:
    // The folder name joins the process id and the test's name, so separate runs and tests do not
    // share it. Anything left from an earlier run is removed before the folder is made again.
    ScratchFolder()
        : path(fs::temp_directory_path() /
               ("ulmar_gif_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    // The folder and all it holds are removed when the object ends, even after a failed assertion
    // returns from the test.
    ~ScratchFolder() { fs::remove_all(path); }
    std::string File(const std::string& name) const { return (path / name).string(); }

    fs::path path;
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A depth-24 surface whose pixel (x, y) has colour colourAt(x, y).
template <class F>
std::unique_ptr<SMemoryDC> Surface(int width, int height, F colourAt)
{
    // Every pixel is set, so the result does not depend on what a new surface starts with.
    auto surface = std::make_unique<SMemoryDC>(nullptr, 24, width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            surface->Image().setPixel(x, y, colourAt(x, y));
    return surface;
}

// Writes the surface as a GIF file and returns its bytes.
std::string WriteGif(SMemoryDC& picture, const std::string& path, RecordingReporter& reporter)
{
    const QSize size = picture.GetSize();
    SGIFFile gif(false, size.width(), size.height(), BuildName, BuildVersion, reporter);
    // Initialise returns 1 on success here, and each step is checked before the file is read back.
    EXPECT_EQ(gif.Initialise(path, picture.Bits()), 1);
    EXPECT_TRUE(gif.WriteFrame(picture.Bits(), 20));
    EXPECT_TRUE(gif.Terminate(false));
    return ReadAll(path);
}

// Decoded by giflib, which puts interlaced rows in place. (Qt's reader spreads
// the early passes of an interlaced image over rows that later passes do not
// reach when it is under 8 rows high.)
QImage Decode(const std::string& path)
{
    int error = 0;
    // A file giflib cannot open gives a null QImage, and so does any file that is not a single
    // image with a global colour table.
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif)
        return QImage();
    QImage result;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1 && gif->SColorMap) {
        const SavedImage& frame = gif->SavedImages[0];
        const int width = frame.ImageDesc.Width, height = frame.ImageDesc.Height;
        result = QImage(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // RasterBits holds one colour index per pixel, row after row, width entries per
                // row. Each index is looked up in the global table.
                const GifColorType c =
                    gif->SColorMap->Colors[frame.RasterBits[std::size_t(y) * std::size_t(width) + std::size_t(x)]];
                result.setPixel(x, y, qRgb(c.Red, c.Green, c.Blue));
            }
    }
    // The file is closed on every path after opening, including when no picture is made.
    DGifCloseFile(gif, &error);
    return result;
}

void ExpectSamePixels(const QImage& decoded, const QImage& surface)
{
    ASSERT_EQ(decoded.size(), surface.size());
    // Converting to RGB32 gives both images pixels in the same form, and the first mismatch stops
    // the check.
    const QImage expected = surface.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            ASSERT_EQ(decoded.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
}

// The cast keeps bytes of 0x80 and above from turning negative through char, and at() throws
// instead of reading past the end.
unsigned Byte(const std::string& bytes, std::size_t at) { return static_cast<unsigned char>(bytes.at(at)); }

TEST(GifFileTest, FileLayoutFromSignatureToTrailer)
{
    ScratchFolder folder;
    RecordingReporter reporter;
    // A checkerboard of two colours, 19 by 11 pixels, so both sizes are odd.
    auto surface = Surface(19, 11, [](int x, int y) { return (x + y) % 2 ? qRgb(200, 10, 20) : qRgb(0, 0, 255); });
    const std::string bytes = WriteGif(*surface, folder.File("a.gif"), reporter);
    EXPECT_TRUE(reporter.boxes.empty());

    EXPECT_EQ(bytes.substr(0, 6), "GIF89a");
    // Width and height are 16-bit little-endian numbers that follow the 6-byte signature.
    EXPECT_EQ(Byte(bytes, 6) | Byte(bytes, 7) << 8, 19u);
    EXPECT_EQ(Byte(bytes, 8) | Byte(bytes, 9) << 8, 11u);
    EXPECT_EQ(Byte(bytes, 10), 0xF1u) << "global table, 8 colour bits, 4 entries";
    EXPECT_EQ(Byte(bytes, 11), 0u);
    EXPECT_EQ(Byte(bytes, 12), 0u);
    // Four entries, the two colours then white.
    const std::string table = bytes.substr(13, 12);
    EXPECT_EQ(table, std::string("\x00\x00\xFF\xC8\x0A\x14\xFF\xFF\xFF\xFF\xFF\xFF", 12));
    // After the 12-byte table at offset 13 come the 8-byte graphic control extension at 25 and the
    // image descriptor at 33, whose packed flags byte is its tenth, at 42.
    EXPECT_EQ(bytes.substr(25, 8), std::string("\x21\xF9\x04\x00\x14\x00\x00\x00", 8));
    EXPECT_EQ(Byte(bytes, 33), 0x2Cu);
    EXPECT_EQ(Byte(bytes, 42), 0x40u) << "interlaced, no local table";

    // The comment block is a length byte and the text, followed by a zero block terminator and the
    // trailer ';', so the file must end with exactly these bytes.
    const std::string comment = std::string("Image created using version 18 of the ") + BuildName + " application";
    const std::string tail = std::string("\x21\xFE", 2) + char(comment.size()) + comment + std::string("\0;", 2);
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);

    ExpectSamePixels(Decode(folder.File("a.gif")), surface->Image());
}

// Distinct colours counted, sorted by use and written into a table of 2^b entries.
TEST(GifFileTest, ColourTables)
{
    // Two colours still get a four-entry table, five need eight, and 300, more than 256, fill the
    // largest table of 256.
    struct Case {
        int colours;
        int bits;
    } cases[] = {{2, 2}, {4, 2}, {5, 3}, {300, 8}};
    for (const Case& c : cases) {
        ScratchFolder folder;
        RecordingReporter reporter;
        // Colour i is used 3 times when it is among the first 254, else once, in a row of its own.
        auto colourOf = [](int i) { return qRgb(i & 0xFF, (i >> 8) * 100, 50); };
        const int width = 3;
        auto surface = Surface(width, c.colours, [&](int x, int y) {
            return x == 0 || y < 254 ? colourOf(y) : colourOf(y % 254);
        });
        const std::string bytes = WriteGif(*surface, folder.File("t.gif"), reporter);
        const int entries = 1 << c.bits;
        // Byte 10 sets the global table flag and the colour resolution bits, with the table size
        // as bits - 1 in its low three bits.
        EXPECT_EQ(Byte(bytes, 10), 0xF0u | unsigned(c.bits - 1)) << c.colours;
        for (int i = 0; i < entries; ++i) {
            // Table entries past the colours in use are white.
            const QRgb expected = i < c.colours ? colourOf(i) : qRgb(255, 255, 255);
            const std::size_t at = 13 + 3 * std::size_t(i);
            EXPECT_EQ(qRgb(int(Byte(bytes, at)), int(Byte(bytes, at + 1)), int(Byte(bytes, at + 2))), expected)
                << c.colours << " colours, entry " << i;
        }
        const QImage decoded = Decode(folder.File("t.gif"));
        // Up to 256 colours, the decoded picture must equal the surface exactly.
        if (c.colours <= 256) {
            SCOPED_TRACE(c.colours);
            ExpectSamePixels(decoded, surface->Image());
            continue;
        }
        // The rarer colours take the nearest of the 254 most used.
        for (int y = 0; y < c.colours; ++y) {
            QRgb expected = colourOf(y);
            if (y >= 254) {
                // Nearness is squared RGB distance, and the first of equal distances is kept. Row
                // 254 has colour (254, 0, 50), whose nearest is colour 253, one red step away.
                int best = 1 << 30;
                for (int j = 0; j < 254; ++j) {
                    const QRgb a = colourOf(y), b = colourOf(j);
                    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
                    if (dr * dr + dg * dg + db * db < best) {
                        best = dr * dr + dg * dg + db * db;
                        expected = b;
                    }
                }
            }
            ASSERT_EQ(decoded.pixel(0, y), expected) << y;
        }
    }
}

TEST(GifFileTest, EqualCountsKeepTheOrderFirstMet)
{
    ScratchFolder folder;
    RecordingReporter reporter;
    auto surface = Surface(4, 1, [](int x, int) {
        const QRgb colours[] = {qRgb(1, 1, 1), qRgb(9, 9, 9), qRgb(5, 5, 5), qRgb(9, 9, 9)};
        return colours[x];
    });
    SGIFFile gif(false, 4, 1, BuildName, BuildVersion, reporter);
    // Initialise alone counts the colours here; no frame is written.
    ASSERT_EQ(gif.Initialise(folder.File("o.gif"), surface->Bits()), 1);
    ASSERT_EQ(gif.Colours().size(), 3u);
    // The grey used twice comes first, and the two used once keep the order in which they appear.
    EXPECT_EQ(gif.Colours()[0].key, 0x090909u);
    EXPECT_EQ(gif.Colours()[1].key, 0x010101u);
    EXPECT_EQ(gif.Colours()[2].key, 0x050505u);
}

TEST(GifFileTest, FileThatCannotBeOpenedIsReported)
{
    RecordingReporter reporter;
    auto surface = Surface(4, 4, [](int, int) { return qRgb(1, 2, 3); });
    SGIFFile gif(false, 4, 4, BuildName, BuildVersion, reporter);
    const std::string path = "/nonexistent-folder/x.gif";
    // Initialise returns 0, and one message gives the method as caption and the quoted path with
    // the reason.
    EXPECT_EQ(gif.Initialise(path, surface->Bits()), 0);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "SGIFFile::Initialise()");
    EXPECT_EQ(reporter.boxes[0].text, "'" + path + "'\r\n\r\nFile could not be opened");
    EXPECT_FALSE(fs::exists(path));
}

// Writes beyond this many bytes fail while it lives, as on a full disk.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored first, so a write past the limit fails with an error instead of ending
    // the process. The old limit and handler are saved so they can be put back.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int);
};

class FixedPrompts : public ImageExportPrompts {
public:
    // Each call adds to asked, so a test can see whether the user was prompted.
    std::string AskGifPath() override
    {
        ++asked;
        return path;
    }
    // The options the dialog would open with are kept in preset; when the dialog is refused, the
    // given options stay as they were.
    bool AskClipboardOptions(ClipboardImageOptions& given) override
    {
        ++asked;
        preset = given;
        if (!accept)
            return false;
        given = options;
        return true;
    }

    std::string path;
    bool accept = true;
    ClipboardImageOptions options;
    ClipboardImageOptions preset;
    int asked = 0;
};

class GridImageTest : public ::testing::Test {
protected:
    // After the border and grid colours are set, the pens are rebuilt and the strip is rendered
    // again, so squares and frames use the new colours.
    GridImageTest() : strip(42)
    {
        strip.attributes.SetBorderColour(RgbColour(0x80, 0, 0));
        strip.attributes.SetGridColour(RgbColour(0xDF, 0xDF, 0xC0));
        strip.attributes.RebuildGdiObjects();
        strip.attributes.RenderSquareStrip(strip.strip);
        // The board is the game's starting position.
        board = game.Position();
    }

    // CreateGridImage asks prompts for a path or clipboard options, reports to reporter and puts
    // images on clipboard, so these three record what an export did.
    void Export(bool toGif)
    {
        BoardDrawSettings draw{strip.attributes};
        const GridImageContext context{draw, strip.strip, prompts, reporter, clipboard};
        CreateGridImage(context, toGif, false, board, false, game.Get());
    }

    // Draws directly, with the same settings, the image an export should produce, for comparison;
    // depth selects the surface depth.
    std::unique_ptr<SMemoryDC> Expected(int s, bool blackAndWhite = false, int depth = 24)
    {
        BoardDrawSettings draw{strip.attributes};
        return DrawGridImage(draw, strip.strip, depth, s, blackAndWhite, false, board, false, game.Get());
    }

    ScratchFolder folder;
    RenderedStrip strip;
    TestGame game;
    Board board;
    FixedPrompts prompts;
    RecordingReporter reporter;
    RecordingClipboard clipboard;
};

TEST_F(GridImageTest, GifOfTheBoardDecodesToTheDrawnImage)
{
    prompts.path = folder.File("board.gif");
    Export(true);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "SGIFFile::Terminate()");
    EXPECT_EQ(reporter.boxes[0].text, "'" + prompts.path + "'\n\nFile created");

    const QImage decoded = Decode(prompts.path);
    // The image is n squares of 42 pixels plus the 4-pixel margin on each side; with n at 11 that
    // is 11 × 42 + 8 = 470.
    const int size = n * 42 + 8;
    ASSERT_EQ(decoded.size(), QSize(size, size));
    if constexpr (n == 11) {
        EXPECT_EQ(size, 470);
    }
    const auto expected = Expected(42);
    ExpectSamePixels(decoded, expected->Image());
    // Two frame lines in the Border colour, then two of the Grid colour, then the first square.
    EXPECT_EQ(decoded.pixel(0, 0), qRgb(0x80, 0, 0));
    EXPECT_EQ(decoded.pixel(1, 1), qRgb(0x80, 0, 0));
    EXPECT_EQ(decoded.pixel(size - 1, size - 1), qRgb(0x80, 0, 0));
    EXPECT_EQ(decoded.pixel(2, 2), qRgb(0xDF, 0xDF, 0xC0));
    EXPECT_EQ(decoded.pixel(3, 3), qRgb(0xDF, 0xDF, 0xC0));
    // The first square, at 4, 4, must match the directly drawn one.
    EXPECT_EQ(decoded.copy(4, 4, 42, 42), expected->Image().copy(4, 4, 42, 42).convertToFormat(QImage::Format_RGB32));
}

TEST_F(GridImageTest, ImageIsOnePixelPerUnitOnADenseScreen)
{
    const auto plain = Expected(42);
    // With a pixel ratio of 2 on the strip, the file must still hold one pixel per unit and match
    // the plain image.
    strip.strip.Surface().SetPixelRatio(2);
    strip.attributes.RenderSquareStrip(strip.strip);
    prompts.path = folder.File("dense.gif");
    Export(true);
    const QImage decoded = Decode(prompts.path);
    ASSERT_EQ(decoded.size(), QSize(n * 42 + 8, n * 42 + 8));
    ExpectSamePixels(decoded, plain->Image());
}

TEST_F(GridImageTest, NoFileChosenWritesNothing)
{
    // The user is asked once, no message appears, and the folder stays empty.
    Export(true);
    EXPECT_EQ(prompts.asked, 1);
    EXPECT_TRUE(reporter.boxes.empty());
    EXPECT_TRUE(fs::is_empty(folder.path));
}

TEST_F(GridImageTest, FailedWriteKeepsTheOldFile)
{
    prompts.path = folder.File("old.gif");
    {
        std::ofstream old(prompts.path, std::ios::binary);
        old << "the old picture";
    }
    {
        // The export passes the 200-byte limit, so the write fails; the old file's content must
        // stay and no success may be reported.
        FileSizeLimit limit(200);
        Export(true);
    }
    EXPECT_EQ(ReadAll(prompts.path), "the old picture");
    ASSERT_FALSE(reporter.boxes.empty());
    for (const auto& box : reporter.boxes)
        EXPECT_EQ(box.text.find("File created"), std::string::npos) << box.text;
    EXPECT_NE(reporter.boxes.back().text.find("Unable to write the file"), std::string::npos);
    // Nothing but the old file stays in the folder.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(GridImageTest, ClipboardImageAsTheOptionsSay)
{
    // A refused dialog gives nothing. With the first field 0, the image keeps the strip's 42
    // whatever size is asked. Sizes of 0 and 100000 give no image and no message.
    struct Case {
        bool accept;
        ClipboardImageOptions options;
        int square; // 0: nothing on the clipboard
    } cases[] = {
        {false, {1, 1, 30}, 0},  {true, {0, 0, 30}, 42}, {true, {1, 0, 30}, 30},
        {true, {1, 1, 30}, 30},  {true, {1, 0, 0}, 0},   {true, {1, 0, 100000}, 0},
    };
    for (const Case& c : cases) {
        // A fresh clipboard and an empty message list for each case keep earlier cases out of the
        // counts.
        RecordingClipboard fresh;
        clipboard = fresh;
        reporter.boxes.clear();
        prompts.accept = c.accept;
        prompts.options = c.options;
        Export(false);
        // The dialog opens on size 42 with both choices 0 in every case, whatever the previous
        // case returned.
        EXPECT_EQ(prompts.preset.size, 42);
        EXPECT_EQ(prompts.preset.sizeChoice, 0);
        EXPECT_EQ(prompts.preset.coloursChoice, 0);
        if (c.square == 0) {
            EXPECT_EQ(clipboard.sets, 0) << c.options.size;
            EXPECT_TRUE(reporter.boxes.empty());
            continue;
        }
        ASSERT_EQ(clipboard.form, RecordingClipboard::Form::Image);
        // The image is n squares of the chosen size plus 8 for the margins.
        const int size = n * c.square + 8;
        ASSERT_EQ(clipboard.image.width, size);
        ASSERT_EQ(clipboard.image.height, size);
        ASSERT_EQ(reporter.boxes.size(), 1u);
        EXPECT_EQ(reporter.boxes[0].caption, "CreateGridImage()");
        EXPECT_EQ(reporter.boxes[0].text, "Bitmap has been copied to the clipboard");
        const QImage image = FromClipboardImage(clipboard.image);
        const bool blackAndWhite = c.options.coloursChoice == 1;
        // The image is compared with a depth-0 drawing, in black and white when the colours choice
        // is 1, in which case the frame and grid pixels must be black and white.
        ExpectSamePixels(image, Expected(c.square, blackAndWhite, 0)->Image());
        EXPECT_EQ(image.pixel(0, 0), blackAndWhite ? qRgb(0, 0, 0) : qRgb(0x80, 0, 0));
        EXPECT_EQ(image.pixel(2, 2), blackAndWhite ? qRgb(255, 255, 255) : qRgb(0xDF, 0xDF, 0xC0));
    }
}

TEST_F(GridImageTest, BlackAndWhiteImageHasWhiteSquaresAndBlackFrames)
{
    const auto image = Expected(30, true, 0);
    ASSERT_NE(image, nullptr);
    const QImage& picture = image->Image();
    EXPECT_EQ(picture.pixel(1, 1), qRgb(0, 0, 0));
    // An empty light square (the second of the top row) is white all over; the
    // dark one after it (clear of the corner refuge) is white with black
    // hatching, antialiased in greys.
    int light = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            // The light square starts 30 pixels right of the margin, and the dark square 60.
            ASSERT_EQ(picture.pixel(4 + 30 + x, 4 + y), qRgb(255, 255, 255)) << x << "," << y;
            const QRgb dark = picture.pixel(4 + 60 + x, 4 + y);
            ASSERT_TRUE(qRed(dark) == qGreen(dark) && qGreen(dark) == qBlue(dark)) << x << "," << y;
            // Every pixel of the dark square must be grey, and counting those at 128 or above
            // shows how much of it is light.
            light += qRed(dark) >= 128;
        }
    EXPECT_GT(light, 30 * 30 / 2) << "the dark square is white between its lines";
    EXPECT_LT(light, 30 * 30) << "and has its lines";
}

TEST_F(GridImageTest, NoImageBelowOnePixelASquare)
{
    // Square sizes of 0 and below give no image at all.
    EXPECT_EQ(Expected(0), nullptr);
    EXPECT_EQ(Expected(-3), nullptr);
}

} // namespace
