#pragma once

#include "settings/app_settings.h"
#include "graphics/font_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the board display page edits.
struct BoardDisplayValues {
    std::uint32_t gridColour = 0;
    std::uint32_t borderColour = 0;
    std::uint32_t arrowColour = 0;
    std::uint32_t arrow2Colour = 0;
    std::uint32_t arrow3Colour = 0;
    std::uint32_t backgroundColour = 0;
    int gradedOption = 0; // the page offers 0 to 3; any other stored mode stays as it is
    bool showText = false;
    bool showBevel = false;
    bool showPlayers = false;
    bool showFile = false;
    bool ulmarBitmaps = false;
    bool ulmarDoubleLine = false;
    int chessFontType = 3;
    LogFont borderFont;
};

// What the game tree fonts page edits. A font's bold and italic switches are
// its record's weight and italic byte, so a weight the page never touched stays.
struct TreeFontValues {
    LogFont treeFont;
    LogFont commentFont;
    LogFont movesFont;
    LogFont highMoveFont;
    LogFont branchFont;
    std::uint32_t fontColour = 0;
    std::uint32_t movesColour = 0;
    std::uint32_t highMoveColour = 0;
    std::uint32_t branchColour = 0;
    std::uint32_t boxColour = 0;
    std::uint32_t boxColour2 = 0;
    std::uint32_t boxColour3 = 0;
};

// What the other options page edits.
struct OtherOptionValues {
    bool badContinuation = false;
    bool shortNotation = false;
    bool pgnLongAlgebraic = false;
    bool openLast = false;
    bool classicFileOpen = false;
    bool ahLower = false;
    bool ecoByTransposition = false;
    bool pgnExtensions = false;
    int backupFiles = 0;
    std::string pdfViewer;
    std::string fileViewer;
    std::string rtfEditor;
    std::string pieceInitials;
};

struct PreferenceValues {
    BoardDisplayValues board;
    TreeFontValues fonts;
    OtherOptionValues others;
};

PreferenceValues PreferencesFromSettings(const AppSettings& settings);

// What taking the values changed, so that only what depends on it is made again.
struct PreferenceChanges {
    bool squares = false;    // Grid or Border colour, or the chess font: the square strips
    bool moveText = false;   // piece letters or short notation: the texts of moves
    bool borderFont = false;
    bool treeFonts = false;  // any of the four game-tree fonts
    bool commentFont = false;
    bool background = false; // colour or colouring mode
};

// Writes the values into the settings: the piece letters completed to six,
// short notation off and long algebraic on, whatever the page held.
PreferenceChanges TakePreferences(const PreferenceValues& values, AppSettings& settings);

// A font that looks bold; the page's Bold switch shows it.
constexpr bool IsBoldWeight(int weight) { return weight >= 600; }

// The piece letters as typed: letters A to Z in either case, given back in
// upper case and cut to the first six; none for anything else.
std::optional<std::string> PieceInitialsFromInput(std::string_view text);
// The number of backup files as typed: a whole number from 0 to MaxBackupFiles;
// none for anything else.
constexpr int MaxBackupFiles = 1000;
std::optional<int> BackupCountFromInput(std::string_view text);
