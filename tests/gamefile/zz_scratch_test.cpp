/*
 * For each game in the file named by the ZZ environment variable, loaded with the extension in
 * ZZEXT, this test edits that game's Site tag, saves, reloads and expects the same games as the
 * unsaved edit gave.
 */
#include "collection_support.h"
#include "support/save_round_trip.h"
namespace collection_test { namespace {
TEST_F(CollectionTest, ZZScratch)
{
    std::string text;
    ASSERT_TRUE(ReadBytes(std::getenv("ZZ"), text));
    const fs::path file = Load(std::string("s.") + std::getenv("ZZEXT"), text);
    for (std::size_t e = 0; e < coll.GameCount(); ++e) {
        ASSERT_TRUE(coll.ReLoad(file.string(), true));
        coll.Game(e)->EditTag(SSGFDetails::Site, "Somewhere");
        // The games as the edit leaves them in memory, before any save, serve as the expected
        // result.
        const auto expected = save_round_trip::GamesOf(coll);
        // Reloading drops the edit, so the same edit is then made on a fresh load and saved.
        ASSERT_TRUE(coll.ReLoad(file.string(), true));
        coll.Game(e)->EditTag(SSGFDetails::Site, "Somewhere");
        coll.MarkModified();
        ASSERT_TRUE(coll.CmSave());
        ASSERT_TRUE(coll.ReLoad(file.string(), true));
        const auto got = save_round_trip::GamesOf(coll);
        for (std::size_t i = 0; i < got.size() && i < expected.size(); ++i)
            EXPECT_EQ(got[i], expected[i]) << "edit " << e << " game " << i;
        // Puts the original bytes back, so the next edit starts from the unchanged file.
        WriteBytes(file, text);
    }
}
}}
