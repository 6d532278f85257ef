/*
 * Gives the board at a node by replaying moves from the nearest full board behind it, and keeps
 * boards along the way so later calls stop earlier. At walks back to a board node, a composition
 * with a stored position, or a node already kept in marks_, then steps forward with StepPosition.
 */
#include "game/position_cache.h"

#include "game/annotations.h"
#include "game/fen_extras.h"
#include "game/grid_frame.h"
#include "game/position_step.h"

void PositionCache::At(const SMoveNode* node, Board& out)
{
    GameModel& model = game_.Model();
    replay_.clear();
    const SMoveNode* base = node;
    const Board* marked = nullptr;
    const FENExtras* composed = nullptr;
    for (; base; base = base->Prev()) {
        if (IsBoardNode(base))
            break;
        if ((base->marks & MarkComposition) && (composed = GetComposition(model, base)))
            break;
        if (const auto found = marks_.find(base); found != marks_.end()) {
            marked = &found->second;
            break;
        }
        replay_.push_back(base);
    }

    if (marked)
        out = *marked;
    else if (base)
        StepPosition(model, out, base); // a board node or a composition sets the whole board
    else
        game_.GetStartBoard(out);

    for (std::size_t i = replay_.size(); i-- > 0;) {
        StepPosition(model, out, replay_[i]);
        // The position after every Spacing-th node stepped, counted from the base, is kept.
        // emplace leaves in place a board already kept for that node.
        if ((replay_.size() - i) % Spacing == 0)
            marks_.emplace(replay_[i], out);
    }
}
