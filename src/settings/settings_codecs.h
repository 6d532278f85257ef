#pragma once

#include "game/move_text.h"
#include "notation/pgn_writer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The text forms in which the settings keep their values. Whatever is read here
// comes from a file the user may have edited: every reader accepts any text.

// The text of a record that was never stored.
inline constexpr std::string_view NotStoredText = "NULL";

// A switch is on only when its text is exactly "YES".
bool SwitchFromText(std::string_view text);
std::string SwitchText(bool on);

// Colours are 24-bit values with red in the low byte; "%06X" makes their text
// read blue, green, red from the left.
std::string ColourText(std::uint32_t colour);
// Six hexadecimal digits and nothing else, else the fallback.
std::uint32_t ColourFromText(std::string_view text, std::uint32_t fallback);

constexpr std::size_t UserColourCount = 16;
constexpr std::size_t UserColoursTextSize = 6 * UserColourCount;
using UserColourArray = std::array<std::uint32_t, UserColourCount>;

// The 16 custom colours run together.
std::string UserColoursText(const UserColourArray& colours);
// "NULL" makes every colour white; otherwise each colour whose six characters
// the text holds is read, and the others keep their values.
void UserColoursFromText(std::string_view text, UserColourArray& colours);

// Base64 of a record's bytes.
std::string RecordText(std::span<const std::uint8_t> bytes);
// The first `size` bytes a stored record text decodes to; none for "NULL" or
// for a text that decodes to fewer bytes.
std::optional<std::vector<std::uint8_t>> RecordFromText(std::string_view text, std::size_t size);

// Little-endian 32-bit fields of the records.
void PutInt32(std::span<std::uint8_t> bytes, std::size_t offset, std::int32_t value);
std::int32_t GetInt32(std::span<const std::uint8_t> bytes, std::size_t offset);

// A shorter text takes the default letters of its missing places; a longer one is cut to six.
std::string CompletePieceInitials(std::string_view text);

// A splitter ratio within 1/6..5/6, so that each side of the bar keeps at least
// a sixth: both ratios as read from the settings (the panes never start shut,
// nor the board), and the horizontal one after a drag. A drag of the vertical
// bar may still take its ratio further, until the next start.
double ClampSplitterRatio(double ratio);

// A stored window rectangle is taken only when its size is positive and it and
// its corners lie within what any screen arrangement can show; else it is as if
// none were stored.
bool PlausibleWindowRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

// The coordinates switch: 1 shows them; any other number is off.
std::int16_t ReadCoordinatesOption(int stored);
// The chess font type: 0 to 4; any other number (also past 16 bits) is 3, Merida.
std::int16_t ReadChessFontType(int stored);
// The background's texture style: 0 (flat) to 7; any other number is the default 3.
int ReadGradedOption(int stored);
// The PGN export format: its number 0 to 3; any other number is Short (0).
PGNFormat ReadPGNExportFormat(std::int32_t stored);

// The user dialog font size is kept within 7..12 points.
int ClampDialogFontSize(int size);
// A negative number of backups to keep is none.
int ClampBackupFiles(int count);

constexpr int MinSquareSize = 22;
constexpr int MaxSquareSize = 74;
// A square size the size commands and the square strip can take: even, within
// 22..74; -1 stands for 24.
int ClampSquareSize(int size);

// Splitter ratios are stored in thousandths, read as an unsigned number.
double RatioFromThousandths(int stored);
// Truncated, so that a ratio read from thousandths is written back unchanged;
// kept within 0..1000.
int RatioToThousandths(double ratio);
