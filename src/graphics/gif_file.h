#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Reporter;
class WholeFileWriter;
struct GifFileType;

// One colour of the picture being encoded.
struct SGIFColourEntry {
    std::uint32_t key = 0; // the pixel's bytes blue, green, red from the low byte up
    std::uint32_t count = 0;
    std::uint32_t substitute = 0; // the table index that pixels of this colour are written as
    std::uint8_t blue = 0, green = 0, red = 0;
};

// Writes a depth-24 picture (rows top first, blue, green, red bytes, each row
// padded to a multiple of 4 bytes) as a GIF89a file: a global colour table of
// the colours by frequency, one interlaced image with a graphic control
// extension, and a comment naming the application. The file appears under its
// name only once it is complete.
class SGIFFile {
public:
    SGIFFile(bool transparent, int width, int height, std::string application, std::string version,
             Reporter& reporter);
    ~SGIFFile();
    SGIFFile(const SGIFFile&) = delete;
    SGIFFile& operator=(const SGIFFile&) = delete;

    // Opens the file and writes everything up to the global colour table; 1
    // when ready, else 0 after saying why.
    int Initialise(const std::string& path, const std::uint8_t* pixels);
    // The image, shown for delay hundredths of a second.
    bool WriteFrame(const std::uint8_t* pixels, int delay);
    // The comment and the trailer; the file takes its name. With showMessage a box says so.
    bool Terminate(bool showMessage);

    // The colours found, most used first.
    const std::vector<SGIFColourEntry>& Colours() const { return colours_; }
    const std::string& Message() const { return message_; }

    static constexpr int ColourBits = 8;
    // Colours from this index on are written as the nearest of those before it.
    static constexpr std::size_t RareFrom = 254;

private:
    void GetNumberOfColours(const std::uint8_t* pixels);
    void SortColours();
    void MapRareColours();
    bool Fail(const std::string& caption, const std::string& text);
    static int Output(GifFileType* gif, const unsigned char* bytes, int count);

    const std::uint8_t* pixels_ = nullptr;
    int width_;
    int height_;
    bool transparent_;
    bool interlaced_ = true;
    std::string path_;
    std::string message_;
    std::string version_;
    std::string application_;
    Reporter& reporter_;
    std::vector<SGIFColourEntry> colours_;
    std::unordered_map<std::uint32_t, std::uint8_t> indexOf_; // pixel key to the index written
    int tableBits_ = 0;
    std::unique_ptr<WholeFileWriter> file_;
    GifFileType* gif_ = nullptr;
};
