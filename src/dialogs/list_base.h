#pragma once

#include <QString>
#include <QTreeView>

#include <functional>
#include <string_view>
#include <vector>

class SListModel_09;

// --- layout and order, free of any widget so that they can be checked alone ---

enum class CellAlign { Left, Right, Centre };

struct ListColumn {
    QString title;
    int width = 0;
    CellAlign align = CellAlign::Left;
};

// Default column widths as shares of the list's width in 32nds (signed division,
// as the stored layouts were made with it).
std::vector<int> ColumnWidthsFromShares(int listWidth, const std::vector<int>& shares);

// Column widths that fill a list `listWidth` wide. A fixed column is as wide
// as it needs (`needed`: its heading and widest text); the free columns (names
// and other free text) share what the others leave: each is given up to the
// width its texts want (`wanted`) as far as its share of the room allows, what
// one leaves over goes to the others by their shares, and none goes below its
// need (its heading).
std::vector<int> FitColumnWidths(int listWidth, const std::vector<int>& needed, const std::vector<int>& wanted,
                                 const std::vector<int>& shares, const std::vector<bool>& free);

// Where one row's texts go, in the list's own coordinates.
struct CellSpan {
    int left = 0;
    int right = 0; // exclusive; a span may be empty or inverted when the column is narrower than its margins
};
struct RowLayout {
    int highlightLeft = 0;
    int highlightRight = 0; // never short of the client area's right edge
    std::vector<CellSpan> cells; // one per column
};
// Column 0 keeps half a cell margin on its left and a whole one on its right;
// every other column a whole margin on both sides. The cell margin is twice the
// width of a blank in the list's font.
RowLayout LayoutRow(const std::vector<int>& columnWidths, int rowLeft, int clientRight, int cellMargin);

// Byte order on unsigned byte values; a text that is a prefix of another sorts
// first and case counts. Negative, 0 or positive, as for strcmp.
int CompareBytes(std::string_view a, std::string_view b);

// The stable order of rows under a strict weak "less" of their objects: the
// result lists row indices, first to last.
std::vector<int> SortedRowOrder(const std::vector<void*>& objects,
                                const std::function<bool(const void*, const void*)>& less);

// --- the list ---

// The report list every dialog list derives from. It keeps no texts: each row
// holds one object pointer (never owned, never freed here) and a cell's text is
// asked of GetCellText when the cell is drawn, so a list of thousands of games
// costs a pointer per row. Texts come back as implicitly shared QStrings, which
// is why no ring of kept texts is needed. Every row is drawn as a whole: the
// highlight runs to the client area's right edge and each cell ends in an
// ellipsis when it does not fit. The row height follows the list's font.
class SListCtrl_09 : public QTreeView {
    Q_OBJECT
public:
    explicit SListCtrl_09(QWidget* parent = nullptr);
    ~SListCtrl_09() override;

    // Insert a row for the object at the position, at the end when the
    // position is outside 0..row count. False when it cannot be inserted.
    virtual bool AddItem(void* object, int position);
    // Rebuild every row from the subclass's data and focus, select and show the
    // row. The base has no data and does nothing.
    virtual void Refill(int row);
    // The text of one cell, asked for when it is drawn. The base has none.
    virtual QString GetCellText(int row, int column) const;
    // The focused row changed to one not reported before (the first focused
    // row is always reported, row 0 included).
    virtual void OnFocusChanged() {}

    void SetColumns(const std::vector<ListColumn>& columns);
    std::vector<int> ColumnWidths() const;
    int ColumnCount() const;

    int RowCount() const;
    void* RowObject(int row) const; // nullptr outside the rows
    template <class T> T* Object(int row) const { return static_cast<T*>(RowObject(row)); }
    void RemoveRow(int row);
    void RemoveAllRows();
    // Redraws rows whose objects changed, so their texts are asked for again.
    void RefreshRow(int row);
    void RefreshAllRows();
    // Reorders the rows; the focused and selected objects keep focus and selection.
    void SortRows(const std::function<bool(const void*, const void*)>& less);

    // The row with the focus, -1 for none.
    int FocusedRow() const;
    // Makes the row the only selected one, gives it the focus and scrolls it into view.
    void FocusRow(int row);
    bool IsRowSelected(int row) const;
    std::vector<int> SelectedRows() const; // ascending
    void SelectRow(int row, bool selected);

    int CellMargin() const;
    int RowHeight() const;
    // The least width that shows a column's heading and `text` whole, in the
    // list's font, with the cell's margins.
    int NeededColumnWidth(int column, const QString& text) const;
    // The widest cell text of a column over its first `rows` rows.
    QString WidestCellText(int column, int rows) const;
    // Whether any row holds a text in the column.
    bool ColumnHasText(int column) const;
    // The width the columns may fill without a horizontal scroll bar.
    int ColumnsRoom() const;

protected:
    // Replaces every row in one step and focuses the row (nothing when it is
    // outside the rows): what a subclass's Refill calls. Throws std::bad_alloc,
    // the rows left as they were, when the view could not have the memory for them.
    void SetRows(std::vector<void*> objects, int focusRow);

    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void changeEvent(QEvent* event) override;

private:
    SListModel_09* model_;
    int lastFocusedRow_ = -2;
};
