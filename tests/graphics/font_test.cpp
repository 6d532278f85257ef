/*
 * Tests the 60-byte font record and the classes built on it. PackLogFont and UnpackLogFont convert
 * between LogFont and the byte layout, with a base64 form on top. SFont_Attributes makes fonts
 * through a FontDevice and keeps the record together with the measured widths and line height. The
 * pane defaults, SFontDetails with its labels and archive strings, and the list of installed
 * families are checked last. FakeDevice stands in for a screen or printer: it logs every record
 * asked for, can be told to fail, and answers metrics by family name at a chosen resolution.
 */
#include "graphics/font_attributes.h"
#include "graphics/font_details.h"
#include "graphics/font_record.h"
#include "graphics/pane_fonts.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

LogFont SampleRecord()
{
    LogFont record;
    record.height = -12;
    record.width = 7;
    record.escapement = 900;
    record.orientation = -900;
    record.weight = 700;
    record.italic = 1;
    record.underline = 1;
    record.strikeOut = 0;
    record.charSet = 2;
    record.outPrecision = 3;
    record.clipPrecision = 2;
    record.quality = 4;
    record.pitchAndFamily = 0x31;
    record.face = "Courier New";
    return record;
}

TEST(LogFontTest, RecordLayoutIsLittleEndianFieldByField)
{
    const LogFontRecord bytes = PackLogFont(SampleRecord());
    // The first 28 bytes hold the numeric fields and the face fills the last 32, bytes 28 to 59;
    // the sample's 11-character face leaves 21 zero bytes.
    ASSERT_EQ(bytes.size(), 60u);
    const std::uint8_t head[] = {0xF4, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0, 0x84, 3, 0, 0, 0x7C, 0xFC, 0xFF, 0xFF,
                                 0xBC, 2,    0,    0,    1, 1, 0, 2, 3,    2, 4, 0x31};
    for (std::size_t i = 0; i < sizeof head; ++i)
        EXPECT_EQ(bytes[i], head[i]) << i;
    EXPECT_EQ(std::string(bytes.begin() + 28, bytes.begin() + 39), "Courier New");
    for (std::size_t i = 39; i < 60; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
}

TEST(LogFontTest, RoundTrips)
{
    // Besides the sample and a default record, one case takes the largest int height, a negative
    // weight and a 31-character face, the longest face the 32-byte field holds next to its
    // terminator.
    const LogFont cases[] = {SampleRecord(), LogFont{}, [] {
                                 LogFont r;
                                 r.height = 2147483647;
                                 r.weight = -1;
                                 r.face = std::string(31, 'x');
                                 return r;
                             }()};
    for (const LogFont& record : cases) {
        const LogFontRecord bytes = PackLogFont(record);
        EXPECT_EQ(UnpackLogFont(bytes.data(), bytes.size()), record);
        EXPECT_EQ(LogFontFromBase64(LogFontToBase64(record)), record);
    }
}

TEST(LogFontTest, FaceIsAlwaysTerminatedAndShortRecordsReadAsZeros)
{
    LogFont longFace;
    // A 40-character face is cut to 31 characters, and byte 59 stays zero.
    longFace.face = std::string(40, 'F');
    const LogFontRecord bytes = PackLogFont(longFace);
    EXPECT_EQ(bytes[59], 0);
    EXPECT_EQ(UnpackLogFont(bytes.data(), bytes.size()).face, std::string(31, 'F'));

    // A face field with no zero byte at all is still read as 31 characters.
    LogFontRecord unterminated{};
    for (std::size_t i = 28; i < 60; ++i)
        unterminated[i] = 'Z';
    EXPECT_EQ(UnpackLogFont(unterminated.data(), unterminated.size()).face, std::string(31, 'Z'));

    const LogFontRecord full = PackLogFont(SampleRecord());
    // Only the first 18 bytes are given. The four 4-byte fields before weight arrive whole, weight
    // loses its upper two bytes, and everything from italic at byte 20 on reads as zero, the face
    // included.
    const LogFont shortRecord = UnpackLogFont(full.data(), 18);
    EXPECT_EQ(shortRecord.height, -12);
    EXPECT_EQ(shortRecord.orientation, -900);
    EXPECT_EQ(shortRecord.weight, 0x2BC & 0xFFFF);
    EXPECT_EQ(shortRecord.italic, 0);
    EXPECT_EQ(shortRecord.face, "");
    // A decoded record of three bytes fills only the low three bytes of height, least significant
    // first.
    EXPECT_EQ(LogFontFromBase64("AQID").height, 0x030201);
}

// Fonts made on a device that reports what the test says.
class FakeDevice : public FontDevice {
public:
    // Each request is logged in made before failing is checked, so tests can count calls even when
    // creation fails.
    std::optional<QFont> MakeFont(const LogFont& record) override
    {
        made.push_back(record);
        if (failing)
            return std::nullopt;
        QFont font;
        font.setFamily(QString::fromStdString(record.face));
        return font;
    }
    TextMetrics Metrics(const QFont& font) override
    {
        // Metrics are looked up by the family the font was given; an unknown family gets default
        // metrics.
        const auto found = metrics.find(font.family().toStdString());
        return found == metrics.end() ? TextMetrics{} : found->second;
    }
    int DpiX() const override { return dpiX; }
    int DpiY() const override { return dpiY; }

    std::map<std::string, TextMetrics> metrics;
    std::vector<LogFont> made;
    bool failing = false;
    int dpiX = 96, dpiY = 96;
};

TextMetrics Metrics(int height, int externalLeading, int average, bool variable)
{
    TextMetrics m;
    m.height = height;
    m.externalLeading = externalLeading;
    m.aveCharWidth = average;
    // false leaves pitchAndFamily at 0, which the Fixed case below treats as fixed pitch.
    m.pitchAndFamily = variable ? MetricsVariablePitch : 0;
    return m;
}

TEST(FontAttributesTest, MetricsFromTheDevice)
{
    FakeDevice device;
    device.metrics["Fixed"] = Metrics(16, 3, 7, false);
    device.metrics["Variable"] = Metrics(15, 4, 7, true);
    device.metrics["Wide"] = Metrics(20, 0, 9, true);

    // Wide has variable pitch: 9 × 3/2 = 13.5 gives a cell width of 13, and 20 + 0/4 gives a line
    // height of 20.
    const struct {
        const char* face;
        int cell, average, line;
    } cases[] = {
        {"Fixed", 7, 7, 16},     // 16 + 3/4 truncated
        {"Variable", 10, 7, 16}, // 3/2 of 7 truncated; 15 + 1
        {"Wide", 13, 9, 20},
    };
    for (const auto& c : cases) {
        SFont_Attributes font;
        // The same request, height -12, weight 400, upright, is made for each face, so only the
        // fake metrics differ.
        ASSERT_TRUE(font.CreateFont(device, c.face, -12, 400, false));
        EXPECT_EQ(font.CellWidth(), c.cell) << c.face;
        EXPECT_EQ(font.AverageWidth(), c.average) << c.face;
        EXPECT_EQ(font.LineHeight(), c.line) << c.face;
        ASSERT_NE(font.Font(), nullptr);
    }
}

TEST(FontAttributesTest, CreateFontKeepsAPlainRecord)
{
    FakeDevice device;
    SFont_Attributes font;
    // The record keeps only height, weight, italic and face; every other field stays at its
    // default.
    ASSERT_TRUE(font.CreateFont(device, "Arial", -15, 700, true));
    LogFont expected;
    expected.height = -15;
    expected.weight = 700;
    expected.italic = 1;
    expected.face = "Arial";
    EXPECT_EQ(font.GetLogFont(), expected);

    // A rotated font sets escapement and orientation to the same angle.
    ASSERT_TRUE(font.CreateRotatedFont(device, "Arial", -15, 400, false, 450));
    EXPECT_EQ(font.GetLogFont().escapement, 450);
    EXPECT_EQ(font.GetLogFont().orientation, 450);
}

TEST(FontAttributesTest, FailureLeavesRecordAndMetricsAndNoFont)
{
    FakeDevice device;
    device.metrics["Fixed"] = Metrics(16, 3, 7, false);
    SFont_Attributes font;
    ASSERT_TRUE(font.CreateFont(device, "Fixed", -12, 400, false));
    // After one good font, a failing device leaves no font but keeps the last good record and
    // metrics. Recreate also fails while the device still fails.
    device.failing = true;
    EXPECT_FALSE(font.CreateFont(device, "Other", -20, 700, true));
    EXPECT_EQ(font.Font(), nullptr);
    EXPECT_EQ(font.GetLogFont().face, "Fixed");
    EXPECT_EQ(font.LineHeight(), 16);
    EXPECT_FALSE(font.Recreate(device));
}

TEST(FontAttributesTest, RecreateUsesTheStoredRecord)
{
    FakeDevice device;
    device.metrics["Stored"] = Metrics(18, 0, 8, true);
    SFont_Attributes font;
    LogFont record = SampleRecord();
    record.face = "Stored";
    font.SetLogFont(record);
    // Recreate passes the stored record to the device unchanged. The cell width of 12 is 8 × 3/2
    // for variable pitch.
    ASSERT_TRUE(font.Recreate(device));
    EXPECT_EQ(device.made.back(), record);
    EXPECT_EQ(font.CellWidth(), 12);
    EXPECT_EQ(font.GetLogFont(), record);
}

TEST(FontAttributesTest, ScaledFontFollowsTheResolutions)
{
    FakeDevice display, printer;
    printer.dpiX = 300;
    printer.dpiY = 600;
    SFont_Attributes source;
    LogFont record = SampleRecord();
    record.height = -10;
    record.width = 4;
    record.weight = 400;
    record.italic = 0;
    source.SetLogFont(record);

    SFont_Attributes scaled;
    // The printer has 300 by 600 dots per inch against the display's 96, so height scales by
    // 600/96 = 6.25 and width by 300/96 = 3.125. The true flags give bold and italic, though the
    // source has neither.
    scaled.CreateScaledFont(printer, &source, true, true, false, 3.0, display);
    EXPECT_EQ(scaled.GetLogFont().height, -62); // -10 x 6.25
    EXPECT_EQ(scaled.GetLogFont().width, 12);   // 4 x 3.125
    EXPECT_EQ(scaled.GetLogFont().weight, 700);
    EXPECT_EQ(scaled.GetLogFont().italic, 1);

    // -31 matches -10 × 6.25 × 0.5 = -31.25 taken toward zero. With the first two flags false, the
    // source's weight of 400 is kept.
    scaled.CreateScaledFont(printer, &source, false, false, true, 0.5, display);
    EXPECT_EQ(scaled.GetLogFont().height, -31);
    EXPECT_EQ(scaled.GetLogFont().weight, 400);

    // With no source, the printer is asked for nothing.
    const std::size_t made = printer.made.size();
    scaled.CreateScaledFont(printer, nullptr, true, true, true, 2, display);
    EXPECT_EQ(printer.made.size(), made) << "nothing without a source";
}

TEST(FontAttributesTest, MissingFacesGiveWayToInstalledFacesOfTheSameKind)
{
    QtFontDevice screen;
    // Every default pane font is made on the real screen. Its record keeps the table's face and
    // height even when that face is missing, and the font actually used must be of the same kind,
    // with fixed pitch only for the one monospace face.
    for (int which = 0; which < PaneFontCount; ++which) {
        SFont_Attributes font;
        ASSERT_TRUE(CreateDefaultPaneFont(font, screen, PaneFont(which)));
        const PaneFontDefault& row = PaneFontDefaults[std::size_t(which)];
        SCOPED_TRACE(row.setting);
        EXPECT_EQ(font.GetLogFont().face, row.face);
        EXPECT_EQ(font.GetLogFont().height, row.height);
        const QFontInfo info(*font.Font());
        EXPECT_EQ(info.pixelSize(), -row.height);
        const bool monospace = std::string(row.face) == "Courier New";
        EXPECT_EQ(info.fixedPitch(), monospace) << info.family().toStdString();
        // Cell width equals average width only for fixed pitch, as in the fake metrics above.
        EXPECT_EQ(font.CellWidth() == font.AverageWidth(), monospace) << info.family().toStdString();
        EXPECT_GT(font.LineHeight(), 0);
    }
}

TEST(FontAttributesTest, UnknownFaceStillMakesAFont)
{
    QtFontDevice screen;
    SFont_Attributes font;
    LogFont record;
    record.height = 16;
    record.face = "No Such Face Anywhere";
    font.SetLogFont(record);
    ASSERT_TRUE(font.Recreate(screen));
    EXPECT_NE(font.Font(), nullptr);
    // With a positive height, the measured cell height must be within 1 pixel of 16.
    EXPECT_NEAR(font.Metrics().height, 16, 1) << "a positive height is the cell height";

    // The pitch and family bits choose the style hint used when the face is missing.
    record.pitchAndFamily = FixedPitch | FamilyModern;
    EXPECT_EQ(StyleHintOf(record), QFont::Monospace);
    record.pitchAndFamily = FamilyRoman;
    EXPECT_EQ(StyleHintOf(record), QFont::Serif);
}

TEST(PaneFontsTest, SixFontsInTheirOrder)
{
    // Entries are looked up by the PaneFont constants, so any change in the table's order fails
    // here.
    EXPECT_STREQ(PaneFontDefaults[PaneFontTree].setting, "LogFont");
    EXPECT_STREQ(PaneFontDefaults[PaneFontComment].face, "Microsoft Sans Serif");
    EXPECT_EQ(PaneFontDefaults[PaneFontBorder].height, -15);
    EXPECT_STREQ(PaneFontDefaults[PaneFontBorder].face, "Arial");
    EXPECT_STREQ(PaneFontDefaults[PaneFontMoves].colourSetting, "Font Colour ( Moves )");
    EXPECT_EQ(PaneFontDefaults[PaneFontMoves].colour, 0x800000u);
    EXPECT_STREQ(PaneFontDefaults[PaneFontHighMove].setting, "LogFont ( High Move )");
    EXPECT_EQ(PaneFontDefaults[PaneFontBranch].colour, 0xFF8080u);
    EXPECT_EQ(PaneFontDefaults[PaneFontComment].colourSetting, nullptr);
}

TEST(FontDetailsTest, ConversionsLabelsAndArchive)
{
    LogFont record;
    record.height = 10;
    record.weight = 700;
    record.italic = 1;
    record.face = "Serif";
    // The size comes from height 10, and bold comes from weight 700.
    const SFontDetails details(record);
    EXPECT_EQ(details.size, 10);
    EXPECT_EQ(details.bold, 1);
    EXPECT_EQ(details.ShortLabel(), "Serif  + BI  ( 10 )  ");
    EXPECT_EQ(details.LongLabel(), "Serif ( 10 ), bold, italic");
    SFontDetails plain;
    plain.face = "Mono";
    plain.size = 9;
    EXPECT_EQ(plain.ShortLabel(), "Mono  ( 9 )  ");
    EXPECT_EQ(plain.LongLabel(), "Mono ( 9 )");

    // With true, the record comes back with escapement 900.
    const LogFont back = details.ToLogFont(true);
    EXPECT_EQ(back.height, 10);
    EXPECT_EQ(back.escapement, 900);
    EXPECT_EQ(back.weight, 700);
    EXPECT_EQ(back.pitchAndFamily, 16);
    EXPECT_EQ(details.ToLogFontForDevice(false, 72, 300).height, 42); // 41.67 rounded
    // Equal resolutions keep the size unchanged.
    EXPECT_EQ(details.ToLogFontForDevice(false, 96, 96).height, 10);

    std::string archive;
    details.Store(archive);
    plain.Store(archive);
    // Each text is stored with a length byte before it, so Serif starts with 5.
    EXPECT_EQ(archive.substr(0, 6), std::string("\x05Serif", 6));
    std::size_t position = 0;
    SFontDetails first, second;
    ASSERT_TRUE(first.Load(archive, position));
    ASSERT_TRUE(second.Load(archive, position));
    EXPECT_EQ(position, archive.size());
    EXPECT_FALSE(first.Differs(details));
    EXPECT_FALSE(second.Differs(plain));
    EXPECT_TRUE(first.Differs(plain));
    // Load fails at the end of the archive.
    EXPECT_FALSE(first.Load(archive, position)) << "nothing left";

    // Cut after 8 bytes, the first entry is incomplete, and the failed Load leaves position where
    // it was.
    std::string cut = archive.substr(0, 8);
    position = 0;
    EXPECT_FALSE(first.Load(cut, position));
    EXPECT_EQ(position, 0u);
}

TEST(FontDetailsTest, LongTextsInTheArchive)
{
    // The lengths lie on each side of 255 and past 65535, and each must read back whole and end
    // exactly at the archive's end.
    for (std::size_t length : {0u, 254u, 255u, 300u, 70000u}) {
        std::string archive;
        const std::string text(length, 'q');
        StoreArchiveString(archive, text);
        std::size_t position = 0;
        std::string back;
        ASSERT_TRUE(LoadArchiveString(archive, position, back)) << length;
        EXPECT_EQ(back, text);
        EXPECT_EQ(position, archive.size());
    }
}

TEST(FontNameListTest, ListsInstalledFamilies)
{
    const SFontNameList list;
    EXPECT_TRUE(list.Contains(QStringLiteral("DejaVu Sans")));
    // Names compare exactly, case included, and no listed family begins with '@'.
    EXPECT_FALSE(list.Contains(QStringLiteral("dejavu sans"))) << "exact comparison";
    for (const QString& name : list.Names())
        EXPECT_FALSE(name.startsWith(QLatin1Char('@')));
}

} // namespace
