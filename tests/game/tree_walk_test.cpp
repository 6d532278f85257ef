/*
 * Runs WalkTree over the fixture's tree with a visitor that writes each callback as a word, and
 * compares those words for every branch place and order, for a walk without variations, for walks
 * begun inside a line, for a visitor that skips, ends lines and stops, and for a junction whose
 * continuation is gone. Each walk gets a fresh copy of the recorder, so its steps always start
 * empty.
 */
#include "tree_walk_fixture.h"

#include "game/tree_walk.h"

#include <set>

namespace {

// Writes each step of a walk as a word: "B1a1" a variation of depth 1 begins at
// a1, "a1" the node, "E1a3" the line of depth 1 ends after a3.
class WalkRecorder final : public TreeVisitor {
public:
    explicit WalkRecorder(TreeWalkTest& test) : test_(test) {}

    WalkStep BeginVariation(const WalkLine& line) override
    {
        Add("B" + std::to_string(line.depth) + test_.NameOf(line.first));
        // A line of depth 0 has no junction; any deeper line must hang from the node before its
        // first node, and a wrong junction adds "!junction" to the steps, so the expected text no
        // longer matches.
        if (line.junction != (line.depth == 0 ? nullptr : line.first->Prev()))
            Add("!junction");
        // Skip here leaves the variation unentered: its B word is followed by no node and no E
        // word of its own.
        return skipVariations.count(test_.NameOf(line.first)) ? WalkStep::Skip : WalkStep::Go;
    }
    WalkStep Node(SMoveNode* node, const WalkLine&) override
    {
        const std::string name = test_.NameOf(node);
        Add(name);
        // Stop ends the whole walk, with no E words after it; Skip ends only the current line,
        // whose E word then names this node as the last.
        return name == stopAt ? WalkStep::Stop : endLineAt.count(name) ? WalkStep::Skip : WalkStep::Go;
    }
    void EndVariation(const WalkLine& line, SMoveNode* last) override
    {
        Add("E" + std::to_string(line.depth) + test_.NameOf(last));
    }

    std::set<std::string> skipVariations, endLineAt;
    std::string stopAt;
    std::string steps;

private:
    void Add(const std::string& word) { steps += (steps.empty() ? "" : " ") + word; }
    TreeWalkTest& test_;
};

class WalkTreeTest : public TreeWalkTest {
protected:
    // The recorder is taken by value, so steps from an earlier walk never leak in; "root" selects
    // the game's root, and any other name a node of the fixture.
    std::string Walk(TreeWalkOrder order, WalkRecorder recorder, const char* start = "root")
    {
        WalkTree(model, std::string(start) == "root" ? game->Root() : node[start], order, recorder);
        return recorder.steps;
    }
    WalkRecorder Recorder() { return WalkRecorder(*this); }
};

TEST_F(WalkTreeTest, EachPlaceAndOrderVisitsTheTreeAsItsWritersNeed)
{
    struct Case {
        BranchPlace place;
        BranchOrder order;
        const char* steps;
    };
    const Case cases[] = {
        // A move, its alternatives' variations, then the rest of the continuation.
        {BranchPlace::AfterContinuation, BranchOrder::OldestFirst,
         "B0root root m1 m2 m3 B1a1 a1 a2 B2d1 d1 d2 E2d2 a3 E1a3 B1b1 b1 b2 E1b2 B1c1 c1 E1c1 "
         "m4 m5 B1e1 e1 e2 E1e2 m6 E0m6"},
        // A junction, everything under its alternatives, then its continuation.
        {BranchPlace::AfterJunction, BranchOrder::NewestFirst,
         "B0root root m1 m2 B1c1 c1 E1c1 B1b1 b1 b2 E1b2 B1a1 a1 B2d1 d1 d2 E2d2 a2 a3 E1a3 "
         "m3 m4 B1e1 e1 e2 E1e2 m5 m6 E0m6"},
        {BranchPlace::AfterJunction, BranchOrder::OldestFirst,
         "B0root root m1 m2 B1a1 a1 B2d1 d1 d2 E2d2 a2 a3 E1a3 B1b1 b1 b2 E1b2 B1c1 c1 E1c1 "
         "m3 m4 B1e1 e1 e2 E1e2 m5 m6 E0m6"},
        // Everything after a junction inside its variations, the continuation first.
        {BranchPlace::AllBranches, BranchOrder::OldestFirst,
         "B0root root m1 m2 B1m3 m3 m4 B2m5 m5 m6 E2m6 B2e1 e1 e2 E2e2 E1m4 B1a1 a1 B2a2 a2 a3 E2a3 "
         "B2d1 d1 d2 E2d2 E1a1 B1b1 b1 b2 E1b2 B1c1 c1 E1c1 E0m2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Walk({c.place, c.order, true}, Recorder()), c.steps)
            << int(c.place) << " " << int(c.order);
    // With the last field false only the main line is walked, and no variation words appear.
    EXPECT_EQ(Walk({BranchPlace::AfterContinuation, BranchOrder::OldestFirst, false}, Recorder()),
              "B0root root m1 m2 m3 m4 m5 m6 E0m6");
    // A walk from inside a line: the alternatives of the node it starts with are not its variations.
    EXPECT_EQ(Walk({BranchPlace::AfterContinuation, BranchOrder::OldestFirst, true}, Recorder(), "m3"),
              "B0m3 m3 m4 m5 B1e1 e1 e2 E1e2 m6 E0m6");
    // Begun at a2, depth 0 is a2's own line, which ends at a3.
    EXPECT_EQ(Walk({BranchPlace::AfterJunction, BranchOrder::OldestFirst, true}, Recorder(), "a2"),
              "B0a2 a2 a3 E0a3");
}

TEST_F(WalkTreeTest, AVisitorSkipsVariationsEndsLinesAndStopsTheWalk)
{
    WalkRecorder recorder = Recorder();
    recorder.skipVariations = {"b1"};
    recorder.endLineAt = {"a2", "m6"};
    recorder.stopAt = "e2";
    // Ending the line at a2 still walks d1, the alternative to a2 begun at a1, before E1a2;
    // skipping b1 leaves B1b1 alone; stopping at e2 ends the walk before m6 is reached.
    EXPECT_EQ(Walk({BranchPlace::AfterContinuation, BranchOrder::OldestFirst, true}, recorder),
              "B0root root m1 m2 m3 B1a1 a1 a2 B2d1 d1 d2 E2d2 E1a2 B1b1 B1c1 c1 E1c1 m4 m5 B1e1 e1 e2");

    recorder.skipVariations = {"root"};
    // Skipping the line of depth 0 leaves only its B word; the other settings from the first walk
    // stay but are never reached.
    EXPECT_EQ(Walk({BranchPlace::AfterJunction, BranchOrder::OldestFirst, true}, recorder), "B0root");
}

TEST_F(WalkTreeTest, AJunctionWhoseContinuationWasCutOffHasItsAlternativesAfterItself)
{
    SMoveNode* m4 = node["m4"];
    SMoveNode* continuation = m4->Next();
    m4->SetNext(nullptr);
    // With m4 now the last node, its alternatives follow it in every place, and the line of depth
    // 0 ends at m4.
    for (BranchPlace place : {BranchPlace::AfterContinuation, BranchPlace::AfterJunction, BranchPlace::AllBranches})
        EXPECT_EQ(Walk({place, BranchOrder::OldestFirst, true}, Recorder(), "m3"), "B0m3 m3 m4 B1e1 e1 e2 E1e2 E0m4")
            << int(place);
    // Puts m4's continuation back, so the tree is whole again.
    m4->SetNext(continuation);
}

} // namespace
