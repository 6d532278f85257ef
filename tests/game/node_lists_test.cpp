/*
 * Tests the walk lists a window keeps over a game tree: commented nodes and branch ends are
 * collected, stepped through with wrap-around, and searched by comment text. The TreeWalkTest
 * fixture provides a named tree and a reporter that records message boxes. Visit makes each
 * returned node current, as the window would, and Boxes drains the recorded boxes so each check
 * sees only its own messages. A list is built on first use, so tests clear it by hand whenever the
 * game changes or a fresh walk must start.
 */
#include "tree_walk_fixture.h"

#include "game/node_lists.h"

namespace {

class NodeListsTest : public TreeWalkTest {
protected:
    // The names of the nodes a command gives in turn, each made current; the lines
    // stay as they are so that every case walks the fixture's order.
    template <class Next>
    std::string Visit(int count, Next next)
    {
        std::string text;
        for (int i = 0; i < count; ++i) {
            SMoveNode* at = next();
            // A null result leaves the current node as it is and is recorded as "none".
            if (at)
                game->SetCurrent(at);
            text += (text.empty() ? "" : " ") + NameOf(at);
        }
        return text;
    }
    std::string Boxes()
    {
        std::string text;
        for (const auto& box : reporter.boxes)
            text += box.caption + " " + box.text + "|";
        reporter.boxes.clear();
        return text;
    }
    // The lists as the window holds them.
    NodeWalkList comments, ends;
};

TEST_F(NodeListsTest, CollectorsTakeTheAlternativesInOppositeOrders)
{
    CollectCommentedNodes(model, game->Root(), comments);
    CollectBranchEnds(model, game->Root(), ends);
    auto names = [&](const NodeWalkList& list) {
        std::string text;
        for (SMoveNode* at : list.Nodes())
            text += NameOf(at) + " ";
        return text;
    };
    // Over the same tree the two lists differ: the comment list starts at m1, while the branch
    // ends put m6 last.
    EXPECT_EQ(names(comments), "m1 d2 a2 e1 m5 ");
    EXPECT_EQ(names(ends), "d2 a3 b2 c1 e2 m6 ");
}

TEST_F(NodeListsTest, BranchEndsCycleBothWaysFromTheRootAndFromInsideALine)
{
    // Seven steps over six ends wrap back to d2.
    EXPECT_EQ(Visit(7, [&] { return CycleBranchEnds(*game, ends, false); }), "d2 a3 b2 c1 e2 m6 d2");
    game->SetCurrent(game->Root());
    EXPECT_EQ(Visit(3, [&] { return CycleBranchEnds(*game, ends, true); }), "m6 e2 c1");
    game->SetCurrent(node["a1"]);
    // Starting at a1, only d2 and a3 lie below it, so the third step wraps to d2.
    EXPECT_EQ(Visit(3, [&] { return CycleBranchEnds(*game, ends, false); }), "d2 a3 d2")
        << "only the ends below the node where cycling began";
    EXPECT_EQ(Boxes(), "");
    game->SetCurrent(game->Root());
    EXPECT_SOUND(*game);
}

TEST_F(NodeListsTest, CommentsStepBothWaysSkippingTheCurrentNode)
{
    EXPECT_EQ(Visit(6, [&] { return CreateCommentsList(*game, comments, false); }), "m1 d2 a2 e1 m5 m1");
    // Clearing the list makes the backward walk rebuild it, and its first step gives the last
    // node.
    comments.clear();
    EXPECT_EQ(Visit(2, [&] { return CreateCommentsList(*game, comments, true); }), "m5 e1")
        << "previous right after the list was built gives its last node";

    SGridFrame& other = NewGame();
    comments.clear();
    // In a game without comments the call returns null and shows one box.
    EXPECT_EQ(CreateCommentsList(other, comments, false), nullptr);
    EXPECT_EQ(Boxes(), "CreateCommentsList() No comments were found in the game tree|");
    other.SetComment(other.Root(), "only", true);
    comments.clear(); // as the window does when a comment changes
    // When the only comment is on the current node, that node is still returned in both
    // directions.
    EXPECT_EQ(CreateCommentsList(other, comments, false), other.Root()) << "the only comment is the current node's";
    EXPECT_EQ(CreateCommentsList(other, comments, true), other.Root());
}

TEST_F(NodeListsTest, FindNextSearchesFromTheFirstCommentAndWraps)
{
    struct Case {
        const char* text;
        bool matchCase;
        bool forward;
        int steps;
        const char* visited;
        const char* boxes;
    } const cases[] = {
        {"line", false, true, 4, "d2 a2 m5 d2", ""},
        {"line", false, false, 4, "m5 a2 d2 m5", ""},
        {"LINE", true, true, 2, "a2 none",
         "CmFindNext() 'LINE'\r\n\r\nOnly one occurrence of this string could be found\r\n5 comments were searched.|"},
        {"line", true, true, 2, "d2 none",
         "CmFindNext() 'line'\r\n\r\nOnly one occurrence of this string could be found\r\n5 comments were searched.|"},
        {"Zebra", false, true, 1, "none",
         "CmFindNext() 'Zebra'\r\n\r\nThis string could not be found.\r\n5 comments were searched.|"},
        {"", false, true, 1, "none", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        game->SetCurrent(game->Root());
        comments.clear();
        const CommentSearch search{c.text, c.matchCase};
        EXPECT_EQ(Visit(c.steps, [&] { return CmFindNext(*game, comments, search, c.forward); }), c.visited);
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(search.text, c.text) << "the search text keeps its case";
    }

    SGridFrame& other = NewGame();
    comments.clear();
    EXPECT_EQ(CmFindNext(other, comments, {"x"}, true), nullptr);
    EXPECT_EQ(Boxes(), "FindNext() No comments were found in the game tree|");
    other.SetComment(other.Root(), "a box", true);
    comments.clear();
    EXPECT_EQ(CmFindNext(other, comments, {"x"}, true), nullptr);
    // Here the count line reads "1 comment was found." rather than the "comments were searched"
    // wording of the case table.
    EXPECT_EQ(Boxes(), "CmFindNext() 'x'\r\n\r\nOnly one occurrence of this string could be found\r\n1 comment was found.|");
    EXPECT_EQ(CmFindNext(other, comments, {"q"}, true), nullptr);
    EXPECT_EQ(Boxes(), "CmFindNext() 'q'\r\n\r\nThis string could not be found.\r\n1 comment was found.|");
}

TEST_F(NodeListsTest, ACommentRemovedSinceTheListWasBuiltIsSkipped)
{
    CollectCommentedNodes(model, game->Root(), comments);
    // Clearing FlagComment after collecting makes the search skip d2 although it is still listed.
    // The flag is then restored so the tree is back as built.
    node["d2"]->flags &= std::uint8_t(~FlagComment); // as the list sees a node whose comment went unnoticed
    EXPECT_EQ(Visit(2, [&] { return CmFindNext(*game, comments, {"line"}, true); }), "a2 m5");
    node["d2"]->flags |= FlagComment;
}

} // namespace
