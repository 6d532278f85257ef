#pragma once

#include <string>
#include <string_view>

class SGridFrame;
struct SMoveNode;

// Appends the whole game as ECH: header, the move tree from the root, the
// closing bracket. `isCurrentGame` writes XS[] for the main window's game.
void WriteECH(const SGridFrame& game, std::string& file, bool isCurrentGame);

// The properties before the moves, the root's comment included.
void WriteECHHeader(const SGridFrame& game, std::string& file, bool isCurrentGame);

// The same up to the empty line after XC[], without the root's comment: a save
// renews these in front of the comment the file holds.
void WriteECHHeaderProperties(const SGridFrame& game, std::string& file, bool isCurrentGame);

// The move text of a line and of its branches (walked with WalkTree). True when the
// last item written stood on a line of its own (a property line).
bool WriteECHMoves(const SGridFrame& game, std::string& file, const SMoveNode* first);

// The game tag an ECH header property carries ("PB": the Black player), or -1 for none.
int ECHPropertyTag(const std::string& name);

// A header value as written: a backslash before every backslash and every ']',
// and before the '[' of a line that would read as the start of a property.
std::string EscapeECHValue(std::string_view value);

// With `at` just behind a line end inside a value: where the '[' stands when the
// text from there (past blanks and line ends) begins with a property name in
// capitals and its '[', else npos. Outside a comment, such a line plainly starts
// the next property: the value before it lost its ']'.
std::size_t ECHPropertyAfterLineEnd(std::string_view text, std::size_t at);

// True when the game text from `start` holds a property name before its first
// move. The scan ends with the game's closing bracket; `gameEnd`, when given,
// receives where it stopped.
bool ECHHasProperties(const std::string& text, std::size_t start, std::size_t* gameEnd = nullptr);

// The one-line record of the displayed line for a game server.
void WriteServerRecord(const SGridFrame& game, std::string& file);
