// The names of a game's tags: a repeated name gives where its pair stood
// before, whether the names are few and looked through in a row or many.

#include "notation/tag_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TagNameSet, ARepeatedNameGivesItsLatestPlace)
{
    TagNameSet names;
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(names.Note("EVENT", 0), std::nullopt);
    EXPECT_EQ(names.Note("SITE", 20), std::nullopt);
    EXPECT_EQ(names.Note("EVENT", 40), 0u);
    EXPECT_EQ(names.Note("EVENT", 60), 40u);
    EXPECT_EQ(names.Note("EVEN", 80), std::nullopt) << "a name is not the start of another";
    EXPECT_EQ(names.size(), 3u);
    EXPECT_TRUE(names.Contains("SITE"));
    EXPECT_FALSE(names.Contains("SIT"));
    EXPECT_FALSE(names.Contains("DATE"));
}

// Every count around the number kept in a row: each name is found again, with
// its latest place, before and after the set moves them into its table.
TEST(TagNameSet, ManyNamesAreFoundAsFewAre)
{
    for (std::size_t count : {1u, 15u, 16u, 17u, 40u, 300u}) {
        TagNameSet names;
        auto name = [](std::size_t i) { return "TAG" + std::to_string(i) + std::string(i % 20, 'X'); };
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_EQ(names.Note(name(i), i), std::nullopt) << count << " " << i;
        EXPECT_EQ(names.size(), count);
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_TRUE(names.Contains(name(i))) << count << " " << i;
            EXPECT_EQ(names.Note(name(i), 1000 + i), i) << count << " " << i;
            EXPECT_EQ(names.Note(name(i), 2000 + i), 1000 + i) << count << " " << i;
        }
        EXPECT_FALSE(names.Contains(name(count)));
        EXPECT_EQ(names.size(), count);
    }
}

} // namespace
