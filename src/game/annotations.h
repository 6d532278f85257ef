#pragma once

#include "game/annotation_codes.h"
#include "game/move_node.h"
#include "game/node_key.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class GameModel;
struct CommentBlock;
struct FENExtras;
struct SMoveNode;

// Per-node data lives in the model's indexes, keyed by the node's slot number; the
// node carries one bit per kind, set exactly while its entry exists.

// Value 0 (None) removes; any other value replaces what the node had.
void SetMoveRating(GameModel& model, SMoveNode* node, MoveRating value);
void SetAssessment(GameModel& model, SMoveNode* node, Assessment value);
void SetResultMark(GameModel& model, SMoveNode* node, GameResult value);

// The lookups behind the getters below, for a node whose bit announces an entry.
namespace annotations_detail {
MoveRating FindMoveRating(GameModel& model, const SMoveNode* node);
Assessment FindAssessment(GameModel& model, const SMoveNode* node);
GameResult FindResultMark(GameModel& model, const SMoveNode* node);
std::optional<std::string_view> FindComment(GameModel& model, const SMoveNode* node);
bool FindCaptureList(GameModel& model, const SMoveNode* node, std::string& captures);
} // namespace annotations_detail

// The getters tell most nodes, which have none, by the node's bits alone: the
// writers ask every node of a collection.

// 0 (None) when the node has none.
inline MoveRating GetMoveRating(GameModel& model, const SMoveNode* node)
{
    return (node->marks & MarkRating) ? annotations_detail::FindMoveRating(model, node) : MoveRating::None;
}
inline Assessment GetAssessment(GameModel& model, const SMoveNode* node)
{
    return (node->marks & MarkAssessment) ? annotations_detail::FindAssessment(model, node) : Assessment::None;
}
inline GameResult GetResultMark(GameModel& model, const SMoveNode* node)
{
    return (node->marks & MarkResult) ? annotations_detail::FindResultMark(model, node) : GameResult::None;
}

// Sets the rating or assessment a file's annotation symbol names ("!?", "+/=", "+-";
// with `withNAGs` also PGN's "$5", "$14"); false, and nothing set, for any other text.
bool SetAnnotationFromSymbol(GameModel& model, SMoveNode* node, const std::string& symbol, bool withNAGs);

// The node's comment, or none. The view holds until the comment is changed or
// the node's annotations are removed.
inline std::optional<std::string_view> GetComment(GameModel& model, const SMoveNode* node)
{
    if (!(node->flags & FlagComment))
        return std::nullopt;
    return annotations_detail::FindComment(model, node);
}
// The text of a CommentIndex entry's value.
std::string_view CommentOfEntry(CommentBlock* block);
// Replaces the node's comment (an empty text removes it).
void StoreComment(GameModel& model, SMoveNode* node, std::string_view text);
// Adds the separator and the text to the node's comment where it stands (a
// comment that grows by thousands of pieces is never copied whole), or makes
// the text its comment when it has none.
void AppendComment(GameModel& model, SMoveNode* node, std::string_view separator, std::string_view text);
// The same for a text of at most `most` bytes that `make` writes where the
// comment keeps it, giving back how many it wrote: a text made from a large one
// (most of a file) is never held twice.
void AppendMadeComment(GameModel& model, SMoveNode* node, std::string_view separator, std::size_t most,
                       const std::function<std::size_t(char* into)>& make);

// The node's composed position, or none.
const FENExtras* GetComposition(GameModel& model, const SMoveNode* node);
FENExtras* GetComposition(GameModel& model, SMoveNode* node);
// Keeps the composed position under the node and sets its composition mark.
void StoreComposition(GameModel& model, SMoveNode* node, const FENExtras& position);

// The capture list of the node's move; false when it has none.
inline bool GetCaptureList(GameModel& model, const SMoveNode* node, std::string& captures)
{
    return (node->marks & MarkCapture) && annotations_detail::FindCaptureList(model, node, captures);
}
// Replaces the stored capture list (the mark is the caller's).
void ReplaceCaptureList(GameModel& model, const SMoveNode* node, const std::string& captures);
// Removes the stored capture list (the mark is the caller's).
void RemoveCaptureList(GameModel& model, const SMoveNode* node);
// The node's capture list to be changed in place, letter for letter, without
// a copy; empty when it has none.
std::span<char> CaptureListLetters(GameModel& model, const SMoveNode* node);

// Removes every entry the node's bits announce and frees what they own.
void RemoveNodeAnnotations(GameModel& model, SMoveNode* node);
