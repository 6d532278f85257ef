// Every enable, check and text rule of the command table, walked through one
// game as a user changes it step by step; after each step the states are read
// from the actions the menus and bars show.

#include "frame/command_table.h"
#include "frame/frame_win.h"
#include "game/grid_frame.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Which property of an action a rule checks.
enum class CommandStateOf { Enabled, Checked, Text };

// One expectation on one command's action. on is unused for Text rules, and text is used only by
// them.
struct CommandStateRule {
    int command;
    CommandStateOf what;
    bool on;                  // enabled or checked
    const char* text = "";    // for Text
};

// A named user action and the rules that must hold after it. Commands the step does not list are
// not checked there.
struct CommandStateStep {
    const char* name;
    std::function<void()> act;
    std::vector<CommandStateRule> expected;
};

CommandStateRule EnabledRule(int command, bool on) { return {command, CommandStateOf::Enabled, on}; }
CommandStateRule CheckedRule(int command, bool on) { return {command, CommandStateOf::Checked, on}; }
CommandStateRule TextRule(int command, const char* text) { return {command, CommandStateOf::Text, true, text}; }

class CommandStatesTest : public WindowFixture {
protected:
    CommandStatesTest() : WindowFixture({.folder = "ulmar_command_states"}) {}
};

TEST_F(CommandStatesTest, EveryUpdateRuleFollowsTheGame)
{
    const auto enabled = [](std::initializer_list<int> commands, bool on) {
        std::vector<CommandStateRule> rules;
        for (int command : commands)
            rules.push_back(EnabledRule(command, on));
        return rules;
    };
    const auto join = [](std::initializer_list<std::vector<CommandStateRule>> parts) {
        std::vector<CommandStateRule> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // Commands that must be enabled only when the game stands on a move rather than at the root.
    const std::initializer_list<int> annotations = {Cmd::GameResult, Cmd::RateMove, Cmd::PositionalAdvantage};
    const std::initializer_list<int> towardsFirst = {Cmd::FirstGame, Cmd::PreviousGame, Cmd::UpEightGames};
    const std::initializer_list<int> towardsLast = {Cmd::LastGame, Cmd::NextGame, Cmd::DownEightGames};
    // The initial option states come from the settings; the final step expects each of them
    // reversed.
    const bool coordinates = holder->settings.optionAH != 0;
    const bool arrowLast = holder->settings.arrowLast, arrowNext = holder->settings.arrowNext,
               arrowVariations = holder->settings.arrowVariations;

    // The steps run in order on one game, each starting from the state the earlier ones left.
    // Removing or reordering a step changes what later rules meet.
    const std::vector<CommandStateStep> steps = {
        {"a new collection at the root", [] {},
         join({enabled({Cmd::Save, Cmd::ReLoad, Cmd::ViewGameFile, Cmd::PreviousPosition, Cmd::StartPosition,
                        Cmd::NextPosition, Cmd::EndPosition, Cmd::Truncate, Cmd::RemoveStoredPositions,
                        Cmd::DeleteBranch, Cmd::RemoveNeighbouringBranches, Cmd::GoToPrimary, Cmd::DeleteGame,
                        Cmd::DisplayBookmarks, Cmd::DeleteAllBookmarks},
                       false),
               enabled(annotations, false), enabled(towardsFirst, false), enabled(towardsLast, false),
               enabled({Cmd::PrintDiagram, Cmd::SetBookmark}, true),
               {TextRule(Cmd::PrintDiagram, "Add a Print &Diagram\tCtrl+D"),
                TextRule(Cmd::SetBookmark, "Set &Bookmark\tAlt+F2"), CheckedRule(Cmd::ToolBar, true),
                CheckedRule(Cmd::NavigationBar, true), CheckedRule(Cmd::PreviewWindow, false),
                CheckedRule(Cmd::Coordinates, coordinates), CheckedRule(Cmd::ArrowLast, arrowLast),
                CheckedRule(Cmd::ArrowNext, arrowNext), CheckedRule(Cmd::ArrowVariations, arrowVariations)}})},
        {"two moves, back on the first",
         [this] {
             // Two moves, then one back, so a move follows the current position and the Next, End
             // and Truncate commands become enabled.
             PlayMoves(2);
             frame().RunCommand(Cmd::PreviousPosition);
         },
         join({enabled({Cmd::Save, Cmd::PreviousPosition, Cmd::StartPosition, Cmd::NextPosition, Cmd::EndPosition,
                        Cmd::Truncate},
                       true),
               enabled(annotations, true), enabled({Cmd::DeleteBranch, Cmd::RemoveNeighbouringBranches}, false)})},
        {"an alternative to the second move", [this] { ASSERT_NE(Play(1), nullptr); },
         enabled({Cmd::DeleteBranch, Cmd::RemoveNeighbouringBranches, Cmd::PreviousPosition}, true)},
        {"with nothing after it", [] {}, enabled({Cmd::NextPosition, Cmd::EndPosition, Cmd::Truncate}, false)},
        {"a print diagram on it", [this] { frame().RunCommand(Cmd::PrintDiagram); },
         {TextRule(Cmd::PrintDiagram, "Remove Print &Diagram\tCtrl+D")}},
        {"a bookmark on it", [this] { frame().RunCommand(Cmd::SetBookmark); },
         join({{TextRule(Cmd::SetBookmark, "Remove &Bookmark\tAlt+F2")},
               enabled({Cmd::DisplayBookmarks, Cmd::DeleteAllBookmarks}, true)})},
        {"a stored position", [this] { frame().OnKeyDown(Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier); },
         enabled({Cmd::RemoveStoredPositions}, true)},
        {"made the primary position", [this] { frame().RunCommand(Cmd::MarkPrimary); },
         enabled({Cmd::GoToPrimary}, false)},
        {"back at the root", [this] { frame().RunCommand(Cmd::StartPosition); },
         join({enabled({Cmd::GoToPrimary, Cmd::DisplayBookmarks, Cmd::DeleteAllBookmarks,
                        Cmd::RemoveStoredPositions},
                       true),
               enabled(annotations, false),
               {TextRule(Cmd::PrintDiagram, "Add a Print &Diagram\tCtrl+D"),
                TextRule(Cmd::SetBookmark, "Set &Bookmark\tAlt+F2")}})},
        {"bookmarks and stored positions removed",
         [this] {
             // Queues a Yes for the reporter to give when asked, so the bookmark deletion is not
             // declined.
             reporter.answers = {MsgAnswer::Yes};
             frame().RunCommand(Cmd::DeleteAllBookmarks);
             frame().RunCommand(Cmd::RemoveStoredPositions);
         },
         enabled({Cmd::DisplayBookmarks, Cmd::DeleteAllBookmarks, Cmd::RemoveStoredPositions}, false)},
        {"a new game before it", [this] { frame().RunCommand(Cmd::AddGame); },
         join({enabled({Cmd::DeleteGame}, true), enabled(towardsFirst, false), enabled(towardsLast, true)})},
        {"the second of two games", [this] { frame().RunCommand(Cmd::NextGame); },
         join({enabled({Cmd::DeleteGame}, true), enabled(towardsFirst, true), enabled(towardsLast, false)})},
        {"saved to a file",
         [this] { ASSERT_TRUE(frame().Collection().SaveAs((folder / "states.pgn").string(), false)); },
         join({enabled({Cmd::Save}, false), enabled({Cmd::ReLoad, Cmd::ViewGameFile}, true)})},
        {"bars hidden, preview shown, options turned",
         [this] {
             // Each switch is toggled exactly once.
             for (int command : {Cmd::ToolBar, Cmd::NavigationBar, Cmd::PreviewWindow, Cmd::Coordinates,
                                 Cmd::ArrowLast, Cmd::ArrowNext, Cmd::ArrowVariations})
                 frame().RunCommand(command);
         },
         {CheckedRule(Cmd::ToolBar, false), CheckedRule(Cmd::NavigationBar, false),
          CheckedRule(Cmd::PreviewWindow, true), CheckedRule(Cmd::Coordinates, !coordinates),
          CheckedRule(Cmd::ArrowLast, !arrowLast), CheckedRule(Cmd::ArrowNext, !arrowNext),
          CheckedRule(Cmd::ArrowVariations, !arrowVariations)}},
    };

    for (const CommandStateStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // States are refreshed explicitly after each act, because the rules read the actions
        // directly rather than through an opened menu.
        frame().UpdateCommandStates();
        for (const CommandStateRule& rule : step.expected) {
            SCOPED_TRACE(rule.command);
            const QAction* action = frame().Action(rule.command);
            // Every command named by a rule must have an action.
            ASSERT_NE(action, nullptr);
            switch (rule.what) {
            case CommandStateOf::Enabled: EXPECT_EQ(action->isEnabled(), rule.on); break;
            case CommandStateOf::Checked: EXPECT_EQ(action->isChecked(), rule.on); break;
            case CommandStateOf::Text: EXPECT_EQ(action->text().toStdString(), rule.text); break;
            }
        }
    }
}

// What a menu hands its style for each item it draws: the style draws the check
// box only where no picture stands in the item's check column.
class MenuItemsDrawn : public QProxyStyle {
public:
    // How one menu item was handed to the style: its check type, whether it was checked, and
    // whether it carried a picture.
    struct Item {
        QStyleOptionMenuItem::CheckType check;
        bool checked;
        bool picture;
    };
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuItem && item)
            items[item->text.section('\t', 0, 0)] = {item->checkType, item->checked, !item->icon.isNull()};
        // The item is still drawn normally, so the grabbed menu image shows the real item.
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    // mutable because drawControl is const but must record each item.
    mutable std::map<QString, Item> items;
};

// Every switch shows whether it is on: in each menu that holds it as a check box
// (also where the tool bar gives it a picture), and on its tool bar button.
TEST_F(CommandStatesTest, EverySwitchShowsItsStateInTheMenusAndOnItsButton)
{
    const std::set<int> switches = {Cmd::ToolBar,   Cmd::NavigationBar, Cmd::Coordinates,    Cmd::PreviewWindow,
                                    Cmd::ArrowLast, Cmd::ArrowNext,     Cmd::ArrowVariations};
    frame().UpdateCommandStates();
    std::vector<QMenu*> menus;
    for (QAction* top : frame().menuBar()->actions())
        if (top->menu())
            menus.push_back(top->menu());
    // Each checkable entry of the menus is one of the switches, and each switch is in a menu.
    std::set<int> found;
    // Every switch must appear in some menu of the menu bar.
    for (QMenu* menu : menus)
        for (QAction* action : menu->actions())
            for (int command : switches)
                if (action == frame().Action(command))
                    found.insert(command);
    EXPECT_EQ(found, switches);
    // Conversely, every checkable entry in those menus must be one of the switches.
    for (QMenu* menu : menus) {
        for (QAction* action : menu->actions()) {
            if (action->isCheckable()) {
                EXPECT_TRUE(std::any_of(switches.begin(), switches.end(),
                                        [&](int command) { return frame().Action(command) == action; }))
                    << action->text().toStdString();
            }
        }
    }

    // Index 0 holds images of the initial states, index 1 the images after every switch is
    // toggled.
    std::map<int, QImage> menuItems[2], buttons[2];
    for (int round = 0; round < 2; ++round) {
        if (round == 1)
            for (int command : switches)
                frame().RunCommand(command);
        for (QMenu* menu : menus) {
            // A fresh recording style for each menu, so items seen in one menu never satisfy the
            // lookups for another.
            MenuItemsDrawn style;
            menu->setStyle(&style);
            menu->popup(QPoint(0, 0)); // opening it brings the states up to date
            QApplication::processEvents();
            const QImage shown = menu->grab().toImage();
            for (int command : switches) {
                QAction* action = frame().Action(command);
                if (!menu->actions().contains(action))
                    continue;
                SCOPED_TRACE(action->text().toStdString() + (round ? ", turned" : ""));
                ASSERT_TRUE(style.items.count(action->text().section('\t', 0, 0)));
                const MenuItemsDrawn::Item& item = style.items[action->text().section('\t', 0, 0)];
                // NonExclusive marks an independent check box rather than one choice of a group.
                EXPECT_EQ(item.check, QStyleOptionMenuItem::NonExclusive);
                EXPECT_EQ(item.checked, action->isChecked());
                EXPECT_FALSE(item.picture) << "a picture would stand where the check box is drawn";
                const QRect place = menu->actionGeometry(action);
                const qreal ratio = shown.devicePixelRatio();
                // Action geometry is in logical pixels, so it is scaled by the device pixel ratio
                // to cut the item out of the grabbed image.
                menuItems[round][command] = shown.copy(QRectF(place.topLeft() * ratio, place.size() * ratio).toRect());
            }
            menu->hide();
            // The default style is restored before the local style is destroyed at the end of this
            // iteration.
            menu->setStyle(nullptr);
        }
        // Each tool bar button for a switch must be checkable, follow its action's state, and be
        // grabbed for comparison.
        for (QToolBar* bar : frame().findChildren<QToolBar*>())
            for (int command : switches)
                if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(frame().Action(command)))) {
                    EXPECT_TRUE(button->isCheckable()) << command;
                    EXPECT_EQ(button->isChecked(), frame().Action(command)->isChecked()) << command;
                    buttons[round][command] = button->grab().toImage();
                }
    }
    // At least the coordinates switch must have a button, so the button checks below are never all
    // skipped.
    EXPECT_TRUE(buttons[0].count(Cmd::Coordinates)) << "the coordinates have a button";
    for (int command : switches) {
        // The images from the two rounds must differ, so each state is visible and not just
        // stored.
        EXPECT_NE(menuItems[0][command], menuItems[1][command]) << command << ": the menu item looks the same on and off";
        if (buttons[0].count(command)) {
            EXPECT_NE(buttons[0][command], buttons[1][command]) << command << ": the button looks the same on and off";
        }
    }
}

} // namespace
