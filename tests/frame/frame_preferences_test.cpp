// The preferences command offscreen: the sheet worked by a script, and what OK
// and Cancel leave in the settings and in everything made from them.

#include "app/application.h"
#include "dialogs/board_display_page.h"
#include "dialogs/other_options_page.h"
#include "dialogs/preference_prompts.h"
#include "dialogs/property_sheet.h"
#include "dialogs/tree_fonts_page.h"
#include "frame/command_table.h"
#include "frame/frame_win.h"
#include "graphics/square_strip.h"
#include "platform/font_check.h"
#include "settings/settings_store.h"
#include "support/chess_stand_in.h"
#include "support/grid_attr_snapshot.h"
#include "support/modal_script.h"
#include "support/scripted_preference_prompts.h"
#include "support/window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Each test gets a 1000 by 720 window whose preference prompts are replaced in SetUp by scripted
// ones, so the sheet and its colour, font and program pickers run with no person at the screen.
class FramePreferencesTest : public WindowFixture {
protected:
    FramePreferencesTest() : WindowFixture({.size = {1000, 720}}) {}
    void SetUp() override
    {
        WindowFixture::SetUp();
        auto scripted = std::make_unique<ScriptedPreferencePrompts>();
        // The raw pointer is taken before the unique_ptr moves into the frame, so tests can set
        // answers and read sheetsRun on the object the frame now owns.
        prompts = scripted.get();
        frame().SetPreferencePrompts(std::move(scripted));
    }
    EditorServices& app() { return *holder; }

    // The pages are reached by index: 0 is the board page, 1 the fonts page and 2 the other
    // options; each static_cast relies on that order in the sheet.
    static SDlgColour& Board(CMyPropertySheet& s) { return static_cast<SDlgColour&>(*s.Page(0)); }
    static SDlgFont& Fonts(CMyPropertySheet& s) { return static_cast<SDlgFont&>(*s.Page(1)); }
    static SDlgOthers& Others(CMyPropertySheet& s) { return static_cast<SDlgOthers&>(*s.Page(2)); }

    // The "Settings" section as the exit would write it.
    MemorySettingsStore Written()
    {
        // A fresh in-memory store on each call, so comparing two results compares only what
        // WriteToINI writes from the current settings.
        MemorySettingsStore store;
        WriteToINI(store, app().settings);
        return store;
    }
    static std::string Value(const MemorySettingsStore& store, const char* name)
    {
        // A key that was never written gives the text "(absent)", so a failed comparison shows a
        // missing key rather than an empty value.
        const auto it = store.Values().find({SettingsSection, name});
        return it == store.Values().end() ? "(absent)" : it->second;
    }

    // Runs command 1290 with the script; whether the values were taken.
    void Run(std::function<void(CMyPropertySheet&)> script)
    {
        // The scripted prompts hold the script and run it on the sheet when the frame opens it;
        // processEvents then handles anything queued while the sheet ran, before the test checks.
        prompts->script = std::move(script);
        frame().RunCommand(Cmd::Preferences);
        QApplication::processEvents();
    }

    ScriptedPreferencePrompts* prompts = nullptr;
};

// The sheet worked by a script, its font buttons answered by the desktop's own font dialog.
class DesktopFontDialogPrompts : public DialogPreferencePrompts {
public:
    // The script works the sheet in place of a modal loop, and the value returned is whatever
    // accept or reject left as the result.
    int RunSheet(CMyPropertySheet& sheet) override
    {
        script(sheet);
        return sheet.result();
    }
    std::function<void(CMyPropertySheet&)> script;
};

// Where the default faces are missing, a font dialog opens on the face the pane
// shows in place of them, upright unless the stored font is italic, and OK
// without touching it changes nothing that is stored.
TEST_F(FramePreferencesTest, OKInTheFontDialogWithoutAChangeKeepsTheStoredFonts)
{
    // The test needs both default faces to be absent, so that the pane shows other faces in their
    // place; where either is installed there is nothing to check.
    for (const char* face : {"Courier New", "Microsoft Sans Serif"})
        if (IsFontInstalled(face))
            GTEST_SKIP() << face << " is installed: the faces the pane shows are the stored ones";
    // Only the comment font is made italic, so the two cases below can tell whether the dialog
    // opens italic for that font alone.
    app().settings.commentFont.record.italic = 1;
    app().ApplySettings();
    // The written settings are taken before any dialog runs and compared byte for byte after each
    // case.
    const auto stored = Written().Values();
    auto desktop = std::make_unique<DesktopFontDialogPrompts>();
    DesktopFontDialogPrompts& dialogs = *desktop;
    // These prompts replace the scripted ones for the rest of the test, so a font button opens a
    // real QFontDialog.
    frame().SetPreferencePrompts(std::move(desktop));

    struct Case {
        int button;
        PaneFont font;
        bool italic;
    };
    // Button 926 is paired with the tree font and 928 with the comment font; only the second
    // expects italic, matching the change above.
    for (const Case c : {Case{926, PaneFontTree, false}, Case{928, PaneFontComment, true}}) {
        SCOPED_TRACE(c.button);
        // QFontInfo gives the face that was actually resolved for the pane, which is what the
        // dialog should open on.
        const QFontInfo shown(*app().fonts[c.font].Font());
        std::optional<QFont> opened;
        dialogs.script = [&](CMyPropertySheet& sheet) {
            // The handler is registered before the click so it meets the modal dialog the click
            // opens; it records the starting font and presses OK without changing it.
            WhenModal<QFontDialog>([&](QFontDialog& dialog) {
                opened = dialog.currentFont();
                dialog.accept();
            });
            Fonts(sheet).Button(c.button)->click();
            sheet.accept();
        };
        frame().RunCommand(Cmd::Preferences);
        QApplication::processEvents();
        // If no dialog appeared, opened stays empty and the remaining checks would read nothing,
        // hence an ASSERT.
        ASSERT_TRUE(opened.has_value());
        EXPECT_EQ(opened->family(), shown.family());
        EXPECT_EQ(opened->styleName(), shown.styleName());
        EXPECT_EQ(opened->style() != QFont::StyleNormal, c.italic) << opened->styleName().toStdString();
        EXPECT_EQ(opened->weight(), QFont::Normal);
        // OK on the starting font must not write the resolved face, or its size and style, into
        // the settings.
        EXPECT_EQ(Written().Values(), stored) << "the stored faces, sizes and styles, byte for byte";
        EXPECT_EQ(app().fonts[c.font].Font()->italic(), c.italic);
    }
    // The stored faces are still the absent defaults, not the faces shown in their place.
    EXPECT_EQ(app().settings.treeFont.record.face, "Courier New");
    EXPECT_EQ(app().settings.commentFont.record.face, "Microsoft Sans Serif");
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(FramePreferencesTest, TheCommandIsThereAndRunsTheSheet)
{
    // The command must be enabled, have an action carrying its shortcut, and open the sheet
    // exactly once; the script rejects so nothing else changes.
    EXPECT_TRUE(frame().CommandEnabled(Cmd::Preferences));
    ASSERT_NE(frame().Action(Cmd::Preferences), nullptr);
    EXPECT_TRUE(frame().Action(Cmd::Preferences)->shortcuts().contains(QKeySequence("Ctrl+Shift+O")));
    Run([](CMyPropertySheet& sheet) { sheet.reject(); });
    EXPECT_EQ(prompts->sheetsRun, 1);
}

TEST_F(FramePreferencesTest, CancelLeavesEverySettingAndLiveCopyAsItWas)
{
    // Everything that Cancel must leave alone is captured first: grid attributes, colouring mode,
    // chess font, the written settings and the piece font height.
    const auto attributes = GridAttrSnapshot(app().gridAttr);
    const int mode = app().background.GradedOption();
    const SChessFont chessFont = app().chessFont;
    const auto stored = Written().Values();
    const int pieceFontHeight = app().gridAttr.GetPieceFont()->Record().height;

    // Colours the scripted picker answers with, so the colour buttons clicked below really change
    // the page's values before Cancel.
    prompts->colours = {0x0000FF, 0x00FF00, 0x123456, 0x654321};
    // The font answer differs from the stored tree font in face and height, so a font leaking
    // through Cancel would show in the written settings.
    LogFont chosen = app().settings.treeFont.record;
    chosen.face = "DejaVu Serif";
    chosen.height = -19;
    prompts->fonts = {chosen, chosen};
    Run([mode](CMyPropertySheet& sheet) {
        Board(sheet).Button(746)->click();
        Board(sheet).Button(752)->click();
        Board(sheet).Button(738)->click();
        // Picks a mode button other than the current one: 1 when the stored mode is 2, else 2, so
        // the page's mode really changes.
        Board(sheet).ModeButton(mode == 2 ? 1 : 2)->click();
        Board(sheet).ChessFontBox()->setCurrentIndex(1);
        Fonts(sheet).Button(926)->click();
        Fonts(sheet).Button(928)->click();
        Fonts(sheet).Button(942)->click();
        Fonts(sheet).Box(992)->click();
        // Piece letters that differ from the collection's "KQRBNP", checked again at the end.
        Others(sheet).Edit(SDlgOthers::PieceLetters)->setText("AB");
        Others(sheet).Box(448)->click();
        sheet.reject();
    });
    EXPECT_EQ(GridAttrSnapshot(app().gridAttr), attributes);
    EXPECT_EQ(app().background.GradedOption(), mode);
    EXPECT_EQ(app().chessFont.type, chessFont.type);
    EXPECT_EQ(app().chessFont.face, chessFont.face);
    // The board page's sample may size the piece font for itself; the live height must still be
    // the one captured before.
    EXPECT_EQ(app().gridAttr.GetPieceFont()->Record().height, pieceFontHeight) << "not the sample's size";
    EXPECT_EQ(Written().Values(), stored) << "fonts, colours and options byte for byte";
    EXPECT_EQ(frame().Collection().settings.pieceInitials, "KQRBNP");
}

TEST_F(FramePreferencesTest, AStoredColouringModeThePageDoesNotOfferSurvivesOK)
{
    // Mode 5 has no button on the page; OK without a click must keep it instead of replacing it
    // with a mode the page offers.
    app().settings.gradedOption = 5;
    app().ApplySettings();
    Run([](CMyPropertySheet& sheet) { sheet.accept(); });
    EXPECT_EQ(app().settings.gradedOption, 5);
    EXPECT_EQ(app().background.GradedOption(), 5);
    EXPECT_EQ(Value(Written(), "Graded Option"), "5");
}

TEST_F(FramePreferencesTest, ChessFontThenOKRendersTheStripAgain)
{
    SMemoryDC& strip = app().strip->Surface();
    // Filling the strip with magenta marks it, so any other colour at (2,2) afterwards means the
    // squares were rendered again after OK.
    strip.Image().fill(Qt::magenta);
    Run([](CMyPropertySheet& sheet) {
        Board(sheet).ChessFontBox()->setCurrentIndex(1);
        sheet.accept();
    });
    EXPECT_NE(strip.Image().pixelColor(2, 2), QColor(Qt::magenta)) << "the squares were drawn again";
    EXPECT_EQ(app().settings.chessFontType, 1);
    EXPECT_EQ(app().chessFont.type, 1);
    EXPECT_EQ(app().gridAttr.GetPieceFont()->Record().face, "Chess Marroquin");
    // The piece font's height follows the strip's cell size rather than a stored height.
    EXPECT_EQ(app().gridAttr.GetPieceFont()->Record().height, app().strip->CellSize());
    EXPECT_EQ(Value(Written(), "Chess Font Type"), "1");
}

TEST_F(FramePreferencesTest, TheChosenChessFaceDrawsTheBoardWhenInstalled)
{
    // Keeps a chess face loaded for the whole test, so index 0 finds an installed face.
    const ChessAlphaStandIn installed;
    ASSERT_TRUE(installed.Loaded());
    // A copy of the board as drawn before any choice, which index 3 must reproduce.
    const QImage merida = app().strip->Surface().Image().copy();
    Run([](CMyPropertySheet& sheet) {
        Board(sheet).ChessFontBox()->setCurrentIndex(0);
        sheet.accept();
    });
    EXPECT_TRUE(app().gridAttr.GetPieceFont()->UsesChessFace());
    EXPECT_NE(app().strip->Surface().Image(), merida) << "the board is drawn from the chosen face";
    EXPECT_TRUE(reporter.boxes.empty());

    Run([](CMyPropertySheet& sheet) {
        // Index 3 resolves to the diagram font, so the board returns to the first copy and
        // UsesChessFace turns false.
        Board(sheet).ChessFontBox()->setCurrentIndex(3);
        sheet.accept();
    });
    EXPECT_FALSE(app().gridAttr.GetPieceFont()->UsesChessFace());
    EXPECT_EQ(app().strip->Surface().Image(), merida) << "a face resolved to the diagram font draws with it";
    EXPECT_TRUE(reporter.boxes.empty());
}

// The start-up check names a missing chess face; the preferences have no box
// for one: the sample and the board show the pieces the diagram font draws.
TEST_F(FramePreferencesTest, AChessFaceNotFoundIsChosenWithoutABoxAndTheDiagramFontDraws)
{
    // The board as drawn now; neither missing face may change it.
    const QImage ours = app().strip->Surface().Image().copy();
    // Every face counts as missing except one, which resolves as the diagram font.
    app().findChessFace = [](const QString& face) {
        return face == "Chess Merida" ? ChessFaceFound::AsDiagramFont : ChessFaceFound::Missing;
    };
    // Types 1 and 4 are both missing under this lookup, yet each is accepted, stored as the type
    // and raises no box.
    for (int type : {1, 4}) {
        Run([type](CMyPropertySheet& sheet) {
            Board(sheet).ChessFontBox()->setCurrentIndex(type);
            sheet.accept();
        });
        EXPECT_EQ(app().chessFont.type, type);
        EXPECT_EQ(app().strip->Surface().Image(), ours) << type;
    }
    // Cancel with index 2 leaves type 4 in place, whose face is checked at the end.
    Run([](CMyPropertySheet& sheet) {
        Board(sheet).ChessFontBox()->setCurrentIndex(2);
        sheet.reject();
    });
    // Nor does painting or rendering say anything.
    frame().repaint();
    // Rendering the strip directly must also raise no message about the missing face.
    app().gridAttr.RenderSquareStrip(*app().strip);
    QApplication::processEvents();
    EXPECT_TRUE(reporter.boxes.empty());
    EXPECT_EQ(app().chessFont.face, "Chess Motif");
}

TEST_F(FramePreferencesTest, OKWritesTheSettingsAndEveryLiveCopy)
{
    // Read before the sheet runs because the boxes clicked below toggle them; the expectations use
    // their negations.
    const bool extensions = app().settings.pgnExtensions;
    const bool badContinuation = app().settings.badContinuation;
    // Two colour answers for the two colour buttons clicked, Grid first and Background second; the
    // program answer serves button 468.
    prompts->colours = {0x0000FF, 0x00FF00};
    prompts->programs = {"/usr/bin/evince"};
    // The table after the run lists what these clicks must produce, both in the written settings
    // and in the live copies.
    Run([](CMyPropertySheet& sheet) {
        Board(sheet).Button(746)->click(); // Grid
        Board(sheet).Button(738)->click(); // Background
        Board(sheet).ModeButton(0)->click();
        Board(sheet).Box(790)->click();
        Fonts(sheet).Box(992)->click();
        // Lower-case "ab" is expected as "ABRBNP": the letters are upper-cased and replace only
        // the first two of the six.
        Others(sheet).Edit(SDlgOthers::PieceLetters)->setText("ab");
        Others(sheet).Edit(SDlgOthers::BackupCount)->setText("500");
        Others(sheet).Button(468)->click();
        // A path containing a space must be stored and passed on exactly as typed.
        Others(sheet).Edit(470)->setText("/opt/my viewer");
        Others(sheet).Box(448)->click();
        Others(sheet).Box(444)->click();
        sheet.accept();
    });
    const MemorySettingsStore store = Written();
    const std::pair<const char*, std::string> texts[] = {
        {"Grid Colour", "0000FF"},
        {"Background Colour", "00FF00"},
        {"Graded Option", "0"},
        {"ShowBevel", "YES"},
        {"PieceInitials", "ABRBNP"},
        {"Backup Files", "500"},
        {"PDFViewer", "/usr/bin/evince"},
        {"FileViewer", "/opt/my viewer"},
        {"PGNExtensions", extensions ? "NO" : "YES"},
        {"Bad Continuation", badContinuation ? "NO" : "YES"},
        {"ShortNotation", "NO"},
        {"PGNLongAlgebraic", "YES"},
    };
    for (const auto& [name, text] : texts)
        EXPECT_EQ(Value(store, name), text) << name;

    // Every live copy agrees with the settings.
    EXPECT_EQ(app().gridAttr.GridColour(), 0x0000FFu);
    // Each live copy is read through its own object, so a setting written but not applied would
    // fail here.
    EXPECT_EQ(app().background.BackgroundColour(), 0x00FF00u);
    EXPECT_EQ(app().background.GradedOption(), 0);
    EXPECT_EQ(app().model.badContinuation, !badContinuation);
    GameCollection& collection = frame().Collection();
    // The collection's copy is the one used for the diagrams when a PGN file is saved.
    EXPECT_EQ(collection.settings.pieceInitials, "ABRBNP") << "the diagrams of a PGN save";
    EXPECT_EQ(collection.settings.backupFileCount, 500);
    EXPECT_EQ(collection.settings.pgnExtensions, !extensions);
    EXPECT_EQ(collection.settings.fileViewer, "/opt/my viewer");
    EXPECT_EQ(app().fonts[PaneFontBranch].GetLogFont().weight, WeightBold);
    EXPECT_EQ(app().settings.branchFont.record.weight, WeightBold);

    // The window shows the new Grid colour round the board.
    const QImage& buffer = frame().BackBuffer();
    // The back buffer may be scaled for a dense screen, so the logical point 5 pixels left of and
    // below the board's corner is multiplied by the device pixel ratio.
    const double ratio = buffer.devicePixelRatio();
    const QPoint inFrame(int((frame().Layout().boardX - 5) * ratio), int((frame().Layout().boardY + 5) * ratio));
    // Grid colour 0x0000FF is expected to show as QColor(255, 0, 0), so the low byte of the stored
    // colour is red.
    EXPECT_EQ(buffer.pixelColor(inFrame), QColor(255, 0, 0));
}

TEST_F(FramePreferencesTest, StoredWeightsSurviveOKWhenTheirSwitchWasNotClicked)
{
    // Weights 600 and 800 are neither normal nor bold; OK without clicking their switches must not
    // round them to either.
    app().settings.movesFont.record.weight = 600;
    app().settings.highMoveFont.record.weight = 800;
    app().ApplySettings();
    Run([](CMyPropertySheet& sheet) { sheet.accept(); });
    EXPECT_EQ(app().settings.movesFont.record.weight, 600);
    EXPECT_EQ(app().settings.highMoveFont.record.weight, 800);
    EXPECT_EQ(app().fonts[PaneFontMoves].GetLogFont().weight, 600);
    EXPECT_EQ(app().fonts[PaneFontHighMove].GetLogFont().weight, 800);
}

TEST_F(FramePreferencesTest, ARefusedValueKeepsTheSheetOpenUntilItIsMended)
{
    Run([this](CMyPropertySheet& sheet) {
        // 1001 is one above the range the message names, so the first accept is refused.
        Others(sheet).Edit(SDlgOthers::BackupCount)->setText("1001");
        sheet.accept();
        // A refused accept leaves the result unset, the sheet stays open and exactly one
        // validation box is shown.
        EXPECT_TRUE(sheet.result() != QDialog::Accepted);
        ASSERT_EQ(reporter.boxes.size(), 1u);
        EXPECT_EQ(reporter.boxes[0].caption, "Integer Number Validation");
        EXPECT_EQ(reporter.boxes[0].text, "Please enter a value between 0 and 1000");
        // 1000 is the upper bound itself and is taken, reaching both the settings and the
        // collection.
        Others(sheet).Edit(SDlgOthers::BackupCount)->setText("1000");
        sheet.accept();
    });
    EXPECT_EQ(app().settings.backupFiles, 1000);
    EXPECT_EQ(frame().Collection().settings.backupFileCount, 1000);
}

} // namespace
