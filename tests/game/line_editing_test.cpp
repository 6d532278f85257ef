/*
 * Tests the tree-editing calls on the branched game that TreeWalkTest builds: a main line m1 to
 * m6, alternatives at m2, a1 and m4. Each edit returns a TreeEdit; Apply makes its select node
 * current and shows that node's line, as the window does. State renders the current node, the
 * displayed line, the alternatives under each junction, the changed flag and any question asked,
 * so one string checks a whole edit. Questions are answered from reporter.answers, and gameChanged
 * records whether the game told the collection it changed. A table of cases covers deleting,
 * truncating and removing branches, with and without a primary node at stake.
 */
#include "tree_walk_fixture.h"

#include "game/annotation_edits.h"
#include "game/line_editing.h"
#include "game/tree_invariants.h"

#include <functional>
#include <utility>

namespace {

using Answers = std::vector<MsgAnswer>;

// The questions the edits ask; the variants with the primary add a sentence when the primary node
// would be deleted.
const char* const AskTruncate = "CmTruncate() Warning.\nAbout to truncate.\n\nDo you wish to continue?";
const char* const AskTruncatePrimary = "CmTruncate() Warning.\nAbout to truncate.\n\nThe primary position will be "
                                       "deleted by this action.\n\nDo you wish to continue?";
const char* const AskBranch = "DeleteBranch() Warning.\nAbout to delete branch.\n\nDo you wish to continue?";
const char* const AskBranchPrimary = "DeleteBranch() Warning.\nAbout to delete branch.\n\nThe primary position "
                                     "will be deleted by this action.\n\nDo you wish to continue?";

class LineEditingTest : public TreeWalkTest {
public:
    LineEditingTest()
    {
        // Each change the game reports to the collection sets told.
        model.gameChanged = [this] { told = true; };
    }
    // Whether the game told the collection it changed since last asked.
    bool Told() { return std::exchange(told, false); }
    // Told reads the flag and resets it, so each check sees only what happened since the last
    // call.
    bool told = false;

    // Runs an edit and makes its node current the way the window does.
    void Apply(const TreeEdit& edit)
    {
        // An edit without a selection leaves the current node and the displayed line as they were.
        if (edit.select) {
            game->DisplayLine(edit.select);
            game->SetCurrent(edit.select);
        }
    }
    // Shows the node at, loads the answers the questions will get, runs the edit, and returns the
    // resulting state.
    std::string Run(const char* at, const std::function<TreeEdit()>& edit, Answers answers = {})
    {
        Show(at);
        reporter.answers.assign(answers.begin(), answers.end());
        Apply(edit());
        return State();
    }
};

TEST_F(LineEditingTest, FindJunctionAboveAndThePrimaryPath)
{
    // Gives the nearest junction above the node and the node after it on the way down: from a3
    // that is a1 and a2.
    EXPECT_EQ(FindJunctionAbove(node["a3"]), std::make_pair(node["a1"], node["a2"]));
    EXPECT_EQ(FindJunctionAbove(node["a1"]), std::make_pair(node["m2"], node["a1"]));
    // m2 is itself a junction, but the search starts above the given node, and above m2 there is
    // none.
    EXPECT_EQ(FindJunctionAbove(node["m2"]).first, nullptr) << "the start's own junction bit does not count";
    EXPECT_EQ(FindJunctionAbove(node["m6"]), std::make_pair(node["m4"], node["m5"]));

    // With no primary set, every mode answers false.
    EXPECT_FALSE(LineHoldsPrimary(*game, PrimaryPlace::OffPathOfNode, node["m1"])) << "no primary: false in every mode";
    EXPECT_FALSE(LineHoldsPrimary(*game, PrimaryPlace::OnDisplayedLine, nullptr));
    // With the primary at d2, the nodes on the route from m1 down to d2 count as on the path, and
    // the nodes beside that route count as off it.
    game->SetPrimary(node["d2"], false);
    for (const char* on : {"d2", "d1", "a1", "m2", "m1"}) {
        EXPECT_TRUE(LineHoldsPrimary(*game, PrimaryPlace::OnPathOfNode, node[on])) << on;
        EXPECT_FALSE(LineHoldsPrimary(*game, PrimaryPlace::OffPathOfNode, node[on])) << on;
    }
    for (const char* off : {"a2", "m3", "b1"})
        EXPECT_TRUE(LineHoldsPrimary(*game, PrimaryPlace::OffPathOfNode, node[off])) << off;
    // d2 is not on the displayed line, while m6 is.
    EXPECT_FALSE(LineHoldsPrimary(*game, PrimaryPlace::OnDisplayedLine, nullptr));
    game->SetPrimary(node["m6"], false);
    EXPECT_TRUE(LineHoldsPrimary(*game, PrimaryPlace::OnDisplayedLine, nullptr));
}

TEST_F(LineEditingTest, JunctionStepsStopAtJunctionsElseAtTheEnds)
{
    struct Case {
        const char* from;
        // NameOf gives "none" for a null result: past the last junction going down, or above the
        // root going up.
        const char* next; // PageDown
        const char* previous; // PageUp
    } const cases[] = {
        {"root", "m2", "none"}, {"m1", "m2", "root"}, {"m2", "m4", "root"}, {"m3", "m4", "m2"},
        {"m4", "m6", "m2"},     {"m6", "none", "m4"}, {"a2", "a3", "a1"},   {"b1", "b2", "m2"},
    };
    for (const Case& c : cases) {
        // "root" stands for the root node, which has no entry in node.
        game->SetCurrent(c.from == std::string("root") ? game->Root() : node[c.from]);
        EXPECT_EQ(NameOf(NextJunction(*game)), c.next) << c.from;
        EXPECT_EQ(NameOf(PreviousJunction(*game)), c.previous) << c.from;
    }
    // The last case left b1 current; stepping alone changed nothing in the tree.
    EXPECT_EQ(State(), "cur=b1 | " + std::string(Initial)) << "stepping changes nothing";
}

TEST_F(LineEditingTest, BackspaceVisitsEveryBranchInTurnAndComesBack)
{
    // Pressing repeatedly visits each alternative under m2 in turn and then returns to m3: a1, b1,
    // c1 oldest first, or c1, b1, a1 newest first.
    struct Case {
        bool newestFirst;
        std::vector<std::string> currents;
        const char* afterFirst;
    } const cases[] = {
        {false, {"a1", "b1", "c1", "m3"},
         "cur=a1 | m1 m2 a1 a2 a3 | m2=[m3 m4 m5 m6][c1][b1 b2] a1=[d1 d2] m4=[e1 e2] | changed=1"},
        {true, {"c1", "b1", "a1", "m3"},
         "cur=c1 | m1 m2 c1 | m2=[b1 b2][a1 a2 a3][m3 m4 m5 m6] m4=[e1 e2] a1=[d1 d2] | changed=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newestFirst ? "newest first" : "oldest first");
        Show("m3");
        for (std::size_t press = 0; press < c.currents.size(); ++press) {
            Told();
            const TreeEdit edit = GoToNeighbouringBranch(*game, c.newestFirst);
            EXPECT_TRUE(edit.relaid);
            // Each press reorders the branches and tells the collection.
            EXPECT_TRUE(Told()) << "the line a save writes first has changed";
            Apply(edit);
            EXPECT_EQ(NameOf(game->Current()), c.currents[press]) << press;
            if (press == 0) {
                EXPECT_EQ(State(), c.afterFirst);
            }
            EXPECT_SOUND(*game);
        }
        // ClearState resets the changed flag, so after a full cycle the state must equal the start
        // with m3 current.
        game->ClearState();
        EXPECT_EQ(State(), "cur=m3 | " + std::string(Initial));
    }
    // No junction above: nothing happens.
    Show("m2");
    // m2 has no junction above it, so nothing is selected and the tree stays as it was.
    EXPECT_EQ(GoToNeighbouringBranch(*game, false).select, nullptr);
    EXPECT_EQ(State(), "cur=m2 | " + std::string(Initial));
}

TEST_F(LineEditingTest, PromoteAlternativePutsTheDisplayedBranchInTheNewestPlace)
{
    game->SetCurrent(node["m6"]);
    Told();
    // Promoting b1 makes its line the displayed one, and the former displayed continuation m3 to
    // m6 becomes the newest alternative under m2.
    const TreeEdit edit = PromoteAlternative(*game, node["b1"]);
    EXPECT_TRUE(Told() && edit.relaid) << "the line a save writes first has changed";
    Apply(edit);
    EXPECT_EQ(State(), "cur=b1 | m1 m2 b1 b2 | m2=[m3 m4 m5 m6][c1][a1 a2 a3] a1=[d1 d2] m4=[e1 e2] | changed=1");
    EXPECT_SOUND(*game);
}

// Showing a node's line changes the tree exactly when the displayed line changes.
TEST_F(LineEditingTest, ShowingAnotherLineIsAChangeOfTheTree)
{
    struct Case {
        const char* node;
        bool changed;
        const char* line;
    } const cases[] = {
        {"m5", false, "m1 m2 m3 m4 m5 m6"},
        {"d2", true, "m1 m2 a1 d1 d2"},
        {"e1", true, "m1 m2 m3 m4 e1 e2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        Show("m1");
        game->ClearState();
        // m5 is already on the displayed line, so showing it changes nothing and sets no flag; d2
        // and e1 each bring another line up.
        EXPECT_EQ(ShowLineOf(*game, node[c.node]), c.changed);
        EXPECT_EQ((game->StateFlags() & StateTreeChanged) != 0, c.changed);
        std::string line;
        // Collects the displayed line after the root by following Next.
        for (SMoveNode* at = game->Root()->Next(); at; at = at->Next())
            line += (line.empty() ? "" : " ") + NameOf(at);
        EXPECT_EQ(line, c.line);
        EXPECT_SOUND(*game);
    }
}

// One row of the table: name becomes the test's name, current is the node shown first, and
// expected is the whole state string.
struct EditCase {
    const char* name;
    const char* current;
    // An empty string means no primary is set, as the check of the first character below relies
    // on.
    const char* primary; // "" for none
    std::function<TreeEdit(LineEditingTest&)> edit;
    Answers answers;
    std::string expected;
};

class LineEditTable : public LineEditingTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(LineEditTable, LeavesTheTreeAsExpected)
{
    // The primary is set before the current node is shown, so the edit sees both.
    const EditCase& c = GetParam();
    if (*c.primary)
        game->SetPrimary(node[c.primary], false);
    const std::string state = Run(c.current, [&] { return c.edit(*this); }, c.answers);
    EXPECT_EQ(state, c.expected);
    EXPECT_SOUND(*game);
}

// The edit functions the table names; each builds its call on the fixture at run time, since nodes
// exist only after SetUp.
TreeEdit Delete(LineEditingTest& t) { return DeleteCurrentMove(*t.game); }
auto Truncate(const char* at, bool ask)
{
    return [=](LineEditingTest& t) { return CmTruncate(*t.game, t.node[at], ask); };
}
auto Branch(const char* at)
{
    return [=](LineEditingTest& t) { return DeleteBranch(*t.game, t.node[at], true); };
}
auto OffBranches(bool higher)
{
    return [=](LineEditingTest& t) { return RemoveOffBranches(*t.game, t.game->Current(), higher); };
}
TreeEdit Neighbours(LineEditingTest& t) { return CmRemoveNeighbours(*t.game); }

// Initial as a std::string, so the cases can append to it with +.
const std::string Untouched = std::string(TreeWalkTest::Initial);

// Each case's name field becomes its test name through the last argument.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineEditTable,
    ::testing::Values(
        EditCase{"DeleteInsideALineSaysWhyAndChangesNothing", "m3", "", Delete, {},
                 "cur=m3 | " + Untouched +
                     " | DeleteCurrentMove() 'Delete Current Move' functionality is available only if the "
                     "current position is the lowest in the branch."},
        EditCase{"DeleteAtTheLineEndTakesTheMoveWithoutAsking", "m6", "", Delete, {},
                 "cur=m5 | m1 m2 m3 m4 m5 | m2=[c1][b1 b2][a1 a2 a3] m4=[e1 e2] a1=[d1 d2] | changed=1"},
        EditCase{"DeleteOfTheOnlyMoveAfterAJunctionShowsItsOldestAlternative", "c1", "", Delete, {},
                 "cur=m2 | m1 m2 a1 a2 a3 | m2=[m3 m4 m5 m6][b1 b2] a1=[d1 d2] m4=[e1 e2] | changed=1"},
        EditCase{"DeleteOfThePrimaryAsksEvenFromTheDeleteKey", "m6", "m6", Delete, {MsgAnswer::Yes},
                 "cur=m5 | m1 m2 m3 m4 m5 | m2=[c1][b1 b2][a1 a2 a3] m4=[e1 e2] a1=[d1 d2] | changed=1 | " +
                     std::string(AskTruncatePrimary)},
        EditCase{"DeleteOfThePrimaryAnsweredNoLeavesEverything", "m6", "m6", Delete, {MsgAnswer::No},
                 "cur=m6 | " + Untouched + " | " + AskTruncatePrimary},
        EditCase{"TruncateAsks", "m4", "", Truncate("m3", true), {MsgAnswer::Yes},
                 "cur=m3 | m1 m2 m3 | m2=[c1][b1 b2][a1 a2 a3] a1=[d1 d2] | changed=1 | " +
                     std::string(AskTruncate)},
        EditCase{"TruncateAnsweredNoLeavesEverything", "m4", "", Truncate("m3", true), {MsgAnswer::No},
                 "cur=m4 | " + Untouched + " | " + AskTruncate},
        EditCase{"TruncateAboveThePrimaryWarns", "m2", "e2", Truncate("m3", true), {MsgAnswer::No},
                 "cur=m2 | " + Untouched + " | " + AskTruncatePrimary},
        EditCase{"TruncateOfAJunctionWarnsForThePrimaryInItsAlternatives", "m4", "e2", Truncate("m4", true),
                 {MsgAnswer::Yes},
                 "cur=m4 | m1 m2 m3 m4 | m2=[c1][b1 b2][a1 a2 a3] a1=[d1 d2] | changed=1 | " +
                     std::string(AskTruncatePrimary)},
        EditCase{"TruncateOfANodeOffTheDisplayedLineShowsItsLine", "m6", "", Truncate("a1", true),
                 {MsgAnswer::Yes},
                 "cur=a1 | m1 m2 a1 | m2=[c1][b1 b2][m3 m4 m5 m6] m4=[e1 e2] | changed=1 | " +
                     std::string(AskTruncate)},
        EditCase{"DeleteBranchOfTheDisplayedContinuationShowsTheOldestAlternative", "m6", "", Branch("m5"),
                 {MsgAnswer::Yes},
                 "cur=e1 | m1 m2 m3 m4 e1 e2 | m2=[c1][b1 b2][a1 a2 a3] a1=[d1 d2] | changed=1 | " +
                     std::string(AskBranch)},
        EditCase{"DeleteBranchOfAnAlternativeKeepsTheCurrentNode", "m6", "", Branch("b2"), {MsgAnswer::Yes},
                 "cur=m6 | m1 m2 m3 m4 m5 m6 | m2=[c1][a1 a2 a3] m4=[e1 e2] a1=[d1 d2] | changed=1 | " +
                     std::string(AskBranch)},
        EditCase{"DeleteBranchHoldingThePrimaryWarns", "m6", "c1", Branch("c1"), {MsgAnswer::Yes},
                 "cur=m6 | m1 m2 m3 m4 m5 m6 | m2=[b1 b2][a1 a2 a3] m4=[e1 e2] a1=[d1 d2] | changed=1 | " +
                     std::string(AskBranchPrimary)},
        EditCase{"DeleteBranchAnsweredNoLeavesEverything", "m6", "c1", Branch("c1"), {MsgAnswer::No},
                 "cur=m6 | " + Untouched + " | " + AskBranchPrimary},
        EditCase{"DeleteBranchOfAHiddenContinuationShowsTheAlternativeInItsPlace", "m6", "d2", Branch("a3"),
                 {MsgAnswer::Yes},
                 "cur=d1 | m1 m2 a1 d1 d2 | m2=[c1][b1 b2][m3 m4 m5 m6] m4=[e1 e2] | changed=1 | " +
                     std::string(AskBranch)},
        EditCase{"DeleteBranchInsideAHiddenVariationKeepsTheDisplayedLine", "m6", "", Branch("d2"),
                 {MsgAnswer::Yes},
                 "cur=m6 | m1 m2 m3 m4 m5 m6 | m2=[c1][b1 b2][a1 a2 a3] m4=[e1 e2] | changed=1 | " +
                     std::string(AskBranch)},
        EditCase{"RemoveHigherBranchingKeepsTheCurrentNodesOwn", "a1", "", OffBranches(true), {MsgAnswer::Yes},
                 "cur=a1 | m1 m2 a1 a2 a3 | a1=[d1 d2] | changed=1 | RemoveOffBranches() Warning.\nAbout to "
                 "remove higher branching.\n\nDo you wish to continue?"},
        EditCase{"RemoveLowerBranchingTakesTheCurrentNodesOwn", "a1", "", OffBranches(false), {MsgAnswer::Yes},
                 "cur=a1 | m1 m2 a1 a2 a3 | m2=[c1][b1 b2][m3 m4 m5 m6] m4=[e1 e2] | changed=1 | "
                 "RemoveOffBranches() Warning.\nAbout to remove lower branching.\n\nDo you wish to continue?"},
        EditCase{"RemoveHigherBranchingWarnsForAPrimaryAbove", "m3", "b2", OffBranches(true), {MsgAnswer::No},
                 "cur=m3 | " + Untouched +
                     " | RemoveOffBranches() Warning.\nAbout to remove higher branching.\n\nThe primary position "
                     "will be deleted by this action.\n\nDo you wish to continue?"},
        EditCase{"RemoveLowerBranchingDoesNotWarnForAPrimaryAbove", "m3", "b2", OffBranches(false),
                 {MsgAnswer::Yes},
                 "cur=m3 | m1 m2 m3 m4 m5 m6 | m2=[c1][b1 b2][a1 a2 a3] a1=[d1 d2] | changed=1 | "
                 "RemoveOffBranches() Warning.\nAbout to remove lower branching.\n\nDo you wish to continue?"},
        EditCase{"RemoveNeighboursTakesTheAlternativesBesideTheCurrentMove", "m5", "", Neighbours,
                 {MsgAnswer::Yes},
                 "cur=m5 | m1 m2 m3 m4 m5 m6 | m2=[c1][b1 b2][a1 a2 a3] a1=[d1 d2] | changed=1 | "
                 "CmRemoveNeighbours() Warning.\nAbout to remove neighbouring branching.\n\nDo you wish to "
                 "continue?"},
        EditCase{"RemoveNeighboursWarnsForThePrimaryBeside", "m3", "c1", Neighbours, {MsgAnswer::No},
                 "cur=m3 | " + Untouched +
                     " | CmRemoveNeighbours() Warning.\nAbout to remove neighbouring branching.\n\nThe primary "
                     "position will be deleted by this action.\n\nDo you wish to continue?"},
        EditCase{"RemoveNeighboursWithoutAJunctionBeforeDoesNothing", "m4", "", Neighbours, {},
                 "cur=m4 | " + Untouched}),
    [](const auto& info) { return std::string(info.param.name); });

// m3 gets a junction bit with no alternative behind it.
TEST_F(LineEditingTest, DeleteBranchAtAStaleJunctionOnlyClearsItsBit)
{
    Show("m4");
    node["m3"]->flags |= FlagJunction;
    reporter.answers = {MsgAnswer::Yes};
    Told();
    // The question is still asked, but nothing is freed and the collection is not told; only the
    // stale bit is cleared.
    const TreeEdit edit = DeleteBranch(*game, game->Current(), true);
    EXPECT_FALSE(edit.freed);
    EXPECT_FALSE(Told());
    EXPECT_FALSE(node["m3"]->flags & FlagJunction);
    EXPECT_EQ(State(), "cur=m4 | " + std::string(Initial) + " | " + AskBranch);
    EXPECT_SOUND(*game);
}

TEST_F(LineEditingTest, FreedNodesLeaveNoHolderPointingAtThem)
{
    Show("m6");
    // Bookmarks on m4 and m2 and stored position '3' on m5; truncating at m3 must drop those below
    // it and keep m2's.
    game->AddBookmark(node["m4"], 1);
    game->AddBookmark(node["m2"], 2);
    game->SetStoredPosition('3', node["m5"]);
    // Holders outside the game, as the window keeps a selection and a clicked node:
    // told once the nodes went, each lets go of its node if that is no longer in use.
    struct Holder {
        SMoveNode* node;
        std::vector<SMoveNode*> sawCurrent;
    };
    Holder inRun{node["m4"], {}}, outside{node["m2"], {}};
    // Called after nodes were freed; each holder records the current node at that moment and lets
    // go of its node if that node is no longer in use.
    model.nodesFreed = [&] {
        for (Holder* holder : {&inRun, &outside}) {
            holder->sawCurrent.push_back(game->Current());
            if (holder->node && !NodeInUse(holder->node))
                holder->node = nullptr;
        }
    };
    reporter.answers = {MsgAnswer::Yes};
    // Truncating at m3 frees m4 to m6 and the alternative under m4.
    const TreeEdit edit = CmTruncate(*game, node["m3"], true);
    EXPECT_TRUE(edit.freed);
    EXPECT_EQ(inRun.node, nullptr);
    EXPECT_EQ(outside.node, node["m2"]) << "a node that stays is kept";
    // The callback ran once, and the game had already moved its current node to m3 when it did.
    EXPECT_EQ(inRun.sawCurrent, std::vector<SMoveNode*>{node["m3"]})
        << "told once, after the game let go of the freed nodes";
    EXPECT_TRUE(game->GetBookmarkNumber(node["m2"]));
    ASSERT_EQ(game->Bookmarks().size(), 1u);
    EXPECT_EQ(game->Bookmarks().front().node, node["m2"]);
    // The stored position on a freed node reads as null afterwards.
    EXPECT_EQ(game->GetStoredPosition('3'), nullptr);
    EXPECT_EQ(game->Current(), node["m3"]);
    EXPECT_SOUND(*game);

    // A game that goes frees every node of it.
    SGridFrame& other = NewGame();
    ASSERT_TRUE(Enter(other, Sq(0, 0), Sq(0, 1), EntryPgn));
    outside.node = other.Current();
    ASSERT_EQ(games.back().get(), &other);
    // Popping the last game destroys it, which frees its nodes and fires the callback.
    games.pop_back();
    EXPECT_EQ(outside.node, nullptr);
    // The callback captures local holders by reference, so it is cleared before they go out of
    // scope.
    model.nodesFreed = nullptr;
}

TEST_F(LineEditingTest, PrimarySetAgainStillMarksAndIsVisited)
{
    // With no primary, going to it selects nothing and a box explains why.
    EXPECT_EQ(CmGoToPrimary(*game), nullptr);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "CmGoToPrimary()");
    EXPECT_EQ(reporter.boxes[0].text, "No position in the game tree is marked as the primary position");

    Told();
    // The first SetPrimary relays the tree; setting the same node again relays nothing but still
    // tells the collection and sets StateTreeChanged.
    TreeEdit edit = SetPrimary(*game, node["d2"]);
    EXPECT_TRUE(Told());
    EXPECT_TRUE(edit.relaid);
    game->ClearState();
    edit = SetPrimary(*game, node["d2"]);
    EXPECT_TRUE(Told()) << "the same node again still marks the collection";
    EXPECT_FALSE(edit.relaid);
    EXPECT_TRUE(game->StateFlags() & StateTreeChanged);

    reporter.boxes.clear();
    game->ClearState();
    // Wraps CmGoToPrimary's node as the selection of a hand-made TreeEdit, so Apply shows d2's
    // line and makes it current.
    Apply({false, false, CmGoToPrimary(*game)});
    EXPECT_EQ(State(), "cur=d2 | m1 m2 a1 d1 d2 | m2=[c1][b1 b2][m3 m4 m5 m6] a1=[a2 a3] m4=[e1 e2] | changed=0");
    EXPECT_SOUND(*game);
}

// A junction bit with no alternative behind it: the checker must stop the
// program, and in the tests of every build the next user edit does so by itself.
TEST_F(LineEditingTest, ATreeBrokenBeforeAnEditStopsTheTests)
{
    // The threadsafe style runs each death statement in a freshly started copy of the test
    // program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A junction bit with no VariationIndex entry breaks the tree's invariants.
    node["m3"]->flags |= FlagJunction;
    EXPECT_DEATH(AssertTreeSound(*game), "junction bit set with 0 VariationIndex entries");
    // Each edit checks the tree and ends the program if the tree is broken.
    EXPECT_DEATH(SetPrimary(*game, node["m5"]), "broke in an edit");
    EXPECT_DEATH(EditMoveRating(*game, node["m5"], MoveRating::Good), "broke in an edit");
    // The bit is cleared so that the tree is sound again for the final check and the fixture's
    // teardown.
    node["m3"]->flags &= std::uint8_t(~FlagJunction);
    AssertTreeSound(*game);
}

} // namespace
