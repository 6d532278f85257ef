// The three preference pages in their sheet, offscreen, with scripted pickers:
// what they change live, what Cancel puts back, and what they refuse.

#include "support/qt_application.h"
#include "dialogs/board_display_page.h"
#include "dialogs/colour_static.h"
#include "dialogs/other_options_page.h"
#include "dialogs/property_sheet.h"
#include "dialogs/tree_fonts_page.h"
#include "settings/editor_services.h"
#include "settings/preference_values.h"
#include "support/grid_attr_snapshot.h"
#include "support/recording_launcher.h"
#include "support/recording_reporter.h"
#include "support/scripted_preference_prompts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The services are built over the recording reporter and launcher. ApplySettings pushes the stored
// settings into the live grid attributes, background and chess font that the pages change. The
// scripted prompts answer colour, font and program pickers from queues and record what each picker
// was asked.
class PreferencePagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureQtApplication();
        app = std::make_unique<EditorServices>(&reporter, &launcher);
        app->ApplySettings();
    }

    // The sheet over the current settings, loaded as the command loads it.
    void Open()
    {
        // Values are copied from settings before the pages are built, and each page edits its own
        // part of them; a second Open replaces both sheet and values.
        values = PreferencesFromSettings(app->settings);
        sheet = std::make_unique<CMyPropertySheet>("Morvane Preferences");
        board = new SDlgColour(*app, prompts, values.board);
        fonts = new SDlgFont(*app, prompts, values.fonts);
        others = new SDlgOthers(*app, prompts, values.others);
        sheet->AddPage(board, "Board Display");
        sheet->AddPage(fonts, "Game Tree Fonts");
        sheet->AddPage(others, " Other Options");
        // Prepare is given the stored dialog font size.
        sheet->Prepare(app->settings.doModalFontSize);
    }

    RecordingReporter reporter;
    RecordingLauncher launcher;
    ScriptedPreferencePrompts prompts;
    std::unique_ptr<EditorServices> app;
    PreferenceValues values;
    std::unique_ptr<CMyPropertySheet> sheet;
    SDlgColour* board = nullptr;
    SDlgFont* fonts = nullptr;
    SDlgOthers* others = nullptr;
};

TEST_F(PreferencePagesTest, BoardColoursChangeLiveAndCancelPutsEverythingBack)
{
    const auto before = GridAttrSnapshot(app->gridAttr);
    const std::uint32_t storedGrid = app->settings.gridColour;
    Open();
    const int buttons[] = {746, 752, 772, 776, 780};
    // The scripted colours are consumed one per picker opened, in order, so five clicks take the
    // five colours.
    for (std::uint32_t colour : {0x0000FFu, 0x00FF00u, 0x112233u, 0x445566u, 0x778899u})
        prompts.colours.push_back(colour);
    for (int button : buttons)
        board->Button(button)->click();
    EXPECT_EQ(app->gridAttr.GridColour(), 0x0000FFu) << "the samples show the live attributes";
    EXPECT_EQ(app->gridAttr.BorderColour(), 0x00FF00u);
    EXPECT_EQ(app->gridAttr.ArrowColour(3), 0x778899u);
    // The live attributes changed while the stored grid colour did not.
    EXPECT_NE(GridAttrSnapshot(app->gridAttr), before);

    sheet->reject();
    // Reject restores every attribute captured in the snapshot, and the stored settings stay as
    // they were.
    EXPECT_EQ(GridAttrSnapshot(app->gridAttr), before) << "pens, shades and the refuge shade as they were";
    EXPECT_EQ(app->settings.gridColour, storedGrid);
}

TEST_F(PreferencePagesTest, ColourPickersUseTheOneHomeOfTheCustomColours)
{
    Open();
    for (int button : {746, 752, 772, 776, 780, 738})
        board->Button(button)->click();
    for (int button : {942, 946, 981, 991, 956, 958, 960})
        fonts->Button(button)->click();
    // Six board pickers and seven font pickers make 13 calls. Each is handed the same array, the
    // one held in settings.
    ASSERT_EQ(prompts.customHomes.size(), 13u);
    for (UserColourArray* home : prompts.customHomes)
        EXPECT_EQ(home, &app->settings.userColours);
    // Captions are recorded in click order, one per picker.
    const std::vector<std::string> captions = {"Grid Colour",
                                               "Foreground Colour",
                                               "Arrow Colour Previous Moves",
                                               "Arrow Colour Next Moves",
                                               "Arrow Colour Variations",
                                               "Background Colour",
                                               "Font Colour",
                                               "Font Colour Moves",
                                               "Font Colour High Move",
                                               "Font Colour Branch Move",
                                               "Side Box Colour",
                                               "Branch Move Background Colour",
                                               "High Move Background Colour"};
    EXPECT_EQ(prompts.colourCaptions, captions);
}

TEST_F(PreferencePagesTest, PickingTheColourAlreadySetChangesAndRedrawsNothing)
{
    Open();
    SMemoryDC& sample = board->SampleBoard().Surface();
    // The sample surface is painted magenta, so any render shows up at pixel (3, 3).
    sample.Image().fill(Qt::magenta);
    const auto before = GridAttrSnapshot(app->gridAttr);
    prompts.colours.push_back(app->gridAttr.GridColour());
    board->Button(746)->click();
    EXPECT_EQ(sample.Image().pixelColor(3, 3), QColor(Qt::magenta)) << "the sample was not rendered again";
    EXPECT_EQ(GridAttrSnapshot(app->gridAttr), before);

    // A nullopt answer acts as a cancelled picker: nothing is rendered or changed.
    prompts.colours.push_back(std::nullopt); // the picker cancelled
    board->Button(752)->click();
    EXPECT_EQ(sample.Image().pixelColor(3, 3), QColor(Qt::magenta));

    // A real change renders the sample.
    prompts.colours.push_back(0x0000FF);
    board->Button(746)->click();
    EXPECT_NE(sample.Image().pixelColor(3, 3), QColor(Qt::magenta));
}

TEST_F(PreferencePagesTest, ColouringModeIsLiveUntilCancel)
{
    Open();
    const int opening = app->background.GradedOption();
    ASSERT_NE(opening, 2);
    board->ModeButton(2)->click();
    EXPECT_EQ(app->background.GradedOption(), 2);
    // The mode reaches both the live background and the page's values at once.
    EXPECT_EQ(values.board.gradedOption, 2);
    // Switching tabs first shows that Cancel restores the mode whichever page is in front.
    sheet->Tabs()->setCurrentIndex(1);
    sheet->reject();
    EXPECT_EQ(app->background.GradedOption(), opening);
    EXPECT_EQ(app->settings.gradedOption, opening);
}

TEST_F(PreferencePagesTest, AStoredModeThePageDoesNotOfferChecksNothingAndSurvives)
{
    app->settings.gradedOption = 5;
    app->ApplySettings();
    Open();
    // A stored mode outside the four offered checks no button, and OK leaves the value as stored
    // because no button was clicked.
    for (int mode = 0; mode < 4; ++mode)
        EXPECT_FALSE(board->ModeButton(mode)->isChecked()) << mode;
    sheet->accept();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(values.board.gradedOption, 5);
}

TEST_F(PreferencePagesTest, ChessFontAppliesAtOnceAndCancelRestoresIt)
{
    Open();
    const SChessFont opening = app->chessFont;
    // The combo index equals the chess font's type, and changing it applies the new type and face
    // to the live font and the values immediately.
    ASSERT_EQ(board->ChessFontBox()->currentIndex(), opening.type);
    board->ChessFontBox()->setCurrentIndex(1);
    EXPECT_EQ(app->chessFont.type, 1);
    EXPECT_EQ(app->chessFont.face, "Chess Marroquin");
    EXPECT_EQ(values.board.chessFontType, 1);
    sheet->reject();
    EXPECT_EQ(app->chessFont.type, opening.type);
    EXPECT_EQ(app->chessFont.face, opening.face);
}

TEST_F(PreferencePagesTest, AChessFaceNotFoundIsSaidOnceAtStartAndNeverOnThePage)
{
    app->CheckChessFont();
    EXPECT_TRUE(reporter.boxes.empty()) << "the default face resolves to the diagram font";

    app->findChessFace = [](const QString&) { return ChessFaceFound::Missing; };
    app->settings.chessFontType = 4;
    app->ApplySettings();
    app->CheckChessFont();
    // Checking twice with the face missing raises a single box.
    app->CheckChessFont();
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "App::InitInstance");
    EXPECT_EQ(reporter.boxes[0].text, "Unable to locate Chess Motif font in your system registry");

    // Chosen on the page, a face found nowhere is drawn by the sample with the stand-in, without a box.
    Open();
    // Choosing faces on the page changes the live font without raising any box, even for a face
    // that cannot be found.
    board->ChessFontBox()->setCurrentIndex(0);
    EXPECT_EQ(app->chessFont.face, "Chess Alpha");
    board->ChessFontBox()->setCurrentIndex(4);
    sheet->reject();
    EXPECT_EQ(reporter.boxes.size(), 1u);

    app->findChessFace = [](const QString&) { return ChessFaceFound::Itself; };
    app->settings.chessFontType = 2;
    app->ApplySettings();
    app->CheckChessFont();
    EXPECT_EQ(reporter.boxes.size(), 1u) << "an installed face is not reported";
}

TEST_F(PreferencePagesTest, SwitchesAndTheBorderFontStayOnThePage)
{
    Open();
    const bool bevel = values.board.showBevel;
    board->Box(790)->click();
    // The switch changes only the page's values; settings take it on OK.
    EXPECT_EQ(values.board.showBevel, !bevel);
    EXPECT_EQ(app->settings.showBevel, bevel) << "taken only on OK";
    LogFont chosen = values.board.borderFont;
    chosen.face = "DejaVu Serif";
    chosen.height = -20;
    prompts.fonts.push_back(chosen);
    board->Button(760)->click();
    EXPECT_EQ(values.board.borderFont, chosen);
    // The sample keeps its fixed "White Move" text after the border font changes.
    EXPECT_EQ(board->SampleText()->text(), "White Move");
}

TEST_F(PreferencePagesTest, ANewTextFontCarriesFaceAndSizeToTheFourTreeFonts)
{
    // Each tree font is given its own weight or italic before Open, so the test can see those
    // survive the new face.
    app->settings.movesFont.record.weight = WeightBold;
    app->settings.highMoveFont.record.italic = 1;
    app->settings.branchFont.record.weight = 600;
    Open();
    LogFont chosen = values.fonts.treeFont;
    chosen.face = "DejaVu Sans";
    chosen.height = -17;
    chosen.weight = WeightNormal;
    prompts.fonts.push_back(chosen);
    fonts->Button(926)->click();

    struct Row {
        const LogFont& font;
        int weight;
        int italic;
    };
    // Face and height are carried to all four tree fonts, while each keeps its own weight and
    // italic, such as the branch font's 600.
    const Row rows[] = {{values.fonts.treeFont, WeightNormal, 0},
                        {values.fonts.movesFont, WeightBold, 0},
                        {values.fonts.highMoveFont, WeightNormal, 1},
                        {values.fonts.branchFont, 600, 0}};
    for (const Row& row : rows) {
        EXPECT_EQ(row.font.face, "DejaVu Sans");
        EXPECT_EQ(row.font.height, -17);
        EXPECT_EQ(row.font.weight, row.weight);
        EXPECT_EQ(row.font.italic, row.italic);
    }
    EXPECT_NE(values.fonts.commentFont.face, "DejaVu Sans") << "the comment font has a button of its own";
}

TEST_F(PreferencePagesTest, StyleSwitchesSetWeightOnlyWhenClicked)
{
    app->settings.movesFont.record.weight = 600;
    app->settings.highMoveFont.record.weight = 800;
    Open();
    // Weights of 600 and 800 both check the bold box.
    EXPECT_TRUE(fonts->Box(962)->isChecked()) << "600 looks bold";
    EXPECT_TRUE(fonts->Box(982)->isChecked());
    EXPECT_FALSE(fonts->Box(992)->isChecked());
    // Clicking sets the standard bold and italic values, but only on the font clicked; the moves
    // and high move fonts keep 600 and 800 until their own box is clicked.
    fonts->Box(992)->click();
    fonts->Box(990)->click();
    EXPECT_EQ(values.fonts.branchFont.weight, WeightBold);
    EXPECT_EQ(values.fonts.branchFont.italic, 1);
    EXPECT_EQ(values.fonts.movesFont.weight, 600);
    EXPECT_EQ(values.fonts.highMoveFont.weight, 800);
    fonts->Box(962)->click();
    // Unchecking bold sets the normal weight, not the 600 that was stored.
    EXPECT_EQ(values.fonts.movesFont.weight, WeightNormal);
}

TEST_F(PreferencePagesTest, PieceLettersAreTakenOrRefused)
{
    struct Case {
        const char* typed;
        const char* taken; // none: refused
    };
    // Lower case is raised, eight letters come out as "KQRBNP", and a non-ASCII letter or empty
    // input is refused.
    const Case cases[] = {{"KQ", "KQ"}, {"kq", "KQ"}, {"kqrbnpxy", "KQRBNP"}, {"K\xC3\xA9", nullptr}, {"", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        reporter.boxes.clear();
        Open();
        others->Edit(SDlgOthers::PieceLetters)->setText(QString::fromUtf8(c.typed));
        sheet->accept();
        if (c.taken) {
            EXPECT_EQ(sheet->result(), QDialog::Accepted);
            EXPECT_EQ(values.others.pieceInitials, c.taken);
            EXPECT_TRUE(reporter.boxes.empty());
        } else {
            EXPECT_NE(sheet->result(), QDialog::Accepted);
            ASSERT_EQ(reporter.boxes.size(), 1u);
            EXPECT_EQ(reporter.boxes[0].caption, "Piece Initials Validation");
            EXPECT_EQ(reporter.boxes[0].text, "Please enter from 1 to 6 letters ( A to Z ) for the pieces");
            // On a refusal the sheet stays open with the others page, tab 2, in front.
            EXPECT_EQ(sheet->Tabs()->currentIndex(), 2) << "the page with the refused value stays in front";
        }
    }
}

TEST_F(PreferencePagesTest, BackupCountIsTakenOrRefusedWithTheRangeMessage)
{
    struct Case {
        const char* typed;
        int taken; // -1: refused
    };
    // 0 to 1000 inclusive is taken; 1001, non-digits and negatives are refused with the range
    // message.
    const Case cases[] = {{"1000", 1000}, {"0", 0}, {"1001", -1}, {"abc", -1}, {"-3", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        reporter.boxes.clear();
        Open();
        others->Edit(SDlgOthers::BackupCount)->setText(c.typed);
        sheet->accept();
        if (c.taken >= 0) {
            EXPECT_EQ(sheet->result(), QDialog::Accepted);
            EXPECT_EQ(values.others.backupFiles, c.taken);
            continue;
        }
        EXPECT_NE(sheet->result(), QDialog::Accepted);
        ASSERT_EQ(reporter.boxes.size(), 1u);
        EXPECT_EQ(reporter.boxes[0].caption, "Integer Number Validation");
        EXPECT_EQ(reporter.boxes[0].text, "Please enter a value between 0 and 1000");
    }
}

TEST_F(PreferencePagesTest, LeavingTheOthersPageWithABadCountIsRefused)
{
    Open();
    sheet->Tabs()->setCurrentIndex(2);
    others->Edit(SDlgOthers::BackupCount)->setText("1001");
    // Leaving the page checks the count: a bad value keeps tab 2 in front and raises the box, and
    // a good one is taken into values with no OK.
    sheet->Tabs()->setCurrentIndex(0);
    EXPECT_EQ(sheet->Tabs()->currentIndex(), 2);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].text, "Please enter a value between 0 and 1000");
    others->Edit(SDlgOthers::BackupCount)->setText("12");
    sheet->Tabs()->setCurrentIndex(0);
    EXPECT_EQ(sheet->Tabs()->currentIndex(), 0);
    EXPECT_EQ(values.others.backupFiles, 12);
}

TEST_F(PreferencePagesTest, DialogFontSizeTakesEffectAtOnceAndStaysOnCancel)
{
    Open();
    EXPECT_EQ(others->FontSizeBox()->currentIndex(), 0) << "8 points";
    // Index 2 sets 10 points in settings at once, and Cancel does not undo it.
    others->FontSizeBox()->setCurrentIndex(2);
    EXPECT_EQ(app->settings.doModalFontSize, 10);
    sheet->reject();
    EXPECT_EQ(app->settings.doModalFontSize, 10);

    app->settings.doModalFontSize = 12;
    Open();
    // A stored size the box does not list selects no entry, and OK leaves that size stored.
    EXPECT_EQ(others->FontSizeBox()->currentIndex(), -1) << "12 is not offered";
    sheet->accept();
    EXPECT_EQ(app->settings.doModalFontSize, 12);
}

TEST_F(PreferencePagesTest, HiddenSwitchesAndProgramPaths)
{
    Open();
    for (int hidden : {436, 438, 426, 420, 452}) {
        // Each of these boxes is both hidden and disabled, so no switch behind them can change.
        EXPECT_TRUE(others->Box(hidden)->isHidden()) << hidden;
        EXPECT_FALSE(others->Box(hidden)->isEnabled()) << hidden;
    }
    // The programs are given in order to three pickers, whose titles are recorded; a path with a
    // space is stored exactly as given.
    prompts.programs = {"/usr/bin/evince", "/opt/view er/view", "/usr/bin/abiword"};
    for (int button : {468, 472, 476})
        others->Button(button)->click();
    EXPECT_EQ(prompts.programTitles,
              (std::vector<std::string>{"Select PDF Viewer", "Select Viewer", "Select RTF Viewer / Editor"}));
    sheet->accept();
    EXPECT_EQ(values.others.pdfViewer, "/usr/bin/evince");
    EXPECT_EQ(values.others.fileViewer, "/opt/view er/view");
    EXPECT_EQ(values.others.rtfEditor, "/usr/bin/abiword");
}

TEST_F(PreferencePagesTest, SheetTitleAndTabs)
{
    Open();
    EXPECT_EQ(sheet->windowTitle(), "Morvane Preferences");
    ASSERT_EQ(sheet->Tabs()->count(), 3);
    EXPECT_EQ(sheet->Tabs()->tabText(0), "Board Display");
    EXPECT_EQ(sheet->Tabs()->tabText(1), "Game Tree Fonts");
    // Tab texts are kept exactly as passed to AddPage, leading space included; the board page's
    // own title differs from its tab text.
    EXPECT_EQ(sheet->Tabs()->tabText(2), " Other Options");
    EXPECT_EQ(board->windowTitle(), "Grid Colours");
}

} // namespace
