#pragma once

#include <QByteArray>

#include <cstdint>

// The 40-byte header of a device-independent bitmap, as BMP files hold it.
// A positive height means the rows lie bottom row first.
struct BitmapInfoHeader {
    std::uint32_t size = 40;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
};

constexpr int BitmapFileHeaderSize = 14;
constexpr int BitmapInfoHeaderSize = 40;

// Field by field, little-endian.
void AppendHeader(QByteArray& out, const BitmapInfoHeader& header);
void AppendLittleEndian(QByteArray& out, std::uint32_t value, int bytes);
std::uint32_t ReadLittleEndian(const unsigned char* in, int bytes);
