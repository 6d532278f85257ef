/*
 * Shows a game's bookmarks in a two-column list, with a board preview and a move box for the
 * focused one, and lets the user delete bookmarks or pick one. The list holds untyped pointers to
 * the game's bookmarks and calls back into the dialog for labels, keys, deletion and focus
 * changes. Focus changes are posted to the dialog, which sets the preview board from the
 * bookmarked node, draws it into an image and redraws the move box. accept keeps the focused row's
 * node only if that row is selected, and reject clears it. Both first save the window geometry and
 * column widths.
 */
#include "dialogs/bookmark_dialog.h"

#include "dialogs/dialog_infrastructure.h"
#include "game/annotation_edits.h"
#include "game/grid_frame.h"
#include "graphics/board_drawing.h"
#include "graphics/gdi_painter.h"
#include "graphics/square_strip.h"
#include "settings/editor_services.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace {

// A control the dialog paints itself.
class PaintedArea : public QWidget {
public:
    // Each area paints through the stored callback, so it draws from dialog state whenever Qt
    // repaints it.
    PaintedArea(QWidget* parent, std::function<void(QPainter&)> paint) : QWidget(parent), paint_(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paint_(painter);
    }

private:
    std::function<void(QPainter&)> paint_;
};

const SMoveNode* LineEnd(const SMoveNode* node)
{
    // Follows Next to the last node of the line; a null node gives null.
    while (node && node->Next())
        node = node->Next();
    return node;
}

} // namespace

// --- the list ---

SListBMCtrl::SListBMCtrl(SDlgBookmark& dialog, SGridFrame& game, const GameTextCodec& text, QWidget* parent)
    : SListCtrl_09(parent), dialog_(dialog), game_(game), text_(text)
{
}

void SListBMCtrl::Refill(int row)
{
    std::vector<void*> rows;
    // The list's rows are untyped; it only reads them, and the bookmarks change through the game.
    for (const SBookmarkDetails& bookmark : game_.Bookmarks())
        rows.push_back(const_cast<SBookmarkDetails*>(&bookmark));
    // The row is passed on as the one to focus; the constructor passes 0.
    SetRows(std::move(rows), row);
}

QString SListBMCtrl::GetCellText(int row, int column) const
{
    // A row with no bookmark gives empty text, as does any column past the second.
    const auto* bookmark = Object<SBookmarkDetails>(row);
    if (!bookmark)
        return {};
    if (column == 0)
        return QString::number(bookmark->moveNumber);
    // The dialog builds the label with the current piece-initial and notation settings. The game
    // text codec then converts it for Qt.
    if (column == 1)
        return text_.ToQt(dialog_.LabelOf(bookmark->node));
    return {};
}

std::string SDlgBookmark::LabelOf(const SMoveNode* node) const
{
    return game_.BookmarkLabel(node, app_.settings.pieceInitials, app_.settings.shortNotation).label;
}

// The redraw is posted rather than done here, so the preview follows the focus once the list has
// finished its change.
void SListBMCtrl::OnFocusChanged() { dialog_.PostBookmarkChanged(); }

// Removes the rows whose selection state differs from keep: false removes the selected rows, true
// the unselected ones. It returns -1 when nothing is selected, otherwise the count removed. With
// rows 0 to 4 and rows 1 and 3 selected, keep false removes 3 and then 1, and focus goes to row 1,
// the smaller of 1 and 2.
int SListBMCtrl::ExcludeSelected(bool keep)
{
    const std::vector<int> selected = SelectedRows();
    if (selected.empty())
        return -1;
    std::vector<int> rows;
    for (int row = 0; row < RowCount(); ++row)
        if (IsRowSelected(row) != keep)
            rows.push_back(row);
    // Each row goes before its bookmark is freed, so the list never holds a freed one.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        SMoveNode* node = Object<SBookmarkDetails>(*it)->node;
        RemoveRow(*it);
        RemoveBookmarkAt(game_, node);
    }
    // Emptying the list reports it and closes the dialog with no choice.
    if (RowCount() == 0) {
        dialog_.FinalBookmarkDeleted();
        return int(rows.size());
    }
    // Focus goes to the first removed position, or to the new last row if that position no longer
    // exists.
    FocusRow(std::min(rows.front(), RowCount() - 1));
    dialog_.PostBookmarkChanged();
    return int(rows.size());
}

void SListBMCtrl::keyPressEvent(QKeyEvent* event)
{
    // The dialog's keys come first (F1, F2, and Alt with the scroll keys), so they also work while
    // the list has focus.
    if (dialog_.HandleKey(*event))
        return;
    // Delete with any modifier goes on to the base list.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        ExcludeSelected(false);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        dialog_.accept();
        return;
    }
    SListCtrl_09::keyPressEvent(event);
}

void SListBMCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()) {
        // Focuses the clicked row, then accepts; accept still uses the row only if it is selected.
        FocusRow(index.row());
        dialog_.accept();
        return;
    }
    SListCtrl_09::mouseDoubleClickEvent(event);
}

// --- the dialog ---

SDlgBookmark::SDlgBookmark(EditorServices& app, SGridFrame& game, const PaneLook& look, QWidget* parent)
    : QDialog(parent), app_(app), game_(game), look_(look), cell_(std::max(1, app.screenHeight * 44 / 1000)),
      moveBox_(app.model, PreviewBookmark)
{
    // cell_ is 44 thousandths of the screen height, at least 1, so a 1080-pixel screen gives
    // 47-pixel squares. The layout below is sized from it.
    const int fontSize = app.settings.doModalFontSize;
    ApplyUserDialogFont(*this, fontSize);

    list_ = new SListBMCtrl(*this, game, look_.text, this);
    // The list in the dialog's own font, as the collection browser's list.
    list_->setFont(UserDialogFont(fontSize));

    boardArea_ = new PaintedArea(this, [this](QPainter& painter) {
        // The board image is centred in its area, with one rectangle drawn three pixels outside it
        // and one just inside its edge.
        const int side = n * cell_;
        const int x = (boardArea_->width() - side) / 2, y = (boardArea_->height() - side) / 2;
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(x - 3, y - 3, side + 5, side + 5);
        painter.drawImage(x, y, surface_);
        painter.drawRect(x + 1, y + 1, side - 3, side - 3);
    });
    moveBoxFrame_ = new PaintedArea(this, [this](QPainter& painter) {
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(0, 0, moveBoxFrame_->width() - 1, moveBoxFrame_->height() - 1);
    });
    // This is a child of the frame, set two pixels in, so the frame's border line stays visible
    // round the move box.
    moveBoxArea_ = new PaintedArea(moveBoxFrame_, [this](QPainter& painter) {
        if (!moveBox_.Surface().isNull())
            painter.drawImage(0, 0, moveBox_.Surface());
    });
    helpButton_ = new QPushButton("Help", this);
    closeButton_ = new QPushButton("Close", this);
    for (QPushButton* button : {helpButton_, closeButton_})
        button->setAutoDefault(false);
    // Close rejects, so closing never makes a choice.
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpButton_, &QPushButton::clicked, this, [this] {
        if (help_)
            help_();
    });
    // Help stays disabled until SetHelp supplies a callback.
    helpButton_->setEnabled(false);

    list_->SetColumns({{QString(), 0, CellAlign::Right}, {"Move", 0, CellAlign::Left}});

    // The square strip is rendered once at the cell size and reused for every preview.
    strip_ = std::make_unique<SDynamic_Bitmap>(&app.gridAttr, cell_, false);
    app.gridAttr.RenderSquareStrip(*strip_);
    // The board is set from the first bookmark before any focus change; with no bookmarks it is
    // left as constructed.
    if (!game.Bookmarks().empty())
        PositionAtNode(game, game.Bookmarks().front().node, board_);
    LayOut();
    // The preview image starts filled with the window colour and shows a board only once
    // DrawPreviewBoard runs.
    surface_ = QImage(n * cell_, n * cell_, QImage::Format_RGB32);
    surface_.fill(palette().color(QPalette::Window));

    // The list is filled before FitColumns, which measures the widths the cell texts need.
    list_->Refill(0);
    FitColumns();
    SetTitle();
}

void SDlgBookmark::FitColumns()
{
    // The stored widths, else shares of the list's width; either widened where
    // the move numbers or the labels need more at the dialog font in use.
    constexpr int SampledRows = 400;
    const GeometryRecord& stored = app_.settings.dlgBMDimensions;
    const std::vector<int> widths = stored.IsStored() ? std::vector<int>{stored.columnWidths[0], stored.columnWidths[1]}
                                                      : ColumnWidthsFromShares(10 * cell_, {6, 8});
    for (int column = 0; column < 2; ++column) {
        const int needed = list_->NeededColumnWidth(column, list_->WidestCellText(column, SampledRows));
        list_->header()->resizeSection(column, std::max(widths[std::size_t(column)], needed));
    }
}

SDlgBookmark::~SDlgBookmark() = default;

void SDlgBookmark::SetHelp(std::function<void()> help)
{
    help_ = std::move(help);
    // The Help button's enabled state follows whether the callback is empty.
    helpButton_->setEnabled(bool(help_));
}

void SDlgBookmark::LayOut()
{
    const int m = DialogMargin();
    const int c = cell_;
    // With an 11-pixel margin and 47-pixel cells, the area is 587 and the dialog 1090 wide. The
    // list then starts at 1090 - 11 - 470 = 609 and is (587 - 5) / 2 = 291 high.
    const int area = 25 * c / 2;
    const QSize button = closeButton_->sizeHint().expandedTo(helpButton_->sizeHint());
    // The width fits a margin left of the board area, one between it and the list, one at the
    // right, the area itself and the 10-cell list.
    const int width = 3 * m + area + 10 * c;
    const int height = 2 * m + area + button.height() + m / 2;
    setFixedSize(width, height);

    // The buttons sit half a margin above the bottom: Close at the right margin and Help half a
    // margin left of it. Both take the larger of their two size hints.
    const int buttonTop = height - m / 2 - button.height();
    closeButton_->setGeometry(width - m - button.width(), buttonTop, button.width(), button.height());
    helpButton_->setGeometry(closeButton_->x() - m / 2 - button.width(), buttonTop, button.width(), button.height());

    const int listLeft = width - m - 10 * c;
    const int listHeight = (area - m / 2) / 2;
    list_->setGeometry(listLeft, m, 10 * c, listHeight);
    const int frameTop = m + listHeight + m / 2;
    // The move box frame fills from half a margin under the list to half a margin above the
    // buttons, never under 4 pixels, so its 2-pixel inset area keeps a nonnegative size.
    moveBoxFrame_->setGeometry(listLeft, frameTop, 10 * c, std::max(4, buttonTop - m / 2 - frameTop));
    moveBoxArea_->setGeometry(2, 2, moveBoxFrame_->width() - 4, moveBoxFrame_->height() - 4);
    // The move box draws in its area's own coordinates, so its rect starts at 0, 0.
    moveBox_.rect = {0, 0, moveBoxArea_->width(), moveBoxArea_->height()};

    // The board area is centred across the space left of the list and ends half a margin above the
    // buttons.
    boardArea_->setGeometry((listLeft - area) / 2, buttonTop - m / 2 - area, area, area);
}

SBookmarkDetails* SDlgBookmark::FocusedBookmark() const
{
    return list_->Object<SBookmarkDetails>(list_->FocusedRow());
}

void SDlgBookmark::PostBookmarkChanged()
{
    // A queued call runs once control returns to the event loop, so the redraw sees the focus as
    // the list left it.
    QMetaObject::invokeMethod(this, &SDlgBookmark::OnBookmarkChanged, Qt::QueuedConnection);
}

void SDlgBookmark::OnBookmarkChanged()
{
    const SBookmarkDetails* bookmark = FocusedBookmark();
    // The title is updated even when no bookmark has focus, so the count follows deletions.
    SetTitle();
    if (!bookmark)
        return;
    PositionAtNode(game_, bookmark->node, board_);
    DrawPreviewBoard();
    moveBox_.SetNode(bookmark->node);
    // Nodes on the same line share an end node. The move box is therefore rebuilt and scrolled
    // back only when the bookmark lies on another line; otherwise only its current node moves.
    if (const SMoveNode* end = LineEnd(bookmark->node); end != lastLineEnd_) {
        moveBox_.Rebuild(game_, {app_.settings.pieceInitials, app_.settings.shortNotation});
        moveBox_.ResetScroll();
        lastLineEnd_ = end;
    }
    DrawMoveBox();
}

void SDlgBookmark::DrawPreviewBoard()
{
    BoardDrawSettings draw{app_.gridAttr};
    {
        GdiPainter dc(surface_);
        // Draws into surface_ from the square strip, turned when the game shows the board
        // reversed. The painter's scope closes before the area repaints.
        DrawBoardImage(draw, dc, strip_->Surface(), board_, true, false, game_.ShownReversed(), false, 0, 0, cell_,
                       nullptr);
    }
    boardArea_->update();
}

void SDlgBookmark::DrawMoveBox()
{
    // The move box is drawn at the window's pixel ratio so its text matches the display.
    look_.pixelRatio = devicePixelRatioF();
    moveBox_.DrawLines(game_, look_);
    moveBoxArea_->update();
    moveBoxFrame_->update();
}

void SDlgBookmark::FinalBookmarkDeleted()
{
    app_.reporter.Report("ExcludeSelected()", "Final item in the list has been deleted.", MsgButtons::Ok,
                         MsgIcon::Information);
    // The user is told, and the dialog then closes as cancelled.
    reject();
}

// The count comes from the list, so it changes as rows are deleted.
void SDlgBookmark::SetTitle() { setWindowTitle(QString(" Bookmarks ( %1 )").arg(list_->RowCount())); }

bool SDlgBookmark::HandleKey(const QKeyEvent& event)
{
    const int key = event.key();
    // The keypad flag is dropped so keypad keys count the same as the main ones.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_F1 && modifiers == Qt::NoModifier) {
        if (help_)
            help_();
        // F1 is taken even without a help callback, so it never reaches the list.
        return true;
    }
    if (key == Qt::Key_F2 && modifiers == Qt::NoModifier) {
        reject();
        return true;
    }
    // The scroll keys need Alt alone; any other modifiers send the key back to the caller.
    if (modifiers != Qt::AltModifier)
        return false;
    SBox::Scroll request;
    switch (key) {
    case Qt::Key_Up: request = SBox::Scroll::LineUp; break;
    case Qt::Key_Down: request = SBox::Scroll::LineDown; break;
    case Qt::Key_PageUp: request = SBox::Scroll::PageUp; break;
    case Qt::Key_PageDown: request = SBox::Scroll::PageDown; break;
    case Qt::Key_Home: request = SBox::Scroll::Top; break;
    case Qt::Key_End: request = SBox::Scroll::Bottom; break;
    default: return false;
    }
    // Scrolls the move box by a line, a page or to an end and redraws it; the focused bookmark
    // does not change.
    moveBox_.OnVScroll(request);
    DrawMoveBox();
    return true;
}

void SDlgBookmark::keyPressEvent(QKeyEvent* event)
{
    if (HandleKey(*event))
        return;
    // Enter in the dialog accepts, as it does in the list.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SDlgBookmark::accept()
{
    // Geometry is saved before closing, because SaveGeometry skips a hidden window.
    SaveGeometry();
    // Only a selected row is a choice: a focus left on an unselected row goes nowhere.
    const int row = list_->FocusedRow();
    const SBookmarkDetails* bookmark = list_->IsRowSelected(row) ? FocusedBookmark() : nullptr;
    chosen_ = bookmark ? bookmark->node : nullptr;
    QDialog::accept();
}

void SDlgBookmark::reject()
{
    SaveGeometry();
    // Close, F2 and the last deletion all come here and leave no choice.
    chosen_ = nullptr;
    QDialog::reject();
}

void SDlgBookmark::SaveGeometry()
{
    // Only a shown window at normal size is recorded, so a maximised or minimised state never
    // becomes the stored size.
    if (!isVisible() || isMaximized() || isMinimized())
        return;
    // Stores the window geometry and the widths of the list's header columns in the settings,
    // which FitColumns reads the next time.
    TakeGeometry(app_.settings.dlgBMDimensions, *this, list_->header());
}
