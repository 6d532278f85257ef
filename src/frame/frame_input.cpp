/*
 * Turns mouse and key input on the main window into game actions. A left click in the tree pane
 * selects or promotes a move; on the board, a first click on a piece of the side to move holds it
 * as the selection, and a second click enters the move from it. A right press records its point,
 * and the release opens the pane or board menu only when both ends hit the same line and node, or
 * both hit squares. Keys bound to commands are consumed without action here; other keys navigate.
 * Menus are built fresh for each popup, every item running its command through RunCommand.
 */
#include "settings/editor_services.h"
#include "frame/client_view.h"
#include "frame/command_table.h"
#include "frame/frame_win.h"
#include "game/annotation_edits.h"
#include "game/annotations.h"
#include "game/grid_frame.h"
#include "game/line_editing.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <algorithm>
#include <vector>

// Any pending comment edit is stored first, so the click acts on the game with that edit in it.
void FrameWin::OnLButtonDown(QPoint point)
{
    StorePendingComment();
    SGridFrame* game = CurrentGame();
    if (!game)
        return;
    // Clicks in the tree pane never reach the board; the point is made relative to the pane's
    // top-left corner before the line and node lookup.
    if (pane_.rect.Contains(point.x(), point.y())) {
        clickedNode_ = nullptr;
        const int x = point.x() - pane_.rect.left, y = point.y() - pane_.rect.top;
        const SPreviewLine* line = pane_.LineAt(x, y);
        SMoveNode* node = pane_.NodeAt(line, x);
        // A click on empty pane space leaves clickedNode_ cleared.
        if (!node)
            return;
        // A move on the alternatives line is promoted and the edited tree is shown; on any other
        // line the move just becomes current and only the tree pane is redrawn.
        if (line->kind == PreviewLineKind::Alternatives) {
            ShowTreeEdit(PromoteAlternative(*game, node));
        } else {
            SelectMove(node, false);
            DrawTreePane();
            BlitTreePane();
        }
        // The node the pane menu commands later act on.
        clickedNode_ = node;
        return;
    }
    int column = 0, row = 0;
    // Board clicks arrive in screen squares; BoardClick turns them to the game's orientation where
    // needed.
    if (HitTestSquare(layout_, squareSize_, n, point.x(), point.y(), column, row))
        BoardClick(column, row);
}

namespace {

// A clicked square as the game holds it: on a board shown turned, turned back.
void TurnToGame(const SGridFrame& game, int& column, int& row)
{
    // Mirrors both coordinates, so column c becomes n - 1 - c; turning twice gives back the same
    // square.
    if (game.ShownReversed()) {
        column = n - 1 - column;
        row = n - 1 - row;
    }
}

} // namespace

// The selection keeps screen coordinates, so its highlight matches the shown board; only the piece
// test and the entered move use game coordinates.
void FrameWin::BoardClick(int column, int row)
{
    StorePendingComment();
    SGridFrame* game = CurrentGame();
    if (!selection_.node) {
        int gameColumn = column, gameRow = row;
        TurnToGame(*game, gameColumn, gameRow);
        // A click on an empty square or an opponent's piece selects nothing, but the board is
        // still redrawn.
        if (OfSide(ShownBoard()[SquareIndex(gameColumn, gameRow)], SideToMove()))
            selection_ = {game->Current(), column, row};
        DrawBoard();
        BlitBoard();
        return;
    }
    // Clicking the selected square again does nothing and keeps the selection.
    if (column == selection_.column && row == selection_.row)
        return;
    // Both ends are turned to game coordinates, and the selection is cleared before the move is
    // tried, so a refused move also drops it.
    EnteredMove move{selection_.column, selection_.row, column, row, {}};
    TurnToGame(*game, move.fromColumn, move.fromRow);
    TurnToGame(*game, move.toColumn, move.toRow);
    ClearSelection();
    // EnterMove works on a local board taken from the shown position.
    Board board = ShownBoard();
    const MoveResult result = game->EnterMove(board, move, EntryUser, SideToMove());
    if (result.outcome == MoveOutcome::Entered)
        BranchEndWalk().clear(); // a new move ends a line
    // A refusal message replaces the status text; an empty refusal leaves the text as it was.
    if (!result.refusal.empty())
        statusText_ = result.refusal;
    // When the result counts as taken, the whole view follows the tree change and the new node's
    // comment is shown; otherwise only the board is redrawn, which removes the highlight.
    if (result.Taken()) {
        RedrawAfterTreeChange();
        ShowComment();
    } else {
        DrawBoard();
        BlitBoard();
    }
    UpdateCommandStates();
}

void FrameWin::OnRButtonDown(QPoint point)
{
    StorePendingComment();
    // Only the press point is recorded here; the menu waits for the release.
    rightDownPoint_ = point;
}

void FrameWin::OnRButtonUp(QPoint point)
{
    // (-1, -1) means no press is pending.
    if (rightDownPoint_ == QPoint(-1, -1))
        return;
    SGridFrame* game = CurrentGame();
    if (!game)
        return;
    if (pane_.rect.Contains(point.x(), point.y())) {
        // A press outside the pane followed by a release inside it opens nothing.
        if (!pane_.rect.Contains(rightDownPoint_.x(), rightDownPoint_.y()))
            return;
        const auto local = [&](QPoint p) { return QPoint(p.x() - pane_.rect.left, p.y() - pane_.rect.top); };
        const QPoint down = local(rightDownPoint_), up = local(point);
        const SPreviewLine* line = pane_.LineAt(up.x(), up.y());
        // Both ends must be on the same line and the same node, both possibly null, for any menu;
        // a Blank line then gives none.
        if (!line || line != pane_.LineAt(down.x(), down.y()))
            return;
        SMoveNode* node = pane_.NodeAt(line, up.x());
        if (node != pane_.NodeAt(line, down.x()))
            return;
        rightDownPoint_ = QPoint(-1, -1);
        if (line->kind != PreviewLineKind::Blank) {
            clickedNode_ = node;
            if (auto menu = PaneMenu(line->kind == PreviewLineKind::Alternatives))
                PopupAt(*menu, point);
        }
        return;
    }
    // On the board, both points must hit squares; the four screen coordinates are kept for the
    // board menu's commands, and a press and release on one square adds the square bookmark items.
    int upColumn = 0, upRow = 0, downColumn = 0, downRow = 0;
    if (!HitTestSquare(layout_, squareSize_, n, point.x(), point.y(), upColumn, upRow) ||
        !HitTestSquare(layout_, squareSize_, n, rightDownPoint_.x(), rightDownPoint_.y(), downColumn, downRow))
        return;
    rightUpColumn_ = upColumn;
    rightUpRow_ = upRow;
    rightDownColumn_ = downColumn;
    rightDownRow_ = downRow;
    if (auto menu = BoardMenu(upColumn == downColumn && upRow == downRow, upColumn, upRow))
        PopupAt(*menu, point);
}

// Such a key never acts as a plain key here, even while its command is
// disabled (Ctrl+Left is "previous game", never "previous position").
// Backspace is the exception: the window takes it, with Shift too.
bool FrameWin::IsCommandKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Built once on first call from the window keys and the accelerators, leaving out
    // NeighbouringBranch so that Backspace reaches OnKeyDown.
    static const std::vector<QKeySequence> keys = [] {
        std::vector<QKeySequence> all;
        for (const auto* list : {&WindowKeys(), &Accelerators()})
            for (const Accelerator& a : *list)
                if (a.command != Cmd::NeighbouringBranch)
                    all.emplace_back(QString::fromLatin1(a.key));
        return all;
    }();
    // The keypad modifier is dropped, so a keypad key matches the same binding as its
    // main-keyboard twin.
    const QKeySequence pressed(QKeyCombination(modifiers & ~Qt::KeypadModifier, Qt::Key(key)));
    return std::find(keys.begin(), keys.end(), pressed) != keys.end();
}

bool FrameWin::OnKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    StorePendingComment();
    // Returning true with no action keeps a command's key from also working as a plain key.
    if (IsCommandKey(key, modifiers))
        return true;
    SGridFrame* game = CurrentGame();
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Left: RunCommand(Cmd::PreviousPosition); return true;
    case Qt::Key_Right: RunCommand(Cmd::NextPosition); return true;
    case Qt::Key_Delete: RunCommand(Cmd::DeleteCurrentMove); return true;
    // Only unmodified Tab moves focus to the comment pane; with any modifier it is still consumed.
    case Qt::Key_Tab:
        if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier)))
            FocusCommentPane();
        return true;
    case Qt::Key_Backspace:
        // Plain Backspace comes through its command; Shift turns the direction, Ctrl or Alt stop it.
        if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier)))
            GoToNeighbouringBranch(shift);
        return true;
    case Qt::Key_Escape:
        // Escape cancels a pending board selection; with none it is consumed quietly.
        if (selection_.node) {
            ClearSelection();
            DrawBoard();
            BlitBoard();
        }
        return true;
    // The context-menu key opens the application menu at the top right of the squares.
    case Qt::Key_Menu: {
        auto menu = ApplicationMenu();
        PopupAt(*menu, QPoint(layout_.boardX + n * squareSize_, layout_.boardY));
        return true;
    }
    default: break;
    }
    // Ctrl+digit goes to that digit's stored position; Ctrl+Shift+digit edits it and, when the
    // edit reports a change, refreshes the tree pane, the change marks and the command states.
    // Example: Ctrl+3 gives digit '0' + 3 = '3'.
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && ctrl && game) {
        const char digit = char('0' + (key - Qt::Key_0));
        if (!shift) {
            GoToNode(game->GetStoredPosition(digit));
        } else if (EditStoredPosition(*game, digit, nullptr)) {
            UpdateTreePane();
            DrawTreePane();
            BlitTreePane();
            RefreshChangeMarks();
            UpdateCommandStates();
        }
        return true;
    }
    // False hands any other key back to the caller.
    return false;
}

void FrameWin::PopupAt(QMenu& menu, QPoint clientPoint)
{
    // Command states are brought up to date before the menu runs, and the client point is mapped
    // to screen coordinates.
    UpdateCommandStates();
    menu.exec(client_->mapToGlobal(clientPoint));
}

namespace {

// A menu item for a command, enabled as the command's state is now; choosing it runs the command.
void AddItem(QMenu& menu, FrameWin& frame, int command, const QString& text)
{
    QAction* item = menu.addAction(text);
    item->setEnabled(frame.CommandEnabled(command));
    QObject::connect(item, &QAction::triggered, &frame, [&frame, command] { frame.RunCommand(command); });
}

// The engine and the three copies, as both the application and the board menu offer them.
void AddCopyItems(QMenu& menu, FrameWin& frame)
{
    AddItem(menu, frame, Cmd::UCIEngine, "Launch &UCI Interface\tCtrl+U");
    AddItem(menu, frame, Cmd::CopyFEN, "Copy &FEN String to Clipboard\tShift+Ctrl+F");
    AddItem(menu, frame, Cmd::CopyECH, "Copy &ECH Text to Clipboard\tShift+Ctrl+E");
    AddItem(menu, frame, Cmd::CopyPGN, "Copy &PGN Text to Clipboard\tShift+Ctrl+P");
}

// Set or remove the current node's bookmark.
void AddBookmarkItem(QMenu& menu, FrameWin& frame, const SGridFrame* game)
{
    // With no game the bookmark state is passed as false.
    const bool bookmarked = game && game->GetBookmarkNumber(game->Current());
    AddItem(menu, frame, Cmd::SetBookmark, BookmarkCommandText(bookmarked));
}

} // namespace

std::unique_ptr<QMenu> FrameWin::ApplicationMenu()
{
    SGridFrame* game = CurrentGame();
    auto menu = std::make_unique<QMenu>(this);
    AddItem(*menu, *this, Cmd::About, "About &Morvane");
    AddItem(*menu, *this, Cmd::Help, "&Help\tF1");
    AddItem(*menu, *this, Cmd::DisplayBookmarks, "Display &Bookmarks\tF2");
    AddItem(*menu, *this, Cmd::GoToPrimary, "Go to &Primary Position\tF3");
    AddItem(*menu, *this, Cmd::CollectionDetails, "&Collection Details\tF6");
    menu->addSeparator();
    AddItem(*menu, *this, Cmd::Preferences, "User &Preferences\tShift+Ctrl+O");
    menu->addSeparator();
    AddItem(*menu, *this, Cmd::CopyImage, "Copy &Image to Clipboard\tCtrl+G");
    AddItem(*menu, *this, Cmd::ExportRTF, "Export as &RTF\tCtrl+R");
    AddItem(*menu, *this, Cmd::Save, "&Save\tCtrl+S");
    AddCopyItems(*menu, *this);
    menu->addSeparator();
    AddBookmarkItem(*menu, *this, game);
    // Marking as primary is offered only when the current node is not already primary.
    if (game && game->Primary() != game->Current())
        AddItem(*menu, *this, Cmd::MarkPrimary, "Mark Current Position as &Primary\tAlt+F3");
    return menu;
}

// Returns null when there is no game or no clicked node; on the alternatives line, Remove Branch
// is the only item that can appear.
std::unique_ptr<QMenu> FrameWin::PaneMenu(bool alternativesLine)
{
    SGridFrame* game = CurrentGame();
    SMoveNode* node = clickedNode_;
    if (!game || !node)
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    if (!alternativesLine) {
        // The items depend on the clicked node: Remove Comment only when it has one, add or remove
        // diagram by its print mark, Truncate only when moves follow it.
        if (GetComment(app_.model, node))
            AddItem(*menu, *this, Cmd::PaneRemoveComment, "&Remove Comment");
        if (node->marks & MarkPrintDiagram)
            AddItem(*menu, *this, Cmd::PaneRemoveDiagram, "Remove Print &Diagram");
        else
            AddItem(*menu, *this, Cmd::PaneAddDiagram, "Add a Print &Diagram");
        AddItem(*menu, *this, Cmd::PaneGameResult, "Set the &Game Result");
        AddItem(*menu, *this, Cmd::PaneRateMove, "&Rate the Game Move");
        AddItem(*menu, *this, Cmd::PanePositionalAdvantage, "Positional &Advantage");
        menu->addSeparator();
        if (game->Primary() != node)
            AddItem(*menu, *this, Cmd::PaneMakePrimary, "Make &Primary");
        AddItem(*menu, *this, Cmd::PaneBookmark,
                game->GetBookmarkNumber(node) ? "Remove &Bookmark" : "Set &Bookmark");
        if (node->Next())
            AddItem(*menu, *this, Cmd::PaneTruncate, "&Truncate");
    }
    // Remove Branch needs a junction above the node.
    if (FindJunctionAbove(node).first)
        AddItem(*menu, *this, Cmd::PaneRemoveBranch, "&Remove Branch");
    return menu;
}

// column and row are screen coordinates; the square's name is made from game coordinates.
std::unique_ptr<QMenu> FrameWin::BoardMenu(bool sameSquare, int column, int row)
{
    SGridFrame* game = CurrentGame();
    if (!game)
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    AddItem(*menu, *this, Cmd::Help, "&Help\tF1");
    AddItem(*menu, *this, Cmd::DisplayBookmarks, "Display &Bookmarks\tF2");
    AddItem(*menu, *this, Cmd::CollectionDetails, "&Collection Details\tF6");
    menu->addSeparator();
    AddItem(*menu, *this, Cmd::Preferences, "User &Preferences\tShift+Ctrl+O");
    menu->addSeparator();
    AddCopyItems(*menu, *this);
    menu->addSeparator();
    AddBookmarkItem(*menu, *this, game);
    if (sameSquare) {
        // Column 2 gives the letter 'c', and row r gives the number n - r, so the top game row
        // carries the highest number.
        const int c = game->ShownReversed() ? n - 1 - column : column;
        const int r = game->ShownReversed() ? n - 1 - row : row;
        const QString square = QString("%1%2").arg(QChar('a' + c)).arg(n - r);
        AddItem(*menu, *this, Cmd::BookmarkMovesFromSquare, QString("Bookmark all Moves from '%1'").arg(square));
        AddItem(*menu, *this, Cmd::BookmarkMovesToSquare, QString("Bookmark all '%1' Moves").arg(square));
    }
    // The separator is left out only for a lone node, with neither next nor previous move, on a
    // one-square click.
    if (!(!game->Current()->Next() && !game->Current()->Prev() && sameSquare))
        menu->addSeparator();
    AddItem(*menu, *this, Cmd::ArrowNext, "Arrow &Next Played Moves");
    AddItem(*menu, *this, Cmd::ArrowLast, "Arrow &Last Played Moves");
    if (game->Primary() != game->Current()) {
        menu->addSeparator();
        AddItem(*menu, *this, Cmd::MarkPrimary, "Mark Current Position as &Primary\tAlt+F3");
    }
    return menu;
}
