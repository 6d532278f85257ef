#pragma once

#include "game/annotation_codes.h"

#include <string>

class SGridFrame;
struct FENExtras;
struct SMoveNode;

// The user's annotation edits. Each marks the game's tree changed, which marks
// the collection modified: a save copies an unchanged game's old text, so an
// edit that forgot the mark would be lost without a word. The readers use the
// plain setters, which mark nothing.

void EditMoveRating(SGridFrame& game, SMoveNode* node, MoveRating value);
void EditAssessment(SGridFrame& game, SMoveNode* node, Assessment value);
void EditResultMark(SGridFrame& game, SMoveNode* node, GameResult value);
void EditPrintDiagram(SGridFrame& game, SMoveNode* node, bool set);
// Replaces the node's comment (blanks remove it); false, and nothing marked, when it stays as it was.
bool EditComment(SGridFrame& game, SMoveNode* node, const std::string& text);
// False when the node had no comment.
bool RemoveComment(SGridFrame& game, SMoveNode* node);
bool HasComments(SGridFrame& game);
// Every comment of the game; the number removed.
int RemoveAllComments(SGridFrame& game);
void AddBookmarkAt(SGridFrame& game, SMoveNode* node, int number);
// False when the node had no bookmark.
bool RemoveBookmarkAt(SGridFrame& game, SMoveNode* node);
void ToggleBookmark(SGridFrame& game, SMoveNode* node);
// Bookmarks every move to (from) the square that has none yet; null moves are
// no moves. The number added.
int BookmarkMovesOnSquare(SGridFrame& game, bool playedTo, int square);
int DeleteAllBookmarksEdit(SGridFrame& game);
// 1 when the slot changed.
int EditStoredPosition(SGridFrame& game, char key, SMoveNode* node);
bool ClearStoredPositionsEdit(SGridFrame& game);
void EditComposition(SGridFrame& game, SMoveNode* node, const FENExtras& position);
// Marks a user's change to the game's tree.
void MarkTreeEdited(SGridFrame& game);
