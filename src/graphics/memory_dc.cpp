/*
 * Builds the off-screen surface on a QImage. The depth picks the pixel format, depth-24 surfaces
 * expose their raw bytes, and depth-0 surfaces can be enlarged for a screen's pixel ratio. Free
 * functions exchange mirrored blocks between surfaces and copy rectangles onto the clipboard
 * through a painter. A surface that could not be made is a null image, and each routine here
 * checks for that or for an empty rectangle before touching pixels.
 */
#include "graphics/memory_dc.h"

#include "foundation/clipboard.h"
#include "foundation/reporter.h"
#include "graphics/gdi_painter.h"
#include "platform/qt_clipboard.h"

namespace {

QImage::Format FormatForDepth(int depth)
{
    // Any depth other than 0, 24 or 32 gives an invalid format, so the constructor leaves the
    // image null and IsValid false.
    switch (depth) {
    case 0:
    case 32: return QImage::Format_RGB32;
    case 24: return QImage::Format_BGR888;
    default: return QImage::Format_Invalid;
    }
}

} // namespace

SMemoryDC::SMemoryDC(const SMemoryDC* /*reference*/, int depth, int width, int height)
    : depth_(depth), isDib_(depth != 0)
{
    // Every surface shown on screen has the screen's 32-bit format, whatever the reference.
    const QImage::Format format = FormatForDepth(depth);
    // A zero or negative side also leaves the image null; the picture-file constructor relies on
    // this, starting at 0 × 0 and setting the image afterwards.
    if (format != QImage::Format_Invalid && width > 0 && height > 0) {
        image_ = QImage(width, height, format);
        // A new surface is black, never whatever the memory held.
        image_.fill(0);
    }
}

SMemoryDC::SMemoryDC(const SMemoryDC* reference, int depth, const SMemoryDC& source)
    : SMemoryDC(reference, depth, source.Image().width(), source.Image().height())
{
    if (IsValid() && source.IsValid()) {
        // Pixel for pixel, whatever the source's pixel ratio.
        QImage copy = source.Image().convertToFormat(image_.format());
        copy.setDevicePixelRatio(1);
        // If the conversion fails, the black surface of the source's size stays.
        if (!copy.isNull())
            image_ = std::move(copy);
    }
}

// For example, 100 × 50 units at ratio 2 becomes a 200 × 100 pixel image, while GetSize still
// gives 100 × 50; the old pixels are dropped and the new ones are black.
void SMemoryDC::SetPixelRatio(double ratio)
{
    // Program-written pixel bytes keep one pixel per unit.
    if (isDib_ || image_.isNull() || ratio <= 0 || ratio == image_.devicePixelRatio())
        return;
    const QSize units = GetSize();
    QImage image((QSizeF(units) * ratio).toSize(), image_.format());
    // If allocation fails, the old image and ratio stay.
    if (image.isNull())
        return;
    image.setDevicePixelRatio(ratio);
    image.fill(0);
    image_ = std::move(image);
}

std::uint8_t* SMemoryDC::Bits()
{
    if (!isDib_ || image_.isNull())
        return nullptr;
    return image_.bits();
}

void MirrorSwapVertical(SMemoryDC& destination, int x, int y, int width, int height, SMemoryDC& source, int sourceX,
                        int sourceY)
{
    if (width <= 0 || height <= 0)
        return;
    // Both blocks are copied before either is painted, so exchanging the top and bottom halves of
    // one surface reads no pixel already overwritten.
    const QImage destinationBlock = destination.Image().copy(x, y, width, height).mirrored(false, true);
    const QImage sourceBlock = source.Image().copy(sourceX, sourceY, width, height).mirrored(false, true);
    {
        // Scoped so that this painter ends before the second one opens, since destination and
        // source may be the same surface.
        GdiPainter painter(destination.Image());
        painter.BitBlt(x, y, width, height, sourceBlock, 0, 0);
    }
    GdiPainter painter(source.Image());
    painter.BitBlt(sourceX, sourceY, width, height, destinationBlock, 0, 0);
}

void MirrorSwapHorizontal(SMemoryDC& destination, int x, int y, int width, int height, SMemoryDC& source,
                          int sourceX, int sourceY)
{
    if (width <= 0 || height <= 0)
        return;
    const QImage destinationBlock = destination.Image().copy(x, y, width, height).mirrored(true, false);
    const QImage sourceBlock = source.Image().copy(sourceX, sourceY, width, height).mirrored(true, false);
    {
        GdiPainter painter(destination.Image());
        painter.BitBlt(x, y, width, height, sourceBlock, 0, 0);
    }
    GdiPainter painter(source.Image());
    painter.BitBlt(sourceX, sourceY, width, height, destinationBlock, 0, 0);
}

void CopyDCRectToClipboard(Clipboard& clipboard, const SMemoryDC& source, int x, int y, int width, int height)
{
    // The width and height are in pixels; ToClipboard passes the image's pixel size, not its size
    // in units.
    if (!source.IsValid() || width <= 0 || height <= 0)
        return;
    // Pixels outside the surface come out black, as from a device context.
    QImage block(width, height, QImage::Format_RGB32);
    // The source is painted at (-x, -y) within the block, so any part of the rectangle beyond the
    // source keeps this black.
    block.fill(Qt::black);
    {
        GdiPainter dc(block);
        dc.BitBlt(0, 0, width, height, source.Image(), x, y);
    }
    clipboard.SetImage(ToClipboardImage(block));
}

void PutBitmapOnClipboard(Clipboard& clipboard, const QImage& picture)
{
    if (!picture.isNull())
        clipboard.SetImage(ToClipboardImage(picture));
}

std::string GetClipboardText(Clipboard& clipboard) { return clipboard.Text(); }

void SetClipboardText(Clipboard& clipboard, const std::string& text) { clipboard.SetText(text); }

void SMemoryDC::ToClipboard(Clipboard& clipboard, Reporter& reporter) const
{
    CopyDCRectToClipboard(clipboard, *this, 0, 0, image_.width(), image_.height());
    reporter.Report("SMemoryDC::ToClipboard()", "Copied to clipboard", MsgButtons::Ok, MsgIcon::Information);
}
