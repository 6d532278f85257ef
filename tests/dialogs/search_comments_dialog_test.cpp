// The comment search: what it lists, what it chooses, and what a search without
// hits leaves behind.

#include "dialogs/search_comments_dialog.h"
#include "game/annotations.h"
#include "platform/game_text.h"
#include "settings/settings_records.h"
#include "support/model_fixture.h"
#include "support/qt_application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// ModelFixture supplies model and NewGame. Each of three games gets a root comment. The second has
// a CRLF line break, so a search can span lines and the list can be checked for one-line rows.
class SearchCommentsTest : public ModelFixture {
protected:
    void SetUp() override
    {
        EnsureQtApplication();
        first = &NewGame();
        second = &NewGame();
        StoreComment(model, first->Root(), "The king runs north.");
        StoreComment(model, second->Root(), "A quiet opening.\r\nThe king waits.");
        third = &NewGame();
        StoreComment(model, third->Root(), "Nothing to see");
    }

    // The nodes the list shows, in its order.
    static std::vector<SMoveNode*> Listed(const SDlgSearchComments& dialog)
    {
        std::vector<SMoveNode*> nodes;
        for (int row = 0; row < dialog.List()->count(); ++row) {
            dialog.List()->setCurrentRow(row);
            nodes.push_back(dialog.ChosenNode());
        }
        if (dialog.List()->count() > 0)
            dialog.List()->setCurrentRow(0);
        return nodes;
    }

    // The commented nodes in the comment index's order.
    std::vector<SMoveNode*> InIndexOrder(std::vector<SMoveNode*> nodes)
    {
        // The expectations are sorted by NodeKey, the comment index's order, not by creation
        // order, so they do not depend on how the keys fall.
        std::sort(nodes.begin(), nodes.end(), [](SMoveNode* a, SMoveNode* b) { return NodeKey(a) < NodeKey(b); });
        return nodes;
    }

    GameTextCodec codec;
    GeometryRecord geometry;
    SGridFrame* first = nullptr;
    SGridFrame* second = nullptr;
    SGridFrame* third = nullptr;
};

TEST_F(SearchCommentsTest, AtFirstEveryCommentIsListedAndTheFirstChosen)
{
    // geometry is shared by every dialog a test builds: one dialog's exit stores its window
    // rectangle there, and the next dialog is placed from it.
    SDlgSearchComments dialog(model, codec, geometry, nullptr);
    dialog.OnInitDialog();
    const std::vector<SMoveNode*> expected = InIndexOrder({first->Root(), second->Root(), third->Root()});
    // The title carries the number of listed comments in parentheses.
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" Search Comments  ( 3 )"));
    EXPECT_EQ(Listed(dialog), expected);
    EXPECT_EQ(dialog.ChosenRow(), 0);
    EXPECT_EQ(dialog.ChosenNode(), expected[0]);
    // Stored comments keep CRLF, while the text field shows plain newlines, so the expected text
    // is converted the same way.
    const QString text = QString::fromStdString(std::string(*GetComment(model, expected[0]))).replace("\r\n", "\n");
    EXPECT_EQ(dialog.CommentField()->toPlainText(), text) << "a comment's lines as the text field shows them";
}

TEST_F(SearchCommentsTest, ATextIsLookedForCaseSensitivelyInEveryGame)
{
    // The cases show a case-sensitive substring test on the stored bytes. "King" finds nothing, a
    // search text holding CRLF matches across a comment's lines, and an empty text lists every
    // comment.
    const struct {
        const char* text;
        std::vector<SMoveNode*> hits;
    } cases[] = {
        {"king", {first->Root(), second->Root()}},
        {"King", {}},
        {"The king waits", {second->Root()}},
        {"opening.\r\nThe", {second->Root()}},
        {"see", {third->Root()}},
        {"", {first->Root(), second->Root(), third->Root()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SDlgSearchComments dialog(model, codec, geometry, nullptr);
        // The search text is set before OnInitDialog, which runs the first search with it.
        dialog.SearchField()->setText(QString::fromUtf8(c.text));
        dialog.OnInitDialog();
        EXPECT_EQ(Listed(dialog), InIndexOrder(c.hits));
        // With no hits ChosenNode is null; otherwise it is the first hit in index order.
        EXPECT_EQ(dialog.ChosenNode(), c.hits.empty() ? nullptr : InIndexOrder(c.hits)[0]);
    }
}

TEST_F(SearchCommentsTest, ASearchWithoutHitsClearsTheResultBefore)
{
    SDlgSearchComments dialog(model, codec, geometry, nullptr);
    dialog.SearchField()->setText(QStringLiteral("king"));
    dialog.OnInitDialog();
    ASSERT_NE(dialog.ChosenNode(), nullptr);
    // The "king" search lists the first and second games' comments, so row 1 exists.
    dialog.List()->setCurrentRow(1);
    EXPECT_EQ(dialog.ChosenRow(), 1);
    const QString lineText = dialog.List()->item(1)->text();
    // The second game's comment spans two lines, yet its list row shows it as a single line.
    EXPECT_FALSE(lineText.contains(QLatin1Char('\n'))) << "a line of the list is one line";

    // A new search started with the button finds no hits. It empties the list and the comment
    // field, sets the choice to null and the row to -1, and drops the count from the title.
    dialog.SearchField()->setText(QStringLiteral("bishop"));
    dialog.SearchButton()->click();
    EXPECT_EQ(dialog.List()->count(), 0);
    EXPECT_EQ(dialog.ChosenNode(), nullptr);
    EXPECT_EQ(dialog.ChosenRow(), -1);
    EXPECT_EQ(dialog.CommentField()->toPlainText(), QString());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" Search Comments"));
}

TEST_F(SearchCommentsTest, ADoubleClickOrReturnTakesTheChosenLine)
{
    const std::vector<SMoveNode*> order = InIndexOrder({first->Root(), second->Root(), third->Root()});
    {
        SDlgSearchComments dialog(model, codec, geometry, nullptr);
        dialog.OnInitDialog();
        dialog.List()->setCurrentRow(2);
        // The double-click signal is emitted directly, so no mouse event is needed; the dialog
        // accepts with the node of the current row.
        emit dialog.List()->itemDoubleClicked(dialog.List()->item(2));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.ChosenNode(), order[2]);
    }
    {
        SDlgSearchComments dialog(model, codec, geometry, nullptr);
        dialog.OnInitDialog();
        dialog.List()->setCurrentRow(1);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Return sent to the dialog itself accepts with the current row's node.
        QApplication::sendEvent(&dialog, &key);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.ChosenNode(), order[1]);
    }
}

TEST_F(SearchCommentsTest, TheTypedTextIsSearchedInTheCollectionsEncoding)
{
    // A fourth game whose comment holds a byte above 127, stored as it stands rather than as
    // UTF-8.
    SGridFrame& old = NewGame();
    StoreComment(model, old.Root(), "Caf\xE9 au lait");
    GameTextCodec windows;
    // SetFromText picks the encoding from sample bytes. This sample is not valid UTF-8, so the
    // codec takes the single-byte encoding.
    windows.SetFromText("Caf\xE9");
    ASSERT_FALSE(windows.IsUtf8());
    SDlgSearchComments dialog(model, windows, geometry, nullptr);
    // The typed QString is converted to the collection's bytes before searching, so it matches the
    // stored byte. The list row is converted back for display.
    dialog.SearchField()->setText(QStringLiteral("Caf\u00e9"));
    dialog.OnInitDialog();
    ASSERT_EQ(dialog.List()->count(), 1);
    EXPECT_EQ(dialog.ChosenNode(), old.Root());
    EXPECT_EQ(dialog.List()->item(0)->text(), QStringLiteral("Caf\u00e9 au lait"));
}

TEST_F(SearchCommentsTest, ExitKeepsThePlaceThatTheNextDialogTakes)
{
    {
        SDlgSearchComments dialog(model, codec, geometry, nullptr);
        dialog.OnInitDialog();
        dialog.show();
        dialog.move(90, 60);
        dialog.resize(460, 420);
        QApplication::processEvents();
        // Exit rejects but still stores the rectangle: 90+460=550 and 60+420=480.
        dialog.ExitButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    ASSERT_TRUE(geometry.IsStored());
    EXPECT_EQ(geometry.window, (RectRecord{90, 60, 550, 480}));
    SDlgSearchComments again(model, codec, geometry, nullptr);
    again.OnInitDialog();
    EXPECT_EQ(again.pos(), QPoint(90, 60));
    EXPECT_EQ(again.size(), QSize(460, 420));
}

} // namespace
