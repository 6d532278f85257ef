#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

// A byte string in one word: up to seven bytes in the word itself, a longer one
// in a block of its own that the word points to. Capture lists are two to
// eight letters; a million of them cost eight bytes each instead of a string's
// thirty-two.
class PackedBytes {
public:
    PackedBytes() = default;
    explicit PackedBytes(std::string_view bytes) { Set(bytes); }
    PackedBytes(const PackedBytes& other) { Set(other.View()); }
    PackedBytes(PackedBytes&& other) noexcept : word_(other.word_) { other.word_ = 0; }
    PackedBytes& operator=(const PackedBytes& other)
    {
        if (this != &other) {
            PackedBytes copy(other);
            std::swap(word_, copy.word_);
        }
        return *this;
    }
    PackedBytes& operator=(PackedBytes&& other) noexcept
    {
        std::swap(word_, other.word_);
        return *this;
    }
    ~PackedBytes() { Free(); }

    std::string_view View() const
    {
        if (word_ & InPlaceBit)
            return {reinterpret_cast<const char*>(&word_) + 1, std::size_t((word_ >> 1) & 7)};
        if (word_ == 0)
            return {};
        const char* block = reinterpret_cast<const char*>(word_);
        std::uint32_t length = 0;
        std::memcpy(&length, block, sizeof length);
        return {block + sizeof length, length};
    }
    std::string Text() const { return std::string(View()); }
    // The bytes to be changed in place; their number stays.
    std::span<char> Bytes()
    {
        const std::string_view view = View();
        return {const_cast<char*>(view.data()), view.size()};
    }

private:
    // The low bit tells the two forms apart: a block's address is even.
    static constexpr std::uint64_t InPlaceBit = 1;
    static constexpr std::size_t InPlaceBytes = 7;

    void Set(std::string_view bytes)
    {
        if (bytes.size() <= InPlaceBytes) {
            // Byte 0: the in-place bit and the length; bytes 1 to 7: the text.
            std::uint64_t word = InPlaceBit | (std::uint64_t(bytes.size()) << 1);
            if (!bytes.empty())
                std::memcpy(reinterpret_cast<char*>(&word) + 1, bytes.data(), bytes.size());
            word_ = word;
            return;
        }
        if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("a packed byte string of more than 4 GB");
        const auto length = std::uint32_t(bytes.size());
        char* block = new char[sizeof length + bytes.size()];
        std::memcpy(block, &length, sizeof length);
        std::memcpy(block + sizeof length, bytes.data(), bytes.size());
        word_ = reinterpret_cast<std::uint64_t>(block);
    }
    void Free() noexcept
    {
        if (word_ != 0 && !(word_ & InPlaceBit))
            delete[] reinterpret_cast<char*>(word_);
        word_ = 0;
    }

    std::uint64_t word_ = 0;
};

static_assert(sizeof(PackedBytes) == 8);
static_assert(std::endian::native == std::endian::little, "the in-place bit is the first byte's low bit");
