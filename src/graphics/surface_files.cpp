// Writing a surface's picture as a BMP or JPEG file.

#include "foundation/reporter.h"
#include "graphics/dib_header.h"
#include "graphics/memory_dc.h"
#include "platform/whole_file_writer.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>

namespace {

// fromStdString reads the bytes as UTF-8.
QString PathText(const std::string& path) { return QString::fromStdString(path); }

} // namespace

bool SMemoryDC::SaveAsBMP(const std::string& path, bool quiet, Reporter& reporter) const
{
    // Rows are written at 3 bytes a pixel straight from the scanlines, so only a 24-bit surface
    // with an image is accepted.
    if (depth_ != 24 || image_.isNull()) {
        reporter.Report("SMemoryDC::SaveAsBMP()", "SMemoryDC object needs to be a DIB section with depth 24");
        return false;
    }
    const int width = image_.width();
    const int height = image_.height();
    const std::size_t rowBytes = Depth24RowBytes(width);
    const std::size_t imageSize = rowBytes * std::size_t(height);
    // The total is both headers plus the padded rows; the size fields written below are 32-bit,
    // hence the limit.
    const std::size_t fileSize = BitmapFileHeaderSize + BitmapInfoHeaderSize + imageSize;
    if (fileSize > 0xFFFFFFFFu) {
        reporter.Report("SaveAsBMP()", "'" + path + "'\r\n\r\nThe picture is too large for a BMP file");
        return false;
    }
    QByteArray bytes;
    bytes.reserve(qsizetype(fileSize));
    // File header: the signature, the total size, 4 reserved zero bytes and the offset of the
    // first pixel row.
    bytes.append("BM");
    AppendLittleEndian(bytes, std::uint32_t(fileSize), 4);
    AppendLittleEndian(bytes, 0, 4);
    AppendLittleEndian(bytes, BitmapFileHeaderSize + BitmapInfoHeaderSize, 4);
    BitmapInfoHeader header;
    header.width = width;
    // A positive height marks the rows as bottom first, which is the order the loop below writes
    // them in.
    header.height = height;
    header.sizeImage = std::uint32_t(imageSize);
    AppendHeader(bytes, header);
    // The file wants the bottom row first; the surface holds the top row first.
    const char padding[4] = {};
    for (int y = height - 1; y >= 0; --y) {
        bytes.append(reinterpret_cast<const char*>(image_.constScanLine(y)), qsizetype(3 * width));
        // Zero bytes fill each row from 3·width up to rowBytes.
        bytes.append(padding, qsizetype(rowBytes - 3 * std::size_t(width)));
    }
    // The whole file is built in memory and written in one call, and each failure result gets its
    // own message.
    switch (WholeFileWriter::WriteAll(PathText(path), bytes)) {
    case WholeFileWriter::Result::OpenFailed:
        reporter.Report("SaveAsBMP()", "'" + path + "'\r\n\r\nUnable to open file for writing");
        return false;
    case WholeFileWriter::Result::WriteFailed:
        reporter.Report("SaveAsBMP()", "'" + path + "'\r\n\r\nUnable to write the file");
        return false;
    case WholeFileWriter::Result::Ok: break;
    }
    // quiet only suppresses the success message; errors are reported either way.
    if (!quiet)
        reporter.Report("SaveAsBMP()", "'" + path + "'\r\n\r\nFile created.  Bytes = " + std::to_string(bytes.size()),
                        MsgButtons::Ok, MsgIcon::Information);
    return true;
}

bool SMemoryDC::SaveAsJPEG(const std::string& path, bool colour, int quality, Reporter& reporter) const
{
    // Grayscale8 gives a one-channel JPEG when colour is false. A null surface gives a null
    // picture, which is reported as a write error.
    const QImage picture = image_.convertToFormat(colour ? QImage::Format_RGB32 : QImage::Format_Grayscale8);
    QByteArray bytes;
    bool written = false;
    if (!picture.isNull()) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        // A quality outside 1..100 is pulled to the nearest end.
        writer.setQuality(std::clamp(quality, 1, 100));
        written = writer.write(picture);
    }
    // Encoding goes to memory first, so a failed encode never opens the file. Encode and write
    // failures share one message.
    if (!written || WholeFileWriter::WriteAll(PathText(path), bytes) != WholeFileWriter::Result::Ok) {
        reporter.Report("", "Write Error");
        return false;
    }
    return true;
}
