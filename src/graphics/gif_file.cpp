/*
 * Encodes one depth-24 picture as a GIF in three calls that must come in order. Initialise counts
 * the picture's colours, sorts them by use, folds every colour past the first 254 onto its nearest
 * kept colour, and writes the header and global table. WriteFrame writes a graphic control
 * extension and the image rows as table indices. Terminate adds the comment and trailer and
 * commits the file. Initialise builds the colour list and the key-to-index map that WriteFrame
 * reads, and giflib sends every output byte through the static Output callback to the file writer.
 */
#include "graphics/gif_file.h"

#include "foundation/reporter.h"
#include "graphics/memory_dc.h"
#include "platform/whole_file_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <limits>
#include <new>

namespace {

// Packs the pixel's three bytes into one key, the first byte lowest; the top byte stays zero.
std::uint32_t KeyAt(const std::uint8_t* pixel)
{
    return std::uint32_t(pixel[0]) | std::uint32_t(pixel[1]) << 8 | std::uint32_t(pixel[2]) << 16;
}

// 2 for up to 4 colours, 3 up to 8, ... 8 above 128.
int BitsFor(std::size_t count)
{
    // The loop doubles the table until it holds count: 5 colours gives 3 bits (5 > 4, then 5 <=
    // 8), while 0 or 1 colour still gives 2.
    int bits = 2;
    while (bits < 8 && count > (std::size_t(1) << bits))
        ++bits;
    return bits;
}

// Squared distance over the three channels; it only ranks candidates, so no root is taken.
int Distance(const SGIFColourEntry& a, const SGIFColourEntry& b)
{
    const int blue = a.blue - b.blue, green = a.green - b.green, red = a.red - b.red;
    return blue * blue + green * green + red * red;
}

} // namespace

SGIFFile::SGIFFile(bool transparent, int width, int height, std::string application, std::string version,
                   Reporter& reporter)
    : width_(width), height_(height), transparent_(transparent), version_(std::move(version)),
      application_(std::move(application)), reporter_(reporter)
{
}

SGIFFile::~SGIFFile()
{
    // An unfinished file never takes its name: the writer drops it.
    if (gif_) {
        int error = 0;
        // Terminate sets gif_ to null, so this runs only for a file that was opened but not
        // terminated, and the handle is never closed twice.
        EGifCloseFile(gif_, &error);
    }
}

// Keeps the text for Message(), shows it, and returns false so that bool methods can return the
// call directly.
bool SGIFFile::Fail(const std::string& caption, const std::string& text)
{
    message_ = text;
    reporter_.Report(caption, text);
    return false;
}

// giflib's write callback, with the object taken from the user data given to EGifOpen. Returning 0
// instead of count makes giflib treat the write as failed, as happens once Terminate has released
// the writer.
int SGIFFile::Output(GifFileType* gif, const unsigned char* bytes, int count)
{
    auto* self = static_cast<SGIFFile*>(gif->UserData);
    if (!self->file_ || !self->file_->Write(reinterpret_cast<const char*>(bytes), count))
        return 0;
    return count;
}

void SGIFFile::GetNumberOfColours(const std::uint8_t* pixels)
{
    // Rows are padded, so row y starts at y times the padded row size rather than y times three
    // times the width.
    const std::size_t rowBytes = Depth24RowBytes(width_);
    std::unordered_map<std::uint32_t, std::size_t> found;
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* pixel = pixels + std::size_t(y) * rowBytes;
        for (int x = 0; x < width_; ++x, pixel += 3) {
            const std::uint32_t key = KeyAt(pixel);
            // found maps each key to its place in colours_, so a repeated colour only raises its
            // count; a first sighting is appended with count 1.
            const auto [it, added] = found.try_emplace(key, colours_.size());
            if (added)
                colours_.push_back({key, 1, 0, pixel[0], pixel[1], pixel[2]});
            else
                ++colours_[it->second].count;
        }
    }
}

void SGIFFile::SortColours()
{
    // Equal counts keep the order in which the colours were first met.
    std::stable_sort(colours_.begin(), colours_.end(),
                     [](const SGIFColourEntry& a, const SGIFColourEntry& b) { return a.count > b.count; });
    // After sorting, each colour's substitute is its own position, so the most used colours get
    // the lowest indices.
    for (std::size_t i = 0; i < colours_.size(); ++i)
        colours_[i].substitute = std::uint32_t(i);
}

void SGIFFile::MapRareColours()
{
    // With 254 colours or fewer, every colour keeps its own index, which fits a byte.
    if (colours_.size() <= RareFrom)
        return;
    for (std::size_t i = RareFrom; i < colours_.size(); ++i) {
        int best = std::numeric_limits<int>::max();
        // Only the first 254 colours are candidates, so every substitute is below 254; the strict
        // comparison keeps the lowest index on a tie.
        for (std::size_t j = 0; j < RareFrom; ++j) {
            const int distance = Distance(colours_[i], colours_[j]);
            if (distance < best) {
                best = distance;
                colours_[i].substitute = std::uint32_t(j);
            }
        }
    }
}

int SGIFFile::Initialise(const std::string& path, const std::uint8_t* pixels)
{
    path_ = path;
    pixels_ = pixels;
    // An empty path or null pixels returns 0 without any message.
    if (path.empty() || !pixels)
        return 0;
    // GIF stores the screen width and height in 16 bits each.
    if (width_ <= 0 || height_ <= 0 || width_ > 0xFFFF || height_ > 0xFFFF) {
        Fail("SGIFFile::Initialise()", "'" + path + "'\r\n\r\nThe picture's size does not fit a GIF file");
        return 0;
    }
    file_ = std::make_unique<WholeFileWriter>(QString::fromStdString(path));
    if (!file_->Open()) {
        Fail("SGIFFile::Initialise()", "'" + path + "'\r\n\r\nFile could not be opened");
        return 0;
    }
    try {
        GetNumberOfColours(pixels);
    } catch (const std::bad_alloc&) {
        // The amount shown is an estimate: the colours counted so far plus 256, at 15 bytes each.
        Fail("GetNumberOfColours()", "Unable to re-allocate memory.  Amount = " +
                                         std::to_string((colours_.size() + 256) * 15));
        return 0;
    }
    // The bits come from the count before folding, so 300 colours give 8 bits and 256 entries.
    tableBits_ = BitsFor(colours_.size());
    SortColours();
    MapRareColours();
    // Each key maps to its substitute; the narrowing is exact because every substitute is below
    // 256.
    for (std::size_t i = 0; i < colours_.size(); ++i)
        indexOf_[colours_[i].key] = std::uint8_t(colours_[i].substitute);

    // The most used colours first, then white up to the table's size.
    const int tableSize = 1 << tableBits_;
    // With 3 colours the table has 2 bits and 4 entries, and the fourth stays white.
    std::vector<GifColorType> table(std::size_t(tableSize), GifColorType{255, 255, 255});
    for (std::size_t i = 0; i < colours_.size() && i < table.size(); ++i)
        table[i] = GifColorType{colours_[i].red, colours_[i].green, colours_[i].blue};
    ColorMapObject* map = GifMakeMapObject(tableSize, table.data());
    int error = 0;
    // this becomes giflib's user data, which Output casts back; without a map, no file is opened.
    gif_ = map ? EGifOpen(this, &SGIFFile::Output, &error) : nullptr;
    bool written = gif_ != nullptr;
    if (written) {
        // Marks the file as GIF89a, which the graphic control extension and the comment need.
        EGifSetGifVersion(gif_, true);
        written = EGifPutScreenDesc(gif_, width_, height_, ColourBits, 0, map) == GIF_OK;
    }
    // The map is freed whether or not the descriptor was written.
    GifFreeMapObject(map);
    if (!written) {
        Fail("SGIFFile::Initialise()", "'" + path + "'\r\n\r\nUnable to write the file");
        return 0;
    }
    return 1;
}

bool SGIFFile::WriteFrame(const std::uint8_t* pixels, int delay)
{
    // Needs a successful Initialise, and the pixels must have the size and row layout that were
    // counted.
    if (!gif_ || !pixels)
        return false;
    // Bit 0 turns on transparency for index 0, which is the most used colour. The delay is
    // little-endian, so 300 gives the bytes 0x2C and 0x01.
    const GifByteType control[4] = {GifByteType(transparent_ ? 1 : 0), GifByteType(delay & 0xFF),
                                    GifByteType(delay >> 8 & 0xFF), 0};
    bool written = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK &&
                   EGifPutImageDesc(gif_, 0, 0, width_, height_, interlaced_, nullptr) == GIF_OK;
    // Interlaced rows go in four passes: every 8th from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
    static const int first[4] = {0, 4, 2, 1};
    static const int step[4] = {8, 8, 4, 2};
    const std::size_t rowBytes = Depth24RowBytes(width_);
    std::vector<GifPixelType> line(static_cast<std::size_t>(width_));
    // Without interlacing, the loop starts at the last pass with start 0 and stride 1: a single
    // pass over every row.
    for (int pass = interlaced_ ? 0 : 3; written && pass < 4; ++pass) {
        const int start = interlaced_ ? first[pass] : 0;
        const int stride = interlaced_ ? step[pass] : 1;
        for (int y = start; written && y < height_; y += stride) {
            const std::uint8_t* pixel = pixels + std::size_t(y) * rowBytes;
            for (int x = 0; x < width_; ++x, pixel += 3) {
                // For the fallback index, 10 colours give index 9, and 256 or more give index 255.
                const auto it = indexOf_.find(KeyAt(pixel));
                // A colour not counted is written as the last entry.
                line[std::size_t(x)] =
                    it != indexOf_.end() ? it->second : GifPixelType(std::min<std::size_t>(colours_.size(), 256) - 1);
            }
            // giflib counts the lines itself, so rows must come in pass order; both loops stop at
            // the first failure.
            written = EGifPutLine(gif_, line.data(), width_) == GIF_OK;
        }
    }
    if (!written)
        return Fail("SGIFFile::WriteFrame()", "'" + path_ + "'\r\n\r\nUnable to write the file");
    return true;
}

bool SGIFFile::Terminate(bool showMessage)
{
    // Without a successful Initialise, or after an earlier Terminate, nothing is written and no
    // message is shown.
    if (!gif_)
        return false;
    const std::string comment = "Image created using version " + version_ + " of the " + application_ + " application";
    bool written = EGifPutComment(gif_, comment.c_str()) == GIF_OK;
    int error = 0;
    // Closing writes the trailer.
    written = EGifCloseFile(gif_, &error) == GIF_OK && written;
    // Cleared so that the destructor does not close the handle a second time.
    gif_ = nullptr;
    // A file that was not wholly written is dropped with its writer.
    written = written && file_->Commit();
    file_.reset();
    if (!written)
        return Fail("SGIFFile::Terminate()", "'" + path_ + "'\r\n\r\nUnable to write the file");
    // Stored in Message() even when no box is shown.
    message_ = "'" + path_ + "'\n\nFile created";
    if (showMessage)
        reporter_.Report("SGIFFile::Terminate()", message_, MsgButtons::Ok, MsgIcon::Information);
    return true;
}
