#pragma once

#include "graphics/grid_attr.h"

#include <QColor>

#include <array>
#include <vector>

// Everything the drawing attributes made from their colours: the colours, the
// derived shades, and the colours of every pen and brush.
inline std::vector<QColor> GridAttrSnapshot(const SGridAttr& a)
{
    std::vector<QColor> all;
    for (ColourRef c : {a.GridColour(), a.BorderColour(), a.ArrowColour(1), a.ArrowColour(2), a.ArrowColour(3),
                        a.LightColour(), a.DarkColour(), a.RefugeShade()})
        all.push_back(ToQColor(c));
    for (const GdiPen* pen : {a.BorderPen(), a.GridPen(), a.LightPen(), a.DarkPen(), a.ArrowPen(1), a.ArrowPen(2),
                              a.ArrowPen(3)})
        all.push_back(pen ? pen->colour : QColor());
    for (const GdiBrush* brush : {a.GridBrush(), a.BorderBrush(), a.LightBrush(), a.DarkBrush(), a.ArrowBrush(1),
                                  a.ArrowBrush(2), a.ArrowBrush(3)})
        all.push_back(brush ? brush->colour : QColor());
    return all;
}
