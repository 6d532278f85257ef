#include "gamefile/collection.h"

#include "foundation/ascii.h"
#include "foundation/board_size.h"
#include "foundation/file_helpers.h"
#include "foundation/reporter.h"
#include "game/annotations.h"
#include "game/error_list.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "gamefile/file_format.h"
#include "notation/ech_game_start.h"
#include "notation/ech_writer.h"
#include "notation/pgn_scanner.h"
#include "notation/pgn_writer.h"
#include "notation/writer_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace {

std::string LowerExtension(const std::string& fileName, bool wholeWhenNoDot)
{
    const std::size_t slash = fileName.find_last_of('/');
    const std::size_t dot = fileName.find_last_of('.');
    std::string extension;
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        extension = fileName.substr(dot + 1);
    else if (wholeWhenNoDot)
        extension = fileName;
    for (char& c : extension)
        c = AsciiLower(c);
    return extension;
}

// One property of an ECH header in the kept text: its name, and where it
// stands from its name to behind its ']'.
struct HeaderProperty {
    std::string name;
    std::size_t start, end;
};

// The properties of the header of an ECH game copied from the kept text, with
// the reader's own rules for where a value ends.
std::vector<HeaderProperty> ECHHeaderProperties(const std::string& text, const SLazyRead& slice)
{
    std::vector<HeaderProperty> found;
    const std::size_t end = slice.textOffset + std::min(slice.headerLength, slice.textLength);
    ECHPropertiesIn(text, slice.textOffset, end, [&](const ECHProperty& property) {
        const std::size_t open = std::size_t(property.value.data() - text.data()) - 1;
        found.push_back({std::string(property.name), property.name.empty() ? open : property.at,
                         open + property.value.size() + 2});
    });
    return found;
}

bool Named(const std::vector<HeaderProperty>& properties, std::string_view name)
{
    return std::any_of(properties.begin(), properties.end(), [&](const HeaderProperty& p) { return p.name == name; });
}

// How the kept text ends its lines: LF where it never ends one with CRLF, else
// CRLF. What a save writes anew into the file ends its lines the same way.
std::string_view LineEndOf(const std::optional<std::string>& kept)
{
    if (kept && kept->find('\n') != std::string::npos && kept->find("\r\n") == std::string::npos)
        return "\n";
    return "\r\n";
}

// Text written anew, with the file's line ends.
void AppendWithLineEnds(std::string& out, std::string_view text, std::string_view lineEnd)
{
    if (lineEnd == "\r\n") {
        out += text;
        return;
    }
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t crlf = std::min(text.find("\r\n", at), text.size());
        out.append(text.substr(at, crlf - at));
        if (crlf < text.size())
            out += lineEnd;
        at = crlf + 2;
    }
}

// The renewed header of an ECH game copied from the kept text, whose tags
// changed. The root's comment is the file's, as its header holds it: the
// game's may hold its reader's note too, which is not the player's and would be
// read back once more at every save.
void RenewECHHeader(const SGridFrame& game, const std::string& kept, std::string& out, bool isCurrent,
                    std::string_view lineEnd)
{
    std::string header;
    WriteECHHeaderProperties(game, header, isCurrent);
    const std::vector<HeaderProperty> properties = ECHHeaderProperties(kept, game.LazyRead());
    // Without XC[] the moves carry no capture lists and the reader works the captures out.
    if (!Named(properties, "XC")) {
        const std::size_t at = header.rfind("XC[]\r\n");
        if (at != std::string::npos)
            header.erase(at, 6);
    }
    for (const HeaderProperty& property : properties) {
        if (property.name != "C")
            continue;
        header.append(kept, property.start, property.end - property.start);
        header += "\r\n\r\n";
    }
    AppendWithLineEnds(out, header, lineEnd);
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
    const std::size_t end = slice.textOffset + std::min(slice.headerLength, slice.textLength);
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
        }
    }
    return section;
}

// The renewed header of a PGN game copied from the kept text, whose tags
// changed: the editor's tags, each with the comments that followed it in the
// file, and those of tags no longer written after the last tag. A game with no
// composed start position of its own, as when its reader refused the FEN, keeps
// the file's SetUp and FEN lines where the writer puts them, behind the
// variant: without them its moves would be read from another position.
void RenewPGNHeader(const SGridFrame& game, const std::string& kept, std::string& out, std::string_view lineEnd)
{
    std::string tags;
    WritePGNHeader(game, tags, false);
    const KeptTagSection section = KeptTagSectionOf(kept, game.LazyRead());
    const std::vector<TagComment>& comments = section.comments;
    const bool keepStartTags =
        !GetComposition(game.Model(), game.Root()) && tags.find("\r\n[FEN ") == std::string::npos;
    std::vector<bool> placed(comments.size(), false);
    std::string header;
    std::size_t lineStart = 0;
    auto place = [&](const std::string& tag, bool onTagLine) {
        for (std::size_t i = 0; i < comments.size(); ++i) {
            if (placed[i] || comments[i].onTagLine != onTagLine || (!tag.empty() && comments[i].tag != tag))
                continue;
            placed[i] = true;
            if (onTagLine)
                header.append(" ").append(comments[i].text);
            else
                header.append(comments[i].text).append("\r\n");
        }
    };
    auto line = [&](std::string_view text, const std::string& tag) {
        header.append(text);
        place(tag, true);
        header += "\r\n";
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
            header.append(comments[i].text).append("\r\n");
    header.append(tags, lineStart);
    AppendWithLineEnds(out, header, lineEnd);
}

// Each game whole for a writer: an unread game through a copy read for the
// purpose and freed when the next is asked, so that it stays unread and no more
// than one game's tree is held while the collection is written. The node pools hand out slots forward
// and find freed ones only when recounted: they are recounted whenever they
// have doubled, so the copies' slots are used again at a cost linear overall.
class WholeGames {
public:
    explicit WholeGames(GameCollection& collection)
        : collection_(collection), model_(collection.Model()), recountAt_(2 * PoolBlocks() + 64)
    {
    }
    ~WholeGames()
    {
        Let();
        if (copied_)
            model_.ReleaseEmptyBlocks();
    }
    WholeGames(const WholeGames&) = delete;
    WholeGames& operator=(const WholeGames&) = delete;

    // The game (1 for the first) with its moves; valid until the next call.
    const SGridFrame& Whole(SGridFrame& game, int number)
    {
        Let();
        if (!collection_.KeptText() || game.MovesParsed())
            return game;
        copy_ = collection_.ReadCopy(game, number);
        return *copy_;
    }

private:
    std::size_t PoolBlocks() const { return model_.BoardNodePool.BlockCount() + model_.MoveNodePool.BlockCount(); }
    void Let()
    {
        if (!copy_)
            return;
        copy_.reset();
        copied_ = true;
        if (PoolBlocks() >= recountAt_) {
            model_.ReleaseEmptyBlocks();
            recountAt_ = 2 * PoolBlocks() + 64;
        }
    }

    GameCollection& collection_;
    GameModel& model_;
    std::size_t recountAt_;
    std::unique_ptr<SGridFrame> copy_;
    bool copied_ = false;
};

// Where the text after an ECH game that belongs to no game begins in the kept
// text, past the blanks and line ends behind the game; it ends at the game's
// looseTextEnd. npos when the game has none.
std::size_t LooseTextStart(const std::string& kept, const SGridFrame& game)
{
    const SLazyRead slice = game.LazyRead();
    const std::size_t after = slice.textOffset + slice.textLength;
    if (slice.looseTextEnd <= after || slice.looseTextEnd > kept.size())
        return std::string::npos;
    std::size_t start = after;
    while (start < slice.looseTextEnd &&
           (kept[start] == ' ' || kept[start] == '\t' || kept[start] == '\r' || kept[start] == '\n'))
        ++start;
    return start;
}

// How many blanks and line ends end the kept text from `from` on: what stands
// behind the file's last game (and behind the text after it that belongs to no
// game). None where anything else follows.
std::size_t TrailingBlanks(const std::string& kept, std::size_t from)
{
    if (from >= kept.size() || kept.find_first_not_of(" \t\r\n", from) != std::string::npos)
        return 0;
    return kept.size() - from;
}

// A game its reader could not read whole is written from what it read: the
// user learns that the rest is at best a comment now.
void ReportUnplacedText(GameModel& model, int gameNumber)
{
    model.ErrorList.Add({.kind = ReadFaultKind::UnplacedText, .kept = ReadFaultKept::AsComment, .game = gameNumber});
}

// What a PGN text of the game (1 for the first) leaves out, added to the lists.
void AddPGNLosses(GameCollection::PGNLossGames& found, const SGridFrame& game, int number, bool extensions)
{
    const PGNLosses losses = PGNLossesOf(game, extensions);
    for (auto [lost, games] :
         {std::pair{losses.compositions, &found.compositions}, std::pair{losses.bookmarks, &found.bookmarks},
          std::pair{losses.storedPositions, &found.storedPositions}, std::pair{losses.diagrams, &found.diagrams},
          std::pair{losses.primary, &found.primary}, std::pair{losses.tags, &found.tags},
          std::pair{!extensions && game.ShownReversed(), &found.turned}})
        if (lost)
            games->push_back(number);
}

// One move of the way from the root to a node, kept by value: the way outlives the nodes.
struct SaveAsStep {
    std::uint8_t from, to, marks;
};

// The moves from the root to a node, to find the same node in the game read
// back from a file written in another format.
std::vector<SaveAsStep> SaveAsWayTo(const SMoveNode* node)
{
    std::vector<SaveAsStep> way;
    for (; node && node->Prev(); node = node->Prev())
        way.push_back({node->from, node->to, node->marks});
    std::reverse(way.begin(), way.end());
    return way;
}

// The node of a game read back that the way leads to along its displayed line
// (the line written first). A composition that PGN could not hold is passed
// over; the walk stops at the first move that is not there.
SMoveNode* SaveAsFollowWay(SMoveNode* root, const std::vector<SaveAsStep>& way)
{
    SMoveNode* at = root;
    for (const SaveAsStep& step : way) {
        SMoveNode* next = at ? at->Next() : nullptr;
        if (next && next->from == step.from && next->to == step.to)
            at = next;
        else if (!(step.marks & MarkComposition))
            break;
    }
    return at;
}

} // namespace

namespace {

// "\r\nGames: 3, 17, 2999." naming at most ten, so that the player can find them.
std::string PGNLossGameList(const std::vector<int>& games)
{
    constexpr std::size_t Named = 10;
    std::string text = games.size() == 1 ? "\r\nGame: " : "\r\nGames: ";
    for (std::size_t i = 0; i < games.size() && i < Named; ++i)
        text += (i ? ", " : "") + std::to_string(games[i]);
    if (games.size() > Named)
        text += " and " + std::to_string(games.size() - Named) + " more";
    return text + ".";
}

} // namespace

bool GameCollection::AskPGNLimits(const std::string& caption, const PGNLossGames& lost, const char* bookmarkSentence)
{
    const bool irregular = !lost.compositions.empty();
    std::string question = "Warning.";
    if (irregular)
        question += "\r\n\r\nIrregular moves or internal compositions have been detected in the game(s) marked "
                    "for saving or export.  Such moves cannot be stored using the PGN format.  The lines of play in "
                    "the stored PGN file may be truncated at these moves." +
                    PGNLossGameList(lost.compositions);
    struct Other {
        const std::vector<int>& games;
        const char* alone; // the sentence when no composition was found
        const char* also;  // after the compositions
    };
    for (const Other& other :
         {Other{lost.bookmarks, "Bookmarks cannot be stored using the PGN format.", bookmarkSentence},
          Other{lost.storedPositions, "Stored positions cannot be stored using the PGN format.",
                "\r\n\r\nAlso, stored positions cannot be stored using the standard PGN format."},
          Other{lost.diagrams, "Diagram marks cannot be stored using the PGN format.",
                "\r\n\r\nAlso, diagram marks cannot be stored using the standard PGN format."},
          Other{lost.primary, "The primary position cannot be stored using the PGN format.",
                "\r\n\r\nAlso, the primary position cannot be stored using the standard PGN format."},
          Other{lost.tags, "Annotator and Description tags cannot be stored using the PGN format.",
                "\r\n\r\nAlso, Annotator and Description tags cannot be stored using the standard PGN format."},
          Other{lost.turned, "The turned view of a game cannot be stored using the PGN format.",
                "\r\n\r\nAlso, the turned view of a game cannot be stored using the standard PGN format."},
          Other{lost.looseText,
                "Text before or after a game that belongs to no game cannot be stored using the PGN format.",
                "\r\n\r\nAlso, text before or after a game that belongs to no game cannot be stored using the "
                "standard PGN format."}}) {
        if (other.games.empty())
            continue;
        question += irregular ? other.also : std::string("\r\n\r\n") + other.alone;
        question += PGNLossGameList(other.games);
    }
    if (question == "Warning.")
        return true;
    question += "\r\n\r\nDo you wish to continue?";
    return model_.reporter.Report(caption, question, MsgButtons::YesNo, MsgIcon::Warning) == MsgAnswer::Yes;
}

std::optional<SavedText> GameCollection::SaveText(bool markedOnly, GameFileFormat outputFormat, PGNLossGames* losses)
{
    SavedText saved;
    std::string& fresh = saved.fresh;
    // The pieces are kept as offsets until the end: the new text grows and moves.
    struct Piece {
        bool kept;
        std::size_t offset, length;
    };
    std::vector<Piece> pieces;
    auto add = [&](bool kept, std::size_t offset, std::size_t length) {
        if (length == 0)
            return;
        if (!pieces.empty() && pieces.back().kept == kept && pieces.back().offset + pieces.back().length == offset)
            pieces.back().length += length;
        else
            pieces.push_back({kept, offset, length});
    };
    auto written = [&](auto write) {
        const std::size_t start = fresh.size();
        write(fresh);
        add(false, start, fresh.size() - start);
    };

    model_.ErrorList.Clear();
    // A game that cannot be read whole for want of memory stops the save, and so
    // does any other allocation that fails: a text written from part of the
    // collection would lose the rest.
    const ShortageWatch watch(model_.memoryShortage, model_.reporter);
    const auto writeGames = [&] {
        // The pieces point into the new text: held on the heap from the start (never
        // in the string itself), it stays where it is when the result is moved.
        fresh.reserve(2 * sizeof(std::string));
        // Written anew into another format, the text is about as long as the kept one;
        // room reserved and never used costs no memory, a text grown by doubling would.
        if (keptText_ && format_ != outputFormat)
            fresh.reserve(keptText_->size() + keptText_->size() / 2);
        WholeGames whole(*this);
        const SGridFrame* current = CurrentGame();
        const std::size_t last = model_.GameList.size();
        // Text between the games of an ECH file that belongs to none stays behind its game in ECH.
        const bool looseKept = keptText_.has_value() && format_ == FormatECH;
        // What is written anew into the collection's own file ends its lines as the file does.
        const std::string_view lineEnd = format_ == outputFormat ? LineEndOf(keptText_) : std::string_view("\r\n");
        const auto newLines = [&](std::string_view text) {
            return [text, lineEnd](std::string& out) { AppendWithLineEnds(out, text, lineEnd); };
        };
        // The blank space the file began with begins it again; text of an ECH file
        // before its first game that belongs to none is written with that game, blanks and all.
        if (!markedOnly && keptText_ && format_ == outputFormat &&
            !(looseKept && std::any_of(model_.GameList.begin(), model_.GameList.end(),
                                       [](const auto& game) { return game->LazyRead().leadingTextLength != 0; })))
            add(true, 0, std::min(keptText_->find_first_not_of(" \t\r\n"), keptText_->size()));
        // Behind an ECH game (at `after` in the kept text, which ends the game's
        // slice or its loose text) and before the next one: the blanks the file
        // holds there when more of the file follows them, else an empty line.
        const auto separateECHGame = [&](std::size_t after, bool sliceEndsBlank) {
            const std::size_t next = std::min(keptText_->find_first_not_of(" \t\r\n", after), keptText_->size());
            if (next < keptText_->size() && (next > after || sliceEndsBlank))
                add(true, after, next - after);
            else if (!sliceEndsBlank)
                written(newLines("\r\n\r\n"));
        };
        // A PGN game copied from a file that ends without a line break leaves its last line open.
        bool lineOpen = false;
        for (std::size_t i = 0; i < last; ++i) {
            SGridFrame& game = *model_.GameList[i];
            if (markedOnly && !game.IsMarked())
                continue;
            if (lineOpen) {
                // The next game's tags must start a line of their own, or the reader takes them for move text.
                written(newLines("\r\n\r\n"));
                lineOpen = false;
            }
            const SLazyRead slice = game.LazyRead();
            // Text before the file's first game that belongs to none stays before it in ECH.
            const bool leading =
                looseKept && slice.leadingTextLength != 0 && slice.leadingTextLength <= slice.textOffset;
            if (leading && outputFormat == FormatECH)
                add(true, slice.textOffset - slice.leadingTextLength, slice.leadingTextLength);
            else if (leading && losses)
                losses->looseText.push_back(int(i + 1));
            const bool isCurrent = &game == current;
            const bool copy =
                keptText_ && format_ == outputFormat && slice.textLength != 0 &&
                (game.StateFlags() == StateUnchanged || game.StateFlags() == (StateUnchanged | StateTagsChanged)) &&
                slice.textOffset + slice.textLength <= keptText_->size();
            if (copy) {
                const std::size_t header = std::min(slice.headerLength, slice.textLength);
                if (game.StateFlags() == (StateUnchanged | StateTagsChanged)) {
                    // The ECH header holds the root's marks, which a header-only read left out.
                    if (outputFormat == FormatECH && !game.MovesParsed()) {
                        if (!watch.Run([&] { LoadGrid(game, int(i + 1)); })) {
                            game.ForgetMoves();
                            return;
                        }
                    }
                    written([&](std::string& out) {
                        if (outputFormat == FormatECH)
                            RenewECHHeader(game, *keptText_, out, isCurrent, lineEnd);
                        else
                            RenewPGNHeader(game, *keptText_, out, lineEnd);
                    });
                    // The PGN header renewed for edited tags has none for these two.
                    if (losses && outputFormat == FormatPGN && PGNLosesTags(game))
                        losses->tags.push_back(int(i + 1));
                    add(true, slice.textOffset + header, slice.textLength - header);
                } else if (outputFormat == FormatECH && (loadedCurrentGameId_ == game.Id()) != isCurrent) {
                    // The XS mark moves with the current game; the rest of the game stays as the file has it.
                    const std::vector<HeaderProperty> properties = ECHHeaderProperties(*keptText_, slice);
                    std::size_t from = slice.textOffset;
                    if (isCurrent && !properties.empty() && !Named(properties, "XS")) {
                        // Where the writer puts it, before XC[]; else behind the header's last property.
                        const auto xc = std::find_if(properties.begin(), properties.end(),
                                                     [](const HeaderProperty& p) { return p.name == "XC"; });
                        const std::size_t at = xc != properties.end() ? xc->start : properties.back().end;
                        add(true, from, at - from);
                        written(newLines(xc != properties.end() ? "XS[]\r\n" : "\r\nXS[]"));
                        from = at;
                    } else if (!isCurrent) {
                        for (const HeaderProperty& property : properties) {
                            if (property.name != "XS")
                                continue;
                            add(true, from, property.start - from);
                            from = property.end;
                            // A mark on a line of its own goes with its line end.
                            const bool lineStart = property.start == 0 || (*keptText_)[property.start - 1] == '\n';
                            if (lineStart && keptText_->compare(from, 2, "\r\n") == 0)
                                from += 2;
                            else if (lineStart && (*keptText_)[from] == '\n')
                                ++from;
                        }
                    }
                    add(true, from, slice.textOffset + slice.textLength - from);
                } else {
                    add(true, slice.textOffset, slice.textLength);
                }
                const char lastCopied = (*keptText_)[slice.textOffset + slice.textLength - 1];
                lineOpen = outputFormat == FormatPGN && lastCopied != '\n';
                std::size_t after = slice.textOffset + slice.textLength;
                bool endsBlank = lastCopied == '\n';
                if (outputFormat == FormatECH && looseKept && LooseTextStart(*keptText_, game) != std::string::npos) {
                    // As it stands in the file, with the blanks before it.
                    add(true, after, slice.looseTextEnd - after);
                    after = slice.looseTextEnd;
                    endsBlank = false;
                }
                if (outputFormat == FormatECH && i + 1 < last)
                    separateECHGame(after, endsBlank);
                else if (outputFormat == FormatECH)
                    // The file ends as it ended: an unchanged save gives it back byte for byte.
                    add(true, after, TrailingBlanks(*keptText_, after));
                // A game copied as it stands loses nothing: there is nothing to ask about it.
            } else {
                // An unread game is written from a copy: it stays unread, and the
                // copy is freed before the next game is read.
                const SGridFrame& wholeGame = whole.Whole(game, int(i + 1));
                if (watch.Short())
                    return;
                written([&](std::string& out) {
                    // About as long in either format; the rest grows by doubling.
                    ReserveAhead(out, slice.textLength + slice.textLength / 4 + 256);
                    if (outputFormat == FormatECH)
                        WriteECH(wholeGame, out, isCurrent);
                    else
                        WritePGN(wholeGame, out, SaveOptions(settings.pgnExtensions), settings.pieceInitials);
                });
                if (wholeGame.HasUnplacedText())
                    ReportUnplacedText(model_, int(i + 1));
                if (const std::size_t loose = looseKept ? LooseTextStart(*keptText_, game) : std::string::npos;
                    loose != std::string::npos) {
                    if (outputFormat == FormatECH) {
                        add(true, loose, slice.looseTextEnd - loose);
                        if (i + 1 < last)
                            separateECHGame(slice.looseTextEnd, false);
                        else
                            add(true, slice.looseTextEnd, TrailingBlanks(*keptText_, slice.looseTextEnd));
                    } else if (losses && (losses->looseText.empty() || losses->looseText.back() != int(i + 1))) {
                        losses->looseText.push_back(int(i + 1));
                    }
                }
                if (losses)
                    AddPGNLosses(*losses, wholeGame, int(i + 1), settings.pgnExtensions);
            }
            ++saved.games;
        }
        for (const Piece& piece : pieces) {
            const std::string& from = piece.kept ? *keptText_ : fresh;
            saved.pieces.emplace_back(from.data() + piece.offset, piece.length);
            saved.size += piece.length;
        }
    };
    // Run tells a shortage met in any step, the ones that stopped the writing above included.
    if (!watch.Run(writeGames))
        return std::nullopt;
    return saved;
}

std::optional<SavedText> GameCollection::SaveTextAsked(bool markedOnly, GameFileFormat outputFormat,
                                                       const std::string& caption, const char* bookmarkSentence)
{
    // The games are looked at for what PGN leaves out as they are written, each
    // read once; the questions come when all were seen.
    PGNLossGames lost;
    std::optional<SavedText> content = SaveText(markedOnly, outputFormat, outputFormat == FormatPGN ? &lost : nullptr);
    if (!content || (outputFormat == FormatPGN && !AskPGNLimits(caption, lost, bookmarkSentence))) {
        model_.ErrorList.Clear();
        return std::nullopt;
    }
    return content;
}

std::optional<SavedFile> GameCollection::Save_File(bool markedOnly, GameFileFormat outputFormat)
{
    const std::optional<SavedText> saved = SaveText(markedOnly, outputFormat);
    if (!saved) {
        model_.ErrorList.Clear();
        return std::nullopt;
    }
    // The one text is as large as the collection: without the room for it there is no text, as above.
    std::optional<SavedFile> out;
    const ShortageWatch watch(model_.memoryShortage, model_.reporter);
    if (!watch.Run([&] {
            SavedFile whole{{}, saved->games};
            whole.text.reserve(saved->size);
            for (std::string_view piece : saved->pieces)
                whole.text += piece;
            out = std::move(whole);
        })) {
        model_.ErrorList.Clear();
        return std::nullopt;
    }
    OfferErrors();
    return out;
}

bool GameCollection::WriteFile(const std::string& target, const SavedText& content, const std::string& backup)
{
    return ReplaceFileSafely(target, content.pieces, backup, model_.reporter, fileOps);
}

bool GameCollection::FileUnchangedOrOverwrite()
{
    if (!loadedStamp_)
        return true;
    // A file deleted or moved away since is written again, as before.
    const std::optional<FileStamp> now = StampOf(loadedFileName_);
    if (!now || *now == *loadedStamp_)
        return true;
    const MsgAnswer answer = model_.reporter.Report(
        "CmSave()",
        "'" + loadedFileName_ +
            "'\n\nThis file was changed by another program since it was loaded or last saved.\nSaving replaces "
            "those changes (the backup keeps them).\n\nYes: overwrite the file\nNo: save the collection under "
            "another name\nCancel: do not save",
        MsgButtons::YesNoCancel, MsgIcon::Warning);
    if (answer == MsgAnswer::Yes)
        return true;
    saveUnderAnotherName_ = answer == MsgAnswer::No;
    return false;
}

bool GameCollection::CmSave()
{
    Reporter& reporter = model_.reporter;
    if (loadedFileName_.empty())
        return false; // the main window asks for a name and calls SaveAs
    if (IsReadOnly(loadedFileName_)) {
        reporter.Report("CmSave(): IsWriteProtected()",
                        "'" + loadedFileName_ + "'\n\nUnable to replace file.  File is marked as being write protected");
        return false;
    }
    saveUnderAnotherName_ = false;
    if (!FileUnchangedOrOverwrite())
        return false;
    const std::optional<SavedText> asked = SaveTextAsked(
        false, format_, "CmSave()", "\r\n\r\nAlso, bookmarks cannot be stored using the standard PGN format");
    if (!asked)
        return false;
    const SavedText& content = *asked;
    const int games = content.games;
    OfferErrors();
    const std::string word = LowerExtension(loadedFileName_, false) == "ech" ? "ech" : "pgn";

    // A file deleted or moved since loading is simply written again, without a backup.
    std::string backup;
    if (FileExists(loadedFileName_)) {
        backup = GetBackupName(settings.backupFolder, loadedFileName_, word, clock(), reporter);
        if (backup.empty())
            return false;
    }
    addRecentFile(loadedFileName_);
    if (!WriteFile(loadedFileName_, content, backup))
        return false;
    loadedStamp_ = StampOf(loadedFileName_);
    if (!backup.empty())
        BackupDelete(settings.backupFolder, settings.backupFileCount, reporter);

    char message[96];
    if (games < 2)
        std::snprintf(message, sizeof message, "\r\n\r\nFile saved\r\n\r\n( %zu  bytes )", content.size);
    else
        std::snprintf(message, sizeof message,
                      "\r\n\r\nFile saved\r\n%d games stored in collection\r\n\r\n( %zu  bytes )", games, content.size);
    reporter.Report("CmSave()", "'" + loadedFileName_ + "'" + message, MsgButtons::Ok, MsgIcon::Information);
    modified_ = false;
    return true;
}

bool GameCollection::SaveAs(const std::string& fileName, bool exportMode)
{
    Reporter& reporter = model_.reporter;
    const GameFileFormat outputFormat = LowerExtension(fileName, true) == "ech" ? FormatECH : FormatPGN;
    std::error_code error;
    if (exportMode && !loadedFileName_.empty() && std::filesystem::equivalent(fileName, loadedFileName_, error)) {
        reporter.Report("SaveAs()", "'" + fileName +
                                        "'\r\n\r\nThis is the file of the open collection.\r\nExport the games to "
                                        "another file.");
        return false;
    }
    int games = 0;
    std::size_t size = 0;
    {
        // The text goes before the file is read back: both at once would double the peak.
        const std::optional<SavedText> asked =
            SaveTextAsked(exportMode, outputFormat, "SaveAs()",
                          "\r\n\r\nAlso, bookmarks cannot be stored using the standard PGN format.");
        if (!asked)
            return false;
        const SavedText& content = *asked;
        // The rename below would replace a write-protected file that could not be opened for writing.
        if (IsReadOnly(fileName)) {
            model_.ErrorList.Clear();
            reporter.Report("CreateFile()", FileErrorText(fileName, EACCES));
            return false;
        }
        OfferErrors();
        // Written through a temporary file too, so a failed write never destroys the chosen file.
        if (!WriteFile(fileName, content, ""))
            return false;
        size = content.size;
        games = content.games;
    }

    char message[96];
    if (games < 2)
        std::snprintf(message, sizeof message, "' saved\r\n\r\n( %zu  bytes )", size);
    else
        std::snprintf(message, sizeof message, "' saved\r\n\r\n%d games stored in collection\r\n\r\n( %zu  bytes )",
                      games, size);
    reporter.Report("SaveAs()", "File '" + fileName + message, MsgButtons::Ok, MsgIcon::Information);
    // The recent files are the collections the user works on, not the files games were exported to.
    if (exportMode)
        return true;
    addRecentFile(fileName);

    // Memory running short from here on keeps the collection the old file's,
    // of which the new file is a copy; the name changes once nothing before the
    // read back can stop half way.
    const ShortageWatch watch(model_.memoryShortage, reporter);
    std::string oldName;
    std::vector<SaveAsStep> shownWay;
    if (!watch.Run([&] {
            oldName = fileName;
            // The user stays at the game and move he saved from.
            if (const SGridFrame* shown = CurrentGame(); shown && outputFormat != format_)
                shownWay = SaveAsWayTo(shown->Current());
        }))
        return false;
    loadedFileName_.swap(oldName);
    const std::optional<FileStamp> oldStamp = std::exchange(loadedStamp_, StampOf(fileName));
    const bool wasModified = std::exchange(modified_, false);
    if (outputFormat == format_)
        return true;
    // The new file is read back.
    const std::size_t shownIndex = currentIndex_;
    if (ReLoad(fileName, true)) {
        if (shownIndex < GameCount() && SelectGame(shownIndex)) {
            SGridFrame& game = *CurrentGame();
            if (SMoveNode* node = SaveAsFollowWay(game.Root(), shownWay))
                game.SetCurrent(node);
        }
        return true;
    }
    // The file is written but could not be read back (its reader has said why).
    // The games stay as they are, read whole from the old text first, in the
    // file's format, and the old file's slices are never copied into it.
    if (format_ != outputFormat) {
        if (!LoadEveryGrid()) {
            // Memory ran short (one box): the collection stays the old file's,
            // of which the new file is a copy.
            loadedFileName_.swap(oldName);
            loadedStamp_ = oldStamp;
            modified_ = wasModified;
            return false;
        }
        format_ = outputFormat;
        keptText_.reset();
        for (auto& game : model_.GameList)
            game->SetLazyRead({.movesRead = game->MovesParsed()});
    }
    return false;
}

bool GameCollection::ExportCurrentGame(const std::string& fileName)
{
    const SGridFrame* current = CurrentGame();
    for (auto& game : model_.GameList)
        game->SetMarked(game.get() == current);
    return SaveAs(fileName, true);
}
