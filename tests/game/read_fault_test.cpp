// The texts of the readers' faults, byte for byte, as the error report shows
// them: the readers' own tests check the faults' fields.

#include "foundation/build_identity.h"
#include "game/read_fault.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = ReadFaultKind;
using Kept = ReadFaultKept;
// Cases that leave .reader unset are the PGN cases: their texts say "of the collection" and "The
// variation was truncated". The ECH cases say "of the ECH collection" and "The game branch was
// truncated".
constexpr auto ECH = ReadFaultReader::ECH;

// Comes before most extracts. The ECH FEN error has an extra blank line before it, while the ECH
// refused move, the ECH capture list and the ECH property each show their text after a blank line
// and without it.
const std::string Intro = "The error occurred within the following extract from the file.\r\n\r\n";

// Every line ends with "\r\n". Each case that leaves .kept unset opens with "Warning.", while of
// the cases that set it only AsComment does. Tag lines such as "Player B \t= Bo" follow the
// extract only for tags that are given. A white of "?" is left out, as in the second case. The
// unbalanced-brackets text opens with the quoted file name, and the no-further-game text gives an
// offset instead of a line.
TEST(ReadFaultText, EveryKindIsShownAsTheReadersAlwaysWroteIt)
{
    const struct {
        const char* name;
        ReadFault fault;
        std::string text;
    } cases[] = {
        {"a PGN FEN warning",
         {.kind = Kind::BadFEN, .game = 1, .line = 1, .subject = "Invalid whose go parameter", .extract = "[FEN x]"},
         "Warning.\r\nError in game number 1 of the collection, on line number 1.\r\nThe FEN string is invalid.\r\n"
         "( Invalid whose go parameter ).\r\n" + Intro + "[FEN x]"},
        {"a fatal PGN FEN error with tags",
         {.kind = Kind::BadFEN, .kept = Kept::UpToFault, .game = 2, .line = 3, .subject = "bad", .extract = "x",
          .event = "Ev", .white = "?", .black = "Bo"},
         "Error in game number 2 of the collection, on line number 3.\r\nThe FEN string is invalid.\r\n( bad ).\r\n" +
             Intro + "x\r\n\r\nThe variation was truncated at this point.\r\nEvent    \t= Ev\r\nPlayer B \t= Bo"},
        {"an ECH FEN error",
         {.kind = Kind::BadFEN, .reader = ECH, .kept = Kept::UpToFault, .game = 4, .line = 10, .subject = "bad",
          .extract = "FN[8/8 b]"},
         "Error in game number 4 of the collection, on line number 10.\r\nThe FEN string is invalid.\r\n( bad "
         ").\r\n\r\n" + Intro + "FN[8/8 b]\r\n\r\nThe game branch was truncated at this point."},
        {"a refused PGN move",
         {.kind = Kind::MoveRefused, .kept = Kept::UpToFault, .game = 1, .line = 4, .subject = "a5", .extract = "1. a5",
          .white = "Wh"},
         "Error in game number 1 of the collection, on line number 4.\r\nThe move 'a5' could not be entered.\r\n" +
             Intro + "1. a5\r\n\r\nThe variation was truncated at this point.\r\nPlayer W \t= Wh"},
        {"a refused ECH move",
         {.kind = Kind::MoveRefused, .reader = ECH, .kept = Kept::UpToFault, .game = 3, .line = 8, .subject = "zzzz"},
         "Error in game number 3 of the ECH collection, on line number 8.\r\nThe following move caused the "
         "error.\r\n\r\nzzzz\r\n\r\nThe game branch was truncated at this point."},
        {"a PGN capture list",
         {.kind = Kind::BadCaptureList, .game = 1, .line = 3, .subject = "b1b2:zz", .extract = "1. b1-b2:zz *"},
         "Warning.\r\nError in game number 1 of the collection, on line number 3.\r\nThe capture list of the move "
         "'b1b2:zz' is not a list of squares and was dropped.\r\n" + Intro + "1. b1-b2:zz *"},
        {"an ECH capture list",
         {.kind = Kind::BadCaptureList, .reader = ECH, .game = 5, .line = 2, .subject = "aaab:zz"},
         "Warning.\r\nError in game number 5 of the ECH collection, on line number 2.\r\nThe capture list of the "
         "following move is not a list of squares and was dropped.\r\n\r\naaab:zz"},
        {"an open PGN comment",
         {.kind = Kind::OpenComment, .kept = Kept::UpToNextGame, .game = 1, .line = 9, .extract = "{ x",
          .event = "E"},
         "Error in game number 1 of the collection, on line number 9.\r\nA comment is not closed; it was ended where "
         "the next game's tags begin.\r\n" + Intro + "{ x\r\nEvent    \t= E"},
        {"unbalanced brackets",
         {.kind = Kind::UnbalancedBrackets, .game = 6, .file = "/g/a.pgn", .opens = 2, .closes = 0},
         "'/g/a.pgn'\r\n\r\nWarning.\r\nBad PGN formatting detected.\r\nThere are an irregular number of variation "
         "brackets in game number 6 of the collection.\r\nNumbers of '(', ')' are 2 0"},
        {"an ECH game ended by the next",
         {.kind = Kind::GameNotClosed, .reader = ECH, .kept = Kept::UpToNextGame, .game = 2, .line = 5},
         "Error in game number 2 of the ECH collection, on line number 5.\r\nThe game's closing bracket is missing; "
         "the game was ended where the next game begins."},
        {"an ECH game ended by the end of the file",
         {.kind = Kind::GameNotClosed, .reader = ECH, .kept = Kept::UpToEndOfText, .game = 2, .line = 5},
         "Error in game number 2 of the ECH collection, on line number 5.\r\nThe game's closing bracket is missing; "
         "the game was ended at the end of the file."},
        {"an ECH value that lost its bracket",
         {.kind = Kind::PropertyNotClosed, .reader = ECH, .game = 2, .line = 11, .subject = "PB", .extract = "Ann"},
         "Warning.\r\nError in game number 2 of the ECH collection, on line number 11.\r\nThe closing ']' of the "
         "following property is missing; its value was ended at the end of its line.\r\n\r\nPB[Ann"},
        {"an ECH game for another board",
         {.kind = Kind::BoardSize, .reader = ECH, .game = 2, .line = 1, .subject = "9", .boardSize = 11},
         "Warning.\r\nError in game number 2 of the ECH collection, on line number 1.\r\nThe game is for a board of "
         "size 9; this program plays on a board of size 11."},
        {"no further game",
         {.kind = Kind::NoFurtherGame, .kept = Kept::NoMoreGames, .game = 2, .offset = 123, .file = "/g/a.ech"},
         "Error in game number 2 of the collection, at offset 123.\r\nNo further game could be read from this point; "
         "the rest of the file was not loaded."},
        {"text after an ECH game, kept",
         {.kind = Kind::LooseText, .reader = ECH, .kept = Kept::AsText, .game = 2, .line = 9, .extract = "B[aaab] ) W["},
         "Error in game number 2 of the ECH collection, on line number 9.\r\nText after the game's closing bracket "
         "belongs to no game and was not read; it is kept after the game when the collection is saved as ECH.\r\n" +
             Intro + "B[aaab] ) W["},
        {"text after an ECH game, left out",
         {.kind = Kind::LooseText, .reader = ECH, .kept = Kept::LeftOut, .game = 2, .line = 9, .extract = "x"},
         "Error in game number 2 of the ECH collection, on line number 9.\r\nText after the game's closing bracket "
         "belongs to no game and was not read; it was left out.\r\n" + Intro + "x"},
        {"a PGN file that ends inside its last game",
         {.kind = Kind::FileEndsInGame, .kept = Kept::UpToEndOfText, .game = 3, .line = 12, .extract = "2. b1-b",
          .black = "Bo"},
         "Error in game number 3 of the collection, on line number 12.\r\nThe file ends inside the game: the game "
         "has no result, and the file no line end after its last line. The file may have been cut short here, and "
         "the game with it.\r\n" + Intro + "2. b1-b\r\nPlayer B \t= Bo"},
        {"an ECH file that ends inside a value of its last game",
         {.kind = Kind::FileEndsInGame, .reader = ECH, .kept = Kept::UpToEndOfText, .game = 4, .line = 30,
          .extract = "B[dkck] W["},
         "Error in game number 4 of the ECH collection, on line number 30.\r\nThe file ends inside the game, in a "
         "value that no ']' closes: the value was not read, and the game was ended there. The file may have been "
         "cut short here, and the game with it.\r\n" + Intro + "B[dkck] W["},
        {"a PGN tag pair without a value",
         {.kind = Kind::BrokenTag, .game = 2, .line = 7, .subject = "Annotator", .extract = "[Annotator]"},
         "Warning.\r\nError in game number 2 of the collection, on line number 7.\r\nThe tag pair \"Annotator\" "
         "has no value; it was passed over.\r\n" + Intro + "[Annotator]"},
        {"a PGN tag value without its closing quote",
         {.kind = Kind::BrokenTag, .game = 2, .line = 8, .subject = "White", .extract = "[White \"White pla]",
          .white = "White pla", .tagBreak = TagBreak::ClosingQuote, .value = "White pla"},
         "Warning.\r\nError in game number 2 of the collection, on line number 8.\r\nThe tag pair \"White\" lacks "
         "its closing quote; its value was read as \"White pla\".\r\n" + Intro +
             "[White \"White pla]\r\nPlayer W \t= White pla"},
        {"a PGN tag pair without its ']'",
         {.kind = Kind::BrokenTag, .game = 2, .line = 8, .subject = "Site", .extract = "[Site \"Oslo\"",
          .tagBreak = TagBreak::ClosingBracket, .value = "Oslo"},
         "Warning.\r\nError in game number 2 of the collection, on line number 8.\r\nThe tag pair \"Site\" lacks "
         "its closing ']'; its value was read as \"Oslo\".\r\n" + Intro + "[Site \"Oslo\""},
        {"a PGN tag pair without either",
         {.kind = Kind::BrokenTag, .game = 2, .line = 8, .subject = "Site", .extract = "[Site \"Oslo",
          .tagBreak = TagBreak::ClosingQuoteAndBracket, .value = "Oslo"},
         "Warning.\r\nError in game number 2 of the collection, on line number 8.\r\nThe tag pair \"Site\" lacks "
         "its closing quote and ']'; its value was read as \"Oslo\".\r\n" + Intro + "[Site \"Oslo"},
        {"text kept as a comment at a save",
         {.kind = Kind::UnplacedText, .kept = Kept::AsComment, .game = 7},
         "Warning.\r\nGame number 7 of the collection could not be read whole: the text its reader could not place "
         "in the game is kept only as a comment \"" +
             std::string(BuildName) +
             ": bad ...\" at the move where reading stopped, where it could be kept.\r\nThe game is written anew from "
             "what was read; the old file text stays in the backup."},
    };
    // The whole text is compared at once, and the case name shows which one failed.
    for (const auto& c : cases)
        EXPECT_EQ(ReadFaultText(c.fault), c.text) << c.name;
}

} // namespace
