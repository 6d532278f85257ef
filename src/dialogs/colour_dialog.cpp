/*
 * Wraps the standard colour dialog so that it opens on a packed colour and lends the caller's
 * custom colour array to the dialog's custom slots. The array is copied into the slots when the
 * dialog is built and copied back in done, which runs on accept and reject alike.
 */
#include "dialogs/colour_dialog.h"

#include "graphics/colour_ref.h"

#include <algorithm>

SColourDialog::SColourDialog(std::uint32_t initialColour, const QString& caption, UserColourArray* customColours,
                             QWidget* parent)
    : QColorDialog(parent), customColours_(customColours)
{
    // The desktop's own picker would ignore the custom colours.
    setOption(QColorDialog::DontUseNativeDialog);
    if (customColours_) {
        // Only as many entries as both the dialog's slots and the array hold are copied.
        const int count = std::min(QColorDialog::customCount(), int(customColours_->size()));
        for (int i = 0; i < count; ++i)
            QColorDialog::setCustomColor(i, ToQColor((*customColours_)[std::size_t(i)]));
    }
    setCurrentColor(ToQColor(initialColour));
    setWindowTitle(caption);
}

std::uint32_t SColourDialog::Colour() const
{
    // selectedColor is valid only after an accept; otherwise the colour now on screen is returned.
    const QColor chosen = selectedColor().isValid() ? selectedColor() : currentColor();
    return FromQColor(chosen);
}

void SColourDialog::done(int result)
{
    if (customColours_) {
        const int count = std::min(QColorDialog::customCount(), int(customColours_->size()));
        for (int i = 0; i < count; ++i)
            (*customColours_)[std::size_t(i)] = FromQColor(QColorDialog::customColor(i));
    }
    QColorDialog::done(result);
}
