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

// The move text of a line and, recursively, of its branches. `lastWasPropertyLine`
// tells on return whether the last item written stood on a line of its own.
void WriteECHMoves(const SGridFrame& game, std::string& file, const SMoveNode* first, bool& lastWasPropertyLine);

// The game tag an ECH header property carries ("PB": the Black player), or -1 for none.
int ECHPropertyTag(const std::string& name);

// A backslash before every backslash and every ']'.
std::string EscapeECHValue(std::string_view value);

// True when the game text from `start` holds a property name before its first
// move. The scan ends with the game's closing bracket; `gameEnd`, when given,
// receives where it stopped.
bool ECHHasProperties(const std::string& text, std::size_t start, std::size_t* gameEnd = nullptr);

// The one-line record of the displayed line for a game server.
void WriteServerRecord(const SGridFrame& game, std::string& file);
