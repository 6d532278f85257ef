#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A fault a game-text reader met, kept as what happened: which game, where, what
// kind of fault and what of the game was kept. `ReadFaultText` lays it out as the
// error report shows it; the readers never write report text themselves.

enum class ReadFaultKind : unsigned char {
    BadFEN,             // subject: what the FEN reader said of the string
    MoveRefused,        // subject: the move as written
    BadCaptureList,     // subject: the move as written, with its capture list
    OpenComment,        // a PGN comment never closes before the next game's tags
    UnbalancedBrackets, // PGN: opens and closes counted
    GameNotClosed,      // ECH: the game's closing bracket is missing
    PropertyNotClosed,  // ECH: subject: the property's name; extract: its value up to where it was ended
    BoardSize,          // ECH: subject: the size the game is for; boardSize: this program's
    NoFurtherGame,      // offset: where the text stopped reading as games
    UnplacedText,       // a game is written anew though its reader could not place all of its text
    LooseText,          // ECH: text after the game's closing bracket that belongs to no game; extract: around its start
    LeadingText,        // text before the first game that belongs to no game; extract: its start
    FileEndsInGame,     // PGN: the file ends inside the moves or the tags of its last game, with no result and no
                        // line end; ECH: inside a value of its last game
    BrokenTag,          // PGN: a tag pair not written whole; subject: its name; value: its value as read
    TagsOnlyGameEnded,  // PGN: a game of tags only was ended by a tag section after an empty line that repeats
                        // none of its tags; the section was read as the next game; subject: the section's first tag
    UnknownProperty,    // ECH: subject: a property name the reader does not know, said once per text for the first
                        // game that holds it
    UnknownVariant,     // subject: a GM value (ECH) or Variant tag value (PGN) that names no variant this program
                        // knows, said once per text for the first game; value: the variant the game was read as
    ZeroBytes,          // subject: how many NUL bytes the game's text holds; read as blank space
    BinaryTail,         // binary data after the last game (game: its number): not read and left out; offset: how
                        // many bytes; extract: the text before it
    SkippedText,        // PGN: subject: a token that is no move, result, comment, tag or annotation: passed over
    RepeatedTag,        // subject: a tag (PGN) or property (ECH) given twice in one header; value: the value kept
                        // (the later one); dropped: the one before it
};

// What a PGN tag pair that is not written whole lacks.
enum class TagBreak : unsigned char { Value, ClosingQuote, ClosingBracket, ClosingQuoteAndBracket };

// The reader that met the fault: the PGN and ECH reports are worded apart.
enum class ReadFaultReader : unsigned char { PGN, ECH };

// What of the game was kept.
enum class ReadFaultKept : unsigned char {
    All,           // reading went on; only the faulty piece was dropped or read otherwise (a warning)
    UpToFault,     // the line was cut at the fault: the rest of it was skipped
    UpToNextGame,  // the game (a comment in it) was ended where the next game begins
    UpToEndOfText, // the game was ended at the end of the text
    NoMoreGames,   // nothing from the fault on was loaded
    AsComment,     // the text that could not be placed is kept only as a comment
    AsText,        // the text is kept as it stands in the file, after the game, but is not read
    LeftOut,       // the text is not read and not kept (games read from a text to be written anew)
};

struct ReadFault {
    ReadFaultKind kind = ReadFaultKind::MoveRefused;
    ReadFaultReader reader = ReadFaultReader::PGN;
    ReadFaultKept kept = ReadFaultKept::All;
    int game = 0;           // the game's number in the collection
    std::size_t line = 0;   // the line of the fault (from 1)
    std::size_t offset = 0; // NoFurtherGame: where in the text
    std::string file{};     // the file read; empty for a text that is not a file's
    std::string subject{};  // what the kind names (see there)
    std::string extract{};  // the piece of the text around the fault
    // PGN: the game's Event, White and Black tags as read up to the fault.
    std::string event{}, white{}, black{};
    int opens = 0, closes = 0; // UnbalancedBrackets
    int boardSize = 0;         // BoardSize: the size this program plays on
    TagBreak tagBreak = TagBreak::Value; // BrokenTag
    std::string value{};                 // BrokenTag: the tag's value as read
    std::string dropped{};               // RepeatedTag: the value given first
};

// The fault as the error report shows it.
std::string ReadFaultText(const ReadFault& fault);

// The piece of text a fault quotes: up to 180 characters from 90 before
// position, never before gameStart, ending early at the end of the text or at a
// zero byte.
std::string ErrorExtract(std::string_view text, std::size_t gameStart, std::size_t position);
