// Scaling one surface's picture into another's size.

#include "graphics/memory_dc.h"
#include "graphics/resample.h"

#include <cstring>

bool SMemoryDC::Resample(SMemoryDC& destination, int filter) const
{
    if (image_.isNull() || !destination.IsValid())
        return false;
    // The filters work on 32-bit pixels; a depth-24 picture is converted there and back.
    const QImage source = image_.convertToFormat(QImage::Format_RGB32);
    QImage scaled(destination.Image().width(), destination.Image().height(), QImage::Format_RGB32);
    if (source.isNull() || scaled.isNull())
        return false;
    std::vector<std::uint32_t> in(std::size_t(source.width()) * std::size_t(source.height()));
    for (int y = 0; y < source.height(); ++y)
        std::memcpy(&in[std::size_t(y) * std::size_t(source.width())], source.constScanLine(y),
                    std::size_t(source.width()) * 4);
    std::vector<std::uint32_t> out(std::size_t(scaled.width()) * std::size_t(scaled.height()));
    if (!ResampleImage(in.data(), source.width(), source.height(), out.data(), scaled.width(), scaled.height(),
                       GetResampleFilter(filter)))
        return false;
    for (int y = 0; y < scaled.height(); ++y)
        std::memcpy(scaled.scanLine(y), &out[std::size_t(y) * std::size_t(scaled.width())],
                    std::size_t(scaled.width()) * 4);
    destination.Image() = scaled.convertToFormat(destination.Image().format());
    return true;
}

bool SMemoryDC::BoxResize(SMemoryDC& destination) const
{
    if (image_.isNull() || !destination.IsValid())
        return false;
    const QImage scaled = ScaleBitmap(image_, destination.Image().width(), destination.Image().height());
    if (scaled.isNull())
        return false;
    destination.Image() = scaled.convertToFormat(destination.Image().format());
    return true;
}
