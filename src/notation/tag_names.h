#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

// The names of the tags a game's header gave, in capitals, each with where its
// latest pair begins. A header holds a dozen or so: they are looked through in
// a row, kept in the set's own room, with no allocation of their own; a header
// of very many moves them into a hash table, which finds each at once.
class TagNameSet {
public:
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }

    // Notes the name's pair at `at`; where its latest pair before began, if any.
    std::optional<std::size_t> Note(std::string_view capitals, std::size_t at)
    {
        if (many_.empty()) {
            for (std::size_t i = 0; i < count_; ++i)
                if (row_[i].name == capitals)
                    return std::exchange(row_[i].at, at);
            if (count_ < InRow) {
                auto* kept = static_cast<char*>(memory_.allocate(capitals.size() + 1, 1));
                std::memcpy(kept, capitals.data(), capitals.size());
                row_[count_++] = {{kept, capitals.size()}, at};
                return std::nullopt;
            }
            for (std::size_t i = 0; i < count_; ++i)
                many_.emplace(std::pmr::string(row_[i].name, &memory_), row_[i].at);
        }
        const auto [tag, fresh] = many_.try_emplace(std::pmr::string(capitals, &memory_), at);
        if (!fresh)
            return std::exchange(tag->second, at);
        count_ = many_.size();
        return std::nullopt;
    }

    bool Contains(std::string_view capitals)
    {
        if (!many_.empty())
            return many_.contains(std::pmr::string(capitals, &memory_));
        for (std::size_t i = 0; i < count_; ++i)
            if (row_[i].name == capitals)
                return true;
        return false;
    }

private:
    static constexpr std::size_t InRow = 16;
    struct Entry {
        std::string_view name;
        std::size_t at = 0;
    };
    std::array<Entry, InRow> row_{};
    std::size_t count_ = 0;
    std::array<std::byte, 2048> room_;
    std::pmr::monotonic_buffer_resource memory_{room_.data(), room_.size()};
    std::pmr::unordered_map<std::pmr::string, std::size_t> many_{&memory_};
};
