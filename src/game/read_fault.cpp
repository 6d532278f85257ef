/*
 * Turns a ReadFault into the text of the error report, with lines ended by "\r\n". Small helpers
 * build the shared pieces: the head naming game and line, the quoted extract, the truncation note
 * and the PGN tag lines. The per-kind functions and the switch in ReadFaultText join those pieces,
 * wording PGN and ECH reports apart. ErrorExtract cuts from a text the piece a fault quotes.
 */
#include "game/read_fault.h"

#include "foundation/build_identity.h"

#include <algorithm>

namespace {

// The extract starts this many characters before the fault's position. For example, a fault at 500
// gives an extract from 410 that runs to at most 590.
constexpr std::size_t ExtractLead = 90;
// The extract's maximum length. It also caps the tag values, repeated values and skipped text that
// reports quote.
constexpr std::size_t ExtractLength = 180;
constexpr std::string_view ExtractIntro = "The error occurred within the following extract from the file.\r\n\r\n";

bool IsECH(const ReadFault& fault) { return fault.reader == ReadFaultReader::ECH; }

// "Error in game number 3 of the collection, on line number 8.\r\n", behind
// "Warning.\r\n" when reading went on.
std::string Head(const ReadFault& fault, bool namesECH)
{
    std::string text = fault.kept == ReadFaultKept::All ? "Warning.\r\n" : "";
    text += "Error in game number " + std::to_string(fault.game);
    // Callers pick namesECH. ECH-only kinds pass true, and PGN or shared wordings pass false or
    // the reader's own kind.
    text += namesECH ? " of the ECH collection" : " of the collection";
    text += ", on line number " + std::to_string(fault.line) + ".\r\n";
    return text;
}

// The extract, with the line before it that says what it is.
std::string Extract(const ReadFault& fault) { return std::string(ExtractIntro) + fault.extract; }

// Where the line was cut at the fault, the report ends by saying so.
std::string Truncated(const ReadFault& fault)
{
    // Only a line cut at the fault gets the note. Every other kept value yields an empty string,
    // so callers can always append it.
    if (fault.kept != ReadFaultKept::UpToFault)
        return {};
    return IsECH(fault) ? "\r\n\r\nThe game branch was truncated at this point."
                        : "\r\n\r\nThe variation was truncated at this point.";
}

// The PGN reports end with the game's Event and players, where the tags say something.
std::string TagLines(const ReadFault& fault)
{
    std::string lines;
    auto add = [&](std::string_view label, const std::string& value) {
        // Empty values and the PGN placeholder "?" add no line. A game with none of the three tags
        // therefore ends its report at the extract.
        if (!value.empty() && value != "?")
            lines.append(label).append(value);
    };
    add("\r\nEvent    \t= ", fault.event);
    add("\r\nPlayer W \t= ", fault.white);
    add("\r\nPlayer B \t= ", fault.black);
    return lines;
}

// The subject is wrapped as "( ... )." after the fixed sentence. For an ECH fault the tag lines
// add something only if the Event, White or Black fields were filled.
std::string BadFENText(const ReadFault& fault)
{
    // Both readers word it as the PGN reader does, the ECH one with an empty line more.
    return Head(fault, false) + "The FEN string is invalid.\r\n( " + fault.subject + " ).\r\n" +
           (IsECH(fault) ? "\r\n" : "") + Extract(fault) + Truncated(fault) + TagLines(fault);
}

std::string MoveRefusedText(const ReadFault& fault)
{
    // The ECH wording quotes the move itself after an empty line, in place of an extract, and adds
    // no tag lines.
    if (IsECH(fault))
        return Head(fault, true) + "The following move caused the error.\r\n\r\n" + fault.subject + Truncated(fault);
    return Head(fault, false) + "The move '" + fault.subject + "' could not be entered.\r\n" + Extract(fault) +
           Truncated(fault) + TagLines(fault);
}

std::string BadCaptureListText(const ReadFault& fault)
{
    // Neither wording adds the truncation note, since only the capture list was dropped and
    // reading went on.
    if (IsECH(fault))
        return Head(fault, true) +
               "The capture list of the following move is not a list of squares and was dropped.\r\n\r\n" +
               fault.subject;
    return Head(fault, false) + "The capture list of the move '" + fault.subject +
           "' is not a list of squares and was dropped.\r\n" + Extract(fault) + TagLines(fault);
}

std::string BrokenTagText(const ReadFault& fault)
{
    // Tag names are shown up to 60 characters, and values up to ExtractLength.
    constexpr std::size_t MaxShownName = 60;
    std::string text = Head(fault, false) + "The tag pair \"" + fault.subject.substr(0, MaxShownName) + "\" ";
    // A Value break ends its sentence here. The other three breaks get the value read in its
    // place, appended below.
    switch (fault.tagBreak) {
    case TagBreak::Value: text += "has no value; it was passed over."; break;
    case TagBreak::ClosingQuote: text += "lacks its closing quote"; break;
    case TagBreak::ClosingBracket: text += "lacks its closing ']'"; break;
    case TagBreak::ClosingQuoteAndBracket: text += "lacks its closing quote and ']'"; break;
    }
    if (fault.tagBreak != TagBreak::Value)
        text += "; its value was read as \"" + fault.value.substr(0, ExtractLength) + "\".";
    return text + "\r\n" + Extract(fault) + TagLines(fault);
}

} // namespace

std::string ReadFaultText(const ReadFault& fault)
{
    // Used by the kinds whose text does not start with Head.
    const std::string game = std::to_string(fault.game);
    switch (fault.kind) {
    case ReadFaultKind::BadFEN: return BadFENText(fault);
    case ReadFaultKind::MoveRefused: return MoveRefusedText(fault);
    case ReadFaultKind::BadCaptureList: return BadCaptureListText(fault);
    case ReadFaultKind::OpenComment:
        return Head(fault, false) + "A comment is not closed; it was ended where the next game's tags begin.\r\n" +
               Extract(fault) + TagLines(fault);
    case ReadFaultKind::UnbalancedBrackets:
        // This report opens with the quoted file name instead of Head. With 5 opens and 4 closes,
        // it ends with "are 5 4".
        return "'" + fault.file +
               "'\r\n\r\nWarning.\r\nBad PGN formatting detected.\r\nThere are an irregular number of variation "
               "brackets in game number " +
               game + " of the collection.\r\nNumbers of '(', ')' are " + std::to_string(fault.opens) + " " +
               std::to_string(fault.closes);
    case ReadFaultKind::GameNotClosed:
        // Only UpToEndOfText says the game ended at the end of the file; every other kept value
        // says it ended where the next game begins.
        return Head(fault, true) + "The game's closing bracket is missing; the game was ended " +
               (fault.kept == ReadFaultKept::UpToEndOfText ? "at the end of the file." : "where the next game begins.");
    case ReadFaultKind::PropertyNotClosed:
        return Head(fault, true) +
               "The closing ']' of the following property is missing; its value was ended at the end of its "
               "line.\r\n\r\n" +
               fault.subject + "[" + fault.extract;
    case ReadFaultKind::BoardSize:
        return Head(fault, true) + "The game is for a board of size " + fault.subject +
               "; this program plays on a board of size " + std::to_string(fault.boardSize) + ".";
    case ReadFaultKind::NoFurtherGame:
        // This report names a byte offset, not a line, and has no head, since no game could be
        // read there.
        return "Error in game number " + game + " of the collection, at offset " + std::to_string(fault.offset) +
               ".\r\nNo further game could be read from this point; the rest of the file was not loaded.";
    case ReadFaultKind::LooseText:
        return Head(fault, true) + "Text after the game's closing bracket belongs to no game and was not read; " +
               (fault.kept == ReadFaultKept::AsText ? "it is kept after the game when the collection is saved as ECH."
                                                    : "it was left out.") +
               "\r\n" + Extract(fault);
    case ReadFaultKind::LeadingText:
        return std::string("Error in the ") + (IsECH(fault) ? "ECH" : "PGN") + " collection, on line number " +
               std::to_string(fault.line) + ".\r\nText before the first game belongs to no game and was not read; " +
               (fault.kept != ReadFaultKept::AsText ? "it was left out."
                : IsECH(fault)                       ? "it is kept before the game when the collection is saved as ECH."
                                                     : "it is kept before the first game when the collection is saved.") +
               "\r\n" + Extract(fault);
    case ReadFaultKind::TagsOnlyGameEnded:
        return Head(fault, false) + "The game holds tags and no moves. The tag pair \"" + fault.subject +
               "\" after the empty line that follows its tags repeats none of them: it was read as the start of the "
               "next game. If both belong to one game, remove the empty line.\r\n" +
               Extract(fault) + TagLines(fault);
    case ReadFaultKind::FileEndsInGame:
        if (IsECH(fault))
            return Head(fault, true) +
                   "The file ends inside the game, in a value that no ']' closes: the value was not read, and the "
                   "game was ended there. The file may have been cut short here, and the game with it.\r\n" +
                   Extract(fault);
        return Head(fault, false) +
               "The file ends inside the game: the game has no result, and the file no line end after its last "
               "line. The file may have been cut short here, and the game with it.\r\n" +
               Extract(fault) + TagLines(fault);
    case ReadFaultKind::BrokenTag: return BrokenTagText(fault);
    case ReadFaultKind::UnknownProperty:
        return Head(fault, true) + "The property \"" + fault.subject +
               "\" is not one this program reads: it was passed over here and in every later game that holds it.";
    case ReadFaultKind::UnknownVariant:
        // Passing the reader test here is the same as IsECH, so an ECH fault names the ECH
        // collection.
        return Head(fault, fault.reader == ReadFaultReader::ECH) + "The game names the variant \"" + fault.subject +
               "\", which this program does not know: it was read as " + fault.value +
               ", and is saved so. The same holds for every later game that names it.";
    case ReadFaultKind::ZeroBytes:
        return Head(fault, IsECH(fault)) + "The game's text holds " + fault.subject +
               (fault.subject == "1" ? " zero byte" : " zero bytes") +
               ", which no text holds (a damaged disk or an interrupted write leaves them): they were read as blank "
               "space, and are kept as they stand while the game is not changed.\r\n" +
               Extract(fault);
    case ReadFaultKind::BinaryTail:
        // Here offset is the length of the binary tail in bytes, not a position.
        return "Error in the " + std::string(IsECH(fault) ? "ECH" : "PGN") + " collection, after game number " +
               game + ", on line number " + std::to_string(fault.line) + ".\r\nThe file ends in " +
               std::to_string(fault.offset) +
               " bytes of binary data, not text (an interrupted write or a damaged disk leaves such data): they "
               "were not read, and are left out when the collection is saved.\r\n" +
               Extract(fault);
    case ReadFaultKind::SkippedText:
        return Head(fault, false) + "The text '" + fault.subject.substr(0, ExtractLength) +
               "' is no move, result, comment, annotation or tag: it was passed over.\r\n" + Extract(fault) +
               TagLines(fault);
    case ReadFaultKind::RepeatedTag:
        return Head(fault, IsECH(fault)) + (IsECH(fault) ? "The property \"" : "The tag \"") +
               fault.subject.substr(0, 60) + "\" is given twice in the game's header: first \"" +
               fault.dropped.substr(0, ExtractLength) + "\", then \"" + fault.value.substr(0, ExtractLength) +
               "\". The second value was kept.\r\n" + Extract(fault) + TagLines(fault);
    case ReadFaultKind::UnplacedText:
        // The report names the comment prefix by BuildName and has no head, since it concerns the
        // whole game.
        return "Warning.\r\nGame number " + game +
               " of the collection could not be read whole: the text its reader could not place in the game is "
               "kept only as a comment \"" +
               BuildName +
               ": bad ...\" at the move where reading stopped, where it could be kept.\r\nThe game is written anew "
               "from what was read; the old file text stays in the backup.";
    }
    // Reached only for a kind value outside the enumerators.
    return {};
}

std::string ErrorExtract(std::string_view text, std::size_t gameStart, std::size_t position)
{
    // The start goes back ExtractLead characters, but not below 0, then not before the game. For
    // example, position 500 with gameStart 450 starts at 450, and position 50 with gameStart 0
    // starts at 0.
    std::size_t start = position > ExtractLead ? position - ExtractLead : 0;
    start = std::max(start, gameStart);
    // A start at or past the end, which includes an empty text, gives an empty extract instead of
    // reaching substr out of range.
    if (start >= text.size())
        return {};
    // substr shortens the length at the end of the text, so a fault near the end quotes less than
    // 180 characters.
    std::string_view extract = text.substr(start, ExtractLength);
    // With no zero byte, find gives npos and the whole piece is kept.
    extract = extract.substr(0, extract.find('\0'));
    return std::string(extract);
}
