#pragma once

#include "game/grid_frame.h"
#include "game/position_cache.h"
#include "rules/board.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct SBranchDetails;
struct SMoveNode;

// Builds a game's move tree from text read front to back, as the PGN and ECH
// readers do: it keeps the working board and the side to move equal to the
// position at the current node, saves at each open bracket where its close
// returns to, and follows or enters the moves through move entry. The game's
// current node, current line record and insertion point move only through it
// while a reader runs.
//
// Where a close returns to: the node saved at the open bracket, standing again
// in the line record that was current there, with the insertion point at that
// record's end. A node without a continuation is its line's last node, so a
// move read after the close is appended to it; a node that gained one inside
// the variation (the variation repeated the continuation and went on) is
// extended at the end of its line, never at the end of the variation.
class TreeBuilder {
public:
    TreeBuilder(SGridFrame& game, Board& board);

    SMoveNode* Current() const { return game_.Current(); }
    Side SideToMove() const { return side_; }
    void SetSideToMove(Side side) { side_ = side; }

    // The node becomes current; the board and the side to move follow it.
    void Follow(SMoveNode* node);
    // The board is made again as the position at the current node.
    void RefreshBoard();
    // The positions replayed so far no longer hold (the variant or a composed
    // position changed): later positions are replayed anew.
    void ForgetPositions();

    // --- brackets ---
    // An open bracket. With `reading` it saves the current node and line record
    // to return to; without, its close returns nowhere.
    void Open(bool reading);
    // The same, then the variation stands in for the current node's move: the
    // move is taken back. A variation of the first move of an alternative stands
    // in the line that alternative branched from, so that a variation repeating
    // the junction's continuation goes on in that line.
    void OpenTakingBack(bool reading);
    enum class Closed { NothingOpen, NoReturn, Returned };
    // A close bracket: back to what its open bracket saved.
    Closed Close();
    // The game ends with brackets left open: back to what the outermost saved.
    void CloseAll();
    // Forgets every open bracket without returning.
    void ForgetBrackets() { stack_.clear(); }
    std::size_t Depth() const { return stack_.size(); }
    // Whether a close bracket still returns to a node (an open bracket was met while reading).
    bool AnyReturnSaved() const;

    // --- moves ---
    // Follows the move or enters it at the current node (`SGridFrame::EnterMove`);
    // false when it cannot be played (`Playable`) or move entry refused it.
    bool Enter(const EnteredMove& move, EntryType type);
    // Whether a move read from a text can be played at the current node: its
    // source holds a piece of the side to move and its target is empty. No more
    // is checked: the path and the variant's finer rules are trusted, so that
    // games played under a neighbouring rule set still read. A move of no
    // squares (from and to the same) is a pass and plays nothing.
    bool Playable(const EnteredMove& move) const;
    // Appends a composition node after the current node; none when none could be made.
    SMoveNode* EnterComposedPosition();
    // A composed position read for the node: the board and the side to move
    // become its, and the node's White-moved bit says who moves next.
    void TakeComposedPosition(SMoveNode* node, const Board& board, Side side);

    // --- the end of a game ---
    // The line record becomes current, the insertion point its last node.
    void StandIn(SBranchDetails* line);
    // The same for the root line record, when there is one.
    bool StandInRootLine();
    // Without a primary node read, the current node becomes the primary node.
    void SettlePrimary(bool primaryRead);

    // Whether the tree changed.
    bool Modified() const { return modified_; }

private:
    // What an open bracket saves: the line record and node to return to. Kept
    // small, as brackets may nest as deep as the text is long.
    struct Saved {
        SBranchDetails* line;
        SMoveNode* node;
    };
    void Return(const Saved& saved);
    // The node becomes current with the board given (its position) or, without
    // one, replayed.
    void Stand(SMoveNode* node, const Board* position);

    // The positions at the nodes the latest open brackets saved: a close
    // returns to one of them far more often than to an older one, and then
    // takes the position from here instead of replaying it.
    struct Remembered {
        const SMoveNode* node = nullptr;
        Board position; // set with the node; not cleared, as a builder is made for every game
    };
    static constexpr std::size_t RememberedCount = 4;
    void Remember(const SMoveNode* node);
    const Board* Recall(const SMoveNode* node) const;

    SGridFrame& game_;
    Board& board_;
    PositionCache positions_;
    Side side_ = Side::Black;
    bool modified_ = false;
    std::vector<Saved> stack_; // no node: saved while reading was off
    std::array<Remembered, RememberedCount> remembered_;
    std::size_t rememberedNext_ = 0;
    // The position before the current node's move, when beforeKnown_: one of
    // two boards, so that a move is entered with one copy of the position and
    // a refused move leaves the known one as it was.
    std::array<Board, 2> befores_; // read only when beforeKnown_
    std::uint8_t before_ = 0;
    bool beforeKnown_ = false;
    // The line each line record entered so far branches off from.
    std::unordered_map<const SBranchDetails*, SBranchDetails*> lineParents_;
};
