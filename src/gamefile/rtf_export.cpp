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
constexpr int ColumnWidth = (PaperWidth - 2 * Margin - ColumnGap) / 2;
constexpr int RtfDiagramIndent = 1440; // the indent of a diagram under an indented main line

// A diagram row is the n squares and the frame on both sides, each cell as wide
// as the font's size: a row wider than its line would wrap at the blank of a light
// square, so the diagram's size is kept to what the line holds.
int RtfDiagramHalfPoints(int squareSize, int lineTwips)
{
    constexpr int TwipsPerHalfPoint = 10;
    return std::min(2 * squareSize, lineTwips / (TwipsPerHalfPoint * (n + 2)));
}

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
        SPreview::WriteRTFText(out, text, RTFTextSource::User, encoding);
    };
    char buffer[400];
    std::snprintf(buffer, sizeof buffer,
                  "\r\n\\trowd\\trgaph108\\trleft-108\\trbrdrl\\brdrs\\brdrw10\\brdrcf0 \\trbrdrt\\brdrs\\brdrw10"
                  "\\brdrcf0 \\trbrdrr\\brdrs\\brdrw10\\brdrcf0 \\trbrdrb\\brdrs\\brdrw10\\brdrcf0 \\trpaddl%d"
                  "\\trpaddr%d\\trpaddfl3\\trpaddfr3",
                  CellPadding, CellPadding);
    out += buffer;
    out += "\\clbrdrl\\brdrw10\\brdrs\\brdrcf0\\clbrdrt\\brdrw10\\brdrs\\brdrcf0\\clbrdrr\\brdrw10\\brdrs\\brdrcf0"
           "\\clbrdrb\\brdrw10\\brdrs\\brdrcf0 ";
    out += Format("\\cellx%d", PaperWidth - 2 * Margin + 108);
    out += "\\pard\\intbl\\nowidctlpar\\pard\\intbl\\nowidctlpar";
    out += "\r\n\\qj";
    out += "\\fi-1430\\li1430\\tx4320";

    bool firstRow = true;
    auto row = [&](const char* label) {
        out += "\r\n\\par";
        if (!firstRow)
            out += "\\par";
        firstRow = false;
        out += label;
    };
    const SSGFDetails& tags = game.tags;
    if (o.fileNameRow && !fileName.empty()) {
        row(" {\\b File:} \\tab ");
        SPreview::WriteRTFText(out, fileName, RTFTextSource::User, EncodingOfText(fileName));
        const auto& list = game.Model().GameList;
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
    out += "\\par\\pard\\intbl\\cell\\row\\pard";
}

} // namespace

std::string RTFExportSettings::DefaultPrintHeaderText() { return std::string(BuildName) + " v" + BuildVersion; }

const char* ChessFontFaceName(int type)
{
    static const char* const Names[] = {"Chess Alpha", "Chess Marroquin", "Chess Maya", "Chess Merida",
                                        "Chess Motif"};
    return Names[ChessFontDiagramStyle(type)];
}

int ChessFontDiagramStyle(int type) { return type >= 0 && type <= 4 ? type : 3; }

void SPreview::WriteRTFText(std::string& out, std::string_view text, RTFTextSource source, TextEncoding encoding)
{
    bool unicodeSkipSet = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n')
            break;
        bool replaced = false;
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
        std::size_t next = i;
        WriteRTFUnicode(out, NextCharacter(text, next, encoding));
        i = next - 1;
    }
}

void SPreview::WriteRTFLine(std::string& out, const SPreviewLine& line, const RTFExportSettings& settings)
{
    const PrintOptions& o = printOptions;
    const std::string_view text = line.text;
    // Every line after the first is a paragraph of its own; a group left open
    // by the line before is closed behind its paragraph mark.
    if (lineWritten_) {
        out += "\r\n\\par";
        if (groupOpen_) {
            out += '}';
            groupOpen_ = false;
        }
    }
    switch (line.kind) {
    case PreviewLineKind::Marker: {
        const bool indented = !o.twoColumns && o.indentMainLine;
        out += indented ? "{\\keep\\keepn\\li1440" : "{\\keep\\keepn\\qc";
        const int width = o.twoColumns ? ColumnWidth : PaperWidth - 2 * Margin - (indented ? RtfDiagramIndent : 0);
        out += Format("\\f5\\fs%d ", RtfDiagramHalfPoints(o.squareSize, width));
        if (line.node)
            DiagramOfNode(*game_, line.node, ChessFontDiagramStyle(settings.chessFontType), false, true, out);
        groupOpen_ = true;
        break;
    }
    case PreviewLineKind::Moves:
        if (o.boldMainLine)
            out += "{\\b";
        out += ' ';
        WriteRTFText(out, text, RTFTextSource::Layout, settings.gameText);
        if (o.boldMainLine)
            out += '}';
        break;
    case PreviewLineKind::Result:
        out += '{';
        WriteRTFText(out, text, RTFTextSource::Layout, settings.gameText);
        out += '}';
        break;
    case PreviewLineKind::Alternatives:
        out += "{\\cf2\\f2 ";
        WriteRTFText(out, text, RTFTextSource::Layout, settings.gameText);
        out += '}';
        break;
    case PreviewLineKind::Comment:
        out += "{\\f2 ";
        if (o.indentComments && !o.indentMainLine) {
            if (!o.justifyInline)
                out += "\\qj";
            out += o.twoColumns ? "\\li360 " : "\\li720 ";
        } else if (!o.justifyInline) {
            out += "\\qj ";
        }
        WriteRTFText(out, text, RTFTextSource::Comment, settings.gameText);
        groupOpen_ = true;
        break;
    case PreviewLineKind::Blank:
        break;
    }
    lineWritten_ = true;
}

void SPreview::WriteRTF(std::string& out, const std::string& fileName, const RTFExportSettings& settings)
{
    if (!game_)
        return;
    const PrintOptions& o = printOptions;
    const auto colour = static_cast<std::uint32_t>(o.variationsColour);
    char buffer[600];

    std::snprintf(buffer, sizeof buffer,
                  "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Microsoft Sans Serif;}{\\f1\\froman"
                  "\\fcharset2 Symbol;}{\\f2\\fswiss\\fprq2 Arial;}{\\f3\\froman Times New Roman;}{\\f4\\fmodern "
                  "Courier New;}{\\f5\\fswiss\\fprq2\\fcharset%d %s;}}{\\colortbl\\red0\\green0\\blue0;\\red0"
                  "\\green0\\blue68;\\red%u\\green%u\\blue%u;}\\deflang2057\\pard\\cf0",
                  2, ChessFontFaceName(settings.chessFontType), colour & 0xFF, (colour >> 8) & 0xFF,
                  (colour >> 16) & 0xFF);
    out += buffer;
    std::snprintf(buffer, sizeof buffer, "\r\n\\paperw%d\\paperh%d\\margl%d\\margr%d\\margt%d\\margb%d", PaperWidth,
                  PaperHeight, Margin, Margin, Margin, Margin);
    out += buffer;
    if (o.pageNumbers)
        out += "\r\n{\\footer \\fs\\fs20\\qr\\brdrt\\brdrs\\brdrw15\\brsp20 Page "
               "{\\field{\\*\\fldinst {PAGE}}{\\fldrslt }}{\\par }}";
    out += "\r\n{\\info";
    out += "{\\author ";
    out += BuildName;
    out += " v";
    out += BuildVersion;
    out += "}}";

    if (o.header && !settings.headerText.empty()) {
        out += "\r\n{\\b\\f3\\fs36\\cf0 ";
        WriteRTFText(out, settings.headerText, RTFTextSource::User, EncodingOfText(settings.headerText));
        out += Format("}\r\n\\par\\par\\par\\fs%d\\f2", 2 * o.textSize);
    } else {
        out += Format("\r\n\\fs%d\\f2", 2 * o.textSize);
    }

    if (o.gameInformation)
        WriteInformation(out, *game_, o, fileName, settings.gameText);

    if (o.justifyInline)
        out += "\r\n\\qj";
    out += "\r\n\\par";
    if (o.courierMainLine)
        out += "\\f4";
    if (o.twoColumns)
        out += "\\par\\par";

    if (o.shortMainLine)
        out += o.twoColumns ? "\r\n\\tx520\\tx1240\\tx2680" : "\r\n\\tx1440\\tx2160\\tx3600";
    else
        out += o.twoColumns ? "\r\n\\tx520\\tx1240\\tx2780" : "\r\n\\tx1440\\tx2160\\tx3700";

    auto line = lines_.begin();
    while (line != lines_.end() && line->kind == PreviewLineKind::Blank)
        ++line;
    if (o.twoColumns) {
        std::snprintf(buffer, sizeof buffer, "\r\n\\sect\\sectd\\sbknone\\cols2\\colno1\\colw%d\\colsr%d\\colno2\\colw%d",
                      ColumnWidth, ColumnGap, ColumnWidth);
        out += buffer;
    }

    lineWritten_ = false;
    groupOpen_ = false;
    for (; line != lines_.end(); ++line)
        WriteRTFLine(out, *line, settings);
    if (groupOpen_) {
        out += "\r\n\\par}";
        groupOpen_ = false;
    }

    if (o.footer && !settings.footerText.empty()) {
        out += "\r\n\\par\\par\\par\\par{\\b\\f3\\fs36\\cf0 ";
        WriteRTFText(out, settings.footerText, RTFTextSource::User, EncodingOfText(settings.footerText));
        out += '}';
    }

    out += "\r\n\\par\\par\\par [ \\i Generated by {\\field{\\*\\fldinst HYPERLINK \"";
    out += CreditAddress;
    out += "\"}{\\fldrslt \\ul Morvane}}";
    out += " \\i0 ]";
    out += "\r\n}";
}

std::string RenderRTF(const SGridFrame& game, const PrintOptions& options, const RTFExportSettings& settings,
                      const std::string& fileName)
{
    SPreview preview(game.Model(), PreviewRTF);
    preview.printOptions = options;
    preview.Build(game, options.allLines == 0);
    std::string document;
    preview.WriteRTF(document, fileName, settings);
    return document;
}
