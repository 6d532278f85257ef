// The main window's rules that need no window: the layout arithmetic and the
// board's hit test, the start-up file, the close prompt, the texts round the
// board and in the caption, and the keys that the menu texts name.

#include "foundation/board_size.h"
#include "frame/close_prompt.h"
#include "frame/command_table.h"
#include "frame/frame_layout.h"
#include "frame/frame_texts.h"
#include "settings/settings_codecs.h"
#include "frame/start_up_file.h"
#include "support/recording_reporter.h"

#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

FrameLayoutInput Input(LayoutRect client, double vertical = 0.35, double horizontal = 0.18)
{
    FrameLayoutInput in;
    in.client = client;
    in.splitterThickness = 6;
    in.verticalRatio = vertical;
    in.horizontalRatio = horizontal;
    in.squareSize = 42;
    in.boardSize = n;
    return in;
}

TEST(FrameLayout, BarsPaneAndBoardFollowTheRatios)
{
    const FrameLayout layout = ComputeFrameLayout(Input({0, 0, 1001, 701}));
    const int x = 1001 - 6 - int(995 * 0.35);
    EXPECT_EQ(layout.verticalBar, (LayoutRect{x, 6, x + 6, 695}));
    const int y = 701 - 6 - int(695 * 0.18);
    EXPECT_EQ(layout.horizontalBar, (LayoutRect{x + 6, y, 995, y + 6}));
    EXPECT_EQ(layout.treePane, (LayoutRect{x + 6, 6, 997, y + 2}));
    EXPECT_EQ(layout.commentPane, (LayoutRect{x + 6, y + 6, 995, 695}));
    EXPECT_EQ(layout.boardClip, (LayoutRect{3, 3, x + 6 - 3, 698}));
    // An odd board area loses a pixel at the right and at the bottom; the squares are centred in what is left.
    EXPECT_EQ(layout.boardArea.Width() % 2, 0);
    EXPECT_EQ(layout.boardArea.Height(), 700);
    EXPECT_EQ(layout.boardX, (layout.boardArea.Width() - n * 42) / 2);
    EXPECT_EQ(layout.boardY, (700 - n * 42) / 2);
}

TEST(FrameLayout, TheVerticalBarStaysInsideTheClientArea)
{
    const FrameLayout right = ComputeFrameLayout(Input({0, 0, 800, 600}, 0.0));
    EXPECT_EQ(right.verticalBar.left, 794);
    EXPECT_LE(right.treePane.Width(), 2); // the pane has (almost) no width
    const FrameLayout left = ComputeFrameLayout(Input({0, 0, 800, 600}, 1.5));
    EXPECT_EQ(left.verticalBar.left, 0);
}

TEST(FrameLayout, DragsGiveRatiosAndTheHorizontalOneIsClamped)
{
    const FrameLayoutInput in = Input({0, 0, 1006, 706});
    EXPECT_DOUBLE_EQ(VerticalRatioAfterDrag(in, 500), 500.0 / 1000.0);
    EXPECT_DOUBLE_EQ(VerticalRatioAfterDrag(in, 2000), 0.0); // kept within the client area
    EXPECT_DOUBLE_EQ(VerticalRatioAfterDrag(in, -50), 1.0);
    EXPECT_DOUBLE_EQ(HorizontalRatioAfterDrag(in, 350), 350.0 / 700.0);
    EXPECT_DOUBLE_EQ(ClampSplitterRatio(HorizontalRatioAfterDrag(in, 0)), 5.0 / 6.0);
    EXPECT_DOUBLE_EQ(ClampSplitterRatio(HorizontalRatioAfterDrag(in, 700)), 1.0 / 6.0);
    EXPECT_DOUBLE_EQ(ClampSplitterRatio(0.5), 0.5);
    EXPECT_EQ(SplitterThicknessFor(1920), 11);
    EXPECT_EQ(SplitterThicknessFor(1024), 6);
}

TEST(FrameLayout, HitTestTakesOnlyPointsOnSquaresInsideTheBoardArea)
{
    const FrameLayout layout = ComputeFrameLayout(Input({0, 0, 1001, 701}));
    const int x0 = layout.boardX, y0 = layout.boardY, w = n * 42;
    struct Case {
        int x, y;
        bool hit;
        int column, row;
    };
    const Case cases[] = {
        {x0, y0, true, 0, 0},
        {x0 + 41, y0 + 41, true, 0, 0},
        {x0 + 42, y0 + 41, true, 1, 0},
        {x0 + w - 1, y0 + w - 1, true, n - 1, n - 1},
        {x0 - 1, y0, false, 0, 0},
        {x0, y0 - 1, false, 0, 0},
        {x0 + w, y0, false, 0, 0},
        {x0, y0 + w, false, 0, 0},
    };
    for (const Case& c : cases) {
        int column = -1, row = -1;
        EXPECT_EQ(HitTestSquare(layout, 42, n, c.x, c.y, column, row), c.hit) << c.x << "," << c.y;
        if (c.hit) {
            EXPECT_EQ(column, c.column);
            EXPECT_EQ(row, c.row);
        }
    }
    // A board larger than its area: squares outside the area are not hit.
    FrameLayout small = layout;
    small.boardArea.right = x0 + 42;
    int column = -1, row = -1;
    EXPECT_FALSE(HitTestSquare(small, 42, n, x0 + 43, y0 + 1, column, row));
}

TEST(StartUpFile, TheCommandLineWinsAndFurtherNamesAreListed)
{
    struct Case {
        bool openLast;
        std::vector<std::string> recent;
        std::vector<std::string> arguments;
        std::string file;
        std::string notLoaded;
    };
    const Case cases[] = {
        {true, {}, {}, "", ""},
        {true, {"/r/last.pgn", "/r/older.pgn"}, {}, "/r/last.pgn", ""},
        {false, {"/r/last.pgn"}, {}, "", ""},
        {true, {"/r/last.pgn"}, {"given.pgn"}, "given.pgn", ""},
        {false, {}, {"my games.pgn", "other.ech"}, "my games.pgn", "other.ech\r\n"},
        {false, {}, {"a.pgn", "b.pgn", "c.pgn"}, "a.pgn", "b.pgn\r\nc.pgn\r\n"},
        {false, {}, {"a.pgn", "   "}, "a.pgn", ""}, // trailing blanks name nothing
        {true, {"/r/last.pgn"}, {" ", "a.pgn"}, "a.pgn", ""},
    };
    for (const Case& c : cases) {
        const StartUpChoice choice = ChooseStartUpFile(c.openLast, c.recent, c.arguments);
        EXPECT_EQ(choice.file, c.file);
        EXPECT_EQ(choice.notLoaded, c.notLoaded);
    }
}

TEST(ClosePrompt, AsksOnlyAboutUnsavedChangesAndNeverLosesThem)
{
    struct Case {
        bool modified;
        std::string file;
        bool readOnly;
        MsgAnswer answer;
        bool saveWorks;
        bool closes;
        bool saved;
        std::string question; // empty: nothing asked
    };
    const std::string untitled = "Unsaved changes will be lost.\r\nDo you wish to exit?";
    const std::string readOnly =
        "File '/g/a.pgn' is marked as read-only and there are unsaved changes.\n\nDo you wish to exit?";
    const Case cases[] = {
        {false, "/g/a.pgn", false, MsgAnswer::Yes, true, true, false, ""},
        {false, "", false, MsgAnswer::Yes, true, true, false, ""},
        {true, "", false, MsgAnswer::Yes, true, true, false, untitled},
        {true, "", false, MsgAnswer::No, true, false, false, untitled},
        {true, "/g/a.pgn", true, MsgAnswer::Yes, true, true, false, readOnly},
        {true, "/g/a.pgn", true, MsgAnswer::No, true, false, false, readOnly},
        {true, "/g/a.pgn", false, MsgAnswer::Yes, true, true, true, "Save /g/a.pgn?"},
        {true, "/g/a.pgn", false, MsgAnswer::Yes, false, false, true, "Save /g/a.pgn?"},
        {true, "/g/a.pgn", false, MsgAnswer::No, true, true, false, "Save /g/a.pgn?"},
        {true, "/g/a.pgn", false, MsgAnswer::Cancel, true, false, false, "Save /g/a.pgn?"},
    };
    for (const Case& c : cases) {
        RecordingReporter reporter;
        reporter.answers.push_back(c.answer);
        bool saved = false;
        const bool closes = ConfirmClose(reporter, c.modified, c.file, c.readOnly, [&] {
            saved = true;
            return c.saveWorks;
        });
        SCOPED_TRACE(c.question);
        EXPECT_EQ(closes, c.closes);
        EXPECT_EQ(saved, c.saved);
        if (c.question.empty()) {
            EXPECT_TRUE(reporter.boxes.empty());
        } else {
            ASSERT_EQ(reporter.boxes.size(), 1u);
            EXPECT_EQ(reporter.boxes[0].caption, "OnClose()");
            EXPECT_EQ(reporter.boxes[0].text, c.question);
            EXPECT_EQ(reporter.boxes[0].buttons,
                      c.question.rfind("Save ", 0) == 0 ? MsgButtons::YesNoCancel : MsgButtons::YesNo);
        }
    }
}

TEST(FrameTexts, CaptionAndLinesAboveTheBoard)
{
    EXPECT_EQ(CaptionText("", 0, 1, "", ""), "");
    EXPECT_EQ(CaptionText("/home/u/games/a.pgn", 0, 1, "", ""), "a.pgn");
    EXPECT_EQ(CaptionText("/home/u/games/a.pgn", 0, 1, "", "Bo"), "a.pgn  / Bo");
    EXPECT_EQ(CaptionText("/home/u/games/a.pgn", 2, 7, "Ann", ""), "a.pgn  [3/7]  Ann /");
    EXPECT_EQ(CaptionText("", 0, 2, "Ann", "Bo"), "  [1/2]  Ann / Bo");

    EXPECT_EQ(GameLineText(0, 1, "", "", "", true), ""); // nothing to say, not even the mark
    EXPECT_EQ(GameLineText(0, 1, "", "", "Bo", false), "/ Bo");
    EXPECT_EQ(GameLineText(4, 9, "", "", "", false), "[5/9]");
    EXPECT_EQ(GameLineText(4, 9, "Tablut", "Ann", "Bo", true), "[5/9]   [Tablut]   Ann / Bo **");
    EXPECT_EQ(GameLineText(0, 1, "Tablut", "", "", false), "[Tablut]");

    EXPECT_EQ(FileLineText("/g/a.pgn", false), "a.pgn");
    EXPECT_EQ(FileLineText("/g/a.pgn", true), "a.pgn **");
    EXPECT_EQ(SideToMoveText(Side::Black), "Black to move");
    EXPECT_EQ(SideToMoveText(Side::White), "White to move");
}

TEST(FrameTexts, RecentFilesAreShortenedToThirtyCharacters)
{
    const struct {
        std::string path, shown;
    } cases[] = {
        {"/g/a.pgn", "/g/a.pgn"},
        {"/home/ann/games/abc/xyz12.pgn", "/home/ann/games/abc/xyz12.pgn"}, // 29: kept
        {"/home/ann/games/tafl/club-2026.pgn", "/home/.../tafl/club-2026.pgn"},
        {"/home/ann/a/very/deep/tree/of/folders/x.pgn", "/home/.../of/folders/x.pgn"},
        {"/home/ann/a-file-name-of-thirty-or-more-letters.pgn", "a-file-name-of...e-letters.pgn"},
        {"/home/ann/" + std::string(240, 'n') + ".pgn", std::string(14, 'n') + "..." + std::string(9, 'n') + ".pgn"},
        {std::string(250, 'r') + ".ech", std::string(14, 'r') + "..." + std::string(9, 'r') + ".ech"},
        // Never inside a character: "\xc3\xa9" is one.
        {"/g/" + std::string(13, 'a') + "\xc3\xa9" + std::string(30, 'b') + ".pgn",
         std::string(13, 'a') + "..." + std::string(9, 'b') + ".pgn"},
        {"/g/" + std::string(30, 'a') + "\xc3\xa9" + std::string(8, 'b') + ".pgn",
         std::string(14, 'a') + "..." + std::string(8, 'b') + ".pgn"},
        {"/home/ann/some-long-folder-name/twenty-one-letters.ech", "twenty-one-letters.ech"}, // head and name: 32
    };
    for (const auto& c : cases) {
        const std::string shown = AbbreviatedPath(c.path, RecentFileDisplayLength);
        EXPECT_EQ(shown, c.shown) << c.path;
        EXPECT_LE(shown.size(), RecentFileDisplayLength) << c.path;
    }
}

TEST(FrameTexts, CoordinatesFollowTheBoardsTurn)
{
    EXPECT_EQ(RowNumberShown(0, n, false), n);
    EXPECT_EQ(RowNumberShown(n - 1, n, false), 1);
    EXPECT_EQ(RowNumberShown(0, n, true), 1);
    EXPECT_EQ(RowNumberShown(n - 1, n, true), n);
    EXPECT_EQ(ColumnLetterShown(0, n, false, true), 'a');
    EXPECT_EQ(ColumnLetterShown(n - 1, n, false, true), char('a' + n - 1));
    EXPECT_EQ(ColumnLetterShown(0, n, true, true), char('a' + n - 1));
    EXPECT_EQ(ColumnLetterShown(0, n, false, false), 'A');
    EXPECT_EQ(ColumnLetterShown(n - 1, n, true, false), 'A');
}

// The command a key reaches: the window's own keys first, then the table's first match.
int CommandOfKey(const QKeySequence& key)
{
    for (const auto* list : {&WindowKeys(), &Accelerators()})
        for (const Accelerator& a : *list)
            if (QKeySequence(QString::fromLatin1(a.key)) == key)
                return a.command;
    return 0;
}

// A key as a menu text names it, in Qt's spelling.
QKeySequence KeyOfMenuText(QString text)
{
    text = text.trimmed();
    text.replace("Shift+Ctrl+", "Ctrl+Shift+");
    text.replace("Delete", "Del").replace("Insert", "Ins");
    text.replace("PageUp", "PgUp").replace("PageDown", "PgDown").replace("BackSpace", "Backspace");
    return QKeySequence(text);
}

TEST(CommandTable, EveryKeyNamedInAMenuReachesThatItemsCommand)
{
    // Keys the window's key handler takes, and the system's close.
    const std::set<QString> elsewhere = {"Left", "Right", "Delete", "Alt+F4"};
    int checked = 0;
    for (const MenuEntry& entry : MenuBar()) {
        const QString text = QString::fromLatin1(entry.text);
        const qsizetype tab = text.indexOf('\t');
        if (entry.command <= 0 || tab < 0)
            continue;
        for (const QString& key : text.mid(tab + 1).split(',')) {
            if (elsewhere.count(key.trimmed()))
                continue;
            const QKeySequence sequence = KeyOfMenuText(key);
            ASSERT_FALSE(sequence.isEmpty()) << text.toStdString();
            EXPECT_EQ(CommandOfKey(sequence), entry.command) << text.toStdString();
            ++checked;
        }
    }
    EXPECT_GT(checked, 60);
}

TEST(CommandTable, EveryKeyIsBoundOnceAndTheSwappedKeysFollowTheirLabels)
{
    std::set<QKeySequence> keys;
    for (const auto* list : {&WindowKeys(), &Accelerators()})
        for (const Accelerator& key : *list)
            EXPECT_TRUE(keys.insert(QKeySequence(QString::fromLatin1(key.key))).second) << key.key << " bound twice";
    EXPECT_EQ(CommandOfKey(QKeySequence("Ctrl+Alt+F")), 1734);
    EXPECT_EQ(CommandOfKey(QKeySequence("Ctrl+Alt+E")), 1735);
    EXPECT_EQ(CommandOfKey(QKeySequence("Ctrl+Shift+F6")), 1506);
    EXPECT_EQ(CommandOfKey(QKeySequence("Ctrl+A")), 1166);
    EXPECT_EQ(CommandOfKey(QKeySequence("Ctrl+X")), 1678);
    // Alt+F pastes a FEN string, so no menu title may take F as its mnemonic.
    for (const MenuEntry& entry : MenuBar()) {
        if (entry.command == -1 && entry.depth == 0) {
            EXPECT_EQ(QString::fromLatin1(entry.text).indexOf("&F", 0, Qt::CaseInsensitive), -1) << entry.text;
        }
    }
}

TEST(CommandTable, TheSevenBySevenBuildHasNoNewVariantCommand)
{
    EXPECT_EQ(CommandOffered(1639), n != 7);
    bool inMenu = false, bound = false;
    for (const MenuEntry& entry : MenuBar())
        inMenu = inMenu || entry.command == 1639;
    for (const Accelerator& key : Accelerators())
        bound = bound || key.command == 1639;
    EXPECT_EQ(inMenu, n != 7);
    EXPECT_EQ(bound, n != 7);
}

TEST(CommandTable, BothBarsHoldTheirButtonsWithToolTips)
{
    EXPECT_EQ(ToolBarButtons().size(), 35u);
    EXPECT_EQ(NavigationBarButtons().size(), 14u);
    for (const auto* bar : {&ToolBarButtons(), &NavigationBarButtons()})
        for (int command : *bar) {
            if (command != 0) {
                EXPECT_FALSE(ToolTip(command).empty()) << command;
            }
        }
}

} // namespace
