#pragma once

#include "game/move_text.h"

#include <cstdint>
#include <string>
#include <string_view>

class SGridFrame;
struct SMoveNode;

// How the moves are written: short moves name the target square alone, long
// ones both squares; the columned forms put each main-line move pair on a line
// of its own. Stored as its number (0 to 3) in the export options record.
enum class PGNFormat : std::int32_t { Short = 0, ShortColumned = 1, Long = 2, LongColumned = 3 };

constexpr bool IsShort(PGNFormat format) { return format == PGNFormat::Short || format == PGNFormat::ShortColumned; }
constexpr bool IsColumned(PGNFormat format)
{
    return format == PGNFormat::ShortColumned || format == PGNFormat::LongColumned;
}
// The long form that keeps the layout: columned stays columned, anything else is Long.
constexpr PGNFormat LongFormOf(PGNFormat format)
{
    return IsColumned(format) ? PGNFormat::LongColumned : PGNFormat::Long;
}
// How many moves stand on an output line before a move number starts a new one:
// 12 short, 9 long; the columned forms (and any other number) never break by count.
constexpr int MovesPerLine(PGNFormat format)
{
    return format == PGNFormat::Short ? 12 : format == PGNFormat::Long ? 9 : 0;
}

// The PGN export options record: six integers, in this order.
struct PGNExportOptions {
    std::int32_t variations = 1; // alternatives as variations
    std::int32_t oneLine = 0;    // no line breaks in the move text
    std::int32_t symbols = 0;    // "!?" and the like in place of NAGs
    std::int32_t preview = 0;    // the copy command shows the text in the viewer
    PGNFormat format = PGNFormat::Long;
    std::int32_t extensions = 0; // the '%' extension lines and the "%AP" line
};

// What a save writes: long moves, variations, NAGs.
PGNExportOptions SaveOptions(bool extensions);

// Appends the whole game: header, the main line from the root, a blank line.
// The '%' diagram lines draw the pieces with `pieceInitials`, the user's letters.
void WritePGN(const SGridFrame& game, std::string& file, const PGNExportOptions& options,
              std::string_view pieceInitials = DefaultPieceInitials);

// The tag pairs, the empty line and (withAP) the "%AP" line.
void WritePGNHeader(const SGridFrame& game, std::string& file, bool withAP);

// The move text of one line; `count` is the number of moves on the current output
// line before it. Returns that number after it.
int WritePGNMoves(const SGridFrame& game, std::string& file, const SMoveNode* start, int count,
                  const PGNExportOptions& options, std::string_view pieceInitials = DefaultPieceInitials);

// The comment element of a node.
void WritePGNComment(const SGridFrame& game, bool mainLine, std::string& file, const SMoveNode* node,
                     const PGNExportOptions& options);

// A tag value as written between its quotes.
std::string SanitizePGNTag(std::string_view value);

// What a line written from `first` holds that PGN does not keep as it is.
struct IrregularMoves {
    // A composition node other than a composed root on the line (with
    // variations: on every line reached from it).
    bool compositions = false;
    // The game has bookmarks (without variations: a bookmarked node on the line).
    bool bookmarks = false;
    // A node on the line (with variations: on every line reached from it) is
    // marked for a diagram.
    bool diagrams = false;
};
IrregularMoves IrregularMovesOf(const SGridFrame& game, const SMoveNode* first, bool withVariations);

// What a PGN save of a game leaves out: a composition inside a line, the
// Annotator and Description tags, and a primary position the player set that
// the text read back would not put where it stands; without the extension
// lines also its bookmarks, stored positions and diagram marks.
struct PGNLosses {
    bool compositions = false;
    bool bookmarks = false;
    bool storedPositions = false;
    bool diagrams = false;
    bool primary = false;
    bool tags = false;
    bool Any() const { return compositions || bookmarks || storedPositions || diagrams || primary || tags; }
};
PGNLosses PGNLossesOf(const SGridFrame& game, bool extensions);
// Whether the game has tags that no PGN header holds (Annotator, Description).
bool PGNLosesTags(const SGridFrame& game);
