/*
 * Renders a board position into an off-screen surface framed by two outlines, then writes it to a
 * GIF file or copies it to the clipboard. CreateGridImage asks the prompts for a path or clipboard
 * options, settles the square size and colour mode, and calls DrawGridImage. DrawGridImage uses
 * the application's main square strip when it already matches. Otherwise it renders a strip of its
 * own from separate attributes, then draws the background, the board and the frame. The surface it
 * returns belongs to the caller and is dropped once exported.
 */
#include "graphics/grid_image.h"

#include "foundation/board_size.h"
#include "foundation/build_identity.h"
#include "foundation/reporter.h"
#include "graphics/board_drawing.h"
#include "graphics/gdi_painter.h"
#include "graphics/gif_file.h"
#include "graphics/grid_attr.h"
#include "graphics/memory_dc.h"
#include "graphics/square_strip.h"

namespace {

// Attributes of their own for a strip of another size, so that the
// application's piece font stays at the board's size.
std::unique_ptr<SGridAttr> ImageAttributes(const SGridAttr& application, bool blackAndWhite)
{
    auto attributes = std::make_unique<SGridAttr>(blackAndWhite, &application.ChessFont());
    // Black and white copies none of the application's colours; only the shade is computed.
    if (blackAndWhite) {
        attributes->ComputeShade();
        return attributes;
    }
    attributes->SetGridColour(application.GridColour());
    attributes->SetBorderColour(application.BorderColour());
    for (int which = 1; which <= 3; ++which)
        attributes->SetArrowColour(which, application.ArrowColour(which));
    attributes->RebuildGdiObjects();
    return attributes;
}

} // namespace

std::unique_ptr<SMemoryDC> DrawGridImage(const BoardDrawSettings& draw, SDynamic_Bitmap& mainStrip, int depth, int s,
                                         bool blackAndWhite, bool flipped, const Board& board, bool arrows,
                                         const SGridFrame* game)
{
    if (s < 1)
        return nullptr;
    // The board sits at (4, 4), leaving a 4-pixel margin on each side: with s = 20 the surface is
    // n × 20 + 8 pixels square.
    const int size = n * s + 8;
    auto image = std::make_unique<SMemoryDC>(&mainStrip.Surface(), depth, size, size);
    if (!image->IsValid())
        return nullptr;

    // The main strip serves only when its cells are these, one pixel per unit.
    std::unique_ptr<SGridAttr> attributes;
    // Declared after the attributes, so it is destroyed first, before the attributes whose pointer
    // it is given.
    std::unique_ptr<SDynamic_Bitmap> strip;
    // A dense-screen strip holds more than one pixel per unit and would not match the image's
    // one-to-one pixels.
    if (blackAndWhite || s != mainStrip.CellSize() || mainStrip.Surface().Image().devicePixelRatio() != 1.0) {
        attributes = ImageAttributes(draw.attributes, blackAndWhite);
        strip = std::make_unique<SDynamic_Bitmap>(attributes.get(), s, false);
        if (!strip->Surface().IsValid())
            return nullptr;
        attributes->RenderSquareStrip(*strip);
    }

    GdiPainter dc(image->Image());
    // This also colours the margin, so the two pixels between the frame and the board keep the
    // background colour.
    dc.FillRect(0, 0, size, size, ToQColor(blackAndWhite ? White : draw.attributes.GridColour()));
    DrawBoardImage(draw, dc, strip ? strip->Surface() : mainStrip.Surface(), board, false, false, flipped, arrows, 4,
                   4, s, game);

    // Two outlines on the image's edge; black-and-white attributes have no Border pen and the black one draws.
    dc.SelectPen(blackAndWhite ? nullptr : draw.attributes.BorderPen());
    // Each pass draws one rectangle and then shrinks it by a pixel on every side: with size 168
    // the first outline runs along pixels 0 and 167, the second along 1 and 166.
    int left = 0, top = 0, right = size, bottom = size;
    for (int line = 0; line < 2; ++line) {
        dc.MoveTo(left, top);
        dc.LineTo(right - 1, top);
        dc.LineTo(right - 1, bottom - 1);
        dc.LineTo(left, bottom - 1);
        dc.LineTo(left, top);
        ++left, ++top, --right, --bottom;
    }
    return image;
}

void CreateGridImage(const GridImageContext& context, bool toGif, bool flipped, const Board& board, bool arrows,
                     const SGridFrame* game)
{
    // The GIF path always keeps the main strip's cell size; only the clipboard options can change
    // it.
    int s = context.strip.CellSize();
    bool blackAndWhite = false;
    std::string path;
    if (toGif) {
        path = context.prompts.AskGifPath();
        if (path.empty())
            return;
    } else {
        ClipboardImageOptions options;
        options.size = s;
        if (!context.prompts.AskClipboardOptions(options))
            return;
        blackAndWhite = options.coloursChoice == 1;
        if (options.sizeChoice == 1) {
            // The dialog refuses other sizes; nothing smaller makes a picture, nothing larger fits memory well.
            if (options.size < MinImageSquareSize || options.size > MaxImageSquareSize)
                return;
            s = options.size;
        }
    }

    // A GIF needs depth 24, because Bits() gives pixel bytes only for such a surface.
    const auto image =
        DrawGridImage(context.draw, context.strip, toGif ? 24 : 0, s, blackAndWhite, flipped, board, arrows, game);
    if (!image)
        return;
    // The surface was made with a pixel ratio of 1, so its pixel width is the n × s + 8 computed
    // when it was drawn.
    const int size = image->Image().width();
    if (toGif) {
        SGIFFile gif(false, size, size, BuildName, BuildVersion, context.reporter);
        // Terminate is reached only when both Initialise and WriteFrame succeed.
        if (gif.Initialise(path, image->Bits()) && gif.WriteFrame(image->Bits(), 20))
            gif.Terminate(true);
        return;
    }
    CopyDCRectToClipboard(context.clipboard, *image, 0, 0, size, size);
    context.reporter.Report("CreateGridImage()", "Bitmap has been copied to the clipboard", MsgButtons::Ok,
                            MsgIcon::Information);
}
