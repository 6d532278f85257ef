#pragma once

#include "gamefile/file_format.h"
#include "notation/game_read.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class GameModel;
class SGridFrame;

// How the games of a text are read.
enum class GameSplit {
    // A load: the first game in full and every later one only as far as its
    // header; each game keeps its slice of the text (offset and length), is
    // unchanged since it was read, and has its moves read when first needed.
    Lazy,
    // An import or a paste: every game in full, with no slice of the text, so
    // that a save writes it anew.
    Whole,
};

// The games read from a text.
struct SplitGames {
    std::vector<std::unique_ptr<SGridFrame>> games;
    SGridFrame* marked = nullptr; // the game the text marks as its current one (ECH's XS; the last of several)
};

// Reads one game with the reader of the format: ECH for FormatECH, PGN for every other.
[[nodiscard]] GameReadResult ReadGame(GameFileFormat format, const GameReadRequest& request);

// Cuts a text into games and reads them in order, each from the start layout
// of a new game's rules. The blanks and line ends before a game (in PGN byte-
// order marks too) belong to no game, and so does text before the first game
// that holds none (named in the error list). A place where no further game can be read ends the cutting; the games
// before it are kept, and the error list says that the rest was not read.
// Property and variant names no reader knows are named once each, for the
// first game that holds them: `namesSaid` keeps what was said, so that the
// moves of a game read later say only what is new.
[[nodiscard]] SplitGames SplitIntoGames(GameModel& model, const std::string& text, GameFileFormat format,
                                        const std::string& fileName, GameSplit split,
                                        std::unordered_set<std::string>* namesSaid = nullptr);

// Names what a read of game `number` met that no reader knows (ECH property
// names, variant names), each once by `said`.
void NameUnknownNames(GameModel& model, const std::string& text, const std::string& fileName, const SGridFrame& game,
                      int number, const GameReadResult& read, GameFileFormat format, std::unordered_set<std::string>& said);

// Names the binary data that was cut off the end of a file's text, after the
// `gamesBefore` games read from it; nothing when there was none.
void NameBinaryTail(GameModel& model, const std::string& text, const GameFileText& read, int gamesBefore,
                    const std::string& fileName);
