/*
 * Checks how the preview window's settings pass through a settings store for each BoardWindowMode:
 * the two modes read and write under separate names, so one mode's size or placement never shows
 * in the other's. Square sizes read from the store are brought into 18 to 46, and stepping a size
 * by a delta refuses any step that would leave that range.
 */
#include "settings/preview_settings.h"
#include "settings/settings_store.h"

#include <gtest/gtest.h>

namespace {

TEST(PreviewSettingsTest, StoredSizesAreBroughtWithinTheLimits)
{
    struct Case {
        // A null entry leaves the name unwritten, so the load must fall back to its default of 22.
        const char* stored; // nullptr: not stored
        int read;
    };
    // Numbers below 18 read as 18 and above 46 as 46, while text that is no number reads as the
    // default 22, like an absent entry.
    for (const Case& c : {Case{nullptr, 22}, Case{"0", 18}, Case{"500", 46}, Case{"-4", 18}, Case{"17", 18},
                          Case{"18", 18}, Case{"30", 30}, Case{"46", 46}, Case{"47", 46}, Case{"many", 22}}) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        MemorySettingsStore store;
        if (c.stored)
            store.WriteString("SDlgPreview", "dlgDisplayNote Size", c.stored);
        EXPECT_EQ(LoadPreviewSettings(store, BoardWindowMode::StoredPosition).squareSize, c.read);
        // The size is written only under the StoredPosition mode's name, so the Preview mode must
        // still read its default.
        EXPECT_EQ(LoadPreviewSettings(store, BoardWindowMode::Preview).squareSize, 22) << "the other mode's value";
    }
}

TEST(PreviewSettingsTest, EachModeKeepsItsOwnPlacementAndSize)
{
    MemorySettingsStore store;
    PreviewWindowSettings preview;
    preview.placementStored = true;
    preview.placement.normalPosition = {100, 120, 400, 420};
    preview.squareSize = 30;
    SavePreviewSettings(store, BoardWindowMode::Preview, preview);
    SavePreviewSettings(store, BoardWindowMode::StoredPosition, PreviewWindowSettings{});

    const PreviewWindowSettings read = LoadPreviewSettings(store, BoardWindowMode::Preview);
    EXPECT_TRUE(read.placementStored);
    EXPECT_EQ(read.placement, preview.placement);
    EXPECT_EQ(read.squareSize, 30);
    // Saving default settings, whose placementStored is false, writes the text NULL as the
    // placement rather than removing the name.
    EXPECT_EQ(store.ReadString("SDlgPreview", "dlgDisplayNote Placement", ""), "NULL");
    EXPECT_FALSE(LoadPreviewSettings(store, BoardWindowMode::StoredPosition).placementStored);
    EXPECT_EQ(store.ReadInt("SDlgPreview", "dlgDisplay Size", 0), 30);

    // A placement no screen can show is as if none were stored.
    preview.placement.normalPosition = {-2147483647 - 1, 0, 2147483647, 300};
    SavePreviewSettings(store, BoardWindowMode::Preview, preview);
    EXPECT_FALSE(LoadPreviewSettings(store, BoardWindowMode::Preview).placementStored);
}

TEST(PreviewSettingsTest, AStepThatWouldLeaveTheLimitsIsRefused)
{
    struct Case {
        int size, delta, after;
    };
    // A step that lands exactly on a limit is taken, as 20 by -2 gives 18, but 19 by -2 would give
    // 17, so 19 stays.
    for (const Case& c : {Case{18, -2, 18}, Case{20, -2, 18}, Case{19, -2, 19}, Case{44, 2, 46}, Case{46, 2, 46},
                          Case{45, 2, 45}, Case{22, 2, 24}}) {
        SCOPED_TRACE(std::to_string(c.size) + " by " + std::to_string(c.delta));
        EXPECT_EQ(SteppedPreviewSize(c.size, c.delta), c.after);
    }
}

} // namespace
