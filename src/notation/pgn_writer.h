#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class SGridFrame;
struct SMoveNode;

// The PGN export options record: six integers, in this order.
struct PGNExportOptions {
    std::int32_t variations = 1; // alternatives as variations
    std::int32_t oneLine = 0;    // no line breaks in the move text
    std::int32_t symbols = 0;    // "!?" and the like in place of NAGs
    std::int32_t preview = 0;    // the copy command shows the text in the viewer
    std::int32_t format = 2;     // 0 short, 1 short columned, 2 long, 3 long columned
    std::int32_t extensions = 0; // the '%' extension lines and the "%AP" line
};

// What a save writes: long moves, variations, NAGs.
PGNExportOptions SaveOptions(bool extensions);

// Appends the whole game: header, the main line from the root, a blank line.
void WritePGN(const SGridFrame& game, std::string& file, const PGNExportOptions& options);

// The tag pairs, the empty line and (withAP) the "%AP" line.
void WritePGNHeader(const SGridFrame& game, std::string& file, bool withAP);

// The move text of one line; `count` is the number of moves on the current output line.
void WritePGNMoves(const SGridFrame& game, std::string& file, const SMoveNode* start, int& count,
                   const PGNExportOptions& options);

// The comment element of a node.
void WritePGNComment(const SGridFrame& game, bool mainLine, std::string& file, const SMoveNode* node,
                     const PGNExportOptions& options);

// A tag value as written between its quotes.
std::string SanitizePGNTag(std::string_view value);

// True when the line (and with variations every line reached from it) holds a
// composition node other than a composed root. `bookmarks` is set to 1 when the
// game has bookmarks (without variations: a bookmarked node on the line).
bool HasIrregularMoves(const SGridFrame& game, const SMoveNode* first, bool withVariations, int& bookmarks);

// What a PGN save of a game leaves out: a composition inside a line always;
// without the extension lines also its bookmarks, stored positions, diagram
// marks and a primary position the player set other than the end of the main
// line (where reading puts it).
struct PGNLosses {
    bool compositions = false;
    bool bookmarks = false;
    bool storedPositions = false;
    bool diagrams = false;
    bool primary = false;
    bool Any() const { return compositions || bookmarks || storedPositions || diagrams || primary; }
};
PGNLosses PGNLossesOf(const SGridFrame& game, bool extensions);
