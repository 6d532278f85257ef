/*
 * Finds which listed game holds a node: it follows the node's Prev links back to its root, then
 * compares that root with each game's root.
 */
#include "game/node_owner.h"

#include "game/game_model.h"
#include "game/grid_frame.h"

std::optional<std::size_t> GameIndexOfNode(const GameModel& model, const SMoveNode* node)
{
    if (!node)
        return std::nullopt;
    const SMoveNode* root = node;
    while (root->Prev())
        root = root->Prev();
    for (std::size_t i = 0; i < model.GameList.size(); ++i)
        if (model.GameList[i] && model.GameList[i]->Root() == root)
            return i;
    return std::nullopt;
}
