#include "gamefile/collection.h"

#include "foundation/file_helpers.h"
#include "foundation/reporter.h"
#include "game/error_list.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "gamefile/file_format.h"
#include "notation/ech_writer.h"
#include "notation/pgn_writer.h"

#include <cctype>
#include <cstdio>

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
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

} // namespace

bool GameCollection::CheckIrregularMoves(bool markedOnly, int& bookmarks) const
{
    bookmarks = 0;
    for (const auto& game : model_.GameList) {
        if (markedOnly && !game->IsMarked())
            continue;
        int seen = 0;
        const bool irregular = HasIrregularMoves(*game, game->root, true, seen);
        bookmarks |= seen;
        if (irregular)
            return true;
    }
    return false;
}

std::string GameCollection::Save_File(bool markedOnly, int& games, int outputFormat)
{
    std::string out;
    out.reserve(keptText.size() + (1u << 19));
    model_.ErrorList.Clear();
    games = 0;
    const SGridFrame* current = CurrentGame();
    const std::size_t last = model_.GameList.size();
    for (std::size_t i = 0; i < last; ++i) {
        SGridFrame& game = *model_.GameList[i];
        if (markedOnly && !game.IsMarked())
            continue;
        const bool isCurrent = &game == current;
        const bool copy = hasKeptText && format == outputFormat && game.textLength != 0 &&
                          (game.stateFlags == StateUnchanged || game.stateFlags == (StateUnchanged | StateTagsChanged)) &&
                          game.textOffset + game.textLength <= keptText.size();
        if (copy) {
            bool newHeader = game.stateFlags == (StateUnchanged | StateTagsChanged);
            // The XS mark moves with the current game.
            if (outputFormat == FormatECH && game.stateFlags == StateUnchanged)
                newHeader = (LoadedCurrentGameId == game.id) != isCurrent;
            const std::size_t header = std::min(game.headerLength, game.textLength);
            if (newHeader) {
                if (outputFormat == FormatECH)
                    WriteECHHeader(game, out, isCurrent);
                else
                    WritePGNHeader(game, out, false);
                out.append(keptText, game.textOffset + header, game.textLength - header);
            } else {
                out.append(keptText, game.textOffset, game.textLength);
            }
            if (outputFormat == FormatECH && i + 1 < last)
                out += "\r\n\r\n";
        } else {
            if (hasKeptText && !game.movesParsed)
                LoadGrid(game);
            if (outputFormat == FormatECH)
                WriteECH(game, out, isCurrent);
            else
                WritePGN(game, out, SaveOptions(settings.pgnExtensions));
        }
        ++games;
    }
    OfferErrors();
    return out;
}

bool GameCollection::WriteFile(const std::string& target, const std::string& content, const std::string& backup)
{
    return ReplaceFileSafely(target, content, backup, model_.reporter, fileOps);
}

bool GameCollection::CmSave()
{
    Reporter& reporter = model_.reporter;
    if (loadedFileName.empty())
        return false; // the main window asks for a name and calls SaveAs
    if (IsReadOnly(loadedFileName)) {
        reporter.Report("CmSave(): IsWriteProtected()",
                        "'" + loadedFileName + "'\n\nUnable to replace file.  File is marked as being write protected");
        return false;
    }
    if (format == FormatPGN) {
        int bookmarks = 0;
        if (CheckIrregularMoves(false, bookmarks)) {
            std::string question =
                "Warning.\r\n\r\nIrregular moves or internal compositions have been detected in the game(s) marked "
                "for saving or export.  Such moves cannot be stored using the PGN format.  The lines of play in the "
                "stored PGN file may be truncated at these moves.";
            if (bookmarks)
                question += "\r\n\r\nAlso, bookmarks cannot be stored using the standard PGN format";
            question += "\r\n\r\nDo you wish to continue?";
            if (reporter.Report("CmSave()", question, MsgButtons::YesNo, MsgIcon::Warning) != MsgAnswer::Yes)
                return false;
        } else if (bookmarks && !settings.pgnExtensions &&
                   reporter.Report("CmSave()",
                                   "Warning.\r\n\r\nBookmarks cannot be stored using the PGN format.\r\n\r\nDo you "
                                   "wish to continue?",
                                   MsgButtons::YesNo, MsgIcon::Warning) != MsgAnswer::Yes) {
            return false;
        }
    }
    const std::string word = LowerExtension(loadedFileName, false) == "ech" ? "ech" : "pgn";

    int games = 0;
    const std::string content = Save_File(false, games, format);

    // A file deleted or moved since loading is simply written again, without a backup.
    std::string backup;
    if (FileExists(loadedFileName)) {
        backup = GetBackupName(settings.backupFolder, loadedFileName, word, clock(), reporter);
        if (backup.empty())
            return false;
    }
    addRecentFile(loadedFileName);
    if (!WriteFile(loadedFileName, content, backup))
        return false;
    BackupDelete(settings.backupFolder, settings.backupFileCount, reporter);

    char message[96];
    if (games < 2)
        std::snprintf(message, sizeof message, "\r\n\r\nFile saved\r\n\r\n( %zu  bytes )", content.size());
    else
        std::snprintf(message, sizeof message, "\r\n\r\nFile saved\r\n%d games stored in collection\r\n\r\n( %zu  bytes )",
                      games, content.size());
    reporter.Report("CmSave()", "'" + loadedFileName + "'" + message, MsgButtons::Ok, MsgIcon::Information);
    modified = false;
    return true;
}

bool GameCollection::SaveAs(const std::string& fileName, bool exportMode)
{
    Reporter& reporter = model_.reporter;
    const int outputFormat = LowerExtension(fileName, true) == "ech" ? FormatECH : FormatPGN;
    if (exportMode && !loadedFileName.empty() && std::filesystem::exists(fileName) &&
        std::filesystem::equivalent(fileName, loadedFileName)) {
        reporter.Report("SaveAs()", "'" + fileName +
                                        "'\r\n\r\nThis is the file of the open collection.\r\nExport the games to "
                                        "another file.");
        return false;
    }
    if (outputFormat == FormatPGN) {
        int bookmarks = 0;
        if (CheckIrregularMoves(exportMode, bookmarks)) {
            std::string question =
                "Warning.\r\n\r\nIrregular moves or internal compositions have been detected in the game(s) marked "
                "for saving or export.  Such moves cannot be stored using the PGN format.  The lines of play in the "
                "stored PGN file may be truncated at these moves.";
            if (bookmarks)
                question += "\r\n\r\nAlso, bookmarks cannot be stored using the standard PGN format.";
            question += "\r\n\r\nDo you wish to continue?";
            if (reporter.Report("SaveAs()", question, MsgButtons::YesNo, MsgIcon::Warning) != MsgAnswer::Yes)
                return false;
        } else if (bookmarks && !settings.pgnExtensions &&
                   reporter.Report("SaveAs()",
                                   "Warning.\r\n\r\nBookmarks cannot be stored using the PGN format.\r\n\r\nDo you "
                                   "wish to continue?",
                                   MsgButtons::YesNo, MsgIcon::Warning) != MsgAnswer::Yes) {
            return false;
        }
    }
    int games = 0;
    const std::string content = Save_File(exportMode, games, outputFormat);
    // Written through a temporary file too, so a failed write never destroys the chosen file.
    if (!WriteFile(fileName, content, ""))
        return false;

    char message[96];
    if (games < 2)
        std::snprintf(message, sizeof message, "' saved\r\n\r\n( %zu  bytes )", content.size());
    else
        std::snprintf(message, sizeof message, "' saved\r\n\r\n%d games stored in collection\r\n\r\n( %zu  bytes )",
                      games, content.size());
    reporter.Report("SaveAs()", "File '" + fileName + message, MsgButtons::Ok, MsgIcon::Information);
    addRecentFile(fileName);
    if (exportMode)
        return true;

    loadedFileName = fileName;
    modified = false;
    if (outputFormat != format)
        ReLoad(fileName, true);
    return true;
}

bool GameCollection::ExportCurrentGame(const std::string& fileName)
{
    const SGridFrame* current = CurrentGame();
    for (auto& game : model_.GameList)
        game->SetMarked(game.get() == current);
    return SaveAs(fileName, true);
}
