#pragma once

#include "foundation/memory_pool.h"
#include "foundation/string_index.h"
#include "game/move_node.h"
#include "game/node_index.h"
#include "game/error_list.h"
#include "game/text_routines.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Reporter;
class SGridFrame;
struct CommentBlock;
struct FENExtras;
struct SBranchDetails;

// The shared state of the game model: the node pools, the node indexes, the
// game list and what the games share. The application owns one; each test
// makes a fresh one.
class GameModel {
public:
    // The allocator gives the pools' blocks their memory (none: the default);
    // tests pass one that can fail.
    explicit GameModel(Reporter& reporter, BlockAllocator allocate = nullptr);
    ~GameModel();
    GameModel(const GameModel&) = delete;
    GameModel& operator=(const GameModel&) = delete;

    // Gives the memory of empty blocks back, board pool first.
    void ReleaseEmptyBlocks()
    {
        BoardNodePool.ReleaseEmptyBlocks();
        MoveNodePool.ReleaseEmptyBlocks();
    }
    // The pools hand out the slots freed since they last counted, without a new block.
    void RecountPools()
    {
        BoardNodePool.Recount();
        MoveNodePool.Recount();
    }

    Reporter& reporter;
    // Whether the pools ran short during an operation that reads many games.
    MemoryShortage memoryShortage;
    SMemoryManager BoardNodePool;
    SMemoryManager MoveNodePool;

    // The node indexes, keyed by node (LineIndex by game id). VariationIndex
    // holds a junction's alternatives, LineIndex every line record of a game;
    // the codes are a node's rating, assessment and result mark.
    NodeIndex<CommentBlock*> CommentIndex;
    NodeIndex<SBranchDetails*> VariationIndex;
    GameIndex<SBranchDetails*> LineIndex;
    NodeIndex<FENExtras*> CompositionIndex;
    NodeIndex<int> ResultIndex;
    NodeIndex<int> RatingIndex;
    NodeIndex<int> AssessmentIndex;
    SIndexV_t<SIndexIV_Data> CaptureIndex;

    // Nodes of a game were freed. `SGridFrame::DeleteNodes`, the one place
    // that frees nodes, calls it once the game has let go of them (current,
    // primary, bookmarks, stored positions) and `nodesFreed` is told, so that
    // whoever else holds a node pointer (the window: its selection, panes and
    // walk lists) lets go of each one no longer in use (`NodeInUse`). Called
    // before the memory of any freed node can be given back.
    void NodesFreed();
    std::function<void()> nodesFreed;

    // The readers' faults of the current operation, offered at its end.
    SErrorList ErrorList;
    // Line numbers for the readers' messages, counted on as they read.
    LineCounter lineCounter;

    // The one setting the game model reads (how moves read on screen is the window's).
    bool badContinuation = true; // keep PGN text the reader had to skip as a comment

    // A game changed: its tree, tags, bookmarks or stored positions, or its turn.
    // The game's marking operations (`SGridFrame::MarkTreeChanged`,
    // `MarkTagsChanged`) call it and nothing else does; `gameChanged`, the open
    // collection's, is told, unless the change is none of the player's
    // (`QuietChanges`).
    void GameChanged();
    std::function<void()> gameChanged;
    // While one lives, games change without the player: a read, a game going
    // back to its header or away. Their marks tell nobody.
    class QuietChanges {
    public:
        explicit QuietChanges(GameModel& model) : model_(model) { ++model_.quietChanges_; }
        ~QuietChanges() { --model_.quietChanges_; }
        QuietChanges(const QuietChanges&) = delete;
        QuietChanges& operator=(const QuietChanges&) = delete;

    private:
        GameModel& model_;
    };

    // Game ids are never reused: the first game made gets 1.
    std::int32_t lastGameId = 0;

    // The games of the open collection, in order; declared after the indexes and
    // pools their destructors use, so that they go first.
    std::vector<std::unique_ptr<SGridFrame>> GameList;

private:
    int quietChanges_ = 0;
};
