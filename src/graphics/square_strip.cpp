#include "graphics/square_strip.h"

#include <algorithm>

SDynamic_Bitmap::SDynamic_Bitmap(SGridAttr* attributes, int cellSize, bool blackAndWhite)
    : surface_(nullptr, 0, StripCellCount * cellSize, cellSize), cellSize_(cellSize), madeFor_(cellSize),
      attributes_(attributes), blackAndWhite_(blackAndWhite)
{
}

void SDynamic_Bitmap::SetCellSize(int cellSize)
{
    // Larger cells would be copied from beyond the surface.
    cellSize_ = std::clamp(cellSize, 0, madeFor_);
}
