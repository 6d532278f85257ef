/*
 * Scales pixel images by separable filtering and by area averaging. ResampleImage takes a kernel
 * from the Filters table, usually chosen through GetResampleFilter, and builds per-axis
 * contribution lists with Contributions. It applies them with Weighted first along rows into a w ×
 * H buffer, then down that buffer's columns. BoxResample works on DibBuffer's padded 3-byte rows
 * instead, spreading each source pixel over the destination pixels it covers and scaling the sums
 * back to averages; ScaleBitmap wraps it with QImage conversions. InitDibBuffer sets every
 * buffer's stride, which the row copies and BoxResample's bounds check rely on.
 */
#include "graphics/resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// At a = 0.5 both pieces give 0.5, so the kernel is continuous.
double QuadraticBSpline(double x)
{
    const double a = std::fabs(x);
    if (a < 0.5)
        return 0.75 - a * a;
    if (a < 1.5)
        return (a - 1.5) * (a - 1.5) / 2;
    return 0;
}
// 1 within half a pixel of the centre and 0 beyond it.
double Box(double x) { return std::fabs(x) <= 0.5 ? 1 : 0; }
// 1 at 0 and 0 at 1 and 2, but negative between 1 and 2 (about −0.06 at 1.5), so results can
// overshoot and Weighted clamps them.
double CatmullRom(double x)
{
    const double a = std::fabs(x);
    if (a <= 1)
        return 1.5 * a * a * a - 2.5 * a * a + 1;
    if (a <= 2)
        return -0.5 * a * a * a + 2.5 * a * a - 4 * a + 2;
    return 0;
}
// Raised cosine: 1 at 0, 0.5 at ±0.5 and 0 from ±1 on.
double Cosine(double x) { return x >= -1 && x <= 1 ? (1 + std::cos(Pi * x)) / 2 : 0; }
// 1 at 0 and 0 at 1, 2 and 3, so it passes through the source values at whole offsets.
double PiecewiseCubic(double x)
{
    const double a = std::fabs(x);
    if (a <= 1)
        return 4.0 / 3 * a * a * a - 7.0 / 3 * a * a + 1;
    if (a <= 2)
        return -7.0 / 12 * a * a * a + 3 * a * a - 59.0 / 12 * a + 2.5;
    if (a <= 3)
        return 1.0 / 12 * a * a * a - 2.0 / 3 * a * a + 7.0 / 4 * a - 1.5;
    return 0;
}
// 2/3 at 0 and 1/6 at ±1, never negative, so it smooths instead of passing through the source
// values.
double CubicBSpline(double x)
{
    const double a = std::fabs(x);
    if (a < 1)
        return a * a * a / 2 - a * a + 2.0 / 3;
    if (a < 2)
        return (2 - a) * (2 - a) * (2 - a) / 6;
    return 0;
}
// 1 at 0 and 0 at 1, with a flat slope at both ends.
double Hermite(double x)
{
    const double a = std::fabs(x);
    return a < 1 ? 2 * a * a * a - 3 * a * a + 1 : 0;
}
// The product sinc(a)·sinc(a/lobes) written out; a == 0 is handled first to avoid 0/0.
double Lanczos(double x, double lobes)
{
    const double a = std::fabs(x);
    if (a == 0)
        return 1;
    if (a >= lobes)
        return 0;
    return lobes * std::sin(Pi * a) * std::sin(Pi * a / lobes) / (Pi * a * Pi * a);
}
double Lanczos3(double x) { return Lanczos(x, 3); }
double Lanczos8(double x) { return Lanczos(x, 8); }
// With B = C = 1/3 the weight at 0 is (6 − 2B)/6 = 8/9, and at ±1 it is 1/18.
double Mitchell(double x)
{
    constexpr double B = 1.0 / 3, C = 1.0 / 3;
    const double a = std::fabs(x);
    if (a < 1)
        return ((12 - 9 * B - 6 * C) * a * a * a + (-18 + 12 * B + 6 * C) * a * a + (6 - 2 * B)) / 6;
    if (a < 2)
        return ((-B - 6 * C) * a * a * a + (6 * B + 30 * C) * a * a + (-12 * B - 48 * C) * a + (8 * B + 24 * C)) / 6;
    return 0;
}
// 1 at 0, 0.5 at 0.5, 0 at 1 and 1.5, and negative between 1 and 1.5.
double Quadratic(double x)
{
    const double a = std::fabs(x);
    if (a <= 0.5)
        return 1 - 2 * a * a;
    if (a <= 1.5)
        return a * a - 2.5 * a + 1.5;
    return 0;
}
// Gives the same values as QuadraticBSpline, with the outer piece expanded.
double QuadraticBSpline2(double x)
{
    const double a = std::fabs(x);
    if (a <= 0.5)
        return 0.75 - a * a;
    if (a <= 1.5)
        return a * a / 2 - 1.5 * a + 1.125;
    return 0;
}
// The weights of linear interpolation.
double Triangle(double x)
{
    const double a = std::fabs(x);
    return a < 1 ? 1 - a : 0;
}

// The order matches the index list in the header. Each support is the distance past which its
// kernel is 0, and Contributions uses it to bound the source pixels it visits.
const ResampleFilter Filters[ResampleFilterCount] = {
    {QuadraticBSpline, 1.5}, {Box, 0.5},     {CatmullRom, 2},  {Cosine, 1},      {PiecewiseCubic, 3},
    {CubicBSpline, 2},       {Hermite, 1},   {Lanczos3, 3},    {Lanczos8, 8},    {Mitchell, 2},
    {Quadratic, 1.5},        {QuadraticBSpline2, 1.5},         {Triangle, 1},
};

// One source pixel index and its weight, not yet normalised.
struct Contribution {
    int pixel;
    double weight;
};

// The weighted source pixels of each destination pixel along one axis; a
// pixel whose weights sum to 0 takes the nearest source pixel alone.
std::vector<std::vector<Contribution>> Contributions(int sourceSize, int destinationSize, const ResampleFilter& filter)
{
    // Enlarging (scale > 1) samples the kernel at source spacing. Reducing widens the window by
    // 1/scale and compresses the argument by scale, so the kernel spans every source pixel under
    // the destination pixel. Example: 100 to 50 with Triangle gives width 2; x = 10 has centre 20,
    // first 18 and last 22, with weights 0, 0.5, 1, 0.5, 0, of which the zeros are skipped.
    const double scale = double(destinationSize) / sourceSize;
    const double width = scale > 1 ? filter.support : filter.support / scale;
    const double argumentScale = scale > 1 ? 1 : scale;
    std::vector<std::vector<Contribution>> result(static_cast<std::size_t>(destinationSize));
    for (int x = 0; x < destinationSize; ++x) {
        const double centre = x / scale;
        const int first = int(std::trunc(centre + 0.5 - width));
        const int last = int(std::trunc(first + 2 * width));
        auto& list = result[std::size_t(x)];
        double sum = 0;
        // The range is clipped to the source, so edge pixels get fewer contributions; Weighted
        // renormalises by their sum.
        for (int i = std::max(first, 0); i <= std::min(last, sourceSize - 1); ++i) {
            const double weight = filter.kernel((centre - i) * argumentScale);
            if (weight == 0)
                continue;
            list.push_back({i, weight});
            sum += weight;
        }
        if (sum == 0) {
            list.clear();
            list.push_back({std::clamp(int(std::lround(centre)), 0, sourceSize - 1), 1});
        }
    }
    return result;
}

// Applies one contribution list to pixels spaced step apart: step 1 walks a row, step w walks a
// column of the intermediate buffer. Each value is divided by the weight sum, so the lists need
// not be normalised beforehand.
std::uint32_t Weighted(const std::vector<Contribution>& list, const std::uint32_t* pixels, std::size_t step)
{
    double sum = 0;
    for (const Contribution& c : list)
        sum += c.weight;
    std::uint32_t result = 0;
    // Channels are taken byte by byte from the low end. Each level is clamped because kernels with
    // negative lobes can push it below 0 or above 255.
    for (int channel = 0; channel < 4; ++channel) {
        double value = 0;
        for (const Contribution& c : list)
            value += c.weight * double(pixels[std::size_t(c.pixel) * step] >> (8 * channel) & 0xFF);
        // Rounded, not truncated: a level that comes out a hair below itself would drop by one each pass.
        const double level = std::clamp(std::floor(value / sum + 0.5), 0.0, 255.0);
        result |= std::uint32_t(level) << (8 * channel);
    }
    return result;
}

} // namespace

// Any int is accepted: −1 gives 12 (triangle) and 13 gives 0.
ResampleFilter GetResampleFilter(int index)
{
    return Filters[((index % ResampleFilterCount) + ResampleFilterCount) % ResampleFilterCount];
}

int ResampleImage(const std::uint32_t* source, int W, int H, std::uint32_t* destination, int w, int h,
                  const ResampleFilter& filter)
{
    if (!source || !destination || W <= 0 || H <= 0 || w <= 0 || h <= 0)
        return 0;
    // With equal sizes filtering is skipped, so even smoothing kernels such as Mitchell leave the
    // pixels exactly as they were.
    if (W == w && H == h) {
        std::memcpy(destination, source, std::size_t(W) * std::size_t(H) * 4);
        return 1;
    }
    // The horizontal pass fills w × H pixels, which the vertical pass then reads column by column.
    std::vector<std::uint32_t> across(std::size_t(w) * std::size_t(H));
    // The lists are built once per axis and shared by every row, and later by every column.
    const auto columns = Contributions(W, w, filter);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < w; ++x)
            across[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                Weighted(columns[std::size_t(x)], source + std::size_t(y) * std::size_t(W), 1);
    const auto rows = Contributions(H, h, filter);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            destination[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                Weighted(rows[std::size_t(y)], across.data() + x, std::size_t(w));
    return 1;
}

// Negative sizes become 0. The stride rounds 3 bytes a pixel up to a multiple of 4: width 5 gives
// 15 bytes and stride 16. Every byte starts at 0, so the padding is zero.
void InitDibBuffer(int width, int height, DibBuffer& buffer)
{
    buffer.width = std::max(width, 0);
    buffer.height = std::max(height, 0);
    buffer.stride = (3 * buffer.width + 3) / 4 * 4;
    buffer.bytes.assign(std::size_t(buffer.stride) * std::size_t(buffer.height), 0);
}

// The header starts from its defaults; the negative height marks the rows as top first, matching
// DibBuffer.
void MakeDibHeader(BitmapInfoHeader& header, int width, int height)
{
    header = BitmapInfoHeader();
    header.width = width;
    header.height = -height;
    header.xPelsPerMeter = 1;
    header.yPelsPerMeter = 1;
}

void BoxResample(const DibBuffer& source, DibBuffer& destination, int w, int h)
{
    const int W = source.width, H = source.height;
    // Nothing comes from an empty source.
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0 ||
        source.bytes.size() < std::size_t(source.stride) * std::size_t(H) || source.stride < 3 * W) {
        // This path is also taken when the bytes or the stride are too short for W × H, so later
        // reads stay inside the buffer; the destination is left empty.
        InitDibBuffer(0, 0, destination);
        return;
    }
    InitDibBuffer(w, h, destination);
    // Each source pixel is spread over the destination pixels its scaled area covers.
    std::vector<double> sums(std::size_t(w) * std::size_t(h) * 3, 0);
    // Shares that land past the last row or column, or that are 0, are dropped.
    auto add = [&](int x, int y, const std::uint8_t* pixel, double share) {
        if (x >= w || y >= h || share <= 0)
            return;
        double* sum = &sums[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3];
        for (int c = 0; c < 3; ++c)
            sum[c] += pixel[c] * share;
    };
    for (int sy = 0; sy < H; ++sy) {
        // The destination rows this source row falls in, and the share of the next one.
        const long long top = (long long)sy * h, bottom = top + h;
        const int y = int(top / H);
        const long long overY = bottom > (long long)(y + 1) * H ? bottom - (long long)(y + 1) * H : 0;
        const double nextY = double(overY) / h;
        for (int sx = 0; sx < W; ++sx) {
            const long long left = (long long)sx * w, right = left + w;
            const int x = int(left / W);
            const long long overX = right > (long long)(x + 1) * W ? right - (long long)(x + 1) * W : 0;
            const double nextX = double(overX) / w;
            const std::uint8_t* pixel = &source.bytes[std::size_t(sy) * std::size_t(source.stride) + 3 * std::size_t(sx)];
            // The four shares sum to 1, so each source pixel adds its whole value once.
            add(x, y, pixel, (1 - nextX) * (1 - nextY));
            add(x + 1, y, pixel, nextX * (1 - nextY));
            add(x, y + 1, pixel, (1 - nextX) * nextY);
            add(x + 1, y + 1, pixel, nextX * nextY);
        }
    }
    // Each destination pixel has gathered W·H/(w·h) source pixels' worth of shares. Multiplying by
    // the inverse turns the sums into averages, and +0.5 rounds them.
    const double factor = double(w) * h / (double(W) * H);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                destination.bytes[std::size_t(y) * std::size_t(destination.stride) + 3 * std::size_t(x) + std::size_t(c)] =
                    std::uint8_t(std::min(255.0, sums[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3 + std::size_t(c)] * factor + 0.5));
}

// Format_BGR888 has the buffer's byte order. Each row copies 3·width bytes and leaves the padding
// behind, and an empty buffer gives a null image.
QImage DibBufferToImage(const DibBuffer& buffer)
{
    if (buffer.width <= 0 || buffer.height <= 0)
        return QImage();
    QImage image(buffer.width, buffer.height, QImage::Format_BGR888);
    for (int y = 0; y < buffer.height; ++y)
        std::memcpy(image.scanLine(y), &buffer.bytes[std::size_t(y) * std::size_t(buffer.stride)],
                    3 * std::size_t(buffer.width));
    return image;
}

// Any format is converted to BGR888 first; a null image gives a 0 × 0 buffer.
DibBuffer ImageToDibBuffer(const QImage& image)
{
    DibBuffer buffer;
    const QImage pixels = image.convertToFormat(QImage::Format_BGR888);
    InitDibBuffer(pixels.width(), pixels.height(), buffer);
    for (int y = 0; y < buffer.height; ++y)
        std::memcpy(&buffer.bytes[std::size_t(y) * std::size_t(buffer.stride)], pixels.constScanLine(y),
                    3 * std::size_t(buffer.width));
    return buffer;
}

// An empty source or a size that is not positive gives a null image.
QImage ScaleBitmap(const QImage& source, int width, int height)
{
    DibBuffer scaled;
    BoxResample(ImageToDibBuffer(source), scaled, width, height);
    return DibBufferToImage(scaled);
}
