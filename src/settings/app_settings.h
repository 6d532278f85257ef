#pragma once

#include "settings/recent_files.h"
#include "settings/settings_codecs.h"
#include "settings/settings_records.h"
#include "gamefile/print_options.h"
#include "graphics/font_record.h"
#include "notation/pgn_writer.h"

#include <cstdint>
#include <string>

class SettingsStore;

inline constexpr const char* SettingsSection = "Settings";
inline constexpr const char* ApplicationSectionName = "Application";

// One text font setting: its record, and whether the record came from the
// settings (a failure to make it is then reported as such).
struct FontSetting {
    LogFont record;
    bool stored = false;
};

// A font record of the face, height and weight; everything else 0.
LogFont DefaultFontRecord(const std::string& face, int height, int weight = WeightNormal);

// The editor's configuration between start and exit: the recent-file list and
// every value of the "Settings" section, with the defaults of an absent value.
// Colours have red in the low byte.
struct AppSettings {
    RecentFileList recentFiles;

    GeometryRecord dlgBMDimensions;
    GeometryRecord dlgSearchComments;
    GeometryRecord dlgExplorerDimensions; // no dialog uses it; kept as stored
    GeometryRecord foldersDimensions;
    GeometryRecord resultsDimensions;
    GeometryRecord playersListDimensions;

    std::uint32_t gridColour = 0xDFDFDF;
    std::uint32_t borderColour = 0x800000;
    std::uint32_t arrowColour = 0xFFFFFF;
    std::uint32_t arrow2Colour = 0xFFFFFF;
    std::uint32_t arrow3Colour = 0xFFFFFF;
    std::uint32_t fontColour = 0xFF0000;
    std::uint32_t fontColourMoves = 0x800000;
    std::uint32_t fontColourHighMove = 0xFF0000;
    std::uint32_t fontColourBranch = 0xFF8080;
    std::uint32_t boxColour = 0xDFDFDF;
    std::uint32_t boxColour2 = 0xDFDFDF;
    std::uint32_t boxColour3 = 0x000000;
    std::uint32_t backgroundColour = 0xB3D7DF;

    int backupFiles = 120;
    UserColourArray userColours = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                   0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    std::int16_t chessFontType = 3;

    FontSetting treeFont{DefaultFontRecord("Courier New", -12)};
    FontSetting movesFont{DefaultFontRecord("Courier New", -12)};
    FontSetting highMoveFont{DefaultFontRecord("Courier New", -12)};
    FontSetting branchFont{DefaultFontRecord("Courier New", -12)};
    std::string printHeaderText = DefaultPrintHeaderText();
    std::string printFooterText = "Ulmar Game Editor";
    FontSetting commentFont{DefaultFontRecord("Microsoft Sans Serif", -12)};
    FontSetting borderFont{DefaultFontRecord("Arial", -15)};

    int gradedOption = 3;

    bool badContinuation = true;
    bool shortNotation = false;
    bool pgnLongAlgebraic = true; // whatever is stored, the reader turns it on
    bool openLast = true;
    bool classicFileOpen = false;
    bool ulmarBitmaps = false;
    bool ulmarDoubleLine = true;
    bool ecoByTransposition = false;
    bool pgnExtensions = false;
    bool showText = true;
    bool showBevel = false;
    bool showPlayers = true;
    bool showFile = true;
    bool ahLower = true;
    std::int16_t optionAH = 0;
    bool arrowLast = false;
    bool arrowNext = false;
    bool arrowVariations = false;

    std::string fileViewer;
    std::string pdfViewer;
    std::string rtfEditor;
    std::string pieceInitials = std::string(DefaultPieceInitials);

    PrintOptions printOptions;
    PGNExportOptions pgnExportOptions{0, 0, 0, 0, PGNFormat::Short, 0};
    int doModalFontSize = 8;

    // "<build name> v<version>".
    static std::string DefaultPrintHeaderText();
};

// The colours a first run writes before it reads them.
struct FirstRunPalette {
    const char* name;
    const char* newer; // Windows 10 or later, and every Linux desktop
    const char* older;
};
extern const FirstRunPalette FirstRunColours[13];

// Reads the recent-file list and the "Settings" section. An absent value, or
// one that cannot be taken as it stands, yields its default; when no colour was
// ever stored the palette is written first.
void ReadFromINI(SettingsStore& store, AppSettings& settings);
// Writes the recent-file list and the "Settings" section, in the order of reading.
void WriteToINI(SettingsStore& store, const AppSettings& settings);

// The main window's values of the "Application" section.
struct ApplicationSection {
    WindowPlacementRecord windowPlacement;
    bool windowPlacementStored = false;
    RectRecord commentPlacementFEN; // the text entry dialog in its FEN mode
    bool commentPlacementFENStored = false;
    RectRecord commentPlacementPGN; // the same dialog importing PGN, WTF or ECH
    bool commentPlacementPGNStored = false;
    double verticalRatio = 0.35;   // share of the width right of the vertical splitter
    double horizontalRatio = 0.18; // share of the height below the horizontal splitter
    int squareSize = 42;
    bool toolbar = true;
    bool navigationBar = true;
};

void LoadApplicationSettings(SettingsStore& store, ApplicationSection& section);
// The window placement is written always; the text entry rectangles only once stored.
void SaveApplicationSettings(SettingsStore& store, const ApplicationSection& section);
