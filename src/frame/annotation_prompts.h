#pragma once

#include "dialogs/choice_dialog.h"

#include <optional>

// Who answers the annotation commands' questions: the window's own dialogs, or a test's script.
class AnnotationPrompts {
public:
    virtual ~AnnotationPrompts() = default;
    // The code of the chosen line; nothing when cancelled or nothing was chosen.
    virtual std::optional<int> AskChoice(ChoiceMode mode) = 0;
};
