#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// A short text kept in place, for the words a reader collects character by
// character: no allocation per word. It holds at most Capacity characters;
// what comes beyond is dropped.
template <std::size_t Capacity>
class FixedText {
public:
    void clear() { size_ = 0; }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    void push_back(char c)
    {
        if (size_ < Capacity)
            chars_[size_++] = c;
    }
    std::string_view View() const { return {chars_.data(), size_}; }
    operator std::string_view() const { return View(); }

private:
    std::array<char, Capacity> chars_{};
    std::size_t size_ = 0;
};
