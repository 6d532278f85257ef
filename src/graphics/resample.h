#pragma once

#include "graphics/dib_header.h"

#include <QImage>

#include <cstdint>
#include <vector>

// A resampling kernel and the distance beyond which it is 0.
struct ResampleFilter {
    double (*kernel)(double x);
    double support;
};

constexpr int ResampleFilterCount = 13;

// The filter of the index, taken modulo 13: 0 quadratic B-spline, 1 box,
// 2 Catmull-Rom, 3 cosine, 4 piecewise cubic, 5 cubic B-spline, 6 Hermite,
// 7 Lanczos 3, 8 Lanczos 8, 9 Mitchell-Netravali, 10 quadratic,
// 11 quadratic B-spline, 12 triangle.
ResampleFilter GetResampleFilter(int index);

// Scales 32-bit pixels (four channels treated alike) from W × H to w × h in two
// passes. 1 when done, 0 when a size is not positive or a buffer is missing.
int ResampleImage(const std::uint32_t* source, int W, int H, std::uint32_t* destination, int w, int h,
                  const ResampleFilter& filter);

// Pixels of 3 bytes in blue, green, red order; rows top first, each padded to 4 bytes.
struct DibBuffer {
    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<std::uint8_t> bytes;
};

void InitDibBuffer(int width, int height, DibBuffer& buffer);
// A header for top-down 24-bit rows.
void MakeDibHeader(BitmapInfoHeader& header, int width, int height);
// Reduces the source to w × h, each destination pixel the average of the source area it covers.
void BoxResample(const DibBuffer& source, DibBuffer& destination, int w, int h);
QImage DibBufferToImage(const DibBuffer& buffer);
DibBuffer ImageToDibBuffer(const QImage& image);
// The source reduced to width × height by BoxResample.
QImage ScaleBitmap(const QImage& source, int width, int height);
