/*
 * Builds sample settings for round-trip tests and captures what the writer emits for any settings.
 * UnusualSettings gives each geometry record and each font its own numbers and puts commas,
 * quotes, spaces and non-ASCII letters into strings, so a reader that drops or swaps a value would
 * show it. WrittenValues writes into an in-memory store and returns its map, so written forms can
 * be compared directly.
 */
#pragma once

#include "settings/app_settings.h"
#include "settings/settings_store.h"

#include <map>
#include <string>

// Settings in which every written value differs from its default and survives
// the reader's rules, for round trips.
inline AppSettings UnusualSettings()
{
    AppSettings s;
    s.recentFiles.Add("/home/user/games/old.ech");
    s.recentFiles.Add("/home/user/games/new, with comma.pgn");
    s.recentFiles.Add("/home/user/jeux/été.pgn");

    GeometryRecord* records[] = {&s.dlgBMDimensions,   &s.dlgSearchComments, &s.dlgExplorerDimensions,
                                 &s.foldersDimensions, &s.resultsDimensions, &s.playersListDimensions};
    int k = 1;
    for (GeometryRecord* record : records) {
        // k runs 1 to 6 over the records: the first gets {10, 20, 410, 320}, the last {60, 120,
        // 460, 420}.
        record->window = {10 * k, 20 * k, 400 + 10 * k, 300 + 20 * k};
        record->stored = 1;
        for (std::size_t i = 0; i < GeometryRecord::ColumnCount; ++i)
            record->columnWidths[i] = std::int32_t(k * 100 + int(i));
        ++k;
    }

    s.gridColour = 0x102030;
    s.borderColour = 0x203040;
    s.arrowColour = 0x304050;
    s.arrow2Colour = 0x405060;
    s.arrow3Colour = 0x506070;
    s.fontColour = 0x607080;
    s.fontColourMoves = 0x708090;
    s.fontColourHighMove = 0x8090A0;
    s.fontColourBranch = 0x90A0B0;
    s.boxColour = 0xA0B0C0;
    s.boxColour2 = 0xB0C0D0;
    s.boxColour3 = 0xC0D0E0;
    s.backgroundColour = 0xD0E0F0;
    s.backupFiles = 7;
    for (std::size_t i = 0; i < s.userColours.size(); ++i)
        s.userColours[i] = std::uint32_t(0x0F0E0D * (i + 1) & 0xFFFFFF);
    s.chessFontType = 1;

    FontSetting* fonts[] = {&s.treeFont,    &s.movesFont,   &s.highMoveFont,
                            &s.branchFont, &s.commentFont, &s.borderFont};
    k = 1;
    for (FontSetting* font : fonts) {
        // Height -10-k gives -11 to -16, and charSet below is k, so each font differs from the
        // others.
        font->record = DefaultFontRecord("DejaVu Serif", -10 - k, WeightBold);
        font->record.italic = 1;
        font->record.charSet = std::uint8_t(k);
        font->record.pitchAndFamily = FamilyRoman;
        font->stored = true;
        ++k;
    }
    s.printHeaderText = "Header = %s; \"quoted\"";
    s.printFooterText = "@footer, with comma";
    s.gradedOption = 5;

    s.badContinuation = false;
    s.shortNotation = true;
    s.openLast = false;
    s.classicFileOpen = true;
    s.ulmarBitmaps = true;
    s.ulmarDoubleLine = false;
    s.ecoByTransposition = true;
    s.pgnExtensions = true;
    s.showText = false;
    s.showBevel = true;
    s.showPlayers = false;
    s.showFile = false;
    s.ahLower = false;
    s.optionAH = 1;
    s.arrowLast = true;
    s.arrowNext = true;
    s.arrowVariations = true;

    s.fileViewer = "/usr/bin/less";
    s.pdfViewer = "/opt/pdf viewer/bin/view";
    s.rtfEditor = "/opt/édition/rtf";
    s.pieceInitials = "TDTLSB";

    s.printOptions.textSize = 12;
    s.printOptions.squareSize = 24;
    s.printOptions.twoColumns = 0;
    s.printOptions.variationsColour = 0x0000C0;
    s.pgnExportOptions = {1, 1, 1, 1, PGNFormat::LongColumned, 1};
    s.doModalFontSize = 11;
    return s;
}

// Every value the writer produces, by section and name.
inline std::map<MemorySettingsStore::Key, std::string> WrittenValues(const AppSettings& settings)
{
    // A fresh store holds only what this one write produced.
    MemorySettingsStore store;
    WriteToINI(store, settings);
    return store.Values();
}
