#pragma once

#include "foundation/board_size.h"
#include "foundation/memory_pool.h"
#include "foundation/slot_numbers.h"
#include "rules/side.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

// A link of a node: the number of the pool slot of the node it leads to. Only
// the node reads and writes it (Next(), Prev(), SetNext(), SetPrev()); the
// number is private here, not in the node, so that every field of the node has
// the same access and the pool may still read its flag byte at a fixed offset.
class NodeLink {
public:
    NodeLink() = default;

private:
    friend struct SMoveNode;
    NodeLink(const NodeLink&) = default;
    NodeLink& operator=(const NodeLink&) = default;
    SlotNumber slot_;
};

// One node of a game's move tree, 12 bytes. It lives in a pool slot; a board
// node carries the position after its move right behind it. Its links are the
// numbers of the pool slots of the nodes they lead to.
struct SMoveNode {
    std::uint8_t from;
    std::uint8_t to;
    std::uint8_t flags;
    std::uint8_t marks;

    // The following node of the same line, or none.
    SMoveNode* Next() const { return static_cast<SMoveNode*>(SlotAt(next_.slot_)); }
    // The preceding node (for the first node of an alternative, its junction), or none at the root.
    SMoveNode* Prev() const { return static_cast<SMoveNode*>(SlotAt(prev_.slot_)); }
    void SetNext(const SMoveNode* node) { next_.slot_ = SlotNumberOf(node); }
    void SetPrev(const SMoveNode* node) { prev_.slot_ = SlotNumberOf(node); }

    NodeLink next_;
    NodeLink prev_;
};

static_assert(sizeof(SMoveNode) == 12, "a node is two squares, two flag bytes and two slot numbers");
static_assert(alignof(SMoveNode) <= SlotUnit, "nodes start on the boundaries slot numbers count in");

static_assert(offsetof(SMoveNode, flags) == SlotInUseByte, "the pool reads the in-use bit in the flag byte");
static_assert(std::is_standard_layout_v<SMoveNode> && std::is_trivially_copyable_v<SMoveNode>,
              "a node is plain bytes in its slot");

// Flag bits.
constexpr std::uint8_t FlagInUse = 0x01;
constexpr std::uint8_t FlagMoverMask = 0x0E; // bits 1-3: 0 man, 1 queen, 2 rook, 3 knight, 4 bishop, 5 king
constexpr int FlagMoverShift = 1;
constexpr std::uint8_t FlagWhiteMoved = 0x10; // Black moves next; set on the root
constexpr std::uint8_t FlagBoard = 0x20;
constexpr std::uint8_t FlagComment = 0x40;
constexpr std::uint8_t FlagJunction = 0x80;

// Mark bits.
constexpr std::uint8_t MarkComposition = 0x01;
constexpr std::uint8_t MarkPrintDiagram = 0x02;
constexpr std::uint8_t MarkRating = 0x04;
constexpr std::uint8_t MarkAssessment = 0x08;
constexpr std::uint8_t MarkResult = 0x10;
constexpr std::uint8_t MarkCapture = 0x20;
constexpr std::uint8_t MarkStoredPosition = 0x40;

constexpr int MoverMan = 0;
constexpr int MoverQueen = 1;
constexpr int MoverRook = 2;
constexpr int MoverKnight = 3;
constexpr int MoverBishop = 4;
constexpr int MoverKing = 5;

// Slot sizes of the two pools: a board node is the node and n² bytes, kept aligned.
constexpr int MoveNodeSlotSize = int(sizeof(SMoveNode));
constexpr int BoardNodeSlotSize =
    int((sizeof(SMoveNode) + SquareCount + alignof(SMoveNode) - 1) / alignof(SMoveNode) * alignof(SMoveNode));
constexpr int NodesPerBlock = 800;

// Whether the node's slot holds a node: false once `SGridFrame::DeleteNodes` freed it.
inline bool NodeInUse(const SMoveNode* node) { return (node->flags & FlagInUse) != 0; }
inline bool IsBoardNode(const SMoveNode* node) { return (node->flags & FlagBoard) != 0; }
inline bool IsNullMove(const SMoveNode* node) { return node->from == node->to; }
inline bool WhiteMoved(const SMoveNode* node) { return (node->flags & FlagWhiteMoved) != 0; }
// The side to move after the node's move.
inline Side SideAfter(const SMoveNode* node) { return WhiteMoved(node) ? Side::Black : Side::White; }
inline void SetSideAfter(SMoveNode* node, Side next)
{
    if (next == Side::Black)
        node->flags |= FlagWhiteMoved;
    else
        node->flags &= std::uint8_t(~FlagWhiteMoved);
}
inline int MoverKind(const SMoveNode* node) { return (node->flags & FlagMoverMask) >> FlagMoverShift; }

// The n² bytes of a board node's position.
inline std::uint8_t* NodeBoardBytes(SMoveNode* node) { return reinterpret_cast<std::uint8_t*>(node + 1); }
inline const std::uint8_t* NodeBoardBytes(const SMoveNode* node)
{
    return reinterpret_cast<const std::uint8_t*>(node + 1);
}
