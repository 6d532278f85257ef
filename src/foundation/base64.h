#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Fixed-size binary records as Base64 text (the settings keep them so) and back.
// The encoder writes standard Base64; the decoder is lenient: it skips blanks and
// line breaks, takes a character with bit 7 set like the same one without, and
// never rejects anything. One coder serves many records in turn.
class Base64Coder {
public:
    static constexpr std::size_t BufferBlock = 4096;

    void Encode(const void* bytes, std::size_t count);
    void EncodeString(std::string_view text) { Encode(text.data(), text.size()); }
    // The Base64 text of the last encoding, NUL-terminated.
    const char* GetEncoded() const;
    std::size_t EncodedLength() const { return textLength_; }

    void Decode(std::string_view text);
    void DecodeString(const char* text);
    // The decoded bytes; the buffer is zero-filled past them and always holds
    // more than the text's length once something was decoded.
    const std::uint8_t* GetDecoded() const;
    std::size_t DecodedLength() const { return byteLength_; }
    // Copies exactly size bytes into a record: the decoded bytes, then zeros, however
    // short the text was.
    void GetDecoded(void* record, std::size_t size) const;

    std::size_t ByteCapacity() const { return bytes_.size(); }
    std::size_t TextCapacity() const { return text_.size(); }

private:
    // A buffer smaller than the size asked for (or none) is replaced by one of whole
    // 4096-byte blocks that exceeds it; every use zero-fills it.
    template <class Byte>
    static void Allocate(std::vector<Byte>& buffer, std::size_t size);
    void SetEncoded(std::string_view text);

    std::vector<std::uint8_t> bytes_;
    std::vector<char> text_;
    std::size_t byteLength_ = 0;
    std::size_t textLength_ = 0;
};
