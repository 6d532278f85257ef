#pragma once

#include "graphics/colour_ref.h"
#include "graphics/gdi_painter.h"

// A colour with a solid brush of it and a saved copy to go back to.
class SColourAttributes {
public:
    // Saving also keeps the colour as the one to go back to.
    void SetColour(ColourRef colour, bool save)
    {
        colour_ = colour;
        if (save)
            saved_ = colour;
        brush_ = GdiBrush::Solid(colour);
    }
    ColourRef Colour() const { return colour_; }
    ColourRef SavedColour() const { return saved_; }
    const GdiBrush& Brush() const { return brush_; }

private:
    ColourRef colour_ = Black;
    ColourRef saved_ = Black;
    GdiBrush brush_ = GdiBrush::Null();
};
