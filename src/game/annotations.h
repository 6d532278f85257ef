#pragma once

#include "game/annotation_codes.h"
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

// 0 (None) when the node has none.
MoveRating GetMoveRating(GameModel& model, const SMoveNode* node);
Assessment GetAssessment(GameModel& model, const SMoveNode* node);
GameResult GetResultMark(GameModel& model, const SMoveNode* node);

// Sets the rating or assessment a file's annotation symbol names ("!?", "+/=", "+-";
// with `withNAGs` also PGN's "$5", "$14"); false, and nothing set, for any other text.
bool SetAnnotationFromSymbol(GameModel& model, SMoveNode* node, const std::string& symbol, bool withNAGs);

// The node's comment, or none. The view holds until the comment is changed or
// the node's annotations are removed.
std::optional<std::string_view> GetComment(GameModel& model, const SMoveNode* node);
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
bool GetCaptureList(GameModel& model, const SMoveNode* node, std::string& captures);
// Replaces the stored capture list (the mark is the caller's).
void ReplaceCaptureList(GameModel& model, const SMoveNode* node, const std::string& captures);
// Removes the stored capture list (the mark is the caller's).
void RemoveCaptureList(GameModel& model, const SMoveNode* node);
// The node's capture list to be changed in place, letter for letter, without
// a copy; empty when it has none.
std::span<char> CaptureListLetters(GameModel& model, const SMoveNode* node);

// Removes every entry the node's bits announce and frees what they own.
void RemoveNodeAnnotations(GameModel& model, SMoveNode* node);
