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


std::vector<std::unique_ptr<SGridFrame>> GameCollection::ReadGames(const std::string& text, int textFormat,
                                                                   const std::string& fileName, bool* pgnFault)
{
    std::vector<std::unique_ptr<SGridFrame>> games;
    std::size_t position = 0;
    int gameNumber = 0;
    while (position < text.size()) {
        const std::size_t start = position;
        auto game = std::make_unique<SGridFrame>(model_);
        Board board;
        game->rules.GetStartPosition(board);
        const GameReadRequest request{.game = *game, .board = board, .text = text, .cursor = position,
                                      .fileName = fileName, .gameNumber = ++gameNumber};
        const GameReadResult read = textFormat == FormatECH ? Do_FileECH(request) : Do_FilePGN(request);
        if (textFormat != FormatECH && read.error && pgnFault)
            *pgnFault = true;
        if (!read.read)
            break;
        position = read.cursor;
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
    // A file whose games cannot be read whole for want of memory stops the import;
    // the files before it stay imported.
    const ShortageWatch watch(model_.memoryShortage);
    int files = 0, gamesLoaded = 0;
    long result = -1;
    long after = anchor;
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
        const bool binary = LooksBinary(text);
        CleanGameText(text);
        const GameFileFormat kind = GetFileFormat(text);
        if (kind == FormatNone) {
            reporter.Report("CollImport()",
                            "'" + name + "'\r\n\r\nFile is not recognised as being either a PGN or ECH file");
            continue;
        }
        if (binary) {
            reporter.Report("CollImport()", NotGameTextMessage(name));
            continue;
        }
        // The games keep their order, and each file follows the one before it.
        auto games = ReadGames(text, kind == FormatECH ? FormatECH : FormatPGN, name);
        if (watch.Short()) {
            games.clear();
            model_.ReleaseEmptyBlocks();
            model_.ErrorList.Clear();
            return result;
        }
        if (games.empty()) {
            // Named like every other file that is not imported, so that none goes without a word.
            reporter.Report("CollImport()", "'" + name + "'\n\nNo games were loaded.");
            continue;
        }
        const long read = long(games.size());
        if (const long place = InsertGames(after, std::move(games)); place >= 0) {
            if (result < 0)
                result = place;
            after = place + read - 1;
            gamesLoaded += int(read);
        }
        ++files;
    }
    if (gamesLoaded > 0) {
        reporter.Report("CollImport()",
                        std::to_string(files) + " files imported.\n" + std::to_string(gamesLoaded) +
                            " games were loaded.",
                        MsgButtons::Ok, MsgIcon::Information);
    }
    OfferErrors();
    return result;
}
