#include "gamefile/game_split.h"

#include "foundation/blank_space.h"
#include "game/error_list.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "notation/ech_game_start.h"
#include "notation/ech_reader.h"
#include "notation/pgn_reader.h"
#include "notation/pgn_scanner.h"
#include "rules/variants.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace {

// The NUL bytes in a game's text, which a damaged disk leaves: read as blank
// space, and named once for the game.
void NameZeroBytes(GameModel& model, const std::string& text, std::size_t start, std::size_t end, int number,
                   GameFileFormat format, const std::string& fileName)
{
    const std::string_view slice = std::string_view(text).substr(start, end - start);
    const std::size_t first = slice.find('\0');
    if (first == std::string_view::npos)
        return;
    const std::size_t count = std::size_t(std::count(slice.begin(), slice.end(), '\0'));
    model.ErrorList.Add({.kind = ReadFaultKind::ZeroBytes,
                         .reader = format == FormatECH ? ReadFaultReader::ECH : ReadFaultReader::PGN,
                         .game = number,
                         .line = model.lineCounter.At(text, start + first),
                         .file = fileName,
                         .subject = std::to_string(count),
                         .extract = ErrorExtract(text, start, start + first)});
}

// Text from `from` after an ECH game that belongs to no game (a stray ')' ended
// the game early; a note; a remark in brackets): said once, here, and kept with
// the game before it when the text stays the collection's. Returns where the
// next game begins, or the end.
std::size_t TakeLooseText(GameModel& model, const std::string& text, std::size_t from, SGridFrame& before,
                          int beforeNumber, const std::string& fileName, bool kept)
{
    const std::size_t next = std::min(ECHNextGameAfterLooseText(text, from), text.size());
    const std::size_t end = std::max(BeforeBlankSpace(text, next), from);
    if (kept) {
        SLazyRead lazy = before.LazyRead();
        lazy.looseTextEnd = end;
        before.SetLazyRead(lazy);
    }
    model.ErrorList.Add({.kind = ReadFaultKind::LooseText, .reader = ReadFaultReader::ECH,
                         .kept = kept ? ReadFaultKept::AsText : ReadFaultKept::LeftOut, .game = beforeNumber,
                         .line = model.lineCounter.At(text, from), .file = fileName,
                         .extract = ErrorExtract(text, from, from)});
    return next;
}

// Text before the first ECH game that belongs to no game: said once, here, and
// kept before the game when the text stays the collection's. Returns where the
// game begins, `from` when no bracket in the text opens a game.
std::size_t TakeLeadingText(GameModel& model, const std::string& text, std::size_t from, std::size_t& keptLength,
                            const std::string& fileName, bool kept)
{
    const std::size_t first = ECHFirstGameStart(text, from);
    if (first == std::string::npos)
        return from;
    if (kept)
        keptLength = first;
    model.ErrorList.Add({.kind = ReadFaultKind::LeadingText,
                         .reader = ReadFaultReader::ECH,
                         .kept = kept ? ReadFaultKept::AsText : ReadFaultKept::LeftOut,
                         .game = 1,
                         .line = model.lineCounter.At(text, from),
                         .file = fileName,
                         .extract = ErrorExtract(text, from, from)});
    return first;
}

// Text before the first PGN game that holds no game (a note, a '%' line, a
// comment): said once, here; a save keeps it before the first game when the
// text stays the collection's. Returns where the game begins, `from` when the
// text begins with a game or holds no other.
std::size_t TakePGNLeadingText(GameModel& model, const std::string& text, std::size_t from, const std::string& fileName,
                               bool kept)
{
    const std::optional<std::size_t> first = PgnTextBeforeFirstGame(text, from);
    if (!first)
        return from;
    model.ErrorList.Add({.kind = ReadFaultKind::LeadingText,
                         .reader = ReadFaultReader::PGN,
                         .kept = kept ? ReadFaultKept::AsText : ReadFaultKept::LeftOut,
                         .game = 1,
                         .line = model.lineCounter.At(text, from),
                         .file = fileName,
                         .extract = ErrorExtract(text, from, from)});
    return *first;
}
} // namespace

GameReadResult ReadGame(GameFileFormat format, const GameReadRequest& request)
{
    return format == FormatECH ? Do_FileECH(request) : Do_FilePGN(request);
}

SplitGames SplitIntoGames(GameModel& model, const std::string& text, GameFileFormat format, const std::string& fileName,
                          GameSplit split, std::unordered_set<std::string>* namesSaid)
{
    SplitGames result;
    const bool lazy = split == GameSplit::Lazy;
    Board board;
    std::size_t position = 0;
    // The branches counted from a bracket after a game balance up to here: no stray ')' cut them off.
    std::size_t balancedTo = 0;
    std::unordered_set<std::string> saidHere;
    std::unordered_set<std::string>& said = namesSaid ? *namesSaid : saidHere;
    std::size_t gameGap = 0; // where the text after the last game read begins
    const bool zeroBytes = text.find('\0') != std::string::npos; // most texts hold none: no search game by game
    for (;;) {
        // Blank space of every kind stands between games (files joined with `cat` hold a mark at every join).
        position = PastBlankSpace(text, position);
        const bool ech = format == FormatECH && position < text.size();
        if (ech && !result.games.empty() &&
            (text[position] != '(' || ECHRemarkAt(text, position) ||
             (position >= balancedTo && ECHBranchesCutOff(text, position, &balancedTo)))) {
            position =
                TakeLooseText(model, text, position, *result.games.back(), int(result.games.size()), fileName, lazy);
        }
        std::size_t leadingText = 0;
        if (ech && result.games.empty() && (text[position] != '(' || ECHRemarkAt(text, position)))
            position = TakeLeadingText(model, text, position, leadingText, fileName, lazy);
        if (format != FormatECH && result.games.empty() && position < text.size())
            position = TakePGNLeadingText(model, text, position, fileName, lazy);
        if (position >= text.size())
            break;
        const std::size_t start = position;
        const int number = int(result.games.size()) + 1;
        const bool full = !lazy || result.games.empty();
        auto game = std::make_unique<SGridFrame>(model);
        // Its first node could not be had (the pool has said so): nothing is read into it.
        if (!game->Root())
            throw std::bad_alloc();
        // A header-only read leaves the moves for later; a reader that reads them anyway (XS) says so.
        game->SetLazyRead({.movesRead = full});
        game->Rules().GetStartPosition(board);
        const GameReadRequest request{.game = *game, .board = board,
                                      .mode = full ? GameReadFull : GameReadHeaderOnly, .text = text,
                                      .cursor = position, .fileName = fileName, .gameNumber = number};
        const GameReadResult read = ReadGame(format, request);
        if (read.marked)
            result.marked = read.marked;
        if (!read.read) {
            // The rest of the text cannot be read as games: said here, before a save would drop it.
            // A text without any game is the caller's to report.
            if (result.games.empty())
                break;
            model.ErrorList.Add({.kind = ReadFaultKind::NoFurtherGame, .kept = ReadFaultKept::NoMoreGames,
                                 .game = number, .offset = start, .file = fileName});
            break;
        }
        position = read.cursor;
        if (position <= start)
            position = start + 1; // never read the same place twice
        // The blank space between two games is counted with the game before it.
        if (zeroBytes && number > 1)
            NameZeroBytes(model, text, gameGap, start, number - 1, format, fileName);
        if (zeroBytes)
            NameZeroBytes(model, text, number > 1 ? start : 0, position, number, format, fileName);
        gameGap = position;
        NameUnknownNames(model, text, fileName, *game, number, read, format, said);
        if (lazy) {
            SLazyRead lazy = game->LazyRead();
            lazy.textOffset = start;
            lazy.textLength = position - start;
            lazy.leadingTextLength = leadingText;
            game->SetLazyRead(lazy);
            game->MarkUnchanged();
        } else {
            // Read whole and kept with no slice of the text.
            game->SetLazyRead({.looseTextEnd = game->LazyRead().looseTextEnd});
            game->ClearState();
        }
        result.games.push_back(std::move(game));
    }
    if (zeroBytes && !result.games.empty())
        NameZeroBytes(model, text, gameGap, text.size(), int(result.games.size()), format, fileName);
    return result;
}

void NameBinaryTail(GameModel& model, const std::string& text, const GameFileText& read, int gamesBefore,
                    const std::string& fileName)
{
    if (read.binaryTailLength == 0)
        return;
    model.ErrorList.Add({.kind = ReadFaultKind::BinaryTail,
                         .reader = read.kind == FormatECH ? ReadFaultReader::ECH : ReadFaultReader::PGN,
                         .kept = ReadFaultKept::LeftOut,
                         .game = gamesBefore,
                         .line = model.lineCounter.At(text, text.size()),
                         .offset = read.binaryTailLength,
                         .file = fileName,
                         .extract = ErrorExtract(text, 0, text.size())});
}

void NameUnknownNames(GameModel& model, const std::string& text, const std::string& fileName, const SGridFrame& game,
                      int number, const GameReadResult& read, GameFileFormat format, std::unordered_set<std::string>& said)
{
    const ReadFaultReader reader = format == FormatECH ? ReadFaultReader::ECH : ReadFaultReader::PGN;
    auto report = [&](ReadFaultKind kind, std::string_view name, std::string value, std::size_t at) {
        constexpr std::size_t MaxShown = 60;
        std::string subject(name.substr(0, MaxShown));
        if (!said.insert(std::to_string(int(kind)) + ":" + subject).second)
            return;
        model.ErrorList.Add({.kind = kind,
                             .reader = reader,
                             .game = number,
                             .line = model.lineCounter.At(text, at),
                             .file = fileName,
                             .subject = std::move(subject),
                             .value = std::move(value)});
    };
    for (const auto& [name, at] : read.unknownNames)
        report(ReadFaultKind::UnknownProperty, name, {}, at);
    if (!read.unknownVariant.empty()) {
        std::string readAs;
        game.Rules().GetVariantTagName(readAs);
        report(ReadFaultKind::UnknownVariant, read.unknownVariant, readAs, read.unknownVariantAt);
    }
}
