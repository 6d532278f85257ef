// The collection browser driven offscreen over a small collection, with a host
// that does the main window's part on the game list.

#include "support/qt_application.h"
#include "dialogs/browser_host.h"
#include "dialogs/collection_browser.h"
#include "dialogs/rename_player_dialog.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "platform/game_text.h"
#include "settings/app_settings.h"
#include "support/modal_script.h"
#include "support/recording_reporter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Stands in for the main window on the browser's side. It owns the GameModel whose GameList the
// browsers list, and it turns each callback into something the tests can read back: a change to
// that list, the counters goes, exports, renames and helps, or the flag modified.
class ListHost : public BrowserHost {
public:
    // A game's edits reach the host's collection as they reach the window's: through the model.
    explicit ListHost(RecordingReporter& reporter) : reporter(reporter), model(reporter)
    {
        // Setting modified from the model's change hook lets the renaming test see edits made
        // through the games' own tags, not through this host.
        model.gameChanged = [this] { modified = true; };
    }

    GameModel& Model() override { return model; }
    // Returns the game at position current. The tests keep current inside the list, and
    // DeleteMarkedGames sets it back to 0.
    SGridFrame* CurrentGame() override { return model.GameList[current].get(); }
    const GameTextCodec& TextCodec() override { return codec; }
    Reporter& Messages() override { return reporter; }
    AppSettings& Settings() override { return settings; }
    // The comma expression stores the index and counts the call. The drill-down test can then
    // check both that list index 2 was chosen and that exactly one go took place.
    void GoToGame(std::size_t index) override { current = index, ++goes; }
    // Removes every marked game in one erase-remove pass, then puts back one fresh empty game if
    // nothing is left, so the list is never empty. The erasing test relies on this when it removes
    // the last two games and still sees one row.
    void DeleteMarkedGames() override
    {
        auto& list = model.GameList;
        list.erase(std::remove_if(list.begin(), list.end(), [](const auto& g) { return g->IsMarked(); }), list.end());
        if (list.empty())
            list.push_back(std::make_unique<SGridFrame>(model));
        // An earlier position may now point past the end, hence the reset to the first game.
        current = 0;
    }
    // Moves one game by k places, clamped to the list's ends. With five games, the game at index 2
    // and a k of -10 give at = clamp(-8, 0, 4) = 0. The game is taken out before it is put back,
    // so it ends exactly at index at.
    void MoveGame(SGridFrame* game, int k) override
    {
        auto& list = model.GameList;
        const auto from = std::find_if(list.begin(), list.end(), [&](const auto& g) { return g.get() == game; });
        const long was = long(from - list.begin());
        const long at = std::clamp(was + k, 0L, long(list.size()) - 1);
        auto moved = std::move(*from);
        list.erase(from);
        list.insert(list.begin() + at, std::move(moved));
        // As the collection's own move does.
        modified = modified || at != was;
    }
    // Instead of showing a dialog, writes the Opening tag with EditTag and returns true, as an
    // accepted edit would.
    bool EditGameDetails(SGridFrame* game) override
    {
        game->EditTag(SSGFDetails::Opening, "Edited");
        return true;
    }
    // Import does nothing. Export, name changes and help are only counted, and the menu, rename
    // and F1 tests read those counts.
    void ImportAtGame(QWidget*, std::size_t) override {}
    void ExportMarked(QWidget*) override { ++exports; }
    void PlayerNamesChanged() override { ++renames; }
    void ShowHelp(QWidget*) override { ++helps; }

    // Appends a game whose tags are set as if read from a file, so none counts as changed. The
    // Event tag takes the list size after the push: 1 for the first game, 2 for the second, and so
    // on. This gives each game a label that Events can show in order.
    SGridFrame& Add(const char* black, const char* white, const char* eco, const char* opening)
    {
        model.GameList.push_back(std::make_unique<SGridFrame>(model));
        SGridFrame& game = *model.GameList.back();
        // As read from a file: no tag is marked changed.
        SSGFDetails tags;
        tags.Set(SSGFDetails::Black, black);
        tags.Set(SSGFDetails::White, white);
        tags.Set(SSGFDetails::ECO, eco);
        tags.Set(SSGFDetails::Opening, opening);
        tags.Set(SSGFDetails::Event, std::to_string(model.GameList.size()));
        game.SetReadTags(tags);
        return game;
    }
    // Joins the Event tags in list order, with "_" for a game whose Event is empty, such as the
    // one DeleteMarkedGames puts back. After erasing games 1, 3 and 5 of five it reads "24".
    std::string Events() const
    {
        std::string text;
        for (const auto& game : model.GameList)
            text += game->Tags()[SSGFDetails::Event].empty() ? "_" : game->Tags()[SSGFDetails::Event];
        return text;
    }

    RecordingReporter& reporter;
    GameModel model;
    GameTextCodec codec;
    AppSettings settings;
    // Index into GameList of the game the window would show; GoToGame sets it.
    std::size_t current = 0;
    int goes = 0, exports = 0, renames = 0, helps = 0;
    bool modified = false;
};

// Every test starts from five games. As black and white they give the players Ann, Bob, Cid and
// Dan. As ECO and opening they give four pairs: (A, X) twice, in games 1 and 4, then (B, X), (A,
// Y), and an empty pair in game 5.
class CollectionBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application object must exist before any widget is built.
        EnsureQtApplication();
        host.Add("Ann", "Bob", "A", "X");
        host.Add("Bob", "Cid", "B", "X");
        host.Add("Cid", "Ann", "A", "Y");
        host.Add("Ann", "Ann", "A", "X");
        host.Add("Dan", "Bob", "", "");
    }
    // Reads the list's popup for the current selection, with "-" standing for each separator, so
    // one vector compares a whole menu.
    static std::vector<std::string> MenuTexts(SListCtrl& list)
    {
        std::vector<std::string> texts;
        const auto menu = list.PopupMenu();
        for (QAction* action : menu->actions())
            texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        return texts;
    }
    // Clears first, so the rows given are the whole selection; an empty vector leaves nothing
    // selected.
    static void Select(SListCtrl& list, std::vector<int> rows)
    {
        list.selectionModel()->clearSelection();
        for (int row : rows)
            list.SelectRow(row, true);
    }
    static std::vector<std::string> Column(SListCtrl& list, int column)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < list.RowCount(); ++row)
            texts.push_back(list.GetCellText(row, column).toStdString());
        return texts;
    }
    // Aims at the centre of the row's column 1 cell. A press lists its button among the held
    // buttons and a release lists none, as real mouse events do.
    static void Mouse(SListCtrl& list, QEvent::Type type, Qt::MouseButton button, int row)
    {
        const QPoint at = list.visualRect(list.model()->index(row, 1)).center();
        QMouseEvent event(type, at, list.viewport()->mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &event);
    }
    static void Key(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&widget, &event);
    }

    RecordingReporter reporter;
    ListHost host{reporter};
};

using Texts = std::vector<std::string>;

// The games list has one row per game in list order, with Black in column 1. The openings list
// puts the empty pair first, then (A, X), (A, Y) and (B, X). Its column 3 holds game counts 1, 2,
// 1, 1, because (A, X) is in games 1 and 4. Players has one row per distinct name.
TEST_F(CollectionBrowserTest, ThreeModesListTheirRows)
{
    SDlgFolders games(host, nullptr, BrowserMode::Games);
    EXPECT_EQ(games.windowTitle(), " Collection Information");
    EXPECT_EQ(Column(games.List(), 0), (Texts{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(Column(games.List(), 1), (Texts{"Ann", "Bob", "Cid", "Ann", "Dan"}));
    SDlgFolders openings(host, nullptr, BrowserMode::Openings);
    EXPECT_EQ(openings.windowTitle(), " Openings Statistics ( by Move Order )");
    EXPECT_EQ(Column(openings.List(), 1), (Texts{"", "A", "A", "B"}));
    EXPECT_EQ(Column(openings.List(), 3), (Texts{"1", "2", "1", "1"}));
    SDlgFolders players(host, nullptr, BrowserMode::Players);
    EXPECT_EQ(Column(players.List(), 1), (Texts{"Ann", "Bob", "Cid", "Dan"}));
}

// showMenu is replaced, so opening a menu only counts it. A right press on row 3 while rows 0 and
// 1 are selected makes row 3 the only selected and focused row. The menu opens on the release over
// that same row.
TEST_F(CollectionBrowserTest, ARightClickOnAnUnselectedRowSelectsOnlyIt)
{
    SDlgFolders browser(host, nullptr, BrowserMode::Games);
    browser.resize(900, 500);
    browser.show();
    SListCtrl& list = browser.List();
    int menus = 0;
    list.showMenu = [&](QMenu&, QPoint) { ++menus; };
    Select(list, {0, 1});
    Mouse(list, QEvent::MouseButtonPress, Qt::RightButton, 3);
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{3}));
    EXPECT_EQ(list.FocusedRow(), 3);
    Mouse(list, QEvent::MouseButtonRelease, Qt::RightButton, 3);
    EXPECT_EQ(menus, 1);

    // When the pressed row is already selected, the selection stands. A release over a different
    // row shows no menu, so menus stays at 1.
    Select(list, {1, 2});
    Mouse(list, QEvent::MouseButtonPress, Qt::RightButton, 2);
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{1, 2})) << "a selected row keeps the selection";
    Mouse(list, QEvent::MouseButtonRelease, Qt::RightButton, 4);
    EXPECT_EQ(menus, 1) << "released over another row";
}

// One selected game gives the full games menu. Two drop the commands that need a single game, and
// the export text turns plural.
TEST_F(CollectionBrowserTest, MenusFollowTheSelectionAndTheChain)
{
    SDlgFolders top(host, nullptr, BrowserMode::Games);
    Select(top.List(), {1});
    EXPECT_EQ(MenuTexts(top.List()),
              (Texts{"&Help\tF1", "Edit Game &Details\tF9", "&Navigate to\tReturn", "&Erase from the Collection\tDelete",
                     "&Keep selected, erase all others", "&Import File(s) into the Collection\tInsert",
                     "Export the selected Game"}));
    Select(top.List(), {1, 2});
    EXPECT_EQ(MenuTexts(top.List()), (Texts{"&Help\tF1", "&Erase from the Collection\tDelete",
                                            "&Keep selected, erase all others", "&Export the selected Games"}));
    // F1 sent to the top games browser reaches the host's ShowHelp.
    Key(top, Qt::Key_F1);
    EXPECT_EQ(host.helps, 1) << "F1 in a games browser";

    // Builds a players browser, then a games browser opened with it as parent and filtered to Dan,
    // who plays only game 5. That drill-down offers only Edit Game Details. F1 on the players
    // browser shows no help, so helps stays at 1.
    SDlgFolders players(host, nullptr, BrowserMode::Players);
    // Row 3 is Dan, the fourth of the four names listed in the first test.
    const SPlayer* dan = players.Players().Rows()[3];
    SDlgFolders child(host, &players, BrowserMode::Games, {}, {dan});
    EXPECT_EQ(child.List().RowCount(), 1);
    Select(child.List(), {0});
    EXPECT_EQ(MenuTexts(child.List()), (Texts{"Edit Game &Details\tF9"})) << "one row, drill-down";
    Key(players, Qt::Key_F1);
    EXPECT_EQ(host.helps, 1) << "no help box from a players browser";

    Select(players.List(), {0});
    EXPECT_EQ(MenuTexts(players.List()),
              (Texts{"Show &Games for the Player(s)\tReturn", "&Erase the Player Games from the Collection\tDelete",
                     "&Keep selected, erase all others", "Export the Player Games", "Edit Player &Name"}));
    // Openings menus end with a separator and the switch to the transposition display.
    SDlgFolders openings(host, nullptr, BrowserMode::Openings);
    Select(openings.List(), {0, 1});
    EXPECT_EQ(MenuTexts(openings.List()),
              (Texts{"Show Openings &Games\tReturn", "&Erase the Openings from the Collection\tDelete",
                     "&Keep selected, erase all others", "Export the Openings Games", "-",
                     "Display Openings 'by Transposition'"}));
}

// Rows 0, 2 and 4 are games 1, 3 and 5. With Yes to the warning, all three go and the count comes
// back, leaving "24". Two boxes appear: the warning naming 3, then the count.
TEST_F(CollectionBrowserTest, ErasingCountsTheGamesRemoved)
{
    SDlgFolders browser(host, nullptr, BrowserMode::Games);
    Select(browser.List(), {0, 2, 4});
    reporter.answers = {MsgAnswer::Yes};
    EXPECT_EQ(browser.List().ExcludeSelected(false), 3);
    EXPECT_EQ(host.Events(), "24");
    ASSERT_EQ(reporter.boxes.size(), 2u);
    EXPECT_EQ(reporter.boxes[0].text,
              "Warning.\nAbout to remove the selected games ( 3 in total ) from the collection.\n\nDo you wish to "
              "continue?");
    EXPECT_EQ(reporter.boxes[1].text, "Number of games removed = 3");
    EXPECT_EQ(browser.List().RowCount(), 2);

    // Erasing both remaining games empties the list, so the host puts back one empty game and a
    // single row remains. Only the warning box appears this time.
    reporter.boxes.clear();
    Select(browser.List(), {0, 1});
    browser.List().ExcludeSelected(false);
    EXPECT_EQ(host.model.GameList.size(), 1u) << "an emptied collection keeps one empty game";
    EXPECT_EQ(browser.List().RowCount(), 1);
    EXPECT_EQ(reporter.boxes.size(), 1u) << "no count when one game is left";
}

// Game 2 is marked before the erase to show that marks are cleared even when the answer is No.
// Nothing else changes and the result is 0.
TEST_F(CollectionBrowserTest, NoAndRefusalsChangeNothing)
{
    SDlgFolders browser(host, nullptr, BrowserMode::Games);
    host.model.GameList[1]->SetMarked(true);
    Select(browser.List(), {0});
    reporter.answers = {MsgAnswer::No};
    EXPECT_EQ(browser.List().ExcludeSelected(false), 0);
    EXPECT_EQ(host.Events(), "12345");
    EXPECT_FALSE(host.model.GameList[1]->IsMarked()) << "marks cleared whatever the answer";
    // Passing true keeps the selected rows and erases the others. With every row selected there is
    // nothing to erase, so the call returns -1 with a message. With no rows selected, false also
    // returns -1.
    Select(browser.List(), {0, 1, 2, 3, 4});
    EXPECT_EQ(browser.List().ExcludeSelected(true), -1);
    EXPECT_EQ(reporter.boxes.back().text, "All records have been selected");
    Select(browser.List(), {});
    EXPECT_EQ(browser.List().ExcludeSelected(false), -1);
    EXPECT_EQ(reporter.boxes.back().text, "No records have been selected");
}

// Openings row 1 is (A, X), games 1 and 4, and keeping it erases the other three games. (B, X)
// goes too, and the list is left with the single X row.
TEST_F(CollectionBrowserTest, KeepingAnOpeningKeepsExactlyItsPair)
{
    SDlgFolders openings(host, nullptr, BrowserMode::Openings);
    Select(openings.List(), {1}); // (A, X)
    openings.List().ExcludeSelected(true);
    EXPECT_EQ(host.Events(), "14") << "(B, X) shares the name and goes";
    EXPECT_EQ(Column(openings.List(), 2), (Texts{"X"}));
}

// WhenModal sets up the action that runs inside the child browser opened modally by Return on
// Ann's row. The child lists Ann's games 1, 3 and 4 in column 8. Erasing its first row removes
// game 1, and the action then closes the child.
TEST_F(CollectionBrowserTest, ErasingInADrillDownRecountsTheParent)
{
    SDlgFolders players(host, nullptr, BrowserMode::Players);
    const SPlayer* ann = players.Players().Rows()[0];
    ASSERT_EQ(ann->name, "Ann");
    WhenModal<SDlgFolders>([&](SDlgFolders& child) {
        EXPECT_EQ(child.windowTitle(), "Ann");
        EXPECT_EQ(Column(child.List(), 8), (Texts{"1", "3", "4"}));
        Select(child.List(), {0});
        child.List().ExcludeSelected(false);
        child.reject();
    });
    Select(players.List(), {0});
    Key(players.List(), Qt::Key_Return);
    // After the child closes, the collection reads "2345". The same SPlayer object held by the
    // parent now shows counts rebuilt from the games that are left.
    EXPECT_EQ(host.Events(), "2345");
    EXPECT_EQ(ann->gamesAsBlack, 0) << "recounted";
    EXPECT_EQ(ann->gamesAsWhite, 1);
}

// The openings browser is shown so that its closing can be seen. Rows 1 and 2 are (A, X) and (A,
// Y), so the child lists games 1, 3 and 4, and its title names the first pair and the count 2.
// Return on the child's row 1, game 3, goes to list index 2, hides the child and closes the parent
// as rejected.
TEST_F(CollectionBrowserTest, GoingToAGameFromADrillDownClosesTheChain)
{
    SDlgFolders openings(host, nullptr, BrowserMode::Openings);
    openings.show();
    WhenModal<SDlgFolders>([&](SDlgFolders& child) {
        EXPECT_EQ(child.windowTitle(), "A X, ... ( 2 )");
        EXPECT_EQ(Column(child.List(), 8), (Texts{"1", "3", "4"}));
        Select(child.List(), {1});
        Key(child.List(), Qt::Key_Return);
        EXPECT_FALSE(child.isVisible());
    });
    Select(openings.List(), {1, 2});
    openings.List().RunCommand(BrowserCmd::Open);
    EXPECT_EQ(host.current, 2u);
    EXPECT_EQ(host.goes, 1);
    EXPECT_FALSE(openings.isVisible());
    EXPECT_EQ(openings.result(), QDialog::Rejected);
}

// The expected orders show Alt+Home shifting the selected rows together by the distance of the top
// one. Rows 2 and 4 (games 3 and 5) both move up 2, giving 3 1 5 2 4, with rows 0 and 2 still
// selected. At the top Alt+Up moves neither, and Alt+Down then moves both down one, giving 1 3 2 5
// 4.
TEST_F(CollectionBrowserTest, AltKeysMoveTheSelectedGames)
{
    SDlgFolders browser(host, nullptr, BrowserMode::Games);
    Select(browser.List(), {2, 4});
    Key(browser.List(), Qt::Key_Home, Qt::AltModifier);
    EXPECT_EQ(host.Events(), "31524");
    EXPECT_EQ(Column(browser.List(), 8), (Texts{"3", "1", "5", "2", "4"}));
    EXPECT_EQ(browser.List().SelectedRows(), (std::vector<int>{0, 2}));
    EXPECT_TRUE(host.modified);
    Key(browser.List(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(host.Events(), "31524") << "nothing moves at the top";
    Key(browser.List(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(host.Events(), "13254");
}

// Each case opens a fresh players browser on the same host, and WhenModal answers the name dialog
// with the typed text. Retyping "Ann" edits nothing. "Anna" makes 4 edits, one per side Ann plays:
// Black in game 1, White in game 3 and both sides in game 4. Only an edit marks game 4's tags as
// changed, sets modified and calls PlayerNamesChanged.
TEST_F(CollectionBrowserTest, RenamingCountsEachSideAsAnEdit)
{
    struct Case {
        const char* typed;
        int edits;
        const char* message;
    };
    for (const Case& c : {Case{"Ann", 0, "No player name edits were made"},
                          Case{"Anna", 4, "4 player name edits were made.\r\n\r\nFrom\t'Ann'\r\nto\t'Anna'"}}) {
        SCOPED_TRACE(c.typed);
        reporter.boxes.clear();
        host.modified = false;
        SDlgFolders players(host, nullptr, BrowserMode::Players);
        WhenModal<SDlgEditPlayerName>([&](SDlgEditPlayerName& dialog) {
            dialog.NewNameEdit()->setText(c.typed);
            dialog.accept();
        });
        Select(players.List(), {0});
        players.List().RunCommand(BrowserCmd::EditPlayerName);
        ASSERT_EQ(reporter.boxes.size(), 1u);
        EXPECT_EQ(reporter.boxes[0].text, c.message);
        EXPECT_EQ(host.modified, c.edits > 0);
        EXPECT_EQ(host.model.GameList[3]->StateFlags() & StateTagsChanged, c.edits > 0 ? StateTagsChanged : 0);
        EXPECT_EQ(host.renames, c.edits > 0 ? 1 : 0);
    }
    // After the loop, the second case's rename stands on both sides of game 4.
    EXPECT_EQ(host.model.GameList[3]->Tags()[SSGFDetails::White], "Anna");
    EXPECT_EQ(host.model.GameList[3]->Tags()[SSGFDetails::Black], "Anna");
}

// Covers sixty games at two dialog fonts, with the current game first, in the middle or last. No
// window geometry is stored, so each browser sizes itself.
TEST_F(CollectionBrowserTest, OpensWithItsTextsFittingAndTheCurrentRowInView)
{
    // Sixty games with every fixed-form tag at its widest.
    while (host.model.GameList.size() < 60)
        host.Add("Annabel Longname", "Bob", "T00", "Side step variation");
    // EditTag is used after Add, so these four tags hold the same wide text in every game.
    for (const auto& game : host.model.GameList) {
        game->EditTag(SSGFDetails::BlackELO, "1650");
        game->EditTag(SSGFDetails::WhiteELO, "1720");
        game->EditTag(SSGFDetails::Result, "1/2-1/2");
        game->EditTag(SSGFDetails::Date, "2024.05.01");
    }
    struct Case {
        int fontSize;
        std::size_t current;
    };
    for (const Case& c : {Case{8, 0}, Case{8, 59}, Case{11, 0}, Case{11, 33}, Case{11, 59}}) {
        SCOPED_TRACE(::testing::Message() << "font " << c.fontSize << ", game " << c.current + 1);
        host.settings.doModalFontSize = c.fontSize;
        host.current = c.current;
        // Cleared in each case, so the geometry saved by the previous browser is not reused.
        host.settings.foldersDimensions = {};
        SDlgFolders browser(host, nullptr, BrowserMode::Games);
        browser.show();
        // Lets the shown dialog finish its layout before widths and rows are measured.
        QApplication::processEvents();
        SListCtrl& list = browser.List();
        const QFontMetrics metrics(list.font());

        // No heading is cut, and no fixed-form text ends in an ellipsis.
        const std::vector<int> widths = list.ColumnWidths();
        // Each column must be at least as wide as its heading asks.
        for (int column = 0; column < list.ColumnCount(); ++column)
            EXPECT_GE(widths[std::size_t(column)], list.header()->sectionSizeHint(column)) << "column " << column;
        // The cell spans come from LayoutRow with the list's cell margin, so each text is checked
        // against the room it is drawn in, not the whole column width.
        const RowLayout layout = LayoutRow(widths, 0, list.viewport()->width(), list.CellMargin());
        for (const int column : {0, 3, 4, 5, 7, 11}) {
            // Only the last row is read, since every game carries the same wide tags.
            const QString text = list.GetCellText(59, column);
            const CellSpan& span = layout.cells[std::size_t(column)];
            EXPECT_GE(span.right - span.left, metrics.horizontalAdvance(text))
                << "column " << column << " " << text.toStdString();
        }

        // The window lies on the screen, and the current game's row is in view.
        const QRect screen = browser.screen()->availableGeometry();
        const QRect frame = browser.frameGeometry();
        // The whole frame, title bar included, must lie within the screen's available area.
        EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                            << frame.height() << " on " << screen.width() << "x" << screen.height();
        // The current game must be focused, with its row wholly inside the viewport: top at 0 or
        // below, bottom at the last pixel or above.
        EXPECT_EQ(list.FocusedRow(), int(c.current));
        const QRect row = list.visualRect(list.model()->index(int(c.current), 0));
        EXPECT_GE(row.top(), 0);
        EXPECT_LE(row.bottom(), list.viewport()->height() - 1);
    }
}

// Every mode at dialog fonts 8 to 12, with no widths kept and with the widths
// kept at font 8: headings and fixed-form texts whole, the window on the
// screen, and the names taking the room that the other columns leave.
TEST_F(CollectionBrowserTest, ListsFitTheirTextsAtEveryDialogFont)
{
    // Adds seven games to the five, named "Black player 6" and so on. Each has an empty Event, a
    // Board tag, and a Result of "*" when the list size is even and "1-0" when it is odd: game 6
    // gets "*", game 7 gets "1-0".
    while (host.model.GameList.size() < 12) {
        const std::string number = std::to_string(host.model.GameList.size() + 1);
        SGridFrame& game = host.Add(("Black player " + number).c_str(), ("White player " + number).c_str(), "", "");
        game.EditTag(SSGFDetails::Event, "");
        game.EditTag(SSGFDetails::Result, host.model.GameList.size() % 2 ? "1-0" : "*");
        game.EditTag(SSGFDetails::Date, "2024.05.01");
        game.EditTag(SSGFDetails::Board, "12");
    }
    // Holds one mode's columns and, through a pointer to member, the settings field where that
    // mode keeps its window geometry.
    struct Free {
        BrowserMode mode;
        std::vector<int> names; // columns of the players' names
        std::vector<int> empty; // free-text columns with no text
        GeometryRecord AppSettings::*kept;
    };
    // The games list shows names in columns 1 and 2 and has four free-text columns left empty
    // here; the players list shows names in column 1.
    const Free modes[] = {{BrowserMode::Games, {1, 2}, {6, 8, 10, 12}, &AppSettings::foldersDimensions},
                          {BrowserMode::Players, {1}, {}, &AppSettings::playersListDimensions}};
    for (const Free& f : modes) {
        for (const bool keptAtEight : {false, true}) {
            // Each pass starts with no kept geometry for the mode.
            host.settings.*f.kept = {};
            // Opening and rejecting a browser at font 8 stores the geometry, which the assert
            // confirms before the larger fonts reuse it.
            if (keptAtEight) {
                host.settings.doModalFontSize = 8;
                SDlgFolders first(host, nullptr, f.mode);
                first.show();
                QApplication::processEvents();
                first.reject();
                ASSERT_TRUE((host.settings.*f.kept).IsStored());
            }
            // Runs every font from 8 to 12 points, with the second game current.
            for (int points = 8; points <= 12; ++points) {
                SCOPED_TRACE(::testing::Message() << "mode " << int(f.mode) << ", font " << points
                                                  << (keptAtEight ? ", widths kept at 8" : ""));
                host.settings.doModalFontSize = points;
                host.current = 1;
                SDlgFolders browser(host, nullptr, f.mode);
                browser.show();
                QApplication::processEvents();
                SListCtrl& list = browser.List();
                // The first row's top must not be above the viewport.
                EXPECT_GE(list.visualRect(list.model()->index(0, 0)).top(), 0) << "the first row in view";
                const std::vector<int> widths = list.ColumnWidths();
                for (int column = 0; column < list.ColumnCount(); ++column)
                    EXPECT_GE(widths[std::size_t(column)], list.header()->sectionSizeHint(column))
                        << "heading " << list.model()->headerData(column, Qt::Horizontal).toString().toStdString();
                const RowLayout layout = LayoutRow(widths, 0, list.viewport()->width(), list.CellMargin());
                const QFontMetrics metrics(list.font());
                // The fixed-form columns differ by mode, and every row is checked in each.
                const std::vector<int> fixed = f.mode == BrowserMode::Games ? std::vector<int>{0, 3, 4, 5, 7, 9, 11}
                                                                            : std::vector<int>{0, 2, 3, 4, 5, 6};
                for (int row = 0; row < list.RowCount(); ++row)
                    for (const int column : fixed) {
                        const QString text = list.GetCellText(row, column);
                        const CellSpan& span = layout.cells[std::size_t(column)];
                        EXPECT_GE(span.right - span.left, metrics.horizontalAdvance(text))
                            << "column " << column << " " << text.toStdString();
                    }
                const QRect screen = browser.screen()->availableGeometry();
                EXPECT_TRUE(screen.contains(browser.frameGeometry()));
                if (keptAtEight)
                    continue; // the user's widths stand where they are wide enough
                // No empty free column is wider than its heading while a name is cut,
                // and the names fill what is left: no room to spare at the right.
                int total = 0;
                for (const int width : widths)
                    total += width;
                // Stays true only if every row's text in every name column fits its span.
                bool namesWhole = true;
                for (const int column : f.names)
                    for (int row = 0; row < list.RowCount(); ++row)
                        namesWhole = namesWhole &&
                                     layout.cells[std::size_t(column)].right - layout.cells[std::size_t(column)].left >=
                                         metrics.horizontalAdvance(list.GetCellText(row, column));
                // While any name is cut, an empty free column may be at most one pixel wider than
                // its heading, so the room goes to the names first.
                for (const int column : f.empty) {
                    if (!namesWhole) {
                        EXPECT_LE(widths[std::size_t(column)], list.header()->sectionSizeHint(column) + 1)
                            << "empty column " << column;
                    }
                }
                // The columns must fill the room to within one pixel per column.
                EXPECT_GE(total, list.ColumnsRoom() - list.ColumnCount()) << "room to spare";
                if (total > list.ColumnsRoom()) {
                    // Only where the headings alone are wider than the screen allows:
                    // then no name column has more than its heading.
                    for (const int column : f.names)
                        EXPECT_LE(widths[std::size_t(column)], list.header()->sectionSizeHint(column) + 1);
                }
                // At the smallest font, every name must fit.
                if (points == 8) {
                    EXPECT_TRUE(namesWhole) << "the names fit at the small font";
                }
            }
        }
    }
}

} // namespace
