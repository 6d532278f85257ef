#include "gamefile/collection.h"

#include "foundation/build_identity.h"
#include "foundation/file_launcher.h"
#include "foundation/reporter.h"
#include "game/error_list.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "gamefile/file_format.h"
#include "gamefile/game_split.h"

GameCollection::GameCollection(GameModel& model, FileLauncher& launcher) : model_(model), launcher_(launcher)
{
    if (model_.GameList.empty())
        model_.GameList.push_back(std::make_unique<SGridFrame>(model_));
    model_.gameChanged = [this] { MarkModified(); };
}

GameCollection::~GameCollection()
{
    model_.gameChanged = nullptr;
    model_.GameList.clear();
}

std::size_t GameCollection::GameCount() const { return model_.GameList.size(); }

SGridFrame* GameCollection::Game(std::size_t index) const
{
    return index < model_.GameList.size() ? model_.GameList[index].get() : nullptr;
}

int GameCollection::GetGameNumber(const SGridFrame* game) const
{
    for (std::size_t i = 0; i < model_.GameList.size(); ++i)
        if (model_.GameList[i].get() == game)
            return int(i + 1);
    return 0;
}

void GameCollection::OfferErrors()
{
    if (!model_.ErrorList.Empty())
        model_.ErrorList.Display(model_.reporter, launcher_, BuildName, settings.fileViewer, settings.temporaryFolder);
}

bool GameCollection::ConfirmLoadNew()
{
    return !modified_ ||
           model_.reporter.Report("Load()", "Unsaved changes will be lost.\r\nDo you wish to load a new game file?",
                                  MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes;
}

bool GameCollection::Load(const std::string& fileName, bool discardConfirmed)
{
    if (fileName.empty()) {
        model_.reporter.Report("Load()", "Unable to Load - No filename");
        return false;
    }
    if (keptText_ && !loadedFileName_.empty() && loadedFileName_ == fileName &&
        model_.reporter.Report("Load()",
                               "The file '" + fileName + "' is currently loaded\n\nDo you wish to reload from disk?",
                               MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
        return false;
    return ReLoad(fileName, discardConfirmed);
}

bool GameCollection::CmReLoad()
{
    if (!modified_ && model_.reporter.Report("CmReLoad()", "No changes have been detected.\n\nDo you wish to reload?",
                                            MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
        return false;
    return ReLoad(loadedFileName_);
}

void GameCollection::DiscardCollection()
{
    // A placeholder keeps one game current until the next games come.
    ReplaceEveryGame();
    // No game points into the old text any more: it goes before the next one is kept.
    keptText_.reset();
    loadedCurrentGameId_ = -1;
    modified_ = false;
}

bool GameCollection::ReLoad(const std::string& fileName, bool discardConfirmed)
{
    Reporter& reporter = model_.reporter;
    if (fileName.empty()) {
        reporter.Report("ReLoad()", "Unable to proceed - No filename");
        return false;
    }
    if (modified_ && !discardConfirmed &&
        reporter.Report("ReLoad()", "Unsaved changes will be lost.\r\nDo you wish to load the file?",
                        MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
        return false;

    std::string text;
    // Taken before the read: a change while reading makes the next save ask, never the reverse.
    const std::optional<FileStamp> stamp = StampOf(fileName);
    const GameFileText read = ReadGameFile(text, fileName, "ReLoad()", reporter);
    const GameFileFormat kind = read.kind;
    if (kind == FormatNone)
        return false;
    // What a killed save of this file left goes once it is opened again; a running save holds its own.
    RemoveSaveLeftovers(fileName, settings.backupFolder);

    const GameFileFormat textFormat = kind == FormatECH ? FormatECH : FormatPGN;
    // The new games are read before the old ones go: when memory runs short
    // (one box), the collection stays as it was.
    model_.ErrorList.Clear();
    SplitGames split;
    std::unordered_set<std::string> namesSaid;
    {
        const ShortageWatch watch(model_.memoryShortage, reporter);
        const GameModel::QuietChanges reading(model_);
        if (!watch.Run([&] {
                namesSaid.clear();
                split = SplitIntoGames(model_, text, textFormat, fileName, GameSplit::Lazy, &namesSaid);
                NameBinaryTail(model_, text, read, int(split.games.size()), fileName);
            })) {
            split.games.clear();
            model_.ReleaseEmptyBlocks();
            model_.ErrorList.Clear();
            return false;
        }
    }
    OfferErrors();
    std::string name = fileName;
    namesSaid_ = std::move(namesSaid);
    format_ = textFormat;
    textForm_ = read.form;
    // The faults of the new text stay listed.
    DiscardCollection();
    std::vector<std::unique_ptr<SGridFrame>>& games = split.games;
    SGridFrame* const markedCurrent = split.marked;

    keptText_ = std::move(text);

    bool loaded = false;
    if (games.empty()) {
        reporter.Report("FrameWin::ReLoad()", "'" + fileName + "'\n\nNo games were loaded.");
        loadedFileName_.clear();
        loadedStamp_.reset();
    } else {
        model_.GameList.clear();
        model_.ReleaseEmptyBlocks();
        model_.GameList = std::move(games);
        currentIndex_ = 0;
        if (markedCurrent) {
            if (const int number = GetGameNumber(markedCurrent)) {
                loadedCurrentGameId_ = markedCurrent->Id();
                currentIndex_ = std::size_t(number - 1);
            }
        }
        loadedFileName_.swap(name);
        loadedStamp_ = stamp;
        loaded = true;
    }
    modified_ = false;
    if (loaded)
        addRecentFile(fileName);
    return loaded;
}

void GameCollection::LoadGrid(SGridFrame& game) { LoadGrid(game, GetGameNumber(&game)); }

void GameCollection::LoadGrid(SGridFrame& game, int number)
{
    if (!keptText_ || game.MovesParsed())
        return;
    const std::uint8_t state = game.StateFlags();
    try {
        const GameReadResult read = ReadMoves(game, game.LazyRead().textOffset, number);
        // The names the header read did not reach are said now, each once for the file.
        NameUnknownNames(model_, *keptText_, loadedFileName_, game, number, read, format_, namesSaid_);
    } catch (...) {
        // A read that an allocation stopped leaves the game unread, as it was.
        game.ForgetMoves();
        game.RestoreState(state);
        throw;
    }
    SLazyRead lazy = game.LazyRead();
    lazy.movesRead = true;
    game.SetLazyRead(lazy);
    game.MarkMovesAsRead();
}

std::unique_ptr<SGridFrame> GameCollection::ReadCopy(const SGridFrame& game, int number)
{
    auto copy = std::make_unique<SGridFrame>(model_);
    if (!copy->Root())
        return copy; // no memory for it: the caller stops at the shortage
    copy->CopyRulesFrom(game);
    copy->SetReadTags(game.Tags());
    copy->SetShownReversed(game.ShownReversed());
    const SLazyRead read = game.LazyRead();
    copy->SetLazyRead({.textOffset = read.textOffset, .textLength = read.textLength, .movesRead = false});
    ReadMoves(*copy, read.textOffset, number);
    // Its header is the game's, whose tags may have been edited since the read.
    copy->SetReadTags(game.Tags());
    copy->SetLazyRead({.textOffset = read.textOffset, .textLength = read.textLength,
                       .headerLength = read.headerLength});
    copy->RestoreState(game.StateFlags());
    return copy;
}

GameReadResult GameCollection::ReadMoves(SGridFrame& game, std::size_t position, int number)
{
    // A board of its own for the reader: reading other games for a save or
    // an export leaves the current game as it stands.
    Board board;
    game.Rules().GetStartPosition(board);
    static const std::string none;
    const GameModel::QuietChanges reading(model_);
    return ReadGame(format_, {.game = game, .board = board, .mode = GameReadMovesOnly, .text = keptText_ ? *keptText_ : none,
                              .cursor = position, .gameNumber = number});
}

std::optional<int> GameCollection::LoadEveryGrid()
{
    const ShortageWatch watch(model_.memoryShortage, model_.reporter);
    std::vector<std::uint8_t> before;
    if (!watch.Run([&] { before = UnreadStates(); }))
        return std::nullopt;
    int count = 0;
    // By place: looking each game up in the list would make this quadratic.
    for (std::size_t i = 0; i < model_.GameList.size(); ++i) {
        SGridFrame& game = *model_.GameList[i];
        if (game.MovesParsed())
            continue;
        if (!watch.Run([&] { LoadGrid(game, int(i + 1)); })) {
            GiveBackUnchanged(before);
            model_.ErrorList.Clear();
            return std::nullopt;
        }
        ++count;
    }
    return count;
}

std::vector<std::uint8_t> GameCollection::UnreadStates() const
{
    std::vector<std::uint8_t> states(model_.GameList.size(), NotReadBefore);
    for (std::size_t i = 0; i < states.size(); ++i)
        if (!model_.GameList[i]->MovesParsed())
            states[i] = model_.GameList[i]->StateFlags();
    return states;
}

void GameCollection::GiveBackUnchanged(const std::vector<std::uint8_t>& unreadStates)
{
    for (std::size_t i = 0; i < unreadStates.size() && i < model_.GameList.size(); ++i) {
        SGridFrame& game = *model_.GameList[i];
        // A game changed since its read keeps its moves (and the change).
        if (unreadStates[i] != NotReadBefore && game.MovesParsed() && !game.IsTreeChanged())
            UnloadGrid(game, unreadStates[i]);
    }
    model_.ReleaseEmptyBlocks();
}

void GameCollection::UnloadGrid(SGridFrame& game, std::uint8_t state)
{
    game.ForgetMoves();
    game.RestoreState(state);
    SLazyRead lazy = game.LazyRead();
    lazy.movesRead = false;
    game.SetLazyRead(lazy);
}

std::optional<int> GameCollection::CmLoadUnloaded()
{
    model_.ErrorList.Clear();
    const std::optional<int> count = LoadEveryGrid();
    if (!count)
        return std::nullopt;
    OfferErrors();
    model_.reporter.Report("FrameWin::CmLoadUnloaded()", std::to_string(*count) + " grids loaded", MsgButtons::Ok,
                           MsgIcon::Information);
    return count;
}

bool GameCollection::SelectGame(std::size_t index)
{
    SGridFrame* game = Game(index);
    if (!game)
        return false;
    if (!game->MovesParsed()) {
        model_.ErrorList.Clear();
        const ShortageWatch watch(model_.memoryShortage, model_.reporter);
        if (!watch.Run([&] { LoadGrid(*game, int(index + 1)); })) {
            // Memory ran short (one box): the game stays unread, and the current game stays.
            game->ForgetMoves();
            model_.ReleaseEmptyBlocks();
            model_.ErrorList.Clear();
            return false;
        }
        OfferErrors();
    }
    currentIndex_ = index;
    return true;
}
