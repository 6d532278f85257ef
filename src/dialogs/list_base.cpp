/*
 * Holds the list logic that needs no widget, plus the report list built on it. The free functions
 * are pure and work on plain vectors: they turn column shares into widths, fit widths to a list,
 * place each cell's text inside its column, compare raw bytes and compute a stable sort order.
 * SListModel_09 stores only object pointers and column definitions, and asks the list for each
 * cell's text through GetCellText. SListCtrl_09 owns that model and drives every row change
 * through it. It sizes rows through a delegate and paints each row itself using LayoutRow.
 */
#include "dialogs/list_base.h"

#include "dialogs/dialog_infrastructure.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cstdint>
#include <numeric>

// Uses integer division in 32nds, which truncates. With a width of 640 and shares {15, 3, 3, 9},
// the widths are 300, 60, 60 and 180, so 40 pixels stay unused because the shares total 30.
std::vector<int> ColumnWidthsFromShares(int listWidth, const std::vector<int>& shares)
{
    std::vector<int> widths;
    widths.reserve(shares.size());
    for (const int share : shares)
        widths.push_back(listWidth * share / 32);
    return widths;
}

// The wanted, shares and free vectors must each be at least as long as needed, because every loop
// is bounded by needed.size().
std::vector<int> FitColumnWidths(int listWidth, const std::vector<int>& needed, const std::vector<int>& wanted,
                                 const std::vector<int>& shares, const std::vector<bool>& free)
{
    std::vector<int> widths = needed;
    std::int64_t room = listWidth;
    std::int64_t openShares = 0;
    // Only free columns with a positive share take part in the sharing. Free columns with a zero
    // share are handled like fixed ones and keep exactly their need.
    std::vector<bool> open(needed.size(), false);
    for (std::size_t i = 0; i < needed.size(); ++i) {
        if (free[i] && shares[i] > 0) {
            open[i] = true;
            openShares += shares[i];
        } else {
            room -= needed[i];
        }
    }
    // A free column that wants less than its share, or needs more, is settled
    // at that width; the others share what is left, until none changes.
    for (bool settled = false; !settled && openShares > 0;) {
        settled = true;
        for (std::size_t i = 0; i < needed.size(); ++i) {
            if (!open[i])
                continue;
            // Room and openShares shrink as soon as a column settles within a pass, so later
            // columns in the same pass already divide the smaller remainder. For example, with
            // room 500, shares 1 and 1, and wants 100 and 400: column 0 settles at 100, then
            // column 1 sees a share of 400 and settles at 400.
            const std::int64_t share = std::max<std::int64_t>(0, room) * shares[i] / openShares;
            const int want = std::max(needed[i], wanted[i]);
            // A column settles at its want when the want fits its share. It settles at its need
            // when even the need reaches the share. Each settlement closes one column, so the loop
            // runs at most one pass per column plus a final pass.
            if (want <= share || needed[i] >= share) {
                widths[i] = want <= share ? want : needed[i];
                open[i] = false;
                room -= widths[i];
                openShares -= shares[i];
                settled = false;
            }
        }
    }
    // Any column still open here wants more than its share, so it takes exactly its share. The
    // division is safe because an open column has a positive share, which keeps openShares above
    // zero.
    for (std::size_t i = 0; i < needed.size(); ++i)
        if (open[i])
            widths[i] = int(std::max<std::int64_t>(0, room) * shares[i] / openShares);
    // Room left over when every free column has what it wants goes to them all.
    if (openShares == 0 && room > 0) {
        std::int64_t freeShares = 0;
        for (std::size_t i = 0; i < needed.size(); ++i)
            if (free[i])
                freeShares += shares[i];
        for (std::size_t i = 0; i < needed.size() && freeShares > 0; ++i)
            if (free[i])
                widths[i] += int(room * shares[i] / freeShares);
    }
    return widths;
}

// With widths {100, 50}, rowLeft 0 and a margin of 8, the spans are {4, 92} and {108, 142}. The
// highlight ends at whichever is larger, the client right edge or 150.
RowLayout LayoutRow(const std::vector<int>& columnWidths, int rowLeft, int clientRight, int cellMargin)
{
    RowLayout layout;
    layout.highlightLeft = rowLeft;
    int left = rowLeft;
    for (std::size_t column = 0; column < columnWidths.size(); ++column) {
        const int right = left + columnWidths[column];
        if (column == 0)
            layout.cells.push_back({left + cellMargin / 2, right - cellMargin});
        else
            layout.cells.push_back({left + cellMargin, right - cellMargin});
        left = right;
    }
    layout.highlightRight = std::max(clientRight, left);
    return layout;
}

// Bytes are compared unsigned, so a byte of 0xE9 sorts after 'z'. With equal leading bytes, "ab"
// sorts before "abc" and the function returns -1.
int CompareBytes(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Each entry of the result is the old row that belongs at that new position. Sorting indices
// rather than the objects themselves, with a stable sort, keeps rows that compare equal in their
// current order.
std::vector<int> SortedRowOrder(const std::vector<void*>& objects,
                                const std::function<bool(const void*, const void*)>& less)
{
    std::vector<int> order(objects.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return less(objects[std::size_t(a)], objects[std::size_t(b)]); });
    return order;
}

// The rows as a table model: object pointers only, texts asked of the list.
class SListModel_09 : public QAbstractTableModel {
public:
    // The list is the model's QObject parent, so the model is destroyed along with the list.
    explicit SListModel_09(SListCtrl_09& list) : QAbstractTableModel(&list), list_(list) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(columns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(rows.size()))
            return {};
        // The tooltip shows the same text as the cell, so a cell shortened with an ellipsis can be
        // read whole.
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return list_.GetCellText(index.row(), index.column());
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Alignment(index.column()));
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= int(columns.size()))
            return {};
        if (role == Qt::DisplayRole)
            return columns[std::size_t(section)].title;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Alignment(section));
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }

    // Column numbers outside the defined columns fall back to left alignment. Text is always
    // centred vertically.
    Qt::Alignment Alignment(int column) const
    {
        const CellAlign align = column >= 0 && column < int(columns.size()) ? columns[std::size_t(column)].align
                                                                           : CellAlign::Left;
        const Qt::Alignment horizontal = align == CellAlign::Right    ? Qt::AlignRight
                                         : align == CellAlign::Centre ? Qt::AlignHCenter
                                                                      : Qt::AlignLeft;
        return horizontal | Qt::AlignVCenter;
    }

    // The position must lie within 0..row count. AddItem clamps it before calling this.
    void Insert(void* object, int position)
    {
        beginInsertRows({}, position, position);
        rows.insert(rows.begin() + position, object);
        endInsertRows();
    }
    void Remove(int row)
    {
        beginRemoveRows({}, row, row);
        rows.erase(rows.begin() + row);
        endRemoveRows();
    }
    // This is a full model reset, so the selection and the current index are cleared along with
    // the rows.
    void Replace(std::vector<void*> objects)
    {
        beginResetModel();
        rows = std::move(objects);
        endResetModel();
    }
    void SetColumns(const std::vector<ListColumn>& newColumns)
    {
        beginResetModel();
        columns = newColumns;
        endResetModel();
    }
    // The order must be a permutation of 0..rows-1. newRowOf inverts it: if order is {2, 0, 1},
    // old row 2 moves to 0, row 0 to 1, and row 1 to 2. Persistent indexes, including the
    // selection and the current index, are moved to match, so they stay with their objects.
    void ReorderRows(const std::vector<int>& order)
    {
        emit layoutAboutToBeChanged();
        const QModelIndexList before = persistentIndexList();
        std::vector<int> newRowOf(order.size());
        std::vector<void*> sorted;
        sorted.reserve(order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            newRowOf[std::size_t(order[i])] = int(i);
            sorted.push_back(rows[std::size_t(order[i])]);
        }
        rows = std::move(sorted);
        QModelIndexList after;
        for (const QModelIndex& index : before)
            after.push_back(index.isValid() ? this->index(newRowOf[std::size_t(index.row())], index.column()) : index);
        changePersistentIndexList(before, after);
        emit layoutChanged();
    }
    // When RefreshAllRows runs on an empty list it passes (0, -1), which does nothing here.
    void Changed(int firstRow, int lastRow)
    {
        if (firstRow <= lastRow && !columns.empty())
            emit dataChanged(index(firstRow, 0), index(lastRow, int(columns.size()) - 1));
    }

    std::vector<void*> rows;
    std::vector<ListColumn> columns;

private:
    SListCtrl_09& list_;
};

namespace {

// Fixed rows as high as the list's font.
class RowHeightDelegate : public QStyledItemDelegate {
public:
    explicit RowHeightDelegate(SListCtrl_09& list) : QStyledItemDelegate(&list), list_(list) {}
    // The delegate only sets the height, which comes from RowHeight. Column widths come from the
    // header's sections.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {1, list_.RowHeight()}; }

private:
    SListCtrl_09& list_;
};

// What the view keeps per row once it lays the rows out (its record of each
// row, copied once as the records grow), with room to spare.
constexpr std::size_t ViewBytesPerRow = 96;

// CellAlign::Left, and any value the switch does not list, both produce left alignment.
int HorizontalFlags(CellAlign align)
{
    switch (align) {
    case CellAlign::Right: return Qt::AlignRight;
    case CellAlign::Centre: return Qt::AlignHCenter;
    case CellAlign::Left: break;
    }
    return Qt::AlignLeft;
}

} // namespace

SListCtrl_09::SListCtrl_09(QWidget* parent) : QTreeView(parent), model_(new SListModel_09(*this))
{
    // The delegate supplies one fixed height, which uniform row heights apply to every row.
    setModel(model_);
    setItemDelegate(new RowHeightDelegate(*this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Header sorting is turned off. Rows are reordered only through SortRows.
    setSortingEnabled(false);
    setTextElideMode(Qt::ElideRight);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    // A click on a heading neither sorts nor moves the focus.
    header()->setSectionsClickable(false);
}

SListCtrl_09::~SListCtrl_09() = default;

// With 5 rows, position 9 or -1 becomes 5, so the row is appended. The function always reports
// success.
bool SListCtrl_09::AddItem(void* object, int position)
{
    const int count = RowCount();
    model_->Insert(object, position >= 0 && position <= count ? position : count);
    return true;
}

void SListCtrl_09::Refill(int) {}

QString SListCtrl_09::GetCellText(int, int) const { return {}; }

// The widths are applied after the model reset, once the header already has one section per
// column.
void SListCtrl_09::SetColumns(const std::vector<ListColumn>& columns)
{
    model_->SetColumns(columns);
    for (std::size_t i = 0; i < columns.size(); ++i)
        header()->resizeSection(int(i), columns[i].width);
}

// Widths are read back from the header, so they include any resizing the user has done.
std::vector<int> SListCtrl_09::ColumnWidths() const
{
    std::vector<int> widths;
    for (int i = 0; i < ColumnCount(); ++i)
        widths.push_back(header()->sectionSize(i));
    return widths;
}

int SListCtrl_09::ColumnCount() const { return int(model_->columns.size()); }

int SListCtrl_09::RowCount() const { return int(model_->rows.size()); }

void* SListCtrl_09::RowObject(int row) const
{
    return row >= 0 && row < RowCount() ? model_->rows[std::size_t(row)] : nullptr;
}

void SListCtrl_09::RemoveRow(int row)
{
    if (row >= 0 && row < RowCount())
        model_->Remove(row);
}

// An empty model reset drops every row pointer at once, before the owner changes the objects those
// pointers refer to.
void SListCtrl_09::RemoveAllRows() { model_->Replace({}); }

void SListCtrl_09::RefreshRow(int row)
{
    if (row >= 0 && row < RowCount())
        model_->Changed(row, row);
}

void SListCtrl_09::RefreshAllRows() { model_->Changed(0, RowCount() - 1); }

void SListCtrl_09::SortRows(const std::function<bool(const void*, const void*)>& less)
{
    model_->ReorderRows(SortedRowOrder(model_->rows, less));
}

void SListCtrl_09::SetRows(std::vector<void*> objects, int focusRow)
{
    // The view makes its row records where a failed allocation cannot stop it.
    EnsureRoom(objects.size() * ViewBytesPerRow);
    // Room is reserved before the rows are replaced, so an allocation failure throws while the old
    // rows are still in place. For example, 10,000 rows reserve 960,000 bytes.
    model_->Replace(std::move(objects));
    if (focusRow >= 0 && focusRow < RowCount())
        FocusRow(focusRow);
}

int SListCtrl_09::FocusedRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void SListCtrl_09::FocusRow(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    const QModelIndex index = model_->index(row, 0);
    // Setting the current index is what triggers currentChanged, which in turn reports a newly
    // focused row to OnFocusChanged.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

bool SListCtrl_09::IsRowSelected(int row) const
{
    return row >= 0 && row < RowCount() && selectionModel()->isRowSelected(row, {});
}

std::vector<int> SListCtrl_09::SelectedRows() const
{
    std::vector<int> rows;
    // selectedRows() lists only rows whose every column is selected, and not in row order. Sorting
    // the result gives the promised ascending order.
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void SListCtrl_09::SelectRow(int row, bool selected)
{
    if (row < 0 || row >= RowCount())
        return;
    const auto flags = (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows;
    selectionModel()->select(model_->index(row, 0), flags);
}

// For example, a blank 4 pixels wide gives a margin of 8.
int SListCtrl_09::CellMargin() const { return 2 * fontMetrics().horizontalAdvance(QLatin1Char(' ')); }

int SListCtrl_09::RowHeight() const { return std::max(1, fontMetrics().height()); }

int SListCtrl_09::NeededColumnWidth(int column, const QString& text) const
{
    // As the cells are laid out: column 0 keeps a margin and a half, the others two.
    const int margins = column == 0 ? CellMargin() * 3 / 2 : 2 * CellMargin();
    // With a margin of 8 and a text 100 pixels wide, column 0 needs 100 + 12 + 1 = 113 pixels and
    // any other column needs 117. An empty text needs only the heading's size hint.
    const int cell = text.isEmpty() ? 0 : fontMetrics().horizontalAdvance(text) + margins + 1;
    return std::max(header()->sectionSizeHint(column), cell);
}

QString SListCtrl_09::WidestCellText(int column, int rows) const
{
    QString widest;
    int widestAdvance = 0;
    const QFontMetrics metrics = fontMetrics();
    // The scan covers at most the rows that exist. When widths tie, the first text found is kept.
    // If every text is empty, or rows is 0 or less, the result is empty.
    for (int row = 0; row < std::min(rows, RowCount()); ++row) {
        const QString text = GetCellText(row, column);
        if (const int advance = metrics.horizontalAdvance(text); advance > widestAdvance) {
            widest = text;
            widestAdvance = advance;
        }
    }
    return widest;
}

bool SListCtrl_09::ColumnHasText(int column) const
{
    for (int row = 0; row < RowCount(); ++row)
        if (!GetCellText(row, column).isEmpty())
            return true;
    return false;
}

int SListCtrl_09::ColumnsRoom() const
{
    // The scroll bar's width is always reserved, whether or not a vertical scroll bar is currently
    // shown.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return std::max(0, width() - 2 * frameWidth() - scrollBar);
}

void SListCtrl_09::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row();
    std::vector<int> widths;
    // A hidden column counts as width 0. Its span then comes out inverted, and the loop below
    // skips it.
    for (int column = 0; column < ColumnCount(); ++column)
        widths.push_back(header()->isSectionHidden(column) ? 0 : header()->sectionSize(column));
    // Starting from section 0's viewport position makes the row follow horizontal scrolling.
    const int rowLeft = header()->sectionViewportPosition(0);
    const RowLayout layout = LayoutRow(widths, rowLeft, viewport()->width(), CellMargin());
    const QRect bounds = option.rect;

    painter->save();
    // A selected row is always shown, whether or not the list has the focus.
    const bool highlighted = selectionModel()->isRowSelected(row, {});
    const QColor text = highlighted ? QColor(255, 255, 255) : QColor(0, 0, 48);
    const QColor back = palette().color(QPalette::Active, highlighted ? QPalette::Highlight : QPalette::Base);
    // QRect built from two points includes both of them, which is why the right edge is the
    // exclusive highlightRight minus one.
    const QRect highlight(QPoint(layout.highlightLeft, bounds.top()), QPoint(layout.highlightRight - 1, bounds.bottom()));
    painter->fillRect(highlight, back);
    painter->setPen(text);
    painter->setFont(font());
    const QFontMetrics metrics(font());
    // The base class's row drawing is never called, so the row's background and all its text come
    // only from this method.
    for (int column = 0; column < int(layout.cells.size()); ++column) {
        const CellSpan& span = layout.cells[std::size_t(column)];
        const int width = span.right - span.left;
        if (width <= 0)
            continue;
        const QString full = GetCellText(row, column);
        if (full.isEmpty())
            continue;
        const QString shown = metrics.elidedText(full, Qt::ElideRight, width);
        // Clipping uses the column's full width, computed from the sum of the columns before it.
        // This keeps long text from spilling into the next column, even where the margins leave
        // the span narrower than the clip.
        const int left = column == 0 ? rowLeft : rowLeft + std::accumulate(widths.begin(), widths.begin() + column, 0);
        painter->setClipRect(QRect(left, bounds.top(), widths[std::size_t(column)], bounds.height()));
        const CellAlign align = model_->columns[std::size_t(column)].align;
        painter->drawText(QRect(span.left, bounds.top(), width, bounds.height()),
                          HorizontalFlags(align) | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
    painter->restore();
}

void SListCtrl_09::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    if (!current.isValid() || current.row() == lastFocusedRow_)
        return;
    // Recorded first, so that a subclass that moves the focus again is not told twice.
    lastFocusedRow_ = current.row();
    OnFocusChanged();
}

void SListCtrl_09::changeEvent(QEvent* event)
{
    QTreeView::changeEvent(event);
    // Rows are measured again when the font changes.
    if (event->type() == QEvent::FontChange)
        scheduleDelayedItemsLayout();
}
