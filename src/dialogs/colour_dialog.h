#pragma once

#include "settings/settings_codecs.h"

#include <QColorDialog>

#include <cstdint>

// The colour picker of the preference pages: opens on the initial colour under
// the caller's caption, and offers the 16 custom colours of "User Colours",
// which take back whatever the user made of them.
class SColourDialog : public QColorDialog {
public:
    SColourDialog(std::uint32_t initialColour, const QString& caption, UserColourArray* customColours,
                  QWidget* parent = nullptr);

    // The colour chosen, with red in the low byte.
    std::uint32_t Colour() const;

    void done(int result) override;

private:
    UserColourArray* customColours_;
};
