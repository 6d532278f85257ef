/*
 * Gives a text font its colour and record, has the device make it, and reports a failure according
 * to whether the record was stored.
 */
#include "settings/settings_fonts.h"

#include "foundation/reporter.h"
#include "graphics/font_attributes.h"

bool CreateSettingFont(SFont_Attributes& font, const FontSetting& setting, std::uint32_t colour, FontDevice& device,
                       Reporter& reporter)
{
    font.SetColour(colour);
    font.SetLogFont(setting.record);
    if (font.Recreate(device))
        return true;
    reporter.Report("", setting.stored ? "Font creation failed (1)" : "Font creation failed (2)");
    return false;
}
