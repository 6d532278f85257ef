#pragma once

#include "game/annotation_codes.h"
#include "game/tag_record.h"

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class SGridFrame;

// How a Result tag reads: "1-0" is a Black win, "0-1" a White win (the result
// texts of annotation_codes.h). Blanks around the value are ignored; anything
// but the three results is unfinished (None).
GameResult ReadResultTag(std::string_view tag);

// One row of the openings statistics: the games of one (ECO, Opening) pair.
// Points are doubled: 2 per win, 1 per draw.
struct SOpening {
    SOpening(std::string eco, std::string opening) : ECO(std::move(eco)), Opening(std::move(opening)) {}
    void Reset() { games = whitePoints = blackPoints = unfinished = 0; }
    void Count(GameResult result);

    int games = 0;
    int whitePoints = 0;
    int blackPoints = 0;
    int unfinished = 0;
    std::string ECO;
    std::string Opening;
};

// One row of the player statistics: the games of one name, by side. A game in
// which the player has both sides makes the row but counts nothing.
struct SPlayer {
    explicit SPlayer(std::string playerName) : name(std::move(playerName)) {}
    void Reset() { gamesAsWhite = gamesAsBlack = whitePoints = blackPoints = unfinishedAsWhite = unfinishedAsBlack = 0; }
    void CountAsWhite(GameResult result);
    void CountAsBlack(GameResult result);

    int gamesAsWhite = 0;
    int gamesAsBlack = 0;
    int whitePoints = 0;
    int blackPoints = 0;
    int unfinishedAsWhite = 0;
    int unfinishedAsBlack = 0;
    std::string name;
};

using GameListRef = const std::vector<std::unique_ptr<SGridFrame>>&;
using OpeningKey = std::pair<std::string, std::string>; // (ECO, Opening)

// The openings rows of a collection, ordered by ECO and then Opening, byte by
// byte on unsigned values. Rows keep their addresses until the next Build, so
// that a drill-down can hold them while its parent recounts.
class OpeningsStatistics {
public:
    void Build(GameListRef games);
    // Every counter to 0, then the games counted into the rows there are; no row comes or goes.
    void Recount(GameListRef games);
    const std::vector<SOpening*>& Rows() const { return order_; }

private:
    std::map<OpeningKey, SOpening> rows_;
    std::vector<SOpening*> order_;
};

// The player rows of a collection in name order. A game whose two names are
// both empty is left out.
class PlayerStatistics {
public:
    void Build(GameListRef games);
    void Recount(GameListRef games);
    const std::vector<SPlayer*>& Rows() const { return order_; }

private:
    std::map<std::string, SPlayer, std::less<>> rows_;
    std::vector<SPlayer*> order_;
};

// The cell texts of the statistics browsers (bytes as in the tags); the row
// number is the row's place in its list.
std::string OpeningCellText(const SOpening* row, int rowIndex, int column);
std::string PlayerCellText(const SPlayer* row, int rowIndex, int column);

// The games a choice of statistics rows stands for. An openings row covers
// exactly the games of its pair; a player row the games in which the name is
// White or Black (games with no names at all belong to nobody).
class GameCover {
public:
    static GameCover OfOpenings(const std::vector<const SOpening*>& rows);
    static GameCover OfPlayers(const std::vector<const SPlayer*>& rows);
    bool Covers(const SSGFDetails& tags) const;

private:
    bool players_ = false;
    std::set<OpeningKey> openings_;
    std::set<std::string, std::less<>> names_;
};

// Clears every game's mark, then marks the covered games (with `inverse` the
// others); the number marked.
int MarkCoveredGames(GameListRef games, const GameCover& cover, bool inverse);
