#pragma once

#include "settings/app_settings.h"

#include <cstdint>

class FontDevice;
class Reporter;
class SFont_Attributes;

// Makes one text font from its setting and gives it its colour. A font that
// cannot be made is reported ("Font creation failed (1)" for a stored record,
// "(2)" for the default one) and left without a font; its record is kept, so
// that it is written back as it was read.
bool CreateSettingFont(SFont_Attributes& font, const FontSetting& setting, std::uint32_t colour, FontDevice& device,
                       Reporter& reporter);
