/*
 * Paints the main window into the back buffer backBuffer_ and then asks client_ to repaint the
 * changed areas. Drawing and showing are separate steps. DrawBackground fills the shared
 * background surface, PaintBoardFrame copies it and draws the border or bevel, and DrawBoard and
 * DrawBoardText draw the position and the texts around it. DrawTreePane copies the pane's own
 * surface in, while BlitBoard, BlitTreePane and BlitAll only mark regions for repaint. Several
 * methods derive the same geometry from the border font's line height lh: the margin m is lh*24/8
 * and the board spans n times squareSize_ from layout_.boardX and boardY. coordinateCache_,
 * frameDrawn_, markedModified_ and markedTreeChanged_ remember what was drawn last, so coordinates
 * and change marks are redrawn only when they differ.
 */
#include "settings/editor_services.h"
#include "frame/client_view.h"
#include "frame/fitted_texts.h"
#include "frame/frame_texts.h"
#include "frame/frame_win.h"
#include "game/annotations.h"
#include "game/grid_frame.h"
#include "game/move_text.h"
#include "graphics/board_drawing.h"
#include "graphics/gdi_painter.h"
#include "graphics/texture.h"
#include "platform/file_names.h"

#include <QFontMetrics>
#include <QPainter>


namespace {


} // namespace

void FrameWin::FillRect(const LayoutRect& rect, const QColor& colour)
{
    // Each fill opens its own QPainter on the back buffer, which ends when the function returns.
    QPainter painter(&backBuffer_);
    painter.fillRect(rect.left, rect.top, rect.Width(), rect.Height(), colour);
}

void FrameWin::DrawBackground()
{
    SMemoryDC* surface = app_.background.Surface();
    if (!surface || !surface->IsValid())
        return;
    const QSize size = surface->GetSize();
    // A graded option of 0 means a plain fill with the background colour; any other value is
    // passed to GenerateTexture with white as the second colour.
    if (app_.background.GradedOption() == 0) {
        surface->Image().fill(ToQColor(app_.background.BackgroundColour()));
        return;
    }
    GdiPainter dc(surface->Image());
    GenerateTexture(&dc, nullptr, app_.background.BackgroundColour(), White, 1, app_.background.GradedOption(), 75,
                    5, size.width(), size.height());
}

void FrameWin::DrawBoardFrame()
{
    if (backBuffer_.isNull())
        return;
    // Uses the buffer's device-independent size, so on a high-DPI buffer the area is in logical
    // pixels, the same units as the layout.
    PaintBoardFrame(QRect(0, 0, backBuffer_.deviceIndependentSize().toSize().width(),
                          backBuffer_.deviceIndependentSize().toSize().height()));
    // Tells the next DrawBoardText that the frame painted over the coordinates, so it resets
    // coordinateCache_ and draws them again.
    frameDrawn_ = true;
}

void FrameWin::PaintBoardFrame(const QRect& area)
{
    {
        // The inner scope ends this QPainter before the GdiPainter below paints on the same
        // buffer.
        QPainter painter(&backBuffer_);
        painter.setClipRect(area);
        if (SMemoryDC* surface = app_.background.Surface(); surface && surface->IsValid())
            painter.drawImage(0, 0, surface->Image());
    }
    const AppSettings& s = app_.settings;
    const SGridAttr& attr = app_.gridAttr;
    // lh is at least 1, so margins never collapse with a zero-height font; with lh 16, m is
    // 16*24/8 = 48.
    const int lh = std::max(1, QFontMetrics(*app_.fonts[PaneFontBorder].Font()).height());
    const int m = lh * 24 / 8;
    const int w = n * squareSize_;
    const int x = layout_.boardX, y = layout_.boardY;
    // f is the board square widened by m on each side; with optionAH it also grows by one and a
    // half lines at the bottom (24 pixels for lh 16) for the column letters.
    LayoutRect f{x - m, y - m, x + w + m, y + w + m};
    if (s.optionAH)
        f.bottom += lh * 3 / 2;

    GdiPainter dc(backBuffer_);
    dc.ClipTo(BoardClipRect().intersected(area));
    // Without a bevel, f gets the border colour, and the grid fill below covers all but a 3-pixel
    // rim, which stays as the outer border line.
    if (!s.showBevel)
        dc.FillRect(f.left, f.top, f.right, f.bottom, ToQColor(attr.BorderColour()));
    const LayoutRect inner{f.left + 3, f.top + 3, f.right - 3, f.bottom - 3};
    dc.FillRect(inner.left, inner.top, inner.right, inner.bottom, ToQColor(attr.GridColour()));
    if (s.showBevel) {
        const int l = inner.left, t = inner.top, r = inner.right, b = inner.bottom;
        // The dark polygon covers a 12-pixel band outside the inner rectangle's right and bottom
        // edges. The light one covers the left and top edges, starting one pixel further out.
        const QPoint dark[] = {{r, b}, {r, t}, {r + 12, t - 12}, {r + 12, b + 12}, {l - 12, b + 12}, {l, b}};
        dc.SelectPen(attr.DarkPen());
        dc.SelectBrush(attr.DarkBrush());
        dc.Polygon(dark, 6);
        const QPoint light[] = {{l - 1, t - 1}, {l - 1, b}, {l - 13, b + 12}, {l - 13, t - 13}, {r + 12, t - 13}, {r, t - 1}};
        dc.SelectPen(attr.LightPen());
        dc.SelectBrush(attr.LightBrush());
        dc.Polygon(light, 6);
    }
    dc.SelectPen(attr.BorderPen());
    dc.SelectBrush(GdiBrush::Null());
    // Two nested rectangles, 3 and 2 pixels outside the board square, draw a 2-pixel line in the
    // border pen.
    dc.Rectangle(x - 3, y - 3, x + w + 3, y + w + 3);
    dc.Rectangle(x - 2, y - 2, x + w + 2, y + w + 2);
}

// Copies the drawing attributes and display options into one value; DrawBoard adds the selection
// fields to it.
BoardDrawSettings FrameWin::BoardDrawing() const
{
    const AppSettings& s = app_.settings;
    BoardDrawSettings draw{app_.gridAttr};
    draw.doUlmarBitmaps = s.ulmarBitmaps;
    draw.doUlmarDoubleLine = s.ulmarDoubleLine;
    draw.arrowLast = s.arrowLast;
    draw.arrowNext = s.arrowNext;
    draw.arrowVariations = s.arrowVariations;
    return draw;
}

void FrameWin::DrawBoard()
{
    SGridFrame* game = CurrentGame();
    if (backBuffer_.isNull() || !game)
        return;
    // A selection belongs to the position it was made in.
    if (selection_.node != game->Current())
        ClearSelection();
    BoardDrawSettings draw = BoardDrawing();
    draw.selectionNode = selection_.node;
    draw.selectedColumn = selection_.column;
    draw.selectedRow = selection_.row;
    {
        GdiPainter dc(backBuffer_);
        dc.ClipTo(BoardClipRect());
        // The selection flag is true whenever a node holds the selection. The texts are redrawn
        // afterwards because the coordinates and the status depend on the shown position.
        DrawBoardImage(draw, dc, app_.strip->Surface(), ShownBoard(), false, selection_.node != nullptr,
                       game->ShownReversed(), true, layout_.boardX, layout_.boardY, squareSize_, game);
    }
    DrawBoardText();
}

void FrameWin::DrawEmptyBoard()
{
    if (backBuffer_.isNull())
        return;
    BoardDrawSettings draw{app_.gridAttr};
    // A default-constructed board with no game is used when there is no game to show.
    Board empty{};
    GdiPainter dc(backBuffer_);
    dc.ClipTo(BoardClipRect());
    DrawBoardImage(draw, dc, app_.strip->Surface(), empty, false, false, false, false, layout_.boardX, layout_.boardY,
                   squareSize_, nullptr);
}

std::pair<QRect, QRect> FrameWin::BoardTextAreas() const
{
    // The upper strip starts at y-m+4 and is m-10 high. The lower strip starts 4 pixels below the
    // board and is m-7 high. With lh 16 (m 48) they are 38 and 41 pixels high, the lower one 24
    // pixels further down with optionAH.
    const int lh = std::max(1, QFontMetrics(*app_.fonts[PaneFontBorder].Font()).height());
    const int m = lh * 24 / 8;
    const int w = n * squareSize_;
    const int x = layout_.boardX, y = layout_.boardY;
    QRect below(x, y + w + 4, w, m - 7);
    if (app_.settings.optionAH)
        below.translate(0, lh * 3 / 2);
    return {QRect(x, y - m + 4, w, m - 10), below};
}

std::vector<FrameWin::BoardText> FrameWin::BoardTexts() const
{
    std::vector<BoardText> texts;
    const SGridFrame* game = CurrentGame();
    if (!game)
        return texts;
    const AppSettings& s = app_.settings;
    const QFontMetrics metrics(*app_.fonts[PaneFontBorder].Font());
    const int lh = std::max(1, metrics.height());
    const auto [above, below] = BoardTextAreas();
    const int w = above.width();
    // Empty texts are dropped; each line is w wide and one line high, while the whole area is kept
    // for clipping when drawn.
    auto add = [&](const QRect& area, int top, Qt::Alignment alignment, const QString& text) {
        if (!text.isEmpty())
            texts.push_back({QRect(area.left(), top, w, lh), alignment, area, text});
    };

    // Above the board, from its bottom up: the game, then the file.
    if (s.showPlayers) {
        const GameLineParts parts{collection_.CurrentIndex(),
                                  collection_.GameCount(),
                                  textCodec_.ToQt(game->Tags()[SSGFDetails::Board]),
                                  textCodec_.ToQt(game->Tags()[SSGFDetails::Black]),
                                  textCodec_.ToQt(game->Tags()[SSGFDetails::White]),
                                  GameLineMarked()};
        // The game line sits on the strip's last line and the file line one line above it, each
        // fitted to the width w.
        add(above, above.bottom() - lh, Qt::AlignLeft, FittedGameLine(parts, w, metrics));
    }
    if (s.showFile && !collection_.LoadedFileName().empty())
        add(above, above.bottom() - 2 * lh, Qt::AlignLeft,
            FittedFileLine(FileNameText(FileNamePart(collection_.LoadedFileName())), collection_.IsModified(), w, metrics));

    // Below: the missing attackers with the variant and the move; the missing
    // defenders and the status text. The right one of a row gives way last.
    const MissingPieceCounts missing = game->Rules().CountMissingPieces(ShownBoard());
    const std::string attackers = std::to_string(missing.attackers);
    std::string label;
    // At the root, a label appears only for a composed position (MarkComposition); at any other
    // node, the label is the current move's text.
    if (game->Current() == game->Root()) {
        if (game->Root()->marks & MarkComposition)
            label = "( composed )";
    } else if (game->Current()) {
        label = MoveLabel(s.pieceInitials, *game, game->Current(), s.shortNotation);
    }
    // The left text joins the attackers' count with the variant name; the number passed after it
    // grows with the count's digits, so a count of 12 gives 4 + NameStartKept.
    const RowTexts first = FittedRow(textCodec_.ToQt(attackers + game->Rules().GetVariantDisplayName()),
                                     int(attackers.size()) + 2 + NameStartKept, textCodec_.ToQt(label), w, metrics);
    const QString defenders = QString::number(missing.defenders);
    const RowTexts second =
        FittedRow(defenders, int(defenders.size()), s.showText ? textCodec_.ToQt(StatusText()) : QString(), w, metrics);
    add(below, below.top(), Qt::AlignLeft, first.left);
    add(below, below.top(), Qt::AlignRight, first.right);
    add(below, below.top() + lh, Qt::AlignLeft, second.left);
    add(below, below.top() + lh, Qt::AlignRight, second.right);
    return texts;
}

void FrameWin::DrawBoardText()
{
    SGridFrame* game = CurrentGame();
    if (backBuffer_.isNull() || !game)
        return;
    const AppSettings& s = app_.settings;
    const QFont& font = *app_.fonts[PaneFontBorder].Font();
    const QFontMetrics metrics(font);
    const int lh = std::max(1, metrics.height());
    const int m = lh * 24 / 8;
    const int w = n * squareSize_;
    const int x = layout_.boardX, y = layout_.boardY;
    const QColor grid = ToQColor(app_.gridAttr.GridColour());
    const QColor border = ToQColor(app_.gridAttr.BorderColour());
    // After a frame repaint, coordinateCache_ 0 matches no kind, so the coordinates below are
    // drawn again.
    if (frameDrawn_) {
        frameDrawn_ = false;
        coordinateCache_ = 0;
    }
    const auto [above, below] = BoardTextAreas();
    const QRect clip = BoardClipRect();

    QPainter painter(&backBuffer_);
    painter.setClipRect(clip);
    painter.setFont(font);
    painter.setPen(border);
    painter.fillRect(above, grid);

    const bool flipped = game->ShownReversed();
    // kind encodes optionAH and flipping as 1 to 4, for example 2 for A-H coordinates not flipped;
    // coordinates are redrawn only when it differs from the cached kind.
    const int kind = s.optionAH ? (flipped ? 1 : 2) : (flipped ? 3 : 4);
    const QRect left(x - m + 4, y, m - 12, w);
    // The left strip of row numbers runs from x-m+4, is m-12 wide and is as high as the board.
    if (s.optionAH && kind != coordinateCache_) {
        painter.fillRect(left, grid);
        for (int row = 0; row < n; ++row) {
            // Each number comes from RowNumberShown and is right-aligned, centred vertically on
            // its row.
            const int number = RowNumberShown(row, n, flipped);
            const QRect cell(left.left(), y + row * squareSize_ + squareSize_ / 2 - lh / 2, left.width(), lh);
            painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, QString::number(number));
        }
        const QRect bottom(x, y + w + 4, w, m - 7);
        painter.fillRect(bottom, grid);
        // The clip is narrowed to the letter strip while the letters are drawn, then restored for
        // the texts.
        painter.setClipRect(bottom.intersected(clip));
        for (int column = 0; column < n; ++column) {
            const char letter = ColumnLetterShown(column, n, flipped, s.ahLower);
            painter.drawText(QRect(x + column * squareSize_, bottom.top(), squareSize_, lh), Qt::AlignCenter,
                             QString(QChar(letter)));
        }
        painter.setClipRect(clip);
    } else if (!s.optionAH && coordinateCache_ != 4) {
        painter.fillRect(left, grid);
    }

    painter.fillRect(below, grid);
    // Each text fits its line; the line's columns of its area are the last guard.
    for (const BoardText& text : BoardTexts()) {
        const int width = metrics.horizontalAdvance(text.text);
        // A right-aligned text ends at the line's last pixel: line left 100 and width 200 give
        // right 299, so a 50-pixel text starts at 250.
        const int start = text.alignment & Qt::AlignRight ? text.line.right() + 1 - width : text.line.left();
        // Clipped to the line's columns over the whole area's height, within the board clip.
        painter.setClipRect(
            QRect(text.line.left(), text.area.top(), text.line.width(), text.area.height()).intersected(clip));
        painter.drawText(start, text.line.top() + metrics.ascent(), text.text);
    }
    // Remembers what was drawn, so RefreshChangeMarks can tell when the marks have changed.
    coordinateCache_ = kind;
    markedModified_ = collection_.IsModified();
    markedTreeChanged_ = GameLineMarked();
}

bool FrameWin::GameLineMarked() const
{
    // The game's tree changed and the change is not saved yet: a save keeps
    // the game's flags (the next save writes it anew) but the mark goes, as
    // the file name's does.
    const SGridFrame* game = CurrentGame();
    return game && (game->StateFlags() & StateTreeChanged) != 0 && collection_.IsModified();
}

void FrameWin::RefreshChangeMarks()
{
    const SGridFrame* game = CurrentGame();
    // Redraws only when the file's modified mark or the game line's mark differs from the one
    // drawn last.
    if (!game || (collection_.IsModified() == markedModified_ && GameLineMarked() == markedTreeChanged_))
        return;
    DrawBoardText();
    BlitBoard();
}

void FrameWin::UpdateTreePane()
{
    // The lines are made again because the tree or the game changed.
    ForgetPreviewNodes();
    // Preview windows forget their nodes even when nothing is rebuilt; the lines are rebuilt only
    // for a game and a pane with width.
    if (SGridFrame* game = CurrentGame(); game && pane_.HasWidth())
        pane_.Rebuild(*game, {app_.settings.pieceInitials, app_.settings.shortNotation});
}

PaneLook FrameWin::TreePaneLook() const
{
    const PaneFonts& f = app_.fonts;
    const AppSettings& s = app_.settings;
    PaneLook look;
    look.treeFont = *f[PaneFontTree].Font();
    look.movesFont = *f[PaneFontMoves].Font();
    look.highMoveFont = *f[PaneFontHighMove].Font();
    look.branchFont = *f[PaneFontBranch].Font();
    look.treeColour = ToQColor(s.fontColour);
    look.movesColour = ToQColor(s.fontColourMoves);
    look.highMoveColour = ToQColor(s.fontColourHighMove);
    look.branchColour = ToQColor(s.fontColourBranch);
    look.box1 = ToQColor(s.boxColour);
    look.box2 = ToQColor(s.boxColour2);
    look.box3 = ToQColor(s.boxColour3);
    look.text = textCodec_;
    // Uses the back buffer's pixel ratio once it exists, otherwise the widget's own.
    look.pixelRatio = backBuffer_.isNull() ? devicePixelRatioF() : backBuffer_.devicePixelRatio();
    return look;
}

void FrameWin::DrawTreePane()
{
    SGridFrame* game = CurrentGame();
    if (!game || !pane_.HasWidth() || backBuffer_.isNull())
        return;
    // The lines are drawn into the pane's surface, copied to pane_.rect on the back buffer, and
    // then the scroll bar is synced.
    pane_.DrawLines(*game, TreePaneLook());
    QPainter painter(&backBuffer_);
    painter.drawImage(pane_.rect.left, pane_.rect.top, pane_.Surface());
    SyncPaneScrollBar();
}

QRect FrameWin::BoardClipRect() const
{
    const LayoutRect& clip = layout_.boardClip;
    // A negative width or height clamps to 0, giving an empty rectangle.
    return QRect(clip.left, clip.top, std::max(0, clip.Width()), std::max(0, clip.Height()));
}

LayoutRect FrameWin::BoardBlitRect() const
{
    const int lh = std::max(1, QFontMetrics(*app_.fonts[PaneFontBorder].Font()).height());
    // grow is the larger of two lines and one square, times 10/8: lh 16 with squares of 40 gives
    // 50.
    const int grow = std::max(2 * lh, squareSize_) * 10 / 8;
    const int w = n * squareSize_;
    LayoutRect r{layout_.boardX - grow, layout_.boardY - grow, layout_.boardX + w + grow, layout_.boardY + w + grow};
    if (app_.settings.optionAH)
        r.bottom += lh * 3 / 2;
    return r;
}

void FrameWin::BlitBoard()
{
    // The board with its frame, and the text rows as wide as the board area.
    const LayoutRect r = BoardBlitRect();
    const int lh = std::max(1, QFontMetrics(*app_.fonts[PaneFontBorder].Font()).height());
    const int m = lh * 24 / 8;
    // The repaint spans vertically whichever reaches further, the blit rectangle or the text
    // margins, and horizontally the full clip width.
    const int top = std::min(r.top, layout_.boardY - m);
    const int bottom =
        std::max(r.bottom, layout_.boardY + n * squareSize_ + m + (app_.settings.optionAH ? lh * 3 / 2 : 0));
    const QRect clip = BoardClipRect();
    client_->update(QRect(clip.left(), top, clip.width(), bottom - top).intersected(clip));
}

void FrameWin::BlitTreePane()
{
    if (pane_.HasWidth())
        client_->update(QRect(pane_.rect.left, pane_.rect.top, pane_.rect.Width(), pane_.rect.Height() - 2));
}

// Repaints the whole client area.
void FrameWin::BlitAll() { client_->update(); }
