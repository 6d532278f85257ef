// The navigation, line-editing and find commands driven through the main
// window offscreen: keys and menu items, the pane's clicks, two find dialogs,
// and the edits read back from a saved file.

#include "app/application.h"
#include "support/collection_stand_in.h"
#include "dialogs/find_dialog.h"
#include "frame/command_table.h"
#include "frame/frame_win.h"
#include "game/annotations.h"
#include "game/grid_frame.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;

// Drives the tree's walking, cutting and finding commands through the main window. BuildTree plays
// a fixed tree, comments three of its nodes and fills two maps between node names and nodes. State
// renders the current node, the main line and each alternative recorded under a main-line node as
// text, e.g. the built tree reads cur=m4 | m1 m2 m3 m4 [a2 a3] [b2]. ActionOfKey finds the action
// bound to a shortcut, so a key is triggered the same way its menu item is. Tests compare State
// before and after each command, and several save the tree and start the window again on the file
// to read the result back.
class FrameNavigationTest : public WindowFixture {
protected:
    FrameNavigationTest() : WindowFixture({.folder = "ulmar_nav"}) {}

    // m1 m2 m3 m4, at m2 the alternatives (a2 a3) and (b2), comments on m1, a3 and m4.
    void BuildTree()
    {
        // Four moves from the empty root make the main line m1 to m4.
        node["m1"] = Play(0);
        node["m2"] = Play(0);
        node["m3"] = Play(0);
        node["m4"] = Play(0);
        // Back at m1, Play(1) then Play(0) give the line a2 a3 beside m2, and from m1 again
        // Play(2) gives b2.
        frame().GoToNode(node["m1"]);
        node["a2"] = Play(1);
        node["a3"] = Play(0);
        frame().GoToNode(node["m1"]);
        node["b2"] = Play(2);
        // The main line shown again, with its alternatives in reading order.
        frame().GoToNode(node["m4"]);
        for (const auto& [at, text] : std::map<const char*, const char*>{
                 {"m1", "Opening idea"}, {"a3", "a sharp LINE"}, {"m4", "Line ends here"}})
            game().SetComment(node[at], text, true);
        // The reverse map turns the nodes State walks into their names.
        for (auto& [key, at] : node)
            name[at] = key;
        frame().UpdateTreePane();
        // Cleared after the comments and the pane update, so each test starts unmodified and with
        // no boxes left from building.
        CollectionStandIn::SetUnmodified(frame().Collection());
        reporter.boxes.clear();
    }

    std::string Names(const SMoveNode* from)
    {
        std::string text;
        // Joins the names along Next from the given node, e.g. m1 m2 m3 m4 from the root's next.
        for (; from; from = from->Next())
            text += (text.empty() ? "" : " ") + name[from];
        return text;
    }
    std::string State()
    {
        std::string text = "cur=" + (game().Current() == game().Root() ? "root" : name[game().Current()]) + " | " +
                           Names(game().Root()->Next());
        // Each main-line node adds one bracket per alternative recorded under it, in the order
        // ValuesUnder gives.
        for (SMoveNode* at = game().Root(); at; at = at->Next())
            for (auto* record : holder->model.VariationIndex.ValuesUnder(at))
                text += " [" + Names(record->first) + "]";
        return text;
    }
    // The one action that a key reaches.
    QAction* ActionOfKey(const char* key)
    {
        QAction* found = nullptr;
        for (QAction* action : frame().actions())
            if (action->shortcuts().contains(QKeySequence(key)))
                found = found ? nullptr : action;
        return found;
    }

    std::map<std::string, SMoveNode*> node;
    std::map<const SMoveNode*, std::string> name;
};

TEST_F(FrameNavigationTest, EachKeyReachesTheActionOfItsMenuItem)
{
    struct Binding {
        const char* key;
        int command;
    } const bindings[] = {
        {"PgDown", Cmd::NextJunction},         {"PgUp", Cmd::PreviousJunction},
        {"Backspace", Cmd::NeighbouringBranch}, {"Ctrl+Alt+D", Cmd::DeleteBranch},
        {"Ctrl+Alt+H", Cmd::RemoveHigherBranching}, {"Ctrl+Alt+L", Cmd::RemoveLowerBranching},
        {"Ctrl+Alt+T", Cmd::Truncate},         {"Ctrl+Alt+X", Cmd::RemoveNeighbouringBranches},
        {"Alt+F3", Cmd::MarkPrimary},          {"F3", Cmd::GoToPrimary},
        {"Ctrl+Alt+C", Cmd::FindComment},      {"Ctrl+Alt+N", Cmd::FindNextComment},
        {"Ctrl+Alt+P", Cmd::FindPreviousComment}, {"Ctrl+Alt+F", Cmd::CycleBranchEndsForward},
        {"Ctrl+Alt+E", Cmd::CycleBranchEndsBackward},
    };
    // Every item of every top menu, to check that the keyed action is the menu's own.
    QList<QAction*> menuItems;
    for (QAction* top : frame().menuBar()->actions())
        for (QAction* item : top->menu()->actions())
            menuItems << item;
    for (const Binding& b : bindings) {
        SCOPED_TRACE(b.key);
        QAction* action = ActionOfKey(b.key);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action, frame().Action(b.command));
        EXPECT_TRUE(menuItems.contains(action)) << "the key and the menu item are one action";
        // The four excepted commands have rules that depend on the current node; the next test
        // checks them against the tree.
        EXPECT_TRUE(frame().CommandEnabled(b.command) || b.command == Cmd::DeleteBranch ||
                    b.command == Cmd::Truncate || b.command == Cmd::RemoveNeighbouringBranches ||
                    b.command == Cmd::GoToPrimary)
            << "a command with a handler and no rule is enabled";
    }
    EXPECT_TRUE(frame().CommandEnabled(Cmd::DeleteCurrentMove));
}

TEST_F(FrameNavigationTest, CommandsWalkAndCutTheTreeAndTheirStatesFollow)
{
    BuildTree();
    const std::string initial = "cur=m4 | m1 m2 m3 m4 [a2 a3] [b2]";
    EXPECT_EQ(State(), initial);
    auto enabled = [this](int command) {
        // Updated before each read, since the action's enabled state follows the tree only when
        // refreshed.
        frame().UpdateCommandStates();
        return frame().Action(command)->isEnabled();
    };
    // At m4, the end of the main line, only DeleteBranch of these four is enabled.
    EXPECT_TRUE(enabled(Cmd::DeleteBranch));
    EXPECT_FALSE(enabled(Cmd::Truncate));
    EXPECT_FALSE(enabled(Cmd::RemoveNeighbouringBranches));
    EXPECT_FALSE(enabled(Cmd::GoToPrimary));

    // PgUp goes back to m1, where the alternatives begin, and PgDown returns to m4.
    ActionOfKey("PgUp")->trigger();
    EXPECT_EQ(State(), "cur=m1 | m1 m2 m3 m4 [a2 a3] [b2]");
    ActionOfKey("PgDown")->trigger();
    EXPECT_EQ(State(), initial);

    // Backspace oldest first, Shift+Backspace newest first, with Ctrl nothing.
    frame().GoToNode(node["m3"]);
    // From m3, Backspace brings b2 into the main line and keeps m2 m3 m4 as the first alternative,
    // with b2 current.
    ActionOfKey("Backspace")->trigger();
    EXPECT_EQ(State(), "cur=b2 | m1 b2 [m2 m3 m4] [a2 a3]");
    EXPECT_TRUE(enabled(Cmd::RemoveNeighbouringBranches));
    // Shift+Backspace brings m2's line back, leaving the tree as built with m2 current.
    EXPECT_TRUE(frame().OnKeyDown(Qt::Key_Backspace, Qt::ShiftModifier));
    EXPECT_EQ(State(), "cur=m2 | m1 m2 m3 m4 [a2 a3] [b2]");
    // Ctrl+Backspace is taken by the window but changes nothing.
    EXPECT_TRUE(frame().OnKeyDown(Qt::Key_Backspace, Qt::ControlModifier));
    EXPECT_EQ(State(), "cur=m2 | m1 m2 m3 m4 [a2 a3] [b2]");
    // The tree reads as before, but the main line was swapped twice, so the collection stays
    // marked.
    EXPECT_TRUE(frame().Collection().IsModified()) << "the line a save writes first has changed";

    // The primary position marked and visited.
    frame().GoToNode(node["a3"]);
    // Alt+F3 at a3 marks it primary; going to a3 first made its line the main one, which is why a2
    // later stands right after m1.
    ActionOfKey("Alt+F3")->trigger();
    EXPECT_EQ(game().Primary(), node["a3"]);
    EXPECT_TRUE(frame().Collection().IsModified());
    frame().GoToNode(node["m1"]);
    EXPECT_TRUE(enabled(Cmd::GoToPrimary));
    // F3 from m1 goes back to the primary position.
    ActionOfKey("F3")->trigger();
    EXPECT_EQ(game().Current(), node["a3"]);

    // Delete of the primary at a line's end asks; No keeps everything.
    reporter.answers = {MsgAnswer::No};
    // Delete at a3, the primary and the end of its line, goes to truncate and asks; the No answer
    // leaves the current node and the primary as they were.
    EXPECT_TRUE(frame().OnKeyDown(Qt::Key_Delete, Qt::NoModifier));
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "CmTruncate()");
    EXPECT_EQ(game().Current(), node["a3"]);
    EXPECT_EQ(game().Primary(), node["a3"]);
    reporter.answers = {MsgAnswer::Yes};
    // With Yes, a3 is removed, the current node steps back to a2, the primary is cleared and a2
    // ends the main line.
    EXPECT_TRUE(frame().OnKeyDown(Qt::Key_Delete, Qt::NoModifier));
    EXPECT_EQ(game().Current(), node["a2"]);
    EXPECT_EQ(game().Primary(), nullptr);
    EXPECT_EQ(game().Root()->Next()->Next(), node["a2"]);
    EXPECT_EQ(node["a2"]->Next(), nullptr);
}

TEST_F(FrameNavigationTest, TheRemoveBranchItemOfThePaneCutsTheClickedBranchAndForgetsIt)
{
    BuildTree();
    frame().GoToNode(node["m3"]);
    frame().DrawTreePane();
    reporter.answers = {MsgAnswer::Yes};
    QPoint point;
    const SBox& pane = frame().Pane();
    bool found = false;
    // Scans the pane every third pixel across and every second down for a point over m3, then
    // shifts it by the pane's top-left to a window point.
    for (int y = 0; y < pane.rect.Height() && !found; y += 2)
        for (int x = 0; x < pane.rect.Width() && !found; x += 3)
            if (pane.NodeAt(pane.LineAt(x, y), x) == node["m3"]) {
                point = QPoint(pane.rect.left + x, pane.rect.top + y);
                found = true;
            }
    ASSERT_TRUE(found);
    // The click records m3 as the node the pane's menu items act on.
    frame().OnLButtonDown(point);
    ASSERT_EQ(frame().ClickedNode(), node["m3"]);
    // Answered Yes, the branch m2 m3 m4 is removed and b2 takes its place beside a2 a3.
    frame().RunCommand(Cmd::PaneRemoveBranch);
    EXPECT_EQ(frame().ClickedNode(), nullptr) << "its node was freed";
    EXPECT_EQ(State(), "cur=b2 | m1 b2 [a2 a3]") << "the oldest alternative takes the deleted branch's place";
    EXPECT_EQ(reporter.boxes.back().caption, "DeleteBranch()");
    frame().RunCommand(Cmd::PaneTruncate); // nothing clicked: nothing happens
    EXPECT_EQ(State(), "cur=b2 | m1 b2 [a2 a3]");
}

TEST_F(FrameNavigationTest, TwoFindDialogsBothDriveTheWindow)
{
    BuildTree();
    frame().GoToNode(game().Root());
    // Run twice, the command opens a second dialog beside the first.
    frame().RunCommand(Cmd::FindComment);
    frame().RunCommand(Cmd::FindComment);
    QList<SFindReplaceDialog*> dialogs = frame().findChildren<SFindReplaceDialog*>();
    ASSERT_EQ(dialogs.size(), 2);
    dialogs[0]->TextField()->setText("line");
    // Without match case, 'line' first matches a3, which comes before m4 in the walk order the
    // walk test below also shows.
    dialogs[0]->FindNext();
    EXPECT_EQ(game().Current(), node["a3"]) << "the first commented match, shown on its line";
    // Showing a3 made its line the main one, so a2 follows m1.
    EXPECT_EQ(game().Root()->Next()->Next(), node["a2"]);
    dialogs[1]->TextField()->setText("LINE");
    dialogs[1]->MatchCaseBox()->setChecked(true);
    // With match case only a3's comment holds LINE, so the current node stays and a box reports
    // one occurrence among the three comments.
    dialogs[1]->FindNext();
    EXPECT_EQ(game().Current(), node["a3"]);
    ASSERT_FALSE(reporter.boxes.empty());
    EXPECT_EQ(reporter.boxes.back().text,
              "'LINE'\r\n\r\nOnly one occurrence of this string could be found\r\n3 comments were searched.");
    dialogs[1]->MatchCaseBox()->setChecked(false);
    dialogs[1]->UpButton()->setChecked(true);
    // Upwards without match case nothing before a3 matches, as m1's comment lacks the word, so the
    // search wraps to m4.
    dialogs[1]->FindNext();
    EXPECT_EQ(game().Current(), node["m4"]) << "upwards from a3 wraps to the last match";
    // The window keeps one search text, the one the second dialog last used.
    EXPECT_EQ(frame().Search().text, "LINE");

    frame().GoToNode(game().Root());
    // From the root the next-comment command reaches m1, and previous from there moves off m1.
    frame().RunCommand(Cmd::FindNextComment);
    EXPECT_EQ(game().Current(), node["m1"]);
    frame().RunCommand(Cmd::FindPreviousComment);
    EXPECT_NE(game().Current(), node["m1"]);

    dialogs[0]->close();
    dialogs[1]->close();
    QApplication::processEvents();
    // The deferred deletes are sent explicitly, since processEvents does not run them outside an
    // event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame().findChildren<SFindReplaceDialog*>().isEmpty()) << "each frees itself when closed";
}

// The window's walk lists keep their place while the user only looks (a step
// into a hidden line relays the tree, and the walk goes on), and start again
// when the game's comments or nodes change or another game is shown.
TEST_F(FrameNavigationTest, TheWalkListsKeepTheirPlaceUntilTheGameChanges)
{
    BuildTree();
    // Runs the command count times and lists the names of the nodes it reaches.
    auto visit = [&](int command, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            frame().RunCommand(command);
            text += (text.empty() ? "" : " ") + name[game().Current()];
        }
        return text;
    };
    frame().GoToNode(game().Root());
    // The walk goes m1, a3, m4 and wraps to m1, although the step into a3 relays the tree.
    EXPECT_EQ(visit(Cmd::FindNextComment, 4), "m1 a3 m4 m1") << "on through the step into a3's line";

    frame().SetComment(node["m3"], "A new comment");
    EXPECT_TRUE(frame().CommentWalk().empty()) << "a comment edit starts the walk again";
    frame().GoToNode(node["m1"]);
    // From m1 the rebuilt walk now meets m3 between a3 and m4.
    EXPECT_EQ(visit(Cmd::FindNextComment, 4), "a3 m3 m4 m1") << "the new comment is met";

    frame().GoToNode(game().Root());
    // From the root the first branch end forward is b2; from m4 the cycle continues to a3.
    EXPECT_EQ(visit(Cmd::CycleBranchEndsForward, 1), "b2");
    frame().GoToNode(node["m4"]);
    EXPECT_EQ(visit(Cmd::CycleBranchEndsForward, 1), "a3") << "from a line end the cycle goes on";
    // A new move, named m5, empties the branch-end walk but not the comment walk.
    name[Play(0)] = "m5";
    EXPECT_TRUE(frame().BranchEndWalk().empty()) << "a new move ends a line";
    EXPECT_FALSE(frame().CommentWalk().empty()) << "the comments stay where they were";
    EXPECT_EQ(visit(Cmd::CycleBranchEndsForward, 1), "m5") << "m4 ends no line now";

    reporter.answers = {MsgAnswer::Yes};
    frame().GoToNode(node["m3"]);
    // Truncate at m3, answered Yes, frees nodes and empties both walks.
    frame().RunCommand(Cmd::Truncate);
    EXPECT_TRUE(frame().CommentWalk().empty()) << "freed nodes leave no list";
    EXPECT_TRUE(frame().BranchEndWalk().empty());

    frame().GoToNode(game().Root());
    EXPECT_EQ(visit(Cmd::FindNextComment, 2), "m1 a3");
    // A game inserted at place 1, shown and left again, makes the comment walk start over, so from
    // the root it begins at m1.
    const std::size_t at = frame().Collection().InsertNewGame(1).value();
    frame().SelectGame(at, false);
    frame().SelectGame(0, false);
    frame().GoToNode(game().Root());
    EXPECT_EQ(visit(Cmd::FindNextComment, 1), "m1") << "back at its game the walk starts again";

    // The new game has no comments, so the command only reports that.
    frame().SelectGame(at, false);
    reporter.boxes.clear();
    frame().RunCommand(Cmd::FindNextComment);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].text, "No comments were found in the game tree");
}

TEST_F(FrameNavigationTest, EditsSurviveSaveAndReload)
{
    BuildTree();
    frame().GoToNode(node["m3"]);
    reporter.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
    // Yes answers are queued so any confirmation this and the truncate below ask goes ahead.
    frame().RunCommand(Cmd::RemoveLowerBranching); // nothing below m3 branches
    frame().GoToNode(node["m2"]);
    // Truncating at m2 drops m3 m4, and m2 is then marked primary.
    frame().RunCommand(Cmd::Truncate);
    frame().RunCommand(Cmd::MarkPrimary);
    EXPECT_EQ(State(), "cur=m2 | m1 m2 [a2 a3] [b2]");
    const fs::path file = folder / "edited.ech";
    // Saved as ECH and read back after the window starts again on the file.
    ASSERT_TRUE(frame().Collection().SaveAs(file.string(), false));
    Stop();

    Start({file.string()});
    SGridFrame& read = game();
    ASSERT_NE(read.Root()->Next(), nullptr);
    ASSERT_NE(read.Root()->Next()->Next(), nullptr);
    // Read back, the main line is two moves long, its second move is the primary and both
    // alternatives remain under the first.
    EXPECT_EQ(read.Root()->Next()->Next()->Next(), nullptr) << "the truncated line stays short";
    EXPECT_EQ(read.Primary(), read.Root()->Next()->Next());
    EXPECT_EQ(holder->model.VariationIndex.ValuesUnder(read.Root()->Next()).size(), 2u);
}

// Choosing another line, by a click on the pane's alternatives line, by the key
// or by the menu item, is a change of the tree: the collection is marked, and a
// save writes the chosen line first, in either format. The primary position the
// reader placed at the end of the old main line is not one the player set: the
// PGN save asks nothing about it.
TEST_F(FrameNavigationTest, APromotedLineIsSavedFirst)
{
    enum class How { Click, Key, Menu };
    struct Case {
        const char* file;
        How how;
    } const cases[] = {
        {"click.pgn", How::Click}, {"click.ech", How::Click}, {"key.pgn", How::Key},
        {"key.ech", How::Key},     {"menu.pgn", How::Menu},   {"menu.ech", How::Menu},
    };
    BuildTree();
    std::vector<fs::path> files;
    // The built tree is saved once to each of the six files before any restart.
    for (const Case& c : cases) {
        files.push_back(folder / c.file);
        ASSERT_TRUE(frame().Collection().SaveAs(files.back().string(), false));
    }
    Stop();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.file);
        Start({files[i].string()});
        SGridFrame* read = &game();
        // The junction is the first move, under which the two alternatives are recorded.
        SMoveNode* junction = read->Root()->Next();
        ASSERT_NE(junction, nullptr);
        const auto alternatives = holder->model.VariationIndex.ValuesUnder(junction);
        ASSERT_EQ(alternatives.size(), 2u);
        const std::string before = ReadFile(files[i]);
        reporter.boxes.clear();
        // The oldest alternative is the one the key and the menu item bring first.
        SMoveNode* chosen = alternatives.back()->first;
        // Node pointers do not survive a restart, so the move's from and to values identify it
        // after the reload.
        const std::uint8_t from = chosen->from, to = chosen->to;
        switch (c.how) {
        case How::Click: {
            QPoint point;
            // PanePointOf finds a point over the chosen alternative in the pane.
            ASSERT_TRUE(PanePointOf(chosen, point));
            frame().OnLButtonDown(point);
            break;
        }
        case How::Key:
            // The key and the menu item start from the main line's third move, m3 in the built
            // tree.
            frame().GoToNode(junction->Next()->Next());
            EXPECT_TRUE(frame().OnKeyDown(Qt::Key_Backspace, Qt::NoModifier));
            break;
        case How::Menu:
            frame().GoToNode(junction->Next()->Next());
            frame().Action(Cmd::NeighbouringBranch)->trigger();
            break;
        }
        // Each way leaves the chosen move right after the junction and current, with the game and
        // collection marked and Save enabled.
        ASSERT_EQ(junction->Next(), chosen);
        EXPECT_EQ(game().Current(), chosen);
        EXPECT_TRUE(frame().Collection().IsModified());
        EXPECT_TRUE(game().StateFlags() & StateTreeChanged);
        EXPECT_TRUE(frame().Action(Cmd::Save)->isEnabled());

        frame().Action(Cmd::Save)->trigger();
        ASSERT_FALSE(reporter.boxes.empty());
        EXPECT_EQ(reporter.boxes.back().caption, "CmSave()");
        EXPECT_NE(reporter.boxes.back().text.find("File saved"), std::string::npos) << reporter.boxes.back().text;
        // Checked over every box the save showed, not only the last.
        for (const auto& box : reporter.boxes)
            EXPECT_EQ(box.text.find("primary position"), std::string::npos) << box.text;
        EXPECT_FALSE(frame().Collection().IsModified());
        // The file on disk changed, since the line order written differs.
        EXPECT_NE(ReadFile(files[i]), before);
        // The backups are the whole test run's: none is left for the tests after this one.
        fs::remove_all(holder->backupFolder);
        Stop();

        Start({files[i].string()});
        read = &game();
        ASSERT_NE(read->Root()->Next(), nullptr);
        ASSERT_NE(read->Root()->Next()->Next(), nullptr);
        // After the restart, the second move in the file must be the chosen one, matched by its
        // from and to values.
        EXPECT_EQ(read->Root()->Next()->Next()->from, from) << "the chosen line is the first one in the file";
        EXPECT_EQ(read->Root()->Next()->Next()->to, to);
        Stop();
    }
}

} // namespace
