/*
 * Tests the list base SListCtrl_09 and the free helpers beside it: column widths from shares, cell
 * spans within a row, byte comparison and stable sort order. TextList is a small subclass that
 * hands the base pointers into a caller's vector of strings and answers each cell's text on
 * demand. The base keeps only the object pointers, their row order, focus and selection. Rows
 * exist only after Refill has run, which each test calls first. The drawing tests grab the
 * viewport and compare single pixels against palette colours.
 */
#include "dialogs/list_base.h"
#include "support/qt_application.h"

#include <QHeaderView>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every case fits a width of share thirty-secondths of the list width with fractions dropped. 320
// with shares 6 and 8 gives 60 and 80; 100 with 2, 3, 3 gives 6.25, 9.375 and 9.375, kept as 6, 9,
// 9.
TEST(ListLayoutTest, ColumnWidthsFromShares)
{
    const struct {
        int listWidth;
        std::vector<int> shares;
        std::vector<int> widths;
    } cases[] = {
        {320, {6, 8}, {60, 80}},
        {100, {2, 3, 3}, {6, 9, 9}},
        {-64, {1, 3}, {-2, -6}}, // signed division, truncated towards zero
        {-10, {3}, {0}},
        {500, {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColumnWidthsFromShares(c.listWidth, c.shares), c.widths) << c.listWidth;
}

// The first cell starts at rowLeft plus half the margin, later cells at their column's left plus
// the whole margin, and every cell ends at its column's right minus the margin. For "three
// columns" with margin 8 that gives {4, 42}, {58, 102}, {118, 172}. Spans are not clamped, so
// narrow columns give a right below the left. The highlight starts at rowLeft and ends at the
// larger of clientRight and the columns' total right edge, 400 in the wider case.
TEST(ListLayoutTest, CellSpansAndHighlight)
{
    const struct {
        const char* what;
        std::vector<int> widths;
        int rowLeft, clientRight, margin;
        std::vector<std::pair<int, int>> spans;
        int highlightLeft, highlightRight;
    } cases[] = {
        {"one column", {100}, 0, 300, 8, {{4, 92}}, 0, 300},
        {"three columns", {50, 60, 70}, 0, 400, 8, {{4, 42}, {58, 102}, {118, 172}}, 0, 400},
        {"scrolled left", {50, 60}, -30, 80, 6, {{-27, 14}, {26, 74}}, -30, 80},
        {"wider than the client", {200, 200}, 0, 250, 8, {{4, 192}, {208, 392}}, 0, 400},
        {"narrower than its margins", {5, 10}, 0, 100, 8, {{4, -3}, {13, 7}}, 0, 100},
        {"no columns", {}, 10, 90, 8, {}, 10, 90},
    };
    for (const auto& c : cases) {
        const RowLayout layout = LayoutRow(c.widths, c.rowLeft, c.clientRight, c.margin);
        std::vector<std::pair<int, int>> spans;
        for (const CellSpan& span : layout.cells)
            spans.emplace_back(span.left, span.right);
        EXPECT_EQ(spans, c.spans) << c.what;
        EXPECT_EQ(layout.highlightLeft, c.highlightLeft) << c.what;
        EXPECT_EQ(layout.highlightRight, c.highlightRight) << c.what;
        EXPECT_GE(layout.highlightRight, c.clientRight) << c.what;
    }
}

// Only the sign of CompareBytes is pinned down by the cases, so its result is reduced to -1, 0 or
// 1.
int Sign(int value) { return (value > 0) - (value < 0); }

TEST(ListOrderTest, CompareBytes)
{
    const struct {
        std::string a, b;
        int sign;
    } cases[] = {
        {"", "", 0},
        {"abc", "abc", 0},
        {"a", "b", -1},
        {"b", "a", 1},
        {"ab", "abc", -1}, // a prefix first
        {"abc", "ab", 1},
        {"", "a", -1},
        {"Z", "a", -1}, // case counts
        {"a", "A", 1},
        {"\xe9", "z", 1}, // unsigned bytes
        {"A00", "A00 ", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sign(CompareBytes(c.a, c.b)), c.sign) << '"' << c.a << "\" vs \"" << c.b << '"';
}

// Equal keys keep their original order: the two "a" at indices 1 and 3 come out as 1, 3, and the
// two "b" at 0 and 4 as 0, 4.
TEST(ListOrderTest, SortedRowOrderIsStable)
{
    std::vector<std::string> texts = {"b", "a", "c", "a", "b"};
    // The pointers go into texts, which must not grow after this or they would dangle.
    std::vector<void*> objects;
    for (auto& text : texts)
        objects.push_back(&text);
    const auto less = [](const void* x, const void* y) {
        return CompareBytes(*static_cast<const std::string*>(x), *static_cast<const std::string*>(y)) < 0;
    };
    EXPECT_EQ(SortedRowOrder(objects, less), (std::vector<int>{1, 3, 0, 4, 2}));
    EXPECT_TRUE(SortedRowOrder({}, less).empty());
}

// A list of texts, two columns: the text and its length, right-aligned.
class TextList : public SListCtrl_09 {
public:
    // The list keeps a reference to the caller's vector, which must outlive it.
    explicit TextList(std::vector<std::string>& texts) : texts_(texts)
    {
        // Columns are set in the constructor, so ColumnCount and ColumnWidths answer before any
        // Refill.
        SetColumns({{"Text", 120, CellAlign::Left}, {"Length", 60, CellAlign::Right}});
    }
    // Each Refill rebuilds the rows from the vector as it now stands, then focuses the given row.
    void Refill(int row) override
    {
        std::vector<void*> objects;
        for (auto& text : texts_)
            objects.push_back(&text);
        SetRows(std::move(objects), row);
    }
    QString GetCellText(int row, int column) const override
    {
        // The call count lets the drawing test confirm that texts are asked for at paint time.
        ++cellTextCalls;
        const auto* text = Object<std::string>(row);
        if (!text)
            return {};
        // The length is std::string::size, a byte count; an empty text shows nothing rather than
        // "0".
        return column == 0 ? QString::fromStdString(*text) : text->empty() ? QString() : QString::number(text->size());
    }
    // Every focus change the base reports is recorded, so tests can count the reports.
    void OnFocusChanged() override { reported.push_back(FocusedRow()); }

    // Mutable because GetCellText is const.
    mutable int cellTextCalls = 0;
    std::vector<int> reported;

private:
    std::vector<std::string>& texts_;
};

class ListBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureQtApplication();
        list = std::make_unique<TextList>(texts);
        list->resize(400, 300);
    }
    QString Cell(int row, int column) const { return list->GetCellText(row, column); }

    // texts is declared before list, so the list holding a reference to it is destroyed first.
    std::vector<std::string> texts = {"alpha", "beta", "gamma"};
    std::unique_ptr<TextList> list;
};

TEST_F(ListBaseTest, RefillHoldsObjectsAndFocusesTheRow)
{
    list->Refill(1);
    ASSERT_EQ(list->RowCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(list->Object<std::string>(row), &texts[std::size_t(row)]);
    EXPECT_EQ(list->RowObject(3), nullptr);
    EXPECT_EQ(list->RowObject(-1), nullptr);
    EXPECT_EQ(list->FocusedRow(), 1);
    EXPECT_EQ(list->SelectedRows(), std::vector<int>{1});
    // The texts are the subclass's: a changed object shows its new text.
    texts[1] = "delta";
    EXPECT_EQ(list->model()->data(list->model()->index(1, 0)).toString(), QStringLiteral("delta"));
    EXPECT_EQ(list->model()->data(list->model()->index(1, 1)).toString(), QStringLiteral("5"));
    EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Length"));
}

// Refilling onto the row already focused, or focusing it again, adds no report; only a move to a
// different row does. So two FocusRow(2) calls add a single 2.
TEST_F(ListBaseTest, FocusChangeReportedOncePerNewRow)
{
    list->Refill(0);
    EXPECT_EQ(list->reported, std::vector<int>{0}); // row 0 reported the first time
    list->FocusRow(0);
    list->Refill(0);
    EXPECT_EQ(list->reported, std::vector<int>{0});
    list->FocusRow(2);
    list->FocusRow(2);
    list->FocusRow(1);
    EXPECT_EQ(list->reported, (std::vector<int>{0, 2, 1}));
}

TEST_F(ListBaseTest, AddItemPlacesAndRemoveRowTakes)
{
    std::string first = "first", last = "last", middle = "middle";
    list->Refill(0);
    const struct {
        std::string* object;
        int position;
        int expectedRow;
    } cases[] = {{&first, 0, 0}, {&last, 99, 4}, {&middle, 2, 2}, {&last, -1, 6}};
    for (const auto& c : cases) {
        ASSERT_TRUE(list->AddItem(c.object, c.position));
        EXPECT_EQ(list->Object<std::string>(c.expectedRow), c.object) << c.position;
    }
    EXPECT_EQ(list->RowCount(), 7);
    list->RemoveRow(0);
    // An out-of-range RemoveRow does nothing, so only the removal of "first" lowers the count from
    // 7 to 6.
    list->RemoveRow(42);
    EXPECT_EQ(list->RowCount(), 6);
    EXPECT_EQ(list->Object<std::string>(0), &texts[0]);
    list->RemoveAllRows();
    EXPECT_EQ(list->RowCount(), 0);
    // RemoveAllRows also clears focus to -1 and the selection.
    EXPECT_EQ(list->FocusedRow(), -1);
    EXPECT_TRUE(list->SelectedRows().empty());
}

TEST_F(ListBaseTest, SelectionAndSortKeepTheirObjects)
{
    texts = {"d", "b", "a", "c"};
    list->Refill(0); // focus on "d"
    // Passing true adds to the selection, so the focused row 0 stays selected.
    list->SelectRow(3, true); // and "c"
    EXPECT_EQ(list->SelectedRows(), (std::vector<int>{0, 3}));
    EXPECT_TRUE(list->IsRowSelected(3));
    EXPECT_FALSE(list->IsRowSelected(1));
    // Focus and selection follow their objects through the sort. "d", focused at row 0, ends at
    // row 3, and "c", selected at row 3, ends at row 2, so the selection reads {2, 3}.
    list->SortRows([](const void* x, const void* y) {
        return CompareBytes(*static_cast<const std::string*>(x), *static_cast<const std::string*>(y)) < 0;
    });
    ASSERT_EQ(list->RowCount(), 4);
    EXPECT_EQ(*list->Object<std::string>(0), "a");
    EXPECT_EQ(*list->Object<std::string>(3), "d");
    EXPECT_EQ(list->FocusedRow(), 3);
    EXPECT_EQ(list->SelectedRows(), (std::vector<int>{2, 3}));
    list->SelectRow(2, false);
    EXPECT_EQ(list->SelectedRows(), std::vector<int>{3});
}

TEST_F(ListBaseTest, ColumnsKeepWidthsAndAlignment)
{
    EXPECT_EQ(list->ColumnCount(), 2);
    // ColumnWidths reads the header as it stands, so the resize below shows up at once.
    EXPECT_EQ(list->ColumnWidths(), (std::vector<int>{120, 60}));
    list->header()->resizeSection(1, 75);
    EXPECT_EQ(list->ColumnWidths(), (std::vector<int>{120, 75}));
    list->Refill(0);
    const auto align = list->model()->data(list->model()->index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>();
    EXPECT_TRUE(align & Qt::AlignRight);
}

TEST_F(ListBaseTest, RowHeightFollowsTheFont)
{
    list->Refill(0);
    for (const int pixels : {11, 17, 24}) {
        QFont font = list->font();
        font.setPixelSize(pixels);
        list->setFont(font);
        list->show();
        list->doItemsLayout();
        // The row height is the font's metric height with no padding; show and doItemsLayout make
        // the view lay out again before visualRect is measured.
        EXPECT_EQ(list->RowHeight(), QFontMetrics(font).height()) << pixels;
        EXPECT_EQ(list->visualRect(list->model()->index(1, 0)).height(), list->RowHeight()) << pixels;
    }
}

// Pixels of the rows as drawn.
QImage DrawnRows(SListCtrl_09& list)
{
    // Showing gives the viewport a real size, so grab renders the rows.
    list.show();
    return list.viewport()->grab().toImage();
}

TEST_F(ListBaseTest, DrawingAsksTextsAndHighlightsToTheRightEdge)
{
    texts = {"alpha", "", "gamma"};
    list->Refill(0);
    // Resetting after Refill counts only the texts asked for while painting.
    list->cellTextCalls = 0;
    const QImage image = DrawnRows(*list);
    EXPECT_GT(list->cellTextCalls, 0);
    const int rowHeight = list->RowHeight();
    const QColor highlight = list->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor base = list->palette().color(QPalette::Active, QPalette::Base);
    // The highlight runs past the last column to the client edge.
    EXPECT_EQ(image.pixelColor(image.width() - 1, rowHeight / 2), highlight);
    EXPECT_EQ(image.pixelColor(300, rowHeight / 2), highlight);
    // The empty row draws no text: every pixel of it is the background.
    bool onlyBackground = true;
    // The first and last pixel lines of row 1 are skipped to stay clear of the rows' edges.
    for (int x = 0; x < image.width(); ++x)
        for (int y = rowHeight + 1; y < 2 * rowHeight - 1; ++y)
            onlyBackground = onlyBackground && image.pixelColor(x, y) == base;
    EXPECT_TRUE(onlyBackground);
    // A row with text draws something in its first cell.
    bool inked = false;
    // x below 120 covers the first column of row 2, whose text is "gamma".
    for (int x = 0; x < 120; ++x)
        for (int y = 2 * rowHeight; y < 3 * rowHeight; ++y)
            inked = inked || image.pixelColor(x, y) != base;
    EXPECT_TRUE(inked);
}

TEST_F(ListBaseTest, SelectionShownWithoutFocus)
{
    list->Refill(2);
    list->clearFocus();
    const QImage image = DrawnRows(*list);
    const int y = list->visualRect(list->model()->index(2, 0)).center().y();
    // After clearFocus the selected row still shows the Active highlight colour, not the inactive
    // one.
    EXPECT_EQ(image.pixelColor(image.width() - 1, y), list->palette().color(QPalette::Active, QPalette::Highlight));
}

} // namespace
