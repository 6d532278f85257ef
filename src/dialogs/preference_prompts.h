#pragma once

#include "settings/settings_codecs.h"
#include "graphics/font_record.h"

#include <QString>

#include <cstdint>

class CMyPropertySheet;
class QWidget;

// Who runs the preferences sheet and answers its pickers: the desktop's
// dialogs, or a script in tests.
class PreferencePrompts {
public:
    virtual ~PreferencePrompts() = default;
    // Runs the prepared sheet; its result (accepted or not).
    virtual int RunSheet(CMyPropertySheet& sheet) = 0;
    // A colour from a start value, offering the 16 custom colours; false when cancelled.
    virtual bool ChooseColour(std::uint32_t& colour, const QString& caption, UserColourArray* customColours,
                              QWidget* owner) = 0;
    // A screen font from a start record; false when cancelled.
    virtual bool ChooseFont(LogFont& font, QWidget* owner) = 0;
    // A program file from a start path; false when cancelled.
    virtual bool ChooseProgram(QString& path, const QString& title, bool classic, QWidget* owner) = 0;
};

// The sheet run modally, the colour picker, the system's font dialog and the program prompt.
class DialogPreferencePrompts : public PreferencePrompts {
public:
    int RunSheet(CMyPropertySheet& sheet) override;
    bool ChooseColour(std::uint32_t& colour, const QString& caption, UserColourArray* customColours,
                      QWidget* owner) override;
    bool ChooseFont(LogFont& font, QWidget* owner) override;
    bool ChooseProgram(QString& path, const QString& title, bool classic, QWidget* owner) override;
};
