#pragma once

#include "game/annotation_codes.h"

#include <string>
#include <vector>

class GameModel;
class PreviewLines;
class SGridFrame;
struct SMoveNode;

// What the layouts of a move tree ask of its nodes, and the lines of its root
// that every layout opens with.

// A result on a line of its own: its score at the left of a field of five
// characters or centred in one of seven (a longer score fills its own width).
// Empty for no result.
std::string ResultField(GameResult result, bool centred);

// The ply counter steps past a composition to the ply its position gives.
int PlyAfter(GameModel& model, const SMoveNode* node, int ply);

bool HasBookmark(const SGridFrame& game, const SMoveNode* node);
// A diagram, a composition, a stored position, the primary position or a bookmark.
bool HasMarkers(const SGridFrame& game, const SMoveNode* node);

// Nodes from the node to the end of its line, the node included.
int CountLineNodes(const SMoveNode* node);

// The root's marker line and its comment as the lines the layout shows of it
// (none without a comment; an empty one makes no line), each after a blank line.
void LayoutRoot(PreviewLines& lines, const SGridFrame& game, SMoveNode* root, const std::vector<std::string>* comment);
