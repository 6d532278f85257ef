/*
 * Writes and reads little-endian integers of up to four bytes, and writes the 40-byte bitmap info
 * header field by field in its fixed order.
 */
#include "graphics/dib_header.h"

// Low byte first; for example 0x0102 in two bytes appends 0x02 and then 0x01.
void AppendLittleEndian(QByteArray& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char(value >> (8 * i) & 0xFF));
}

std::uint32_t ReadLittleEndian(const unsigned char* in, int bytes)
{
    std::uint32_t value = 0;
    // Reads from the last byte to the first, shifting each one in, so the first byte ends up
    // lowest.
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | in[i];
    return value;
}

void AppendHeader(QByteArray& out, const BitmapInfoHeader& header)
{
    // Nine 4-byte fields and two 2-byte fields make 40 bytes. Signed fields are cast, so a
    // negative height is written as its two's complement.
    AppendLittleEndian(out, header.size, 4);
    AppendLittleEndian(out, std::uint32_t(header.width), 4);
    AppendLittleEndian(out, std::uint32_t(header.height), 4);
    AppendLittleEndian(out, header.planes, 2);
    AppendLittleEndian(out, header.bitCount, 2);
    AppendLittleEndian(out, header.compression, 4);
    AppendLittleEndian(out, header.sizeImage, 4);
    AppendLittleEndian(out, std::uint32_t(header.xPelsPerMeter), 4);
    AppendLittleEndian(out, std::uint32_t(header.yPelsPerMeter), 4);
    AppendLittleEndian(out, header.clrUsed, 4);
    AppendLittleEndian(out, header.clrImportant, 4);
}
