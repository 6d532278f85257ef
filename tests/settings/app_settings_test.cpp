/*
 * Tests how AppSettings and ApplicationSection are read from and written to a SettingsStore, with
 * MemorySettingsStore holding the values in memory. RecordingStore logs each key it reads or
 * writes so that the exact order can be checked. ReadFrom wraps ReadFromINI around a default
 * AppSettings, and Stored reads one "Settings" value as text. The cases cover the first-run
 * palette, the defaults of an empty section and the clamping of hand-edited numbers. They also
 * cover binary records turned into text by RecordText, full round trips, and
 * LoadApplicationSettings and SaveApplicationSettings, whose pane ratios are stored as whole
 * thousandths.
 */
#include "foundation/build_identity.h"
#include "settings/app_settings.h"
#include "settings/settings_store.h"
#include "settings_samples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Keeps the order in which values are read and written.
class RecordingStore : public MemorySettingsStore {
public:
    // Each override adds "section/name" to its log and then delegates to MemorySettingsStore, so
    // the stored values behave exactly as in the base store.
    std::string ReadString(const std::string& section, const std::string& name, const std::string& fallback) override
    {
        reads.push_back(section + "/" + name);
        return MemorySettingsStore::ReadString(section, name, fallback);
    }
    int ReadInt(const std::string& section, const std::string& name, int fallback) override
    {
        reads.push_back(section + "/" + name);
        return MemorySettingsStore::ReadInt(section, name, fallback);
    }
    // Writes and removals share one log, because both change what the store holds.
    void WriteString(const std::string& section, const std::string& name, const std::string& value) override
    {
        writes.push_back(section + "/" + name);
        MemorySettingsStore::WriteString(section, name, value);
    }
    void WriteInt(const std::string& section, const std::string& name, int value) override
    {
        writes.push_back(section + "/" + name);
        MemorySettingsStore::WriteInt(section, name, value);
    }
    // Remove is logged as a write, so a test that expects no writes also proves that nothing was
    // removed.
    void Remove(const std::string& section, const std::string& name) override
    {
        writes.push_back(section + "/" + name);
        MemorySettingsStore::Remove(section, name);
    }

    // Keys read, in call order, including keys whose fallback was returned.
    Names reads;
    // Keys written or removed, in call order; a test clears this after its own setup writes.
    Names writes;
};

// The "Settings" values in the order of reading and writing.
const Names SettingsOrder = {
    "DlgBM Dimensions", "DlgSearchComments", "DlgExplorer Dimensions", "Folders Dimensions", "Results Dimensions",
    "Players List Dimensions", "Grid Colour", "Border Colour", "Arrow Colour", "Arrow2 Colour", "Arrow3 Colour",
    "Font Colour", "Font Colour ( Moves )", "Font Colour ( High Move )", "Font Colour ( Branch )", "Box Colour",
    "Box Colour2", "Box Colour3", "Background Colour", "Backup Files", "User Colours", "Chess Font Type", "LogFont",
    "LogFont ( Moves )", "LogFont ( High Move )", "LogFont ( Branch )", "PrintHeaderText", "PrintFooterText",
    "LogFont ( Comment )", "LogFont ( Border )", "Graded Option", "Format Option", "Bad Continuation",
    "ShortNotation", "PGNLongAlgebraic", "OpenLast", "Do ClassicFileOpen", "Do UlmarBitmaps", "Do UlmarDoubleLine",
    "ECOByTransposition", "PGNExtensions", "ShowText", "ShowBevel", "ShowPlayers", "ShowFile", "AHLower",
    "Option AH", "ArrowLast", "ArrowNext", "ArrowVariations", "FileViewer", "PDFViewer", "RTFEditor",
    "PieceInitials", "Print Options", "PGN Export Options", "DoModal_FontSize"};

// Builds the keys FileList/File1 to FileList/File15, which the order test expects before any
// "Settings" key on both reading and writing.
Names FileListNames()
{
    Names names;
    for (int i = 1; i <= 15; ++i)
        names.push_back("FileList/File" + std::to_string(i));
    return names;
}

// The AppSettings starts default-constructed, so any key that is absent or rejected leaves its
// member at the default that the other tests assert.
AppSettings ReadFrom(SettingsStore& store)
{
    AppSettings settings;
    ReadFromINI(store, settings);
    return settings;
}

// The fallback "<absent>" lets a check tell a missing key apart from a stored empty text.
std::string Stored(MemorySettingsStore& store, const std::string& name)
{
    return store.ReadString("Settings", name, "<absent>");
}

// An empty store has no Grid Colour, so reading writes each FirstRunColours entry's newer value
// into the store and uses those colours. A second start must then find the palette already stored
// and change nothing.
TEST(AppSettingsTest, FirstRunWritesThePaletteThenReadsItBack)
{
    MemorySettingsStore store;
    const AppSettings first = ReadFrom(store);
    for (const FirstRunPalette& colour : FirstRunColours)
        EXPECT_EQ(Stored(store, colour.name), colour.newer) << colour.name;
    EXPECT_EQ(first.gridColour, 0xDFDFDFu);
    EXPECT_EQ(first.arrow2Colour, 0x800000u);
    EXPECT_EQ(first.arrow3Colour, 0xC7726Bu);
    EXPECT_EQ(first.fontColourBranch, 0xFFFFFFu);
    EXPECT_EQ(first.boxColour2, 0x800000u);
    EXPECT_EQ(first.boxColour3, 0xFFFFFFu);
    EXPECT_EQ(first.backgroundColour, 0xB1D6BCu);

    // Written at exit and read at the next start, the palette stays as it was.
    WriteToINI(store, first);
    // The snapshot is taken after WriteToINI, so the final check proves that the second ReadFrom
    // added or changed no value.
    const auto before = store.Values();
    const AppSettings second = ReadFrom(store);
    // Comparing WrittenValues of both reads shows that every written value survives the
    // exit-and-restart cycle.
    EXPECT_EQ(WrittenValues(second), WrittenValues(first));
    for (const FirstRunPalette& colour : FirstRunColours)
        EXPECT_EQ(Stored(store, colour.name), colour.newer) << colour.name;
    EXPECT_EQ(store.Values(), before) << "a later start writes nothing";
}

// The presence of a stored Grid Colour alone turns the palette off: no palette key such as Border
// Colour is written, and colours not stored keep their plain defaults.
TEST(AppSettingsTest, NoPaletteOnceAGridColourIsStored)
{
    MemorySettingsStore store;
    store.WriteString("Settings", "Grid Colour", "C0C0C0");
    const AppSettings settings = ReadFrom(store);
    EXPECT_EQ(settings.gridColour, 0xC0C0C0u);
    EXPECT_EQ(settings.arrow2Colour, 0xFFFFFFu) << "the default, not the palette";
    EXPECT_EQ(settings.boxColour3, 0x000000u);
    EXPECT_FALSE(store.Has("Settings", "Border Colour"));

    // Even a stored text that is no colour counts as stored.
    MemorySettingsStore garbled;
    garbled.WriteString("Settings", "Grid Colour", "grey");
    // "grey" does not parse, so gridColour gets 0xDFDFDF. The key still counts as stored, so
    // Border Colour stays unwritten.
    EXPECT_EQ(ReadFrom(garbled).gridColour, 0xDFDFDFu);
    EXPECT_FALSE(garbled.Has("Settings", "Border Colour"));
}

// With nothing stored, every member takes its default; geometry records and fonts are additionally
// marked not stored.
TEST(AppSettingsTest, DefaultsOfAnEmptySection)
{
    MemorySettingsStore store;
    const AppSettings s = ReadFrom(store);
    EXPECT_FALSE(s.dlgBMDimensions.IsStored());
    EXPECT_FALSE(s.playersListDimensions.IsStored());
    EXPECT_EQ(s.backupFiles, 120);
    for (std::uint32_t colour : s.userColours)
        EXPECT_EQ(colour, 0xFFFFFFu);
    EXPECT_EQ(s.chessFontType, 3);
    EXPECT_EQ(s.treeFont.record, DefaultFontRecord("Courier New", -12));
    EXPECT_FALSE(s.treeFont.stored);
    EXPECT_EQ(s.commentFont.record, DefaultFontRecord("Microsoft Sans Serif", -12));
    EXPECT_EQ(s.borderFont.record, DefaultFontRecord("Arial", -15));
    // The header text default is the build name followed by " v18".
    EXPECT_EQ(s.printHeaderText, std::string(BuildName) + " v18");
    EXPECT_EQ(s.printFooterText, "Ulmar Game Editor");
    EXPECT_EQ(s.gradedOption, 3);
    EXPECT_TRUE(s.badContinuation);
    EXPECT_FALSE(s.shortNotation);
    EXPECT_TRUE(s.openLast);
    EXPECT_TRUE(s.ulmarDoubleLine);
    EXPECT_TRUE(s.showText && s.showPlayers && s.showFile && s.ahLower);
    EXPECT_FALSE(s.showBevel || s.arrowLast || s.arrowNext || s.arrowVariations);
    EXPECT_EQ(s.optionAH, 0);
    EXPECT_EQ(s.fileViewer, "");
    EXPECT_EQ(s.pieceInitials, "KQRBNP");
    EXPECT_EQ(s.printOptions, PrintOptions{});
    const auto pgn = s.pgnExportOptions;
    // OR-ing the five integer fields gives 0 only when each of them is 0.
    EXPECT_EQ(pgn.variations | pgn.oneLine | pgn.symbols | pgn.preview | pgn.extensions, 0)
        << "the export options default to all 0";
    EXPECT_EQ(pgn.format, PGNFormat::Short);
    EXPECT_EQ(s.doModalFontSize, 8);
}

TEST(AppSettingsTest, StoredValuesAreTakenWithinBounds)
{
    // Each case stores one text under one key and checks the member it feeds. The captureless
    // lambdas convert to plain function pointers, so the table needs no std::function. From the
    // cases: DoModal_FontSize is held to 7..12 and unparsable text gives 8. "ABC" keeps its
    // letters and completes to "ABCBNP", while seven letters fall back to "KQRBNP". A boolean
    // reads true only for exactly "YES". Option AH, Chess Font Type and Graded Option fall back to
    // 0, 3 and 3 when out of range.
    const struct {
        const char* name;
        const char* stored;
        void (*check)(const AppSettings&);
    } cases[] = {
        {"DoModal_FontSize", "20", [](const AppSettings& s) { EXPECT_EQ(s.doModalFontSize, 12); }},
        {"DoModal_FontSize", "3", [](const AppSettings& s) { EXPECT_EQ(s.doModalFontSize, 7); }},
        {"DoModal_FontSize", "ten", [](const AppSettings& s) { EXPECT_EQ(s.doModalFontSize, 8); }},
        {"Backup Files", "-3", [](const AppSettings& s) { EXPECT_EQ(s.backupFiles, 0); }},
        {"PieceInitials", "KQ", [](const AppSettings& s) { EXPECT_EQ(s.pieceInitials, "KQRBNP"); }},
        {"PieceInitials", "KQRBNPX", [](const AppSettings& s) { EXPECT_EQ(s.pieceInitials, "KQRBNP"); }},
        {"PieceInitials", "ABC", [](const AppSettings& s) { EXPECT_EQ(s.pieceInitials, "ABCBNP"); }},
        {"ShowText", "yes", [](const AppSettings& s) { EXPECT_FALSE(s.showText); }},
        {"ShowBevel", "Yes", [](const AppSettings& s) { EXPECT_FALSE(s.showBevel); }},
        {"ShowBevel", "YES", [](const AppSettings& s) { EXPECT_TRUE(s.showBevel); }},
        {"PGNLongAlgebraic", "NO", [](const AppSettings& s) { EXPECT_TRUE(s.pgnLongAlgebraic); }},
        {"Border Colour", "0000FF", [](const AppSettings& s) { EXPECT_EQ(s.borderColour, 0x0000FFu); }},
        {"Border Colour", "00FF", [](const AppSettings& s) { EXPECT_EQ(s.borderColour, 0x800000u); }},
        {"User Colours", "0000FF00FF",
         [](const AppSettings& s) {
             // Of "0000FF00FF", the first six hex digits make colour 0 = 0x0000FF. The four digits
             // left over form no whole colour, so colour 1 keeps its default 0xFFFFFF.
             EXPECT_EQ(s.userColours[0], 0x0000FFu);
             EXPECT_EQ(s.userColours[1], 0xFFFFFFu);
         }},
        {"Chess Font Type", "4", [](const AppSettings& s) { EXPECT_EQ(s.chessFontType, 4); }},
        {"Option AH", "1", [](const AppSettings& s) { EXPECT_EQ(s.optionAH, 1); }},
        // Numbers edited by hand: every one is taken within its range.
        {"Option AH", "-2147483648", [](const AppSettings& s) { EXPECT_EQ(s.optionAH, 0); }},
        {"Option AH", "65537", [](const AppSettings& s) { EXPECT_EQ(s.optionAH, 0); }},
        {"Chess Font Type", "-2147483648", [](const AppSettings& s) { EXPECT_EQ(s.chessFontType, 3); }},
        {"Chess Font Type", "65536", [](const AppSettings& s) { EXPECT_EQ(s.chessFontType, 3); }},
        {"Chess Font Type", "0", [](const AppSettings& s) { EXPECT_EQ(s.chessFontType, 0); }},
        {"Graded Option", "-2147483648", [](const AppSettings& s) { EXPECT_EQ(s.gradedOption, 3); }},
        {"Graded Option", "8", [](const AppSettings& s) { EXPECT_EQ(s.gradedOption, 3); }},
        {"Graded Option", "7", [](const AppSettings& s) { EXPECT_EQ(s.gradedOption, 7); }},
        {"Graded Option", "0", [](const AppSettings& s) { EXPECT_EQ(s.gradedOption, 0); }},
        {"DoModal_FontSize", "-2147483648", [](const AppSettings& s) { EXPECT_EQ(s.doModalFontSize, 7); }},
        {"Backup Files", "-2147483648", [](const AppSettings& s) { EXPECT_EQ(s.backupFiles, 0); }},
    };
    // Each case gets a fresh store, so no value leaks from one case into the next. SCOPED_TRACE
    // names the key and text in any failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.stored);
        MemorySettingsStore store;
        store.WriteString("Settings", "Grid Colour", "DFDFDF"); // no first-run palette
        store.WriteString("Settings", c.name, c.stored);
        c.check(ReadFrom(store));
    }
}

// PGNLongAlgebraic reads as on even when "NO" is stored (see the bounds table), so writing the
// settings back stores "YES".
TEST(AppSettingsTest, LongAlgebraicIsWrittenBackAsYes)
{
    MemorySettingsStore store;
    store.WriteString("Settings", "PGNLongAlgebraic", "NO");
    const AppSettings settings = ReadFrom(store);
    WriteToINI(store, settings);
    EXPECT_EQ(Stored(store, "PGNLongAlgebraic"), "YES");
}

// A geometry record read from a well-formed packed text is marked stored, and only stored records
// are written back. A short record or the text NULL leaves the record default and unwritten.
TEST(AppSettingsTest, GeometryRecordsKeepTheirStoredFlag)
{
    GeometryRecord record;
    record.window = {1, 2, 300, 400};
    record.stored = 0; // the reader marks it stored whatever the bytes say
    // A non-zero column width at index 12 checks that fields deep in the packed bytes survive the
    // text encoding.
    record.columnWidths[12] = 77;
    MemorySettingsStore store;
    store.WriteString("Settings", "DlgBM Dimensions", RecordText(PackGeometry(record)));
    // Forty bytes are too few for a packed GeometryRecord, so the whole value is ignored rather
    // than partly applied, as the equality with GeometryRecord{} below shows.
    store.WriteString("Settings", "Folders Dimensions", RecordText(std::vector<std::uint8_t>(40, 1)));
    // The literal text "NULL" is treated like an absent record.
    store.WriteString("Settings", "Results Dimensions", "NULL");

    AppSettings settings = ReadFrom(store);
    EXPECT_EQ(settings.dlgBMDimensions.stored, 1);
    EXPECT_EQ(settings.dlgBMDimensions.window, record.window);
    EXPECT_EQ(settings.dlgBMDimensions.columnWidths[12], 77);
    EXPECT_FALSE(settings.foldersDimensions.IsStored()) << "too short to be a record";
    EXPECT_EQ(settings.foldersDimensions, GeometryRecord{});
    EXPECT_FALSE(settings.resultsDimensions.IsStored());

    // Writing into a fresh store means Has sees only what WriteToINI itself wrote.
    MemorySettingsStore written;
    WriteToINI(written, settings);
    EXPECT_TRUE(written.Has("Settings", "DlgBM Dimensions"));
    EXPECT_FALSE(written.Has("Settings", "Folders Dimensions")) << "written only while stored";
    EXPECT_FALSE(written.Has("Settings", "Results Dimensions"));
}

// A packed LogFont with bold weight and italic set round-trips exactly and is marked stored.
// Twenty bytes are too short for a LogFont, so borderFont keeps its default "Arial", -15 record
// and stays unstored.
TEST(AppSettingsTest, FontRecords)
{
    LogFont font = DefaultFontRecord("DejaVu Sans Mono", -14, WeightBold);
    font.italic = 1;
    MemorySettingsStore store;
    store.WriteString("Settings", "LogFont ( Moves )", RecordText(PackLogFont(font)));
    store.WriteString("Settings", "LogFont ( Border )", RecordText(std::vector<std::uint8_t>(20, 0x41)));

    const AppSettings settings = ReadFrom(store);
    EXPECT_EQ(settings.movesFont.record, font);
    EXPECT_TRUE(settings.movesFont.stored);
    EXPECT_EQ(settings.borderFont.record, DefaultFontRecord("Arial", -15)) << "a short record keeps the default";
    EXPECT_FALSE(settings.borderFont.stored);

    // Every font is written, stored or not.
    MemorySettingsStore written;
    // Unlike geometry records, fonts are written whether stored or not. The unstored "LogFont" key
    // gets the "Courier New", -12 default record.
    WriteToINI(written, settings);
    EXPECT_EQ(Stored(written, "LogFont ( Moves )"), RecordText(PackLogFont(font)));
    EXPECT_EQ(Stored(written, "LogFont"), RecordText(PackLogFont(DefaultFontRecord("Courier New", -12))));
}

TEST(AppSettingsTest, PrintOptionsRecord)
{
    // unused0, textSize and squareSize are stored negative and read back as 0. noFilePrompt's -7
    // and the colour pass through unchanged, as checked after the second store.
    PrintOptions options;
    options.unused0 = -4;
    options.textSize = -10;
    options.squareSize = -1;
    options.noFilePrompt = -7; // not one of the three sizes: kept
    options.variationsColour = 0x00C000;
    MemorySettingsStore store;
    store.WriteString("Settings", "Print Options", RecordText(PackPrintOptions(options)));
    const AppSettings settings = ReadFrom(store);
    EXPECT_EQ(settings.printOptions.unused0, 0);
    EXPECT_EQ(settings.printOptions.textSize, 0);
    EXPECT_EQ(settings.printOptions.squareSize, 0);

    // Sizes beyond what the options dialog takes are brought down to its largest.
    PrintOptions huge;
    // textSize at the int32 maximum and squareSize 145 both read back as
    // PrintOptions::MaxPointSize.
    huge.textSize = 2147483647;
    huge.squareSize = 145;
    MemorySettingsStore hugeStore;
    hugeStore.WriteString("Settings", "Print Options", RecordText(PackPrintOptions(huge)));
    EXPECT_EQ(ReadFrom(hugeStore).printOptions.textSize, PrintOptions::MaxPointSize);
    EXPECT_EQ(ReadFrom(hugeStore).printOptions.squareSize, PrintOptions::MaxPointSize);
    // These two checks belong to the first store's settings; they are placed after the huge-size
    // case but test the values kept from it.
    EXPECT_EQ(settings.printOptions.noFilePrompt, -7);
    EXPECT_EQ(settings.printOptions.variationsColour, 0x00C000);

    MemorySettingsStore shortStore;
    // One hundred 0xFF bytes are too short for a packed PrintOptions, so every field keeps its
    // default instead of taking the 0xFF bytes.
    shortStore.WriteString("Settings", "Print Options", RecordText(std::vector<std::uint8_t>(100, 0xFF)));
    EXPECT_EQ(ReadFrom(shortStore).printOptions, PrintOptions{});
}

// PGN export options are written as a 24-byte record of six 32-bit fields in member order, one
// every four bytes.
TEST(AppSettingsTest, PGNExportOptionsRecordInFieldOrder)
{
    AppSettings settings;
    settings.pgnExportOptions = {1, 2, 3, 4, PGNFormat::LongColumned, 6};
    MemorySettingsStore store;
    WriteToINI(store, settings);
    // RecordFromText with a length of 24 returns nothing when the text does not decode to exactly
    // that record, which ASSERT_TRUE stops on.
    const auto bytes = RecordFromText(Stored(store, "PGN Export Options"), 24);
    ASSERT_TRUE(bytes);
    // LongColumned is stored as its number 3, so the fifth field at offset 16 holds 3, not the 5
    // that its position in the initializer might suggest.
    const int fields[] = {1, 2, 3, 4, 3, 6};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(GetInt32(*bytes, 4 * i), fields[i]);

    const auto back = ReadFrom(store).pgnExportOptions;
    EXPECT_EQ(back.variations, 1);
    EXPECT_EQ(back.format, PGNFormat::LongColumned);
    EXPECT_EQ(back.extensions, 6);
}

// The format is stored as its number and read back as the same format; a stored
// number that names none of the four reads as the first, the other fields as stored.
TEST(AppSettingsTest, PGNExportFormatKeepsItsStoredNumber)
{
    // Short, ShortColumned, Long and LongColumned map to 0 to 3 at offset 16, and each reads back
    // as the same format.
    const struct {
        PGNFormat format;
        std::int32_t number;
    } formats[] = {{PGNFormat::Short, 0}, {PGNFormat::ShortColumned, 1}, {PGNFormat::Long, 2},
                   {PGNFormat::LongColumned, 3}};
    for (const auto& c : formats) {
        SCOPED_TRACE(c.number);
        AppSettings settings;
        settings.pgnExportOptions.format = c.format;
        MemorySettingsStore store;
        WriteToINI(store, settings);
        const auto bytes = RecordFromText(Stored(store, "PGN Export Options"), 24);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(GetInt32(*bytes, 16), c.number);
        EXPECT_EQ(ReadFrom(store).pgnExportOptions.format, c.format);
    }
    // Numbers outside 0..3, including both int32 extremes, read as Short. The fields at offsets 0
    // and 20 still keep their stored 1, so a bad format does not discard the record.
    for (const std::int32_t stored : {4, 7, -1, -2147483647 - 1, 2147483647}) {
        SCOPED_TRACE(stored);
        std::vector<std::uint8_t> record(24, 0);
        PutInt32(record, 0, 1);
        PutInt32(record, 16, stored);
        PutInt32(record, 20, 1);
        MemorySettingsStore store;
        store.WriteString("Settings", "PGN Export Options", RecordText(record));
        const PGNExportOptions read = ReadFrom(store).pgnExportOptions;
        EXPECT_EQ(read.format, PGNFormat::Short);
        EXPECT_EQ(read.variations, 1);
        EXPECT_EQ(read.extensions, 1);
    }
}

// UnusualSettings must differ from the defaults in every written value, or a reader that ignored a
// key would still pass the round trip.
TEST(AppSettingsTest, EveryValueRoundTrips)
{
    const AppSettings unusual = UnusualSettings();
    const auto written = WrittenValues(unusual);
    const auto defaults = WrittenValues(AppSettings{});
    // The sample changes every value, so that the round trip checks them all.
    for (const auto& [key, value] : written) {
        // PGNLongAlgebraic is skipped because it always reads as on, so no sample value could
        // differ from the default. Keys that the defaults do not write are not compared.
        if (key.second != "PGNLongAlgebraic" && defaults.count(key)) {
            EXPECT_NE(defaults.at(key), value) << key.second;
        }
    }

    MemorySettingsStore store;
    WriteToINI(store, unusual);
    const AppSettings back = ReadFrom(store);
    EXPECT_EQ(WrittenValues(back), written);
    EXPECT_TRUE(back.commentFont.stored);
    // recentFiles entries are compared separately from WrittenValues.
    EXPECT_EQ(back.recentFiles.Entries(), unusual.recentFiles.Entries());
}

TEST(AppSettingsTest, ReadAndWrittenInOneOrder)
{
    RecordingStore store;
    // Storing Grid Colour first keeps the palette from writing. Clearing the write log then leaves
    // only writes made by ReadFromINI, which must be none.
    store.WriteString("Settings", "Grid Colour", "DFDFDF");
    store.writes.clear();
    AppSettings settings;
    ReadFromINI(store, settings);

    // The expected reads are the fifteen file-list keys, then each SettingsOrder key once, with
    // Grid Colour read twice.
    Names expectedReads = FileListNames();
    for (const std::string& name : SettingsOrder) {
        expectedReads.push_back("Settings/" + name);
        if (name == "Grid Colour")
            expectedReads.push_back("Settings/" + name); // the probe, then the colour
    }
    EXPECT_EQ(store.reads, expectedReads);
    EXPECT_TRUE(store.writes.empty());

    settings = UnusualSettings(); // every geometry record stored
    WriteToINI(store, settings);
    Names expectedWrites = FileListNames();
    for (const std::string& name : SettingsOrder) {
        // Format Option is read but never written, so it is the only SettingsOrder key left out of
        // the expected writes.
        if (name != "Format Option")
            expectedWrites.push_back("Settings/" + name);
    }
    EXPECT_EQ(store.writes, expectedWrites);
}

TEST(ApplicationSectionTest, DefaultsOfAnEmptySection)
{
    MemorySettingsStore store;
    ApplicationSection section;
    // Setting 30 beforehand shows that loading replaces the square size with the default, rather
    // than keeping what the caller held.
    section.squareSize = 30;
    LoadApplicationSettings(store, section);
    EXPECT_FALSE(section.windowPlacementStored);
    EXPECT_FALSE(section.commentPlacementFENStored);
    EXPECT_FALSE(section.commentPlacementPGNStored);
    EXPECT_DOUBLE_EQ(section.verticalRatio, 0.35);
    EXPECT_DOUBLE_EQ(section.horizontalRatio, 0.18);
    EXPECT_EQ(section.squareSize, 42);
    EXPECT_TRUE(section.toolbar);
    EXPECT_TRUE(section.navigationBar);
}

TEST(ApplicationSectionTest, StoredNumbersAreKeptInBounds)
{
    // Ratios are stored as thousandths and held within 1/6 to 5/6. For example, 350 reads as 0.35,
    // 166 (0.166, below 1/6) becomes 1/6, and 167 is kept as 0.167. SizeCHS is held within 22 to
    // 74, and unparsable text keeps 42.
    const struct {
        const char* name;
        const char* stored;
        double vertical, horizontal;
        int square;
    } cases[] = {
        {"Display Width", "350", 0.35, 0.18, 42},
        // The board keeps at least a sixth of the width.
        {"Display Width", "2000", 5.0 / 6.0, 0.18, 42},
        {"Display Width", "-1", 5.0 / 6.0, 0.18, 42}, // an unsigned number far beyond 1
        {"Display Width", "-2147483648", 5.0 / 6.0, 0.18, 42},
        {"Display Width", "833", 0.833, 0.18, 42},
        {"Display Width HZ Post", "-2147483648", 0.35, 5.0 / 6.0, 42},
        {"SizeCHS", "-2147483648", 0.35, 0.18, 22},
        {"SizeCHS", "2147483647", 0.35, 0.18, 74},
        // The panes right of the bar keep at least a sixth too: they never start shut.
        {"Display Width", "0", 1.0 / 6.0, 0.18, 42},
        {"Display Width", "166", 1.0 / 6.0, 0.18, 42},
        {"Display Width", "167", 0.167, 0.18, 42},
        {"Display Width HZ Post", "0", 0.35, 1.0 / 6.0, 42},
        {"Display Width HZ Post", "10", 0.35, 1.0 / 6.0, 42},
        {"Display Width HZ Post", "900", 0.35, 5.0 / 6.0, 42},
        {"Display Width HZ Post", "500", 0.35, 0.5, 42},
        {"SizeCHS", "-1", 0.35, 0.18, 24},
        {"SizeCHS", "43", 0.35, 0.18, 42},
        {"SizeCHS", "8", 0.35, 0.18, 22},
        {"SizeCHS", "1000", 0.35, 0.18, 74},
        {"SizeCHS", "big", 0.35, 0.18, 42},
    };
    // Only one key is stored per case, so the other two expected values are the defaults.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.stored);
        MemorySettingsStore store;
        store.WriteString("Application", c.name, c.stored);
        ApplicationSection section;
        LoadApplicationSettings(store, section);
        EXPECT_DOUBLE_EQ(section.verticalRatio, c.vertical);
        EXPECT_DOUBLE_EQ(section.horizontalRatio, c.horizontal);
        EXPECT_EQ(section.squareSize, c.square);
    }
}

// A saved section loads back with its placements, ratios, square size and bar switches. A comment
// placement not marked stored is not written.
TEST(ApplicationSectionTest, SavedAndLoadedBack)
{
    ApplicationSection section;
    section.windowPlacement.showCmd = ShowMaximized;
    section.windowPlacement.normalPosition = {80, 50, 720, 500};
    section.commentPlacementFEN = {5, 6, 405, 306};
    section.commentPlacementFENStored = true;
    section.commentPlacementPGN = {9, 9, 99, 99}; // not stored: not written
    section.verticalRatio = 0.3456;
    section.horizontalRatio = 0.25;
    section.squareSize = 56;
    section.toolbar = false;
    section.navigationBar = false;

    MemorySettingsStore store;
    SaveApplicationSettings(store, section);
    // 0.3456 is written as 345 whole thousandths, dropping the last digit, which is why it loads
    // back as 0.345.
    EXPECT_EQ(store.ReadInt("Application", "Display Width", 0), 345);
    EXPECT_EQ(store.ReadInt("Application", "Display Width HZ Post", 0), 250);
    // Hidden bars are written as the text "NO".
    EXPECT_EQ(store.ReadString("Application", "NavigationBar", ""), "NO");
    EXPECT_EQ(store.ReadString("Application", "Toolbar", ""), "NO");
    EXPECT_FALSE(store.Has("Application", "dlgComment Placement PGN"));

    ApplicationSection back;
    LoadApplicationSettings(store, back);
    EXPECT_TRUE(back.windowPlacementStored);
    EXPECT_EQ(back.windowPlacement, section.windowPlacement);
    EXPECT_TRUE(back.commentPlacementFENStored);
    EXPECT_EQ(back.commentPlacementFEN, section.commentPlacementFEN);
    EXPECT_FALSE(back.commentPlacementPGNStored);
    EXPECT_DOUBLE_EQ(back.verticalRatio, 0.345);
    EXPECT_DOUBLE_EQ(back.horizontalRatio, 0.25);
    EXPECT_EQ(back.squareSize, 56);
    EXPECT_FALSE(back.toolbar);
    EXPECT_FALSE(back.navigationBar) << "the hidden navigation bar stays hidden";

    // The window placement is written at every exit, stored before or not.
    MemorySettingsStore fresh;
    // Even a default section, whose placement was never stored, writes Window Placement.
    SaveApplicationSettings(fresh, ApplicationSection{});
    EXPECT_TRUE(fresh.Has("Application", "Window Placement"));
}

// Thirty bytes are too short for a window placement record, so it stays default and unstored; the
// text NULL likewise leaves the FEN placement unstored.
TEST(ApplicationSectionTest, ShortPlacementIsNotStored)
{
    MemorySettingsStore store;
    store.WriteString("Application", "Window Placement", RecordText(std::vector<std::uint8_t>(30, 7)));
    store.WriteString("Application", "dlgComment Placement FEN", "NULL");
    ApplicationSection section;
    LoadApplicationSettings(store, section);
    EXPECT_FALSE(section.windowPlacementStored);
    EXPECT_EQ(section.windowPlacement, WindowPlacementRecord{});
    EXPECT_FALSE(section.commentPlacementFENStored);
}

// Rectangles edited by hand: one that no screen can show, or whose size is not
// positive, is as if none were stored.
TEST(ApplicationSectionTest, ImplausibleRectanglesAreNotStored)
{
    // low and high are the int32 extremes. A rectangle reaching them, or with zero or negative
    // width or height, is rejected. Negative coordinates alone are accepted, as {-1200, -10, -200,
    // 700} shows.
    const std::int32_t low = -2147483647 - 1, high = 2147483647;
    const struct {
        RectRecord rect;
        bool taken;
    } cases[] = {
        {{80, 50, 720, 500}, true},  {{-1200, -10, -200, 700}, true}, {{low, low, high, high}, false},
        {{0, 0, high, 600}, false},  {{100, 100, 100, 400}, false},   {{300, 300, 200, 400}, false},
        {{low, 0, 800, 600}, false}, {{0, 0, 800, low}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
                                        << c.rect.bottom);
        // The same rectangle goes into all three placements, so each must be accepted or rejected
        // alike by loading.
        ApplicationSection written;
        written.windowPlacement.normalPosition = c.rect;
        written.commentPlacementFEN = c.rect;
        written.commentPlacementFENStored = true;
        written.commentPlacementPGN = c.rect;
        written.commentPlacementPGNStored = true;
        MemorySettingsStore store;
        SaveApplicationSettings(store, written);
        ApplicationSection section;
        LoadApplicationSettings(store, section);
        EXPECT_EQ(section.windowPlacementStored, c.taken);
        EXPECT_EQ(section.commentPlacementFENStored, c.taken);
        EXPECT_EQ(section.commentPlacementPGNStored, c.taken);
        // Once taken, the PGN placement's rectangle is also compared to confirm that it is kept as
        // written.
        if (c.taken) {
            EXPECT_EQ(section.commentPlacementPGN, c.rect);
        }
    }
}

} // namespace
