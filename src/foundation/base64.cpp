/*
 * Turns byte records into standard Base64 text and back, reusing one pair of zero-filled buffers
 * across calls. Encode copies the record into bytes_ and writes four characters per three bytes
 * into text_. Decode first has SetEncoded copy the text into text_ without blanks, then turns each
 * group of four characters into three bytes. Every buffer ends up longer than its content and
 * zeroed past it, which keeps the text NUL-terminated and pads a short record with zeros.
 */
#include "foundation/base64.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char Pad = '=';
constexpr std::uint8_t NotInAlphabet = 0xFE;
constexpr std::uint8_t PadValue = 0xFF;

constexpr std::array<std::uint8_t, 256> BuildDecodeTable()
{
    std::array<std::uint8_t, 256> table{};
    table.fill(NotInAlphabet);
    for (std::uint8_t value = 0; value < 64; ++value) {
        const auto c = static_cast<std::uint8_t>(Alphabet[value]);
        // Filling both the plain byte and the byte with bit 7 set makes the decoder read them
        // alike.
        table[c] = table[c + 128] = value;
    }
    table[std::uint8_t(Pad)] = table[std::uint8_t(Pad) + 128] = PadValue;
    return table;
}

constexpr std::array<std::uint8_t, 256> DecodeTable = BuildDecodeTable();

bool IsSkipped(char c)
{
    const auto byte = static_cast<std::uint8_t>(c);
    return (byte >= 7 && byte <= 13) || byte == ' ';
}

// Always more than size: 4096 gives 8192, 0 gives 4096.
std::size_t RoundedCapacity(std::size_t size) { return (size / Base64Coder::BufferBlock + 1) * Base64Coder::BufferBlock; }

} // namespace

template <class Byte>
void Base64Coder::Allocate(std::vector<Byte>& buffer, std::size_t size)
{
    // A buffer that is already big enough keeps its size but is zeroed over its whole length, not
    // just up to size.
    if (buffer.size() < size || buffer.empty())
        buffer.assign(RoundedCapacity(size), 0);
    else
        std::fill(buffer.begin(), buffer.end(), 0);
}

void Base64Coder::Encode(const void* bytes, std::size_t count)
{
    Allocate(bytes_, count);
    if (count)
        std::memcpy(bytes_.data(), bytes, count);
    byteLength_ = count;

    // For 4 bytes this asks for max(8, 9) = 9 characters, which rounds up to 4096. Only 8 are
    // written, so a zero follows them.
    Allocate(text_, std::max(2 * count, 4 * ((count + 2) / 3) + 1));
    std::size_t out = 0;
    for (std::size_t i = 0; i < count; i += 3) {
        const std::size_t left = count - i;
        // A short final group is padded with zero bytes; for left = 1 the last two characters
        // become '='.
        const std::uint32_t group = (std::uint32_t(bytes_[i]) << 16) | (left > 1 ? std::uint32_t(bytes_[i + 1]) << 8 : 0) |
                                    (left > 2 ? std::uint32_t(bytes_[i + 2]) : 0);
        text_[out++] = Alphabet[(group >> 18) & 63];
        text_[out++] = Alphabet[(group >> 12) & 63];
        text_[out++] = left > 1 ? Alphabet[(group >> 6) & 63] : Pad;
        text_[out++] = left > 2 ? Alphabet[group & 63] : Pad;
    }
    textLength_ = out;
}

const char* Base64Coder::GetEncoded() const { return text_.empty() ? "" : text_.data(); }

void Base64Coder::SetEncoded(std::string_view text)
{
    // The buffer is sized for the whole text, blanks included, so copying only the kept characters
    // can never reach its end.
    Allocate(text_, text.size());
    textLength_ = 0;
    for (char c : text) {
        if (!IsSkipped(c))
            text_[textLength_++] = c;
    }
}

void Base64Coder::Decode(std::string_view text)
{
    SetEncoded(text);
    // Each block writes three bytes even when fewer than four characters are left. Six characters
    // therefore give byteLength_ 6.
    Allocate(bytes_, std::max(text.size(), 3 * ((text.size() + 3) / 4)));
    byteLength_ = 0;

    for (std::size_t i = 0; i < textLength_; i += 4) {
        const std::size_t left = textLength_ - i;
        std::uint32_t v[4] = {0, 0, 0, 0};
        for (std::size_t j = 0; j < 4 && j < left; ++j) {
            const std::uint8_t value = DecodeTable[static_cast<std::uint8_t>(text_[i + j])];
            // A pad counts as 0 in the last two places of a block, and anywhere in an
            // incomplete final block; elsewhere its table value takes part unchanged.
            v[j] = (value == PadValue && (j >= 2 || left < 4)) ? 0 : value;
        }
        bytes_[byteLength_++] = static_cast<std::uint8_t>((v[0] << 2) + ((v[1] >> 4) & 3));
        bytes_[byteLength_++] = static_cast<std::uint8_t>((v[1] << 4) + ((v[2] >> 2) & 15));
        bytes_[byteLength_++] = static_cast<std::uint8_t>((v[2] << 6) + (v[3] & 63));
    }
}

void Base64Coder::DecodeString(const char* text) { Decode(text ? std::string_view(text) : std::string_view()); }

const std::uint8_t* Base64Coder::GetDecoded() const
{
    // Returned for a coder that has decoded nothing, so callers still get a readable run of zeros.
    static const std::uint8_t nothing[BufferBlock] = {};
    return bytes_.empty() ? nothing : bytes_.data();
}

void Base64Coder::GetDecoded(void* record, std::size_t size) const
{
    auto* out = static_cast<std::uint8_t*>(record);
    // Copying stops at the decoded length, and memset zero-fills the rest of the record.
    const std::size_t decoded = std::min(size, byteLength_);
    if (decoded)
        std::memcpy(out, bytes_.data(), decoded);
    if (size > decoded)
        std::memset(out + decoded, 0, size - decoded);
}
