#pragma once

#include "graphics/colour_ref.h"
#include "graphics/font_attributes.h"

#include <array>

// The six text fonts the application holds, in this order.
enum PaneFont {
    PaneFontTree,     // game-tree text
    PaneFontComment,  // comment pane
    PaneFontBorder,   // text round the board
    PaneFontMoves,
    PaneFontHighMove, // the highlighted move
    PaneFontBranch,
    PaneFontCount
};

struct PaneFontDefault {
    const char* setting;       // the record's setting
    const char* face;          // made from these when the record is not stored
    int height;
    const char* colourSetting; // none: the font has no colour setting
    ColourRef colour;
};

inline constexpr std::array<PaneFontDefault, PaneFontCount> PaneFontDefaults = {{
    {"LogFont", "Courier New", -12, "Font Colour", 0xFF0000},
    {"LogFont ( Comment )", "Microsoft Sans Serif", -12, nullptr, Black},
    {"LogFont ( Border )", "Arial", -15, nullptr, Black},
    {"LogFont ( Moves )", "Courier New", -12, "Font Colour ( Moves )", 0x800000},
    {"LogFont ( High Move )", "Courier New", -12, "Font Colour ( High Move )", 0xFF0000},
    {"LogFont ( Branch )", "Courier New", -12, "Font Colour ( Branch )", 0xFF8080},
}};

using PaneFonts = std::array<SFont_Attributes, PaneFontCount>;

// The font of a pane from its default face, height and weight 400, not italic.
inline bool CreateDefaultPaneFont(SFont_Attributes& font, FontDevice& device, PaneFont which)
{
    const PaneFontDefault& row = PaneFontDefaults[which];
    return font.CreateFont(device, row.face, row.height, WeightNormal, false);
}
