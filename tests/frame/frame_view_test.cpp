// The view commands offscreen: toggles, board size, pane scrolling by wheel,
// bar and keys, turning games; and the copy commands' dialogs answered.

#include "app/application.h"
#include "support/collection_stand_in.h"
#include "frame/client_view.h"
#include "frame/command_table.h"
#include "frame/copy_prompts.h"
#include "frame/fitted_texts.h"
#include "frame/frame_texts.h"
#include "frame/frame_win.h"
#include "frame/view_steps.h"
#include "game/grid_frame.h"
#include "notation/pgn_writer.h"
#include "platform/desktop_file_launcher.h"
#include "platform/recording_process_launcher.h"
#include "settings/settings_codecs.h"
#include "support/scope_exit.h"
#include "support/typed_keys.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct PromptAnswers {
    bool acceptPGN = true;
    PGNExportOptions pgn{0, 0, 0, 0, PGNFormat::Long, 0};
    bool acceptPrint = true;
    PrintOptions print;
    std::string rtfPath;
    int asked = 0;
};

// Stands in for the copy dialogs: each Ask returns the recorded answer without showing anything.
// On a refusal the options passed in are left as they were, so the frame still holds the stored
// values.
class AnsweringCopyPrompts : public CopyPrompts {
public:
    explicit AnsweringCopyPrompts(PromptAnswers& answers) : a_(answers) {}
    bool AskPGNOptions(PGNExportOptions& options, const SMoveNode*) override
    {
        ++a_.asked;
        if (a_.acceptPGN)
            options = a_.pgn;
        return a_.acceptPGN;
    }
    bool AskPrintOptions(PrintOptions& options, std::string&, std::string&) override
    {
        ++a_.asked;
        if (a_.acceptPrint)
            options = a_.print;
        return a_.acceptPrint;
    }
    std::string AskRTFPath() override { return a_.rtfPath; }

private:
    // Held by reference, so the fixture's answers must outlive the frame that owns these prompts.
    PromptAnswers& a_;
};

class FrameViewTest : public WindowFixture {
protected:
    // A window of 900 × 700 with a recording clipboard, so the copy tests can read the number of
    // sets, the form and the text.
    FrameViewTest() : WindowFixture({.folder = "ulmar_view", .size = {900, 700}, .recordClipboard = true}) {}
    void SetUp() override
    {
        WindowFixture::SetUp();
        // Installed after the base SetUp, which is where the frame comes into being.
        frame().SetCopyPrompts(std::make_unique<AnsweringCopyPrompts>(answers));
    }

public:
    // The cases' checks reach these through a reference to this fixture.
    using WindowFixture::frame;
    using WindowFixture::holder;

    // A game file of `count` games, each of `moves` plies of one man walking back and forth.
    fs::path WriteCollection(int count, int plies)
    {
        Board start;
        DefaultStartLayout(start);
        int column = -1;
        // The first attacker of the top row, from column 1 on, whose left neighbour is empty, so
        // it can step left and back again.
        for (int c = 1; c < n && column < 0; ++c)
            if (start[SquareIndex(c, 0)] == AttackerMan && start[SquareIndex(c - 1, 0)] == 0)
                column = c;
        std::string text;
        for (int g = 0; g < count; ++g) {
            text += "[Event \"game " + std::to_string(g) + "\"]\r\n\r\n";
            for (int ply = 0; ply < plies; ++ply) {
                const bool black = ply % 2 == 0;
                // Black plies are the even ones. Plies 0, 4, 8… move the man from its column to
                // the one on its left, and plies 2, 6, 10… move it back, so every four plies leave
                // it where it started. Only Black's plies carry move numbers: ply 0 is "1." and
                // ply 2 is "2.".
                const int from = black ? (ply % 4 == 0 ? column : column - 1) : 0;
                if (black) {
                    const int to = ply % 4 == 0 ? column - 1 : column;
                    text += " " + std::to_string(ply / 2 + 1) + ". " + SquareName(from, 0) + "-" + SquareName(to, 0);
                } else {
                    // White answers with a king-side defender? Keep it simple: the king cannot always move,
                    // so White passes the same way with the defender walking.
                    text += " " + WhiteStep(start, ply);
                }
            }
            // Each game ends with the result "*" and a blank line before the next header.
            text += "  *\r\n\r\n";
        }
        const fs::path file = folder / "games.pgn";
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    // A defender that steps sideways and back.
    static std::string WhiteStep(const Board& start, int ply)
    {
        // Finds the first defender in square order that has an empty square beside it in its row.
        // On plies 1, 5, 9… it steps out to that square and on plies 3, 7… it steps back. The
        // result is empty if no defender can step.
        for (int square = 0; square < SquareCount; ++square) {
            if (start[square] != DefenderMan)
                continue;
            const int c = ColumnOf(square), r = RowOf(square);
            for (int dc : {-1, 1}) {
                if (c + dc < 0 || c + dc >= n || start[SquareIndex(c + dc, r)] != 0 ||
                    start[SquareIndex(c + dc, r)] != 0)
                    continue;
                const bool out = ply % 4 == 1;
                const int fc = out ? c : c + dc, tc = out ? c + dc : c;
                return SquareName(fc, r) + "-" + SquareName(tc, r);
            }
        }
        return "";
    }

    PromptAnswers answers;
};

TEST(SquareSizeSteps, StayWithinTheSizesTheWindowKeeps)
{
    // The table pins the bounds at 22 and 74: pressing beyond them leaves the size where it is.
    // From 42, three presses up give 44, 46 and 48; a size off the steps, such as 43, goes up to
    // 44 but down to 40.
    const struct {
        int from;
        bool up;
        int presses;
        int expected;
    } cases[] = {
        {24, false, 4, 22}, {72, true, 1, 74},  {74, true, 1, 74},  {72, true, 2, 74}, {43, true, 1, 44},
        {43, false, 1, 40}, {23, false, 1, 22}, {22, false, 1, 22}, {73, true, 1, 74}, {42, true, 3, 48},
    };
    for (const auto& c : cases) {
        int size = c.from;
        for (int i = 0; i < c.presses; ++i)
            size = SquareSizeStep(size, c.up);
        EXPECT_EQ(size, c.expected) << c.from << (c.up ? " up " : " down ") << c.presses;
    }
}

TEST_F(FrameViewTest, TogglesShowTheirStateChecked)
{
    const struct {
        int command;
        std::function<bool(FrameViewTest&)> state;
    } cases[] = {
        {Cmd::ToolBar, [](FrameViewTest& t) { return !t.frame().findChild<QToolBar*>("Tool bar")->isHidden(); }},
        {Cmd::NavigationBar,
         [](FrameViewTest& t) { return !t.frame().findChild<QToolBar*>("Navigation bar")->isHidden(); }},
        {Cmd::Coordinates, [](FrameViewTest& t) { return t.holder->settings.optionAH != 0; }},
        {Cmd::ArrowLast, [](FrameViewTest& t) { return t.holder->settings.arrowLast; }},
        {Cmd::ArrowNext, [](FrameViewTest& t) { return t.holder->settings.arrowNext; }},
        {Cmd::ArrowVariations, [](FrameViewTest& t) { return t.holder->settings.arrowVariations; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        QAction* action = frame().Action(c.command);
        ASSERT_NE(action, nullptr);
        // Two rounds per command: the mark matches the state before the command runs, the command
        // flips the state, and after an update the mark follows. The second round flips it back,
        // so the next case starts from the settings as they were.
        for (int round = 0; round < 2; ++round) {
            const bool before = c.state(*this);
            frame().UpdateCommandStates();
            EXPECT_TRUE(action->isCheckable());
            EXPECT_EQ(action->isChecked(), before);
            frame().RunCommand(c.command);
            QApplication::processEvents();
            EXPECT_NE(c.state(*this), before);
            frame().UpdateCommandStates();
            EXPECT_EQ(action->isChecked(), !before);
        }
    }
}

TEST_F(FrameViewTest, SizeUpAndDownResizeTheBoardAndTheWindowKeepsItInside)
{
    // The board, n squares across and n down, must lie wholly within the board area on every side.
    auto boardInside = [this] {
        const FrameLayout& l = frame().Layout();
        const int w = n * frame().SquareSize();
        return l.boardX >= l.boardArea.left && l.boardY >= l.boardArea.top && l.boardX + w <= l.boardArea.right &&
               l.boardY + w <= l.boardArea.bottom;
    };
    const QSize room = frame().screen()->availableGeometry().size();
    // A screen lower than 600 pixels gets a window 20 pixels smaller than the room it has.
    const bool roomy = room.height() >= 600;
    frame().resize(roomy ? 600 : room.width() - 20, roomy ? 450 : room.height() - 20);
    QApplication::processEvents();
    // Thirty presses drive the size down to the smallest square size from wherever it started.
    for (int press = 0; press < 30; ++press)
        frame().RunCommand(Cmd::SizeDown);
    QApplication::processEvents();
    EXPECT_EQ(frame().SquareSize(), SmallestSquareSize);
    if (!roomy)
        return; // a screen too small to hold a larger board refuses every Size Up
    EXPECT_TRUE(boardInside());
    int last = frame().SquareSize();
    for (int press = 0; press < 30; ++press) {
        frame().RunCommand(Cmd::SizeUp);
        QApplication::processEvents();
        const int now = frame().SquareSize();
        // Each press either leaves the size unchanged, where the window could not grow, or moves
        // it up exactly one step.
        EXPECT_TRUE(now == last || now == SquareSizeStep(last, true));
        EXPECT_TRUE(boardInside()) << "size " << now;
        EXPECT_LE(now, LargestSquareSize);
        last = now;
    }
    // The window had to grow past its 600 pixels to hold the larger board, and the strip's cells
    // follow the square size.
    EXPECT_GT(last, SmallestSquareSize) << "the window grew for the larger board";
    EXPECT_EQ(holder->strip->CellSize(), last);
    EXPECT_GT(frame().width(), 600);
}

// The board, its title lines, footer and coordinates are never cut: the window
// does not become smaller than they need, Size Up and the coordinates grow it
// where the screen has room, and otherwise the board steps down.
TEST_F(FrameViewTest, TheBoardWithItsTextsIsNeverCut)
{
    // After every step the board area must be at least what the board and its texts need at the
    // current square size, and the whole window must lie on the screen.
    auto boardWhole = [this](const char* when) {
        const FrameLayout& l = frame().Layout();
        const QSize need = frame().BoardAreaNeed(frame().SquareSize());
        EXPECT_GE(l.boardArea.Width(), need.width()) << when;
        EXPECT_GE(l.boardArea.Height(), need.height()) << when;
        const QRect room = frame().screen()->availableGeometry();
        EXPECT_LE(frame().frameGeometry().width(), room.width()) << when;
        EXPECT_LE(frame().frameGeometry().height(), room.height()) << when;
        EXPECT_TRUE(room.contains(frame().frameGeometry())) << when << ": the whole window on the screen";
    };
    if (frame().screen()->availableGeometry().height() < 600)
        GTEST_SKIP() << "a screen too small for the smallest board with its texts";
    // At the screen's top left corner, so any growth of the window stays on the screen.
    frame().move(frame().screen()->availableGeometry().topLeft());
    frame().resize(700, 500);
    QApplication::processEvents();
    boardWhole("at 700 x 500");
    // Asks for a window far below what the board and its texts need; the check shows it was not
    // made that small.
    frame().resize(300, 200);
    QApplication::processEvents();
    boardWhole("at 300 x 200");

    for (int press = 0; press < 30; ++press)
        frame().RunCommand(Cmd::SizeUp);
    QApplication::processEvents();
    boardWhole("after Size Up to the limit");
    // The coordinates start switched off, so the command below switches them on.
    ASSERT_EQ(holder->settings.optionAH, 0);
    frame().RunCommand(Cmd::Coordinates);
    QApplication::processEvents();
    boardWhole("with the coordinates");
    EXPECT_EQ(holder->strip->CellSize(), frame().SquareSize());

    // A desktop that ignores the least size: the board steps down to what is left.
    const int before = frame().SquareSize();
    // With its least size removed the window can be made smaller than the board needs, and the
    // square size must then step down to fit.
    frame().setMinimumSize(0, 0);
    frame().resize(700, 500);
    QApplication::processEvents();
    boardWhole("made smaller than its least size");
    EXPECT_LT(frame().SquareSize(), before);
}

// With the coordinates on, Size Up grows the board only as far as its frame,
// which holds the letters and the rows of text below them, stays whole in the
// board area of a window on the screen; there it stops.
TEST_F(FrameViewTest, TheLargestBoardWithItsCoordinatesIsNeverCut)
{
    const QRect room = frame().screen()->availableGeometry();
    if (room.height() < 600)
        GTEST_SKIP() << "a screen too small for the smallest board with its texts";
    frame().move(room.topLeft());
    frame().resize(QSize(700, 500).boundedTo(room.size()));
    QApplication::processEvents();
    frame().RunCommand(Cmd::Coordinates);
    QApplication::processEvents();
    ASSERT_EQ(holder->settings.optionAH, 1);
    const int lh = QFontMetrics(*holder->fonts[PaneFontBorder].Font()).height();
    const int m = lh * 24 / 8;
    auto frameWhole = [&](const std::string& when) {
        SCOPED_TRACE(when);
        const FrameLayout& l = frame().Layout();
        const int w = n * frame().SquareSize();
        // The frame as it is painted: the squares with the margin round them, and the letters' row.
        const QRect drawn(QPoint(l.boardX - m, l.boardY - m),
                          QPoint(l.boardX + w + m - 1, l.boardY + w + m + lh * 3 / 2 - 1));
        const QRect clip(l.boardClip.left, l.boardClip.top, l.boardClip.Width(), l.boardClip.Height());
        EXPECT_TRUE(clip.contains(drawn)) << "frame " << drawn.top() << ".." << drawn.bottom() << " in "
                                          << clip.top() << ".." << clip.bottom();
        for (const FrameWin::BoardText& text : frame().BoardTexts())
            EXPECT_TRUE(clip.contains(text.area)) << text.text.toStdString();
        EXPECT_TRUE(room.contains(frame().frameGeometry())) << "the whole window on the screen";
    };
    frameWhole("at the start");
    int last = frame().SquareSize();
    for (int press = 0; press < 30; ++press) {
        frame().RunCommand(Cmd::SizeUp);
        QApplication::processEvents();
        frameWhole("size " + std::to_string(frame().SquareSize()));
        // Stops as soon as a press leaves the size unchanged; every size reached on the way has
        // been checked.
        if (frame().SquareSize() == last)
            break;
        last = frame().SquareSize();
    }
    // Size Up stops where the next size would not fit; the size it stopped at stays.
    frame().RunCommand(Cmd::SizeUp);
    QApplication::processEvents();
    EXPECT_EQ(frame().SquareSize(), last);
    EXPECT_EQ(holder->strip->CellSize(), last);
}

// The texts above and below the board are drawn on a cleared background: a
// long line replaced by a short one leaves nothing behind past the board's
// edge, and the marks follow the state at once.
TEST_F(FrameViewTest, TheBoardTextsAreDrawnOnAClearedBackground)
{
    frame().resize(700, 560);
    QApplication::processEvents();
    // All the sizing down happens before the clip and the sizes below are read, so they describe
    // the board drawn in every round.
    while (frame().SquareSize() > MinSquareSize)
        frame().RunCommand(Cmd::SizeDown);
    const QRect clip(frame().Layout().boardClip.left, frame().Layout().boardClip.top,
                     frame().Layout().boardClip.Width(), frame().Layout().boardClip.Height());
    const int lh = QFontMetrics(*holder->fonts[PaneFontBorder].Font()).height();
    const int m = lh * 24 / 8, w = n * frame().SquareSize();
    const int y = frame().Layout().boardY;
    // The back buffer may hold more pixels than logical coordinates, so every rectangle is scaled
    // by this ratio before copying.
    const qreal ratio = frame().BackBuffer().devicePixelRatio();
    // The rows of the texts above and below the board, across the board area.
    auto textRows = [&] {
        const QImage& buffer = frame().BackBuffer();
        auto rows = [&](int top, int height) {
            return buffer.copy(QRectF(clip.left() * ratio, top * ratio, clip.width() * ratio, height * ratio).toRect());
        };
        // Two horizontal bands across the board's clip: one inside the margin above the board and
        // one inside the margin below it. Each starts 4 pixels inside the margin and stops short
        // of it.
        return std::pair{rows(y - m + 4, m - 10), rows(y + w + 4, m - 7)};
    };
    // The same rows drawn from nothing: background, frame, board, texts.
    auto drawnAfresh = [&] {
        // Frame first and board after, drawn from nothing: nothing of an earlier text can survive
        // into these pixels.
        frame().DrawBoardFrame();
        frame().DrawBoard();
        return textRows();
    };
    // Sixty wide letters, far longer than any row beside the board can hold.
    const std::string longName(60, 'W');
    holder->settings.showText = true;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "long names, then none" : "a long message, then the side to move");
        if (round == 0) {
            game().EditTag(SSGFDetails::Black, longName);
            game().EditTag(SSGFDetails::White, longName);
        } else {
            frame().SetStatusText("Tawlbwrdd: Invalid Move 'a1-b2'. " + longName);
        }
        // Both rounds go through the same redraw path after the text changes.
        frame().OnPlayerNamesChanged();
        frame().DrawBoard();
        const auto longRows = textRows();
        if (round == 0) {
            game().EditTag(SSGFDetails::Black, "");
            game().EditTag(SSGFDetails::White, "");
        } else {
            frame().SetSideToMoveText();
        }
        frame().OnPlayerNamesChanged();
        frame().DrawBoard();
        const auto shortRows = textRows();
        // The bands must differ between long and short texts, so the comparison below looks at
        // pixels that the texts actually touch.
        EXPECT_NE(longRows, shortRows);
        const auto fresh = drawnAfresh();
        // The short text drawn over the long one must equal the same text drawn from nothing; any
        // pixel left over from the long text would break this.
        EXPECT_EQ(shortRows.first, fresh.first) << "above the board";
        EXPECT_EQ(shortRows.second, fresh.second) << "below the board";
    }

    // After a save neither line of the header keeps its mark.
    const fs::path file = folder / "saved.pgn";
    // The collection gets a file name, then a move marks the game line changed, so the Save
    // command has something to clear.
    ASSERT_TRUE(frame().Collection().SaveAs(file.string(), false));
    Play();
    EXPECT_TRUE(frame().GameLineMarked());
    frame().RunCommand(Cmd::Save);
    EXPECT_FALSE(frame().Collection().IsModified());
    EXPECT_FALSE(frame().GameLineMarked()) << "the game line drops its mark with the file name's";
    const auto saved = textRows();
    // After the save the header bands equal a fresh drawing, so no mark is left in the pixels
    // either.
    EXPECT_EQ(saved, drawnAfresh());
    // The save left a backup in the application's folder, which later tests count.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(holder->backupFolder, error))
        fs::remove(entry.path(), error);
}

// A name of the game line as shown: whole, or its start followed by the one
// character "…".
void ExpectNameShown(const QString& shown, const QString& whole)
{
    // A name shown whole passes; otherwise a visible start of at least one character must be
    // followed by the single "…" character, U+2026. For example, "Ale…" for "Alexander".
    if (shown == whole)
        return;
    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    const QString start = shown.chopped(1);
    EXPECT_GE(start.size(), 1) << shown.toStdString();
    EXPECT_TRUE(whole.startsWith(start)) << shown.toStdString();
}

// The texts round the board stay inside its frame at every square size, with
// the coordinates and without: a long name gives way with an ellipsis and
// keeps its start, the other name stays readable, the game's place and the
// change mark stay whole; a long file name is shortened as the recent-file
// list shortens it; nothing is drawn beside the board in the texts' rows.
TEST_F(FrameViewTest, TheTextsRoundTheBoardStayInsideItsFrame)
{
    // Two hundred short games under a file name of well over a hundred characters, so both the
    // game line and the file line are too long for small boards.
    const fs::path written = WriteCollection(200, 2);
    const std::string fileName =
        "the-club-championship-of-the-northern-isles-" + std::string(100, 'x') + "-final-round.pgn";
    const fs::path file = folder / fileName;
    fs::rename(written, file);
    frame().Collection().Load(file.string(), true);
    frame().RunCommand(Cmd::ReLoad);
    // On the last game the place reads "[200/200]", which is how the check below tells the game
    // line from the other texts.
    frame().RunCommand(Cmd::LastGame);
    const QString black = "Aleksandrina Vasilievna Kuznetsova-Oberhauser", white = "Bo Li";
    game().EditTag(SSGFDetails::Black, black.toStdString());
    game().EditTag(SSGFDetails::White, white.toStdString());
    frame().OnPlayerNamesChanged();
    // A move marks the game changed, so the game line carries its mark.
    ASSERT_NE(Play(), nullptr);
    ASSERT_TRUE(frame().GameLineMarked());
    holder->settings.showText = true;
    // A long status message also stands among the texts round the board.
    frame().SetStatusText("Tawlbwrdd: Invalid Move 'a1-b2'. " + std::string(40, 'W'));

    const QFontMetrics metrics(*holder->fonts[PaneFontBorder].Font());
    const QString ellipsis(QChar(0x2026));
    auto check = [&] {
        SCOPED_TRACE("square size " + std::to_string(frame().SquareSize()) +
                     (holder->settings.optionAH ? ", coordinates" : ""));
        const FrameLayout& layout = frame().Layout();
        const int x = layout.boardX, w = n * frame().SquareSize();
        // The margin is three line heights, as in the painted frame.
        const int lh = metrics.height(), m = lh * 24 / 8;
        // The frame's inside, within which every text and its area must stay.
        const QRect frameInside(x - m + 3, layout.boardY - m + 3, w + 2 * m - 6,
                                w + 2 * m - 6 + (holder->settings.optionAH ? lh * 3 / 2 : 0));
        const auto texts = frame().BoardTexts();
        QString gameLine, fileLine;
        for (const FrameWin::BoardText& t : texts) {
            SCOPED_TRACE(t.text.toStdString());
            // Every text line spans exactly the board's width, starting at its left edge.
            EXPECT_EQ(t.line.left(), x);
            EXPECT_EQ(t.line.width(), w);
            EXPECT_LE(metrics.horizontalAdvance(t.text), t.line.width()) << "the text fits its line";
            EXPECT_TRUE(frameInside.contains(QRect(t.line.left(), t.area.top(), t.line.width(), t.area.height())));
            // Shortened texts use the one ellipsis character, never three dots.
            EXPECT_FALSE(t.text.contains("...")) << "one character for the ellipsis";
            if (t.text.startsWith("[200/200]"))
                gameLine = t.text;
            else if (t.text.contains(".pgn"))
                fileLine = t.text;
        }

        // Nothing drawn beside the board in the texts' rows: there the frame alone.
        const QRect above = texts.front().area, below = texts.back().area;
        const QImage& buffer = frame().BackBuffer();
        const qreal ratio = buffer.devicePixelRatio();
        // Four strips: left and right of the board in the row above it and in the row below it.
        auto beside = [&] {
            std::vector<QImage> parts;
            for (const QRect& rows : {above, below}) {
                const QRect left(layout.boardClip.left, rows.top(), x - layout.boardClip.left, rows.height());
                const QRect right(x + w, rows.top(), layout.boardClip.right - x - w, rows.height());
                for (const QRect& side : {left, right})
                    parts.push_back(buffer.copy(QRectF(side.topLeft() * ratio, side.size() * ratio).toRect()));
            }
            return parts;
        };
        frame().DrawBoardFrame();
        const auto frameAlone = beside();
        frame().DrawBoard();
        // The strips must look the same with the texts drawn as with the frame alone, so no text
        // spills beside the board.
        EXPECT_EQ(beside(), frameAlone);

        // The file name: its start and its end round "…", as the recent-file list cuts it.
        ASSERT_TRUE(fileLine.endsWith(".pgn **")) << fileLine.toStdString();
        // `chopped(3)` drops the trailing " **"; the rest must split at exactly one ellipsis into
        // a start and an end of the file name.
        const QStringList parts = fileLine.chopped(3).split(ellipsis);
        ASSERT_EQ(parts.size(), 2) << fileLine.toStdString();
        const std::string head = parts[0].toStdString(), tail = parts[1].toStdString();
        // The shown head and tail equal AbbreviatedName's result at the same length. That result
        // uses three dots where the line has one character, hence the length head + tail + 3.
        EXPECT_EQ(AbbreviatedName(fileName, head.size() + tail.size() + 3), head + "..." + tail);

        // "[200/200]   Aleksandrina V… / Bo Li **": the place and the mark whole, both names readable.
        // Where the row has no room for the names' first characters so spaced, the parts move
        // together; where it has none for "[200/200] A…/B… **", the line's end goes.
        const bool spaced = w >= metrics.horizontalAdvance("[200/200]   A" + ellipsis + " / B" + ellipsis + " **");
        // Narrower than even the tight form: the line keeps its place and the first name's letter,
        // and the rest is cut at one ellipsis.
        if (!spaced && w < metrics.horizontalAdvance("[200/200] A" + ellipsis + "/B" + ellipsis + " **")) {
            EXPECT_TRUE(gameLine.startsWith("[200/200] A")) << gameLine.toStdString();
            EXPECT_EQ(gameLine.count(ellipsis), 1) << gameLine.toStdString();
            return;
        }
        const QString place = spaced ? "[200/200]   " : "[200/200] ";
        ASSERT_TRUE(gameLine.startsWith(place)) << gameLine.toStdString();
        ASSERT_TRUE(gameLine.endsWith(" **")) << gameLine.toStdString();
        // After the place and without " **", the names split at " / " in the spaced form or at "/"
        // in the tight form.
        const QStringList names = gameLine.mid(place.size()).chopped(3).split(spaced ? " / " : "/");
        ASSERT_EQ(names.size(), 2) << gameLine.toStdString();
        ExpectNameShown(names[0], black);
        ExpectNameShown(names[1], white);
        // Two pixels of slack over the width the short name would need twice; where that fits,
        // only the long name is cut.
        if (w >= metrics.horizontalAdvance("[200/200]   Bo Li / Bo Li **") + 2) {
            EXPECT_EQ(names[1], white) << "the short name stays whole while the long one gives way";
        }
        // An ellipsis appears exactly when the full spaced line with both names is wider than the
        // board.
        EXPECT_EQ(gameLine.contains(ellipsis), metrics.horizontalAdvance("[200/200]   " + black + " / Bo Li **") > w);
    };

    std::set<int> sizes;
    // Two passes over every square size, the first without the coordinates and the second with
    // them.
    for (int coordinates = 0; coordinates < 2; ++coordinates) {
        while (frame().SquareSize() > SmallestSquareSize)
            frame().RunCommand(Cmd::SizeDown);
        QApplication::processEvents();
        // `last` starts at 0, which no square size equals, so the first size is always checked;
        // the loop ends when Size Up no longer changes the size.
        for (int last = 0; last != frame().SquareSize();) {
            last = frame().SquareSize();
            sizes.insert(last);
            check();
            frame().RunCommand(Cmd::SizeUp);
            QApplication::processEvents();
        }
        frame().RunCommand(Cmd::Coordinates);
        QApplication::processEvents();
    }
    if (frame().screen()->availableGeometry().height() >= 600) { // else only the smallest board fits
        // At least four sizes in all, counting both passes, when the screen has room for larger
        // boards.
        EXPECT_GE(sizes.size(), 4u) << "from the smallest squares to the largest the screen holds";
    }
}

TEST_F(FrameViewTest, ThePaneScrollsByKeysBarAndWheel)
{
    // One game of 120 plies, long enough that the pane cannot show all its lines.
    const fs::path file = WriteCollection(1, 120);
    frame().Collection().Load(file.string(), true);
    frame().RunCommand(Cmd::ReLoad);
    frame().RunCommand(Cmd::EndPosition);
    QApplication::processEvents();
    const SBox& pane = frame().Pane();
    ASSERT_GT(pane.Preview().LineCount(), pane.VisibleCount()) << "more lines than the pane shows";
    // The pane scrolled to keep the last move in view, so its top line is past the first.
    const int atEnd = pane.TopLine();
    EXPECT_GT(atEnd, 0) << "the current move at the end is in view";

    frame().RunCommand(Cmd::TreeTop);
    EXPECT_EQ(pane.TopLine(), 0) << "the first moves are in reach";
    frame().RunCommand(Cmd::TreeDownLine);
    EXPECT_EQ(pane.TopLine(), 1);
    frame().RunCommand(Cmd::TreeDownPage);
    const int paged = std::min(1 + pane.VisibleCount(), pane.ScrollLimit());
    EXPECT_EQ(pane.TopLine(), paged);
    frame().RunCommand(Cmd::TreeUpLine);
    EXPECT_EQ(pane.TopLine(), paged - 1);
    frame().RunCommand(Cmd::TreeBottom);
    const int bottom = pane.TopLine();
    // The bottom shows the last lines, so its top lies past the top line that merely kept the
    // current move in view.
    EXPECT_GT(bottom, atEnd - pane.VisibleCount());
    EXPECT_LE(bottom, pane.ScrollLimit());
    frame().RunCommand(Cmd::TreeUpPage);
    // Page up from the bottom moves back exactly one visible count, which the checks expect to
    // stay at or above zero.
    EXPECT_EQ(pane.TopLine(), bottom - pane.VisibleCount());

    QScrollBar* bar = frame().PaneScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), pane.TopLine()) << "the bar follows the pane";
    EXPECT_EQ(bar->maximum(), pane.ScrollLimit());
    // Setting the bar's value scrolls the pane at once.
    bar->setValue(3);
    EXPECT_EQ(pane.TopLine(), 3) << "the bar moves the pane";

    const QPoint inside(pane.rect.left + 10, pane.rect.top + 10);
    // An angle delta of −120 is one wheel notch down; the pane scrolls by the system's wheel lines
    // per notch.
    QWheelEvent down(inside, frame().Client()->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(frame().Client(), &down);
    EXPECT_EQ(pane.TopLine(), 3 + QApplication::wheelScrollLines());
    // +240 is two notches up, clamped at the first line: with 3 wheel lines, top 3 goes to 6 and
    // then to max(0, 6 − 6) = 0.
    QWheelEvent up(inside, frame().Client()->mapToGlobal(inside), QPoint(), QPoint(0, 240), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(frame().Client(), &up);
    EXPECT_EQ(pane.TopLine(), std::max(0, 3 - QApplication::wheelScrollLines()));
    EXPECT_EQ(bar->value(), pane.TopLine());
}

TEST_F(FrameViewTest, FlipTwiceAndRotateFourTimesGiveTheSameTreeMarkedChanged)
{
    const fs::path file = WriteCollection(1, 6);
    frame().Collection().Load(file.string(), true);
    frame().RunCommand(Cmd::ReLoad);
    frame().RunCommand(Cmd::EndPosition);
    // The tree written as PGN text, compared before and after the turns to show the whole tree,
    // variations included, came back as it was.
    auto treeText = [this] {
        std::string text;
        PGNExportOptions options;
        WritePGN(game(), text, options);
        return text;
    };
    const std::string before = treeText();
    const Board board = frame().ShownBoard();
    const struct {
        int command;
        int times;
    } cases[] = {{Cmd::Flip, 2}, {Cmd::Rotate, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Unmodified and with no state flags before each case, so the checks at the end show that
        // these commands set them.
        CollectionStandIn::SetUnmodified(frame().Collection());
        game().ClearState();
        for (int i = 0; i < c.times; ++i) {
            frame().RunCommand(c.command);
            // The first turn must change both the text and the shown board, so an identity turn
            // would not pass.
            if (i == 0) {
                EXPECT_NE(treeText(), before);
                EXPECT_NE(frame().ShownBoard(), board) << "the board shows the turned position";
            }
        }
        // Two flips or four rotations restore the tree and the board, yet the collection still
        // counts as changed.
        EXPECT_EQ(treeText(), before);
        EXPECT_EQ(frame().ShownBoard(), board);
        EXPECT_TRUE(frame().Collection().IsModified());
        EXPECT_TRUE(game().StateFlags() & StateTreeChanged);
    }
}

TEST_F(FrameViewTest, RotateAllCountsTheGamesItTurned)
{
    const fs::path file = WriteCollection(3, 4);
    frame().Collection().Load(file.string(), true);
    frame().RunCommand(Cmd::ReLoad);
    reporter.boxes.clear();
    // Two boxes: a count of grids loaded, then one with this command's caption whose count equals
    // the returned number.
    const int first = frame().CmUlmarRotateAll();
    ASSERT_EQ(reporter.boxes.size(), 2u);
    EXPECT_EQ(reporter.boxes[0].text, "2 grids loaded");
    EXPECT_EQ(reporter.boxes[1].caption, "FrameWin::CmUlmarRotateAll()");
    EXPECT_EQ(reporter.boxes[1].text, std::to_string(first) + " grids rotated");
    EXPECT_EQ(frame().Collection().IsModified(), first > 0);

    // Once turned, the games stand in the normal orientation.
    CollectionStandIn::SetUnmodified(frame().Collection());
    reporter.boxes.clear();
    EXPECT_EQ(frame().CmUlmarRotateAll(), 0);
    EXPECT_EQ(reporter.boxes[0].text, "0 grids loaded");
    EXPECT_EQ(reporter.boxes.back().text, "0 grids rotated");
    EXPECT_FALSE(frame().Collection().IsModified());

    // One game flipped and another rotated: both stand out of the normal orientation, so exactly
    // two are turned back.
    frame().Collection().Game(0)->FlipAllLines();
    frame().Collection().Game(2)->RotateAllLines();
    reporter.boxes.clear();
    EXPECT_EQ(frame().CmUlmarRotateAll(), 2);
    EXPECT_EQ(reporter.boxes.back().text, "2 grids rotated");
    EXPECT_TRUE(frame().Collection().IsModified());
}

TEST_F(FrameViewTest, PgnCopyTakesTheDialogsOptionsAndCancelWritesNothing)
{
    // Cancel asks once and then writes nothing to the clipboard, shows no box and keeps the stored
    // Short format.
    answers.acceptPGN = false;
    frame().RunCommand(Cmd::CopyPGN);
    EXPECT_EQ(answers.asked, 1);
    EXPECT_EQ(clipboard.sets, 0);
    EXPECT_TRUE(reporter.boxes.empty());
    EXPECT_EQ(holder->settings.pgnExportOptions.format, PGNFormat::Short) << "Cancel keeps the stored options";

    answers.acceptPGN = true;
    // Accepted options are stored in the settings and the copy uses them.
    answers.pgn = PGNExportOptions{0, 1, 0, 0, PGNFormat::LongColumned, 1};
    frame().RunCommand(Cmd::CopyPGN);
    EXPECT_EQ(holder->settings.pgnExportOptions.format, PGNFormat::LongColumned);
    EXPECT_EQ(holder->settings.pgnExportOptions.oneLine, 1);
    ASSERT_EQ(clipboard.form, RecordingClipboard::Form::Text);
    EXPECT_NE(clipboard.text.find("%AP["), std::string::npos);
}

// The ECH copy puts its text on the clipboard and in a file for the viewer; the
// file does not outlive the editor.
TEST_F(FrameViewTest, TheViewerFilesOfTheCopiesGoWhenTheEditorEnds)
{
    // With a viewer set, the ECH copy also writes a file and hands it to the launcher to view.
    holder->settings.fileViewer = "viewer";
    frame().RunCommand(Cmd::CopyECH);
    ASSERT_EQ(clipboard.form, RecordingClipboard::Form::Text);
    ASSERT_FALSE(launcher.calls.empty());
    const std::filesystem::path shown = launcher.calls.back().file;
    EXPECT_EQ(launcher.calls.back().operation, "ViewFile");
    EXPECT_TRUE(std::filesystem::exists(shown));
    // Ending the editor removes the viewer's file.
    Stop();
    EXPECT_FALSE(std::filesystem::exists(shown)) << shown;
}

// With no viewer set, Shift+Ctrl+E shows its own box and no other: a second
// modal box straight after it took the player's next key (Home, Shift+Ctrl+F11).
TEST_F(FrameViewTest, TheKeyAfterAnECHCopyDoesItsOwnCommand)
{
    // The application is restarted with a desktop launcher over a recording process launcher, so
    // the path taken with no viewer set runs without starting any program.
    Stop();
    RecordingProcessLauncher processes;
    DesktopFileLauncher desktop(processes, reporter);
    fileLauncher = &desktop;
    Start();
    // Declared after the launchers, so it is destroyed first and stops the application while they
    // still exist.
    const ScopeExit stop([this] { Stop(); }); // before the launcher goes
    // The prompts are set again on the window the restart created.
    frame().SetCopyPrompts(std::make_unique<AnsweringCopyPrompts>(answers));
    ASSERT_TRUE(holder->settings.fileViewer.empty());
    PlayMoves(2);
    ASSERT_NE(game().Current(), game().Root());

    // The key copies once and shows exactly one box, this command's own, and starts no process.
    EXPECT_TRUE(PressKey(frame().Client(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(clipboard.sets, 1);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "GetECH()");
    EXPECT_TRUE(processes.starts.empty());

    // The next key must reach its own command: Home goes to the root and no second box appears.
    EXPECT_TRUE(PressKey(frame().Client(), Qt::Key_Home));
    EXPECT_EQ(game().Current(), game().Root());
    EXPECT_EQ(reporter.boxes.size(), 1u);
}

TEST_F(FrameViewTest, TheCopyKeysReachTheirCommands)
{
    const struct {
        const char* key;
        int command;
        RecordingClipboard::Form form;
    } cases[] = {{"Ctrl+Shift+A", Cmd::CopyASCII, RecordingClipboard::Form::Text},
                 {"Ctrl+Shift+U", Cmd::CopyWord, RecordingClipboard::Form::Rtf},
                 {"Ctrl+Shift+F", Cmd::CopyFEN, RecordingClipboard::Form::Text},
                 {"Ctrl+Shift+E", Cmd::CopyECH, RecordingClipboard::Form::Text}};
    // Each copy key must be bound to its action, enabled, and set the clipboard once in the form
    // the command writes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        QAction* action = frame().Action(c.command);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->shortcuts().contains(QKeySequence(c.key)));
        frame().UpdateCommandStates();
        EXPECT_TRUE(action->isEnabled());
        const int sets = clipboard.sets;
        action->trigger();
        EXPECT_EQ(clipboard.sets, sets + 1);
        EXPECT_EQ(clipboard.form, c.form);
    }
}

TEST_F(FrameViewTest, RtfExportWritesTheChosenFileOrATemporaryOne)
{
    // Refusing the print options writes nothing and shows no box.
    answers.acceptPrint = false;
    frame().RunCommand(Cmd::ExportRTF);
    EXPECT_TRUE(reporter.boxes.empty());

    answers.acceptPrint = true;
    answers.print.shortVariations = 1;
    answers.print.textSize = 12;
    answers.rtfPath = (folder / "game.rtf").string();
    frame().RunCommand(Cmd::ExportRTF);
    ASSERT_TRUE(fs::exists(answers.rtfPath));
    EXPECT_EQ(holder->settings.printOptions.textSize, 12);
    // The text size answered is stored, while the stored short variations stay 0 although 1 was
    // answered.
    EXPECT_EQ(holder->settings.printOptions.shortVariations, 0);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "FrameWin::CmSaveRTF()");
    std::ifstream in(answers.rtfPath, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str().rfind("{\\rtf1", 0), 0u);
    // RTF gives font sizes in half points, so a text size of 12 appears as \fs24.
    EXPECT_NE(bytes.str().find("\\fs24"), std::string::npos);

    // With no file prompt, the document goes to a file in the temporary folder that is opened with
    // the RTF editor.
    answers.print.noFilePrompt = 1;
    holder->tempFolder = folder.string();
    holder->settings.rtfEditor = "editor";
    frame().RunCommand(Cmd::ExportRTF);
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].program, "editor");
    EXPECT_EQ(fs::path(launcher.calls[0].file).parent_path(), folder);
    EXPECT_EQ(fs::path(launcher.calls[0].file).extension(), ".rtf");
}

TEST_F(FrameViewTest, RtfExportWritesNamesAsTypedInEitherEncoding)
{
    // The same names read from a collection in UTF-8 and from one in
    // Windows-1252: the document says them in RTF Unicode, which every reader
    // takes as typed whatever its code page.
    const struct {
        const char* what;
        std::string black, white;
    } cases[] = {
        {"UTF-8", "Björn Ironside", "Åsa Øberg"},
        {"Windows-1252", "Bj\xf6rn Ironside", "\xc5sa \330berg"}, // octal \330: Ø, 0xD8
    };
    answers.rtfPath = (folder / "names.rtf").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = folder / "names.pgn";
        // Tags only and the result "*": the names are the only text that differs between the two
        // encodings.
        std::ofstream(file, std::ios::binary)
            << "[Black \"" + c.black + "\"]\r\n[White \"" + c.white + "\"]\r\n\r\n*\r\n";
        frame().Collection().Load(file.string(), true);
        frame().RunCommand(Cmd::ReLoad);
        // The tag read back must equal the bytes written, so the encoding survives loading
        // unchanged.
        ASSERT_EQ(frame().CurrentGame()->Tags()[SSGFDetails::Black], c.black);
        frame().RunCommand(Cmd::ExportRTF);
        std::ifstream in(answers.rtfPath, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        EXPECT_NE(bytes.str().find("Players:} \\tab \\uc1\\u197?sa \\u216?berg, Bj\\uc1\\u246?rn Ironside"),
                  std::string::npos)
            << bytes.str();
    }
}

} // namespace
