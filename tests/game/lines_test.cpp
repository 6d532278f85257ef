#include "named_tree.h"

#include <map>

namespace {

// A tree read from a file, with alternatives inside alternatives:
//
//   m1 m2 m3 m4 m5
//         (b1 b2)                 at m2, the newer alternative
//         (a1 a2 a3)              at m2
//             (c1 c2)             at a1
//                 (d1)            at c1: three junctions deep
//
// The moves are trusted reader moves; their squares only tell them apart.
class LinesTest : public NamedTreeTest {
protected:
    void SetUp() override
    {
        node.clear();
        name.clear();
        game = &NewGame();
        Line(game->Root(), {"m1", "m2", "m3", "m4", "m5"});
        Line(node["m2"], {"a1", "a2", "a3"});
        Line(node["m2"], {"b1", "b2"});
        Line(node["a1"], {"c1", "c2"});
        Line(node["c1"], {"d1"});
        ReaderDone(*game);
        game->SetCurrent(node["m5"]);
    }

    std::string Displayed() { return Names(game->Root()->Next()); }
    // The lines under a junction, newest first, as "first..last" names.
    std::string AlternativesAt(const char* junction)
    {
        std::string text;
        for (SBranchDetails* record : Alternatives(node[junction]))
            text += "[" + Names(record->first) + "]";
        return text;
    }
};

TEST_F(LinesTest, TheReadTreeHasItsAlternativesNewestFirst)
{
    EXPECT_EQ(Displayed(), "m1 m2 m3 m4 m5");
    EXPECT_EQ(AlternativesAt("m2"), "[b1 b2][a1 a2 a3]");
    EXPECT_EQ(AlternativesAt("a1"), "[c1 c2]");
    EXPECT_EQ(AlternativesAt("c1"), "[d1]");
    EXPECT_EQ(game->InsertionPoint(), node["m5"]);
    EXPECT_SOUND(*game);
}

TEST_F(LinesTest, NodeDepthCountsPrevLinksToTheRoot)
{
    EXPECT_EQ(NodeDepth(game->Root()), 0);
    EXPECT_EQ(NodeDepth(node["m1"]), 1);
    EXPECT_EQ(NodeDepth(node["m5"]), 5);
    EXPECT_EQ(NodeDepth(node["a1"]), 3);
    EXPECT_EQ(NodeDepth(node["d1"]), 5);
}

TEST_F(LinesTest, FindLineRecordGivesTheRecordWhoseSegmentHoldsTheNode)
{
    EXPECT_EQ(game->FindLineRecord(game->Root()), game->RootLineRecord());
    EXPECT_EQ(game->FindLineRecord(node["m3"]), game->RootLineRecord());
    SBranchDetails* a = game->FindLineRecord(node["a2"]);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->first, node["a1"]);
    EXPECT_EQ(a->last, node["a3"]);
    EXPECT_EQ(game->FindLineRecord(node["d1"])->first, node["d1"]);

    SGridFrame& other = NewGame();
    EXPECT_EQ(game->FindLineRecord(other.Root()), nullptr) << "no record of this game matches";
    EXPECT_EQ(game->PromoteLine(nullptr), nullptr);
}

TEST_F(LinesTest, DisplayLineOfANodeOnTheDisplayedLineChangesNothing)
{
    const std::string shape = Shape(*game);
    EXPECT_FALSE(game->DisplayLine(node["m4"]));
    EXPECT_FALSE(game->DisplayLine(game->Root()));
    EXPECT_EQ(Shape(*game), shape);
    EXPECT_EQ(game->PromoteLine(game->RootLineRecord()), nullptr);
    EXPECT_SOUND(*game);
}

TEST_F(LinesTest, DisplayLineThreeJunctionsDeepPromotesThreeTimes)
{
    EXPECT_TRUE(game->DisplayLine(node["d1"]));
    EXPECT_EQ(Displayed(), "m1 m2 a1 c1 d1");
    EXPECT_EQ(game->RootLineRecord()->last, node["d1"]);
    EXPECT_EQ(game->InsertionPoint(), node["d1"]);
    // Each former continuation is now an alternative at its junction, in its old place.
    EXPECT_EQ(AlternativesAt("m2"), "[b1 b2][m3 m4 m5]");
    EXPECT_EQ(AlternativesAt("a1"), "[a2 a3]");
    EXPECT_EQ(AlternativesAt("c1"), "[c2]");
    EXPECT_SOUND(*game);

    EXPECT_TRUE(game->DisplayLine(node["m5"]));
    EXPECT_EQ(Displayed(), "m1 m2 m3 m4 m5");
    EXPECT_EQ(AlternativesAt("m2"), "[b1 b2][a1 c1 d1]");
    EXPECT_EQ(AlternativesAt("a1"), "[a2 a3]");
    EXPECT_SOUND(*game);
}

TEST_F(LinesTest, PromoteLineStepByStep)
{
    // Each step lifts the line one junction up and hands back the record that now holds it.
    SBranchDetails* d = game->FindLineRecord(node["d1"]);
    SBranchDetails* c = game->PromoteLine(d);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Names(c->first), "c1 d1");
    EXPECT_EQ(Names(d->first), "c2");
    EXPECT_EQ(Displayed(), "m1 m2 m3 m4 m5");
    EXPECT_EQ(AlternativesAt("a1"), "[c1 d1]");
    EXPECT_EQ(game->InsertionPoint(), node["m5"]) << "the displayed line did not change";
    EXPECT_SOUND(*game);

    SBranchDetails* a = game->PromoteLine(c);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Names(a->first), "a1 c1 d1");
    EXPECT_EQ(AlternativesAt("m2"), "[b1 b2][a1 c1 d1]");
    EXPECT_EQ(AlternativesAt("a1"), "[a2 a3]");
    EXPECT_SOUND(*game);

    SBranchDetails* root = game->PromoteLine(a);
    EXPECT_EQ(root, game->RootLineRecord());
    EXPECT_EQ(Displayed(), "m1 m2 a1 c1 d1");
    EXPECT_EQ(game->InsertionPoint(), node["d1"]);
    EXPECT_SOUND(*game);
}

TEST_F(LinesTest, TheUserFollowingANestedAlternativeKeepsTheOrderOfTheOthers)
{
    game->SetCurrent(node["m2"]);
    ASSERT_TRUE(Enter(*game, node["b1"]->from, node["b1"]->to, EntryUser));
    EXPECT_EQ(game->Current(), node["b1"]);
    EXPECT_EQ(Displayed(), "m1 m2 b1 b2");
    EXPECT_EQ(AlternativesAt("m2"), "[m3 m4 m5][a1 a2 a3]");
    EXPECT_EQ(game->InsertionPoint(), node["b2"]);
    EXPECT_SOUND(*game);

    ASSERT_TRUE(game->DisplayLine(node["c2"]));
    EXPECT_EQ(Displayed(), "m1 m2 a1 c1 c2");
    EXPECT_EQ(AlternativesAt("m2"), "[m3 m4 m5][b1 b2]");
    EXPECT_EQ(AlternativesAt("a1"), "[a2 a3]");
    EXPECT_EQ(AlternativesAt("c1"), "[d1]");
    EXPECT_SOUND(*game);
}

// Every kind of data that hangs on a node, on the nodes of a line.
void Decorate(SGridFrame& game, GameModel& model, const std::vector<SMoveNode*>& nodes)
{
    char key = '0';
    for (SMoveNode* node : nodes) {
        game.SetComment(node, "note", true);
        SetMoveRating(model, node, MoveRating::Good);
        SetAssessment(model, node, Assessment::BlackSlight);
        SetResultMark(model, node, GameResult::Draw);
        node->marks |= MarkCapture | MarkPrintDiagram;
        ReplaceCaptureList(model, node, "aa");
        game.SetStoredPosition(key++, node);
        game.AddBookmark(node, 0);
    }
}

TEST_F(LinesTest, DeleteBranchesRemovesTheWholeSubtreeAndFreesItsSlots)
{
    // A board node and a composition on the lines that go, annotations everywhere.
    game->SetCurrent(node["b2"]);
    ReaderAt(*game, node["b2"]);
    ASSERT_TRUE(Enter(*game, Sq(1, 1), Sq(1, 1), EntryPgn));
    Compose(*game, DrawnBoard("AD"), Side::Black, 4, false);
    ReaderDone(*game);
    Decorate(*game, model, {node["a2"], node["c1"], node["d1"], node["b1"]});
    game->SetPrimary(node["d1"], false);
    game->SetCurrent(node["m5"]);
    EXPECT_SOUND(*game);

    Decorate(*game, model, {node["m4"]});
    const int kept = 6; // the root and m1 to m5
    game->DeleteBranches(node["m2"], true);
    EXPECT_FALSE(node["m2"]->flags & FlagJunction);
    EXPECT_TRUE(Alternatives(node["m2"]).empty());
    EXPECT_EQ(Displayed(), "m1 m2 m3 m4 m5");
    EXPECT_EQ(game->Primary(), nullptr);
    ASSERT_EQ(game->Bookmarks().size(), 1u) << "only m4's bookmark is left";
    EXPECT_EQ(game->Bookmarks().front().node, node["m4"]);
    EXPECT_EQ(game->GetStoredPosition('0'), node["m4"]);
    for (char key = '1'; key <= '9'; ++key)
        EXPECT_EQ(game->GetStoredPosition(key), nullptr) << key;
    EXPECT_EQ(game->StateFlags() & StateTreeChanged, StateTreeChanged);
    EXPECT_SOUND(*game);

    EXPECT_EQ(game_invariants::UsedSlots(model.MoveNodePool), kept);
    model.ReleaseEmptyBlocks();
    EXPECT_EQ(model.BoardNodePool.BlockCount(), 0u) << "the null move's block is free";
    EXPECT_EQ(model.MoveNodePool.CountUsed(), kept);
}

TEST_F(LinesTest, LinesOpenedAfterADeletionTakeTheFreedRecordsAndNewOnes)
{
    game->DeleteBranches(node["m2"], true); // the records of the a, b, c and d lines go
    // More lines than went, at two junctions: freed records serve first, then new ones.
    for (const char* move : {"e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "e9"})
        Line(node[move[1] % 2 ? "m4" : "m3"], {move});
    ReaderDone(*game);
    EXPECT_EQ(Displayed(), "m1 m2 m3 m4 m5");
    EXPECT_EQ(AlternativesAt("m3"), "[e8][e6][e4][e2]");
    EXPECT_EQ(AlternativesAt("m4"), "[e9][e7][e5][e3][e1]");
    EXPECT_EQ(game->RootLineRecord()->last, node["m5"]);
    EXPECT_SOUND(*game);

    game->DeleteBranches(node["m4"], true);
    EXPECT_EQ(AlternativesAt("m3"), "[e8][e6][e4][e2]");
    EXPECT_SOUND(*game);
}

TEST_F(LinesTest, DeletingNodesResetsWhatTheGamePointsAt)
{
    struct Case {
        const char* current;
        const char* deleted; // a line's first node: the junction is left
        const char* expectedCurrent;
    };
    const Case cases[] = {
        {"d1", "a1", "m2"},
        {"c2", "c1", "a1"},
        {"a3", "a1", "m2"},
        {"b2", "b1", "m2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        SetUp();
        game->SetCurrent(node[c.current]);
        game->SetPrimary(node[c.current], false);
        game->SetStoredPosition('7', node[c.current]);
        game->AddBookmark(node[c.current], 9);
        game->AddBookmark(node["m1"], 1);
        SMoveNode* junction = node[c.deleted]->Prev();
        game->DeleteBranches(junction, true);
        EXPECT_EQ(game->Current(), node[c.expectedCurrent]);
        EXPECT_EQ(game->Primary(), nullptr);
        EXPECT_EQ(game->GetStoredPosition('7'), nullptr);
        ASSERT_EQ(game->Bookmarks().size(), 1u);
        EXPECT_EQ(game->Bookmarks().front().node, node["m1"]);
        EXPECT_SOUND(*game);
    }
}

// Every way of freeing nodes lets go of the current and the primary node the
// game holds in them, the player's choice of the primary node with it; a primary
// node that stays keeps its choice.
TEST_F(LinesTest, EveryWayOfFreeingNodesLetsGoOfTheCurrentAndPrimaryNodes)
{
    enum class Way { Branches, Run, Moves };
    struct Case {
        const char* what;
        const char* current;
        const char* primary;
        Way way;
        const char* at; // the junction of the branches, the run's first node
        const char* expectedCurrent;
        bool primaryStays;
    };
    const Case cases[] = {
        {"branches", "d1", "d1", Way::Branches, "c1", "c1", false},
        {"branches, primary elsewhere", "d1", "m1", Way::Branches, "c1", "c1", true},
        {"a run", "m4", "m5", Way::Run, "m3", "m2", false},
        {"a run with its branches", "d1", "c2", Way::Run, "m2", "m1", false},
        {"the moves", "a2", "b2", Way::Moves, "", "root", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        game->SetCurrent(node[c.current]);
        game->SetPrimary(node[c.primary], true);
        if (c.way == Way::Branches) {
            game->DeleteBranches(node[c.at], true);
        } else if (c.way == Way::Run) {
            // The caller cuts the link into the run and fixes the record's last node.
            SMoveNode* before = node[c.at]->Prev();
            game->DeleteNodes(node[c.at], true);
            before->SetNext(nullptr);
            game->RootLineRecord()->last = before;
        } else {
            game->ForgetMoves();
        }
        EXPECT_EQ(NameOf(game->Current()), c.expectedCurrent);
        EXPECT_EQ(NameOf(game->Primary()), c.primaryStays ? c.primary : "none");
        EXPECT_EQ(game->PrimaryChosen(), c.primaryStays);
        EXPECT_SOUND(*game);
    }
}

TEST_F(LinesTest, TruncatingTheDisplayedLineMovesTheInsertionPointBack)
{
    // The caller cuts the link into the run and fixes the record's last node.
    game->SetCurrent(node["m4"]);
    game->DeleteNodes(node["m3"], true);
    node["m2"]->SetNext(nullptr);
    game->RootLineRecord()->last = node["m2"];
    EXPECT_EQ(game->InsertionPoint(), node["m2"]);
    EXPECT_EQ(game->Current(), node["m2"]);
    EXPECT_EQ(Displayed(), "m1 m2");
    EXPECT_EQ(AlternativesAt("m2"), "[b1 b2][a1 a2 a3]") << "the alternatives at m2 stay";
    EXPECT_SOUND(*game);

    // A new move there is simply the new continuation.
    ASSERT_TRUE(Enter(*game, Sq(0, 0), Sq(0, 0), EntryUser));
    EXPECT_EQ(node["m2"]->Next(), game->Current());
    EXPECT_EQ(AlternativesAt("m2"), "[b1 b2][a1 a2 a3]");
    EXPECT_SOUND(*game);
}

TEST_F(LinesTest, AnAlternativeAtAJunctionWithoutContinuationBecomesItsContinuation)
{
    game->DeleteNodes(node["m3"], true);
    node["m2"]->SetNext(nullptr);
    game->RootLineRecord()->last = node["m2"];
    ASSERT_THAT(Violations(*game), ::testing::IsEmpty());

    // By a jump to a node of the alternative ...
    EXPECT_TRUE(game->DisplayLine(node["b2"]));
    EXPECT_EQ(Displayed(), "m1 m2 b1 b2");
    EXPECT_EQ(AlternativesAt("m2"), "[a1 a2 a3]");
    EXPECT_EQ(game->InsertionPoint(), node["b2"]);
    EXPECT_SOUND(*game);
}

TEST_F(LinesTest, TheUserFollowingAnAlternativeAtAJunctionWithoutContinuation)
{
    game->DeleteNodes(node["m3"], true);
    node["m2"]->SetNext(nullptr);
    game->RootLineRecord()->last = node["m2"];
    ASSERT_THAT(Violations(*game), ::testing::IsEmpty());

    // ... or by entering its first move on the board.
    game->SetCurrent(node["m2"]);
    ASSERT_TRUE(Enter(*game, node["a1"]->from, node["a1"]->to, EntryUser));
    EXPECT_EQ(game->Current(), node["a1"]);
    EXPECT_EQ(Displayed(), "m1 m2 a1 a2 a3");
    EXPECT_EQ(AlternativesAt("m2"), "[b1 b2]");
    EXPECT_EQ(game->InsertionPoint(), node["a3"]);
    EXPECT_TRUE(entered.treeChanged);
    EXPECT_SOUND(*game);

    ASSERT_TRUE(game->DisplayLine(node["b1"]));
    game->SetCurrent(node["m2"]);
    ASSERT_TRUE(Enter(*game, node["a1"]->from, node["a1"]->to, EntryUser));
    EXPECT_EQ(Displayed(), "m1 m2 a1 a2 a3");
    EXPECT_EQ(AlternativesAt("m2"), "[b1 b2]");
    EXPECT_SOUND(*game);
}

} // namespace
