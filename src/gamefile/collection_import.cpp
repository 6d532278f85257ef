#include "gamefile/collection.h"

#include "foundation/file_helpers.h"
#include "foundation/load_file.h"
#include "foundation/reporter.h"
#include "game/error_list.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "gamefile/file_format.h"
#include "notation/ech_reader.h"
#include "notation/pgn_reader.h"

#include <iterator>

std::vector<std::unique_ptr<SGridFrame>> GameCollection::ReadGames(const std::string& text, int textFormat,
                                                                   const std::string& fileName)
{
    std::vector<std::unique_ptr<SGridFrame>> games;
    std::size_t position = 0;
    int gameNumber = 0;
    while (position < text.size()) {
        const std::size_t start = position;
        auto game = std::make_unique<SGridFrame>(model_);
        Board board;
        game->rules.GetStartPosition(board);
        std::int16_t readModified = 0;
        int read = 0;
        if (textFormat == FormatECH) {
            SGridFrame* marked = nullptr;
            read = Do_FileECH(*game, board, ECHReadFull, readModified, text, position, fileName, ++gameNumber, marked);
        } else {
            int error = 0;
            read = Do_FilePGN(*game, board, PGNReadFull, readModified, fileName, text, position, gameNumber, error);
        }
        if (!read)
            break;
        // Imported and pasted games have no slice of the kept text: a save writes them anew.
        game->textOffset = game->textLength = game->headerLength = 0;
        game->stateFlags = 0;
        game->movesParsed = 1;
        games.push_back(std::move(game));
        if (position <= start)
            break;
    }
    return games;
}

long GameCollection::CollImportFileList(long anchor, const std::vector<std::string>& names)
{
    Reporter& reporter = model_.reporter;
    model_.ErrorList.Clear();
    int files = 0, gamesLoaded = 0;
    long result = -1;
    long insertAt = anchor < 0 ? 0 : anchor + 1;
    for (const std::string& name : names) {
        if (name.empty())
            continue;
        if (!FileExists(name)) {
            reporter.Report("FrameWin::CollImportFileList ()", "'" + name + "'\n\nThe system cannot find the file.");
            continue;
        }
        std::string text;
        std::size_t count = 0;
        if (!Load_File(text, count, std::filesystem::path(name), reporter))
            continue;
        CleanGameText(text);
        const int kind = GetFileFormat(text);
        if (kind == FormatNone) {
            reporter.Report("CollImport()",
                            "'" + name + "'\r\n\r\nFile is not recognised as being either a PGN or ECH file");
            continue;
        }
        // The games keep their order, and each file follows the one before it.
        auto games = ReadGames(text, kind == FormatECH ? FormatECH : FormatPGN, name);
        if (!games.empty()) {
            // In one piece: one insertion per game would move the rest of a large list every time.
            model_.GameList.insert(model_.GameList.begin() + insertAt, std::make_move_iterator(games.begin()),
                                   std::make_move_iterator(games.end()));
            if (result < 0)
                result = insertAt;
            insertAt += long(games.size());
            gamesLoaded += int(games.size());
        }
        ++files;
    }
    if (gamesLoaded > 0) {
        modified = true;
        if (anchor < 0 || currentIndex > std::size_t(anchor))
            currentIndex += std::size_t(gamesLoaded); // the current game moved down with the insertion
        reporter.Report("CollImport()",
                        std::to_string(files) + " files imported.\n" + std::to_string(gamesLoaded) +
                            " games were loaded.",
                        MsgButtons::Ok, MsgIcon::Information);
    }
    OfferErrors();
    return result;
}
