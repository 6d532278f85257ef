/*
 * Builds the plain texts shown round the board, in the caption and in the recent-file menu, using
 * byte strings with '/' as the separator. Abbreviation cuts only at UTF-8 character starts,
 * stepping over continuation bytes whose top bits are 10.
 */
#include "frame/frame_texts.h"

#include <algorithm>

std::string FileNamePart(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string SideToMoveText(Side side) { return std::string(SideName(side)) + " to move"; }

std::string GamePlaceText(std::size_t gameIndex, std::size_t gameCount)
{
    // gameIndex counts from zero, so index 4 of 9 gives "[5/9]".
    return "[" + std::to_string(gameIndex + 1) + "/" + std::to_string(gameCount) + "]";
}

std::string CaptionText(const std::string& fileName, std::size_t gameIndex, std::size_t gameCount,
                        const std::string& black, const std::string& white)
{
    std::string caption = FileNamePart(fileName);
    // The game's place is added only when the collection holds more than one game.
    if (gameCount > 1)
        caption += "  " + GamePlaceText(gameIndex, gameCount);
    const std::string players = PlayersText(black, white);
    if (!players.empty())
        caption += "  " + players;
    return caption;
}

// Unflipped, row 0 of 8 shows 8; flipped, it shows 1.
int RowNumberShown(int row, int boardSize, bool flipped) { return flipped ? row + 1 : boardSize - row; }

char ColumnLetterShown(int column, int boardSize, bool flipped, bool lowerCase)
{
    const char base = lowerCase ? 'a' : 'A';
    // Flipping reverses the letters: column 0 of 8 shows 'A'+7, 'H'.
    return char(flipped ? base + boardSize - 1 - column : base + column);
}

namespace {

// Steps back from `at` to the start of a UTF-8 character.
std::size_t CharacterStart(const std::string& text, std::size_t at)
{
    // An index equal to the size is returned unchanged.
    while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

} // namespace

std::string AbbreviatedName(const std::string& name, std::size_t length)
{
    if (name.size() <= length)
        return name;
    // The name's start and its end with the extension, joined by "...".
    const std::string dots = "...";
    // With no room for the dots, the name is simply cut at a character start.
    if (length <= dots.size())
        return name.substr(0, CharacterStart(name, length));
    const std::size_t room = length - dots.size();
    // For a 20-byte name and length 10, room is 7, tail 3 and head 4, giving 4 + 3 + 3 = 10 bytes.
    const std::size_t tail = room / 2;
    const std::size_t headEnd = CharacterStart(name, room - tail);
    std::size_t tailStart = name.size() - tail;
    // The tail moves forward past continuation bytes, so it can end up shorter than tail.
    while (tailStart < name.size() && (static_cast<unsigned char>(name[tailStart]) & 0xC0) == 0x80)
        ++tailStart;
    return name.substr(0, headEnd) + dots + name.substr(tailStart);
}

std::string AbbreviatedPath(const std::string& path, std::size_t length)
{
    if (path.size() <= length)
        return path;
    const std::string name = FileNamePart(path);
    if (name.size() > length)
        return AbbreviatedName(name, length);
    // The name is used alone when it fills the length exactly or the path has no folder before it.
    if (name.size() == length || name.size() == path.size())
        return name;
    // The first folder ("/home" of "/home/ann/games/x.pgn"), then the nearest folders that fit.
    const std::size_t firstEnd = path.find('/', path[0] == '/' ? 1 : 0);
    const std::string head = path.substr(0, firstEnd) + "/...";
    std::string tail = "/" + name;
    std::size_t end = path.size() - tail.size();
    // Folders are added back from the name outward while head and tail together still fit.
    while (end > firstEnd) {
        const std::size_t slash = path.rfind('/', end - 1);
        if (slash == std::string::npos || slash <= firstEnd)
            break;
        const std::string longer = path.substr(slash, end - slash) + tail;
        if (head.size() + longer.size() > length)
            break;
        tail = longer;
        end = slash;
    }
    const std::string shown = head + tail;
    // If even the head and name do not fit, the name alone is used.
    return shown.size() <= length ? shown : name;
}
