#include "dialogs/preference_prompts.h"

#include "dialogs/colour_dialog.h"
#include "dialogs/property_sheet.h"
#include "graphics/font_device.h"
#include "platform/file_prompts.h"

#include <QFontDialog>

int DialogPreferencePrompts::RunSheet(CMyPropertySheet& sheet) { return sheet.exec(); }

bool DialogPreferencePrompts::ChooseColour(std::uint32_t& colour, const QString& caption,
                                           UserColourArray* customColours, QWidget* owner)
{
    SColourDialog dialog(colour, caption, customColours, owner);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    colour = dialog.Colour();
    return true;
}

bool DialogPreferencePrompts::ChooseFont(LogFont& font, QWidget* owner)
{
    bool chosen = false;
    // Screen fonts that exist: the dialog offers only installed faces, and opens on the one shown.
    const QFont opened = ChooserFontOf(font);
    const QFont picked = QFontDialog::getFont(&chosen, opened, owner, QString(), QFontDialog::DontUseNativeDialog);
    if (!chosen)
        return false;
    const LogFont record = LogFontFromChoice(picked, opened, font);
    // OK without a change is no choice: the fonts stay as they are stored.
    if (record == font)
        return false;
    font = record;
    return true;
}

bool DialogPreferencePrompts::ChooseProgram(QString& path, const QString& title, bool classic, QWidget* owner)
{
    return ::ChooseProgram(owner, classic, path, title) != 0;
}
