/*
 * The list control of the collection browser. It shows games, openings or players as rows and
 * turns keys, menu entries and double clicks into commands that go through the BrowserHost. In
 * games mode each row points at a game of the model; in the other modes it points at a row the
 * browser built. Deleting and exporting mark games in the model and then ask the host to act on
 * the marked ones. After a change the rows are removed and rebuilt, and the browsers above this
 * one are recounted.
 */
#include "dialogs/collection_browser.h"

#include "dialogs/browser_host.h"
#include "dialogs/dialog_infrastructure.h"
#include "dialogs/rename_player_dialog.h"
#include "foundation/memory_pool.h"
#include "foundation/reporter.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/row_moves.h"
#include "platform/game_text.h"
#include "settings/app_settings.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace {

// The caption of every message ExcludeSelected shows.
const char* const EraseCaption = "ExcludeSelected()";

// Replaces only the first "%d" with the value, so "( %d in total )" with 3 gives "( 3 in total )".
// A pattern without one comes back unchanged.
std::string Format(const char* pattern, int value)
{
    const std::string text = pattern;
    const auto at = text.find("%d");
    return at == std::string::npos ? text : text.substr(0, at) + std::to_string(value) + text.substr(at + 2);
}

// A linear search of the collection. A game that is not in it, or null, gives -1.
long IndexOf(GameModel& model, const SGridFrame* game)
{
    for (std::size_t i = 0; i < model.GameList.size(); ++i)
        if (model.GameList[i].get() == game)
            return long(i);
    return -1;
}

} // namespace

SListCtrl::SListCtrl(SDlgFolders& browser, QWidget* parent)
    : SListCtrl_09(parent), browser_(browser), mode_(browser.Mode())
{
    // The default way to show a popup menu: modal, at the given point. RunAction and the menu
    // entries reach commands by other paths.
    showMenu = [](QMenu& menu, QPoint at) { menu.exec(at); };
}

// Only a browser opened without a parent browser is top level. Moving and importing games are
// offered only there.
bool SListCtrl::TopLevel() const { return browser_.ParentBrowser() == nullptr; }

SGridFrame* SListCtrl::GameOfRow(int row) const
{
    // Only games-mode rows hold games. Elsewhere this gives null, so IndexOf finds -1 and
    // NavigateToGame does nothing.
    return mode_ == BrowserMode::Games ? Object<SGridFrame>(row) : nullptr;
}

QString SListCtrl::Text(const std::string& bytes) const { return browser_.Host().TextCodec().ToQt(bytes); }

void SListCtrl::Message(const char* caption, const std::string& text)
{
    browser_.Host().Messages().Report(caption, text, MsgButtons::Ok, MsgIcon::Information);
}

std::string SListCtrl::GameCellText(int row, int column) const
{
    const SGridFrame* game = GameOfRow(row);
    if (!game)
        return {};
    const SSGFDetails& t = game->Tags();
    using T = SSGFDetails;
    // The table is indexed by column. Its first entry is never read, because column 0 returns
    // before the lookup.
    static const int tagOfColumn[] = {-1,        T::Black, T::White, T::BlackELO, T::WhiteELO, T::ECO, T::Opening,
                                      T::Result, T::Event, T::Board, T::Site,     T::Date,     T::Description};
    // Column 0 is the row number, counted from 1.
    if (column == 0)
        return std::to_string(row + 1);
    // The Date column falls back to the event's date when the game has no date of its own.
    if (column == 11 && t[T::Date].empty())
        return std::string(t[T::EventDate]);
    return column > 0 && column < 13 ? std::string(t[tagOfColumn[column]]) : std::string();
}

QString SListCtrl::GetCellText(int row, int column) const
{
    switch (mode_) {
    case BrowserMode::Games: return Text(GameCellText(row, column));
    case BrowserMode::Openings: return Text(OpeningCellText(Object<SOpening>(row), row, column));
    case BrowserMode::Players: break;
    }
    // Players mode is handled after the switch, so every mode returns a text.
    return Text(PlayerCellText(Object<SPlayer>(row), row, column));
}

void SListCtrl::FillGames(const SGridFrame* select)
{
    std::vector<void*> rows;
    int focus = -1;
    const auto& restriction = browser_.Restriction();
    for (const auto& game : browser_.Host().Model().GameList) {
        // A child browser lists only the games its openings or players cover. They stay in
        // collection order.
        if (restriction && !restriction->Covers(game->Tags()))
            continue;
        if (game.get() == select)
            focus = int(rows.size());
        rows.push_back(game.get());
    }
    // The row of `select` gets the focus. If that game is null or filtered out, row 0 does.
    SetRows(std::move(rows), focus < 0 ? 0 : focus);
}

// Takes the rows the browser last built, so BuildOpenings or BuildPlayers must run first.
void SListCtrl::FillRows()
{
    std::vector<void*> rows;
    if (mode_ == BrowserMode::Openings)
        for (SOpening* row : browser_.Openings().Rows())
            rows.push_back(row);
    else
        for (SPlayer* row : browser_.Players().Rows())
            rows.push_back(row);
    SetRows(std::move(rows), 0);
}

void SListCtrl::NavigateToGame(int row)
{
    const long index = IndexOf(browser_.Host().Model(), GameOfRow(row));
    if (index < 0)
        return;
    browser_.Host().GoToGame(std::size_t(index));
    // Once a game is current, this browser and every browser above it close.
    browser_.CloseChain();
}

void SListCtrl::OpenSelection()
{
    if (mode_ == BrowserMode::Games)
        return;
    // Opens a modal child browser of games, restricted to the selected openings or players. Only
    // one of the two vectors is filled.
    SDlgFolders::OpeningRows openings;
    SDlgFolders::PlayerRows players;
    for (int row : SelectedRows()) {
        if (mode_ == BrowserMode::Openings) {
            openings.push_back(Object<SOpening>(row));
        } else {
            const SPlayer* player = Object<SPlayer>(row);
            // Players with no games would give an empty child list, so they are skipped. If none
            // remain, nothing opens.
            if (player->gamesAsWhite + player->gamesAsBlack > 0)
                players.push_back(player);
        }
    }
    const std::size_t count = std::max(openings.size(), players.size());
    if (count == 0)
        return;
    std::string title;
    if (mode_ == BrowserMode::Openings)
        title = openings.front()->ECO + " " + openings.front()->Opening;
    else
        title = players.front()->name;
    // With several rows the title counts them, for example "Smith, ... ( 3 )".
    if (count >= 2)
        title += ", ... ( " + std::to_string(count) + " )";
    // The child takes this browser as its parent, so its RecountParents and CloseChain reach this
    // one.
    SDlgFolders child(browser_.Host(), &browser_, BrowserMode::Games, std::move(openings), std::move(players));
    child.SetTitle(Text(title));
    child.exec();
}

// Returns the number of games marked for deletion. It returns 0 when the user says no, and -1 when
// nothing is selected or keep is asked with every row selected.
int SListCtrl::ExcludeSelected(bool keep)
{
    Reporter& reporter = browser_.Host().Messages();
    GameModel& model = browser_.Host().Model();
    const std::vector<int> selected = SelectedRows();
    const int s = int(selected.size()), r = RowCount();
    if (s == 0) {
        Message(EraseCaption, "No records have been selected");
        return -1;
    }
    // Keeping every row would delete nothing.
    if (s == r && keep) {
        Message(EraseCaption, "All records have been selected");
        return -1;
    }
    // The rows the question is about: with keep the others, except for players, whose kept games are asked about.
    std::vector<int> collected;
    if (keep && mode_ != BrowserMode::Players) {
        for (int row = 0; row < r; ++row)
            if (!IsRowSelected(row))
                collected.push_back(row);
    } else {
        collected = selected;
    }
    const int k = int(collected.size());
    // Remembers the game just above the first affected row, so the focus can land near it after
    // the deletion. Row 0 has none. `collected` is never empty here: with keep at least one row is
    // unselected.
    const SGridFrame* remembered = mode_ == BrowserMode::Games && collected.front() > 0
                                       ? GameOfRow(collected.front() - 1)
                                       : nullptr;
    const char* question = nullptr;
    switch (mode_) {
    case BrowserMode::Games:
        question = keep ? "Warning.\nAbout to remove the 'other' games ( %d in total ) from the collection.\n\nDo you "
                          "wish to continue?"
                   : k == 1 ? "Warning.\nAbout to remove the selected game from the collection.\n\nDo you wish to "
                              "continue?"
                            : "Warning.\nAbout to remove the selected games ( %d in total ) from the collection.\n\nDo "
                              "you wish to continue?";
        break;
    case BrowserMode::Openings:
        question = keep     ? "Warning.\nAbout to remove the games of the 'other' openings ( %d ).\n\nDo you wish to "
                              "continue?"
                   : k == 1 ? "Warning.\nAbout to remove the games of the selected opening.\n\nDo you wish to continue?"
                            : "Warning.\nAbout to remove the games of the selected openings ( %d openings ).\n\nDo "
                              "you wish to continue?";
        break;
    case BrowserMode::Players:
        question = keep     ? "Warning.\nAbout to remove the 'other' players games.\n\nDo you wish to continue?"
                   : k == 1 ? "Warning.\nAbout to remove the player games.\n\nDo you wish to continue?"
                            : "Warning.\nAbout to remove the players' games ( %d players ).\n\nDo you wish to continue?";
        break;
    }
    // Each pattern with "%d" gets k filled in.
    const MsgAnswer answer = reporter.Report(EraseCaption, Format(question, k), MsgButtons::YesNo, MsgIcon::Warning);
    // Every game is unmarked whatever the answer. Marks left from an earlier export can then never
    // be deleted with these games.
    for (const auto& game : model.GameList)
        game->SetMarked(false);
    if (answer != MsgAnswer::Yes)
        return 0;

    int marks = 0;
    if (mode_ == BrowserMode::Games) {
        // In games mode the collected rows themselves are marked. With keep, these are the
        // unselected ones.
        for (int row : collected) {
            GameOfRow(row)->SetMarked(true);
            ++marks;
        }
    } else if (mode_ == BrowserMode::Openings) {
        SDlgFolders::OpeningRows rows;
        for (int row : selected)
            rows.push_back(Object<SOpening>(row));
        // For openings and players the selected rows and the keep flag go on to MarkCoveredGames.
        marks = MarkCoveredGames(model.GameList, GameCover::OfOpenings(rows), keep);
    } else {
        SDlgFolders::PlayerRows rows;
        for (int row : selected)
            rows.push_back(Object<SPlayer>(row));
        marks = MarkCoveredGames(model.GameList, GameCover::OfPlayers(rows), keep);
    }
    const std::size_t before = model.GameList.size();
    // The rows are removed before the deletion, so no row points at a game that no longer exists.
    RemoveAllRows();
    browser_.Host().DeleteMarkedGames();
    const std::size_t after = model.GameList.size();
    if (mode_ == BrowserMode::Openings) {
        browser_.BuildOpenings();
        FillRows();
    } else if (mode_ == BrowserMode::Players) {
        browser_.BuildPlayers();
        FillRows();
    } else {
        // The row to show is found by the game it stands for, never by its old place.
        const SGridFrame* select = model.GameList.empty() ? nullptr : model.GameList.front().get();
        // Focus goes to the game that followed the remembered one, or to the remembered game
        // itself when it is now last. For example, if rows 3 and 4 are deleted, the game at row 2
        // is remembered, and the game now after it gets the focus. Without a remembered game, the
        // first game gets it.
        const long at = IndexOf(model, remembered);
        if (at >= 0)
            select = model.GameList[std::size_t(at) + 1 < after ? std::size_t(at) + 1 : std::size_t(at)].get();
        FillGames(select);
    }
    // The count is shown only when at least two games went and the collection is not left with
    // exactly one game. An emptied collection that gets its new empty game also ends with one.
    if (after != 1 && after + 1 < before)
        Message(EraseCaption, "Number of games removed = " + std::to_string(before - after));
    // The parents' figures are recounted, because they counted the deleted games.
    browser_.RecountParents();
    if (RowCount() == 0) {
        Message(EraseCaption, "Final item in the list has been deleted.");
        // Only this browser closes; its parents stay open.
        browser_.reject();
    }
    return marks;
}

void SListCtrl::MarkForExport()
{
    GameModel& model = browser_.Host().Model();
    int marks = 0;
    // In games mode old marks are cleared first, so only the selected games are exported.
    if (mode_ == BrowserMode::Games) {
        for (const auto& game : model.GameList)
            game->SetMarked(false);
        for (int row : SelectedRows()) {
            GameOfRow(row)->SetMarked(true);
            ++marks;
        }
    } else if (mode_ == BrowserMode::Openings) {
        SDlgFolders::OpeningRows rows;
        for (int row : SelectedRows())
            rows.push_back(Object<SOpening>(row));
        marks = MarkCoveredGames(model.GameList, GameCover::OfOpenings(rows), false);
    } else {
        SDlgFolders::PlayerRows rows;
        for (int row : SelectedRows())
            rows.push_back(Object<SPlayer>(row));
        marks = MarkCoveredGames(model.GameList, GameCover::OfPlayers(rows), false);
    }
    // With no game marked, the host's file dialog never opens.
    if (marks == 0)
        return;
    browser_.Host().ExportMarked(this);
    // Focus returns to the list after the host's dialogs.
    setFocus();
}

void SListCtrl::CmImport()
{
    const std::vector<int> selected = SelectedRows();
    if (mode_ != BrowserMode::Games || selected.empty())
        return;
    GameModel& model = browser_.Host().Model();
    const std::size_t count = model.GameList.size();
    // The imported games go after the first selected game.
    SGridFrame* anchor = GameOfRow(selected.front());
    const long index = IndexOf(model, anchor);
    if (index < 0)
        return;
    browser_.Host().ImportAtGame(this, std::size_t(index));
    // An unchanged game count means nothing was imported, so the rows stay as they are.
    if (model.GameList.size() == count)
        return;
    // A top-level list shows the whole collection, so the imported games take their places by refilling.
    FillGames(anchor);
    setFocus();
}

// Moves the selected games d places in the collection. It is used only from the top-level games
// list, whose rows follow the collection order.
void SListCtrl::MoveSelectedGames(int d)
{
    const std::vector<int> selected = SelectedRows();
    // Each pair is an old row and a new row. The list is empty when nothing can move.
    const auto moves = SelectedRowMoves(RowCount(), selected, d);
    if (moves.empty())
        return;
    // Every selected row is shifted by the step of the first pair when the selection is restored.
    const int step = moves.front().second - moves.front().first;
    // The row objects are copied before any move, so each `from` still names the game at its old
    // row.
    std::vector<void*> rows;
    for (int row = 0; row < RowCount(); ++row)
        rows.push_back(RowObject(row));
    void* focused = RowObject(FocusedRow());
    for (const auto& [from, to] : moves)
        browser_.Host().MoveGame(static_cast<SGridFrame*>(rows[std::size_t(from)]), to - from);
    // The copy is reordered like the collection. The focus then follows the same game to its new
    // row.
    ApplyRowMoves(rows, moves);
    const int focus = int(std::find(rows.begin(), rows.end(), focused) - rows.begin());
    SetRows(rows, focus);
    selectionModel()->clearSelection();
    for (int row : selected)
        SelectRow(row + step, true);
}

void SListCtrl::EditPlayerNames()
{
    const std::vector<int> selected = SelectedRows();
    if (mode_ != BrowserMode::Players || selected.empty())
        return;
    // Only the first selected player is renamed.
    const std::string oldName = Object<SPlayer>(selected.front())->name;
    if (oldName.empty())
        return;
    BrowserHost& host = browser_.Host();
    SDlgEditPlayerName dialog(oldName, host.TextCodec(), host.Messages(), this);
    if (RunWithUserDialogFont(dialog, host.Settings().doModalFontSize) != QDialog::Accepted)
        return;
    const std::string newName = dialog.NewName();
    if (newName.empty())
        return;
    int edits = 0;
    if (newName != oldName) {
        for (const auto& game : host.Model().GameList) {
            // Each White or Black tag equal to the old name counts as one edit. A game with the
            // player on both sides counts two.
            for (int tag : {SSGFDetails::White, SSGFDetails::Black}) {
                if (game->Tags()[tag] != oldName)
                    continue;
                game->EditTag(tag, newName);
                ++edits;
            }
        }
    }
    const char* caption = "SListCtrl::EditPlayerNames()";
    // A name that did not change, or matched no tag, edits nothing.
    if (edits == 0) {
        Message(caption, "No player name edits were made");
        return;
    }
    // Players are rebuilt from the edited tags. The host then redraws the texts that show player
    // names.
    RemoveAllRows();
    browser_.BuildPlayers();
    FillRows();
    host.PlayerNamesChanged();
    // The names go through the text codec so they read as the list shows them.
    Message(caption, std::to_string(edits) + " player name " + (edits == 1 ? "edit was" : "edits were") +
                         " made.\r\n\r\nFrom\t'" + Text(oldName).toStdString() + "'\r\nto\t'" +
                         Text(newName).toStdString() + "'");
}

void SListCtrl::CmEditGameDetails()
{
    const std::vector<int> selected = SelectedRows();
    // Only the first selected row is edited, and only a game row can be.
    if (selected.empty() || !GameOfRow(selected.front()))
        return;
    if (!browser_.Host().EditGameDetails(GameOfRow(selected.front())))
        return;
    RefreshRow(selected.front());
    // Changed tags can move a game between openings or players, so the parents are recounted.
    browser_.RecountParents();
}

void SListCtrl::Act(const std::function<void()>& action)
{
    BrowserHost& host = browser_.Host();
    // The watch covers the whole run of the action.
    const ShortageWatch watch(host.Model().memoryShortage, host.Messages());
    // Rows or figures made in part would show what is not there: the browsers close.
    if (!watch.Run(action))
        browser_.CloseChain();
}

void SListCtrl::RunCommand(int command)
{
    // Every menu command and most keys run through Act.
    Act([this, command] { RunAction(command); });
}

void SListCtrl::RunAction(int command)
{
    switch (command) {
    case BrowserCmd::EditGameDetails: CmEditGameDetails(); break;
    case BrowserCmd::Help: browser_.Host().ShowHelp(&browser_); break;
    case BrowserCmd::Open:
        // In games mode Open goes to the first selected game. In the other modes it opens a child
        // browser.
        if (mode_ == BrowserMode::Games) {
            const auto selected = SelectedRows();
            if (!selected.empty())
                NavigateToGame(selected.front());
        } else {
            OpenSelection();
        }
        break;
    case BrowserCmd::Erase: ExcludeSelected(false); break;
    case BrowserCmd::KeepSelected: ExcludeSelected(true); break;
    case BrowserCmd::Export: MarkForExport(); break;
    case BrowserCmd::Import: CmImport(); break;
    case BrowserCmd::EditPlayerName: EditPlayerNames(); break;
    default: break; // "by Transposition" has no action: openings are listed by move order
    }
}

// The entries depend on the mode, the number of selected rows and the row count. The texts after a
// tab name the keys that keyPressEvent handles.
std::unique_ptr<QMenu> SListCtrl::PopupMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    auto add = [&](int command, const char* text) {
        QAction* action = menu->addAction(QString::fromLatin1(text));
        // The menu entries run through RunCommand, like the keys.
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    };
    const int selected = int(SelectedRows().size());
    // Navigate, Erase and Keep are offered for one selected game only when the list has other
    // rows.
    const bool several = RowCount() >= 2;
    switch (mode_) {
    case BrowserMode::Games:
        if (selected == 1) {
            if (TopLevel())
                add(BrowserCmd::Help, "&Help\tF1");
            add(BrowserCmd::EditGameDetails, "Edit Game &Details\tF9");
            if (several) {
                add(BrowserCmd::Open, "&Navigate to\tReturn");
                add(BrowserCmd::Erase, "&Erase from the Collection\tDelete");
                add(BrowserCmd::KeepSelected, "&Keep selected, erase all others");
            }
            if (TopLevel())
                add(BrowserCmd::Import, "&Import File(s) into the Collection\tInsert");
            if (several)
                add(BrowserCmd::Export, "Export the selected Game");
        } else {
            if (TopLevel())
                add(BrowserCmd::Help, "&Help\tF1");
            add(BrowserCmd::Erase, "&Erase from the Collection\tDelete");
            add(BrowserCmd::KeepSelected, "&Keep selected, erase all others");
            add(BrowserCmd::Export, "&Export the selected Games");
        }
        break;
    case BrowserMode::Openings:
        add(BrowserCmd::Open, "Show Openings &Games\tReturn");
        add(BrowserCmd::Erase, "&Erase the Openings from the Collection\tDelete");
        if (several)
            add(BrowserCmd::KeepSelected, "&Keep selected, erase all others");
        add(BrowserCmd::Export, "Export the Openings Games");
        menu->addSeparator();
        // This entry reaches RunAction's default and does nothing.
        add(BrowserCmd::Transposition, "Display Openings 'by Transposition'");
        break;
    case BrowserMode::Players:
        add(BrowserCmd::Open, "Show &Games for the Player(s)\tReturn");
        add(BrowserCmd::Erase, "&Erase the Player Games from the Collection\tDelete");
        add(BrowserCmd::KeepSelected, "&Keep selected, erase all others");
        add(BrowserCmd::Export, "Export the Player Games");
        if (selected == 1)
            add(BrowserCmd::EditPlayerName, "Edit Player &Name");
        break;
    }
    return menu;
}

void SListCtrl::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Keypad keys count as their main-keyboard keys.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool games = mode_ == BrowserMode::Games;
    const int selected = int(SelectedRows().size());
    // Alt with the arrow, Home, End and page keys moves the selected games, but only in a
    // top-level games list. Home and End use the whole row count, so the games go to the ends. A
    // page is the number of visible rows, at least 1.
    if (mods == Qt::AltModifier && games && TopLevel()) {
        const int page = std::max(1, viewport()->height() / RowHeight());
        int d = 0;
        switch (key) {
        case Qt::Key_Up: d = -1; break;
        case Qt::Key_Down: d = 1; break;
        case Qt::Key_Home: d = -RowCount(); break;
        case Qt::Key_End: d = RowCount(); break;
        case Qt::Key_PageUp: d = -page; break;
        case Qt::Key_PageDown: d = page; break;
        default: break;
        }
        if (d != 0) {
            Act([this, d] { MoveSelectedGames(d); });
            return;
        }
    }
    if (mods == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_F9:
            // In games mode F9 is taken even when it does nothing, that is, with more than one row
            // selected.
            if (games) {
                if (selected == 1)
                    RunCommand(BrowserCmd::EditGameDetails);
                return;
            }
            break;
        // Delete erases in every mode.
        case Qt::Key_Delete: RunCommand(BrowserCmd::Erase); return;
        case Qt::Key_Insert:
            if (games && TopLevel() && selected == 1) {
                RunCommand(BrowserCmd::Import);
                return;
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Return in games mode opens only with exactly one row selected, but it is always
            // taken.
            if (!games || selected == 1)
                RunCommand(BrowserCmd::Open);
            return;
        default: break;
        }
    }
    SListCtrl_09::keyPressEvent(event);
}

void SListCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        SListCtrl_09::mousePressEvent(event);
        return;
    }
    // A right press only records its row. The menu opens on release.
    const QModelIndex index = indexAt(event->position().toPoint());
    rightRow_ = index.isValid() ? index.row() : -1;
    if (rightRow_ < 0)
        return;
    // An unselected row gets the focus. A selected row becomes current without changing the
    // selection, so a multiple selection survives the click.
    if (!IsRowSelected(rightRow_))
        FocusRow(rightRow_);
    else
        selectionModel()->setCurrentIndex(model()->index(rightRow_, 0), QItemSelectionModel::NoUpdate);
}

void SListCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        SListCtrl_09::mouseReleaseEvent(event);
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    const int row = index.isValid() ? index.row() : -1;
    // The menu opens only when the button is released over the row where it was pressed, with
    // something selected.
    if (row < 0 || row != rightRow_ || SelectedRows().empty())
        return;
    auto menu = PopupMenu();
    // The menu is destroyed when this function returns.
    showMenu(*menu, event->globalPosition().toPoint());
}

void SListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        SListCtrl_09::mouseDoubleClickEvent(event);
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    // In games mode the game under the pointer is opened. Elsewhere the current selection is,
    // wherever the click fell.
    if (mode_ == BrowserMode::Games) {
        if (index.isValid())
            Act([this, row = index.row()] { NavigateToGame(row); });
    } else {
        RunCommand(BrowserCmd::Open);
    }
}
