// The main window's rules that need no window: the layout arithmetic and the
// board's hit test, the start-up file, the close prompt, the texts round the
// board and in the caption, and the keys that the menu texts name.

#include "foundation/board_size.h"
#include "frame/close_prompt.h"
#include "frame/command_table.h"
#include "frame/fitted_texts.h"
#include "frame/frame_layout.h"
#include "frame/frame_texts.h"
#include "settings/settings_codecs.h"
#include "frame/start_up_file.h"
#include "support/qt_application.h"
#include "support/recording_reporter.h"

#include <QFont>
#include <QFontMetrics>
#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Every layout test starts from a 6-pixel splitter, 42-pixel squares and board size n; the ratios
// default to 0.35 for the vertical bar and 0.18 for the horizontal one.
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
    // With a 6-pixel margin, 995 of the 1001 pixels are shared out: int(995 * 0.35) = 348, so the
    // bar's left edge is 1001 - 6 - 348 = 647.
    const int x = 1001 - 6 - int(995 * 0.35);
    EXPECT_EQ(layout.verticalBar, (LayoutRect{x, 6, x + 6, 695}));
    // In the same way int(695 * 0.18) = 125, so the horizontal bar starts at 701 - 6 - 125 = 570.
    const int y = 701 - 6 - int(695 * 0.18);
    EXPECT_EQ(layout.horizontalBar, (LayoutRect{x + 6, y, 995, y + 6}));
    EXPECT_EQ(layout.treePane, (LayoutRect{x + 6, 6, 997, y + 2}));
    EXPECT_EQ(layout.commentPane, (LayoutRect{x + 6, y + 6, 995, 695}));
    // The board's clip keeps 3 pixels clear of the client edges and of the vertical bar: with x =
    // 647 it runs from 3 to 650.
    EXPECT_EQ(layout.boardClip, (LayoutRect{3, 3, x + 6 - 3, 698}));
    // An odd board area loses a pixel at the right and at the bottom; the squares are centred in what is left.
    EXPECT_EQ(layout.boardArea.Width() % 2, 0);
    EXPECT_EQ(layout.boardArea.Height(), 700);
    // Both offsets centre the n squares of 42 pixels in the board area, the remainder halved with
    // integer division.
    EXPECT_EQ(layout.boardX, (layout.boardArea.Width() - n * 42) / 2);
    EXPECT_EQ(layout.boardY, (700 - n * 42) / 2);
}

TEST(FrameLayout, TheFrameWithTheRowUnderTheSquaresIsCentred)
{
    // The squares stand higher by half the row, so the frame has as much room below as above.
    for (const int row : {0, 24, 25}) {
        // The same layout with a row of 0, 24 and 25 pixels under the squares, covering an even
        // and an odd row height.
        FrameLayoutInput in = Input({0, 0, 1001, 701});
        in.belowSquares = row;
        const FrameLayout layout = ComputeFrameLayout(in);
        const int above = layout.boardY - layout.boardArea.top;
        const int below = layout.boardArea.bottom - (layout.boardY + n * 42 + row);
        // The space above is half of what the squares and the row leave, so an odd leftover pixel
        // goes below.
        EXPECT_EQ(above, (700 - n * 42 - row) / 2) << row;
        EXPECT_GE(below - above, 0) << row;
        EXPECT_LE(below - above, 1) << row;
    }
}

TEST(FrameLayout, TheVerticalBarStaysInsideTheClientArea)
{
    // Ratio 0 puts the bar at the right edge, 800 - 6 = 794, leaving the tree pane at most 2
    // pixels wide.
    const FrameLayout right = ComputeFrameLayout(Input({0, 0, 800, 600}, 0.0));
    EXPECT_EQ(right.verticalBar.left, 794);
    EXPECT_LE(right.treePane.Width(), 2); // the pane has (almost) no width
    // A ratio above 1 is held at the left edge rather than pushing the bar outside the client
    // area.
    const FrameLayout left = ComputeFrameLayout(Input({0, 0, 800, 600}, 1.5));
    EXPECT_EQ(left.verticalBar.left, 0);
}

TEST(FrameLayout, DragsGiveRatiosAndTheHorizontalOneIsClamped)
{
    // A client of 1006 by 706 leaves 1000 and 700 pixels after the splitter, the denominators of
    // the ratios below.
    const FrameLayoutInput in = Input({0, 0, 1006, 706});
    EXPECT_DOUBLE_EQ(VerticalRatioAfterDrag(in, 500), 500.0 / 1000.0);
    // Dragging the vertical bar beyond either edge gives 0 or 1; only the horizontal ratio is
    // further limited to between 1/6 and 5/6.
    EXPECT_DOUBLE_EQ(VerticalRatioAfterDrag(in, 2000), 0.0); // kept within the client area
    EXPECT_DOUBLE_EQ(VerticalRatioAfterDrag(in, -50), 1.0);
    EXPECT_DOUBLE_EQ(HorizontalRatioAfterDrag(in, 350), 350.0 / 700.0);
    EXPECT_DOUBLE_EQ(ClampSplitterRatio(HorizontalRatioAfterDrag(in, 0)), 5.0 / 6.0);
    EXPECT_DOUBLE_EQ(ClampSplitterRatio(HorizontalRatioAfterDrag(in, 700)), 1.0 / 6.0);
    EXPECT_DOUBLE_EQ(ClampSplitterRatio(0.5), 0.5);
    // The splitter thickens with screen width: 11 pixels at 1920 and 6 at 1024.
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
    // With 42-pixel squares, +41 is still column or row 0, +42 starts the next, and x0 + w or y0 +
    // w is the first pixel outside.
    const Case cases[] = {
        {x0, y0, true, 0, 0},           {x0 + 41, y0 + 41, true, 0, 0},
        {x0 + 42, y0 + 41, true, 1, 0}, {x0 + w - 1, y0 + w - 1, true, n - 1, n - 1},
        {x0 - 1, y0, false, 0, 0},      {x0, y0 - 1, false, 0, 0},
        {x0 + w, y0, false, 0, 0},      {x0, y0 + w, false, 0, 0},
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
    // Cutting the area's right edge to x0 + 42 leaves only column 0 inside it, so a point on
    // column 1 misses even though it lies on the board.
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
    // A non-blank argument wins over the last recent file; later non-blank arguments are listed,
    // each followed by CRLF; blank arguments count for nothing; without arguments the first recent
    // file opens only when openLast is set.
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
    // Untitled and read-only files get a Yes/No question, a named writable file gets
    // Yes/No/Cancel; an unmodified file is closed without a question.
    const std::string untitled = "Unsaved changes will be lost.\r\nDo you wish to exit?";
    const std::string readOnly =
        "File '/g/a.pgn' is marked as read-only and there are unsaved changes.\n\nDo you wish to exit?";
    // Yes on a named file saves and closes only if the save works; No closes without saving;
    // Cancel keeps the window; Yes on a read-only file closes without saving.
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
        // The save callback records that it was called and returns the case's outcome, so a failed
        // save can be seen to keep the window open.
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
    // Only the file's last component is shown; a single game adds no "[i/n]", and the index is
    // shown counting from 1.
    EXPECT_EQ(CaptionText("/home/u/games/a.pgn", 0, 1, "", ""), "a.pgn");
    EXPECT_EQ(CaptionText("/home/u/games/a.pgn", 0, 1, "", "Bo"), "a.pgn  / Bo");
    EXPECT_EQ(CaptionText("/home/u/games/a.pgn", 2, 7, "Ann", ""), "a.pgn  [3/7]  Ann /");
    EXPECT_EQ(CaptionText("", 0, 2, "Ann", "Bo"), "  [1/2]  Ann / Bo");

    using Text = std::string;
    // An empty line stays empty even when the modified mark is asked for.
    EXPECT_EQ(GameLineText<Text>(0, 1, "", "", "", true), ""); // nothing to say, not even the mark
    EXPECT_EQ(GameLineText<Text>(0, 1, "", "", "Bo", false), "/ Bo");
    EXPECT_EQ(GameLineText<Text>(4, 9, "", "", "", false), "[5/9]");
    // Parts are joined by three spaces, and a modified game ends with " **".
    EXPECT_EQ(GameLineText<Text>(4, 9, "Tablut", "Ann", "Bo", true), "[5/9]   [Tablut]   Ann / Bo **");
    EXPECT_EQ(GameLineText<Text>(0, 1, "Tablut", "", "", false), "[Tablut]");
    EXPECT_EQ(GameLineText<QString>(4, 9, "", "Ann", "", true), "[5/9]   Ann / **");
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

// The border font as the window starts with it.
QFont BorderFont()
{
    // A QApplication must exist before a QFont is built and measured.
    EnsureQtApplication();
    QFont font("Arial");
    font.setPixelSize(15);
    return font;
}

// The game line at every width from one that holds little more than the
// parts' starts to one that holds it whole: never wider than its row, the
// place and the mark whole, "…" where a name or the board tag was cut, each
// keeping its start; the widest gives way first, so a short name stays whole
// beside a long one and two long names share the room alike.
TEST(FittedTexts, TheGameLineGivesWayByTheNamesFairly)
{
    const QFontMetrics metrics(BorderFont());
    const QString ellipsis(QChar(0x2026));
    const QString longName = "Aleksandrina Vasilievna Kuznetsova-Oberhauser";
    const QString otherLong = "Maximilian Bartholomew von Ostersund";
    const struct {
        QString boardTag, black, white;
    } cases[] = {
        {"", longName, "Bo Li"},
        {"", "Bo Li", longName},
        {"", longName, otherLong},
        {"", longName, ""},
        {"", "", longName},
        {"Hnefatafl at the Northern Isles", longName, "Bo Li"},
        {"Tablut", otherLong, longName},
    };
    for (const auto& c : cases) {
        // Index 199 of 200 is shown as "[200/200]", and the final true adds the " **" mark.
        const GameLineParts parts{199, 200, c.boardTag, c.black, c.white, true};
        auto lineOf = [&](const QString& tag, const QString& black, const QString& white) {
            return GameLineText(parts.gameIndex, parts.gameCount, tag, black, white, true);
        };
        const QString whole = lineOf(c.boardTag, c.black, c.white);
        // Width 0 makes ShortenedEnd keep only the NameStartKept characters and the ellipsis, the
        // shortest any part becomes.
        auto least = [&](const QString& text) { return ShortenedEnd(text, 0, metrics, NameStartKept); };
        const int narrowest = metrics.horizontalAdvance(lineOf(least(c.boardTag), least(c.black), least(c.white)));
        // Room for each long part as wide as "Bo Li".
        const int evenWidth = metrics.horizontalAdvance(lineOf(c.boardTag.isEmpty() ? "" : "Bo Li", "Bo Li", "Bo Li"));
        // Widths run in steps of 3 from just above the narrowest line to a little past the whole
        // line, so both ends are covered.
        for (int width = narrowest + 2; width <= metrics.horizontalAdvance(whole) + 4; width += 3) {
            const QString shown = FittedGameLine(parts, width, metrics);
            SCOPED_TRACE(std::to_string(width) + ": " + shown.toStdString());
            EXPECT_LE(metrics.horizontalAdvance(shown), width);
            ASSERT_TRUE(shown.startsWith("[200/200]   "));
            ASSERT_TRUE(shown.endsWith(" **"));
            // The whole line is shown exactly when it fits, and never otherwise.
            EXPECT_EQ(shown == whole, metrics.horizontalAdvance(whole) <= width);
            EXPECT_FALSE(shown.contains("..."));
            // The parts after the place: "[tag]   ", then "Black / White".
            QString players = shown.mid(12).chopped(3);
            QString tag;
            if (!c.boardTag.isEmpty()) {
                const qsizetype end = players.indexOf("]   ");
                ASSERT_GT(end, 0);
                tag = players.mid(1, end - 1);
                players = players.mid(end + 4);
            }
            const QStringList names = players.split("/");
            ASSERT_EQ(names.size(), 2);
            const std::pair<QString, QString> partsShown[] = {
                {tag, c.boardTag}, {names[0].trimmed(), c.black}, {names[1].trimmed(), c.white}};
            for (const auto& [part, full] : partsShown) {
                if (part == full)
                    continue;
                ASSERT_TRUE(part.endsWith(ellipsis)) << part.toStdString();
                const QString start = part.chopped(1);
                EXPECT_TRUE(full.startsWith(start)) << part.toStdString();
                EXPECT_TRUE(start.startsWith(full.left(NameStartKept).trimmed())) << "the start kept";
                // Fair: no other part is much wider than one that was cut.
                if (part == least(full))
                    continue;
                for (const auto& other : partsShown) {
                    // One character's maximum width is the slack allowed, since cuts fall between
                    // characters.
                    EXPECT_LE(metrics.horizontalAdvance(other.first),
                              metrics.horizontalAdvance(part) + metrics.maxWidth())
                        << other.first.toStdString() << " beside " << part.toStdString();
                }
            }
            // Once there is room for each long part as wide as the short name, plus 2 pixels, the
            // short name must be whole.
            if (width >= evenWidth + 2 && (c.black == "Bo Li" || c.white == "Bo Li")) {
                EXPECT_TRUE(names[0].trimmed() == "Bo Li" || names[1].trimmed() == "Bo Li");
            }
        }
    }
}

// Below the names' starts (a 7x7 board's smallest squares) each part keeps one
// character, then the parts move together ("[200/200] A…/B… **"); the place and
// the mark stay whole while that fits, and a name is never cut twice ("B……").
TEST(FittedTexts, ARowTooNarrowForTheStartsKeepsOneCharacterOfEachAndThePlaceAndTheMark)
{
    const QFontMetrics metrics(BorderFont());
    const QString ellipsis(QChar(0x2026));
    const QString black = "Aleksandrina Vasilievna Kuznetsova-Oberhauser", white = "Bo Li";
    const GameLineParts parts{199, 200, "", black, white, true};
    // The three forms the line takes as it narrows: the names' starts, one character of each with
    // the spacing, then one character with the spaces dropped.
    const QString starts = "[200/200]   Ale" + ellipsis + " / Bo " + ellipsis + " **";
    const QString spaced = "[200/200]   A" + ellipsis + " / B" + ellipsis + " **";
    const QString narrow = "[200/200] A" + ellipsis + "/B" + ellipsis + " **";
    // Every width from 8 pixels below the tightest form up to just past the widest is tried.
    for (int width = metrics.horizontalAdvance(narrow) - 8; width < metrics.horizontalAdvance(starts) + 4; ++width) {
        const QString shown = FittedGameLine(parts, width, metrics);
        SCOPED_TRACE(std::to_string(width) + ": " + shown.toStdString());
        EXPECT_LE(metrics.horizontalAdvance(shown), width);
        // mid(9) skips the "/" inside "[200/200]"; while the names are present there is one
        // ellipsis for the long name and a second when the short name is cut too.
        EXPECT_EQ(shown.count(ellipsis), shown.mid(9).contains("/") ? 1 + !shown.contains("Bo Li") : 1);
        EXPECT_FALSE(shown.contains(ellipsis + ellipsis));
        // Below the tightest form only the place is promised, because the line's end gives way
        // first.
        if (width < metrics.horizontalAdvance(narrow)) {
            EXPECT_TRUE(shown.startsWith("[200/200]")) << "the line's end goes last";
            continue;
        }
        EXPECT_TRUE(shown.endsWith(" **"));
        const bool wide = width >= metrics.horizontalAdvance(spaced);
        const QString place = wide ? "[200/200]   " : "[200/200] ";
        ASSERT_TRUE(shown.startsWith(place));
        const QStringList names = shown.mid(place.size()).chopped(3).split(wide ? " / " : "/");
        ASSERT_EQ(names.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QString& whole = i == 0 ? black : white;
            if (names[i] == whole)
                continue;
            ASSERT_TRUE(names[i].endsWith(ellipsis));
            EXPECT_FALSE(names[i].chopped(1).isEmpty());
            EXPECT_TRUE(whole.startsWith(names[i].chopped(1)));
        }
    }
}

// A long file name loses its middle as the recent-file list's names do: the
// start and the end with the extension round "…", the start one character
// longer where they differ; the change mark stays whole.
TEST(FittedTexts, ALongFileNameIsShortenedAsTheRecentFileListDoes)
{
    const QFontMetrics metrics(BorderFont());
    const std::string name = "the-club-championship-of-the-northern-isles-2026-final-round.pgn";
    const QString ellipsis(QChar(0x2026));
    for (bool modified : {false, true}) {
        const QString mark = modified ? " **" : "";
        // The width of the uncut name with the mark; from this width on the name must be shown
        // whole.
        const int whole = metrics.horizontalAdvance(QString::fromStdString(name) + mark);
        for (int width = 60; width <= whole + 3; width += 5) {
            const QString shown = FittedFileLine(QString::fromStdString(name), modified, width, metrics);
            SCOPED_TRACE(std::to_string(width) + ": " + shown.toStdString());
            EXPECT_LE(metrics.horizontalAdvance(shown), width);
            ASSERT_TRUE(shown.endsWith(mark));
            if (width >= whole) {
                EXPECT_EQ(shown, QString::fromStdString(name) + mark);
                continue;
            }
            const QStringList parts = shown.chopped(mark.size()).split(ellipsis);
            ASSERT_EQ(parts.size(), 2);
            const std::string head = parts[0].toStdString(), tail = parts[1].toStdString();
            EXPECT_TRUE(name.starts_with(head) && name.ends_with(tail));
            // The head may be one character longer than the tail, never shorter.
            EXPECT_TRUE(head.size() == tail.size() || head.size() == tail.size() + 1);
            if (head.size() + tail.size() + 3 < name.size()) {
                // AbbreviatedName counts "..." as three characters, so this length must give the
                // same head and tail as the fitted line.
                EXPECT_EQ(AbbreviatedName(name, head.size() + tail.size() + 3), head + "..." + tail);
            }
            // One character more would not fit: the cut is as short as the width allows.
            const std::size_t more = head.size() + tail.size() + 1, moreTail = more / 2;
            if (more < name.size()) {
                EXPECT_GT(metrics.horizontalAdvance(QString::fromStdString(name.substr(0, more - moreTail)) + ellipsis +
                                                    QString::fromStdString(name.substr(name.size() - moreTail)) + mark),
                          width);
            }
        }
    }
}

// A text is cut between characters as a reader counts them, never inside one.
TEST(FittedTexts, ACutNeverSplitsACharacter)
{
    const QFontMetrics metrics(BorderFont());
    // Each "e" is followed by a combining acute accent, so a cut after the e would separate the
    // accent from its letter.
    const QString name =
        QString::fromUtf8("Zoe\xcc\x81 Zoe\xcc\x81 Zoe\xcc\x81 Zoe\xcc\x81"); // e and a combining acute
    for (int width = 10; width < metrics.horizontalAdvance(name); ++width) {
        const QString end = ShortenedEnd(name, width, metrics);
        const QString middle = ShortenedMiddle(name, width, metrics);
        for (const QString& shown : {end, middle}) {
            SCOPED_TRACE(std::to_string(width) + ": " + shown.toStdString());
            const qsizetype cut = shown.indexOf(QChar(0x2026));
            ASSERT_GE(cut, 0);
            const QString head = shown.left(cut), tail = shown.mid(cut + 1);
            EXPECT_TRUE(name.startsWith(head));
            // The character after the head must not be the combining mark, or the cut fell between
            // letter and accent.
            EXPECT_NE(name.mid(head.size(), 1), QString(QChar(0x0301)));
            EXPECT_TRUE(name.endsWith(tail));
            EXPECT_FALSE(tail.startsWith(QChar(0x0301)));
        }
    }
}

// Two texts of a row: the right one keeps what it needs of the room the left
// one's start leaves, and the left one shortens to the rest.
TEST(FittedTexts, TheRightTextOfARowKeepsTheRoomTheLeftOnesStartLeaves)
{
    const QFontMetrics metrics(BorderFont());
    // A status text far longer than any width tried, so the right text is cut at every width
    // except 2000.
    const QString status = "Tawlbwrdd: Invalid Move 'a1-b2'. " + QString(30, 'W');
    const int gap = metrics.horizontalAdvance(" ");
    for (int width : {120, 242, 400, 2000}) {
        SCOPED_TRACE(width);
        // The left text "12" is short enough to stay whole at each width; the right one shrinks
        // but keeps its start.
        const RowTexts second = FittedRow("12", 2, status, width, metrics);
        EXPECT_EQ(second.left, "12");
        EXPECT_LE(metrics.horizontalAdvance(second.left) + gap + metrics.horizontalAdvance(second.right), width);
        EXPECT_EQ(second.right == status, width == 2000);
        EXPECT_TRUE(second.right.startsWith("Taw"));

        const RowTexts first = FittedRow("0  Hnefatafl", 6, "57. k7-k11:k10,j11", width, metrics);
        EXPECT_LE(metrics.horizontalAdvance(first.left) + gap + metrics.horizontalAdvance(first.right), width);
        EXPECT_TRUE(first.left.startsWith("0  Hne"));
        // At 242 pixels and above the move with two captures is shown whole.
        if (width >= 242) { // the smallest board's width holds a move with two captures
            EXPECT_EQ(first.right, "57. k7-k11:k10,j11");
        }
    }
}

TEST(FrameTexts, CoordinatesFollowTheBoardsTurn)
{
    // Without the turn, row 0 is shown as n at the top; turned, the numbering runs the other way;
    // the last argument picks lower- or upper-case column letters.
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
    // The window's keys are searched before the accelerator table, so a key in both reaches the
    // window's command; 0 means no command.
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
    // Menu texts spell some keys differently from Qt, so they are rewritten before QKeySequence
    // parses them.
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
        // Entries without a command, or without a tab before a key text, name no key.
        if (entry.command <= 0 || tab < 0)
            continue;
        // A menu text may name several keys, separated by commas, and each must reach the entry's
        // command.
        for (const QString& key : text.mid(tab + 1).split(',')) {
            if (elsewhere.count(key.trimmed()))
                continue;
            const QKeySequence sequence = KeyOfMenuText(key);
            ASSERT_FALSE(sequence.isEmpty()) << text.toStdString();
            EXPECT_EQ(CommandOfKey(sequence), entry.command) << text.toStdString();
            ++checked;
        }
    }
    // A floor on the number checked, so a parsing change that skipped most keys would not pass
    // unnoticed.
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
        // Top-level titles have command -1 and depth 0.
        if (entry.command == -1 && entry.depth == 0) {
            EXPECT_EQ(QString::fromLatin1(entry.text).indexOf("&F", 0, Qt::CaseInsensitive), -1) << entry.text;
        }
    }
}

TEST(CommandTable, TheSevenBySevenBuildHasNoNewVariantCommand)
{
    // Whether the command is offered, listed in the menu and bound to a key must all agree with n
    // != 7.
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
    // The bars hold 35 and 14 entries; each entry other than 0 must have a tooltip.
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
