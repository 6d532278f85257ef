#pragma once

// A game built of reader lines whose moves are known by name, for tests that
// check a tree's shape by the names along its lines.

#include "game_test_support.h"

#include <initializer_list>
#include <map>
#include <string>

class NamedTreeTest : public GameTest {
public:
    // A reader's variation at a node (or the main line at the root's end); the
    // moves are trusted reader moves whose squares only tell them apart.
    void Line(SMoveNode* at, std::initializer_list<const char*> moves)
    {
        ReaderAt(*game, at);
        for (const char* move : moves) {
            const int k = int(node.size()) + 1;
            ASSERT_TRUE(Enter(*game, k, k + n, EntryPgn));
            node[move] = game->Current();
            name[game->Current()] = move;
            ASSERT_THAT(Violations(*game, true), ::testing::IsEmpty()) << move;
        }
    }

    // Names of the nodes from a node along next links.
    std::string Names(const SMoveNode* from)
    {
        std::string text;
        for (; from; from = from->Next())
            text += (text.empty() ? "" : " ") + NameOf(from);
        return text;
    }
    std::string NameOf(const SMoveNode* at) { return at == game->Root() ? "root" : at ? name[at] : "none"; }

    SGridFrame* game = nullptr;
    std::map<std::string, SMoveNode*> node;
    std::map<const SMoveNode*, std::string> name;
};
