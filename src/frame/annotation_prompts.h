#pragma once

#include "dialogs/choice_dialog.h"

// Who answers the annotation commands' questions: the window's own dialogs, or a test's script.
class AnnotationPrompts {
public:
    virtual ~AnnotationPrompts() = default;
    // The code of the chosen line; false when cancelled or nothing was chosen.
    virtual bool AskChoice(ChoiceMode mode, int& code) = 0;
};
