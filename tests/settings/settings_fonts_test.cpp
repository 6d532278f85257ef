/*
 * Checks that CreateSettingFont builds a font from its stored record and colour through a
 * FontDevice, and that a failed build is reported and leaves the record in place. A stub device
 * stands in for the real one, and a recording reporter captures any message boxes.
 */
#include "settings/settings_fonts.h"
#include "graphics/font_attributes.h"
#include "graphics/font_device.h"
#include "support/qt_application.h"
#include "support/recording_reporter.h"

#include <gtest/gtest.h>

namespace {

// Makes every font except those of the face "Broken".
class StubFontDevice : public FontDevice {
public:
    std::optional<QFont> MakeFont(const LogFont& record) override
    {
        // Returning no font for this one face lets a test force the failure path on demand.
        if (record.face == "Broken")
            return std::nullopt;
        return QFont();
    }
    TextMetrics Metrics(const QFont&) override
    {
        TextMetrics metrics;
        // These fixed metrics are what the created font's LineHeight should report.
        metrics.height = 16;
        metrics.aveCharWidth = 7;
        return metrics;
    }
    int DpiX() const override { return 96; }
    int DpiY() const override { return 96; }
};

class SettingsFontsTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureQtApplication(); }

    StubFontDevice device;
    RecordingReporter reporter;
};

TEST_F(SettingsFontsTest, MakesTheFontWithItsColour)
{
    SFont_Attributes font;
    const FontSetting setting{DefaultFontRecord("Courier New", -12), false};
    EXPECT_TRUE(CreateSettingFont(font, setting, 0x800000, device, reporter));
    EXPECT_NE(font.Font(), nullptr);
    EXPECT_EQ(font.GetLogFont(), setting.record);
    EXPECT_EQ(font.Colour(), 0x800000u);
    // The line height comes from the device's Metrics, 16 here.
    EXPECT_EQ(font.LineHeight(), 16);
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(SettingsFontsTest, FailuresAreReportedAndReadingGoesOn)
{
    const struct {
        bool stored;
        const char* text;
    } cases[] = {{true, "Font creation failed (1)"}, {false, "Font creation failed (2)"}};
    for (const auto& c : cases) {
        RecordingReporter boxes;
        SFont_Attributes font;
        const FontSetting setting{DefaultFontRecord("Broken", -12), c.stored};
        EXPECT_FALSE(CreateSettingFont(font, setting, 0xFF0000, device, boxes));
        EXPECT_EQ(font.Font(), nullptr);
        // The record stays on the attributes even without a font, so saving writes it back
        // unchanged.
        EXPECT_EQ(font.GetLogFont(), setting.record) << "kept, to be written back";
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].caption, "");
        EXPECT_EQ(boxes.boxes[0].text, c.text);
    }
}

} // namespace
