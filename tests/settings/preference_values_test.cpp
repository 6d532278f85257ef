/*
 * Tests how AppSettings map onto the PreferenceValues pages (board, fonts, others) and back.
 * PreferencesFromSettings copies settings onto the pages, and TakePreferences writes the pages
 * back and returns PreferenceChanges flags naming what must be made again. The Field and Switch
 * tables pair member pointers to a setting, a page and a page field, so one template checks every
 * colour or switch alike. Further cases pin the forced notation switches, the completion of piece
 * letters to six and the parsing of typed piece letters and backup counts.
 */
#include "settings/preference_values.h"
#include "settings_samples.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Each colour of a page and the setting it comes from and goes to.
template <class Page>
struct Field {
    // The "Settings" key name, used only to label failures.
    const char* name;
    // The AppSettings member, reached as s.*setting; page and field then reach the copy as
    // (v.*page).*field.
    std::uint32_t AppSettings::*setting;
    Page PreferenceValues::*page;
    std::uint32_t Page::*field;
};

// Board page colours; each entry must pair a setting with its own page field for the round trip to
// hold.
const Field<BoardDisplayValues> BoardColours[] = {
    {"Grid Colour", &AppSettings::gridColour, &PreferenceValues::board, &BoardDisplayValues::gridColour},
    {"Border Colour", &AppSettings::borderColour, &PreferenceValues::board, &BoardDisplayValues::borderColour},
    {"Arrow Colour", &AppSettings::arrowColour, &PreferenceValues::board, &BoardDisplayValues::arrowColour},
    {"Arrow2 Colour", &AppSettings::arrow2Colour, &PreferenceValues::board, &BoardDisplayValues::arrow2Colour},
    {"Arrow3 Colour", &AppSettings::arrow3Colour, &PreferenceValues::board, &BoardDisplayValues::arrow3Colour},
    {"Background Colour", &AppSettings::backgroundColour, &PreferenceValues::board,
     &BoardDisplayValues::backgroundColour},
};

// The text and box colours sit on the fonts page, not the board page.
const Field<TreeFontValues> TreeColours[] = {
    {"Font Colour", &AppSettings::fontColour, &PreferenceValues::fonts, &TreeFontValues::fontColour},
    {"Font Colour ( Moves )", &AppSettings::fontColourMoves, &PreferenceValues::fonts, &TreeFontValues::movesColour},
    {"Font Colour ( High Move )", &AppSettings::fontColourHighMove, &PreferenceValues::fonts,
     &TreeFontValues::highMoveColour},
    {"Font Colour ( Branch )", &AppSettings::fontColourBranch, &PreferenceValues::fonts,
     &TreeFontValues::branchColour},
    {"Box Colour", &AppSettings::boxColour, &PreferenceValues::fonts, &TreeFontValues::boxColour},
    {"Box Colour2", &AppSettings::boxColour2, &PreferenceValues::fonts, &TreeFontValues::boxColour2},
    {"Box Colour3", &AppSettings::boxColour3, &PreferenceValues::fonts, &TreeFontValues::boxColour3},
};

// Starting from UnusualSettings makes each colour differ from its default. The check proves the
// page copy equals the setting, then writes 0x123456 on the page and expects TakePreferences to
// carry it back.
template <class Page>
void CheckColours(const Field<Page>& f)
{
    SCOPED_TRACE(f.name);
    AppSettings s = UnusualSettings();
    PreferenceValues v = PreferencesFromSettings(s);
    // .* binds left to right, so this reads (v.*f.page).*f.field.
    EXPECT_EQ(v.*f.page.*f.field, s.*f.setting);
    v.*f.page.*f.field = 0x123456;
    TakePreferences(v, s);
    EXPECT_EQ(s.*f.setting, 0x123456u);
}

TEST(PreferenceValuesTest, ColoursGoToThePagesAndBack)
{
    for (const auto& f : BoardColours)
        CheckColours(f);
    for (const auto& f : TreeColours)
        CheckColours(f);
}

// Like Field, but for on/off settings, so the checks can try both values.
template <class Page>
struct Switch {
    const char* name;
    bool AppSettings::*setting;
    Page PreferenceValues::*page;
    bool Page::*field;
};

const Switch<BoardDisplayValues> BoardSwitches[] = {
    {"ShowText", &AppSettings::showText, &PreferenceValues::board, &BoardDisplayValues::showText},
    {"ShowBevel", &AppSettings::showBevel, &PreferenceValues::board, &BoardDisplayValues::showBevel},
    {"ShowPlayers", &AppSettings::showPlayers, &PreferenceValues::board, &BoardDisplayValues::showPlayers},
    {"ShowFile", &AppSettings::showFile, &PreferenceValues::board, &BoardDisplayValues::showFile},
    {"Do UlmarBitmaps", &AppSettings::ulmarBitmaps, &PreferenceValues::board, &BoardDisplayValues::ulmarBitmaps},
    {"Do UlmarDoubleLine", &AppSettings::ulmarDoubleLine, &PreferenceValues::board,
     &BoardDisplayValues::ulmarDoubleLine},
};

const Switch<OtherOptionValues> OtherSwitches[] = {
    {"Bad Continuation", &AppSettings::badContinuation, &PreferenceValues::others,
     &OtherOptionValues::badContinuation},
    {"OpenLast", &AppSettings::openLast, &PreferenceValues::others, &OtherOptionValues::openLast},
    {"Do ClassicFileOpen", &AppSettings::classicFileOpen, &PreferenceValues::others,
     &OtherOptionValues::classicFileOpen},
    {"AHLower", &AppSettings::ahLower, &PreferenceValues::others, &OtherOptionValues::ahLower},
    {"ECOByTransposition", &AppSettings::ecoByTransposition, &PreferenceValues::others,
     &OtherOptionValues::ecoByTransposition},
    {"PGNExtensions", &AppSettings::pgnExtensions, &PreferenceValues::others, &OtherOptionValues::pgnExtensions},
};

template <class Page>
void CheckSwitch(const Switch<Page>& f)
{
    SCOPED_TRACE(f.name);
    // Both starting values are tried, and the page is flipped each time, so a mapping stuck at one
    // value fails in one of the passes.
    for (const bool on : {false, true}) {
        AppSettings s;
        s.*f.setting = on;
        PreferenceValues v = PreferencesFromSettings(s);
        EXPECT_EQ(v.*f.page.*f.field, on);
        v.*f.page.*f.field = !on;
        TakePreferences(v, s);
        EXPECT_EQ(s.*f.setting, !on);
    }
}

TEST(PreferenceValuesTest, SwitchesGoToThePagesAndBack)
{
    for (const auto& f : BoardSwitches)
        CheckSwitch(f);
    for (const auto& f : OtherSwitches)
        CheckSwitch(f);
}

// Whatever the page holds, TakePreferences sets shortNotation off and pgnLongAlgebraic on. Since
// shortNotation went from true to false here, moveText is reported changed.
TEST(PreferenceValuesTest, ShortNotationOffAndLongAlgebraicOnWhateverThePageHeld)
{
    AppSettings s;
    s.shortNotation = true;
    s.pgnLongAlgebraic = false;
    PreferenceValues v = PreferencesFromSettings(s);
    EXPECT_TRUE(v.others.shortNotation);
    EXPECT_FALSE(v.others.pgnLongAlgebraic);
    const PreferenceChanges changed = TakePreferences(v, s);
    EXPECT_FALSE(s.shortNotation);
    EXPECT_TRUE(s.pgnLongAlgebraic);
    EXPECT_TRUE(changed.moveText) << "the game tree's moves read differently now";
}

TEST(PreferenceValuesTest, TextsCountAndFontsGoToThePagesAndBack)
{
    AppSettings s = UnusualSettings();
    s.shortNotation = false; // OK turns it off, which is a change of its own
    s.pdfViewer = "/usr/bin/evince";
    s.fileViewer = "/opt/my viewer/view";
    s.rtfEditor = "/usr/bin/libreoffice";
    PreferenceValues v = PreferencesFromSettings(s);
    EXPECT_EQ(v.others.pdfViewer, s.pdfViewer);
    EXPECT_EQ(v.others.fileViewer, s.fileViewer);
    EXPECT_EQ(v.others.rtfEditor, s.rtfEditor);
    EXPECT_EQ(v.others.pieceInitials, s.pieceInitials);
    // These are UnusualSettings' values: backupFiles 7, gradedOption 5 and chessFontType 1.
    EXPECT_EQ(v.others.backupFiles, 7);
    EXPECT_EQ(v.board.gradedOption, 5);
    EXPECT_EQ(v.board.chessFontType, 1);
    EXPECT_EQ(v.board.borderFont, s.borderFont.record);
    EXPECT_EQ(v.fonts.treeFont, s.treeFont.record);
    EXPECT_EQ(v.fonts.commentFont, s.commentFont.record);
    EXPECT_EQ(v.fonts.movesFont, s.movesFont.record);
    EXPECT_EQ(v.fonts.highMoveFont, s.highMoveFont.record);
    EXPECT_EQ(v.fonts.branchFont, s.branchFont.record);

    // Nothing touched: nothing changes, and nothing needs making again.
    const AppSettings before = s;
    // Taking back an untouched page sets no change flag and leaves each value as it was.
    const PreferenceChanges none = TakePreferences(v, s);
    EXPECT_FALSE(none.squares || none.moveText || none.borderFont || none.treeFonts || none.commentFont ||
                 none.background);
    EXPECT_EQ(s.gradedOption, 5) << "a mode the page does not offer survives";
    EXPECT_EQ(s.treeFont.record, before.treeFont.record);

    // Each edit below changes one value, so the flags show which edits count. The chess font sets
    // squares, and the branch font weight sets treeFonts but not commentFont.
    v.others.pdfViewer = "/usr/bin/okular";
    v.others.fileViewer.clear();
    v.others.backupFiles = 1000;
    v.board.chessFontType = 4;
    v.fonts.branchFont.weight = 800;
    const PreferenceChanges changed = TakePreferences(v, s);
    EXPECT_EQ(s.pdfViewer, "/usr/bin/okular");
    EXPECT_EQ(s.fileViewer, "");
    EXPECT_EQ(s.backupFiles, 1000);
    EXPECT_EQ(s.chessFontType, 4);
    EXPECT_EQ(s.branchFont.record.weight, 800) << "a weight the page did not set is kept as it is";
    EXPECT_TRUE(changed.squares);
    EXPECT_TRUE(changed.treeFonts);
    EXPECT_FALSE(changed.commentFont);
}

TEST(PreferenceValuesTest, ChangesNameWhatMustBeMadeAgain)
{
    struct Case {
        const char* what;
        void (*edit)(PreferenceValues&);
        bool squares, moveText, background;
    };
    // Each case makes one edit, with XOR 1 flipping a colour's lowest bit. An arrow colour sets
    // none of the three flags checked. "KQ" completes to the default "KQRBNP" and so counts as no
    // change, while "AB" completes to "ABRBNP" and changes moveText.
    const Case cases[] = {
        {"grid", [](PreferenceValues& v) { v.board.gridColour ^= 1; }, true, false, false},
        {"border", [](PreferenceValues& v) { v.board.borderColour ^= 1; }, true, false, false},
        {"arrow", [](PreferenceValues& v) { v.board.arrowColour ^= 1; }, false, false, false},
        {"chess font", [](PreferenceValues& v) { v.board.chessFontType = 0; }, true, false, false},
        {"background", [](PreferenceValues& v) { v.board.backgroundColour ^= 1; }, false, false, true},
        {"mode", [](PreferenceValues& v) { v.board.gradedOption = 0; }, false, false, true},
        {"letters", [](PreferenceValues& v) { v.others.pieceInitials = "AB"; }, false, true, false},
        {"same letters shorter", [](PreferenceValues& v) { v.others.pieceInitials = "KQ"; }, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppSettings s;
        PreferenceValues v = PreferencesFromSettings(s);
        c.edit(v);
        const PreferenceChanges changed = TakePreferences(v, s);
        EXPECT_EQ(changed.squares, c.squares);
        EXPECT_EQ(changed.moveText, c.moveText);
        EXPECT_EQ(changed.background, c.background);
    }
}

TEST(PreferenceValuesTest, PieceLettersAreCompletedToSix)
{
    // Missing letters are taken by position from the default "KQRBNP". For example, "AB" keeps A
    // and B and takes R, B, N and P, and "ABCDE" takes only the final P.
    const std::pair<const char*, const char*> cases[] = {
        {"KQ", "KQRBNP"}, {"AB", "ABRBNP"}, {"K", "KQRBNP"}, {"ZYXWVU", "ZYXWVU"}, {"ABCDE", "ABCDEP"}};
    for (const auto& [typed, stored] : cases) {
        SCOPED_TRACE(typed);
        AppSettings s;
        PreferenceValues v = PreferencesFromSettings(s);
        v.others.pieceInitials = typed;
        TakePreferences(v, s);
        EXPECT_EQ(s.pieceInitials, stored);
    }
}

TEST(PreferenceValuesTest, PieceLettersAsTyped)
{
    // Letters are upper-cased and cut to six. Any space, digit or non-ASCII byte anywhere, even
    // past the sixth letter as in "KQRBNP1", or an empty text, gives nullopt.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"KQ", "KQ"},           {"kq", "KQ"},         {"KQRBNP", "KQRBNP"}, {"aBcDeF", "ABCDEF"},
        {"KQRBNPX", "KQRBNP"}, {"abcdefgh", "ABCDEF"}, {"KQRBNP1", std::nullopt},
        {"K\xC3\xA9", std::nullopt}, {"", std::nullopt},     {"K Q", std::nullopt},
        {"K1", std::nullopt},   {"K\xE9", std::nullopt},
    };
    for (const auto& [typed, taken] : cases) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(PieceInitialsFromInput(typed), taken);
    }
}

TEST(PreferenceValuesTest, BackupCountAsTyped)
{
    // 0 to 1000 is accepted, with surrounding spaces, a plus sign or leading zeros. Negatives,
    // 1001, trailing letters, empty text and numbers too large for an int give nullopt.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"1000", 1000},         {"0", 0},         {" 120 ", 120},         {"+5", 5},
        {"1001", std::nullopt}, {"-1", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt},
        {"12x", std::nullopt},  {"99999999999999999999", std::nullopt},   {"0001000", 1000},
    };
    for (const auto& [typed, taken] : cases) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(BackupCountFromInput(typed), taken);
    }
}

} // namespace
