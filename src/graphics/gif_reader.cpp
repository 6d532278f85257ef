#include "graphics/gif_reader.h"

#include "foundation/load_file.h"
#include "foundation/reporter.h"
#include "graphics/memory_dc.h"
#include "graphics/picture_file.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// 256 entries of blue, green, red: a pixel byte can never index past it.
using Palette = std::array<std::array<std::uint8_t, 3>, 256>;

// The four passes of an interlaced image: its rows 0, 8, 16 ..., then 4, 12 ...,
// then 2, 6 ..., then 1, 3 ...; an image that is not interlaced is one pass of every row.
constexpr int InterlaceFirstRow[4] = {0, 4, 2, 1};
constexpr int InterlaceRowStep[4] = {8, 8, 4, 2};

// So much of the plain text is shown; the rest is cut off.
constexpr std::size_t MaxPlainText = 4096;

// A frame's bytes as counted against MaxFrameBytes: its pixels and what keeps them.
std::size_t FrameCost(const QImage& canvas) { return std::size_t(canvas.sizeInBytes()) + 256; }

// What giflib reads: the file's bytes, never beyond their end.
struct ByteSource {
    std::string_view bytes;
    std::size_t at = 0;
};

int ReadFromBytes(GifFileType* gif, GifByteType* out, int count)
{
    auto* source = static_cast<ByteSource*>(gif->UserData);
    if (count <= 0)
        return 0;
    const std::size_t n = std::min(std::size_t(count), source->bytes.size() - source->at);
    std::memcpy(out, source->bytes.data() + source->at, n);
    source->at += n;
    return int(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

Palette TableOf(const ColorMapObject& map)
{
    Palette palette{};
    const int count = std::clamp(map.ColorCount, 0, int(palette.size()));
    for (int i = 0; i < count; ++i)
        palette[std::size_t(i)] = {map.Colors[i].Blue, map.Colors[i].Green, map.Colors[i].Red};
    return palette;
}

Palette GreyRamp()
{
    Palette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)};
    return palette;
}

// The faults a GIF file is refused or cut short for, each with its own box.
enum class Fault {
    None,
    NotGif,       // the file does not begin with "GIF"
    ReadError,    // the file ends, or holds no block, where a block or a descriptor should be
    CodeError,    // the image data holds a code that names nothing, or ends before the image
    DataBlock,    // a data sub-block of an image ends with the file
    TooManyFrames // the frames read so far fill MaxFrameBytes
};

// The fault giflib's error code stands for, met while an image's data is decoded.
Fault DecodingFault(int error)
{
    switch (error) {
    case D_GIF_ERR_READ_FAILED: return Fault::DataBlock;
    case D_GIF_ERR_IMAGE_DEFECT:
    case D_GIF_ERR_EOF_TOO_SOON: return Fault::CodeError;
    default: return Fault::ReadError;
    }
}

// Plain text as a box shows it: ASCII and line breaks as they are, other bytes
// taken as Latin-1, other control characters left out.
void AppendPlainText(std::string& text, const GifByteType* data, int length)
{
    for (int i = 0; i < length && text.size() < MaxPlainText; ++i) {
        const unsigned char c = data[i];
        if (c >= 0x80) {
            text += char(0xC0 | c >> 6);
            text += char(0x80 | (c & 0x3F));
        } else if (c >= 0x20 || c == '\n' || c == '\r' || c == '\t') {
            text += char(c);
        }
    }
}

// One pass over a file's blocks, drawing each image onto the canvas.
class GifDecoder {
public:
    GifDecoder(GifFileType& gif, QImage& canvas, std::vector<SGIFImage_Details>& frames)
        : gif_(gif), canvas_(canvas), frames_(frames),
          global_(gif.SColorMap ? TableOf(*gif.SColorMap) : GreyRamp())
    {
    }

    Fault ReadBlocks()
    {
        for (;;) {
            GifRecordType type = UNDEFINED_RECORD_TYPE;
            if (DGifGetRecordType(&gif_, &type) == GIF_ERROR) {
                // A file that ends after an image instead of with its trailer is whole enough.
                if (gif_.Error == D_GIF_ERR_READ_FAILED && !frames_.empty())
                    return Fault::None;
                return Fault::ReadError;
            }
            if (type == TERMINATE_RECORD_TYPE)
                return Fault::None;
            const Fault fault = type == EXTENSION_RECORD_TYPE ? ReadExtension() : ReadImage();
            if (fault != Fault::None)
                return fault;
        }
    }

    bool animation = false;
    std::string plainText;

private:
    Fault ReadExtension()
    {
        int label = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(&gif_, &label, &block) == GIF_ERROR)
            return Fault::ReadError;
        if (label == PLAINTEXT_EXT_FUNC_CODE && !plainText.empty())
            AppendPlainText(plainText, reinterpret_cast<const GifByteType*>("\n"), 1);
        // Sub-block 0 holds the extension's fields, the later ones its data.
        for (int index = 0; block; ++index) {
            const int length = block[0];
            const GifByteType* data = block + 1;
            switch (label) {
            case PLAINTEXT_EXT_FUNC_CODE:
                if (index > 0)
                    AppendPlainText(plainText, data, length);
                break;
            case GRAPHICS_EXT_FUNC_CODE:
                if (index == 0 && length >= 4) {
                    transparent_ = (data[0] & 0x01) != 0;
                    delay_ = data[1] | data[2] << 8;
                    transparentIndex_ = data[3];
                }
                break;
            case APPLICATION_EXT_FUNC_CODE:
                if (index == 0 && length >= 11 && std::memcmp(data, "NETSCAPE2.0", 11) == 0)
                    animation = true;
                break;
            default: break; // comments and labels nobody knows are passed over
            }
            if (DGifGetExtensionNext(&gif_, &block) == GIF_ERROR)
                return Fault::ReadError;
        }
        return Fault::None;
    }

    Fault ReadImage()
    {
        if (DGifGetImageDesc(&gif_) == GIF_ERROR)
            return Fault::ReadError;
        if (frameBytes_ + FrameCost(canvas_) > SBGGIF::MaxFrameBytes)
            return Fault::TooManyFrames;
        const GifImageDesc& image = gif_.Image;
        const Palette palette = image.ColorMap ? TableOf(*image.ColorMap) : global_;
        if (frames_.empty() && gif_.SColorMap) {
            const auto& background = global_[std::size_t(gif_.SBackGroundColor & 0xFF)];
            canvas_.fill(QColor(background[2], background[1], background[0]));
        }
        if (image.Width > 0 && image.Height > 0) {
            std::vector<GifPixelType> row(std::size_t(image.Width));
            const int passes = image.Interlace ? 4 : 1;
            for (int pass = 0; pass < passes; ++pass) {
                const int first = image.Interlace ? InterlaceFirstRow[pass] : 0;
                const int step = image.Interlace ? InterlaceRowStep[pass] : 1;
                for (int y = first; y < image.Height; y += step) {
                    if (DGifGetLine(&gif_, row.data(), image.Width) == GIF_ERROR)
                        return DecodingFault(gif_.Error);
                    DrawRow(palette, row, image.Left, image.Top + y);
                }
            }
        } else {
            // No pixels: the data is passed over up to its terminator.
            GifByteType* block = nullptr;
            do {
                if (DGifGetCodeNext(&gif_, &block) == GIF_ERROR)
                    return DecodingFault(gif_.Error);
            } while (block);
        }
        frames_.emplace_back(delay_, canvas_);
        frameBytes_ += FrameCost(canvas_);
        // A graphic control extension governs the one image after it.
        transparent_ = false;
        delay_ = 0;
        return Fault::None;
    }

    // One row of the image at canvas row y from column left; what lies outside the canvas is dropped.
    void DrawRow(const Palette& palette, const std::vector<GifPixelType>& row, int left, int y)
    {
        if (y >= canvas_.height() || left >= canvas_.width())
            return;
        const int count = std::min(int(row.size()), canvas_.width() - left);
        std::uint8_t* out = canvas_.scanLine(y) + 3 * left;
        for (int x = 0; x < count; ++x, out += 3) {
            const GifPixelType index = row[std::size_t(x)];
            if (transparent_ && index == transparentIndex_)
                continue;
            std::memcpy(out, palette[index].data(), 3);
        }
    }

    GifFileType& gif_;
    QImage& canvas_;
    std::vector<SGIFImage_Details>& frames_;
    const Palette global_;
    bool transparent_ = false;
    int transparentIndex_ = 0;
    int delay_ = 0;
    std::size_t frameBytes_ = 0;
};

} // namespace

SGIFImage_Details::SGIFImage_Details(int delay, QImage bitmap) : delay(delay), bitmap(std::move(bitmap))
{
    header.width = this->bitmap.width();
    header.height = this->bitmap.height();
}

SBGGIF::SBGGIF(const std::string& path, Reporter& reporter) : path_(path), reporter_(reporter)
{
    const LoadedFile loaded = Load_File(path.c_str(), reporter);
    if (loaded.result == LoadResult::Read) {
        fileBytes_ = loaded.text.size();
        Read(loaded.text);
    }
}

SBGGIF::SBGGIF(std::string_view bytes, const std::string& path, Reporter& reporter)
    : path_(path), reporter_(reporter), fileBytes_(bytes.size())
{
    Read(bytes);
}

void SBGGIF::Read(std::string_view bytes)
{
    Fault fault = Fault::None;
    std::string plainText;
    if (bytes.substr(0, 3) != "GIF") {
        fault = Fault::NotGif;
    } else {
        ByteSource source{bytes};
        int error = 0;
        const std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, &ReadFromBytes, &error));
        QImage canvas;
        if (gif && gif->SWidth > 0 && gif->SHeight > 0 && gif->SWidth <= MaxPictureSide &&
            gif->SHeight <= MaxPictureSide &&
            Depth24RowBytes(gif->SWidth) * std::size_t(gif->SHeight) + 256 <= MaxFrameBytes)
            canvas = QImage(gif->SWidth, gif->SHeight, QImage::Format_BGR888);
        if (canvas.isNull()) {
            fault = Fault::ReadError;
        } else {
            // Black where the first image leaves the canvas and the file names no background.
            canvas.fill(0);
            size_ = canvas.size();
            GifDecoder decoder(*gif, canvas, frames_);
            fault = decoder.ReadBlocks();
            animation_ = decoder.animation;
            plainText = std::move(decoder.plainText);
            if (fault == Fault::None && frames_.empty())
                fault = Fault::ReadError;
        }
    }
    const std::string name = "'" + path_ + "'\n\n";
    switch (fault) {
    case Fault::None:
        if (!plainText.empty())
            reporter_.Report("ReadGIFFile_2",
                             "Plain Text Data:\n\n" + plainText + (plainText.size() >= MaxPlainText ? " ..." : ""),
                             MsgButtons::Ok, MsgIcon::Information);
        break;
    case Fault::NotGif: reporter_.Report("ReadGIFFile_2", name + "Is not a GIF file"); break;
    case Fault::ReadError: reporter_.Report("DoImage_2", name + "Read error"); break;
    case Fault::CodeError: reporter_.Report("DoImage_2", name + "Read Code Error"); break;
    case Fault::DataBlock: reporter_.Report("ReadCode_2", name + "I/O Error during decompression"); break;
    case Fault::TooManyFrames:
        reporter_.Report("ReadGIFFile_2", name + "The picture's frames need more than " +
                                              std::to_string(MaxFrameBytes >> 20) + " MB: only the first " +
                                              std::to_string(frames_.size()) + " are kept");
        break;
    }
}

void SBGGIF::FlipVertical()
{
    for (SGIFImage_Details& frame : frames_)
        frame.bitmap.mirror(false, true);
}

void SBGGIF::FlipHorizontal()
{
    for (SGIFImage_Details& frame : frames_)
        frame.bitmap.mirror(true, false);
}
