#pragma once

// The arithmetic of the main window's layout: where the two splitter bars, the
// board and the game-tree pane go in the client area. Rectangles are
// left/top inclusive, right/bottom exclusive, in client pixels.

#include "graphics/layout_rect.h"

struct FrameLayoutInput {
    LayoutRect client;        // the whole client rectangle
    int barsHeight = 0;       // heights of the visible tool and navigation bars
    int splitterThickness = 6;
    double verticalRatio = 0.35;   // share of the width right of the vertical bar
    double horizontalRatio = 0.18; // share of the height below the horizontal bar
    int squareSize = 42;
    int boardSize = 11;
    int belowSquares = 0;     // height of the coordinates' row the frame holds under the squares
};

struct FrameLayout {
    LayoutRect verticalBar;
    LayoutRect horizontalBar;
    LayoutRect boardArea;     // the board's part of the client area, made even-sized
    LayoutRect boardClip;     // boardArea (before evening) shrunk by 3 pixels
    LayoutRect treePane;
    LayoutRect commentPane;
    int boardX = 0, boardY = 0; // top-left corner of the squares: the frame, with the row under them, is centred
};

FrameLayout ComputeFrameLayout(const FrameLayoutInput& in);

// The splitter thickness: screen width × 6 / 1024.
int SplitterThicknessFor(int screenWidth);

// The ratios after a drag that left the bar's leading edge at `edge`.
double VerticalRatioAfterDrag(const FrameLayoutInput& in, int newLeft);
double HorizontalRatioAfterDrag(const FrameLayoutInput& in, int newTop);

// The screen square under a client point, or false.
bool HitTestSquare(const FrameLayout& layout, int squareSize, int boardSize, int x, int y, int& column, int& row);
