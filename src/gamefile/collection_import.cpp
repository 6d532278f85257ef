#include "gamefile/collection.h"

#include "foundation/file_helpers.h"
#include "foundation/reporter.h"
#include "game/error_list.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "gamefile/file_format.h"
#include "gamefile/game_split.h"


std::vector<std::unique_ptr<SGridFrame>> GameCollection::ReadGames(const std::string& text, GameFileFormat format,
                                                                   const std::string& fileName)
{
    const GameModel::QuietChanges reading(model_);
    std::vector<std::unique_ptr<SGridFrame>> games =
        std::move(SplitIntoGames(model_, text, format, fileName, GameSplit::Whole).games);
    // The reader's faults are offered now; no file of the collection ever held
    // this text, so no later save has anything of it to report again.
    for (const auto& game : games)
        game->ClearUnplacedText();
    return games;
}

std::optional<long> GameCollection::CollImportFileList(std::optional<long> anchor,
                                                       const std::vector<std::string>& names)
{
    Reporter& reporter = model_.reporter;
    model_.ErrorList.Clear();
    // A file whose games cannot be read whole for want of memory stops the import;
    // the files before it stay imported.
    const ShortageWatch watch(model_.memoryShortage, reporter);
    int files = 0, gamesLoaded = 0;
    std::optional<long> result;
    std::optional<long> after = anchor;
    for (const std::string& name : names) {
        if (name.empty())
            continue;
        if (!FileExists(name)) {
            reporter.Report("FrameWin::CollImportFileList ()", "'" + name + "'\n\nThe system cannot find the file.");
            continue;
        }
        std::string text;
        const GameFileText file = ReadGameFile(text, name, "CollImport()", reporter);
        const GameFileFormat kind = file.kind;
        if (kind == FormatNone)
            continue;
        // The games keep their order, and each file follows the one before it.
        std::vector<std::unique_ptr<SGridFrame>> games;
        if (!watch.Run([&] {
                games = ReadGames(text, kind == FormatECH ? FormatECH : FormatPGN, name);
                NameBinaryTail(model_, text, file, int(games.size()), name);
            })) {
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
        if (const std::optional<long> place = InsertGames(after, std::move(games))) {
            if (!result)
                result = place;
            after = *place + read - 1;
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
