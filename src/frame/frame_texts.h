#pragma once

#include "rules/side.h"

#include <cstddef>
#include <string>

// The texts the main window shows round the board and in its caption.

// The part of a path after its last separator.
std::string FileNamePart(const std::string& path);

// "Black to move" or "White to move".
std::string SideToMoveText(Side side);

// The mark behind the game line and the file name when they have unsaved changes.
inline constexpr const char* ChangeMark = " **";

// The game's place in the collection: "[5/9]" for the fifth of nine.
std::string GamePlaceText(std::size_t gameIndex, std::size_t gameCount);

// The players as "Black / White", an empty name left out ("/ White"); empty when both are.
// `Text` is the collection's bytes (the caption) or a text as the window shows it.
// Tight, for a row with no room to spare: "Black/White".
template <typename Text>
Text PlayersText(const Text& black, const Text& white, bool tight = false)
{
    if (black.size() == 0 && white.size() == 0)
        return {};
    // A missing name is left out; the stroke still tells whose name is there.
    if (black.size() == 0)
        return Text(tight ? "/" : "/ ") + white;
    if (white.size() == 0)
        return black + Text(tight ? "/" : " /");
    return black + Text(tight ? "/" : " / ") + white;
}

// The caption: the file name, the game's place when there are several games,
// and the players.
std::string CaptionText(const std::string& fileName, std::size_t gameIndex, std::size_t gameCount,
                        const std::string& black, const std::string& white);

// The line above the board: the game's place, the board tag and the players;
// " **" marks a game whose tree was changed. Empty when there is nothing to say.
// Tight, the parts stand one blank apart and the players as "Black/White".
template <typename Text>
Text GameLineText(std::size_t gameIndex, std::size_t gameCount, const Text& boardTag, const Text& black,
                  const Text& white, bool treeChanged, bool tight = false)
{
    Text line;
    auto append = [&line, tight](const Text& part) {
        line += (line.size() == 0 ? Text() : Text(tight ? " " : "   ")) + part;
    };
    if (gameCount > 1)
        line = Text(GamePlaceText(gameIndex, gameCount).c_str());
    if (boardTag.size() != 0)
        append(Text("[") + boardTag + Text("]"));
    const Text players = PlayersText(black, white, tight);
    if (players.size() != 0)
        append(players);
    if (line.size() != 0 && treeChanged)
        line += Text(ChangeMark);
    return line;
}

// The row number shown beside screen row `row`, and the column letter under
// screen column `column`, of an n-by-n board.
int RowNumberShown(int row, int boardSize, bool flipped);
char ColumnLetterShown(int column, int boardSize, bool flipped, bool lowerCase);

// The recent files are shown in at most this many characters.
constexpr std::size_t RecentFileDisplayLength = 30;

// A path cut to at most `length` bytes for a menu: the file name whole,
// with as many folders before it as fit, the first of the path kept and
// "..." for those left out; a file name longer than `length` alone, cut as
// `AbbreviatedName` cuts it.
std::string AbbreviatedPath(const std::string& path, std::size_t length);
// A name cut to at most `length` bytes: its start, "..." and its end (which
// holds the extension), never inside a UTF-8 character.
std::string AbbreviatedName(const std::string& name, std::size_t length);
