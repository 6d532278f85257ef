/*
 * Plays four one-square moves, bookmarks the first three, opens the bookmark dialog over the game
 * and checks its list, board preview, move box, chosen node and the geometry it stores in the
 * settings. SetUp builds the services, applies their settings and makes the game before any dialog
 * exists; Open then makes a new dialog each time, replacing the last, and runs the event queue so
 * the first row is focused and previewed. The list runs from the highest bookmark number down, so
 * row r holds moves[2 - r]. Key sends a key press and runs the queue too, so the checks after it
 * see the dialog's updates.
 */
#include "dialogs/bookmark_dialog.h"
#include "dialogs/dialog_infrastructure.h"
#include "dialogs/list_base.h"
#include "game/annotation_edits.h"
#include "game/grid_frame.h"
#include "game/move_entry.h"
#include "game/move_text.h"
#include "settings/editor_services.h"
#include "support/one_square_steps.h"
#include "support/qt_application.h"
#include "support/recording_reporter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class BookmarkDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureQtApplication();
        app = std::make_unique<EditorServices>(&reporter);
        app->ApplySettings();
        game = std::make_unique<SGridFrame>(app->model);
        for (int i = 0; i < 4; ++i)
            moves.push_back(Play());
        ASSERT_EQ(moves.size(), 4u);
        // Bookmarks 1, 2 and 3 on the first three moves.
        for (int i = 0; i < 3; ++i)
            game->AddBookmark(moves[std::size_t(i)], 0);
        // Clears the game's state so that the StateFlags check after a delete sees only what the
        // dialog set.
        game->ClearState();
    }
    void TearDown() override
    {
        // The dialog goes before the game it was opened over.
        dialog.reset();
        game.reset();
    }

    // The first legal one-square step of the side to move.
    SMoveNode* Play()
    {
        Board board;
        // The move is found from the position at the current node and the side to move after it,
        // so each call plays on from the last.
        PositionAtNode(*game, game->Current(), board);
        const Side side = SideAfter(game->Current());
        const std::vector<BoardMove> steps = OneSquareSteps(game->Rules(), board, side);
        if (steps.empty())
            return nullptr;
        // The first step's squares become an entered move; a refused entry yields nullptr.
        const EnteredMove move{ColumnOf(steps.front().from), RowOf(steps.front().from), ColumnOf(steps.front().to),
                               RowOf(steps.front().to), {}};
        if (!game->EnterMove(board, move, EntryPgn, side).Taken())
            return nullptr;
        return game->Current();
    }

    SDlgBookmark& Open()
    {
        PaneLook look;
        // A default look and no parent; the assignment destroys any dialog opened before.
        dialog = std::make_unique<SDlgBookmark>(*app, *game, look, nullptr);
        QApplication::processEvents();
        return *dialog;
    }

    void Key(QWidget& target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&target, &press);
        QApplication::processEvents();
    }

    std::vector<QString> Column(int column)
    {
        std::vector<QString> texts;
        // One column's texts, top row first.
        for (int row = 0; row < dialog->List().RowCount(); ++row)
            texts.push_back(dialog->List().GetCellText(row, column));
        return texts;
    }

    Board PositionAt(const SMoveNode* node)
    {
        Board board;
        PositionAtNode(*game, node, board);
        return board;
    }

    RecordingReporter reporter;
    std::unique_ptr<EditorServices> app;
    std::unique_ptr<SGridFrame> game;
    std::vector<SMoveNode*> moves;
    std::unique_ptr<SDlgBookmark> dialog;
};

TEST_F(BookmarkDialogTest, ListsTheHighestNumberOnTop)
{
    SDlgBookmark& d = Open();
    ASSERT_EQ(d.List().RowCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(d.List().Object<SBookmarkDetails>(row)->node, moves[std::size_t(2 - row)]) << row;
    EXPECT_EQ(Column(0), (std::vector<QString>{"2", "1", "1"})); // move numbers: Black then White a move
    EXPECT_EQ(Column(1)[0], QString::fromStdString(game->BookmarkLabel(moves[2], std::string(DefaultPieceInitials), false).label));
    EXPECT_TRUE(Column(1)[1].startsWith("...    ")); // White's move
    EXPECT_EQ(d.windowTitle(), QStringLiteral(" Bookmarks ( 3 )"));
    // The top row, the highest bookmark, is focused on opening.
    EXPECT_EQ(d.List().FocusedRow(), 0);
    EXPECT_EQ(d.List().model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Move"));
    // Without stored widths the columns are 6 and 8 32nds of the list's width.
    EXPECT_EQ(d.List().ColumnWidths(), ColumnWidthsFromShares(10 * d.CellSize(), {6, 8}));
}

TEST_F(BookmarkDialogTest, PreviewFollowsTheFocusedRow)
{
    SDlgBookmark& d = Open();
    EXPECT_EQ(d.PreviewBoard(), PositionAt(moves[2]));
    EXPECT_EQ(d.MoveBox().GetNode(), moves[2]);
    // The picture is copied before the focus moves, so the later compare is against the old
    // preview.
    const QImage atHead = d.BoardSurface().copy();
    // Row 2 holds the lowest bookmark, moves[0], and the preview and move box follow it.
    d.List().FocusRow(2);
    QApplication::processEvents();
    EXPECT_EQ(d.PreviewBoard(), PositionAt(moves[0]));
    EXPECT_EQ(d.MoveBox().GetNode(), moves[0]);
    EXPECT_GT(d.MoveBox().Preview().LineCount(), 0);
    EXPECT_NE(d.BoardSurface(), atHead);
}

TEST_F(BookmarkDialogTest, AReversedGameShowsThePreviewTurned)
{
    // Copied, since the second Open replaces the first dialog.
    const QImage upright = Open().BoardSurface().copy();
    game->SetShownReversed(true);
    const QImage turned = Open().BoardSurface().copy();
    const int c = dialog->CellSize();
    ASSERT_EQ(upright.size(), QSize(n * c, n * c));
    // The board is compared cell by cell: cell (i, j) of the turned picture must equal the upright
    // picture's cell at the diagonally opposite corner.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            ASSERT_EQ(turned.copy(i * c, j * c, c, c), upright.copy((n - 1 - i) * c, (n - 1 - j) * c, c, c))
                << i << ',' << j;
}

TEST_F(BookmarkDialogTest, OkChoosesTheSelectedRowsNodeAndNothingWithoutOne)
{
    const struct {
        const char* what;
        int focus;
        bool deselect;
        bool ok;
        int expectedMove; // -1: none
    } cases[] = {
        {"second row", 1, false, true, 1},
        {"top row", 0, false, true, 2},
        {"no row selected", 1, true, true, -1},
        {"closed", 1, false, false, -1},
    };
    for (const auto& c : cases) {
        SDlgBookmark& d = Open();
        d.List().FocusRow(c.focus);
        if (c.deselect)
            d.List().SelectRow(c.focus, false);
        // Return accepts the dialog and F2 rejects it, as the expected results show; an Accept
        // with no row selected still chooses no node.
        if (c.ok)
            Key(d.List(), Qt::Key_Return);
        else
            Key(d.List(), Qt::Key_F2);
        EXPECT_EQ(d.result(), c.ok ? QDialog::Accepted : QDialog::Rejected) << c.what;
        EXPECT_EQ(d.ChosenNode(), c.expectedMove < 0 ? nullptr : moves[std::size_t(c.expectedMove)]) << c.what;
    }
}

TEST_F(BookmarkDialogTest, DoubleClickOnARowChoosesIt)
{
    SDlgBookmark& d = Open();
    // Shown so the list has real geometry for visualRect to report.
    d.show();
    QApplication::processEvents();
    // Row 2, column 1: the cell of moves[0]'s bookmark.
    const QPoint at = d.List().visualRect(d.List().model()->index(2, 1)).center();
    QMouseEvent click(QEvent::MouseButtonDblClick, at, d.List().viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d.List().viewport(), &click);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.ChosenNode(), moves[0]);
    // Its geometry and column widths are kept for the next time.
    EXPECT_TRUE(app->settings.dlgBMDimensions.IsStored());
    EXPECT_EQ(app->settings.dlgBMDimensions.columnWidths[1], d.List().header()->sectionSize(1));
}

TEST_F(BookmarkDialogTest, TheMoveBoxHighlightsTheMoveWithoutItsPaddingBlanks)
{
    PaneLook look;
    QFont font("DejaVu Sans Mono");
    font.setPixelSize(12);
    // One fixed-pitch font for all texts and a highlight colour used nowhere else, so the
    // highlight can be found by pixel colour and its left edge worked out from character widths.
    look.treeFont = look.movesFont = look.highMoveFont = look.branchFont = font;
    look.box1 = QColor(255, 255, 255);
    look.box2 = QColor(255, 255, 192);
    look.box3 = QColor(255, 0, 255);
    dialog = std::make_unique<SDlgBookmark>(*app, *game, look, nullptr);
    QApplication::processEvents();
    const QFontMetrics metrics(font);
    const int lh = metrics.height(), mw = metrics.averageCharWidth();

    // Rows 0 to 2: Black's second move (after its number), White's first move
    // (the second on its line, after a man's blank), Black's first move.
    for (int row = 0; row < 3; ++row) {
        const SMoveNode* node = moves[std::size_t(2 - row)];
        dialog->List().FocusRow(row);
        QApplication::processEvents();
        // Alt+Home scrolls the move box to its first line without moving the list's focus.
        Key(dialog->List(), Qt::Key_Home, Qt::AltModifier); // the box from its first line
        const SBox& box = dialog->MoveBox();
        ASSERT_EQ(box.GetNode(), node);
        // The highlight's left edge: the leftmost highlight pixel of its row (the
        // move's first letter may cover the edge on some pixel rows).
        int first = -1, y = 0;
        // Each visible line is scanned from half a line down for a full line's height; the x loop
        // stops once it passes the leftmost highlight pixel found so far.
        for (int r = 0; r < box.VisibleCount() && first < 0; ++r) {
            y = lh / 2 + r * lh;
            for (int dy = 0; dy < lh; ++dy)
                for (int x = 0; x < box.Surface().width() && (first < 0 || x < first); ++x)
                    if (box.Surface().pixelColor(x, y + dy).rgb() == look.box3.rgb())
                        first = x;
        }
        ASSERT_GE(first, 0) << row;
        // The line under the highlight's row, taken at x 1.
        const SPreviewLine* line = box.LineAt(1, y);
        ASSERT_TRUE(line && line->kind == PreviewLineKind::Moves) << row;

        // Where the move's text starts: after the line's tabs, past the blanks.
        const std::string text = line->text.substr(0, line->text.find_first_of("\r\n"));
        // When the line begins with this node, the move follows the leading tabs; otherwise it is
        // the second move on the line, after the tab found from position 1.
        std::size_t start = line->node == node ? text.find_first_not_of('\t') : text.find('\t', 1) + 1;
        const std::size_t padded = start;
        start = text.find_first_not_of(' ', start);
        ASSERT_NE(start, std::string::npos) << row;
        EXPECT_NE(start, padded) << row << ": each of these moves is padded";
        int x = 0;
        int tabs = 0;
        std::string piece;
        // Tab stops are replayed: the first tab sets x to 2 average widths, each later one to 21,
        // and the text since the last tab is added; a line starting "\t2. " puts the move at 2 *
        // mw plus the advance of "2. ".
        for (std::size_t i = 0; i < start; ++i) {
            if (text[i] != '\t') {
                piece += text[i];
                continue;
            }
            ++tabs;
            x = (tabs == 1 ? 2 : 21) * mw;
            piece.clear();
        }
        x += metrics.horizontalAdvance(QString::fromStdString(piece));
        EXPECT_EQ(first, x) << row << " \"" << text << "\"";
    }
}

TEST_F(BookmarkDialogTest, StoredColumnWidthsAreUsed)
{
    // Stored widths are used as they stand, not rescaled.
    app->settings.dlgBMDimensions.stored = 1;
    app->settings.dlgBMDimensions.columnWidths = {33, 77};
    EXPECT_EQ(Open().List().ColumnWidths(), (std::vector<int>{33, 77}));
}

// At every dialog font the list is in the dialog's own font and its columns
// show their texts whole, also with widths kept at another font.
TEST_F(BookmarkDialogTest, TheColumnsFitTheirTextsAtEveryDialogFont)
{
    for (const bool storedAtEight : {false, true}) {
        for (int points = 8; points <= 12; ++points) {
            SCOPED_TRACE(testing::Message() << "font " << points << (storedAtEight ? ", widths kept at 8" : ""));
            app->settings.doModalFontSize = points;
            if (storedAtEight) {
                // Opens at 8 points, shows it and rejects it so that its widths are stored at 8
                // before the real check at another size.
                app->settings.doModalFontSize = 8;
                SDlgBookmark& first = Open();
                first.show();
                QApplication::processEvents();
                first.reject();
                ASSERT_TRUE(app->settings.dlgBMDimensions.IsStored());
                app->settings.doModalFontSize = points;
            } else {
                app->settings.dlgBMDimensions = {};
            }
            SListBMCtrl& list = Open().List();
            EXPECT_EQ(list.font().pointSize(), dialog->font().pointSize()) << "no larger than the rest";
            const std::vector<int> widths = list.ColumnWidths();
            EXPECT_GE(widths[1], list.header()->sectionSizeHint(1)) << "the heading whole";
            // The cell spans the list lays out for these widths; every text must fit inside its
            // span.
            const RowLayout layout = LayoutRow(widths, 0, list.viewport()->width(), list.CellMargin());
            const QFontMetrics metrics(list.font());
            for (int row = 0; row < list.RowCount(); ++row)
                for (int column = 0; column < 2; ++column) {
                    const QString text = list.GetCellText(row, column);
                    const CellSpan& span = layout.cells[std::size_t(column)];
                    EXPECT_GE(span.right - span.left, metrics.horizontalAdvance(text))
                        << "row " << row << " column " << column << " " << text.toStdString();
                }
            // The dialog goes and the stored geometry is cleared so the next pass starts afresh.
            dialog.reset();
            app->settings.dlgBMDimensions = {};
        }
    }
}

TEST_F(BookmarkDialogTest, DeleteRemovesTheSelectedBookmarksAndMarksTheTree)
{
    SDlgBookmark& d = Open();
    d.List().FocusRow(0);
    // Row 0 is focused and row 2 added to the selection: moves[2] and moves[0] go, moves[1] stays.
    d.List().SelectRow(2, true);
    Key(d.List(), Qt::Key_Delete);
    ASSERT_EQ(game->Bookmarks().size(), 1u);
    EXPECT_EQ(game->Bookmarks().front().node, moves[1]);
    EXPECT_EQ(d.List().RowCount(), 1);
    // The remaining row points at the game's own bookmark, not at a copy.
    EXPECT_EQ(d.List().Object<SBookmarkDetails>(0), &game->Bookmarks().front());
    // Bit 2 of the game's state flags is set by the delete.
    EXPECT_NE(game->StateFlags() & 2, 0);
    EXPECT_EQ(d.windowTitle(), QStringLiteral(" Bookmarks ( 1 )"));
    EXPECT_EQ(d.PreviewBoard(), PositionAt(moves[1]));
    EXPECT_TRUE(reporter.boxes.empty());
    EXPECT_EQ(game->GetBookmarkNumber(moves[2]), std::nullopt);
}

TEST_F(BookmarkDialogTest, KeepingTheSelectedDeletesTheOthers)
{
    SDlgBookmark& d = Open();
    d.List().FocusRow(1);
    // With moves[1]'s row selected, the other two are deleted and 2 is returned; with nothing
    // selected the call returns -1 and deletes nothing.
    EXPECT_EQ(d.List().ExcludeSelected(true), 2);
    ASSERT_EQ(game->Bookmarks().size(), 1u);
    EXPECT_EQ(game->Bookmarks().front().node, moves[1]);
    d.List().clearSelection();
    EXPECT_EQ(d.List().ExcludeSelected(false), -1);
    EXPECT_EQ(game->Bookmarks().size(), 1u);
}

TEST_F(BookmarkDialogTest, DeletingTheLastBookmarkSaysSoAndCloses)
{
    SDlgBookmark& d = Open();
    d.show();
    d.List().FocusRow(0);
    // All three rows selected, so no bookmark is left.
    d.List().SelectRow(1, true);
    d.List().SelectRow(2, true);
    Key(d.List(), Qt::Key_Delete);
    EXPECT_TRUE(game->Bookmarks().empty());
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "ExcludeSelected()");
    EXPECT_EQ(reporter.boxes[0].text, "Final item in the list has been deleted.");
    // The dialog hides itself and ends rejected, so no node is chosen.
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(d.ChosenNode(), nullptr);
}

TEST_F(BookmarkDialogTest, AltKeysScrollTheMoveBoxNotTheList)
{
    SDlgBookmark& d = Open();
    d.List().FocusRow(1);
    QApplication::processEvents();
    // Alt+End scrolls the move box to its limit (0 when it has nothing to scroll) while the list
    // keeps focus on row 1.
    Key(d.List(), Qt::Key_End, Qt::AltModifier);
    EXPECT_EQ(d.List().FocusedRow(), 1);
    EXPECT_EQ(d.MoveBox().TopLine(), std::max(0, d.MoveBox().ScrollLimit()));
    Key(d.List(), Qt::Key_Home, Qt::AltModifier);
    EXPECT_EQ(d.List().FocusedRow(), 1);
    EXPECT_EQ(d.MoveBox().TopLine(), 0);
    // A plain arrow moves the list again.
    Key(d.List(), Qt::Key_Down);
    EXPECT_EQ(d.List().FocusedRow(), 2);
}

} // namespace
