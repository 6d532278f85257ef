#include "gamefile/collection.h"

#include "foundation/memory_pool.h"
#include "game/game_model.h"
#include "game/grid_frame.h"

#include <algorithm>
#include <iterator>

std::optional<std::size_t> GameCollection::InsertNewGame(std::size_t place)
{
    auto& list = model_.GameList;
    place = std::min(place, list.size());
    const ShortageWatch watch(model_.memoryShortage, model_.reporter);
    std::unique_ptr<SGridFrame> game;
    // A game whose first node the pool refused (it showed the box) could never be entered into.
    const bool made = watch.Run([&] { game = std::make_unique<SGridFrame>(model_); }) && game->Root();
    if (!made || !watch.Run([&] { list.insert(list.begin() + long(place), std::move(game)); }))
        return std::nullopt;
    if (place <= currentIndex_ && list.size() > 1)
        ++currentIndex_; // the current game moved down with the insertion
    modified_ = true;
    return place;
}

void GameCollection::ReplaceEveryGame()
{
    auto& list = model_.GameList;
    // The old games go first and the new one is made of what they leave: its record
    // from their freed records and its first node from their freed slots, so a pool
    // that can have no new block still gives it one. The list keeps its room.
    list.clear();
    model_.RecountPools();
    list.push_back(std::make_unique<SGridFrame>(model_));
    currentIndex_ = 0;
    model_.ReleaseEmptyBlocks();
}

void GameCollection::StartEmptyCollection()
{
    ReplaceEveryGame();
    // Nothing refers to the old file's text any more.
    keptText_.reset();
    textForm_ = FileTextForm::Bytes;
    loadedCurrentGameId_ = -1;
    loadedFileName_.clear();
    loadedStamp_.reset();
    modified_ = false;
}

bool GameCollection::DeleteGame(std::size_t index)
{
    auto& list = model_.GameList;
    if (list.size() < 2 || index >= list.size())
        return false;
    list.erase(list.begin() + long(index));
    if (currentIndex_ > index || currentIndex_ >= list.size())
        currentIndex_ = currentIndex_ > index ? currentIndex_ - 1 : list.size() - 1;
    model_.ReleaseEmptyBlocks();
    modified_ = true;
    return true;
}

std::optional<GameCollection::MarkedDeletion> GameCollection::DeleteMarkedGames()
{
    auto& list = model_.GameList;
    if (std::none_of(list.begin(), list.end(), [](const auto& game) { return game->IsMarked(); }))
        return std::nullopt;
    const std::size_t oldCurrent = std::min(currentIndex_, list.size() - 1);
    // The game to stay current, by the old order: the current one or the first unmarked one after it, else the
    // last unmarked one before it.
    SGridFrame* keep = nullptr;
    for (std::size_t i = oldCurrent; i < list.size() && !keep; ++i)
        if (!list[i]->IsMarked())
            keep = list[i].get();
    for (std::size_t i = oldCurrent; i-- > 0 && !keep;)
        if (!list[i]->IsMarked())
            keep = list[i].get();
    const bool currentRemoved = list[oldCurrent]->IsMarked();
    // One pass: removing the games one by one would move the rest of a large list every time.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& game) { return game->IsMarked(); }),
               list.end());
    if (list.empty())
        ReplaceEveryGame();
    const int number = keep ? GetGameNumber(keep) : 1;
    currentIndex_ = std::size_t(number - 1);
    model_.ReleaseEmptyBlocks();
    modified_ = true;
    return MarkedDeletion{currentRemoved};
}

void GameCollection::MoveGame(const SGridFrame* game, long k)
{
    auto& list = model_.GameList;
    const int number = GetGameNumber(game);
    if (!number || k == 0)
        return;
    const SGridFrame* current = CurrentGame();
    const long from = number - 1;
    const long to = std::clamp(from + k, 0L, long(list.size()) - 1);
    if (to < from)
        std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
    else if (to > from)
        std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
    if (const int place = GetGameNumber(current))
        currentIndex_ = std::size_t(place - 1);
    if (to != from)
        modified_ = true;
}

std::optional<long> GameCollection::InsertGames(std::optional<long> after,
                                                std::vector<std::unique_ptr<SGridFrame>> games)
{
    if (games.empty())
        return std::nullopt;
    auto& list = model_.GameList;
    const long place = after ? std::clamp(*after + 1, 0L, long(list.size())) : 0L;
    // In one piece: one insertion per game would move the rest of a large list every time.
    list.insert(list.begin() + place, std::make_move_iterator(games.begin()), std::make_move_iterator(games.end()));
    if (long(currentIndex_) >= place)
        currentIndex_ += games.size();
    modified_ = true;
    return place;
}
