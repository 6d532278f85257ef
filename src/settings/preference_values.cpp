/*
 * Copies the settings into the three pages of the preferences dialog and takes the edited pages
 * back, and it parses the piece-letter and backup-count inputs. PreferencesFromSettings and
 * TakePreferences match each other field for field. On the way back, only some fields go through
 * Take or TakeFont; the others, such as the arrow colours, the display switches, the text colours
 * and most other options, are assigned without raising any change flag. Because Take and TakeFont
 * compare before they write, a flag is set only when a value really differs.
 */
#include "settings/preference_values.h"

#include "foundation/ascii.h"

#include <algorithm>

namespace {

// Writes a value and tells whether it changed.
template <class T>
bool Take(T& target, const T& value)
{
    // Comparing first lets callers OR the result into a change flag without marking a group whose
    // value was set to what it already held.
    if (target == value)
        return false;
    target = value;
    return true;
}

// Unlike Take, a changed font also becomes stored, so a default record the user edited is kept; an
// unchanged record keeps its stored flag as it was.
bool TakeFont(FontSetting& setting, const LogFont& record)
{
    if (setting.record == record)
        return false;
    setting.record = record;
    setting.stored = true; // chosen now, and written at exit
    return true;
}

// Only spaces and tabs are stripped, so other white space such as a newline stays and makes the
// backup count fail the digit check.
std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

// Fonts are handed over as their records alone, so each FontSetting's stored flag stays with the
// settings.
PreferenceValues PreferencesFromSettings(const AppSettings& s)
{
    PreferenceValues v;
    BoardDisplayValues& b = v.board;
    b.gridColour = s.gridColour;
    b.borderColour = s.borderColour;
    b.arrowColour = s.arrowColour;
    b.arrow2Colour = s.arrow2Colour;
    b.arrow3Colour = s.arrow3Colour;
    b.backgroundColour = s.backgroundColour;
    b.gradedOption = s.gradedOption;
    b.showText = s.showText;
    b.showBevel = s.showBevel;
    b.showPlayers = s.showPlayers;
    b.showFile = s.showFile;
    b.ulmarBitmaps = s.ulmarBitmaps;
    b.ulmarDoubleLine = s.ulmarDoubleLine;
    b.chessFontType = s.chessFontType;
    b.borderFont = s.borderFont.record;

    TreeFontValues& f = v.fonts;
    f.treeFont = s.treeFont.record;
    f.commentFont = s.commentFont.record;
    f.movesFont = s.movesFont.record;
    f.highMoveFont = s.highMoveFont.record;
    f.branchFont = s.branchFont.record;
    f.fontColour = s.fontColour;
    f.movesColour = s.fontColourMoves;
    f.highMoveColour = s.fontColourHighMove;
    f.branchColour = s.fontColourBranch;
    f.boxColour = s.boxColour;
    f.boxColour2 = s.boxColour2;
    f.boxColour3 = s.boxColour3;

    OtherOptionValues& o = v.others;
    o.badContinuation = s.badContinuation;
    o.shortNotation = s.shortNotation;
    o.pgnLongAlgebraic = s.pgnLongAlgebraic;
    o.openLast = s.openLast;
    o.classicFileOpen = s.classicFileOpen;
    o.ahLower = s.ahLower;
    o.ecoByTransposition = s.ecoByTransposition;
    o.pgnExtensions = s.pgnExtensions;
    o.backupFiles = s.backupFiles;
    o.pdfViewer = s.pdfViewer;
    o.fileViewer = s.fileViewer;
    o.rtfEditor = s.rtfEditor;
    o.pieceInitials = s.pieceInitials;
    return v;
}

PreferenceChanges TakePreferences(const PreferenceValues& v, AppSettings& s)
{
    PreferenceChanges changed;
    const BoardDisplayValues& b = v.board;
    // Only the grid and border colours and the chess font type raise squares; the arrow colours
    // below change the settings silently.
    changed.squares |= Take(s.gridColour, b.gridColour);
    changed.squares |= Take(s.borderColour, b.borderColour);
    Take(s.arrowColour, b.arrowColour);
    Take(s.arrow2Colour, b.arrow2Colour);
    Take(s.arrow3Colour, b.arrow3Colour);
    changed.background |= Take(s.backgroundColour, b.backgroundColour);
    changed.background |= Take(s.gradedOption, b.gradedOption);
    s.showText = b.showText;
    s.showBevel = b.showBevel;
    s.showPlayers = b.showPlayers;
    s.showFile = b.showFile;
    s.ulmarBitmaps = b.ulmarBitmaps;
    s.ulmarDoubleLine = b.ulmarDoubleLine;
    // The page keeps the type as int while the settings keep 16 bits, so the value is narrowed
    // before the comparison.
    changed.squares |= Take(s.chessFontType, std::int16_t(b.chessFontType));
    // Assigned rather than ORed, because this flag has only one source.
    changed.borderFont = TakeFont(s.borderFont, b.borderFont);

    const TreeFontValues& f = v.fonts;
    // The four tree fonts share one flag, and the comment font has its own, so a change to the
    // comment font alone does not remake the tree fonts.
    changed.treeFonts |= TakeFont(s.treeFont, f.treeFont);
    changed.treeFonts |= TakeFont(s.movesFont, f.movesFont);
    changed.treeFonts |= TakeFont(s.highMoveFont, f.highMoveFont);
    changed.treeFonts |= TakeFont(s.branchFont, f.branchFont);
    changed.commentFont = TakeFont(s.commentFont, f.commentFont);
    s.fontColour = f.fontColour;
    s.fontColourMoves = f.movesColour;
    s.fontColourHighMove = f.highMoveColour;
    s.fontColourBranch = f.branchColour;
    s.boxColour = f.boxColour;
    s.boxColour2 = f.boxColour2;
    s.boxColour3 = f.boxColour3;

    const OtherOptionValues& o = v.others;
    // Completion runs only when the typed letters differ from the stored ones. For example, typed
    // "DT" is filled from the defaults in places three to six, and moveText is raised only if the
    // completed text differs from what was stored.
    if (o.pieceInitials != s.pieceInitials)
        changed.moveText |= Take(s.pieceInitials, CompletePieceInitials(o.pieceInitials));
    s.badContinuation = o.badContinuation;
    s.openLast = o.openLast;
    s.classicFileOpen = o.classicFileOpen;
    s.ahLower = o.ahLower;
    s.ecoByTransposition = o.ecoByTransposition;
    s.pgnExtensions = o.pgnExtensions;
    s.backupFiles = o.backupFiles;
    s.pdfViewer = o.pdfViewer;
    s.fileViewer = o.fileViewer;
    s.rtfEditor = o.rtfEditor;
    // The game tree and the files always use full long notation.
    changed.moveText |= Take(s.shortNotation, false);
    s.pgnLongAlgebraic = true;
    return changed;
}

std::optional<std::string> PieceInitialsFromInput(std::string_view text)
{
    // Empty input gives none, just as any non-letter does, including a space or a digit.
    if (text.empty())
        return std::nullopt;
    std::string letters;
    for (const char c : text) {
        if (!IsAsciiLetter(c))
            return std::nullopt;
        letters += AsciiUpper(c);
    }
    // Only six pieces have letters: the rest of a longer word is dropped.
    letters.resize(std::min(letters.size(), DefaultPieceInitials.size()));
    return letters;
}

std::optional<int> BackupCountFromInput(std::string_view text)
{
    // One leading plus is allowed after trimming; a minus sign, a second plus or a blank after the
    // plus fails the digit check.
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    int count = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        count = count * 10 + (c - '0');
        // Checking after each digit keeps count far inside int: "99999" is refused at its fourth
        // digit (9999), while "1000" and "0001" are accepted.
        if (count > MaxBackupFiles)
            return std::nullopt;
    }
    return count;
}
