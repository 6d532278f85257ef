/*
 * Stands in for the preference sheet's runner and pickers in tests, logging every call in a record
 * vector before its queue is consulted, so a test can check what was asked even when the call
 * cancels. Colour and font answers are optionals, so a queued empty value cancels just that call
 * and later answers stay queued; program answers are plain strings, and only an empty queue
 * cancels those. RunSheet counts each run and lets the script work the sheet before its result is
 * read.
 */
#pragma once

#include "dialogs/preference_prompts.h"
#include "dialogs/property_sheet.h"

#include <QDialog>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Answers the preferences sheet's pickers from queues (an empty queue or an
// empty answer cancels), and runs the sheet by a script that works its pages
// and ends with OK or Cancel.
class ScriptedPreferencePrompts : public PreferencePrompts {
public:
    int RunSheet(CMyPropertySheet& sheet) override
    {
        ++sheetsRun;
        if (script)
            script(sheet);
        return sheet.result();
    }
    bool ChooseColour(std::uint32_t& colour, const QString& caption, UserColourArray* customColours,
                      QWidget*) override
    {
        colourCaptions.push_back(caption.toStdString());
        // Only the pointer is kept, so a test can see which custom-colour array was offered; the
        // array itself is never read or written here.
        customHomes.push_back(customColours);
        if (colours.empty())
            return false;
        const std::optional<std::uint32_t> answer = colours.front();
        colours.pop_front();
        if (!answer)
            return false;
        // On any cancel `colour` is left as the caller passed it.
        colour = *answer;
        return true;
    }
    bool ChooseFont(LogFont& font, QWidget*) override
    {
        fontStarts.push_back(font);
        if (fonts.empty())
            return false;
        const std::optional<LogFont> answer = fonts.front();
        fonts.pop_front();
        if (!answer)
            return false;
        font = *answer;
        return true;
    }
    bool ChooseProgram(QString& path, const QString& title, bool, QWidget*) override
    {
        programTitles.push_back(title.toStdString());
        if (programs.empty())
            return false;
        path = QString::fromStdString(programs.front());
        programs.pop_front();
        return true;
    }

    std::function<void(CMyPropertySheet&)> script;
    std::deque<std::optional<std::uint32_t>> colours;
    std::deque<std::optional<LogFont>> fonts;
    std::deque<std::string> programs;
    std::vector<std::string> colourCaptions;
    std::vector<UserColourArray*> customHomes;
    std::vector<LogFont> fontStarts;
    std::vector<std::string> programTitles;
    int sheetsRun = 0;
};
