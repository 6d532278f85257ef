#pragma once

#include "dialogs/list_base.h"
#include "game/statistics.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BrowserHost;
class QMenu;
class SDlgFolders;
class SGridFrame;
struct GeometryRecord;

enum class BrowserMode { Games = 0, Openings = 1, Players = 2 };

// Popup-menu commands of the browser's list.
namespace BrowserCmd {
enum : int {
    EditGameDetails = 1924, Help = 1926, Open = 1928, Erase = 1930, Export = 1936, Import = 1938,
    KeepSelected = 1942, EditPlayerName = 1944, Transposition = 1953,
};
}

// The browser's list: games, openings rows or player rows, with the mouse and
// key handling and the actions on the selected rows.
class SListCtrl : public SListCtrl_09 {
    Q_OBJECT
public:
    SListCtrl(SDlgFolders& browser, QWidget* parent);

    QString GetCellText(int row, int column) const override;
    // Games mode: the collection's games (those the restriction covers) with
    // the game to select focused, row 0 when it has no row.
    void FillGames(const SGridFrame* select);
    // Statistics modes: one row per statistics row.
    void FillRows();

    // The actions, as the menu and the keys run them.
    void NavigateToGame(int row);
    void OpenSelection();
    // Erase the selected rows' games (keep: every other game); the number marked, -1 when refused.
    int ExcludeSelected(bool keep);
    void MarkForExport();
    void CmImport();
    void MoveSelectedGames(int d);
    void EditPlayerNames();
    void CmEditGameDetails();
    // Runs the action of a menu command, as Act does.
    void RunCommand(int command);
    // Runs an action on the rows (they read and count games). Memory running
    // short stops it with one box (ShortageWatch), and the browsers close.
    void Act(const std::function<void()>& action);

    // The popup menu for the rows as they are selected now.
    std::unique_ptr<QMenu> PopupMenu();
    // Shows a popup menu; tests put in their own.
    std::function<void(QMenu&, QPoint)> showMenu;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void RunAction(int command);
    bool TopLevel() const;
    SGridFrame* GameOfRow(int row) const;
    std::string GameCellText(int row, int column) const;
    QString Text(const std::string& bytes) const;
    void Message(const char* caption, const std::string& text);

    SDlgFolders& browser_;
    BrowserMode mode_;
    int rightRow_ = -1;
};

// The collection browser: one row per game, per (ECO, Opening) pair or per
// player. A statistics browser opens games browsers for its rows as its
// children; actions in a child can close the chain or recount the parents.
class SDlgFolders : public QDialog {
    Q_OBJECT
public:
    using OpeningRows = std::vector<const SOpening*>;
    using PlayerRows = std::vector<const SPlayer*>;

    // Builds the rows at once. Memory running short on the way throws
    // std::bad_alloc: a browser is whole, or there is none.
    SDlgFolders(BrowserHost& host, SDlgFolders* parent, BrowserMode mode, OpeningRows openings = {},
                PlayerRows players = {});
    ~SDlgFolders() override;

    BrowserHost& Host() const { return host_; }
    SDlgFolders* ParentBrowser() const { return parent_; }
    BrowserMode Mode() const { return mode_; }
    SListCtrl& List() const { return *list_; }
    // The title the opener gives; empty: the mode's own.
    void SetTitle(const QString& title);
    // The restriction of a drill-down; none: every game.
    const std::optional<GameCover>& Restriction() const { return restriction_; }

    void BuildOpenings();
    void BuildPlayers();
    void RecountOpenings();
    void RecountPlayers();
    const OpeningsStatistics& Openings() const { return openings_; }
    const PlayerStatistics& Players() const { return players_; }
    // Every browser above this one recounts its rows.
    void RecountParents();
    // This browser and every one above it end.
    void CloseChain();

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    GeometryRecord& Geometry() const;
    std::vector<ListColumn> Columns(int listWidth) const;
    std::vector<int> Shares() const;
    // Per column the width its heading and its widest fixed-form text (when a row has one) take in the list's font.
    std::vector<int> NeededColumnWidths() const;
    // What the free-text columns' texts want, 0 for the others.
    std::vector<int> WantedColumnWidths() const;
    // The columns fitted to the list's width as it is now.
    void FitColumns();

    BrowserHost& host_;
    SDlgFolders* parent_;
    BrowserMode mode_;
    std::optional<GameCover> restriction_;
    OpeningsStatistics openings_;
    PlayerStatistics players_;
    SListCtrl* list_;
    bool shownOnce_ = false;
};
