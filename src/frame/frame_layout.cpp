/*
 * Works out the main window's geometry from the client rectangle and the two split ratios: first
 * the vertical bar, then the horizontal bar to its right, the board area to its left, and the tree
 * and comment panes. The board is centred in its area with the row under the squares counted in.
 * The drag functions turn a bar's new edge back into a ratio, and HitTestSquare maps a client
 * point to a screen square of the computed board.
 */
#include "frame/frame_layout.h"

#include <algorithm>

// Example: a 1920-pixel screen gives 1920 × 6 / 1024 = 11 pixels.
int SplitterThicknessFor(int screenWidth) { return screenWidth * 6 / 1024; }

FrameLayout ComputeFrameLayout(const FrameLayoutInput& in)
{
    FrameLayout out;
    const LayoutRect& c = in.client;
    const int t = in.splitterThickness;
    const int top = c.top + in.barsHeight;

    // Example: a client 0 to 1000 wide with t 6 and ratio 0.35 gives x = 994 − int(994 × 0.35) =
    // 994 − 347 = 647.
    int x = c.right - t - int((c.right - c.left - t) * in.verticalRatio);
    // The clamp keeps the bar inside the client, even for ratios outside 0 to 1.
    x = std::clamp(x, c.left, std::max(c.left, c.right - t));
    out.verticalBar = {x, top + 6, x + t, c.bottom - 6};

    const int y = c.bottom - t - int((c.bottom - top - t) * in.horizontalRatio);
    out.horizontalBar = {out.verticalBar.right, y, c.right - 6, y + t};

    const LayoutRect area{c.left, top, out.verticalBar.left + t, c.bottom};
    out.boardClip = {area.left + 3, area.top + 3, area.right - 3, area.bottom - 3};

    out.treePane = {out.verticalBar.right, 6 + in.barsHeight, c.right - 4, out.horizontalBar.top + 2};
    out.commentPane = {out.verticalBar.right, out.horizontalBar.bottom, c.right - 6, c.bottom - c.top - 6};

    out.boardArea = area;
    // An odd width or height loses its last pixel.
    if (out.boardArea.Width() % 2 != 0)
        --out.boardArea.right;
    if (out.boardArea.Height() % 2 != 0)
        --out.boardArea.bottom;
    const int boardWidth = in.boardSize * in.squareSize;
    // Example: area width 652 and 11 squares of 42 (462 pixels) give boardX = left + 95.
    out.boardX = out.boardArea.left + (out.boardArea.Width() - boardWidth) / 2;
    // The row under the squares belongs to the frame: half of it is taken from above the squares,
    // so that the frame keeps the same room above and below.
    out.boardY = out.boardArea.top + (out.boardArea.Height() - boardWidth - in.belowSquares) / 2;
    return out;
}

double VerticalRatioAfterDrag(const FrameLayoutInput& in, int newLeft)
{
    const LayoutRect& c = in.client;
    const int t = in.splitterThickness;
    newLeft = std::clamp(newLeft, c.left, std::max(c.left, c.right - t));
    const int span = c.right - c.left - t;
    // The inverse of the x formula in ComputeFrameLayout; a client no wider than the bar keeps the
    // old ratio. Example: newLeft 647 in a client 1000 wide gives 347 / 994 ≈ 0.349.
    return span > 0 ? double(c.right - t - newLeft) / span : in.verticalRatio;
}

double HorizontalRatioAfterDrag(const FrameLayoutInput& in, int newTop)
{
    const LayoutRect& c = in.client;
    const int t = in.splitterThickness;
    const int top = c.top + in.barsHeight;
    const int span = c.bottom - top - t;
    return span > 0 ? double(c.bottom - t - newTop) / span : in.horizontalRatio;
}

bool HitTestSquare(const FrameLayout& layout, int squareSize, int boardSize, int x, int y, int& column, int& row)
{
    // A square size of zero or less is refused before the division.
    if (!layout.boardArea.Contains(x, y) || squareSize <= 0)
        return false;
    const int width = boardSize * squareSize;
    if (x < layout.boardX || y < layout.boardY || x >= layout.boardX + width || y >= layout.boardY + width)
        return false;
    // Example: with boardX 95 and squares of 42, x = 200 gives column 105 / 42 = 2.
    column = (x - layout.boardX) / squareSize;
    row = (y - layout.boardY) / squareSize;
    return column >= 0 && column < boardSize && row >= 0 && row < boardSize;
}
