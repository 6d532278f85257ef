/*
 * Loads picture files into surfaces and draws pictures scaled, tiled or mirror-tiled. Files are
 * read whole up to a size cap, checked against the side limits and decoded with Qt's reader for
 * the named format. BMP files first pass header checks of their own, and GIF files go through the
 * GIF reader. CDib::Load picks the type from the file's first four bytes, then builds a surface
 * from it. Draw then blits or scales that surface. The DrawPicture functions scale a picture by a
 * percentage before painting it once or as tiles.
 */
#include "graphics/picture_file.h"

#include "foundation/file_helpers.h"
#include "foundation/reporter.h"
#include "graphics/dib_header.h"
#include "graphics/gdi_painter.h"
#include "graphics/gif_reader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <cerrno>
#include <cstring>

namespace {

// Whole files only up to this size; a picture of the largest sides fits well below it.
constexpr qint64 MaxPictureFileBytes = qint64(1) << 30;

// Takes long long so that a BMP's signed 32-bit sides, including a negated height, compare without
// overflow.
bool SideOk(long long width, long long height)
{
    return width > 0 && height > 0 && width <= MaxPictureSide && height <= MaxPictureSide;
}

// Opened with empty bytes means the file was over the size cap or empty; the later size and
// decoding checks then refuse it.
struct FileBytes {
    QByteArray bytes;
    bool opened = false;
    int error = 0;
};

FileBytes ReadPictureFile(const std::string& path)
{
    FileBytes result;
    QFile file(QString::fromStdString(path));
    // Cleared so that a stale value is not reported; ENOENT stands in when the open failed without
    // setting errno.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = errno ? errno : ENOENT;
        return result;
    }
    result.opened = true;
    if (file.size() <= MaxPictureFileBytes)
        result.bytes = file.readAll();
    return result;
}

// Decodes with Qt's reader of the format, after the sizes its header gives were checked.
QImage Decode(const QByteArray& bytes, const char* format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Only the named format's reader is used, even if the content looks like another format.
    reader.setDecideFormatFromContent(false);
    // The header's size is checked before any pixels are decoded; an unknown size falls through,
    // and the decoded image is checked again.
    const QSize size = reader.size();
    if (size.isValid() && !SideOk(size.width(), size.height()))
        return QImage();
    QImage image;
    if (!reader.read(&image) || !SideOk(image.width(), image.height()))
        return QImage();
    return image;
}

const unsigned char* Bytes(const QByteArray& bytes) { return reinterpret_cast<const unsigned char*>(bytes.constData()); }

// The BMP reader's own checks of the headers, then the picture.
QImage ReadBmp(const std::string& path, Reporter& reporter)
{
    const FileBytes file = ReadPictureFile(path);
    if (!file.opened) {
        reporter.Report("CreateFile()", FileErrorText(path, file.error));
        return QImage();
    }
    const QByteArray& bytes = file.bytes;
    if (bytes.size() < BitmapFileHeaderSize) {
        reporter.Report("", "ReadDibFile: '" + path + "': incorrect size of BITMAPFILEHEADER structure");
        return QImage();
    }
    if (bytes[0] != 'B' || bytes[1] != 'M') {
        reporter.Report("", "ReadDibFile: file '" + path + "' is not recognised as a BM* file");
        return QImage();
    }
    // The declared file size must cover the file header and lie within the bytes read; any bytes
    // after it are cut off before decoding.
    const std::uint32_t declared = ReadLittleEndian(Bytes(bytes) + 2, 4);
    if (declared < std::uint32_t(BitmapFileHeaderSize) || qint64(declared) > bytes.size()) {
        reporter.Report("", "ReadDibFile: '" + path + "': incorrect number of bit bytes");
        return QImage();
    }
    const unsigned char* info = Bytes(bytes) + BitmapFileHeaderSize;
    const qint64 infoBytes = qint64(declared) - BitmapFileHeaderSize;
    const std::uint32_t headerSize = infoBytes >= 4 ? ReadLittleEndian(info, 4) : 0;
    // A header of 12 bytes or less is refused, as is one longer than the declared data.
    if (headerSize <= 12 || qint64(headerSize) > infoBytes || infoBytes < BitmapInfoHeaderSize) {
        reporter.Report("", "ReadDibFile: '" + path + "': incorrect size of info header");
        return QImage();
    }
    // A negative height marks rows stored top row first, so its absolute value is what is checked.
    const long long width = std::int32_t(ReadLittleEndian(info + 4, 4));
    const long long height = std::int32_t(ReadLittleEndian(info + 8, 4));
    const int bitCount = int(ReadLittleEndian(info + 14, 2));
    const std::uint32_t coloursUsed = ReadLittleEndian(info + 32, 4);
    // With no colour count given, a palette format counts 2^bitCount colours (8 bits gives 256),
    // capped at a shift of 16; 24 and 32 bits give 0.
    const long long colours = coloursUsed ? coloursUsed : bitCount < 24 ? (1LL << std::min(bitCount, 16)) : 0;
    QImage image;
    // A picture is decoded only if it has colours or 24 or 32 bits per pixel, and its sides are
    // within range.
    if ((colours > 0 || bitCount == 24 || bitCount == 32) && SideOk(width, height < 0 ? -height : height))
        image = Decode(bytes.left(qsizetype(declared)), "BMP");
    if (image.isNull())
        reporter.Report("", "ReadDibFile: '" + path + "': invalid DIB");
    return image;
}

// The first frame of the GIF file.
QImage ReadGif(const std::string& path, Reporter& reporter)
{
    const SBGGIF gif(path, reporter);
    return gif.IsValid() ? gif.FirstFrame()->bitmap : QImage();
}

QImage ReadOther(const std::string& path, const char* format, const char* caption, Reporter& reporter)
{
    const FileBytes file = ReadPictureFile(path);
    if (!file.opened) {
        reporter.Report("CreateFile()", FileErrorText(path, file.error));
        return QImage();
    }
    const QImage image = Decode(file.bytes, format);
    if (image.isNull())
        reporter.Report(caption, "'" + path + "'\n\nThe picture cannot be read");
    return image;
}

} // namespace

// Only the leading bytes are read: PNG is matched on bytes 1 to 3, skipping byte 0, and JPEG
// always comes out as Jpeg24.
std::optional<PictureType> SniffPicture(const unsigned char* bytes, std::size_t count)
{
    if (count >= 3 && std::memcmp(bytes, "GIF", 3) == 0)
        return PictureType::Gif;
    if (count >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return PictureType::Bmp;
    if (count >= 4 && std::memcmp(bytes + 1, "PNG", 3) == 0)
        return PictureType::Png;
    if (count >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return PictureType::Jpeg24;
    return std::nullopt;
}

// The depth comes from the type: Jpeg24 gives 24, Jpeg32 gives 32 and the rest give 0. The 0 × 0
// size leaves the image null until a picture is read.
SMemoryDC::SMemoryDC(PictureType type, const SMemoryDC* reference, const std::string& path, Reporter& reporter)
    : SMemoryDC(reference, type == PictureType::Jpeg24 ? 24 : type == PictureType::Jpeg32 ? 32 : 0, 0, 0)
{
    QImage picture;
    switch (type) {
    case PictureType::Bmp: picture = ReadBmp(path, reporter); break;
    case PictureType::Gif: picture = ReadGif(path, reporter); break;
    case PictureType::Jpeg24:
    case PictureType::Jpeg32: picture = ReadOther(path, "JPEG", "JpegFileToRGB()", reporter); break;
    case PictureType::Png: picture = ReadOther(path, "PNG", "PngImage::Load()", reporter); break;
    }
    if (picture.isNull())
        return;
    // Transparent pixels show what lies beneath them: the black of a new surface.
    QImage surface(picture.size(), depth_ == 24 ? QImage::Format_BGR888 : QImage::Format_RGB32);
    if (surface.isNull())
        return;
    surface.fill(Qt::black);
    {
        QPainter painter(&surface);
        painter.drawImage(0, 0, picture);
    }
    image_ = std::move(surface);
}

// Returns the file's length on success and 0 otherwise; a file under four bytes, or one that
// cannot be opened, gives 0 with no report.
long long CDib::Load(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() < 4)
        return 0;
    const QByteArray head = file.read(4);
    if (head.size() < 4)
        return 0;
    const auto type = SniffPicture(reinterpret_cast<const unsigned char*>(head.constData()), std::size_t(head.size()));
    if (!type) {
        reporter_.Report("CDib::Load()", "'" + path + "'\n\nIs not a BMP, GIF, PNG or JPEG picture");
        return 0;
    }
    // These are set before the surface is built, and they stay set if the build fails.
    path_ = path;
    length_ = file.size();
    file.close();
    surface_ = std::make_unique<SMemoryDC>(*type, nullptr, path, reporter_);
    if (!surface_->IsValid()) {
        surface_.reset();
        return 0;
    }
    return length_;
}

int CDib::Draw(GdiPainter& dc, const QRect& destination, const QRect& source) const
{
    if (!surface_)
        return 0;
    // Equal sizes are blitted straight from the source offset; other sizes are smoothly scaled to
    // the destination, with the aspect ratio not kept.
    if (destination.size() == source.size()) {
        dc.BitBlt(destination.x(), destination.y(), destination.width(), destination.height(), surface_->Image(),
                  source.x(), source.y());
        return 1;
    }
    const QImage part = surface_->Image().copy(QRect(QPoint(0, 0), source.size()));
    const QImage scaled =
        part.scaled(destination.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    dc.BitBlt(destination.x(), destination.y(), destination.width(), destination.height(), scaled, 0, 0);
    return 1;
}

namespace {

QImage AtPercent(const QImage& picture, int percent)
{
    if (percent == 100)
        return picture;
    // Computed in long long to avoid overflow: 300 × 200 at 50 gives 150 × 100, while a 50-pixel
    // side at 1 gives 0, so the result is null and nothing is drawn.
    const QSize size(int((long long)picture.width() * percent / 100), int((long long)picture.height() * percent / 100));
    if (size.width() < 1 || size.height() < 1)
        return QImage();
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Fills the rectangle with tiles, each chosen by its column and row.
template <class Choose>
void Tile(QImage& dc, int top, int width, int height, const QImage& tile, Choose choose)
{
    // A tile under one pixel would never fill the rectangle.
    if (tile.isNull() || tile.width() < 1 || tile.height() < 1 || width <= 0 || height <= 0)
        return;
    QPainter painter(&dc);
    painter.setClipRect(QRect(0, top, width, height));
    // Rows start at top and columns at 0; the clip cuts the last partial tiles at the rectangle's
    // right and bottom edges.
    for (int row = 0, y = top; y < top + height; ++row, y += tile.height())
        for (int column = 0, x = 0; x < width; ++column, x += tile.width())
            painter.drawImage(x, y, choose(column, row));
}

} // namespace

void DrawPictureScaled(QImage& dc, int percent, int x, int y, const QImage& picture)
{
    const QImage scaled = AtPercent(picture, percent);
    if (scaled.isNull())
        return;
    QPainter painter(&dc);
    painter.drawImage(x, y, scaled);
}

void DrawPictureTiled(QImage& dc, int percent, int top, int width, int height, const QImage& picture)
{
    const QImage tile = AtPercent(picture, percent);
    // Every cell gets the same tile.
    Tile(dc, top, width, height, tile, [&](int, int) -> const QImage& { return tile; });
}

void DrawPictureMirrorTiled(QImage& dc, int percent, int top, int width, int height, const QImage& picture)
{
    const QImage tile = AtPercent(picture, percent);
    if (tile.isNull())
        return;
    // The three mirrored copies are made once.
    const QImage across = tile.mirrored(true, false);
    const QImage down = tile.mirrored(false, true);
    const QImage both = tile.mirrored(true, true);
    // Odd columns are flipped left to right and odd rows upside down, so each pair of neighbouring
    // tiles meets along mirrored edges.
    Tile(dc, top, width, height, tile, [&](int column, int row) -> const QImage& {
        if (column % 2 && row % 2)
            return both;
        return column % 2 ? across : row % 2 ? down : tile;
    });
}
