#include "foundation/byte_find.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr ByteSet Brackets{ByteTable("[]\xFF"),
                           [](ByteBlock bytes) { return (bytes == '[') | (bytes == ']') | (bytes == 0xFF); }};

} // namespace

// The first byte of the set is found wherever it stands: in the first or the
// second half of a block of sixteen, on a block's edge, in the bytes after the
// last whole block; and the end where the text holds none.
TEST(FindFirstByte, FindsTheFirstOfTheSetWhereverItStands)
{
    for (std::size_t length = 0; length <= 40; ++length) {
        const std::string plain(length, 'a');
        SCOPED_TRACE(length);
        EXPECT_EQ(FindFirstByte(plain.data(), plain.data() + plain.size(), Brackets), plain.data() + plain.size());
        for (std::size_t at = 0; at < length; ++at) {
            for (const char found : {'[', ']', '\xFF'}) {
                std::string text = plain;
                text[at] = found;
                if (at + 1 < length)
                    text[length - 1] = ']'; // a later one is not the first
                EXPECT_EQ(FindFirstByte(text.data(), text.data() + text.size(), Brackets) - text.data(),
                          std::ptrdiff_t(at))
                    << "at " << at;
            }
        }
    }
    // Only the bytes before the end are looked at.
    const std::string text = "abc]";
    EXPECT_EQ(FindFirstByte(text.data(), text.data() + 3, Brackets), text.data() + 3);
}
