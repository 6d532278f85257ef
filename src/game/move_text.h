#pragma once

#include <string>
#include <string_view>

class SGridFrame;
struct SMoveNode;

// Where a move's text goes.
enum MoveTextStyle { MoveStylePlain = 0, MoveStyleRTF = 1, MoveStylePane = 2, MoveStyleBare = 3 };

// The pieces' letters unless the user chose others: king, queen, rook, bishop, knight, man.
inline constexpr std::string_view DefaultPieceInitials = "KQRBNP";

struct MoveTextOptions {
    std::string pieceInitials = std::string(DefaultPieceInitials);
    bool rtfManBlank = false;             // a blank where a man has no initial, in RTF
};

// Initial `position` of the user's initials: 1 the king's letter, 6 the man's; a
// position the text is too short for takes the default's letter.
char PieceInitialAt(const std::string& initials, int position);

// The text of one move: number, piece initial, squares, capture mark, suffixes.
// `ply` 0 writes no number.
std::string MoveText(const MoveTextOptions& options, const SGridFrame& game, const SMoveNode* node, int ply,
                     int style, bool shortForm, bool plainNumbers);

// "1. d1-d4", "1... Kf6-f9", "( composed )": the status text and list label of a node.
std::string MoveLabel(const std::string& pieceInitials, const SGridFrame& game, const SMoveNode* node,
                      bool shortForm);

// The text without its leading blanks (labels are shown trimmed).
std::string TrimLeadingBlanks(std::string text);
