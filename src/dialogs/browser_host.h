#pragma once

#include <cstddef>

class GameModel;
class GameTextCodec;
class Reporter;
class SGridFrame;
class QWidget;
struct AppSettings;

// What the collection browser asks of the main window. The browser never
// changes the collection itself: it marks games and asks for the work here.
// Its edits of a game's tags mark the collection modified through the game.
class BrowserHost {
public:
    virtual ~BrowserHost() = default;

    virtual GameModel& Model() = 0;
    virtual SGridFrame* CurrentGame() = 0;
    virtual const GameTextCodec& TextCodec() = 0;
    virtual Reporter& Messages() = 0;
    virtual AppSettings& Settings() = 0;

    // Makes the game at the list position current.
    virtual void GoToGame(std::size_t index) = 0;
    // Deletes every marked game; an emptied collection gets one new empty game.
    virtual void DeleteMarkedGames() = 0;
    // Moves a game k places in the list (negative: towards the head).
    virtual void MoveGame(SGridFrame* game, int k) = 0;
    // The game information dialog for any game; true when its tags changed.
    virtual bool EditGameDetails(SGridFrame* game) = 0;
    // Asks for files and imports them after the game at the list position;
    // every game there before is marked, the imported ones are not.
    virtual void ImportAtGame(QWidget* owner, std::size_t index) = 0;
    // Asks for a file and writes the marked games into it.
    virtual void ExportMarked(QWidget* owner) = 0;
    // The caption and board texts again after players were renamed.
    virtual void PlayerNamesChanged() = 0;
    // The browser's help box over the owner (a host without help shows nothing).
    virtual void ShowHelp(QWidget* owner) { (void)owner; }
};
