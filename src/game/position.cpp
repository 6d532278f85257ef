#include "game/annotations.h"
#include "game/fen_extras.h"
#include "game/game_model.h"
#include "game/grid_frame.h"

#include <cstring>
#include <vector>

namespace {

// A composition whose position is missing (a damaged file) is no base to replay from.
const FENExtras* CompositionBase(GameModel& model, const SMoveNode* node)
{
    return (node->marks & MarkComposition) ? GetComposition(model, node) : nullptr;
}

} // namespace

void PositionAtNode(const SGridFrame& game, const SMoveNode* node, Board& out)
{
    GameModel& model = game.Model();
    // Kept from call to call: positions are asked for at every step through a game.
    thread_local std::vector<const SMoveNode*> replay;
    replay.clear();
    const SMoveNode* base = node;
    const FENExtras* composed = nullptr;
    while (base && !IsBoardNode(base) && !(composed = CompositionBase(model, base))) {
        replay.push_back(base);
        base = base->Prev();
    }

    if (!base)
        game.GetStartBoard(out);
    else if (composed)
        out = composed->board;
    else
        std::memcpy(out.data(), NodeBoardBytes(base), SquareCount);

    std::string captures;
    for (auto it = replay.rbegin(); it != replay.rend(); ++it) {
        const SMoveNode* move = *it;
        if (move->from != move->to && move->from < SquareCount && move->to < SquareCount) {
            out[move->to] = out[move->from];
            out[move->from] = 0;
        }
        if (GetCaptureList(model, move, captures)) {
            for (std::size_t i = 0; i + 1 < captures.size(); i += 2) {
                const int square = SquareOfLetters(captures[i], captures[i + 1]);
                if (square >= 0)
                    out[square] = 0;
            }
        }
    }
}

int PlyOfNode(GameModel& model, const SMoveNode* node)
{
    int ply = -1;
    for (; node; node = node->Prev()) {
        if (const FENExtras* composed = CompositionBase(model, node)) {
            // The composition's own ply is 2F − 2 with Black to move, 2F − 1 with White.
            return ply + 2 * composed->fullMove - (WhiteMoved(node) ? 1 : 0);
        }
        ++ply;
    }
    return ply;
}

int NodeDepth(const SMoveNode* node)
{
    int depth = 0;
    for (; node && node->Prev(); node = node->Prev())
        ++depth;
    return depth;
}
