#include "gamefile/game_split.h"

#include "game/error_list.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "notation/ech_reader.h"
#include "notation/pgn_reader.h"

namespace {

bool BetweenGames(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

GameReadResult ReadGame(GameFileFormat format, const GameReadRequest& request)
{
    return format == FormatECH ? Do_FileECH(request) : Do_FilePGN(request);
}

SplitGames SplitIntoGames(GameModel& model, const std::string& text, GameFileFormat format,
                          const std::string& fileName, GameSplit split)
{
    SplitGames result;
    const bool lazy = split == GameSplit::Lazy;
    Board board;
    std::size_t position = 0;
    for (;;) {
        while (position < text.size() && BetweenGames(text[position]))
            ++position;
        if (position >= text.size())
            break;
        const std::size_t start = position;
        const int number = int(result.games.size()) + 1;
        const bool full = !lazy || result.games.empty();
        auto game = std::make_unique<SGridFrame>(model);
        // A header-only read leaves the moves for later; a reader that reads them anyway (XS) says so.
        game->movesParsed = full ? 1 : 0;
        game->rules.GetStartPosition(board);
        const GameReadRequest request{.game = *game, .board = board,
                                      .mode = full ? GameReadFull : GameReadHeaderOnly, .text = text,
                                      .cursor = position, .fileName = fileName, .gameNumber = number};
        const GameReadResult read = ReadGame(format, request);
        result.fault = result.fault || read.error;
        if (read.marked)
            result.marked = read.marked;
        if (!read.read) {
            // The rest of the text cannot be read as games: said here, before a save would drop it.
            // A text without any game is the caller's to report.
            if (result.games.empty())
                break;
            model.ErrorList.Add({.kind = ReadFaultKind::NoFurtherGame, .kept = ReadFaultKept::NoMoreGames,
                                 .game = number, .offset = start, .file = fileName});
            result.fault = true;
            break;
        }
        position = read.cursor;
        if (position <= start)
            position = start + 1; // never read the same place twice
        if (lazy) {
            game->textOffset = start;
            game->textLength = position - start;
            game->stateFlags = StateUnchanged;
        } else {
            game->textOffset = game->textLength = game->headerLength = 0;
            game->stateFlags = 0;
            game->movesParsed = 1;
        }
        result.games.push_back(std::move(game));
    }
    return result;
}
