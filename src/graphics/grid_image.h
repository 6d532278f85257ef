#pragma once

#include "rules/board.h"

#include <memory>
#include <string>

class Clipboard;
class Reporter;
class SDynamic_Bitmap;
class SGridFrame;
class SMemoryDC;
struct BoardDrawSettings;

// The square sizes a clipboard image may be asked for.
constexpr int MinImageSquareSize = 8;
constexpr int MaxImageSquareSize = 200;

// The clipboard image options: size choice 0 the board's square size, 1 the
// size given; colours choice 0 the board colours, 1 black and white.
struct ClipboardImageOptions {
    int sizeChoice = 0;
    int coloursChoice = 0;
    int size = 0;
};

// What the image export asks the user; the main window answers with its
// dialogs, tests with answers of their own.
class ImageExportPrompts {
public:
    virtual ~ImageExportPrompts() = default;
    // The GIF file's name; empty when none was chosen.
    virtual std::string AskGifPath() = 0;
    // Runs the options dialog on the preset options; true when accepted.
    virtual bool AskClipboardOptions(ClipboardImageOptions& options) = 0;
};

// The application's side of an export: its drawing settings and attributes,
// the main square strip, and where it asks and tells.
struct GridImageContext {
    const BoardDrawSettings& draw;
    SDynamic_Bitmap& strip;
    ImageExportPrompts& prompts;
    Reporter& reporter;
    Clipboard& clipboard;
};

// The board image: n × s + 8 pixels square, one pixel per unit whatever the
// screen, the board at (4, 4) inside a frame of two lines. Depth 24 for a
// file, 0 for the clipboard. None when s is below 1 or no surface can be made.
std::unique_ptr<SMemoryDC> DrawGridImage(const BoardDrawSettings& draw, SDynamic_Bitmap& mainStrip, int depth, int s,
                                         bool blackAndWhite, bool flipped, const Board& board, bool arrows,
                                         const SGridFrame* game);

// Renders a position as a picture with a frame and writes it as a GIF file
// (toGif) or puts it on the clipboard, asking first for the file name or the
// clipboard options. Cancelling ends it silently.
void CreateGridImage(const GridImageContext& context, bool toGif, bool flipped, const Board& board, bool arrows,
                     const SGridFrame* game);
