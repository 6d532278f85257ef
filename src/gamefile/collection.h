#pragma once

#include "foundation/file_info.h"
#include "game/move_text.h"
#include "gamefile/backups.h"
#include "gamefile/file_format.h"
#include "notation/game_read.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <unordered_set>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class FileLauncher;
class GameModel;
class SGridFrame;

// A collection as it is saved: unchanged games are pieces of the kept text,
// written straight from it; what was written anew is in `fresh`. The pieces
// point into both, so the collection must not change while they are used;
// moving it keeps them (the new text is never held inside the string itself).
struct SavedText {
    std::vector<std::string_view> pieces;
    std::string fresh;
    std::size_t size = 0;
    int games = 0; // the games written
};

// A collection's text in one string, and how many games it holds.
struct SavedFile {
    std::string text;
    int games = 0;
};

// What the collection needs to know of the program around it.
struct CollectionSettings {
    std::filesystem::path backupFolder;    // the build's "Backup" folder under the user's data folder
    int backupFileCount = 120;
    bool pgnExtensions = false;
    std::string fileViewer;
    std::filesystem::path temporaryFolder = "/tmp";
    std::string pieceInitials = std::string(DefaultPieceInitials); // the letters of a PGN save's diagrams
};

// The open collection: the games of the model's GameList, the text of the file
// they came from with each game's slice of it, the file's name and format, and
// whether anything changed since it was loaded or saved. Loading, the lazy read
// of games, saving with backups, import and export live here; the main window
// asks the file names and redraws.
class GameCollection {
public:
    GameCollection(GameModel& model, FileLauncher& launcher);
    // The games go with the collection.
    ~GameCollection();

    // --- state ---
    GameModel& Model() { return model_; }
    std::size_t GameCount() const;
    SGridFrame* Game(std::size_t index) const;
    SGridFrame* CurrentGame() const { return Game(currentIndex_); }
    std::size_t CurrentIndex() const { return currentIndex_; }
    int GetGameNumber(const SGridFrame* game) const; // 1 for the first game, 0 for none
    // The text of the file the games were read from, which unread and unchanged
    // games are slices of; none for a new collection.
    const std::optional<std::string>& KeptText() const { return keptText_; }
    GameFileFormat Format() const { return format_; }
    FileTextForm TextForm() const { return textForm_; }
    const std::string& LoadedFileName() const { return loadedFileName_; }
    // The id of the game the file marked as its current one (-1: none).
    std::int32_t LoadedCurrentGameId() const { return loadedCurrentGameId_; }
    bool IsModified() const { return modified_; }
    // Every change of the list marks the collection here, and every change of a
    // game through the game's own marks (GameModel::gameChanged).
    void MarkModified() { modified_ = true; }
    // Whether the user asked to save under another name when a save found the
    // file changed (FileUnchangedOrOverwrite); the answer is taken once.
    bool TakeSaveUnderAnotherName() { return std::exchange(saveUnderAnotherName_, false); }

    // The configuration handed in.
    CollectionSettings settings;
    std::function<std::time_t()> clock = [] { return std::time(nullptr); };
    std::function<void(const std::string&)> addRecentFile = [](const std::string&) {};
    FileOps fileOps = FileOps::System();

    // --- loading ---
    // The open command once a name was chosen; `discardConfirmed` when the user
    // already agreed to lose the changes.
    bool Load(const std::string& fileName, bool discardConfirmed);
    // Asks before discarding changes when the collection is modified.
    bool ConfirmLoadNew();
    bool CmReLoad();
    bool ReLoad(const std::string& fileName, bool discardConfirmed = false);
    // Reads the moves of a game only its header was read of. An allocation that
    // fails in the read (std::bad_alloc, passed on) leaves it unread, as it was.
    void LoadGrid(SGridFrame& game);
    // The same for the game at a known place (1 for the first game), which its errors name.
    void LoadGrid(SGridFrame& game, int gameNumber);
    // The number of games read; nothing when memory ran short: the box that said
    // so is the only one, and every game is whole or still unread.
    std::optional<int> CmLoadUnloaded();
    // Reads the moves of every unread game; the number read, or nothing when memory
    // ran short (nothing offered then, and every game it read is unread again).
    std::optional<int> LoadEveryGrid();
    // The state of every game not read yet (NotReadBefore for the others), taken
    // before a command reads every game ...
    static constexpr std::uint8_t NotReadBefore = 0xFF;
    std::vector<std::uint8_t> UnreadStates() const;
    // ... and, should it stop, the games it read and left unchanged go back to their
    // headers, and their memory with them: the player carries on with the room there was.
    void GiveBackUnchanged(const std::vector<std::uint8_t>& unreadStates);
    // A game of its own holding an unread game's moves, for a writer: the game
    // itself stays unread, so writing a whole collection anew needs the memory
    // of one game's tree, not of all of them.
    std::unique_ptr<SGridFrame> ReadCopy(const SGridFrame& game, int gameNumber);
    // Every comment of every game goes, unread games read first; the number removed,
    // or nothing when memory ran short (one box) and nothing changed.
    std::optional<int> RemoveCommentsAllGames();
    // Makes a game current, reading its moves first when only its header was
    // read; false when there is no such game, or memory ran short in its read
    // (one box; the current game stays).
    bool SelectGame(std::size_t index);

    // --- the games of the list ---
    // A new empty game of the default rules at the place (the list's end at most); the place it took.
    // None, with one box and nothing changed, when memory for the game or its first node cannot be had.
    std::optional<std::size_t> InsertNewGame(std::size_t place);
    // One new empty game of the default variant replaces every game; no file, unmodified.
    void StartEmptyCollection();
    // Removes and frees the game at the place; refused (false) when it is the only one.
    // The game that followed it, or the new last one, becomes the current place.
    bool DeleteGame(std::size_t index);
    // Removes and frees every marked game; false when none was marked. The current
    // place becomes the first unmarked game at or after the old current one, else the
    // last unmarked one before it, else a new empty game. None when no game was marked.
    struct MarkedDeletion {
        bool currentRemoved = false; // the current game was one of them
    };
    std::optional<MarkedDeletion> DeleteMarkedGames();
    // Moves the game k places (towards the head for negative k), stopping at either end;
    // the current place follows the current game. A move marks the collection modified.
    void MoveGame(const SGridFrame* game, long k);
    // Inserts the games after the place (none: at the head) in their order; the place of
    // the first of them, or nothing when there were none.
    std::optional<long> InsertGames(std::optional<long> after, std::vector<std::unique_ptr<SGridFrame>> games);

    // --- saving ---
    // False when the file changed since it was loaded or saved and the user
    // did not agree to overwrite it (TakeSaveUnderAnotherName tells which answer).
    bool FileUnchangedOrOverwrite();
    bool CmSave();
    bool SaveAs(const std::string& fileName, bool exportMode);
    bool ExportCurrentGame(const std::string& fileName);
    // The numbers (1 for the first) of the games whose PGN text would leave
    // something out, by what it leaves out.
    struct PGNLossGames {
        std::vector<int> compositions, bookmarks, storedPositions, diagrams, primary;
        std::vector<int> tags;      // Annotator or Description
        std::vector<int> turned;    // shown turned, without the extension lines that keep it
        std::vector<int> looseText; // ECH: the games before or after which text stands that belongs to no game
    };
    // The text of the whole collection (or the marked games) in a format; the
    // readers' faults are offered. Nothing when memory ran short (one box).
    std::optional<SavedFile> Save_File(bool markedOnly, GameFileFormat outputFormat);
    // The same as pieces, without copying the unchanged games; the readers'
    // faults stay on the error list. Each unread game is read, written and freed
    // before the next; with `losses`, every game is looked at as it is written
    // (an unread one through its copy) for what its PGN text leaves out. Nothing
    // when memory ran short (one box): a game could not be read whole.
    std::optional<SavedText> SaveText(bool markedOnly, GameFileFormat outputFormat, PGNLossGames* losses = nullptr);

    // --- import and pasted games ---
    // Inserts the games of the files after the anchor (none: at the head), in
    // file order; returns the index of the game directly after the anchor, or nothing.
    std::optional<long> CollImportFileList(std::optional<long> anchor, const std::vector<std::string>& names);
    // Reads every game of a text completely (ECH for FormatECH, else PGN); the
    // readers' faults go on the model's error list.
    std::vector<std::unique_ptr<SGridFrame>> ReadGames(const std::string& text, GameFileFormat format,
                                                       const std::string& fileName);
    // The readers' faults of the last operation, when there are any, in the file viewer.
    void OfferErrors();

private:
    friend struct CollectionStandIn; // tests stand a collection up without its files

    void DiscardCollection();
    // One new empty game in place of every game, made current.
    void ReplaceEveryGame();
    // Reads the moves of the slice at the position of the kept text into the game.
    GameReadResult ReadMoves(SGridFrame& game, std::size_t position, int gameNumber);
    // A game read from the kept text goes back to its header and its state before the read.
    void UnloadGrid(SGridFrame& game, std::uint8_t state);
    bool WriteFile(const std::string& target, const SavedText& content, const std::string& backup);
    // The questions before a PGN save or export is written out (compositions
    // inside lines, bookmarks); false when the user said No.
    bool AskPGNLimits(const std::string& caption, const PGNLossGames& lost, const char* bookmarkSentence);
    // The text of a save or export; into PGN, what PGN leaves out is gathered
    // while the games are written and asked about before anything goes to disk.
    // None when the user said No: the pass's reader faults are then forgotten.
    std::optional<SavedText> SaveTextAsked(bool markedOnly, GameFileFormat outputFormat, const std::string& caption,
                                           const char* bookmarkSentence);

    GameModel& model_;
    FileLauncher& launcher_;
    std::size_t currentIndex_ = 0;
    std::optional<std::string> keptText_;
    GameFileFormat format_ = FormatNone; // ECH or PGN once loaded
    FileTextForm textForm_ = FileTextForm::Bytes; // how the loaded file wrote its characters; a save writes them so
    std::unordered_set<std::string> namesSaid_;   // the unknown names the loaded file's entries named
    std::string loadedFileName_;
    // How the file stood when it was loaded or last saved: a save that finds it
    // otherwise asks before it replaces another program's changes.
    std::optional<FileStamp> loadedStamp_;
    bool saveUnderAnotherName_ = false;
    bool modified_ = false;
    std::int32_t loadedCurrentGameId_ = -1;
};
