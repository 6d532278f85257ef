#pragma once

// One tree for the navigation, line-editing and list tests:
//
//   m1 m2 m3 m4 m5 m6
//         (c1)               at m2, newest
//         (b1 b2)            at m2
//         (a1 a2 a3)         at m2, oldest
//             (d1 d2)        at a1
//               (e1 e2)      at m4
//
// Comments: m1 "Opening idea", a2 "a sharp LINE", d2 "deep line", m5 "Line ends here", e1 "quiet".
// State() writes what a case checks: the current node, the displayed line, the
// records of every junction newest first, the changed flag and the questions asked.

#include "named_tree.h"

#include <map>
#include <string>
#include <vector>

class TreeWalkTest : public NamedTreeTest {
public:
    void SetUp() override
    {
        game = &NewGame();
        Line(game->Root(), {"m1", "m2", "m3", "m4", "m5", "m6"});
        Line(node["m2"], {"a1", "a2", "a3"});
        Line(node["m2"], {"b1", "b2"});
        Line(node["m2"], {"c1"});
        Line(node["a1"], {"d1", "d2"});
        Line(node["m4"], {"e1", "e2"});
        ReaderDone(*game);
        game->SetCurrent(game->Root());
        for (auto [at, text] : std::map<const char*, const char*>{{"m1", "Opening idea"},
                                                                  {"a2", "a sharp LINE"},
                                                                  {"d2", "deep line"},
                                                                  {"m5", "Line ends here"},
                                                                  {"e1", "quiet"}})
            game->SetComment(node[at], text, true);
        game->ClearState();
        reporter.boxes.clear();
    }

    // The junctions in walk order with their records newest first: "m2=[c1][b1 b2]".
    std::string Junctions()
    {
        std::string text;
        std::vector<SMoveNode*> pending{game->Root()};
        while (!pending.empty()) {
            SMoveNode* at = pending.back();
            pending.pop_back();
            for (; at; at = at->Next()) {
                if (!(at->flags & FlagJunction))
                    continue;
                text += " " + NameOf(at) + "=";
                for (SBranchDetails* record : Alternatives(at)) {
                    text += "[" + Names(record->first) + "]";
                    pending.push_back(record->first);
                }
            }
        }
        return text;
    }

    std::string State()
    {
        std::string text = "cur=" + NameOf(game->Current()) + " | " + Names(game->Root()->Next()) + " |" + Junctions() +
                           " | changed=" + std::to_string((game->StateFlags() & StateTreeChanged) ? 1 : 0);
        for (const auto& box : reporter.boxes)
            text += " | " + box.caption + " " + box.text;
        return text;
    }

    void Show(const char* at)
    {
        game->DisplayLine(node[at]);
        game->SetCurrent(node[at]);
    }

    static constexpr const char* Initial =
        "m1 m2 m3 m4 m5 m6 | m2=[c1][b1 b2][a1 a2 a3] m4=[e1 e2] a1=[d1 d2] | changed=0";
};
