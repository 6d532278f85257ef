/*
 * Draws a board position and its move arrows through a GdiPainter, with everything sized by s, the
 * width of a square in pixels. DrawBoardImage works in three passes, each painting over the one
 * before: square images copied from a strip of cells, then the special squares of the game's
 * rules, then the arrows the settings ask for. Every arrow goes through DrawMoveArrow, which takes
 * its points from MoveArrowGeometry. A flipped board mirrors both column and row, and the
 * selection and arrows use the same mirrored display coordinates.
 */
#include "graphics/board_drawing.h"

#include "game/annotations.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "graphics/gdi_painter.h"
#include "graphics/grid_attr.h"
#include "graphics/memory_dc.h"
#include "graphics/square_strip.h"
#include "notation/diagram_text.h"
#include "rules/variants.h"

#include <cstdlib>

namespace {

// Gives -1, 0 or 1; for example Sign(-3) is -1.
int Sign(int value) { return (value > 0) - (value < 0); }

// Pixel centre of a display square; for example s 51, x0 0 and column 2 give x = 25 + 102 = 127.
QPoint Centre(int column, int row, int x0, int y0, int s) { return {x0 + s / 2 + column * s, y0 + s / 2 + row * s}; }

std::array<QPoint, 4> Head(HeadDirection direction, QPoint e, int s)
{
    // Head sizes are fractions of a 51-pixel square, truncated; at s 40 they are k4 3, k5 3, k8 6
    // and k10 7.
    const int k4 = 4 * s / 51, k5 = 5 * s / 51, k8 = 8 * s / 51, k10 = 10 * s / 51;
    const int ex = e.x(), ey = e.y();
    switch (direction) {
    // The points run shaft end, one wing, the tip k10 beyond the end, the other wing, so the
    // filled polygon closes back at the shaft end.
    case HeadDirection::Down: return {e, QPoint(ex - k5 - 1, ey), QPoint(ex, ey + k10), QPoint(ex + k5, ey)};
    case HeadDirection::Up: return {e, QPoint(ex - k5 - 1, ey), QPoint(ex, ey - k10), QPoint(ex + k5, ey)};
    case HeadDirection::Left: return {e, QPoint(ex, ey - k5 - 1), QPoint(ex - k10 - 1, ey), QPoint(ex, ey + k5 + 1)};
    case HeadDirection::Right: return {e, QPoint(ex, ey - k5 - 1), QPoint(ex + k10 + 1, ey), QPoint(ex, ey + k5 + 1)};
    case HeadDirection::UpLeft:
        return {e, QPoint(ex - k4, ey + k4), QPoint(ex - k8, ey - k8), QPoint(ex + k4, ey - k4)};
    case HeadDirection::UpRight:
        return {e, QPoint(ex + k4, ey + k4), QPoint(ex + k8, ey - k8), QPoint(ex - k4, ey - k4)};
    case HeadDirection::DownLeft:
        return {e, QPoint(ex - k4, ey - k4), QPoint(ex - k8, ey + k8), QPoint(ex + k4, ey + k4)};
    case HeadDirection::DownRight:
        return {e, QPoint(ex + k4, ey - k4), QPoint(ex + k8, ey + k8), QPoint(ex - k4, ey + k4)};
    }
    // An enumerator outside the switch gives a head collapsed to the single end point.
    return {e, e, e, e};
}

// Only the signs count: a zero row step counts as down and a zero column step as right, so both
// steps must be non-zero for a true diagonal.
HeadDirection DiagonalDirection(int stepColumn, int stepRow)
{
    if (stepRow < 0)
        return stepColumn < 0 ? HeadDirection::UpLeft : HeadDirection::UpRight;
    return stepColumn < 0 ? HeadDirection::DownLeft : HeadDirection::DownRight;
}

// The list must not be empty, since front() is read before any check.
void Polyline(GdiPainter& dc, const std::vector<QPoint>& points)
{
    dc.MoveTo(points.front().x(), points.front().y());
    for (std::size_t i = 1; i < points.size(); ++i)
        dc.LineTo(points[i].x(), points[i].y());
}

// The kind's slot among the three arrow colours: Arrow (1), Arrow2 (2), Arrow3 (3).
int ArrowColourOf(int kind) { return kind == ArrowLastMove ? 1 : kind == ArrowVariation ? 3 : 2; }

// The strip cell of a piece on a refuge square.
int RefugeCell(std::uint8_t piece)
{
    // The order of the tests decides mixed bits: a king bit wins over a rook bit, and either wins
    // over the man tests; anything else, including an empty square, gets the empty refuge cell.
    if (piece & PieceKing)
        return CellRefugeKing;
    if (piece & PieceRook)
        return CellRefugeRook;
    if ((piece & (PieceMan | PieceWhite)) == (PieceMan | PieceWhite))
        return CellRefugeDefender;
    if ((piece & (PieceMan | PieceBlack)) == (PieceMan | PieceBlack))
        return CellRefugeAttacker;
    return CellRefugeEmpty;
}

} // namespace

// Both ends are pulled a quarter square in from the square centres. Moves along a column, a row or
// an exact diagonal get one straight shaft; any other move gets a bent shaft whose first leg runs
// along the longer distance.
std::optional<ArrowGeometry> MoveArrowGeometry(int fromSquare, int toSquare, bool flipped, int x0, int y0, int s)
{
    if (fromSquare == toSquare || fromSquare < 0 || toSquare < 0 || fromSquare >= SquareCount ||
        toSquare >= SquareCount)
        return std::nullopt;
    int fc = ColumnOf(fromSquare), fr = RowOf(fromSquare), tc = ColumnOf(toSquare), tr = RowOf(toSquare);
    if (flipped) {
        fc = n - 1 - fc;
        fr = n - 1 - fr;
        tc = n - 1 - tc;
        tr = n - 1 - tr;
    }
    // For example s 52 and a move from column 1 to column 4 in the same row give dx 13 and dy 0.
    const int dx = Sign(tc - fc) * (s / 4);
    const int dy = Sign(tr - fr) * (s / 4);
    const QPoint from = Centre(fc, fr, x0, y0, s);
    const QPoint to = Centre(tc, tr, x0, y0, s);

    ArrowGeometry arrow;
    QPoint end;
    // For example a move from column 1, row 1 to column 3, row 3 has both distances 2, so it
    // counts as a diagonal.
    if (fc == tc || fr == tr || std::abs(tc - fc) == std::abs(tr - fr)) {
        const QPoint start = from + QPoint(dx, dy);
        end = to - QPoint(dx, dy);
        // The copy lies one pixel left of a vertical shaft and one pixel above any other, which
        // makes the line two pixels thick.
        const QPoint shift = fc == tc ? QPoint(-1, 0) : QPoint(0, -1);
        arrow.shaft = {start, end};
        arrow.shaftCopy = {start + shift, end + shift};
        if (fc == tc)
            arrow.direction = tr < fr ? HeadDirection::Up : HeadDirection::Down;
        else if (fr == tr)
            arrow.direction = tc < fc ? HeadDirection::Left : HeadDirection::Right;
        else
            arrow.direction = DiagonalDirection(tc - fc, tr - fr);
    } else if (std::abs(tc - fc) > std::abs(tr - fr)) {
        // Across first, then up or down into the target square.
        end = QPoint(to.x(), to.y() - dy);
        // Example: s 40, x0 and y0 0, from column 0, row 0 to column 3, row 1 give from (20,20),
        // to (140,60) and dx = dy = 10, so the shaft is (30,20), (140,20), (140,50) and the head
        // points down from (140,50).
        arrow.shaft = {QPoint(from.x() + dx, from.y()), QPoint(to.x(), from.y()), end};
        arrow.shaftCopy = {QPoint(from.x() + dx, from.y() - 1), QPoint(to.x() - 1, from.y() - 1),
                           QPoint(to.x() - 1, end.y())};
        // The head follows the second leg, the one that enters the target square.
        arrow.direction = tr < fr ? HeadDirection::Up : HeadDirection::Down;
    } else {
        // Up or down first, then across into the target square.
        end = QPoint(to.x() - dx, to.y());
        arrow.shaft = {QPoint(from.x(), from.y() + dy), QPoint(from.x(), to.y()), end};
        arrow.shaftCopy = {QPoint(from.x() - 1, from.y() + dy), QPoint(from.x() - 1, to.y() - 1),
                           QPoint(end.x(), end.y() - 1)};
        // After the copy is built, the end moves up one pixel, so the head starts at the copy's
        // last point rather than the shaft's.
        end.ry() -= 1;
        arrow.direction = tc < fc ? HeadDirection::Left : HeadDirection::Right;
    }
    arrow.head = Head(arrow.direction, end, s);
    return arrow;
}

// Draws nothing for a null node or a move with no geometry. The pen and brush in use before the
// call are selected again at the end.
void DrawMoveArrow(const BoardDrawSettings& settings, GdiPainter& dc, int kind, bool flipped, const SMoveNode* node,
                   int x0, int y0, int s)
{
    if (!node)
        return;
    const std::optional<ArrowGeometry> arrow = MoveArrowGeometry(node->from, node->to, flipped, x0, y0, s);
    if (!arrow)
        return;
    // For example ArrowNextMove (0) maps to slot 2.
    const int colour = ArrowColourOf(kind);
    const GdiPen oldPen = dc.SelectPen(settings.attributes.ArrowPen(colour));
    const GdiBrush oldBrush = dc.SelectBrush(settings.attributes.ArrowBrush(colour));
    Polyline(dc, arrow->shaft);
    Polyline(dc, arrow->shaftCopy);
    dc.Polygon(arrow->head.data(), int(arrow->head.size()));
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

void DrawBoardImage(const BoardDrawSettings& settings, GdiPainter& dc, SMemoryDC& strip, const Board& board,
                    bool squaresOnly, bool showSelection, bool flipped, bool arrows, int x0, int y0, int s,
                    const SGridFrame* game)
{
    // The selection only shows when a selection node is set. The selected column and row are
    // compared with display coordinates, so they must already be flipped.
    const bool selecting = showSelection && settings.selectionNode;
    // Copies a cell of the strip to a display square, the selected square inverted through the scratch cell.
    auto copyCell = [&](int cell, int column, int row) {
        if (selecting && column == settings.selectedColumn && row == settings.selectedRow) {
            // The inverted cell is written into the strip's own scratch cell, so the strip image
            // changes with each selected square drawn.
            GdiPainter scratch(strip.Image());
            scratch.BitBlt(CellScratch * s, 0, s, s, strip.Image(), cell * s, 0, RasterOp::NotSrcCopy);
            cell = CellScratch;
        }
        dc.BitBlt(x0 + s * column, y0 + s * row, s, s, strip.Image(), cell * s, 0);
    };
    auto display = [flipped](int square, int& column, int& row) {
        column = ColumnOf(square);
        row = RowOf(square);
        if (flipped) {
            column = n - 1 - column;
            row = n - 1 - row;
        }
    };

    for (int square = 0; square < SquareCount; ++square) {
        int column, row;
        display(square, column, row);
        // The glyph is chosen from the display row and column, not the board square, together with
        // the square's content.
        copyCell(DiagramGlyph(row, column, board[square]), column, row);
    }
    if (squaresOnly || !game)
        return;

    const SGridAttr& attributes = settings.attributes;
    // Only squares the rules mark as something other than SquarePlain are redrawn, either as strip
    // cells or as outlines.
    if (settings.doUlmarBitmaps) {
        for (int square = 0; square < SquareCount; ++square) {
            if (game->Rules().specialSquares[square] == SquarePlain)
                continue;
            int column, row;
            display(square, column, row);
            copyCell(RefugeCell(board[square]), column, row);
        }
    } else {
        // A null brush makes each Rectangle an outline only, so the square image beneath stays
        // visible.
        const GdiBrush oldBrush = dc.SelectBrush(GdiBrush::Null());
        const GdiPen oldPen = dc.SelectPen(attributes.BorderPen());
        const bool gridLine = HasGridOutline(game->Rules().GetVariant());
        for (int square = 0; square < SquareCount; ++square) {
            if (game->Rules().specialSquares[square] == SquarePlain)
                continue;
            int column, row;
            display(square, column, row);
            int left = x0 + s * column, top = y0 + s * row, right = left + s, bottom = top + s;
            // Variants with a grid outline get an outer rectangle in the grid pen, and the border
            // rectangle moves one pixel inside it.
            if (gridLine) {
                dc.SelectPen(attributes.GridPen());
                dc.Rectangle(left, top, right, bottom);
                dc.SelectPen(attributes.BorderPen());
                ++left, ++top, --right, --bottom;
            }
            dc.Rectangle(left, top, right, bottom);
            if (settings.doUlmarDoubleLine)
                dc.Rectangle(left + 1, top + 1, right - 1, bottom - 1);
        }
        dc.SelectBrush(oldBrush);
        dc.SelectPen(oldPen);
    }

    // Arrows need a current node; without one only squares and refuges are drawn.
    if (!arrows || !game->Current())
        return;
    const SMoveNode* node = game->Current();
    // Variation arrows are drawn first, one for the first move of each variation record under a
    // junction node, so the last-move and next-move arrows lie on top of them.
    if (settings.arrowVariations && (node->flags & FlagJunction))
        for (auto* record : game->Model().VariationIndex.ValuesUnder(node))
            DrawMoveArrow(settings, dc, ArrowVariation, flipped, record->first, x0, y0, s);
    if (settings.arrowLast)
        DrawMoveArrow(settings, dc, ArrowLastMove, flipped, node, x0, y0, s);
    if (settings.arrowNext && node->Next())
        DrawMoveArrow(settings, dc, ArrowNextMove, flipped, node->Next(), x0, y0, s);
}
