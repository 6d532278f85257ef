/*
 * Builds and recounts the openings and player statistics of a game list from each game's tags,
 * gives the browser cells as text, and marks the games that chosen rows cover. Build clears and
 * refills the keyed maps, then lists pointers to their rows in map order. Recount zeroes and
 * recounts the same rows in place, so pointers held elsewhere stay valid. Points are doubled so
 * that a draw stays whole, and Score halves them back.
 */
#include "game/statistics.h"

#include "game/grid_frame.h"

#include <cstdio>

GameResult ReadResultTag(std::string_view tag)
{
    // Blanks are trimmed from both ends, so " 1-0 " reads as "1-0"; an empty or all-blank tag is
    // None.
    const auto first = tag.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return GameResult::None;
    // A non-blank character was found, so find_last_not_of finds one too, and the length last −
    // first + 1 is at least 1.
    return ResultOfScore(tag.substr(first, tag.find_last_not_of(" \t") - first + 1));
}

void SOpening::Count(GameResult result)
{
    ++games;
    switch (result) {
    case GameResult::WhiteWins: whitePoints += 2; break;
    case GameResult::BlackWins: blackPoints += 2; break;
    // A draw gives one point to each side, half of a win's two.
    case GameResult::Draw: ++whitePoints, ++blackPoints; break;
    // An unfinished game is counted in games but earns no points; Score leaves it out of the
    // divisor.
    case GameResult::None: ++unfinished; break;
    }
}

void SPlayer::CountAsWhite(GameResult result)
{
    ++gamesAsWhite;
    switch (result) {
    case GameResult::WhiteWins: whitePoints += 2; break;
    case GameResult::Draw: ++whitePoints; break;
    case GameResult::BlackWins: break;
    case GameResult::None: ++unfinishedAsWhite; break;
    }
}

void SPlayer::CountAsBlack(GameResult result)
{
    ++gamesAsBlack;
    switch (result) {
    case GameResult::BlackWins: blackPoints += 2; break;
    case GameResult::Draw: ++blackPoints; break;
    case GameResult::WhiteWins: break;
    case GameResult::None: ++unfinishedAsBlack; break;
    }
}

namespace {

OpeningKey KeyOf(const SSGFDetails& tags)
{
    return {std::string(tags[SSGFDetails::ECO]), std::string(tags[SSGFDetails::Opening])};
}

bool HasNoNames(const SSGFDetails& tags) { return tags[SSGFDetails::White].empty() && tags[SSGFDetails::Black].empty(); }

// Map iteration is in key order, so the list follows it. The pointers stay valid while the map is
// neither cleared nor erased from.
template <class Map, class Row> void ListInOrder(Map& rows, std::vector<Row*>& order)
{
    order.clear();
    order.reserve(rows.size());
    for (auto& entry : rows)
        order.push_back(&entry.second);
}

void CountPlayers(const SSGFDetails& tags, SPlayer* white, SPlayer* black)
{
    // A game with the same name on both sides counts nothing, though Build has already made the
    // name's row.
    if (tags[SSGFDetails::White] == tags[SSGFDetails::Black])
        return;
    const GameResult result = ReadResultTag(tags[SSGFDetails::Result]);
    // Recount passes null for a name that has no row, and that side is then skipped.
    if (white)
        white->CountAsWhite(result);
    if (black)
        black->CountAsBlack(result);
}

std::string Number(int value) { return std::to_string(value); }

// A score with two decimals, or nothing when no game of the count is finished.
std::string Score(int points, int games, int unfinished)
{
    // This also covers zero games. For example, 5 points over 4 games with 1 unfinished gives 5 /
    // (3 × 2) = "0.83".
    if (unfinished >= games)
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "%0.2f", double(points) / (double(games - unfinished) * 2.0));
    return text;
}

} // namespace

void OpeningsStatistics::Build(GameListRef games)
{
    order_.clear();
    rows_.clear();
    for (const auto& game : games) {
        OpeningKey key = KeyOf(game->Tags());
        auto it = rows_.find(key);
        if (it == rows_.end())
            it = rows_.emplace(key, SOpening(key.first, key.second)).first;
        it->second.Count(ReadResultTag(game->Tags()[SSGFDetails::Result]));
    }
    ListInOrder(rows_, order_);
}

void OpeningsStatistics::Recount(GameListRef games)
{
    // Recount only looks rows up, so a game whose pair has no row is not counted and adds no row.
    for (auto& [key, row] : rows_)
        row.Reset();
    for (const auto& game : games) {
        const auto it = rows_.find(KeyOf(game->Tags()));
        if (it != rows_.end())
            it->second.Count(ReadResultTag(game->Tags()[SSGFDetails::Result]));
    }
}

void PlayerStatistics::Build(GameListRef games)
{
    order_.clear();
    rows_.clear();
    auto rowOf = [this](std::string_view name) {
        auto it = rows_.find(name);
        if (it == rows_.end())
            it = rows_.emplace(std::string(name), SPlayer(std::string(name))).first;
        return &it->second;
    };
    for (const auto& game : games) {
        const SSGFDetails& tags = game->Tags();
        if (HasNoNames(tags))
            continue;
        SPlayer* white = rowOf(tags[SSGFDetails::White]);
        SPlayer* black = rowOf(tags[SSGFDetails::Black]);
        // With equal names both pointers are the same row, and CountPlayers then counts nothing.
        CountPlayers(tags, white, black);
    }
    ListInOrder(rows_, order_);
}

void PlayerStatistics::Recount(GameListRef games)
{
    for (auto& [name, row] : rows_)
        row.Reset();
    auto rowOf = [this](std::string_view name) -> SPlayer* {
        const auto it = rows_.find(name);
        return it == rows_.end() ? nullptr : &it->second;
    };
    for (const auto& game : games) {
        const SSGFDetails& tags = game->Tags();
        if (!HasNoNames(tags))
            CountPlayers(tags, rowOf(tags[SSGFDetails::White]), rowOf(tags[SSGFDetails::Black]));
    }
}

std::string OpeningCellText(const SOpening* row, int rowIndex, int column)
{
    if (!row)
        return {};
    switch (column) {
    // Column 0 is the one-based place of the row in its list.
    case 0: return Number(rowIndex + 1);
    case 1: return row->ECO;
    case 2: return row->Opening;
    case 3: return Number(row->games);
    // The openings table shows White's score only; blackPoints is counted but not shown.
    case 4: return Score(row->whitePoints, row->games, row->unfinished);
    case 5: return Number(row->unfinished);
    default: return {};
    }
}

std::string PlayerCellText(const SPlayer* row, int rowIndex, int column)
{
    if (!row)
        return {};
    switch (column) {
    case 0: return Number(rowIndex + 1);
    case 1: return row->name;
    case 2: return Number(row->gamesAsWhite);
    case 3: return Number(row->gamesAsBlack);
    case 4: return Score(row->whitePoints, row->gamesAsWhite, row->unfinishedAsWhite);
    case 5: return Score(row->blackPoints, row->gamesAsBlack, row->unfinishedAsBlack);
    case 6: return Number(row->unfinishedAsWhite + row->unfinishedAsBlack);
    default: return {};
    }
}

GameCover GameCover::OfOpenings(const std::vector<const SOpening*>& rows)
{
    GameCover cover;
    for (const SOpening* row : rows)
        cover.openings_.emplace(row->ECO, row->Opening);
    return cover;
}

GameCover GameCover::OfPlayers(const std::vector<const SPlayer*>& rows)
{
    GameCover cover;
    cover.players_ = true;
    for (const SPlayer* row : rows)
        cover.names_.insert(row->name);
    return cover;
}

bool GameCover::Covers(const SSGFDetails& tags) const
{
    if (!players_)
        return openings_.count(KeyOf(tags)) != 0;
    if (HasNoNames(tags))
        return false;
    return names_.count(tags[SSGFDetails::White]) != 0 || names_.count(tags[SSGFDetails::Black]) != 0;
}

int MarkCoveredGames(GameListRef games, const GameCover& cover, bool inverse)
{
    int marks = 0;
    for (const auto& game : games) {
        // Every game's mark is overwritten, so earlier marks go; inverse flips the result, marking
        // the games not covered.
        const bool mark = cover.Covers(game->Tags()) != inverse;
        game->SetMarked(mark);
        marks += mark ? 1 : 0;
    }
    return marks;
}
