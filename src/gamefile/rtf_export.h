#pragma once

#include "foundation/text_encoding.h"
#include "game/move_text.h"
#include "gamefile/print_options.h"

#include <string>
#include <string_view>

class SGridFrame;

// What the RTF document takes from the settings besides the options record.
struct RTFExportSettings {
    // The title and closing text are settings, kept as UTF-8 whatever the
    // collection; text of older settings that is not UTF-8 reads as Windows-1252.
    std::string headerText = DefaultPrintHeaderText(); // "PrintHeaderText"
    std::string footerText = "Ulmar Game Editor";      // "PrintFooterText"
    int chessFontType = 0;                             // "Chess Font Type": 0 Alpha ... 4 Motif
    // The encoding of the collection's text: tags and comments read in it.
    TextEncoding gameText = TextEncoding::Utf8;
    // The letters of the pieces in the moves and the diagrams ("PieceInitials").
    std::string pieceInitials = std::string(DefaultPieceInitials);

    // "%s v%s" of the build name and version.
    static std::string DefaultPrintHeaderText();
};

// The face name of a chess font type; a type outside 0..4 is Merida.
const char* ChessFontFaceName(int type);
// The diagram style for a chess font type (never the ASCII style).
int ChessFontDiagramStyle(int type);

// The game laid out in mode 1 and written as an RTF document; fileName is the
// collection's file for the information table.
std::string RenderRTF(const SGridFrame& game, const PrintOptions& options, const RTFExportSettings& settings,
                      const std::string& fileName);

// What WriteRTFText is given: text the user typed is escaped, text the layout
// made carries its own control words; the assessment symbols of both the layout
// and the comments become their characters.
enum class RTFTextSource { User, Comment, Layout };

// Appends the text up to CR, LF or its end, read in `encoding`: a character
// past ASCII goes out as RTF Unicode, so that it reads as typed whatever the
// reader's code page.
void WriteRTFText(std::string& out, std::string_view text, RTFTextSource source, TextEncoding encoding);
