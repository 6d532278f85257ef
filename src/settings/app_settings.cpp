/*
 * Moves the editor's configuration between a settings store and two structures: ReadFromINI and
 * WriteToINI handle the recent-file list and the "Settings" section, while LoadApplicationSettings
 * and SaveApplicationSettings handle the main window's "Application" section. Tables pair each
 * stored name with a member pointer, so one loop reads and another writes the same values in the
 * same order. SettingsIO wraps the store and turns switches, colours and binary records into text
 * and back. Each reader fills a fresh default object, keeps only stored values it accepts, clamps
 * ranges, and assigns the result to the caller's object last.
 */
#include "settings/app_settings.h"

#include "foundation/build_identity.h"
#include "settings/settings_store.h"
#include "platform/system_registry.h"

#include <algorithm>
#include <array>

namespace {

// SettingsIO keeps only a reference to its section name, so these strings have namespace lifetime;
// any section string handed to it must outlive the SettingsIO.
const std::string Section = SettingsSection;
const std::string AppSection = ApplicationSectionName;

// Reads and writes one section in the same order, so that the value list is
// written once. Each step names a value and the field it belongs to.
class SettingsIO {
public:
    // Both the store and the section string are held by reference and must outlive this object.
    SettingsIO(SettingsStore& store, const std::string& section) : store_(store), section_(section) {}

    std::string Text(const std::string& name, const std::string& fallback)
    {
        return store_.ReadString(section_, name, fallback);
    }
    void PutText(const std::string& name, const std::string& value) { store_.WriteString(section_, name, value); }
    int Int(const std::string& name, int fallback) { return store_.ReadInt(section_, name, fallback); }
    void PutInt(const std::string& name, int value) { store_.WriteInt(section_, name, value); }

    // The fallback is turned into text and parsed like a stored value, so an absent switch and a
    // stored one pass through the same SwitchFromText.
    bool Switch(const std::string& name, bool fallback)
    {
        return SwitchFromText(Text(name, SwitchText(fallback)));
    }
    void PutSwitch(const std::string& name, bool on) { PutText(name, SwitchText(on)); }

    // The fallback serves as the default text and is also handed to ColourFromText along with
    // whatever text was read.
    std::uint32_t Colour(const std::string& name, std::uint32_t fallback)
    {
        return ColourFromText(Text(name, ColourText(fallback)), fallback);
    }
    void PutColour(const std::string& name, std::uint32_t colour) { PutText(name, ColourText(colour)); }

    // The record's bytes, or none when it is not stored or too short to be one.
    std::optional<std::vector<std::uint8_t>> Record(const std::string& name, std::size_t size)
    {
        return RecordFromText(Text(name, std::string(NotStoredText)), size);
    }
    void PutRecord(const std::string& name, std::span<const std::uint8_t> bytes) { PutText(name, RecordText(bytes)); }

private:
    SettingsStore& store_;
    const std::string& section_;
};

// Pairs a stored name with the AppSettings member it fills; `settings.*value.field` selects that
// member for either reading or writing.
struct GeometryValue {
    const char* name;
    GeometryRecord AppSettings::*field;
};

const std::array<GeometryValue, 6> GeometryValues = {{
    {"DlgBM Dimensions", &AppSettings::dlgBMDimensions},
    {"DlgSearchComments", &AppSettings::dlgSearchComments},
    {"DlgExplorer Dimensions", &AppSettings::dlgExplorerDimensions},
    {"Folders Dimensions", &AppSettings::foldersDimensions},
    {"Results Dimensions", &AppSettings::resultsDimensions},
    {"Players List Dimensions", &AppSettings::playersListDimensions},
}};

struct ColourValue {
    const char* name;
    std::uint32_t AppSettings::*field;
};

// In the order of FirstRunColours.
const std::array<ColourValue, 13> ColourValues = {{
    {"Grid Colour", &AppSettings::gridColour},
    {"Border Colour", &AppSettings::borderColour},
    {"Arrow Colour", &AppSettings::arrowColour},
    {"Arrow2 Colour", &AppSettings::arrow2Colour},
    {"Arrow3 Colour", &AppSettings::arrow3Colour},
    {"Font Colour", &AppSettings::fontColour},
    {"Font Colour ( Moves )", &AppSettings::fontColourMoves},
    {"Font Colour ( High Move )", &AppSettings::fontColourHighMove},
    {"Font Colour ( Branch )", &AppSettings::fontColourBranch},
    {"Box Colour", &AppSettings::boxColour},
    {"Box Colour2", &AppSettings::boxColour2},
    {"Box Colour3", &AppSettings::boxColour3},
    {"Background Colour", &AppSettings::backgroundColour},
}};

struct SwitchValue {
    const char* name;
    bool AppSettings::*field;
};

// PGNLongAlgebraic is read here like the others, but ReadFromINI sets it to true right after this
// loop.
const std::array<SwitchValue, 14> OptionSwitches = {{
    {"Bad Continuation", &AppSettings::badContinuation},
    {"ShortNotation", &AppSettings::shortNotation},
    {"PGNLongAlgebraic", &AppSettings::pgnLongAlgebraic},
    {"OpenLast", &AppSettings::openLast},
    {"Do ClassicFileOpen", &AppSettings::classicFileOpen},
    {"Do UlmarBitmaps", &AppSettings::ulmarBitmaps},
    {"Do UlmarDoubleLine", &AppSettings::ulmarDoubleLine},
    {"ECOByTransposition", &AppSettings::ecoByTransposition},
    {"PGNExtensions", &AppSettings::pgnExtensions},
    {"ShowText", &AppSettings::showText},
    {"ShowBevel", &AppSettings::showBevel},
    {"ShowPlayers", &AppSettings::showPlayers},
    {"ShowFile", &AppSettings::showFile},
    {"AHLower", &AppSettings::ahLower},
}};

// Kept apart from OptionSwitches because "Option AH" is read and written between the two lists,
// and both functions keep that order.
const std::array<SwitchValue, 3> ArrowSwitches = {{
    {"ArrowLast", &AppSettings::arrowLast},
    {"ArrowNext", &AppSettings::arrowNext},
    {"ArrowVariations", &AppSettings::arrowVariations},
}};

struct FontValue {
    const char* name;
    FontSetting AppSettings::*field;
};

// Split from OtherFonts because the print header and footer texts sit between the two groups in
// the stored order.
const std::array<FontValue, 4> TreeFonts = {{
    {"LogFont", &AppSettings::treeFont},
    {"LogFont ( Moves )", &AppSettings::movesFont},
    {"LogFont ( High Move )", &AppSettings::highMoveFont},
    {"LogFont ( Branch )", &AppSettings::branchFont},
}};

const std::array<FontValue, 2> OtherFonts = {{
    {"LogFont ( Comment )", &AppSettings::commentFont},
    {"LogFont ( Border )", &AppSettings::borderFont},
}};

struct StringValue {
    const char* name;
    std::string AppSettings::*field;
};

const std::array<StringValue, 3> ViewerPaths = {{
    {"FileViewer", &AppSettings::fileViewer},
    {"PDFViewer", &AppSettings::pdfViewer},
    {"RTFEditor", &AppSettings::rtfEditor},
}};

// Each field is stored as a 4-byte int32, so six fields make a 24-byte record; a shorter stored
// record reads as absent.
constexpr std::size_t PGNExportFieldCount = 6;
constexpr std::size_t PGNExportRecordSize = 4 * PGNExportFieldCount;

// The record's numbers in their stored order; the format is stored as its number.
std::array<std::int32_t, PGNExportFieldCount> PGNExportNumbers(const PGNExportOptions& options)
{
    // This order is the byte layout: field i sits at offset 4*i, and UnpackPGNExport reads its
    // indices in the same order, so both must change together.
    return {options.variations, options.oneLine, options.symbols, options.preview,
            static_cast<std::int32_t>(options.format), options.extensions};
}

std::array<std::uint8_t, PGNExportRecordSize> PackPGNExport(const PGNExportOptions& options)
{
    // Zero-filled, then each number is written at offsets 0, 4, 8, 12, 16 and 20.
    std::array<std::uint8_t, PGNExportRecordSize> bytes{};
    std::size_t at = 0;
    for (const std::int32_t number : PGNExportNumbers(options)) {
        PutInt32(bytes, at, number);
        at += 4;
    }
    return bytes;
}

// A stored format that is none of the four reads as the first.
PGNExportOptions UnpackPGNExport(std::span<const std::uint8_t> bytes)
{
    // The caller passes only records that Record accepted for PGNExportRecordSize bytes, so each
    // read at 4*i up to offset 20 stays within the span.
    std::array<std::int32_t, PGNExportFieldCount> numbers{};
    for (std::size_t i = 0; i < PGNExportFieldCount; ++i)
        numbers[i] = GetInt32(bytes, 4 * i);
    return {numbers[0], numbers[1], numbers[2], numbers[3], ReadPGNExportFormat(numbers[4]), numbers[5]};
}

// Only a stored record replaces the default font record and sets stored; when absent, the default
// built in AppSettings stays and stored stays false.
void ReadFont(SettingsIO& io, const FontValue& value, AppSettings& settings)
{
    FontSetting& font = settings.*value.field;
    if (const auto bytes = io.Record(value.name, LogFontRecordSize)) {
        font.record = UnpackLogFont(bytes->data(), bytes->size());
        font.stored = true;
    }
}

void WriteFont(SettingsIO& io, const FontValue& value, const AppSettings& settings)
{
    // Written every time, so a default font record that was never stored becomes stored after the
    // first save.
    io.PutRecord(value.name, PackLogFont((settings.*value.field).record));
}

} // namespace

// Names match ColourValues entry for entry; the newer column is picked on Windows 10 or later, the
// older one otherwise.
const FirstRunPalette FirstRunColours[13] = {
    {"Grid Colour", "DFDFDF", "C0C0C0"},
    {"Border Colour", "800000", "400000"},
    {"Arrow Colour", "FFFFFF", "FFFFFF"},
    {"Arrow2 Colour", "800000", "400000"},
    {"Arrow3 Colour", "C7726B", "783029"},
    {"Font Colour", "800000", "80FFFF"},
    {"Font Colour ( Moves )", "800000", "400000"},
    {"Font Colour ( High Move )", "800000", "400000"},
    {"Font Colour ( Branch )", "FFFFFF", "80FFFF"},
    {"Box Colour", "DFDFDF", "C0C0C0"},
    {"Box Colour2", "800000", "400000"},
    {"Box Colour3", "FFFFFF", "FFFFFF"},
    {"Background Colour", "B1D6BC", "B1E0D7"},
};

// Only height, weight and face are set; every other field keeps the value LogFont's own
// initialisation gives it.
LogFont DefaultFontRecord(const std::string& face, int height, int weight)
{
    LogFont record;
    record.height = height;
    record.weight = weight;
    record.face = face;
    return record;
}

std::string AppSettings::DefaultPrintHeaderText() { return std::string(BuildName) + " v" + BuildVersion; }

void ReadFromINI(SettingsStore& store, AppSettings& settings)
{
    // Every value starts from its default, whatever the object held before.
    AppSettings read;
    // The section name must be one of the namespace strings, because SettingsIO holds only a
    // reference to it.
    SettingsIO io(store, Section);

    // The recent-file list goes straight to the store, outside the "Settings" section handled by
    // io.
    read.recentFiles.ReadList(store);

    for (const GeometryValue& value : GeometryValues) {
        GeometryRecord& record = read.*value.field;
        // Each geometry's stored flag is set to 1 or 0 here, and WriteToINI writes back only the
        // geometries that report IsStored.
        if (const auto bytes = io.Record(value.name, GeometryRecord::RecordSize)) {
            record = UnpackGeometry(*bytes);
            record.stored = 1;
        } else {
            record.stored = 0;
        }
    }

    // Only the first palette entry is checked: when "Grid Colour" is absent the whole palette is
    // written and then read back by the loop below, so those values replace the struct defaults.
    // When "Grid Colour" exists but, say, "Box Colour3" does not, that colour keeps its struct
    // default.
    if (io.Text(FirstRunColours[0].name, std::string(NotStoredText)) == NotStoredText) {
        for (const FirstRunPalette& colour : FirstRunColours)
            io.PutText(colour.name, IsWindows10OrLater() ? colour.newer : colour.older);
    }
    for (const ColourValue& value : ColourValues)
        read.*value.field = io.Colour(value.name, read.*value.field);

    // The stored count passes through ClampBackupFiles, and an absent one falls back to 120 before
    // clamping.
    read.backupFiles = ClampBackupFiles(io.Int("Backup Files", read.backupFiles));
    // Fills read.userColours in place from the text; the not-stored marker is what it receives
    // when the value is absent.
    UserColoursFromText(io.Text("User Colours", std::string(NotStoredText)), read.userColours);
    read.chessFontType = ReadChessFontType(io.Int("Chess Font Type", read.chessFontType));

    for (const FontValue& value : TreeFonts)
        ReadFont(io, value, read);
    read.printHeaderText = io.Text("PrintHeaderText", read.printHeaderText);
    read.printFooterText = io.Text("PrintFooterText", read.printFooterText);
    for (const FontValue& value : OtherFonts)
        ReadFont(io, value, read);

    read.gradedOption = ReadGradedOption(io.Int("Graded Option", read.gradedOption));
    io.Int("Format Option", 1); // kept by older versions; nothing uses it

    for (const SwitchValue& value : OptionSwitches)
        read.*value.field = io.Switch(value.name, read.*value.field);
    // Must follow the switch loop; otherwise the stored "PGNLongAlgebraic" value would win.
    read.pgnLongAlgebraic = true;
    read.optionAH = ReadCoordinatesOption(io.Int("Option AH", read.optionAH));
    for (const SwitchValue& value : ArrowSwitches)
        read.*value.field = io.Switch(value.name, read.*value.field);

    for (const StringValue& value : ViewerPaths)
        read.*value.field = io.Text(value.name, read.*value.field);
    // Whatever text is stored passes through CompletePieceInitials before it is kept.
    read.pieceInitials = CompletePieceInitials(io.Text("PieceInitials", read.pieceInitials));

    if (const auto bytes = io.Record("Print Options", PrintOptions::RecordSize))
        UnpackPrintOptions(*bytes, read.printOptions);
    // These corrections run whether or not a record was stored, so the default print options are
    // clamped as well, with each size capped at MaxPointSize.
    read.printOptions.RaiseNegativeSizes();
    read.printOptions.textSize = std::min(read.printOptions.textSize, PrintOptions::MaxPointSize);
    read.printOptions.squareSize = std::min(read.printOptions.squareSize, PrintOptions::MaxPointSize);
    if (const auto bytes = io.Record("PGN Export Options", PGNExportRecordSize))
        read.pgnExportOptions = UnpackPGNExport(*bytes);
    read.doModalFontSize = ClampDialogFontSize(io.Int("DoModal_FontSize", read.doModalFontSize));

    // The caller's object is replaced only here, after every value has been read and corrected.
    settings = std::move(read);
}

void WriteToINI(SettingsStore& store, const AppSettings& settings)
{
    SettingsIO io(store, Section);

    settings.recentFiles.WriteList(store);

    for (const GeometryValue& value : GeometryValues) {
        const GeometryRecord& record = settings.*value.field;
        // A geometry that was never stored stays absent from the store instead of being written
        // with default values.
        if (record.IsStored())
            io.PutRecord(value.name, PackGeometry(record));
    }
    for (const ColourValue& value : ColourValues)
        io.PutColour(value.name, settings.*value.field);

    io.PutInt("Backup Files", settings.backupFiles);
    io.PutText("User Colours", UserColoursText(settings.userColours));
    io.PutInt("Chess Font Type", settings.chessFontType);

    for (const FontValue& value : TreeFonts)
        WriteFont(io, value, settings);
    io.PutText("PrintHeaderText", settings.printHeaderText);
    io.PutText("PrintFooterText", settings.printFooterText);
    for (const FontValue& value : OtherFonts)
        WriteFont(io, value, settings);

    // "Format Option" is read but never written.
    io.PutInt("Graded Option", settings.gradedOption);

    for (const SwitchValue& value : OptionSwitches)
        io.PutSwitch(value.name, settings.*value.field);
    // Written between the two switch lists to match the reading order.
    io.PutInt("Option AH", settings.optionAH);
    for (const SwitchValue& value : ArrowSwitches)
        io.PutSwitch(value.name, settings.*value.field);

    for (const StringValue& value : ViewerPaths)
        io.PutText(value.name, settings.*value.field);
    io.PutText("PieceInitials", settings.pieceInitials);

    // Print and PGN export options are written every time, whether or not they were ever read from
    // the store.
    io.PutRecord("Print Options", PackPrintOptions(settings.printOptions));
    io.PutRecord("PGN Export Options", PackPGNExport(settings.pgnExportOptions));
    io.PutInt("DoModal_FontSize", settings.doModalFontSize);
}

void LoadApplicationSettings(SettingsStore& store, ApplicationSection& section)
{
    SettingsIO io(store, AppSection);
    ApplicationSection read;

    // All three rectangles share the same plausibility check; a stored rectangle that fails it is
    // dropped as if it were absent.
    auto plausible = [](const RectRecord& r) { return PlausibleWindowRect(r.left, r.top, r.right, r.bottom); };
    if (const auto bytes = io.Record("Window Placement", WindowPlacementRecord::RecordSize)) {
        const WindowPlacementRecord placement = UnpackWindowPlacement(*bytes);
        // The whole placement is accepted or rejected on its normal position alone; when rejected,
        // windowPlacementStored stays false.
        if (plausible(placement.normalPosition)) {
            read.windowPlacement = placement;
            read.windowPlacementStored = true;
        }
    }
    if (const auto bytes = io.Record("dlgComment Placement FEN", RectRecord::RecordSize)) {
        if (const RectRecord rect = UnpackRect(*bytes); plausible(rect)) {
            read.commentPlacementFEN = rect;
            read.commentPlacementFENStored = true;
        }
    }
    if (const auto bytes = io.Record("dlgComment Placement PGN", RectRecord::RecordSize)) {
        if (const RectRecord rect = UnpackRect(*bytes); plausible(rect)) {
            read.commentPlacementPGN = rect;
            read.commentPlacementPGNStored = true;
        }
    }
    // Ratios are stored in thousandths: the fallback 350 matches the 0.35 default, and 180 matches
    // 0.18. Both are clamped after conversion.
    read.verticalRatio = ClampSplitterRatio(RatioFromThousandths(io.Int("Display Width", 350)));
    read.horizontalRatio = ClampSplitterRatio(RatioFromThousandths(io.Int("Display Width HZ Post", 180)));
    read.squareSize = ClampSquareSize(io.Int("SizeCHS", read.squareSize));
    read.toolbar = io.Switch("Toolbar", true);
    read.navigationBar = io.Switch("NavigationBar", true);

    // The section is replaced only after every value has been read.
    section = read;
}

void SaveApplicationSettings(SettingsStore& store, const ApplicationSection& section)
{
    SettingsIO io(store, AppSection);

    io.PutSwitch("Toolbar", section.toolbar);
    io.PutSwitch("NavigationBar", section.navigationBar);
    // Written even when windowPlacementStored is false, so the default placement is saved; the two
    // comment rectangles are written only once stored.
    io.PutRecord("Window Placement", PackWindowPlacement(section.windowPlacement));
    if (section.commentPlacementFENStored)
        io.PutRecord("dlgComment Placement FEN", PackRect(section.commentPlacementFEN));
    if (section.commentPlacementPGNStored)
        io.PutRecord("dlgComment Placement PGN", PackRect(section.commentPlacementPGN));
    // Stored in the same thousandths unit that LoadApplicationSettings converts back.
    io.PutInt("Display Width", RatioToThousandths(section.verticalRatio));
    io.PutInt("Display Width HZ Post", RatioToThousandths(section.horizontalRatio));
    io.PutInt("SizeCHS", section.squareSize);
}
