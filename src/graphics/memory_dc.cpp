#include "graphics/memory_dc.h"

#include "graphics/gdi_painter.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

QImage::Format FormatForDepth(int depth)
{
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
    if (format != QImage::Format_Invalid && width > 0 && height > 0) {
        image_ = QImage(width, height, format);
        // A new surface is black, never whatever the memory held.
        image_.fill(0);
    }
}

void SMemoryDC::SetPixelRatio(double ratio)
{
    // Program-written pixel bytes keep one pixel per unit.
    if (isDib_ || image_.isNull() || ratio <= 0 || ratio == image_.devicePixelRatio())
        return;
    const QSize units = GetSize();
    QImage image((QSizeF(units) * ratio).toSize(), image_.format());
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
    const QImage destinationBlock = destination.Image().copy(x, y, width, height).mirrored(false, true);
    const QImage sourceBlock = source.Image().copy(sourceX, sourceY, width, height).mirrored(false, true);
    {
        GdiPainter painter(destination.Image());
        painter.BitBlt(x, y, width, height, sourceBlock, 0, 0);
    }
    GdiPainter painter(source.Image());
    painter.BitBlt(sourceX, sourceY, width, height, destinationBlock, 0, 0);
}

void CopyDCRectToClipboard(const SMemoryDC& source, int x, int y, int width, int height)
{
    if (!qGuiApp || !source.IsValid())
        return;
    const QImage block = source.Image().copy(x, y, width, height).convertToFormat(QImage::Format_RGB32);
    QGuiApplication::clipboard()->setImage(block);
}
