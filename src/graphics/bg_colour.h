#pragma once

#include "graphics/colour_ref.h"
#include "graphics/memory_dc.h"

#include <memory>

// The background round the board: a flat colour or a texture style, and the
// screen-sized surface the texture is painted into. (The colour dialog's 16
// custom colours live in the settings alone.)
class SBGColour {
public:
    ColourRef BackgroundColour() const { return background_; }
    void SetBackgroundColour(ColourRef colour) { background_ = colour; }
    // 0 a flat colour, 1 to 7 a texture style.
    int GradedOption() const { return gradedOption_; }
    void SetGradedOption(int option) { gradedOption_ = option; }

    // None until the main window makes it.
    SMemoryDC* Surface() const { return surface_.get(); }
    void SetSurface(std::unique_ptr<SMemoryDC> surface) { surface_ = std::move(surface); }

private:
    ColourRef background_ = 0xB3D7DF;
    int gradedOption_ = 3;
    std::unique_ptr<SMemoryDC> surface_;
};
