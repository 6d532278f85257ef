#include "notation/kept_header.h"

#include "foundation/ascii.h"
#include "game/annotations.h"
#include "game/fen_extras.h"
#include "game/grid_frame.h"
#include "notation/ech_game_start.h"
#include "notation/ech_writer.h"
#include "notation/fen.h"
#include "notation/pgn_scanner.h"
#include "notation/pgn_writer.h"
#include "notation/writer_text.h"

#include <algorithm>

namespace {

// Where a game's header ends in the kept text.
std::size_t HeaderEnd(const SLazyRead& slice) { return slice.textOffset + std::min(slice.headerLength, slice.textLength); }

// Whether the reader refuses the root position an FN value gives: it then stops reading the header.
bool RefusedPosition(const ECHProperty& property)
{
    if (property.name != "FN" || property.value.empty())
        return false;
    FENExtras extras;
    return CheckFEN(std::string(property.value), extras).fatal;
}

// The comments among the tags of a PGN game's kept header, with the tag each
// follows (none before the first) and whether it stands on that tag's line.
struct TagComment {
    std::string tag;
    bool onTagLine;
    std::string_view text;
};

// A SetUp or FEN tag pair of a PGN game's kept header, as the file has it.
struct StartTag {
    std::string tag;
    std::string_view text;
};

struct KeptTagSection {
    std::vector<TagComment> comments;
    std::vector<StartTag> startTags;
};

KeptTagSection KeptTagSectionOf(const std::string& kept, const SLazyRead& slice)
{
    KeptTagSection section;
    const std::size_t end = HeaderEnd(slice);
    const std::string_view header = std::string_view(kept).substr(0, end);
    PgnScanner scanner(header, slice.textOffset);
    std::string tag;
    std::size_t tagEnd = slice.textOffset;
    for (;;) {
        const PgnToken& token = scanner.Next();
        if (token.kind == PgnToken::Kind::End || token.kind == PgnToken::Kind::NextGame || token.start >= end)
            break;
        if (token.kind == PgnToken::Kind::TagPair) {
            tag = scanner.Name();
            tagEnd = token.end;
            if (tag == "SETUP" || tag == "FEN")
                section.startTags.push_back({tag, header.substr(token.start, std::min(token.end, end) - token.start)});
        } else if (token.kind == PgnToken::Kind::Comment) {
            const std::string_view between = header.substr(tagEnd, token.start - tagEnd);
            // A ';' comment runs to its line end, which the token takes with it.
            const std::size_t textEnd = header[token.start] == ';'
                                            ? std::min(header.find_first_of("\r\n", token.start), header.size())
                                            : std::min(token.end, header.size());
            section.comments.push_back({tag, !tag.empty() && between.find_first_of("\r\n") == std::string_view::npos,
                                        header.substr(token.start, textEnd - token.start)});
        } else if (token.kind == PgnToken::Kind::Extension) {
            // A '%' line among the tags (the root's marks) stays a line of its own after its tag.
            section.comments.push_back({tag, false, scanner.Text()});
        }
    }
    return section;
}

} // namespace

bool KeptECHHeader::Has(std::string_view name) const
{
    return std::any_of(properties.begin(), properties.end(),
                       [&](const KeptECHProperty& property) { return property.name == name; });
}

KeptECHHeader KeptECHHeaderOf(std::string_view text, std::size_t from, std::size_t to)
{
    KeptECHHeader header;
    ECHPropertiesIn(text, from, to, [&](const ECHProperty& property) {
        if (header.noteStart != std::string::npos)
            return;
        const std::size_t open = std::size_t(property.value.data() - text.data()) - 1;
        const std::size_t start = property.name.empty() ? open : property.at;
        if (RefusedPosition(property))
            header.noteStart = start;
        else
            header.properties.push_back({std::string(property.name), start, open + property.value.size() + 2});
    });
    return header;
}

void RenewECHHeader(const SGridFrame& game, const std::string& kept, bool isCurrent, std::string_view lineEnd,
                    std::string& out)
{
    const std::size_t end = HeaderEnd(game.LazyRead());
    const KeptECHHeader header = KeptECHHeaderOf(kept, game.LazyRead().textOffset, end);
    const std::size_t from = out.size();
    WriteECHHeaderProperties(game, out, isCurrent);
    // Without XC[] the moves carry no capture lists and the reader works the captures out.
    if (!header.Has("XC")) {
        const std::size_t at = out.rfind("XC[]\r\n");
        if (at != std::string::npos && at >= from)
            out.erase(at, 6);
    }
    // A note of the header follows the properties read before it, as in the file.
    if (header.noteStart != std::string::npos)
        out.resize(out.size() - 2);
    UseLineEnds(out, from, lineEnd);
    for (const KeptECHProperty& property : header.properties) {
        if (property.name != "C")
            continue;
        out.append(kept, property.start, property.end - property.start);
        out.append(lineEnd).append(lineEnd);
    }
    if (header.noteStart != std::string::npos)
        out.append(kept, header.noteStart, end - header.noteStart);
}

// A game with no composed start position of its own, as when its reader refused
// the FEN, keeps the file's SetUp and FEN lines where the writer puts them,
// behind the variant: without them its moves would be read from another
// position. Comments of tags no longer written follow the last tag.
void RenewPGNHeader(const SGridFrame& game, const std::string& kept, std::string_view lineEnd, std::string& out)
{
    std::string tags;
    WritePGNHeader(game, tags, false);
    const KeptTagSection section = KeptTagSectionOf(kept, game.LazyRead());
    const std::vector<TagComment>& comments = section.comments;
    const bool keepStartTags =
        !GetComposition(game.Model(), game.Root()) && tags.find("\r\n[FEN ") == std::string::npos;
    std::vector<bool> placed(comments.size(), false);
    const std::size_t from = out.size();
    std::size_t lineStart = 0;
    auto place = [&](const std::string& tag, bool onTagLine) {
        for (std::size_t i = 0; i < comments.size(); ++i) {
            if (placed[i] || comments[i].onTagLine != onTagLine || (!tag.empty() && comments[i].tag != tag))
                continue;
            placed[i] = true;
            if (onTagLine)
                out.append(" ").append(comments[i].text);
            else
                out.append(comments[i].text).append("\r\n");
        }
    };
    auto line = [&](std::string_view text, const std::string& tag) {
        out.append(text);
        place(tag, true);
        out += "\r\n";
        place(tag, false);
    };
    // Every line but the empty one that ends the header is a tag pair.
    while (lineStart < tags.size() && tags.compare(lineStart, 2, "\r\n") != 0) {
        const std::size_t lineStop = tags.find("\r\n", lineStart);
        const std::size_t nameEnd = tags.find(' ', lineStart);
        std::string tag = tags.substr(lineStart + 1, nameEnd - lineStart - 1);
        for (char& c : tag)
            c = AsciiUpper(c);
        line(std::string_view(tags).substr(lineStart, lineStop - lineStart), tag);
        if (tag == "VARIANT" && keepStartTags)
            for (const StartTag& start : section.startTags)
                line(start.text, start.tag);
        lineStart = lineStop + 2;
    }
    for (std::size_t i = 0; i < comments.size(); ++i)
        if (!placed[i])
            out.append(comments[i].text).append("\r\n");
    out.append(tags, lineStart);
    UseLineEnds(out, from, lineEnd);
}
