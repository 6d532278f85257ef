/*
 * Checks the recent-file list: how adding reorders it and drops repeats, its fifteen-entry limit,
 * and its round trip through the FileList names File1 to File15 in a settings store.
 */
#include "settings/recent_files.h"
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

TEST(RecentFileListTest, AddPutsTheNameInFrontOnce)
{
    RecentFileList list;
    list.Add("/games/a.pgn");
    list.Add("/games/b.pgn");
    list.Add("/games/c.ech");
    EXPECT_EQ(list.Entries(), (Names{"/games/c.ech", "/games/b.pgn", "/games/a.pgn"}));

    // Adding a name already in the list moves it to the front instead of adding a second copy.
    list.Add("/games/a.pgn");
    EXPECT_EQ(list.Entries(), (Names{"/games/a.pgn", "/games/c.ech", "/games/b.pgn"}));

    list.Add("/games/A.pgn");
    EXPECT_EQ(list.Size(), 4u) << "names differing in case are different files";
    // An empty name is ignored, so the size stays 4.
    list.Add("");
    EXPECT_EQ(list.Size(), 4u);
    EXPECT_EQ(list.At(0), "/games/A.pgn");
    // Index 4 is past the last of the four entries, and At answers it with an empty string.
    EXPECT_EQ(list.At(4), "");
}

TEST(RecentFileListTest, KeepsTheNewestFifteen)
{
    RecentFileList list;
    // Seventeen adds push out the two oldest, f1 and f2, so index 14 holds f3.
    for (int i = 1; i <= 17; ++i)
        list.Add("/f" + std::to_string(i));
    ASSERT_EQ(list.Size(), RecentFileList::Capacity);
    EXPECT_EQ(list.At(0), "/f17");
    EXPECT_EQ(list.At(14), "/f3");
}

TEST(RecentFileListTest, WrittenAndReadAsFile1ToFile15)
{
    MemorySettingsStore store;
    RecentFileList list;
    for (int i = 1; i <= 15; ++i)
        list.Add("/f" + std::to_string(i));
    list.WriteList(store);
    // File1 holds the newest name, so the order written matches Entries.
    EXPECT_EQ(store.ReadString("FileList", "File1", ""), "/f15");
    EXPECT_EQ(store.ReadString("FileList", "File15", ""), "/f1");

    RecentFileList shorter;
    shorter.Add("/x");
    shorter.Add("/y");
    shorter.WriteList(store);
    EXPECT_EQ(store.ReadString("FileList", "File2", ""), "/x");
    // WriteList removes names past the list's length, here File3 to File15 from the earlier write.
    EXPECT_FALSE(store.Has("FileList", "File3")) << "a shorter list leaves no stale names";

    RecentFileList read;
    read.ReadList(store);
    EXPECT_EQ(read.Entries(), shorter.Entries());
}

TEST(RecentFileListTest, ReadingSkipsGapsAndRepeats)
{
    MemorySettingsStore store;
    store.WriteString("FileList", "File1", "/a");
    store.WriteString("FileList", "File2", "");
    store.WriteString("FileList", "File3", "/b");
    store.WriteString("FileList", "File4", "/a");
    store.WriteString("FileList", "File16", "/beyond");
    RecentFileList list;
    list.Add("/stale");
    // ReadList replaces what the list held, skips the empty File2 and the repeated File4, and
    // ignores File16, which is past the capacity.
    list.ReadList(store);
    EXPECT_EQ(list.Entries(), (Names{"/a", "/b"}));
}

} // namespace
