// The folder picker, the font chooser and the text-entry box: each built,
// shown and giving back its value, and the rectangles they keep. The lines of
// the one-list choice dialog.

#include "dialogs/choice_dialog.h"
#include "dialogs/dynamic_geometry.h"
#include "dialogs/folder_picker_dialog.h"
#include "dialogs/font_chooser_dialog.h"
#include "dialogs/text_entry_dialog.h"
#include "settings/settings_store.h"
#include "support/qt_application.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Base fixture for these dialog tests. Every test gets a live Qt application before any widget is
// built, and an in-memory settings store that the dialogs read saved rectangles from and write
// them to. gtest builds a fresh fixture object, and so a fresh store, for each test.
class RuntimeDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureQtApplication(); }
    MemorySettingsStore settings;
};

class FolderPickerTest : public RuntimeDialogsTest {
protected:
    void SetUp() override
    {
        RuntimeDialogsTest::SetUp();
        // The process id in the folder name keeps parallel test processes apart. remove_all then
        // clears anything an earlier run left at that path, so the layout below is exactly what
        // the picker sees.
        top = fs::temp_directory_path() / ("ulmar_folders_" + std::to_string(::getpid()));
        fs::remove_all(top);
        // The layout gives the picker a nested folder (games/club), a folder without subfolders
        // (empty), a dot-named folder, and a plain file that must never appear among the listed
        // folders.
        fs::create_directories(top / "games" / "club");
        fs::create_directories(top / "empty");
        fs::create_directories(top / ".hidden");
        std::ofstream(top / "note.txt") << "not a folder";
    }
    // Removes the whole temporary tree, so the next test's SetUp starts from the same layout.
    void TearDown() override { fs::remove_all(top); }

    QString Top() const { return QString::fromStdString(top.string()); }
    // Collects the first-column text of an item's direct children in their order, so a test can
    // compare the listed folder names in one expression.
    static QStringList Children(QTreeWidgetItem* item)
    {
        QStringList names;
        for (int i = 0; i < item->childCount(); ++i)
            names << item->child(i)->text(0);
        return names;
    }

    fs::path top;
};

// Checks each ChoiceMode's lines as (text, code) pairs in display order, and checks its title. The
// code is the stored value and need not follow the row index: FOTEVIKEN is row 2 of Game9 but
// gives 5.
TEST(ChoiceDialogTest, TheAnnotationAndVariantListsGiveTheStoredCodes)
{
    using Lines = std::vector<std::pair<std::string, int>>;
    // Copies ChoiceLinesOf(mode).lines into a vector of pairs, so the whole list is compared with
    // one EXPECT_EQ and printed in full on a mismatch.
    auto lines = [](ChoiceMode mode) {
        Lines out;
        for (const auto& [text, code] : ChoiceLinesOf(mode).lines)
            out.emplace_back(text, code);
        return out;
    };
    EXPECT_EQ(lines(ChoiceMode::GameResult),
              (Lines{{"NONE", 0}, {"WHITE WIN", 1}, {"BLACK WIN", 2}, {"DRAWN GAME", 3}}));
    EXPECT_STREQ(ChoiceLinesOf(ChoiceMode::GameResult).title, " Game Result");
    EXPECT_EQ(lines(ChoiceMode::MoveRating), (Lines{{"NONE", 0},
                                                    {"GOOD", 1},
                                                    {"BRILLIANT", 2},
                                                    {"BAD", 3},
                                                    {"BLUNDER", 4},
                                                    {"INTERESTING", 5},
                                                    {"DUBIOUS", 6}}));
    EXPECT_STREQ(ChoiceLinesOf(ChoiceMode::MoveRating).title, " Rate the Game Move");
    EXPECT_EQ(lines(ChoiceMode::PositionalAdvantage), (Lines{{"NONE", 0},
                                                             {"BLACK ADVANTAGE, CLEAR", 1},
                                                             {"BLACK ADVANTAGE, SLIGHT", 2},
                                                             {"LEVEL POSITION", 3},
                                                             {"WHITE ADVANTAGE, SLIGHT", 4},
                                                             {"WHITE ADVANTAGE, CLEAR", 5}}));
    EXPECT_STREQ(ChoiceLinesOf(ChoiceMode::PositionalAdvantage).title, " Positional Advantage");
    // The new-game lists give the variant numbers; Foteviken is 5 on the 9x9 board and 6 on 11x11.
    EXPECT_EQ(lines(ChoiceMode::Game9), (Lines{{"TABLUT", 1}, {"EALDFAEDER", 7}, {"FOTEVIKEN", 5}}));
    EXPECT_EQ(lines(ChoiceMode::Game11),
              (Lines{{"TAWLBWRDD", 2}, {"HNEFATAFL", 3}, {"FOTEVIKEN", 6}, {"TRONDHEIM", 4}}));
    EXPECT_STREQ(ChoiceLinesOf(ChoiceMode::Game9).title, " Select the Game");
    EXPECT_STREQ(ChoiceLinesOf(ChoiceMode::Game11).title, " Select the Game");
}

TEST_F(FolderPickerTest, FoldersAreListedAsTheyAreOpenedAndTheChosenPathComesBack)
{
    // The third argument lists the tree's top folders. With only the temporary folder given,
    // exactly one top-level item is expected.
    SDlgTreeSelection dialog(settings, nullptr, {Top()});
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" Directory Selection"));
    ASSERT_EQ(dialog.Tree()->topLevelItemCount(), 1);
    QTreeWidgetItem* root = dialog.Tree()->topLevelItem(0);
    EXPECT_EQ(root->childCount(), 0) << "nothing is listed before it is opened";
    EXPECT_EQ(root->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

    // Expanding is what fills an item: the folder names are read from disk at that moment.
    // note.txt is left out, and the names come sorted.
    root->setExpanded(true);
    EXPECT_EQ(Children(root), (QStringList{".hidden", "empty", "games"})) << "folders only, in order";
    QTreeWidgetItem* empty = root->child(1);
    empty->setExpanded(true);
    EXPECT_EQ(empty->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator) << "no subfolders: no mark";
    QTreeWidgetItem* games = root->child(2);
    // Expanding, collapsing and expanding again must not add the children a second time, hence the
    // check that club appears once.
    games->setExpanded(true);
    games->setExpanded(false);
    games->setExpanded(true);
    EXPECT_EQ(Children(games), QStringList{"club"}) << "listed once";

    // Making an item current writes its full path, joined from the top folder down, into the path
    // field.
    dialog.Tree()->setCurrentItem(games->child(0));
    const QString club = QString::fromStdString((top / "games" / "club").string());
    EXPECT_EQ(dialog.PathField()->text(), club);
    // The dialog is shown, moved and resized before Accept, so the rectangle it stores on accept
    // is the one set here.
    dialog.show();
    dialog.move(60, 40);
    dialog.resize(300, 360);
    QApplication::processEvents();
    dialog.AcceptButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Path(), club);
    // The record is left, top, right, bottom. move(60,40) and resize(300,360) give right
    // 60+300=360 and bottom 40+360=400.
    EXPECT_EQ(ReadDynamicRect(settings, "SDlgTree_Dims"), (RectRecord{60, 40, 360, 400}));
}

TEST_F(FolderPickerTest, ATypedPathIsTakenCancelGivesNoneAndBothKeepTheRectangle)
{
    {
        SDlgTreeSelection dialog(settings, nullptr, {Top()});
        dialog.OnInitDialog();
        // A typed path is returned as it stands, even one outside the tree.
        dialog.PathField()->setText(QStringLiteral("/srv/games"));
        dialog.accept();
        EXPECT_EQ(dialog.Path(), QStringLiteral("/srv/games"));
    }
    // This stored record is read back as position (70,50) and size 370-70=300 by 450-50=400, which
    // the next two checks confirm.
    WriteDynamicRect(settings, "SDlgTree_Dims", {70, 50, 370, 450});
    SDlgTreeSelection dialog(settings, nullptr, {Top()});
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.pos(), QPoint(70, 50));
    EXPECT_EQ(dialog.size(), QSize(300, 400));
    dialog.PathField()->setText(QStringLiteral("/srv/other"));
    // Cancel empties Path even though the field holds text. The rectangle record in the
    // SDlgDynamic section is still there afterwards.
    dialog.CancelButton()->click();
    EXPECT_EQ(dialog.Path(), QString());
    EXPECT_TRUE(settings.Has("SDlgDynamic", "SDlgTree_Dims"));
}

TEST_F(FolderPickerTest, ByDefaultTheTreeStartsAtTheRootAndTheHomeFolder)
{
    // Without a folder list the first top-level item is the root "/"; more items may follow, hence
    // ASSERT_GE.
    SDlgTreeSelection dialog(settings, nullptr);
    dialog.OnInitDialog();
    ASSERT_GE(dialog.Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.Tree()->topLevelItem(0)->text(0), QStringLiteral("/"));
    dialog.Tree()->topLevelItem(0)->setExpanded(true);
    EXPECT_GT(dialog.Tree()->topLevelItem(0)->childCount(), 0);
    // A child of the root must read "/name", not "//name": the root's own slash is not doubled
    // when the path is joined.
    dialog.Tree()->setCurrentItem(dialog.Tree()->topLevelItem(0)->child(0));
    EXPECT_TRUE(dialog.PathField()->text().startsWith(QLatin1Char('/')));
    EXPECT_FALSE(dialog.PathField()->text().startsWith(QStringLiteral("//")));
}

TEST_F(RuntimeDialogsTest, TheFontChooserShowsEachChoiceAndHandsBackTheDescription)
{
    // The style flags are ints; bold = 1 must show as a checked Bold box.
    SFontDetails details;
    details.face = "DejaVu Sans";
    details.size = 14;
    details.bold = 1;
    const QStringList faces{"DejaVu Serif", "DejaVu Sans", "DejaVu Sans Mono"};
    // The third argument is false, so the style boxes stay shown. The later test passes true and
    // gets them hidden and disabled.
    SDynFontCombo dialog(details, faces, false, nullptr);
    dialog.OnInitDialog();
    ASSERT_NE(dialog.FaceList()->currentItem(), nullptr);
    EXPECT_EQ(dialog.FaceList()->currentItem()->text(), QStringLiteral("DejaVu Sans"));
    // "DejaVu Sans" sorts before "DejaVu Sans Mono" and "DejaVu Serif" even though it was passed
    // second.
    EXPECT_EQ(dialog.FaceList()->item(0)->text(), QStringLiteral("DejaVu Sans")) << "faces sorted";
    ASSERT_NE(dialog.SizeList()->currentItem(), nullptr);
    EXPECT_EQ(dialog.SizeList()->currentItem()->text(), QStringLiteral("14"));
    EXPECT_TRUE(dialog.BoldBox()->isChecked());
    EXPECT_FALSE(dialog.ItalicBox()->isChecked());
    // The sample label's text is the chosen face name, drawn in the chosen face and style.
    EXPECT_EQ(dialog.Sample()->text(), QStringLiteral("DejaVu Sans"));

    dialog.FaceList()->setCurrentItem(dialog.FaceList()->findItems("DejaVu Serif", Qt::MatchExactly).first());
    dialog.SizeList()->setCurrentItem(dialog.SizeList()->findItems("40", Qt::MatchExactly).first());
    // Each click toggles a box: italic goes from off to on, bold from on to off. The sample
    // follows at once, before any accept.
    dialog.ItalicBox()->click();
    dialog.BoldBox()->click();
    EXPECT_EQ(dialog.Sample()->text(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(dialog.Sample()->font().italic());
    EXPECT_FALSE(dialog.Sample()->font().bold());
    // Accept writes the choices back into Details, with the style flags as 1 or 0.
    dialog.AcceptButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Details().face, "DejaVu Serif");
    EXPECT_EQ(dialog.Details().size, 40);
    EXPECT_EQ(dialog.Details().italic, 1);
    EXPECT_EQ(dialog.Details().bold, 0);
    EXPECT_EQ(dialog.Details().underline, 0);
}

TEST_F(RuntimeDialogsTest, TheFontChooserOffersItsSizesAndCanHideTheStyles)
{
    // SizeTexts has 21 entries from 10 to 30, one apart (sizes[20] is "30"), followed by nine
    // larger steps from 32 to 72.
    const QStringList sizes = SDynFontCombo::SizeTexts();
    EXPECT_EQ(sizes.size(), 21 + 9);
    EXPECT_EQ(sizes.front(), QStringLiteral("10"));
    EXPECT_EQ(sizes[20], QStringLiteral("30"));
    EXPECT_EQ(sizes.mid(21), (QStringList{"32", "34", "36", "40", "44", "48", "56", "64", "72"}));

    SFontDetails details;
    details.face = "Not Installed";
    // Neither the face "Not Installed" nor the size 33 is among the offered items, so both lists
    // are left without a current item.
    details.size = 33;
    SDynFontCombo dialog(details, {"DejaVu Sans"}, true, nullptr);
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.FaceList()->currentItem(), nullptr) << "a face not offered is not chosen";
    EXPECT_EQ(dialog.SizeList()->currentItem(), nullptr);
    for (QCheckBox* box : {dialog.ItalicBox(), dialog.BoldBox(), dialog.UnderlineBox()}) {
        EXPECT_FALSE(box->isEnabled());
        EXPECT_TRUE(box->isHidden());
    }
    // After reject, Details still holds the values passed in, including the face that was not
    // offered.
    dialog.reject();
    EXPECT_EQ(dialog.Details().face, "Not Installed");
    EXPECT_EQ(dialog.Details().size, 33);
}

TEST_F(RuntimeDialogsTest, TheTextEntryBoxTypesTabsAndGivesBackItsText)
{
    // The many-line form (QPlainTextEdit) and the one-line form (QLineEdit) go through the same
    // checks; SCOPED_TRACE names which form failed.
    for (bool multiLine : {true, false}) {
        SCOPED_TRACE(multiLine);
        // The arguments are the many-line flag, the settings key, the title, the starting text and
        // the store. The title is shown with a leading space.
        SDynComment dialog(multiLine, "SDynComment_Test", "Comment", "first", settings, nullptr);
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" Comment"));
        dialog.show();
        QApplication::processEvents();
        QWidget* field = multiLine ? static_cast<QWidget*>(dialog.LinesField()) : dialog.LineField();
        field->setFocus();
        // A real Tab key event is sent to the field. The resulting text shows the tab was inserted
        // at position 0 rather than moving focus.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        QApplication::sendEvent(field, &tab);
        EXPECT_EQ(dialog.Text(), QStringLiteral("\tfirst")) << "the caret starts at the beginning";
        // Offscreen, focusWidget can be null when no window is active, so that case also passes.
        EXPECT_TRUE(field->hasFocus() || !QApplication::focusWidget()) << "Tab does not move on";
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}

// Only the many-line box saves its rectangle under its key. The one-line box has a fixed height
// and stores nothing.
TEST_F(RuntimeDialogsTest, OnlyAManyLineBoxKeepsItsRectangle)
{
    {
        SDynComment dialog(true, "SDynComment_Lines", "Notes", "", settings, nullptr);
        dialog.OnInitDialog();
        dialog.show();
        dialog.move(80, 60);
        dialog.resize(320, 260);
        QApplication::processEvents();
        dialog.CancelButton()->click();
    }
    // Cancel still stores the rectangle: 80+320=400 and 60+260=320.
    EXPECT_EQ(ReadDynamicRect(settings, "SDynComment_Lines"), (RectRecord{80, 60, 400, 320}));
    SDynComment again(true, "SDynComment_Lines", "Notes", "", settings, nullptr);
    again.OnInitDialog();
    EXPECT_EQ(again.pos(), QPoint(80, 60));
    EXPECT_EQ(again.size(), QSize(320, 260));
    again.reject();

    SDynComment line(false, "SDynComment_Line", "Name", "x", settings, nullptr);
    line.OnInitDialog();
    line.show();
    QApplication::processEvents();
    const int height = line.height();
    // The extra 200 pixels of height are refused for the one-line form, while the wider width is
    // allowed.
    line.resize(line.width() + 50, height + 200);
    QApplication::processEvents();
    EXPECT_EQ(line.height(), height) << "one line keeps its height";
    // After the resize attempt the field still sits above the OK button.
    EXPECT_LT(line.LineField()->geometry().bottom(), line.OkButton()->geometry().top());
    line.accept();
    // Even Accept leaves no record under the one-line box's key.
    EXPECT_FALSE(settings.Has("SDlgDynamic", "SDynComment_Line"));
}

} // namespace
