#pragma once

#include "graphics/colour_ref.h"
#include "graphics/memory_dc.h"

#include <array>
#include <memory>

// The background round the board: a flat colour or a texture style, the colour
// dialog's 16 custom colours, and the screen-sized surface the texture is painted into.
class SBGColour {
public:
    static constexpr int CustomColourCount = 16;

    ColourRef BackgroundColour() const { return background_; }
    void SetBackgroundColour(ColourRef colour) { background_ = colour; }
    ColourRef CustomColour(int index) const { return custom_.at(std::size_t(index)); }
    void SetCustomColour(int index, ColourRef colour) { custom_.at(std::size_t(index)) = colour; }
    std::array<ColourRef, CustomColourCount>& CustomColours() { return custom_; }
    // 0 a flat colour, 1 to 7 a texture style.
    int GradedOption() const { return gradedOption_; }
    void SetGradedOption(int option) { gradedOption_ = option; }

    // None until the main window makes it.
    SMemoryDC* Surface() const { return surface_.get(); }
    void SetSurface(std::unique_ptr<SMemoryDC> surface) { surface_ = std::move(surface); }

private:
    ColourRef background_ = 0xB3D7DF;
    std::array<ColourRef, CustomColourCount> custom_ = [] {
        std::array<ColourRef, CustomColourCount> colours{};
        colours.fill(White);
        return colours;
    }();
    int gradedOption_ = 3;
    std::unique_ptr<SMemoryDC> surface_;
};
