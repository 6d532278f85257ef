#pragma once

#include "graphics/colour_ref.h"

#include <QImage>
#include <QPoint>

// Lines and ellipses drawn two pixels wide across the exact curve; with
// antialias each pair is blended between the colour and the background by
// how near the curve passes. Pixels outside the image are skipped.
void DrawSmoothLine(bool antialias, QImage& dc, int x1, int y1, int x2, int y2, ColourRef colour,
                    ColourRef background);
void DrawSmoothTriangle(bool antialias, QImage& dc, QPoint a, QPoint b, QPoint c, ColourRef colour,
                        ColourRef background);
// In the box [left, right] x [top, bottom]; nothing for a box under two pixels either way.
void DrawSmoothEllipse(bool antialias, QImage& dc, int left, int top, int right, int bottom, ColourRef colour,
                       ColourRef inner, ColourRef outer);
