#include "gamefile/rtf_export.h"

#include "foundation/board_size.h"
#include "foundation/build_identity.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "gamefile/preview.h"
#include "notation/diagram_text.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

// A4 in twips.
constexpr int PaperWidth = 11904;
constexpr int PaperHeight = 16836;
constexpr int Margin = 1152;
constexpr int CellPadding = 360;
constexpr int ColumnGap = 720;
// Two equal columns with the gap between them: (11904 - 2*1152 - 720) / 2 = 4440 twips each.
constexpr int ColumnWidth = (PaperWidth - 2 * Margin - ColumnGap) / 2;
constexpr int RtfDiagramIndent = 1440; // the indent of a diagram under an indented main line

// A diagram row is the n squares and the frame on both sides, each cell as wide
// as the font's size: a row wider than its line would wrap at the blank of a light
// square, so the diagram's size is kept to what the line holds.
int RtfDiagramHalfPoints(int squareSize, int lineTwips)
{
    constexpr int TwipsPerHalfPoint = 10;
    // The square size is doubled into half-points, then capped at the line width divided by the n
    // + 2 cells of a row at 10 twips per half-point. The integer division rounds down, so the row
    // never overshoots the line.
    return std::min(2 * squareSize, lineTwips / (TwipsPerHalfPoint * (n + 2)));
}

// Target of the hyperlink field in the credit line at the end of the document.
constexpr const char* CreditAddress = "https://www.ostravinek.example/morvane/";

// The assessment symbols of the move text and the comments as the Unicode
// characters they stand for; a reader without Unicode shows the typed form
// instead. " =" is its own character and stays as it is.
struct RtfAssessmentSymbol {
    std::string_view text;
    const char* rtf;
};
constexpr RtfAssessmentSymbol RtfAssessmentSymbols[] = {
    {" +/-", " {\\uc3\\u177 +/-}"},
    {" -/+", " {\\uc3\\u8723 -/+}"},
    {" +/=", " {\\uc3\\u10866 +/=}"},
    {" =/+", " {\\uc3\\u10865 =/+}"},
};

// Formats a single int into a control word; snprintf cuts the result to 159 characters.
std::string Format(const char* format, int value)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// One character past ASCII as RTF Unicode: \uN with N a UTF-16 unit as a signed
// 16-bit number (a pair of them past U+FFFF), each followed by the '?' that a
// reader without Unicode shows in its place.
void WriteRTFUnicode(std::string& out, char32_t code)
{
    auto unit = [&out](char32_t u) {
        out += "\\u";
        out += std::to_string(u > 0x7FFF ? int(u) - 0x10000 : int(u));
        out += '?';
    };
    if (code > 0xFFFF) {
        // A code past U+FFFF is split into a surrogate pair. For example, U+1F600 becomes 0xF600
        // after the subtraction, which gives a high unit of 0xD800 + 0x3D = 0xD83D and a low unit
        // of 0xDC00 + 0x200 = 0xDE00.
        code -= 0x10000;
        unit(0xD800 + (code >> 10));
        unit(0xDC00 + (code & 0x3FF));
    } else {
        unit(code);
    }
}

// The information table: one bordered cell with a paragraph per row; the tags
// read in the collection's encoding, the file name in its own.
void WriteInformation(std::string& out, const SGridFrame& game, const PrintOptions& o, const std::string& fileName,
                      TextEncoding encoding)
{
    auto userText = [&out, encoding](std::string_view text) {
        WriteRTFText(out, text, RTFTextSource::User, encoding);
    };
    char buffer[400];
    // Opens a single table row with borders on all four sides and 360 twips of padding left and
    // right; \trpaddfl3 and \trpaddfr3 give that padding in twips.
    std::snprintf(buffer, sizeof buffer,
                  "\r\n\\trowd\\trgaph108\\trleft-108\\trbrdrl\\brdrs\\brdrw10\\brdrcf0 \\trbrdrt\\brdrs\\brdrw10"
                  "\\brdrcf0 \\trbrdrr\\brdrs\\brdrw10\\brdrcf0 \\trbrdrb\\brdrs\\brdrw10\\brdrcf0 \\trpaddl%d"
                  "\\trpaddr%d\\trpaddfl3\\trpaddfr3",
                  CellPadding, CellPadding);
    out += buffer;
    out += "\\clbrdrl\\brdrw10\\brdrs\\brdrcf0\\clbrdrt\\brdrw10\\brdrs\\brdrcf0\\clbrdrr\\brdrw10\\brdrs\\brdrcf0"
           "\\clbrdrb\\brdrw10\\brdrs\\brdrcf0 ";
    // The one cell reaches the right edge of the text: 11904 - 2*1152 + 108 = 9708 twips, where
    // the 108 makes up for the row's left edge at -108.
    out += Format("\\cellx%d", PaperWidth - 2 * Margin + 108);
    out += "\\pard\\intbl\\nowidctlpar\\pard\\intbl\\nowidctlpar";
    out += "\r\n\\qj";
    // A hanging indent of 1430 twips, so each value starts at the same place after the \tab that
    // ends its label.
    out += "\\fi-1430\\li1430\\tx4320";

    bool firstRow = true;
    // Every row after the first adds a second \par, which leaves an empty paragraph between rows.
    auto row = [&](const char* label) {
        out += "\r\n\\par";
        if (!firstRow)
            out += "\\par";
        firstRow = false;
        out += label;
    };
    const SSGFDetails& tags = game.Tags();
    if (o.fileNameRow && !fileName.empty()) {
        row(" {\\b File:} \\tab ");
        // The file name is read in the encoding found from its own bytes, not in the collection's
        // encoding.
        WriteRTFText(out, fileName, RTFTextSource::User, EncodingOfText(fileName));
        const auto& list = game.Model().GameList;
        // The game's place in the collection is shown only when the collection holds more than one
        // game. The game is found by address, so the third of five shows as [ 3/5 ].
        if (list.size() > 1) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (list[i].get() == &game) {
                    std::snprintf(buffer, sizeof buffer, "  [ %zu/%zu ]", i + 1, list.size());
                    out += buffer;
                }
            }
        }
    }
    const std::string_view white = tags[SSGFDetails::White];
    const std::string_view black = tags[SSGFDetails::Black];
    // The row appears when either name is present, and the comma is written even if one side is
    // empty.
    if (o.playersRow && (!white.empty() || !black.empty())) {
        row(" {\\b Players:} \\tab ");
        userText(white);
        out += ", ";
        userText(black);
    }
    const struct {
        std::int32_t on;
        int tag;
        const char* label;
    } rows[] = {
        {o.eventRow, SSGFDetails::Event, " {\\b Event:} \\tab "},
        {o.dateRow, SSGFDetails::Date, " {\\b Date:} \\tab "},
        {o.openingRow, SSGFDetails::Opening, " {\\b Opening:} \\tab "},
    };
    for (const auto& r : rows) {
        if (r.on && !tags[r.tag].empty()) {
            row(r.label);
            userText(tags[r.tag]);
        }
    }
    const std::string_view description = tags[SSGFDetails::Description];
    if (o.descriptionRow && !description.empty()) {
        row(" {\\b Comment:} ");
        bool firstPiece = true;
        std::size_t start = 0;
        // The description is split at each LF. Pieces that are empty or begin with CR are skipped,
        // and each kept piece starts with a tab, every piece after the first on a new paragraph.
        // The <= lets the piece after the last LF be read; after it, start passes the end and the
        // loop stops.
        while (start <= description.size()) {
            std::size_t end = description.find('\n', start);
            if (end == std::string::npos)
                end = description.size();
            const std::string_view piece = std::string_view(description).substr(start, end - start);
            if (!piece.empty() && piece.front() != '\r') {
                if (!firstPiece)
                    out += "\\par ";
                firstPiece = false;
                out += "\\tab ";
                userText(piece);
            }
            start = end + 1;
        }
    }
    // Closes the cell's paragraph, the cell and the row, then resets paragraph formatting for the
    // text that follows.
    out += "\\par\\pard\\intbl\\cell\\row\\pard";
}

} // namespace

std::string RTFExportSettings::DefaultPrintHeaderText() { return std::string(BuildName) + " v" + BuildVersion; }

const char* ChessFontFaceName(int type)
{
    static const char* const Names[] = {"Chess Alpha", "Chess Marroquin", "Chess Maya", "Chess Merida",
                                        "Chess Motif"};
    // The type is first mapped by ChessFontDiagramStyle, so the index is always in 0..4, and any
    // other type gives entry 3.
    return Names[ChessFontDiagramStyle(type)];
}

int ChessFontDiagramStyle(int type) { return type >= 0 && type <= 4 ? type : 3; }

void WriteRTFText(std::string& out, std::string_view text, RTFTextSource source, TextEncoding encoding)
{
    bool unicodeSkipSet = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n')
            break;
        bool replaced = false;
        // Typed User text leaves this loop at once, so only layout and comment text has its
        // symbols replaced. On a match, i moves to the pattern's last character, and the loop's
        // ++i steps past it.
        for (const RtfAssessmentSymbol& symbol : RtfAssessmentSymbols) {
            if (source == RTFTextSource::User)
                break;
            if (text.substr(i, symbol.text.size()) == symbol.text) {
                out += symbol.rtf;
                i += symbol.text.size() - 1;
                replaced = true;
                break;
            }
        }
        if (replaced)
            continue;
        // Layout text already holds control words such as \tab, so its backslashes and braces pass
        // through unchanged. Comment and user text has them escaped.
        if (source != RTFTextSource::Layout && (c == '\\' || c == '{' || c == '}')) {
            out += '\\';
            out += c;
            continue;
        }
        if (static_cast<std::uint8_t>(c) < 0x80) {
            out += c;
            continue;
        }
        // One fallback character per \u, said once for the text (a document of
        // ASCII text keeps its bytes).
        if (!unicodeSkipSet)
            out += "\\uc1";
        unicodeSkipSet = true;
        // NextCharacter moves next past the whole multi-byte character. i is set one short of it
        // so that the loop's ++i lands on the character after.
        std::size_t next = i;
        WriteRTFUnicode(out, NextCharacter(text, next, encoding));
        i = next - 1;
    }
}

namespace {

// Writes the document of a game's mode-1 lines: the header, the information
// table, a paragraph a line and the footer.
class RTFWriter {
public:
    // Holds references only, so the game, options and settings must outlive the writer. Write
    // appends the whole document to out.
    RTFWriter(std::string& out, const SGridFrame& game, const PrintOptions& options,
              const RTFExportSettings& settings)
        : out_(out), game_(game), options_(options), settings_(settings)
    {
    }
    void Write(const std::vector<SPreviewLine>& lines, const std::string& fileName);

private:
    void WriteLine(const SPreviewLine& line);

    std::string& out_;
    const SGridFrame& game_;
    const PrintOptions& options_;
    const RTFExportSettings& settings_;
    bool lineWritten_ = false; // a line of the document was written
    // Set when a marker or comment line opened a brace group; the next line's \par, or the end of
    // the document, closes it.
    bool groupOpen_ = false;
};

void RTFWriter::WriteLine(const SPreviewLine& line)
{
    const PrintOptions& o = options_;
    const std::string_view text = line.text;
    // Every line after the first is a paragraph of its own; a group left open
    // by the line before is closed behind its paragraph mark.
    if (lineWritten_) {
        out_ += "\r\n\\par";
        if (groupOpen_) {
            out_ += '}';
            groupOpen_ = false;
        }
    }
    switch (line.kind) {
    case PreviewLineKind::Marker: {
        // The diagram is indented only in a one-column layout with an indented main line;
        // otherwise it is centred. Its font is capped to the width it has: one column, or the text
        // width less the 1440-twip indent.
        const bool indented = !o.twoColumns && o.indentMainLine;
        out_ += indented ? "{\\keep\\keepn\\li1440" : "{\\keep\\keepn\\qc";
        const int width = o.twoColumns ? ColumnWidth : PaperWidth - 2 * Margin - (indented ? RtfDiagramIndent : 0);
        out_ += Format("\\f5\\fs%d ", RtfDiagramHalfPoints(o.squareSize, width));
        // A marker line without a node still gets its keep group and font, but no diagram.
        if (line.node)
            DiagramOfNode(settings_.pieceInitials, game_, line.node, ChessFontDiagramStyle(settings_.chessFontType),
                          false, true, out_);
        // The group is left open, so the \par that starts the next line falls inside the
        // \keep\keepn group before the group is closed.
        groupOpen_ = true;
        break;
    }
    case PreviewLineKind::Moves:
        if (o.boldMainLine)
            out_ += "{\\b";
        out_ += ' ';
        WriteRTFText(out_, text, RTFTextSource::Layout, settings_.gameText);
        if (o.boldMainLine)
            out_ += '}';
        break;
    case PreviewLineKind::Result:
        out_ += '{';
        WriteRTFText(out_, text, RTFTextSource::Layout, settings_.gameText);
        out_ += '}';
        break;
    case PreviewLineKind::Alternatives:
        // Variations use entry 2 of the colour table, which is the variations colour, in font 2.
        out_ += "{\\cf2\\f2 ";
        WriteRTFText(out_, text, RTFTextSource::Layout, settings_.gameText);
        out_ += '}';
        break;
    case PreviewLineKind::Comment:
        out_ += "{\\f2 ";
        // Comments get an indent of their own only when the main line is not indented: 360 twips
        // in two columns, 720 in one. \qj is added only when inline justification has not already
        // set it for the whole document.
        if (o.indentComments && !o.indentMainLine) {
            if (!o.justifyInline)
                out_ += "\\qj";
            out_ += o.twoColumns ? "\\li360 " : "\\li720 ";
        } else if (!o.justifyInline) {
            out_ += "\\qj ";
        }
        WriteRTFText(out_, text, RTFTextSource::Comment, settings_.gameText);
        // Left open like a marker's group, and closed the same way after the next paragraph mark.
        groupOpen_ = true;
        break;
    // A blank line writes nothing beyond the paragraph mark above.
    case PreviewLineKind::Blank:
        break;
    }
    lineWritten_ = true;
}

void RTFWriter::Write(const std::vector<SPreviewLine>& lines, const std::string& fileName)
{
    const PrintOptions& o = options_;
    // The stored colour holds red in its low byte, then green, then blue. For example, 0x8C0000
    // gives red 0, green 0 and blue 140.
    const auto colour = static_cast<std::uint32_t>(o.variationsColour);
    char buffer[600];

    // Font 5 is the chosen chess font with charset 2. Colour entries 0 to 2 are black, a dark blue
    // and the variations colour that \cf2 refers to.
    std::snprintf(buffer, sizeof buffer,
                  "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Microsoft Sans Serif;}{\\f1\\froman"
                  "\\fcharset2 Symbol;}{\\f2\\fswiss\\fprq2 Arial;}{\\f3\\froman Times New Roman;}{\\f4\\fmodern "
                  "Courier New;}{\\f5\\fswiss\\fprq2\\fcharset%d %s;}}{\\colortbl\\red0\\green0\\blue0;\\red0"
                  "\\green0\\blue68;\\red%u\\green%u\\blue%u;}\\deflang2057\\pard\\cf0",
                  2, ChessFontFaceName(settings_.chessFontType), colour & 0xFF, (colour >> 8) & 0xFF,
                  (colour >> 16) & 0xFF);
    out_ += buffer;
    std::snprintf(buffer, sizeof buffer, "\r\n\\paperw%d\\paperh%d\\margl%d\\margr%d\\margt%d\\margb%d", PaperWidth,
                  PaperHeight, Margin, Margin, Margin, Margin);
    out_ += buffer;
    // The footer holds a right-aligned PAGE field under a top border.
    if (o.pageNumbers)
        out_ += "\r\n{\\footer \\fs\\fs20\\qr\\brdrt\\brdrs\\brdrw15\\brsp20 Page "
               "{\\field{\\*\\fldinst {PAGE}}{\\fldrslt }}{\\par }}";
    out_ += "\r\n{\\info";
    out_ += "{\\author ";
    out_ += BuildName;
    out_ += " v";
    out_ += BuildVersion;
    out_ += "}}";

    if (o.header && !settings_.headerText.empty()) {
        out_ += "\r\n{\\b\\f3\\fs36\\cf0 ";
        WriteRTFText(out_, settings_.headerText, RTFTextSource::User, EncodingOfText(settings_.headerText));
        // \fs takes half-points, so the text size is doubled; 10 points writes \fs20.
        out_ += Format("}\r\n\\par\\par\\par\\fs%d\\f2", 2 * o.textSize);
    } else {
        out_ += Format("\r\n\\fs%d\\f2", 2 * o.textSize);
    }

    if (o.gameInformation)
        WriteInformation(out_, game_, o, fileName, settings_.gameText);

    if (o.justifyInline)
        out_ += "\r\n\\qj";
    out_ += "\r\n\\par";
    if (o.courierMainLine)
        out_ += "\\f4";
    if (o.twoColumns)
        out_ += "\\par\\par";

    // Tab stops for the move columns, narrower in two columns; the short notation puts the third
    // stop a little nearer.
    if (o.shortMainLine)
        out_ += o.twoColumns ? "\r\n\\tx520\\tx1240\\tx2680" : "\r\n\\tx1440\\tx2160\\tx3600";
    else
        out_ += o.twoColumns ? "\r\n\\tx520\\tx1240\\tx2780" : "\r\n\\tx1440\\tx2160\\tx3700";

    // Blank lines at the start are skipped, so the moves do not open with empty paragraphs.
    auto line = lines.begin();
    while (line != lines.end() && line->kind == PreviewLineKind::Blank)
        ++line;
    if (o.twoColumns) {
        // Starts a new section without a page break, laid out in two 4440-twip columns 720 twips
        // apart.
        std::snprintf(buffer, sizeof buffer, "\r\n\\sect\\sectd\\sbknone\\cols2\\colno1\\colw%d\\colsr%d\\colno2\\colw%d",
                      ColumnWidth, ColumnGap, ColumnWidth);
        out_ += buffer;
    }

    // Reset so that the first line writes no \par before it and no stale group is closed.
    lineWritten_ = false;
    groupOpen_ = false;
    for (; line != lines.end(); ++line)
        WriteLine(*line);
    // A group left open by the last line is closed after a final paragraph mark.
    if (groupOpen_) {
        out_ += "\r\n\\par}";
        groupOpen_ = false;
    }

    if (o.footer && !settings_.footerText.empty()) {
        out_ += "\r\n\\par\\par\\par\\par{\\b\\f3\\fs36\\cf0 ";
        WriteRTFText(out_, settings_.footerText, RTFTextSource::User, EncodingOfText(settings_.footerText));
        out_ += '}';
    }

    // The credit line is an italic HYPERLINK field whose visible text is underlined.
    out_ += "\r\n\\par\\par\\par [ \\i Generated by {\\field{\\*\\fldinst HYPERLINK \"";
    out_ += CreditAddress;
    out_ += "\"}{\\fldrslt \\ul Morvane}}";
    out_ += " \\i0 ]";
    out_ += "\r\n}";
}

} // namespace

std::string RenderRTF(const SGridFrame& game, const PrintOptions& options, const RTFExportSettings& settings,
                      const std::string& fileName)
{
    // The preview is built in RTF mode with the same options, so its lines already carry RTF
    // control words. allLines set to 0 asks for the current line only.
    SPreview preview(game.Model(), PreviewRTF);
    preview.printOptions = options;
    preview.Build(game, PreviewOptions{.pieceInitials = settings.pieceInitials}, options.allLines == 0);
    std::string document;
    RTFWriter(document, game, options, settings).Write(preview.Lines(), fileName);
    return document;
}
